// The Spider on the shipped run scene: three attacks 2 to 4 s apart and the
// special half a second after the third; the climb of 25 units in a second,
// the hang with its rain and the way down; never below the ground, and back
// on it when overlapping specials end; the rain's items by their count, the
// webs of the rain 15 units ahead at their height; the idle and run with the
// player; no web while a web holds or once she is dead, and no rain after her
// death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "game/bosses/boss_manager.h"
#include "game/bosses/bullet_boss.h"
#include "game/bosses/spider_manager.h"
#include "game/enemies/small_spider_melee.h"
#include "platform/anim/animation.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

constexpr float kGround = -1.446f;

struct SpiderRun : GameFixture {
  explicit SpiderRun(std::uint64_t seed = 7) : GameFixture(seed) {
    StartRun();
    find("EnemySpawner").SetActive(false);  // only the boss
    find("BigMonster").SetActive(false);    // the player may stand as long as a test needs
    OnlyBoss("Spider");
  }
  game::SpiderManager& spider() { return *boss->Get<game::SpiderManager>(); }
  int Triggers(const char* name) {
    return spider().object().Get<gl::Animator>()->TriggerCount(name);
  }
  float y() { return spider().object().Position().y; }
  void Fight() {
    PlayerAt(250);
    Steps(1);
    ASSERT_TRUE(director().FightUnderway());
    boss = director().currentBoss();
    ASSERT_NE(boss->Get<game::SpiderManager>(), nullptr);
    EXPECT_FLOAT_EQ(y(), kGround);
    for (int i = 0; i < 3600 && !spider().inPos(); ++i) Steps(1);
    ASSERT_TRUE(spider().inPos());
  }
  // One step of a player who cannot be hurt or held for long: untouchable by
  // webs and strikes, and every small spider that holds it shot at once.
  void Step() {
    player().GrantInvulnerability(1);
    for (auto* m : s().FindBehaviours<game::SmallSpiderMelee>())
      if (m->onPlayer()) m->Death();
    Steps(1);
  }
  gl::Ref<gl::Object> boss;
};

TEST(Spider, ThreeAttacksTwoToFourSecondsApartThenTheSpecialHalfASecondLater) {
  SpiderRun g;
  g.Fight();
  std::vector<int> attacks;
  int special = -1;
  for (int step = 0; step < 60 * 20 && special < 0; ++step) {
    const int before = g.Triggers("Attack") + g.spider().smallSpiders();
    g.Step();
    if (g.Triggers("Attack") + g.spider().smallSpiders() > before) attacks.push_back(step);
    if (g.spider().specials() > 0) special = step;
  }
  ASSERT_EQ(attacks.size(), 3u);
  EXPECT_GE(attacks[0], 119);
  EXPECT_LE(attacks[0], 241);
  for (std::size_t i = 1; i < attacks.size(); ++i) {
    EXPECT_GE(attacks[i] - attacks[i - 1], 119);
    EXPECT_LE(attacks[i] - attacks[i - 1], 241);
  }
  EXPECT_NEAR(special - attacks[2], 30, 1);
}

TEST(Spider, ClimbsTwentyFiveUnitsHangsTenSecondsAndComesBackToTheGround) {
  SpiderRun g;
  g.Fight();
  while (g.spider().specials() == 0) g.Step();
  EXPECT_FLOAT_EQ(g.y(), kGround);
  for (int i = 0; i < 61; ++i) g.Step();
  EXPECT_NEAR(g.y(), kGround + 25, 0.5f) << "25 units up in a second";
  EXPECT_EQ(g.spider().goUpDown(), 0);
  const float hanging = g.y();
  for (int i = 0; i < 595; ++i) g.Step();
  EXPECT_FLOAT_EQ(g.y(), hanging) << "ten seconds up there";
  EXPECT_GE(g.spider().rainItems(), 4) << "the rain came meanwhile";
  // Down again, never below the ground.
  for (int i = 0; i < 60 * 3 && g.spider().specials() > 0; ++i) {
    g.Step();
    EXPECT_GE(g.y(), kGround);
  }
  ASSERT_EQ(g.spider().specials(), 0) << "a special is 1 + 10 + 1 s";
  EXPECT_FLOAT_EQ(g.y(), kGround);
  EXPECT_EQ(g.spider().goUpDown(), 0);
  EXPECT_TRUE(g.spider().TakesBullets());
}

TEST(Spider, OverlappingSpecialsAddUpAndTheLastPutsHerBackOnTheGround) {
  for (std::uint64_t seed : {7u, 11u, 23u}) {
    SpiderRun g(seed);
    g.Fight();
    bool overlapped = false;
    for (int i = 0; i < 60 * 240 && !(overlapped && g.spider().specials() == 0); ++i) {
      g.Step();
      ASSERT_GE(g.y(), kGround) << "seed " << seed;
      ASSERT_LE(g.y(), kGround + 50.5f) << "two climbs at most";
      if (g.spider().specials() == 2) overlapped = true;
    }
    if (!overlapped) continue;
    EXPECT_FLOAT_EQ(g.y(), kGround) << "seed " << seed;
    EXPECT_EQ(g.spider().goUpDown(), 0);
    return;
  }
  FAIL() << "no two specials overlapped in four minutes on three seeds";
}

