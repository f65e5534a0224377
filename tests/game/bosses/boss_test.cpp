// Boss fights on the shipped run scene: the director's thresholds, the boss
// projectiles' flight and holds, the Hunter's attack series and its fight to
// the drops and the slow-motion end, and a fight the player dies in and
// continues.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/bosses/boss_manager.h"
#include "game/bosses/bullet_boss.h"
#include "game/bosses/hunter_manager.h"
#include "game/enemies/loot_projectile.h"
#include "game/world/block_spawner.h"
#include "platform/core/object_template.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

// Sets up a run in which the Hunter is the one boss that can come and no ordinary enemies spawn.
// Tests move the player by metres so that the director starts a fight, then either let the
// Hunter's own loop play or kill it with RemoveHealth. The projectile tests start no fight and
// make their projectiles straight from templates.
struct BossRun : GameFixture {
  BossRun() {
    StartRun();
    find("EnemySpawner").SetActive(false);  // only the boss
    // The fights of these tests are the Hunter's, whatever the list draws.
    OnlyBoss("Hunter");
  }
  // Asks the director afresh on each call, so it gives null when there is no current boss or it is
  // no Hunter. Tests that look at the Hunter after its fight has ended keep their own reference
  // instead.
  game::HunterManager* hunter() {
    gl::Object* b = director().currentBoss();
    return b ? b->Get<game::HunterManager>() : nullptr;
  }
  // Puts the player at a distance in metres (3 units a metre) and steps once.
  void At(double metres) {
    // Moving the player starts nothing by itself; the director sees the new distance in the step
    // that follows.
    PlayerAt(metres);
    Steps(1);
  }
  // Steps until the Hunter is in position, at most a minute.
  void UntilInPosition() {
    // Needs a fight underway, since hunter() is dereferenced unchecked. 3600 steps are 60 s at 60
    // steps a second. A failed ASSERT leaves only this helper, not the test that called it.
    for (int i = 0; i < 3600 && !hunter()->inPos(); ++i) Steps(1);
    ASSERT_TRUE(hunter()->inPos());
  }
  // This name hides the fixture's own Make, so the call below must be qualified. It takes the bare
  // name: "web" loads "bosses/web".
  gl::Object* Make(const std::string& name, gl::Vec3 at) {
    auto t = s().assets()->Template("bosses/" + name);
    return &GameFixture::Make(*t, at);
  }
};

TEST(BossDirector, ThresholdsBringOneBossEachAndAreUsedUpInAFight) {
  BossRun g;
  // Given before the fight so that the check after 250 m can show that the fight's start cancels
  // it.
  g.player().AddDoubleSpeed(5);
  g.At(249);
  EXPECT_FALSE(g.director().FightUnderway()) << "249 m: no boss yet";
  EXPECT_FALSE(g.shown("Canvas/BossWarning"));
  g.At(250);
  ASSERT_TRUE(g.director().FightUnderway()) << "crossing 250 m";
  // The round moves on with each threshold passed, whether or not it brings a boss: 2 after 250 m,
  // 3 after 500 m, 4 after 750 m.
  EXPECT_EQ(g.director().nextRound(), 2);
  EXPECT_FALSE(g.find("EnemySpawner").activeSelf());
  EXPECT_TRUE(g.shown("Canvas/BossWarning"));
  EXPECT_TRUE(g.ui().isBossMusic());
  EXPECT_FLOAT_EQ(g.player().doubleSpeed(), -0.001f);
  ASSERT_NE(g.hunter(), nullptr);
  EXPECT_NEAR(g.hunter()->object().Position().x - g.player().object().Position().x, 25, 1);
  EXPECT_FLOAT_EQ(g.hunter()->object().Position().y, -0.5f);
  gl::Object* first = g.director().currentBoss();
  // 500 m during the fight: used up, no second boss.
  g.At(500);
  EXPECT_EQ(g.director().currentBoss(), first);
  EXPECT_EQ(g.director().nextRound(), 3);
  // EndBoss from anyone but the fight's boss does nothing.
  g.director().EndBoss(g.find("Player"));
  EXPECT_TRUE(g.director().FightUnderway());
  // The boss dies; after its slow motion the fight is over.
  while (g.hunter()->health() > 0) g.hunter()->RemoveHealth();
  // The slow motion takes 1.5 s of scaled time, which at 0.45 is about 3.3 s of play, so 4 s reach
  // past its end.
  g.Seconds(4);
  EXPECT_FALSE(g.director().FightUnderway());
  EXPECT_TRUE(g.find("EnemySpawner").activeSelf());
  EXPECT_FALSE(g.ui().isBossMusic());
  EXPECT_FALSE(g.shown("Canvas/BossHealth"));
  g.At(749);
  EXPECT_FALSE(g.director().FightUnderway()) << "the next is due at 750 m";
  g.At(750);
  EXPECT_TRUE(g.director().FightUnderway());
}

