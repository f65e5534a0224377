// The Nya on the shipped run scene: her entry and the first moment bullets
// hurt her, the throws 2 to 5 s apart while she is strong, the special a
// second after a loop test finds her weakened and its slower pace, the burn
// that goes through every protection and ends with the player's death, her
// drift that stops inside the left edge, and a dead Nya that does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/bosses/boss_manager.h"
#include "game/bosses/bullet_boss.h"
#include "game/bosses/nya_manager.h"
#include "platform/anim/animation.h"
#include "platform/camera/camera.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

struct NyaRun : GameFixture {
  NyaRun() {
    StartRun();
    find("EnemySpawner").SetActive(false);  // only the boss
    // Every fight of this run is the Nya's.
    OnlyBoss("Nya");
  }
  // The fight's Nya, also after the fight has been handed back.
  game::NyaManager& nya() { return *boss->Get<game::NyaManager>(); }
  int Triggers(const char* name) {
    return nya().object().Get<gl::Animator>()->TriggerCount(name);
  }
  // To 250 m: the fight begins on this step.
  void Fight() {
    PlayerAt(250);
    Steps(1);
    ASSERT_TRUE(director().FightUnderway());
    boss = director().currentBoss();
    ASSERT_NE(boss->Get<game::NyaManager>(), nullptr);
  }
  void Weaken(int to) {
    while (nya().health() > to) nya().RemoveHealth();
  }
  gl::Ref<gl::Object> boss;
};

TEST(Nya, KeepsPaceAndIsHurtableFromOneSecondAndTwoThirds) {
  NyaRun g;
  g.Fight();
  const float gap = g.nya().object().Position().x - g.player().object().Position().x;
  g.Steps(99);  // 1.65 s after her creation
  EXPECT_FALSE(g.nya().TakesBullets()) << "no bullet hurts her on her way in";
  EXPECT_TRUE(g.shown("Canvas/BossWarning"));
  EXPECT_NEAR(g.nya().object().Position().x - g.player().object().Position().x, gap, 0.05) << "at the player's pace";
  g.Steps(4);  // 1.667 s after her first frame
  EXPECT_TRUE(g.nya().inPos());
  EXPECT_TRUE(g.nya().TakesBullets());
  EXPECT_FALSE(g.shown("Canvas/BossWarning"));
  EXPECT_TRUE(g.shown("Canvas/BossHealth"));
}

TEST(Nya, ThrowsTwoToFiveSecondsApartWhileStrong) {
  NyaRun g;
  g.Fight();
  g.player().GrantInvulnerability(120);  // the throws, not the player's health
  std::vector<int> at;                   // the step of each "Attack"
  for (int step = 0; step < 60 * 60; ++step) {
    const int before = g.Triggers("Attack");
    g.Steps(1);
    if (g.Triggers("Attack") > before) at.push_back(step);
  }
  ASSERT_GE(at.size(), 10u);
  EXPECT_GE(at[0], 100 + 120 - 2) << "the first throw 2 to 5 s after she is in position";
  EXPECT_LE(at[0], 100 + 300 + 2);
  int shortest = 1 << 30, longest = 0;
  for (std::size_t i = 1; i < at.size(); ++i) {
    shortest = std::min(shortest, at[i] - at[i - 1]);
    longest = std::max(longest, at[i] - at[i - 1]);
  }
  EXPECT_GE(shortest, 119);
  EXPECT_LE(longest, 301);
  EXPECT_GT(longest - shortest, 60) << "the waits are drawn, not fixed";
  EXPECT_EQ(g.nya().throws(), static_cast<int>(at.size())) << "each throw releases one fire from the animation";
  EXPECT_FALSE(g.nya().isSpecial());
  // A fire flies left from her hand.
  bool fire = false;
  for (auto* b : g.s().FindBehaviours<game::BulletBoss>())
    if (b->type() == game::BulletBossType::NyaFire && b->FlightSpeed() < 0) fire = true;
  EXPECT_TRUE(fire);
}

TEST(Nya, WeakenedSheTurnsToHerSpecialASecondLaterAtFourFifthsOfThePace) {
  NyaRun g;
  g.Fight();
  g.player().GrantInvulnerability(120);
  g.Steps(102);
  ASSERT_TRUE(g.nya().inPos());
  g.Weaken(5);  // the loop's next test finds her weakened
  int attack = -1, special = -1;
  for (int step = 0; step < 60 * 8 && special < 0; ++step) {
    const int a = g.Triggers("Attack");
    g.Steps(1);
    if (g.Triggers("Attack") > a) attack = step;
    if (g.nya().isSpecial()) special = step;
  }
  ASSERT_GE(attack, 0) << "the wait that was running still ends with a throw";
  ASSERT_GE(special, 0);
  EXPECT_NEAR(special - attack, 60, 1) << "the special one second after the last throw";
  EXPECT_EQ(g.Triggers("Special"), 1);
  g.Steps(1);
  EXPECT_NEAR(g.nya().currentSpeed(), 0.8f * g.player().totalSpeed(), 1e-3);
  const int throws = g.nya().throws();
  g.Seconds(10);
  EXPECT_LE(g.nya().throws(), throws + 1) << "no throws in her special (one may still leave her hand)";
}

