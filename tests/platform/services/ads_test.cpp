// The simulated ad network: scripts read from the command line, answers at once,
// after steps or after real seconds, and the card's countdown and close button.
#include <gtest/gtest.h>

#include "platform/services/ads.h"
#include "support/test_engine.h"

namespace {

using gl::AdAnswer;
using gl::ScriptedAds;
using Request = ScriptedAds::Request;

// Collects what the ads object answers, in the order the answers come, so a test can check both
// their count and their sequence. The callback holds this, so a Heard must stay at the address
// where it was built. The subscription is made in the constructor body, when got and owner both
// exist already.
struct Heard {
  explicit Heard(ScriptedAds& ads) { ads.answers.Subscribe(owner, [this](const AdAnswer& a) { got.push_back(a); }); }
  struct Owner {
    gl::Lifetime life;
    const gl::Lifetime& lifetime() const { return life; }
  } owner;
  std::vector<AdAnswer> got;
};

// Feeds one script per row to ReadScript. The rows fix the grammar: comma-separated
// request=outcome pairs with an optional @time that ends in f or s. A count of f must be whole and
// above zero, so 1.5f and 0f are refused, while 2.5s reads.
TEST(ScriptedAds, ReadsScriptsAndRefusesWhatItCannotUse) {
  struct Case {
    const char* script;
    const char* error;  // "" when it reads, else a part of the message
  } cases[] = {
      {"show=completed", ""},
      {"init=failed,load=twice@30f,show=skipped@2.5s", ""},
      {"load=other,show=card", ""},
      {"show=never", ""},
      {"show=unknown@now", ""},
      {"", "empty script"},
      {"show", "expected request=outcome"},
      {"play=completed", "the requests are init, load and show"},
      {"show=loaded", "show answers completed, skipped, unknown, failed, never or card"},
      {"init=completed", "init answers complete, failed or never"},
      {"load=skipped", "load answers loaded, other, twice, failed or never"},
      {"show=completed,show=skipped", "scripted twice"},
      {"show=completed@0f", "the time after @"},
      {"show=completed@-1s", "the time after @"},
      {"show=completed@nans", "the time after @"},
      {"show=completed@3", "the time after @"},
      {"show=completed@1.5f", "the time after @"},
      {"show=never@3f", "takes no time"},
  };
  for (const Case& c : cases) {
    // A new object for each row, so a request scripted by one row cannot count as scripted twice
    // in the next.
    ScriptedAds ads;
    std::string error = ads.ReadScript(c.script);
    // A row that should read needs an exact comparison: find("") succeeds on any string, so the
    // substring test below would pass whatever ReadScript returned.
    if (!*c.error) {
      EXPECT_EQ(error, "") << c.script;
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.script << " gave: " << error;
    }
  }
}

// Covers the three kinds of delay in one script. The clock is a local variable handed over through
// now, so the seconds move when the test says so and not with the step length given to Pump.
TEST(ScriptedAds, AnswersAtOnceAfterStepsOrAfterRealSeconds) {
  double clock = 0;
  ScriptedAds ads;
  ads.now = [&] { return clock; };
  ASSERT_EQ(ads.ReadScript("init=complete,load=twice@3f,show=skipped@1.5s"), "");
  Heard heard(ads);
  EXPECT_EQ(ads.initState(), gl::AdService::InitState::NotAsked);
  ads.Initialize("1234567", true);
  ASSERT_EQ(heard.got.size(), 1u) << "answered within the request";
  EXPECT_EQ(ads.initState(), gl::AdService::InitState::Complete);
  ads.Load("Rewarded_Android");
  // The count is checked before each Pump, so the check at step 3 proves that two pumps were not
  // enough. The third one delivers both answers of "twice", taking the total from 1 to 3.
  for (int step = 1; step <= 3; ++step) {
    EXPECT_EQ(heard.got.size(), 1u) << "not before step 3, at step " << step;
    ads.Pump(1.0 / 60, {}, 1280, 720);
  }
  ASSERT_EQ(heard.got.size(), 3u) << "loaded, twice";
  EXPECT_EQ(heard.got[1].kind, AdAnswer::Kind::Loaded);
  EXPECT_EQ(heard.got[2].adUnitId, "Rewarded_Android");
  ads.Show("Rewarded_Android");
  // Just short of the 1.5 seconds nothing comes; at exactly 1.5 the answer is due. A show gives
  // two answers, the start and then the completion, which takes the total from 3 to 5.
  clock = 1.4;
  ads.Pump(1.0 / 60, {}, 1280, 720);
  EXPECT_EQ(heard.got.size(), 3u);
  clock = 1.5;
  ads.Pump(1.0 / 60, {}, 1280, 720);
  ASSERT_EQ(heard.got.size(), 5u);
  EXPECT_EQ(heard.got[3].kind, AdAnswer::Kind::ShowStarted);
  EXPECT_EQ(heard.got[4].kind, AdAnswer::Kind::ShowCompleted);
  EXPECT_EQ(heard.got[4].completion, AdAnswer::Completion::Skipped);
}

TEST(ScriptedAds, OneShotRepliesComeBeforeTheRuleAndNothingIsNeverAnswered) {
  ScriptedAds ads;
  Heard heard(ads);
  ads.Load("a");
  EXPECT_TRUE(heard.got.empty()) << "no rule, no reply: never answered";
  ads.Rule(Request::Load, ScriptedAds::Outcome::LoadedOther);
  AdAnswer failed;
  failed.kind = AdAnswer::Kind::FailedToLoad;
  // The queued reply is used up by the next Load, and the Load after it falls back to the rule.
  // Three loads in this test give two answers, since the first, made before there was a rule or a
  // reply, is not answered later either.
  ads.Script(Request::Load, {failed});
  ads.Load("a");
  ads.Load("a");
  ASSERT_EQ(heard.got.size(), 2u);
  EXPECT_EQ(heard.got[0].kind, AdAnswer::Kind::FailedToLoad);
  EXPECT_EQ(heard.got[0].adUnitId, "a") << "the unit asked for is filled in";
  EXPECT_EQ(heard.got[1].adUnitId, ScriptedAds::kOtherAdUnit);
}

TEST(ScriptedAds, TheCardCompletesAtTheEndOfItsCountdownOrSkipsWhenClosed) {
  for (bool close : {false, true}) {
    ScriptedAds ads;
    ads.UseDesktopRules();
    // One second in steps of 1/64 is exact in binary floating point, so the countdown ends on step
    // 64 with no rounding to shift it.
    ads.cardSeconds = 1;
    Heard heard(ads);
    ads.Show("Rewarded_Android");
    ASSERT_NE(ads.card(), nullptr);
    float box[4];
    gl::AdCard::CloseButton(1280, 720, box);
    // The box is left, top, width and height; half the size added to the corner gives the middle
    // of the button.
    const gl::Vec2 onClose{box[0] + box[2] / 2, box[1] + box[3] / 2};
    int steps = 0;
    // The bound of 600 ends the loop if the card never goes away. A close takes effect on the
    // release: the touch ends in the pass where steps is 21, which is the 22nd pump.
    while (ads.card() && steps < 600) {
      std::vector<gl::Touch> touches;
      // A tap beside the button does nothing; on it, it closes the card.
      if (steps == 10) touches.push_back({0, {640, 360}, gl::TouchPhase::Began});
      if (steps == 11) touches.push_back({0, {640, 360}, gl::TouchPhase::Ended});
      if (close && steps == 20) touches.push_back({0, onClose, gl::TouchPhase::Began});
      if (close && steps == 21) touches.push_back({0, onClose, gl::TouchPhase::Ended});
      EXPECT_TRUE(ads.Pump(1.0 / 64, touches, 1280, 720)) << "the card takes the touches";
      ++steps;
    }
    EXPECT_EQ(steps, close ? 22 : 64);
    ASSERT_EQ(heard.got.size(), 2u);
    EXPECT_EQ(heard.got[1].completion, close ? AdAnswer::Completion::Skipped : AdAnswer::Completion::Completed);
    EXPECT_FALSE(ads.Pump(1.0 / 60, {}, 1280, 720)) << "no card, the game has the touches again";
  }
}

}  // namespace

TEST(ScriptedAds, AGameLongSessionKeepsNoRecordOfItsRequests) {
  // The window and headless runs ask for an advert at every death: a record of
  // each would grow the heap for as long as the game runs.
  ScriptedAds ads;
  ads.UseDesktopRules();
  ads.Initialize("game", false);
  for (int i = 0; i < 1000; ++i) ads.Load("Rewarded_Android");
  EXPECT_TRUE(ads.requests.empty());
}