TEST(BossDirector, TwoThresholdsInOneFrameAreBothUsedUp) {
  BossRun g;
  // All three thresholds are crossed in a single step, so the round goes from 1 to 4 while just
  // one fight begins. The next boss is then due at 1000 m.
  g.At(760);  // 250, 500 and 750 at once
  ASSERT_TRUE(g.director().FightUnderway());
  EXPECT_EQ(g.director().nextRound(), 4);
  while (g.hunter()->health() > 0) g.hunter()->RemoveHealth();
  g.Seconds(4);
  ASSERT_FALSE(g.director().FightUnderway());
  g.At(1000);
  EXPECT_TRUE(g.director().FightUnderway()) << "a boss at 1000 m: the run still has bosses";
}

TEST(BossProjectiles, FlyByTheirKind) {
  struct Case {
    const char* name;
    game::BulletBossType type;
    int dir;
    // Expected change in x over one second of flight, in units; negative is to the left.
    float perSecond;
  } cases[] = {{"fireball", game::BulletBossType::Fireball, -1, -1},
               {"fireball", game::BulletBossType::Fireball, 1, 14},
               {"web", game::BulletBossType::Web, -1, -5},
               {"nya_fire", game::BulletBossType::NyaFire, -1, -5}};
  for (const Case& c : cases) {
    BossRun g;
    gl::Object* o = g.Make(c.name, {0, 20, 0});  // far above the player: nothing to strike
    auto* b = o->Get<game::BulletBoss>();
    // Each kind has its own initializer. Only the fireball's is given the table's direction; the
    // web and the Nya's fire are sent with a fixed -1, so changing dir in their rows would not
    // change their flight.
    if (c.type == game::BulletBossType::Fireball) b->InitializeBulletHunter(c.dir, c.type, g.player());
    else if (c.type == game::BulletBossType::Web) b->InitializeBullet(-1, nullptr, c.type);
    else b->InitializeBulletNya(-1, c.type);
    const float x0 = o->Position().x;
    g.Seconds(1);
    EXPECT_NEAR(o->Position().x - x0, c.perSecond, 0.05) << c.name << " dir " << c.dir;
    if (c.type == game::BulletBossType::Fireball && c.dir == 1) {
      EXPECT_LT(o->localScale().x, 0) << "mirrored to fly right";
    }
  }
}

