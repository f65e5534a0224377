// The advert offer on the shipped run scene: what the player gets for each
// answer of the advert service and its timing (a continue or not, the button,
// the debug lines), answers for another ad unit, late and doubled answers, a
// restart under a pending show, and the ids of each platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "game/ads/rewarded_ads.h"
#include "game/world/block_spawner.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;
using Request = gl::ScriptedAds::Request;
using Outcome = gl::ScriptedAds::Outcome;
using Timing = gl::ScriptedAds::Timing;

constexpr const char* kContinue = "Canvas/WinMenuAds/Panel/Continue";

// A run whose service answers as told, its player dead and the advert offer up.
struct AdvertRun {
  // `when` times every answer; `showWhen`, if given, the show's alone.
  explicit AdvertRun(Outcome init, Outcome load, Outcome show, Timing when = {}, std::optional<Timing> showWhen = {}) {
    // The rules are set before StartRun because the service is started and asked for an advert as
    // the scene comes up.
    g.t.ads.Rule(Request::Initialize, init, when);
    g.t.ads.Rule(Request::Load, load, when);
    // Without showWhen the show is timed like the other answers; with it, only the show is late.
    g.t.ads.Rule(Request::Show, show, showWhen.value_or(when));
    g.StartRun(game::kLaboratory);
    // One second of running, then three more after the death. That leaves room for slow answers:
    // at 1.5 seconds each, the service is up after 1.5 and the advert loaded after 3, within the
    // four seconds in all.
    Wait(60);
    g.player().TakeHit({game::HitKind::Monster, "test"});
    Wait(60 * 3);
  }
  // Waiting goes through the clock, so that answers timed in real seconds fall due as well as
  // those timed in frames.
  void Wait(int steps) { clock.Wait(steps); }
  // Looked up afresh on each call, so after a restart it gives the new scene's button and not one
  // that went with the old scene.
  gl::UiButton& button() { return *g.find(kContinue).Get<gl::UiButton>(); }
  // Both must hold: the run is marked as continued and the player is back at starting health.
  bool continued() { return g.ui().runContinued() && g.player().health() == g.player().startingHealth(); }
  // Compares whole lines, so the expected text must match the log exactly.
  bool logged(const std::string& line) {
    const auto& lines = g.t.log.lines;
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Counts since the engine was made, not since the last scene load; the restart test relies on
  // this to see one start of the service over two scenes.
  int requests(Request r) {
    return static_cast<int>(std::count_if(g.t.ads.requests.begin(), g.t.ads.requests.end(),
                                          [r](const auto& m) { return m.request == r; }));
  }
  // Members are initialised in the order they are declared and the clock is built from g, so g
  // must stay first.
  GameFixture g;
  testing_support::AdvertClock clock{g};
};

TEST(RewardedAds, WhatThePlayerGetsForEachAnswer) {
  struct Case {
    const char* name;
    Outcome init, load, show;
    Timing when;
    bool enabled;    // the button can be pressed on the advert offer
    bool continued;  // after a tap and a while
    const char* line;  // a debug line that must be there, or ""
  } cases[] = {
      {"all at once", Outcome::Complete, Outcome::Loaded, Outcome::Completed, {}, true, true,
       "Rewarded advert completed: the run goes on"},
      {"after 30 steps", Outcome::Complete, Outcome::Loaded, Outcome::Completed, Timing::Frames(30), true, true,
       "Ad Loaded: Rewarded_Android"},
      {"after 1.5 real seconds", Outcome::Complete, Outcome::Loaded, Outcome::Completed, Timing::Seconds(1.5), true, true,
       "Advert service initialisation complete"},
      {"skipped", Outcome::Complete, Outcome::Loaded, Outcome::Skipped, {}, true, false,
       "Rewarded advert not watched to the end (skipped): no continue"},
      {"skipped late", Outcome::Complete, Outcome::Loaded, Outcome::Skipped, Timing::Frames(90), true, false, ""},
      {"completion state unknown", Outcome::Complete, Outcome::Loaded, Outcome::Unknown, {}, true, false,
       "Rewarded advert not watched to the end (unknown): no continue"},
      {"show failed", Outcome::Complete, Outcome::Loaded, Outcome::Failed, {}, true, false,
       "Error showing Ad Unit Rewarded_Android: VIDEO_PLAYER_ERROR - the advert could not be played"},
      {"show never answered", Outcome::Complete, Outcome::Loaded, Outcome::Never, {}, true, false, ""},
      {"load failed", Outcome::Complete, Outcome::Failed, Outcome::Completed, {}, false, false,
       "Error loading Ad Unit Rewarded_Android: NO_FILL - no advert to give"},
      {"load never answered", Outcome::Complete, Outcome::Never, Outcome::Completed, {}, false, false, "Loading Ad: Rewarded_Android"},
      {"loaded for another unit", Outcome::Complete, Outcome::LoadedOther, Outcome::Completed, {}, false, false,
       "Ad Loaded: Rewarded_Elsewhere"},
      {"loaded twice", Outcome::Complete, Outcome::LoadedTwice, Outcome::Completed, {}, true, true, ""},
      {"loaded twice, late", Outcome::Complete, Outcome::LoadedTwice, Outcome::Completed, Timing::Frames(20), true, true, ""},
      {"initialisation failed", Outcome::Failed, Outcome::Loaded, Outcome::Completed, {}, false, false,
       "Advert service initialisation failed: INTERNAL_ERROR - the network is not reachable"},
      {"initialisation never answered", Outcome::Never, Outcome::Loaded, Outcome::Completed, {}, false, false, ""},
  };
  for (const Case& c : cases) {
    AdvertRun r(c.init, c.load, c.show, c.when);
    ASSERT_TRUE(r.g.shown("Canvas/WinMenuAds")) << c.name;
    EXPECT_EQ(r.button().interactable, c.enabled) << c.name;
    // Tapped in every row, even with the button off; there the tap must send no show.
    r.button().Click();
    r.button().Click();  // a second tap is no second show
    EXPECT_FALSE(r.button().interactable) << c.name << ": one tap, one show";
    // Two seconds, longer than the slowest answers in the table, 90 frames and 1.5 seconds.
    r.Wait(120);
    EXPECT_EQ(r.continued(), c.continued) << c.name;
    // The offer closes only on a continue; after a skipped, failed or unanswered show it stays up.
    EXPECT_EQ(r.g.shown("Canvas/WinMenuAds"), !c.continued) << c.name;
    EXPECT_FALSE(r.button().interactable) << c.name << ": the button stays spent";
    EXPECT_EQ(r.requests(Request::Show), c.enabled ? 1 : 0) << c.name;
    // A load goes out only once the service has started; one per scene, and
    // one more at the death when the first found no advert.
    EXPECT_EQ(r.requests(Request::Load), c.init != Outcome::Complete ? 0 : c.load == Outcome::Failed ? 2 : 1) << c.name;
    EXPECT_EQ(r.requests(Request::Initialize), 1) << c.name;
    if (*c.line) {
      EXPECT_TRUE(r.logged(c.line)) << c.name << ": no line \"" << c.line << "\"";
    }
    // Guards against a run that logs its reward without giving it.
    if (!c.continued) {
      EXPECT_FALSE(r.logged("Rewarded advert completed: the run goes on")) << c.name;
    }
  }
}

TEST(RewardedAds, TheButtonSaysWhyItIsOffAndDimsItsLabel) {
  const std::string label = std::string(kContinue) + "/Label";
  struct Case {
    const char* name;
    Outcome load, show;
    const char* says;  // after a tap and a while
  } cases[] = {{"closed early", Outcome::Loaded, Outcome::Skipped, "Closed early: no reward"},
               {"no advert to load", Outcome::Failed, Outcome::Completed, "No advert right now"},
               {"the advert would not play", Outcome::Loaded, Outcome::Failed, "No advert right now"}};
  for (const Case& c : cases) {
    AdvertRun r(Outcome::Complete, c.load, c.show);
    // The reference is kept across the tap and the wait, which is fine as long as nothing in
    // between loads a scene.
    auto& text = *r.g.find(label).Get<gl::UiLabel>();
    const std::uint8_t bright = 255;
    // The row whose load fails has no advert to offer, so it skips the bright label and is checked
    // only after the tap.
    if (c.load == Outcome::Loaded) {
      EXPECT_EQ(text.text, "CONTINUE (AD)") << c.name;
      EXPECT_EQ(text.color.a, bright) << c.name << ": an advert to give, a bright label";
    }
    // In the row with no advert the button is already off, and the tap must not change what the
    // label says.
    r.button().Click();
    r.Wait(30);
    // A load that fails and a show that fails give the same words; only an advert closed early
    // gets its own.
    EXPECT_EQ(text.text, c.says) << c.name;
    EXPECT_LT(text.color.a, bright) << c.name << ": the label dims with its button";
  }
}

TEST(RewardedAds, AFailedLoadIsAskedAgainAfterTenSecondsAndAtEachDeath) {
  // Counted from the start of the run, the loads fail at about 0 and 1 second, the second one at
  // the death. This line ends at 4 seconds, so the next request is due at about 11.
  AdvertRun r(Outcome::Complete, Outcome::Failed, Outcome::Completed);
  EXPECT_EQ(r.requests(Request::Load), 2) << "at the run's start, and again at the death";
  // Now at 9 seconds, still two short of the retry.
  r.Wait(60 * 5);
  EXPECT_EQ(r.requests(Request::Load), 2);
  // Now at 12 seconds, past the retry at 11; its failure sets the next one for about 21.
  r.Wait(60 * 3);
  EXPECT_EQ(r.requests(Request::Load), 3) << "ten seconds after the last failure";
  // The service has one now: the next ask fills the button.
  r.g.t.ads.Rule(Request::Load, Outcome::Loaded);
  // Ends at 22.5 seconds, past the request at 21, with time for its answer to reach the button.
  r.Wait(60 * 10 + 30);
  EXPECT_EQ(r.requests(Request::Load), 4);
  EXPECT_TRUE(r.button().interactable);
  EXPECT_EQ(r.g.find(std::string(kContinue) + "/Label").Get<gl::UiLabel>()->text, "CONTINUE (AD)");
  r.button().Click();
  r.Wait(60);
  EXPECT_TRUE(r.continued());
  // Twelve seconds is longer than the ten between retries, so a retry still running would show up
  // as a fifth load.
  r.Wait(60 * 12);
  EXPECT_EQ(r.requests(Request::Load), 4) << "loaded, it is not asked again";
}

TEST(RewardedAds, AContinuedRunGoesOnWithItsMapAndOffersNoSecondAdvert) {
  AdvertRun r(Outcome::Complete, Outcome::Loaded, Outcome::Completed);
  // Taken before the tap: a continue has to revive the player in the same scene, so neither the
  // load count nor the map may change.
  const int loads = r.g.t.engine.sceneLoads();
  const int map = r.g.progress().Map();
  r.button().Click();
  r.Wait(60);
  ASSERT_TRUE(r.continued());
  EXPECT_EQ(r.g.t.engine.sceneLoads(), loads) << "the scene is not loaded again";
  EXPECT_EQ(r.g.progress().Map(), map);
  EXPECT_FALSE(r.g.shown("Canvas/DeathOverlay"));
  EXPECT_GT(r.g.player().currentSpeed(), 0) << "the player runs again";
  // The second death must bring up the plain menu, since this run has already had its continue.
  r.g.player().TakeHit({game::HitKind::Monster, "test"});
  r.Wait(60 * 3);
  EXPECT_TRUE(r.g.shown("Canvas/WinMenu"));
  EXPECT_FALSE(r.g.shown("Canvas/WinMenuAds"));
}

TEST(RewardedAds, AnswersForAnotherUnitOrNotAskedForGrantNothing) {
  gl::AdAnswer done;
  done.kind = gl::AdAnswer::Kind::ShowCompleted;
  done.completion = gl::AdAnswer::Completion::Completed;
  struct Case {
    const char* name;
    const char* unit;
    bool tap;
  } cases[] = {{"completed for the iOS unit", "Rewarded_iOS", true},
               {"completed for our unit, never shown", "Rewarded_Android", false}};
  for (const Case& c : cases) {
    // The show itself is never answered, so the answer raised by hand below is the only one that
    // could continue the run.
    AdvertRun r(Outcome::Complete, Outcome::Loaded, Outcome::Never);
    // The two rows fail for different reasons: with the tap a show is pending but the unit is
    // wrong; without it the unit is right but no show was asked for.
    if (c.tap) r.button().Click();
    done.adUnitId = c.unit;
    r.g.t.ads.answers.Raise(done);
    r.Wait(10);
    EXPECT_FALSE(r.continued()) << c.name;
    EXPECT_EQ(r.g.player().health(), 0) << c.name;
  }
}

TEST(RewardedAds, ADoubledOrLateCompletionContinuesOnce) {
  AdvertRun r(Outcome::Complete, Outcome::Loaded, Outcome::Completed);
  r.button().Click();
  r.Wait(30);
  ASSERT_TRUE(r.continued());
  r.g.player().TakeHit({game::HitKind::Monster, "test"});
  r.Wait(60 * 3);
  ASSERT_TRUE(r.g.shown("Canvas/WinMenu"));
  // Unit and completion are both right, so the answer can be turned down only because no show is
  // waiting for it.
  gl::AdAnswer again;
  again.kind = gl::AdAnswer::Kind::ShowCompleted;
  again.adUnitId = "Rewarded_Android";
  again.completion = gl::AdAnswer::Completion::Completed;
  r.g.t.ads.answers.Raise(again);
  r.Wait(10);
  EXPECT_EQ(r.g.player().health(), 0) << "the same advert does not pay twice";
  EXPECT_TRUE(r.g.shown("Canvas/WinMenu"));
}

TEST(RewardedAds, ACompletionArrivingAfterARestartDoesNothing) {
  struct Case {
    const char* name;
    Timing when;
  } cases[] = {{"after 120 steps", Timing::Frames(120)}, {"after 2 real seconds", Timing::Seconds(2)}};
  for (const Case& c : cases) {
    // Everything but the show answers at once; the show is late.
    AdvertRun r(Outcome::Complete, Outcome::Loaded, Outcome::Completed, {}, c.when);
    r.button().Click();
    r.g.find("Canvas/WinMenuAds/Panel/Restart").Get<gl::UiButton>()->Click();
    r.Wait(1);
    // Index 1 is the run scene, so the restart leads straight into a new run.
    ASSERT_EQ(r.g.s().buildIndex(), 1) << c.name;
    r.Wait(60);
    // Read from the new scene's player; at least one point of health shows that the death did not
    // carry over.
    const int health = r.g.player().health();
    ASSERT_GE(health, 1) << c.name << ": a fresh run";
    // By the end, 241 steps have passed since the tap, about four seconds, so an answer due after
    // 120 steps or two seconds falls inside this wait.
    r.Wait(60 * 3);  // the late completion arrives in here
    EXPECT_FALSE(r.g.ui().runContinued()) << c.name;
    // The new scene's advert must be loaded and unspent: the old completion has not moved it on.
    EXPECT_EQ(r.g.s().FindBehaviour<game::RewardedAds>()->phase(), game::RewardedAds::Phase::Loaded) << c.name;
    EXPECT_FALSE(r.logged("Rewarded advert completed: the run goes on")) << c.name;
    // The new run's own advert still works, and the service was started once.
    EXPECT_EQ(r.requests(Request::Initialize), 1) << c.name;
    // One load for each of the two scenes, while the service was started for the first only.
    EXPECT_EQ(r.requests(Request::Load), 2) << c.name;
  }
}

TEST(RewardedAds, TheIdsOfThePlatform) {
  struct Case {
    gl::PlatformId platform;
    const char* gameId;
    const char* unit;
  } cases[] = {{gl::PlatformId::IPhone, "7654321", "Rewarded_iOS"},
               {gl::PlatformId::Android, "1234567", "Rewarded_Android"},
               {gl::PlatformId::Desktop, "1234567", "Rewarded_Android"}};
  for (const Case& c : cases) {
    GameFixture g;
    // Set before StartRun, so that the platform is known when the service is started and the unit
    // is asked for.
    g.t.engine.services().platform = c.platform;
    gl::AdAnswer done;
    done.kind = gl::AdAnswer::Kind::ShowCompleted;
    done.completion = gl::AdAnswer::Completion::Completed;
    g.t.ads.Script(Request::Show, {done});  // the unit asked for is filled in
    g.StartRun();
    g.Seconds(1);
    // The lines below index the first two requests, so a shorter list must end the test here.
    ASSERT_GE(g.t.ads.requests.size(), 2u);
    // The order matters: the service is started first with the game id, and the next request
    // carries the ad unit.
    EXPECT_EQ(g.t.ads.requests[0].request, Request::Initialize);
    EXPECT_EQ(g.t.ads.requests[0].id, c.gameId);
    EXPECT_TRUE(g.t.ads.requests[0].testMode) << "test adverts unless the scene says otherwise";
    EXPECT_EQ(g.t.ads.requests[1].id, c.unit);
    g.player().TakeHit({game::HitKind::Monster, "test"});
    g.Seconds(3);
    g.find(kContinue).Get<gl::UiButton>()->Click();
    g.Steps(2);
    EXPECT_TRUE(g.ui().runContinued()) << c.unit;
  }
}

}  // namespace