TEST(Nya, BurnsAPointAtOnceAndEverySecondThroughEveryProtectionUntilThePlayerDies) {
  NyaRun g;
  g.Fight();
  g.Steps(102);
  g.Weaken(5);
  while (!g.nya().isSpecial()) {
    g.player().GrantInvulnerability(10);
    g.Steps(1);
  }
  // The player closes in; protected in every way a hit can be avoided.
  auto distance = [&] {
    gl::Vec3 d = g.nya().object().Position() - g.player().object().Position();
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  };
  g.player().GrantInvulnerability(120);
  g.player().StartDodgingAnim();
  int steps = 0;
  while (!g.nya().startedDealingDmg() && steps++ < 60 * 60) {
    ASSERT_EQ(g.player().health(), 3) << "no burn before she is within 2.5 units";
    g.Steps(1);
  }
  ASSERT_TRUE(g.nya().startedDealingDmg());
  EXPECT_LT(distance(), 2.5f);
  g.Steps(1);
  EXPECT_EQ(g.player().health(), 2) << "a point at once";
  g.Steps(58);
  EXPECT_EQ(g.player().health(), 2);
  g.Steps(2);
  EXPECT_EQ(g.player().health(), 1) << "and one a second later";
  g.Seconds(1);
  EXPECT_EQ(g.player().health(), 0) << "dodging and invulnerable, burnt all the same";
  // The player's death ended the burn: a continue beside her is not burnt again.
  g.Seconds(3);
  g.player().StopDodgingAnim();
  g.ui().Resurrect();
  ASSERT_GE(g.player().health(), 1);
  const int revived = g.player().health();
  for (int i = 0; i < 60 * 4; ++i) {
    g.player().GrantInvulnerability(0);  // whatever the continue grants, the burn would go through it
    g.Steps(1);
  }
  EXPECT_EQ(g.player().health(), revived) << "the burn ended with the player's death";
  EXPECT_TRUE(g.nya().startedDealingDmg()) << "and does not start anew";
}

TEST(Nya, KilledWhileBurningSheBurnsNoMore) {
  NyaRun g;
  g.Fight();
  g.Steps(102);
  g.Weaken(5);
  for (int i = 0; i < 60 * 60 && !g.nya().startedDealingDmg(); ++i) {
    g.player().Heal();
    g.Steps(1);
  }
  ASSERT_TRUE(g.nya().startedDealingDmg());
  g.Steps(1);
  g.Weaken(0);
  const int left = g.player().health();
  ASSERT_GE(left, 1);
  g.Seconds(3);
  EXPECT_EQ(g.player().health(), left);
}

TEST(Nya, HerDriftStopsInsideTheLeftEdgeWithinBulletReach) {
  NyaRun g;
  g.Fight();
  g.Steps(102);
  g.Weaken(5);
  auto* cam = gl::Camera::Main(g.s());
  for (int i = 0; i < 60 * 40; ++i) {
    g.player().Heal();  // alive through the burn
    g.Steps(1);
  }
  ASSERT_TRUE(g.nya().isSpecial());
  const float vx = cam->WorldToViewport(g.nya().object().Position()).x;
  EXPECT_GT(vx, 0.0f) << "on screen";
  EXPECT_LT(vx, 0.2f) << "at the left edge";
  EXPECT_NEAR(g.nya().currentSpeed(), g.player().totalSpeed(), 1e-3) << "holding her place there";
  EXPECT_TRUE(g.nya().TakesBullets());
  EXPECT_LT(g.nya().object().Position().x, g.player().object().Position().x) << "the player has passed her";
}

TEST(Nya, DeadSheNeitherThrowsNorStartsHerSpecial) {
  NyaRun g;
  g.Fight();
  g.Steps(102);
  g.StandStill();  // the fallen Nya stays in view, not left behind and removed
  g.Weaken(0);
  g.Seconds(12);
  ASSERT_TRUE(g.boss);
  EXPECT_EQ(g.Triggers("Attack"), 0);
  EXPECT_EQ(g.Triggers("Special"), 0);
  EXPECT_FALSE(g.nya().isSpecial());
  EXPECT_EQ(g.nya().throws(), 0);
  EXPECT_FALSE(g.director().FightUnderway()) << "the fight handed back";
}

}  // namespace