TEST(BossProjectiles, AWebHoldsForFiveSecondsAndAnUnhitOneGoesAtTen) {
  BossRun g;
  // Made right on the player, so that contact comes within the next two steps.
  gl::Object* web = g.Make("web", g.player().object().Position());
  web->Get<game::BulletBoss>()->InitializeBullet(-1, nullptr, game::BulletBossType::Web);
  // The Ref turns false once the web is destroyed; a plain pointer would be left dangling and
  // could not be tested.
  gl::Ref<gl::Object> held = web;
  g.Steps(2);
  ASSERT_TRUE(held->Get<game::BulletBoss>()->hit());
  EXPECT_EQ(held->Get<gl::Animator>()->LastTrigger(), "Hit");
  EXPECT_EQ(g.player().numsStoppingWEB(), 1);
  EXPECT_EQ(g.player().numsStopping(), 1);
  // With the two steps before, this is about 4.93 s after sending, and the next 0.2 s lead to
  // about 5.13 s, so the release must fall between the two.
  g.Seconds(4.9);
  EXPECT_EQ(g.player().numsStoppingWEB(), 1) << "still held just before 5 s";
  g.Seconds(0.2);
  EXPECT_EQ(g.player().numsStoppingWEB(), 0);
  EXPECT_EQ(g.player().numsStopping(), 0);
  EXPECT_FALSE(held) << "the web goes with its hold";
  // One that strikes nothing is gone 10 s after it was sent.
  gl::Object* far = g.Make("web", {0, 20, 0});
  far->Get<game::BulletBoss>()->InitializeBullet(-1, nullptr, game::BulletBossType::Web);
  gl::Ref<gl::Object> stray = far;
  g.Seconds(9.9);
  EXPECT_TRUE(stray);
  g.Seconds(0.2);
  EXPECT_FALSE(stray);
}

TEST(BossProjectiles, TwoWebsHoldUntilFiveSecondsAfterTheSecond) {
  BossRun g;
  // Reads the player's position at each call, so the second web also lands on the player.
  auto send = [&] {
    gl::Object* w = g.Make("web", g.player().object().Position());
    w->Get<game::BulletBoss>()->InitializeBullet(-1, nullptr, game::BulletBossType::Web);
  };
  send();
  g.Seconds(2);
  send();
  g.Steps(2);
  EXPECT_EQ(g.player().numsStoppingWEB(), 2);
  // The first web was sent at 0 s and the second at 2 s, so they let go at about 5 s and 7 s. The
  // checks fall at about 5.2 s (one left), 6.8 s (still one) and 7.2 s (none).
  g.Seconds(3.2);
  EXPECT_EQ(g.player().numsStoppingWEB(), 1) << "the first let go";
  EXPECT_EQ(g.player().numsStopping(), 1);
  g.Seconds(1.6);
  EXPECT_EQ(g.player().numsStopping(), 1) << "the second still holds";
  g.Seconds(0.4);
  EXPECT_EQ(g.player().numsStopping(), 0);
  EXPECT_EQ(g.player().numsStoppingWEB(), 0);
}

TEST(BossProjectiles, PassADodgingOrDeadPlayer) {
  BossRun g;
  g.player().StartDodgingAnim();
  gl::Object* f = g.Make("fireball", g.player().object().Position());
  f->Get<game::BulletBoss>()->InitializeBulletHunter(-1, game::BulletBossType::Fireball, g.player());
  g.Steps(2);
  EXPECT_EQ(g.player().health(), 3);
  // The fireball must not count as having hit either, or it would be spent on a player it passed
  // through.
  EXPECT_FALSE(f->Get<game::BulletBoss>()->hit());
  // Dodging ends first, so that the web below can be put off only by the player's death.
  g.player().StopDodgingAnim();
  g.player().TakeHit({game::HitKind::Monster, "test"});
  gl::Object* w = g.Make("web", g.player().object().Position() + gl::Vec3{0, 0.1f, 0});
  w->Get<game::BulletBoss>()->InitializeBullet(-1, nullptr, game::BulletBossType::Web);
  g.Steps(2);
  EXPECT_EQ(g.player().numsStoppingWEB(), 0) << "a dead player is not held";
}

