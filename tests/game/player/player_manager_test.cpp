// The running player, driven headless: set-up from the store, speed, holds,
// dodges, damage, countdowns and the input subscriptions across scene loads.
#include <gtest/gtest.h>

#include <cmath>

#include "game/bosses/hunter_manager.h"
#include "support/run_fixture.h"

namespace {

using testing_support::RunFixture;

// One row of the set-up table: the items put in the store before the run, then what the player,
// the monster and the run screen must show for them. Rows are filled by position, so a new field
// must go in the same place in each row.
struct ItemCase {
  const char* what;
  // Pairs of slot and item id, written through ItemOwnedKey before the scene starts.
  std::vector<std::pair<int, int>> slots;
  int health;
  // The speed items multiply one another: 6 * 1.1 * 1.1 * 1.15 is about 8.35, where adding the
  // shares would give 8.1.
  float startingSpeed;  // with 6 in the scene
  // One shooting item replaces another instead of multiplying with it. With 15 in slot 15 and 18
  // in slot 19 the result is 0.95; swapped, it is 0.8, so the item in the higher slot decides.
  float shooting;
  float monsterStart;  // with 10 in the scene
  bool money50, money25, fire, stone, tentacle, firstHit;
};

// Items act from slots 15 to 19 here. The last row puts 9 and 20 into slots 3 and 14, and neither
// the health of 3 nor the speed of 6 moves, though the same ids raise them when worn.
TEST(PlayerSetUp, ActiveItemsShapeTheRun) {
  const ItemCase cases[] = {
      {"no items", {}, 3, 6, 1, 10, false, false, false, false, false, false},
      {"all health items", {{15, 9}, {16, 10}, {17, 11}, {18, 12}, {19, 21}}, 8, 6, 1, 10, false, false, false, false, false, false},
      {"speed items compound", {{15, 6}, {16, 7}, {17, 20}}, 3, 6 * 1.1f * 1.1f * 1.15f, 1, 10, false, false, false, false, false, false},
      {"shooting item of the highest slot counts", {{15, 15}, {19, 18}}, 3, 6, 0.95f, 10, false, false, false, false, false, false},
      {"swapped shooting items", {{15, 18}, {19, 15}}, 3, 6, 0.8f, 10, false, false, false, false, false, false},
      {"slow monster", {{17, 14}}, 3, 6, 1, 8, false, false, false, false, false, false},
      {"both money items and protections", {{15, 1}, {16, 2}, {17, 3}, {18, 4}, {19, 5}}, 3, 6, 1, 10, true, true, true, true, true, false},
      {"first hit protection; storage slots do nothing", {{16, 8}, {3, 9}, {14, 20}}, 3, 6, 1, 10, false, false, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunFixture f;
    // The store has to be filled before Start, because the player's set-up takes its items from
    // there.
    for (auto [slot, item] : c.slots) f.t.store.SetInt(game::ItemOwnedKey(slot), item);
    f.Start();
    auto& p = f.player();
    EXPECT_EQ(p.health(), c.health);
    EXPECT_EQ(p.startingHealth(), c.health);
    EXPECT_FLOAT_EQ(p.startingSpeed, c.startingSpeed);
    EXPECT_FLOAT_EQ(p.shootingSpeedMultiplier(), c.shooting);
    EXPECT_TRUE(f.monster().init());
    EXPECT_FLOAT_EQ(f.monster().startingSpeed, c.monsterStart);
    EXPECT_EQ(f.ui().Percent50Money(), c.money50);
    EXPECT_EQ(f.ui().Percent25Money(), c.money25);
    EXPECT_EQ(p.ImmuneTo(3), c.fire);
    EXPECT_EQ(p.ImmuneTo(4), c.stone);
    EXPECT_EQ(p.ImmuneTo(5), c.tentacle);
    EXPECT_EQ(p.firstHitProtection(), c.firstHit);
    EXPECT_FALSE(p.ImmuneTo(0)) << "a trap naming no item hurts everyone";
    // All eight icons are checked, not just the lit ones: at 3 health icons 0 to 2 show and 3 to 7
    // are hidden, and at 8 none is hidden.
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(f.find("Canvas/Icon" + std::to_string(i)).activeSelf(), i < c.health) << "icon " << i;
  }
}

// The choice is made purely through the store, before Start. Characters 0, 1 and 2 bring their own
// picture and scale, while the reflection shows in the rows with maps 0 and 1 and is off in those
// with maps 2 and 3.
TEST(PlayerSetUp, CharacterAndMapChooseControllerPictureScaleAndReflection) {
  struct Case {
    int character, map;
    const char* picture;
    float scale;
    bool reflection;
  };
  for (auto c : {Case{0, 0, "a", 1, true}, Case{1, 1, "b", 0.9f, true}, Case{2, 2, "c", 1.1f, false}, Case{2, 3, "c", 1.1f, false}}) {
    RunFixture f;
    f.t.store.SetInt("UNLOCKED_CHARACTER_" + std::to_string(c.character), 1);
    f.t.store.SetInt("SELECTED_CHARACTER", c.character);
    f.t.store.SetInt("MAP", c.map);
    f.Start();
    EXPECT_EQ(f.player().character(), c.character);
    EXPECT_EQ(f.find("Player/Art").Get<gl::SpriteRenderer>()->picture.name, c.picture);
    EXPECT_FLOAT_EQ(f.find("Player/Art").localScale().x, c.scale);
    EXPECT_EQ(f.find("Player/Reflection").activeSelf(), c.reflection);
    EXPECT_FALSE(f.find("Player/Flash" + std::to_string(c.character)).activeSelf());
    EXPECT_EQ(f.anim().CurrentStateName(), "Run");
  }
}

// The acceleration decays with a time constant of 15 s: the speed gained
// after t seconds is a * 15 * (1 - e^(-t/15)).
TEST(PlayerSpeed, AcceleratesWithADecayingAccelerationAndNeverDropsBelowTheStart) {
  RunFixture f(6, 0.5f);
  f.Start();
  f.Seconds(10);
  // One step is added to the ten seconds. The formula then gives 6 + 7.5 * (1 - e^(-0.668)), about
  // 9.65.
  const double t = 10 + 1.0 / 60;
  EXPECT_NEAR(f.player().currentSpeed(), 6 + 0.5 * 15 * (1 - std::exp(-t / 15)), 0.02);
  // The multiplier is the acceleration itself as it decays, from 0.5 to about 0.256 by now. Using
  // 9.9 s instead of 10 puts the upper bound slightly above that, at about 0.258.
  EXPECT_LT(f.player().speedMultiplier(), 0.5f * std::exp(-9.9 / 15));

  // A negative acceleration would pull the speed under 6 at once, so this run shows the floor: the
  // speed stays at 6 and three seconds cover about 18 units.
  RunFixture slowing(6, -1);
  slowing.Start();
  slowing.Seconds(3);
  EXPECT_FLOAT_EQ(slowing.player().currentSpeed(), 6);
  EXPECT_NEAR(slowing.player().object().Position().x, 6 * 3, 0.2);
}

TEST(PlayerSpeed, DoubleSpeedRunsTwiceTheSpeedFromAFloorOfSeven) {
  // The floor applies before the doubling: a start of 4 is lifted to 7 and runs 14 a second, while
  // 9 is above the floor and runs 18. Zero acceleration keeps both rates constant, so distance can
  // be measured against them.
  for (auto [start, perSecond] : {std::pair{4.0f, 14.0f}, std::pair{9.0f, 18.0f}}) {
    RunFixture f(start, 0);
    f.Start();
    f.player().AddDoubleSpeed(5);
    EXPECT_FLOAT_EQ(f.player().currentSpeed(), std::max(start, 7.0f));
    float x0 = f.player().object().Position().x;
    f.Seconds(1);  // the first step still runs at the old multiplier
    float x1 = f.player().object().Position().x;
    f.Seconds(3);
    EXPECT_NEAR((f.player().object().Position().x - x1) / 3, perSecond, 0.01) << "from " << start;
    // The 95 per cent leaves room for the one slow step: from 4, 59 steps at 14 and one at 7 make
    // about 13.9 units, above the bound of 13.3.
    EXPECT_GT(x1 - x0, perSecond * 0.95f);
    EXPECT_FLOAT_EQ(f.anim().GetFloat("Speed"), 2);
    // This brings the total to 5.2 s, just past the five granted, so both the multiplier and the
    // animator's value must be back at 1.
    f.Seconds(1.2);
    EXPECT_FLOAT_EQ(f.player().doubleSpeedMultiplier(), 1);
    EXPECT_FLOAT_EQ(f.anim().GetFloat("Speed"), 1);
  }
}

TEST(PlayerSpeed, ABossFightFreezesTheSpeedUntilItsBossIsGone) {
  RunFixture f(6, 1);
  f.Start();
  f.Seconds(1);
  float before = f.player().currentSpeed();
  EXPECT_GT(before, 6.5f);
  f.bosses().StartBoss();
  gl::Object& boss = *f.bosses().currentBoss();
  // The reference speed is read a step after the fight begins, so a gain made in that step cannot
  // be mistaken for a failed freeze.
  f.Steps(1);
  float frozen = f.player().currentSpeed();
  f.Seconds(2);
  EXPECT_FLOAT_EQ(f.player().currentSpeed(), frozen);
  f.s().Destroy(boss);
  f.Steps(2);
  EXPECT_GT(f.player().currentSpeed(), frozen);  // a destroyed boss counts as none
}

// Holds are counted: two stops need two resumes, and the first resume alone must not move the
// player. The animator hears only the outer pair, one Idle and one Run, however many holds
// overlap.
TEST(PlayerHolds, TwoStoppersHoldThePlayerUntilBothLetGo) {
  RunFixture f(6, 1);
  f.Start();
  f.Seconds(1);
  auto& p = f.player();
  float speed = p.currentSpeed();
  int idle = f.Triggers("Idle"), run = f.Triggers("Run");
  p.StopPlayer();
  p.StopPlayer();
  f.Steps(1);
  float x = p.object().Position().x;
  f.Seconds(1);
  EXPECT_FLOAT_EQ(p.object().Position().x, x);
  EXPECT_FLOAT_EQ(p.totalSpeed(), 0);
  p.OnSwipe();  // no dodge while held
  EXPECT_EQ(f.Triggers("Dodge"), 0);
  p.ResumePlayer();
  f.Steps(1);
  EXPECT_FLOAT_EQ(p.object().Position().x, x);
  p.ResumePlayer();
  EXPECT_EQ(f.Triggers("Idle"), idle + 1);
  EXPECT_EQ(f.Triggers("Run"), run + 1);
  f.Steps(1);
  EXPECT_GT(p.object().Position().x, x);
  // A second at acceleration 1 has brought the speed to about 6.97, so a restart from 6 would miss
  // this tolerance.
  EXPECT_NEAR(p.currentSpeed(), speed, 0.05);  // picks up where it stopped, not at the start
}

TEST(PlayerDodge, TheLeftShotCooldownBlocksADodgeAboveHalfASecondAndTheRightNever) {
  // A running shot's cooldown is 0.75 s; a dodge waits for the left one to fall to 0.45.
  struct Case {
    int side;   // -1 a left tap, 1 a right tap, 0 none
    int steps;  // from the tap to the swipe
    bool dodges;
  };
  // After 17 steps 0.75 - 17/60 leaves 0.467, still above 0.45, and the swipe is refused; after 19
  // steps 0.433 is left and it dodges. The right tap is followed by a swipe with no wait at all.
  for (auto c : {Case{-1, 17, false}, Case{-1, 19, true}, Case{1, 0, true}, Case{0, 0, true}}) {
    RunFixture f;
    f.Start();
    if (c.side < 0) f.player().OnClickLeft();
    if (c.side > 0) f.player().OnClickRight();
    f.Steps(c.steps);
    // A refused tap would leave no cooldown and let the dodge through for the wrong reason. With
    // no tap the sum is 0, and the bound of -1 lets that row pass.
    ASSERT_GT(f.player().isLeft() + f.player().isRight(), c.side ? 0.0f : -1.0f) << "the tap was taken";
    f.player().OnSwipe();
    EXPECT_EQ(f.Triggers("Dodge"), c.dodges ? 1 : 0) << c.side << " " << c.steps;
    EXPECT_FLOAT_EQ(f.player().isDodging(), c.dodges ? 1.0f : 0.0f);
  }
}

TEST(PlayerDodge, ASwipeDodgesOnceAndTheAnimationMakesThePlayerUntouchable) {
  RunFixture f;
  f.Start();
  // The touch travels 120 along y and only 5 along x between the two frames, which the detector
  // takes as a swipe and not a tap.
  gl::InputFrame down, move;
  down.touches.push_back({0, {600, 500}, gl::TouchPhase::Began});
  move.touches.push_back({0, {605, 380}, gl::TouchPhase::Ended});
  f.t.engine.Step(down);
  f.t.engine.Step(move);
  EXPECT_EQ(f.Triggers("Dodge"), 1);
  EXPECT_EQ(f.anim().CurrentStateName(), "Dodge");
  // The trigger alone does not protect: the flag is raised by the dodge clip once it has played a
  // little, so a hit in the first frames can still land.
  EXPECT_FALSE(f.player().isDodgingAnim());
  f.Steps(6);  // 0.1 s into the dodge clip
  EXPECT_TRUE(f.player().isDodgingAnim());
  f.t.engine.Step(down);
  f.t.engine.Step(move);  // cooldown still running
  EXPECT_EQ(f.Triggers("Dodge"), 1);
  f.Steps(24);
  EXPECT_FALSE(f.player().isDodgingAnim());
  f.Seconds(1);
  EXPECT_EQ(f.anim().CurrentStateName(), "Run");
}

TEST(PlayerDamage, AHitBleedsAndHurtsAndTheLastOneKills) {
  RunFixture f;
  f.Start();
  auto& p = f.player();
  p.TakeHit({game::HitKind::Burn, "test", 1});  // 3 to 2
  // With the first blood detached, the count below sees only what the second hit adds.
  f.find("Player/Blood").GetChild(0)->SetParent(nullptr);  // set the first blood aside
  // Either pain clip may play for a hit, so the two are counted together.
  const int pains = f.Plays("Pain0") + f.Plays("Pain1");
  p.TakeHit({game::HitKind::Burn, "test", 1});
  EXPECT_EQ(p.health(), 1);
  gl::Object& blood = f.find("Player/Blood");
  ASSERT_EQ(blood.ChildCount(), 1);
  EXPECT_EQ(blood.GetChild(0)->name(), "blood_right");
  EXPECT_LE(std::fabs(blood.GetChild(0)->localPosition().x), 0.08f);
  EXPECT_LE(std::fabs(blood.GetChild(0)->localPosition().y), 0.193f);
  EXPECT_EQ(f.Plays("Pain0") + f.Plays("Pain1"), pains + 1);
  f.Steps(1);
  EXPECT_EQ(f.find("Canvas/Icon0").Get<gl::UiImage>()->picture.name, "full");
  EXPECT_EQ(f.find("Canvas/Icon1").Get<gl::UiImage>()->picture.name, "empty");

  // The last blow takes the death path: no new blood and no pain sound, but one cry, one Death
  // trigger, the overlay and the camera's clip.
  p.TakeHit({game::HitKind::Burn, "test", -1});  // the killing blow
  EXPECT_EQ(p.health(), 0);
  EXPECT_EQ(blood.ChildCount(), 1);
  EXPECT_EQ(f.Plays("Pain0") + f.Plays("Pain1"), pains + 1);
  EXPECT_EQ(f.Plays("Cry0"), 1);
  EXPECT_EQ(f.Triggers("Death"), 1);
  EXPECT_TRUE(f.find("Canvas/DeathOverlay").activeSelf());  // the run screen heard of it
  EXPECT_TRUE(f.find("Player/Camera").Get<gl::ClipPlayer>()->IsPlaying());
  float x = p.object().Position().x;
  f.Seconds(1);
  EXPECT_FLOAT_EQ(p.object().Position().x, x);  // the dead do not run
  p.OnSwipe();
  EXPECT_EQ(f.Triggers("Dodge"), 0);
}

// The monster's hit takes all three points at once, so the later hits meet a player already dead.
// Blood and pain stay at zero because a killing blow brings neither.
TEST(PlayerDamage, HitsAfterDeathNeitherHurtNorBleedNorCryNorDieAgainNorChangeTheCause) {
  RunFixture f;
  f.Start();
  auto& p = f.player();
  p.TakeHit({game::HitKind::Monster, "Monster"});
  p.TakeHit({game::HitKind::Burn, "Nya", 1});
  p.TakeHit({game::HitKind::Monster, "Monster again"});
  EXPECT_EQ(p.health(), 0);
  EXPECT_EQ(f.find("Player/Blood").ChildCount(), 0);
  EXPECT_EQ(f.Plays("Pain0") + f.Plays("Pain1"), 0);
  EXPECT_EQ(f.Plays("Cry0"), 1);
  EXPECT_EQ(f.Triggers("Death"), 1);
  EXPECT_EQ(p.lastHitKind(), game::HitKind::Monster);
  EXPECT_EQ(p.lastHitSource(), "Monster") << "the blow that killed stays the cause";
}

TEST(PlayerCountdowns, ShowTruncatedSecondsAndDoubleSpeedReadsOneMore) {
  struct Case {
    float left;
    const char* invulnerability;
    const char* doubleSpeed;
  };
  for (auto c : {Case{4.5f, "04", "05"}, Case{0.4f, "00", "01"}, Case{12.2f, "12", "13"}}) {
    RunFixture f;
    f.Start();
    const float dt = 1.0f / 60;
    // The extra step is used up by the Steps(1) below, so the label is read with exactly c.left
    // remaining: 4.5 shows "04", and "05" for double speed.
    f.player().GrantInvulnerability(c.left + dt);
    f.player().AddDoubleSpeed(c.left + dt);
    f.Steps(1);
    EXPECT_TRUE(f.find("Canvas/Drop0").activeSelf());
    EXPECT_TRUE(f.find("Canvas/Drop1").activeSelf());
    EXPECT_EQ(f.find("Canvas/Drop0/Label").Get<gl::UiLabel>()->text, c.invulnerability);
    EXPECT_EQ(f.find("Canvas/Drop1/Label").Get<gl::UiLabel>()->text, c.doubleSpeed);
    f.Seconds(c.left + 0.1);
    EXPECT_FALSE(f.find("Canvas/Drop0").activeSelf());
    EXPECT_FALSE(f.find("Canvas/Drop1").activeSelf());
  }
}

TEST(PlayerCountdowns, AreHiddenWhileThePlayerIsDead) {
  RunFixture f;
  f.Start();
  f.player().GrantInvulnerability(5);
  f.Steps(1);
  // The monster's catch ignores invulnerability, so the player dies with almost five seconds still
  // on the countdown, and only the death can have hidden it.
  f.player().TakeHit({game::HitKind::Monster, "test"});
  f.Steps(1);
  EXPECT_FALSE(f.find("Canvas/Drop0").activeSelf());
}

TEST(PlayerKeys, SpaceJumpsToJustShortOfTheFirstBoss) {
  RunFixture f;
  f.Start();
  gl::InputFrame space;
  space.keysDown.push_back(gl::Key::Space);
  f.t.engine.Step(space);
  // Three units make a metre: 742 / 3 truncates to 247, short of the boss at 250 m, which is 750
  // units.
  EXPECT_NEAR(f.player().object().Position().x, 742, 0.2);
  EXPECT_EQ(static_cast<int>(f.player().object().Position().x / 3), 247);
}

TEST(PlayerInput, HearsItsOwnScenesInputOnlyAndAReloadStartsAfresh) {
  RunFixture f;
  f.Start();
  auto& input = *f.s().FindByName("Input")->Get<game::SwipeDetector>();
  EXPECT_EQ(input.OnSwipe.HandlerCount(), 1);
  EXPECT_EQ(input.OnClickLeft.HandlerCount(), 1);
  // The reload replaces the scene's objects, so the detector is looked up again afterwards and the
  // old reference is not used any more.
  f.s().LoadScene(0);  // reload the run scene
  f.Steps(1);
  auto& fresh = *f.s().FindByName("Input")->Get<game::SwipeDetector>();
  EXPECT_EQ(fresh.OnSwipe.HandlerCount(), 1);
  // A key after the reload reaches the new player, once.
  gl::InputFrame s;
  // S acts as a swipe, so the new player answers with a dodge.
  s.keysDown.push_back(gl::Key::S);
  f.t.engine.Step(s);
  EXPECT_EQ(f.Triggers("Dodge"), 1);
}

}  // namespace

namespace {

// Far from the origin a float's grain grows: 5.8 km into a run, positions in
// plain floats rounded the monster's gap under its near line, and it caught a
// player running undisturbed. The world moves back as the player runs, so a run
// of any length behaves as its first kilometre does.
TEST(PlayerSpeed, ARunOfSevenKilometresKeepsTheMonstersGapAndCountsEveryMetre) {
  RunFixture f(6, 0.5f, -125.3f);  // the monster just outside its near line, keeping pace
  f.Start();
  auto gap = [&] { return f.player().object().Position().x - f.monster().object().Position().x; };
  float nearest = gap();
  while (f.ui().currentDistance() < 7000) {
    // Health and gap are checked once every 60 steps, so a catch is reported near the distance
    // where it happened.
    f.Steps(60);
    ASSERT_GE(f.player().health(), 1) << "caught at " << f.ui().currentDistance() << " m";
    nearest = std::min(nearest, gap());
  }
  EXPECT_GT(nearest, 125.0f) << "the monster's gap fell under its near line";
  // The player never strays far from the origin, and the metres count from the run's start.
  EXPECT_LT(std::fabs(f.player().object().Position().x), 2000.0f);
  // DistanceRun is in world units, three to a metre. It has to include what the world was moved
  // back by: at 7000 m some 21000 units have been run, while the player's x stays under 2000.
  EXPECT_NEAR(f.player().DistanceRun() / 3, f.ui().currentDistance(), 1.0);
}

}  // namespace