TEST(Spider, TheRainsItemsComeTenDivRSecondsApartAndItsWebsFifteenUnitsAhead) {
  std::map<int, int> seen;  // r and how many rains had it
  for (std::uint64_t seed : {7u, 8u, 9u}) {
    SpiderRun g(seed);
    g.Fight();
    std::vector<std::vector<int>> rains;
    int last = -1000;
    for (int step = 0; step < 60 * 150; ++step) {
      const int items = g.spider().rainItems(), webs = g.spider().webs();
      g.Step();
      if (g.spider().rainItems() == items) continue;
      ASSERT_EQ(g.spider().rainItems(), items + 1) << "one item a step at most";
      if (step - last > 150) rains.emplace_back();
      rains.back().push_back(step);
      last = step;
      if (g.spider().webs() > webs) {
        const gl::Vec3 p = g.player().object().Position();
        bool found = false;
        for (auto* w : g.s().FindBehaviours<game::BulletBoss>())
          if (std::fabs(w->object().Position().x - (p.x + 15)) < 1e-3f && w->object().Position().y == -2.288f) found = true;
        EXPECT_TRUE(found) << "a web of the rain at (player x + 15, -2.288)";
      }
    }
    rains.pop_back();  // the last may still be falling
    for (const auto& rain : rains) {
      const int r = static_cast<int>(rain.size());
      ASSERT_GE(r, 4);
      ASSERT_LE(r, 11);
      seen[r] += 1;
      const int gap = r == 11 ? 1 : 60 * (10 / r);
      for (std::size_t i = 1; i < rain.size(); ++i) EXPECT_NEAR(rain[i] - rain[i - 1], gap, 1) << "r = " << r;
    }
  }
  EXPECT_GE(seen.size(), 3u) << "the count is drawn";
}

TEST(Spider, IdlesWhenThePlayerStandsAndRunsOnWithIt) {
  SpiderRun g;
  g.Fight();
  const int idle = g.Triggers("Idle"), run = g.Triggers("Run");
  g.player().StopPlayer();
  g.Steps(30);
  EXPECT_EQ(g.Triggers("Idle"), idle + 1) << "once";
  EXPECT_FLOAT_EQ(g.spider().currentSpeed(), 0);
  const float x = g.spider().object().Position().x;
  g.Steps(30);
  EXPECT_FLOAT_EQ(g.spider().object().Position().x, x) << "she keeps her place";
  g.player().ResumePlayer();
  g.Steps(30);
  EXPECT_EQ(g.Triggers("Run"), run + 1);
  EXPECT_GT(g.spider().currentSpeed(), 0);
}

TEST(Spider, NoWebFromHerWhileAWebHoldsOrOnceSheIsDeadAndNoRainAfterHerDeath) {
  SpiderRun g;
  g.Fight();
  g.player().GrantInvulnerability(0);
  // A web of hers holds the player.
  gl::Object* w = g.s().Instantiate(*g.spider().webPrefab, g.player().object().Position(), 0);
  w->Get<game::BulletBoss>()->InitializeBullet(-1, &g.spider(), game::BulletBossType::Web);
  g.Steps(2);
  ASSERT_EQ(g.spider().lastWeb(), w);
  const int webs = g.spider().webs();
  g.spider().ActualShootWeb();
  EXPECT_EQ(g.spider().webs(), webs) << "no second web at a held player";
  g.Seconds(5.5);
  ASSERT_EQ(g.spider().lastWeb(), nullptr);
  g.spider().ActualShootWeb();
  EXPECT_EQ(g.spider().webs(), webs + 1);
  // Killed while hanging: the rain ends with her.
  while (g.spider().specials() == 0) g.Step();
  for (int i = 0; i < 62; ++i) g.Step();
  const int items = g.spider().rainItems();
  g.StandStill();  // the fallen Spider stays in view, not left behind and removed
  while (g.spider().health() > 0) g.spider().RemoveHealth();
  const int websAtDeath = g.spider().webs();
  g.spider().ActualShootWeb();
  EXPECT_EQ(g.spider().webs(), websAtDeath) << "a dead Spider sends no web";
  for (int i = 0; i < 60 * 15; ++i) g.Step();  // the slow motion, the rest of the hang, the way down
  ASSERT_TRUE(g.boss);
  EXPECT_EQ(g.spider().rainItems(), items);
  EXPECT_FLOAT_EQ(g.y(), kGround) << "her special still brings her down";
}

}  // namespace