TEST(Hunter, FiresTwoToFourThenRushesAndComesBackFacingTheOtherWay) {
  BossRun g;
  g.At(250);
  g.UntilInPosition();
  EXPECT_FALSE(g.shown("Canvas/BossWarning"));
  EXPECT_TRUE(g.shown("Canvas/BossHealth"));
  g.player().GrantInvulnerability(60);  // the series, not the player's health
  auto& h = *g.hunter();
  // Bullets meet it where it is drawn, whichever way it faces.
  auto hitOverPicture = [&h] {
    const auto* shape = h.object().Get<gl::TriggerShape>();
    const gl::Vec2 centre = h.object().WorldMatrix().Apply(shape->offset);
    const gl::Vec3 art = h.object().Find("Body/Pose/Art")->Position();
    return std::fabs(centre.x - art.x) < 0.5f;
  };
  EXPECT_TRUE(hitOverPicture());
  for (int i = 0; i < 60 * 20 && !h.isSpecial(); ++i) g.Steps(1);
  ASSERT_TRUE(h.isSpecial());
  EXPECT_GE(h.shots(), 2);
  EXPECT_LE(h.shots(), 4);
  // isSpecial and fullSpecial are both set in the rush; fullSpecial clears once the Hunter is back
  // on screen and has turned.
  EXPECT_TRUE(h.fullSpecial());
  EXPECT_FALSE(h.TakesBullets()) << "no bullet hurts it in its rush";
  EXPECT_EQ(h.currentDir(), -1);
  for (int i = 0; i < 60 * 20 && h.fullSpecial(); ++i) g.Steps(1);
  ASSERT_FALSE(h.fullSpecial()) << "back on screen";
  EXPECT_EQ(h.currentDir(), 1);
  EXPECT_TRUE(hitOverPicture()) << "turned, its hit area turned with its picture";
  EXPECT_TRUE(h.TakesBullets());
  // shots() runs on from one series to the next, so the second series is measured as a difference.
  const int before = h.shots();
  // isSpecial must already have cleared here, or the loop would end at once with no new shots.
  for (int i = 0; i < 60 * 20 && !h.isSpecial(); ++i) g.Steps(1);
  EXPECT_GE(h.shots() - before, 2) << "the next series fires to the right";
}

TEST(Hunter, FifteenHitsToFiveDropsAndTheFightEndsAfterSlowMotion) {
  BossRun g;
  g.At(250);
  g.UntilInPosition();
  auto& h = *g.hunter();
  for (int i = 0; i < 14; ++i) {
    h.RemoveHealth();
    EXPECT_GT(h.health(), 0);
  }
  EXPECT_EQ(h.painSource->playCount(), 14);
  EXPECT_EQ(h.deathSource->playCount(), 0);
  // Taken before the killing hit, as the place the drops are measured from.
  const float deathX = h.object().Position().x;
  std::size_t lootBefore = g.s().FindBehaviours<game::LootProjectile>().size();
  h.RemoveHealth();
  EXPECT_EQ(h.health(), 0);
  EXPECT_EQ(h.deathSource->playCount(), 1);
  EXPECT_EQ(h.painSource->playCount(), 14) << "the killing hit is no pain";
  // Comes before the drops are counted, so a second set of drops from this extra hit would fail
  // the count of five.
  h.RemoveHealth();  // a dead boss takes no more
  EXPECT_EQ(h.health(), 0);
  EXPECT_FALSE(h.TakesBullets());
  int drops = 0;
  for (const auto& o : g.s().objects())
    if (o->Get<game::LootProjectile>() && !o->destroyPending()) {
      ++drops;
      EXPECT_NEAR(o->Position().x, deathX, 3.0f);
      EXPECT_FLOAT_EQ(o->Position().y, h.dropY);
    }
  EXPECT_EQ(drops - static_cast<int>(lootBefore), 5);
  EXPECT_FLOAT_EQ(g.s().TimeScale(), 0.45f);
  // 1.5 s of scaled time at 0.45 is 200 steps of 1/60 s.
  g.Steps(195);
  EXPECT_FLOAT_EQ(g.s().TimeScale(), 0.45f);
  EXPECT_TRUE(g.director().FightUnderway());
  const float x = h.object().Position().x;
  g.Steps(10);
  EXPECT_FLOAT_EQ(g.s().TimeScale(), 1);
  EXPECT_FALSE(g.director().FightUnderway());
  EXPECT_EQ(g.director().bossesBeaten(), 1);
  // Reads the boss after its fight is over, so the object must outlive the end of the fight.
  EXPECT_FLOAT_EQ(h.object().Position().x, x) << "the dead boss stays where it fell";
}

TEST(Hunter, DestroyedInItsSlowMotionStillRestoresTimeAndEndsTheFight) {
  BossRun g;
  g.At(250);
  g.UntilInPosition();
  while (g.hunter()->health() > 0) g.hunter()->RemoveHealth();
  // Far short of the 200 steps the slow motion needs, so the boss is destroyed while time is still
  // slowed. Its removal alone must then restore the time scale and end the fight, and count the
  // win once.
  g.Steps(10);
  g.s().Destroy(*g.director().currentBoss());
  g.Steps(2);
  EXPECT_FLOAT_EQ(g.s().TimeScale(), 1);
  EXPECT_FALSE(g.director().FightUnderway());
  EXPECT_TRUE(g.find("EnemySpawner").activeSelf());
  EXPECT_EQ(g.director().bossesBeaten(), 1);
}

TEST(Hunter, HoldsStillWhileThePlayerIsDeadAndTheContinuedRunFightsOn) {
  BossRun g;
  g.At(250);
  g.UntilInPosition();
  gl::Ref<gl::Object> boss = g.director().currentBoss();
  g.player().TakeHit({game::HitKind::Monster, "test"});
  // One step lets the death take effect before the gap is measured; six seconds later it must be
  // the same to a thousandth of a unit.
  g.Steps(1);
  const float gap = boss->Position().x - g.player().object().Position().x;
  g.Seconds(6);
  EXPECT_FLOAT_EQ(g.player().totalSpeed(), 0);
  ASSERT_TRUE(boss);
  EXPECT_NEAR(boss->Position().x - g.player().object().Position().x, gap, 1e-3) << "the boss waits where it was";
  EXPECT_TRUE(g.director().FightUnderway());
  g.ui().Resurrect();
  g.player().GrantInvulnerability(10);  // fireballs sent while it lay dead still drift in its way
  g.Seconds(2);
  EXPECT_GE(g.player().health(), 1);
  ASSERT_TRUE(boss);
  EXPECT_TRUE(g.director().FightUnderway());
  auto* h = boss->Get<game::HunterManager>();
  while (h->health() > 0) h->RemoveHealth();
  g.Seconds(4);
  EXPECT_FALSE(g.director().FightUnderway());
}

}  // namespace

namespace {

// The development key's jump to 247 m: the corridor is laid where the player lands.
TEST(SpaceKey, LaysTheCorridorWhereItPutsThePlayer) {
  testing_support::GameFixture g;
  g.StartRun();
  g.Key(gl::Key::Space);
  // Gives the spawner time to lay blocks around the new position; the player may run on meanwhile,
  // so the distance below is checked as at least 247.
  g.Seconds(3);
  auto* spawner = g.s().FindBehaviour<game::BlockSpawner>();
  ASSERT_NE(spawner, nullptr);
  const float px = g.player().object().Position().x;
  // Start values that fail both checks if no block is found.
  float nearest = 1e9f, ahead = -1e9f;
  for (auto& b : spawner->all_blocks)
    if (b) {
      nearest = std::min(nearest, std::fabs(b->Position().x - px));
      ahead = std::max(ahead, b->Position().x);
    }
  EXPECT_LT(nearest, spawner->Style()->blockOffset.x) << "a block under the player at x " << px;
  EXPECT_GT(ahead, px + 10) << "and the corridor runs on ahead";
  EXPECT_GE(g.ui().currentDistance(), 247);
}

}  // namespace
