// The fight on the shipped run scene: taps fire after their delay and lock
// both sides, a tap on the pause button is no shot, bullets kill enemies and
// pass the player (and an enemy's bullet the other way round), melee grabs hold
// the player until the holder dies, ranged enemies keep pace and shoot, and
// rounds grow and come from both sides.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/enemies/bullet.h"
#include "game/enemies/distance_enemy.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/melee_enemy.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

// Fixture for the fight tests. Start loads a run and silences its spawner, and the helpers then
// place enemies by their distance from the player, so each test controls who meets whom and when.
// The player runs towards positive x: a negative dx is behind it, a positive one ahead.
struct Fight : GameFixture {
  // A run whose spawner sends nothing, so each test places its own enemies.
  void Start(int map = game::kMansion, int character = game::kDetective) {
    StartRun(map, character);
    // This has to follow StartRun, because the spawner is an object of the scene that StartRun
    // loads.
    spawner().object().SetActive(false);
  }
  float px() { return player().object().Position().x; }
  gl::Object& Place(const std::string& tmpl, float dx, float y = -2) {
    return Make(tmpl, {px() + dx, y, 0});
  }
  // dir is the way it runs along x, so an enemy placed behind needs 1 and one placed ahead needs
  // -1 to meet the player.
  game::MeleeEnemy& Melee(float dx, int dir) {
    auto* m = Place("enemies/melee_mansion", dx).Get<game::MeleeEnemy>();
    m->SetDirection(dir);
    return *m;
  }
  void TapLeft() { Tap({200, 300}); }
  void TapRight() { Tap({1080, 300}); }
  std::vector<game::Bullet*> Bullets(bool enemy) {
    std::vector<game::Bullet*> out;
    // A bullet already marked for destruction is left out, so one that has just struck no longer
    // counts.
    for (auto* b : s().FindBehaviours<game::Bullet>())
      if ((b->byEnemy() != 0) == enemy && !b->object().destroyPending()) out.push_back(b);
    return out;
  }
  template <class T>
  std::size_t Count() {
    std::size_t n = 0;
    // The negated flag adds 1 for a live object and 0 for one about to be removed.
    for (auto* e : s().FindBehaviours<T>()) n += !e->object().destroyPending();
    return n;
  }
};

TEST(Fight, AHeldPlayerKillsItsHolderWithAStandingShotAndRunsOn) {
  Fight f;
  f.Start();
  game::MeleeEnemy& m = f.Melee(-6, 1);
  for (int i = 0; i < 600 && !m.onPlayer(); ++i) f.Steps(1);
  ASSERT_TRUE(m.onPlayer()) << "an enemy from behind outruns the player";
  EXPECT_EQ(f.player().numsStopping(), 1);
  f.Steps(2);
  EXPECT_EQ(f.player().currentSpeed(), 0) << "held";
  f.TapLeft();
  // The tap has already used one step of the lock: 0.4 - 1/60 is about 0.383 s.
  EXPECT_NEAR(f.player().isLeft(), 0.4f - 1.0f / 60, 1e-4) << "a standing shot's cooldown";
  f.Seconds(0.5);
  EXPECT_TRUE(m.dead());
  EXPECT_FALSE(m.onPlayer());
  EXPECT_EQ(f.player().numsStopping(), 0) << "the hold ends with its holder";
  f.Steps(2);
  EXPECT_GT(f.player().currentSpeed(), 0);
}

TEST(Fight, ATapFiresAfterItsDelayAndLocksBothSidesForTheCooldown) {
  // Running Detective: left 0.01 s, right 0.1 s; cooldown 0.75 x the shooting item's factor.
  struct Case {
    const char* what;
    bool item15, held, left;
    int stepsToBullet;  // after the step the finger lifts
    float cooldown;
  };
  // At 60 steps a second a delay of 0.01 s ends within 1 step and 0.1 s takes 6; a held player
  // waits 6 on the left too. Item 15 scales the cooldown by 0.8: 0.75 becomes 0.6 and 0.4 becomes
  // 0.32.
  const Case cases[] = {
      {"running left", false, false, true, 1, 0.75f},
      {"running right", false, false, false, 6, 0.75f},
      {"running left with item 15", true, false, true, 1, 0.6f},
      {"held, right, with item 15", true, true, false, 6, 0.32f},
      {"held, left", false, true, true, 6, 0.4f},
  };
  for (const Case& c : cases) {
    Fight f;
    // The key takes a slot and the value is the item's id, so this is item 15 in slot 15. It is
    // stored before Start so that the run begins with it.
    if (c.item15) f.t.store.SetInt(game::ItemOwnedKey(15), 15);
    f.Start();
    if (c.held) f.StandStill();
    c.left ? f.TapLeft() : f.TapRight();
    ASSERT_EQ(f.Bullets(false).size(), 0u) << c.what;
    f.Steps(c.stepsToBullet - 1);
    EXPECT_EQ(f.Bullets(false).size(), 0u) << c.what << ": not before its delay";
    f.Steps(1);
    ASSERT_EQ(f.Bullets(false).size(), 1u) << c.what;
    game::Bullet& b = *f.Bullets(false)[0];
    EXPECT_EQ(b.speed() < 0, c.left) << c.what << ": flies to its side";
    EXPECT_EQ(f.player().anim().LastTrigger(), c.held ? (c.left ? "Idle_Shoot_Left" : "Idle_Shoot") : c.left ? "Left" : "Run")
        << c.what;
    // Both sides stay locked until the cooldown has run out, then either side fires.
    const int lockSteps = static_cast<int>(c.cooldown * 60 + 0.5f) - 1 - c.stepsToBullet;
    // For "running left" the lock is 45 steps, less 1 for the tap and 1 for the bullet, so
    // lockSteps is 43. Waiting 40 puts the next tap just inside the lock. The 0.5 in lockSteps
    // rounds, as 0.6f * 60 could otherwise be cut to 35.
    f.Steps(lockSteps - 3);
    c.left ? f.TapRight() : f.TapLeft();
    // Ten steps do two jobs: they outlast the longest delay of 6, so a shot wrongly accepted would
    // show, and they carry the test past the end of the lock.
    f.Steps(10);
    EXPECT_EQ(f.Bullets(false).size(), 1u) << c.what << ": the other side is locked too";
    c.left ? f.TapRight() : f.TapLeft();
    f.Steps(10);
    EXPECT_EQ(f.Bullets(false).size(), 2u) << c.what << ": free again after the cooldown";
  }
}

TEST(Fight, ATapOnThePauseButtonPausesAndFiresNothingAndTapsWhilePausedDoNotShoot) {
  Fight f;
  f.Start();
  gl::ScreenRect r = f.find("Canvas/PauseButton").Get<gl::UiRect>()->Rect();
  f.Tap({r.x + r.w / 2, r.y + r.h / 2});
  EXPECT_EQ(f.s().TimeScale(), 0) << "paused";
  EXPECT_FLOAT_EQ(f.player().isRight(), 0) << "no shot taken";
  f.TapLeft();
  f.TapRight();
  EXPECT_FLOAT_EQ(f.player().isLeft() + f.player().isRight(), 0);
  f.s().SetTimeScale(1);
  // Half a second is 30 steps, well over the longest delay, so a shot queued during the pause
  // would have appeared by now.
  f.Seconds(0.5);
  EXPECT_EQ(f.Bullets(false).size(), 0u);
}

TEST(Fight, APlayersBulletKillsAnEnemyAndPassesThePlayerAndExpiresAfterItsTime) {
  Fight f;
  f.Start();
  game::MeleeEnemy& ahead = f.Melee(7, -1);
  f.TapRight();
  f.Seconds(0.6);
  EXPECT_TRUE(ahead.dead()) << "a right shot kills the enemy ahead";
  EXPECT_EQ(f.player().health(), 3);
  // A left shot flies back through the player and, meeting nothing, is gone 1.5 s
  // of scaled time after it left; a pause stops the count.
  f.Seconds(1);
  // The right shot was 1.6 s ago, past its 0.75 s lock, so this tap is accepted.
  f.TapLeft();
  f.Steps(1);
  ASSERT_EQ(f.Bullets(false).size(), 1u);
  f.Seconds(1);
  f.s().SetTimeScale(0);
  f.Seconds(3);
  f.s().SetTimeScale(1);
  EXPECT_EQ(f.Bullets(false).size(), 1u) << "paused, the bullet waits";
  EXPECT_EQ(f.player().health(), 3) << "a player's bullet passes the player";
  // With the 60 steps before the pause this makes 88, just short of the 90 steps in 1.5 s; the 3
  // below make 91.
  f.Steps(28);
  EXPECT_EQ(f.Bullets(false).size(), 1u);
  f.Steps(3);
  EXPECT_EQ(f.Bullets(false).size(), 0u);
}

TEST(Fight, AnEnemysBulletWoundsAndSlowsUnlessDodgedOrProtectedAndPassesEnemies) {
  enum Guard { None, Dodge, Invulnerable, FirstHit };
  for (Guard g : {None, Dodge, Invulnerable, FirstHit}) {
    Fight f;
    // Here slot 15 holds item 8, the one that gives the first-hit protection asserted after Start.
    if (g == FirstHit) f.t.store.SetInt(game::ItemOwnedKey(15), 8);
    f.Start();
    if (g == FirstHit) {
      ASSERT_TRUE(f.player().firstHitProtection());
    }
    f.Seconds(1);
    // It stands 2.5 behind the player and the bullet starts 4 behind, so the bullet has to cross
    // this enemy first.
    game::MeleeEnemy& between = f.Melee(-2.5f, 1);
    between.object().SetActive(true);
    // An enemy's bullet from behind, on its way to the player.
    gl::Object& shot = f.Place("bullets/flame", -4, -1.9f);
    shot.Get<game::Bullet>()->InitializeBullet(-1, f.player().currentSpeed(), 1, 0, {});
    if (g == Dodge) f.player().OnSwipe();
    if (g == Invulnerable) f.player().GrantInvulnerability(3);
    const float speed = f.player().currentSpeed();
    f.Steps(3);
    ASSERT_FALSE(between.dead()) << "an enemy's bullet passes enemies";
    f.Seconds(0.6);
    const bool wounded = g == None;
    EXPECT_EQ(f.player().health(), wounded ? 2 : 3) << g;
    if (wounded) {
      EXPECT_LT(f.player().currentSpeed(), 0.85f * speed) << "slowed";
    }
    if (g == FirstHit) {
      EXPECT_FALSE(f.player().firstHitProtection()) << "spent";
    }
    // First-hit protection saves the health but still uses up the bullet, while a dodged or
    // invulnerable player lets it fly on.
    EXPECT_EQ(f.Bullets(true).empty(), g == None || g == FirstHit) << g << ": gone only when it struck";
  }
}

TEST(Fight, AHoldThatNobodyBreaksLetsTheMonsterCatchThePlayer) {
  Fight f;
  f.Start();
  game::MeleeEnemy& m = f.Melee(6, -1);
  f.Seconds(2);
  ASSERT_TRUE(m.onPlayer());
  // The distance is taken once the hold has begun, so the later drop of more than 10 comes from
  // the monster gaining on a stopped player.
  const float gap = f.px() - f.monster().object().Position().x;
  f.Seconds(3);
  EXPECT_LT(f.px() - f.monster().object().Position().x, gap - 10) << "the monster closes in";
  for (int i = 0; i < 60 * 60 && f.player().health() > 0; ++i) f.Steps(1);
  EXPECT_LE(f.player().health(), 0) << "held for good, the player dies";
}

TEST(Fight, AHolderRemovedWithoutDyingLetsGoOfThePlayer) {
  Fight f;
  f.Start();
  game::MeleeEnemy& a = f.Melee(5, -1);
  game::MeleeEnemy& b = f.Melee(5, -1);
  f.Seconds(2);
  ASSERT_TRUE(a.onPlayer() && b.onPlayer());
  EXPECT_EQ(f.player().numsStopping(), 2);
  // Destroy bypasses Death, so the hold must also be released when the holder's object goes;
  // otherwise the count would stay at 2 and the player would never run again.
  f.s().Destroy(a.object());
  f.Steps(1);
  EXPECT_EQ(f.player().numsStopping(), 1);
  b.Death();
  // The second call must not release again, or the count would fall to -1.
  b.Death();
  EXPECT_EQ(f.player().numsStopping(), 0) << "one release per holder, however often it dies";
}

TEST(Fight, ARangedEnemySprintsOnScreenKeepsPaceAndShootsOnItsCadence) {
  Fight f;
  f.Start();
  auto* d = f.Place("enemies/ranged_mansion", -15).Get<game::DistanceEnemy>();
  for (int i = 0; i < 600 && !d->canAttack(); ++i) f.Steps(1);
  ASSERT_TRUE(d->canAttack()) << "it reached the screen";
  const float dx = d->object().Position().x - f.px();
  f.Seconds(0.9);
  EXPECT_EQ(f.Bullets(true).size(), 0u) << "the first shot waits half its shot time";
  f.Seconds(0.3);
  EXPECT_EQ(f.Bullets(true).size(), 1u);
  EXPECT_NEAR(d->object().Position().x - f.px(), dx, 0.3f) << "keeps pace";
  // This is 3.4 s after it could first attack: the first bullet has struck and gone, so the one
  // counted below is the second.
  f.Seconds(2.2);
  EXPECT_EQ(f.player().health(), 2) << "its shot hits a player who does not dodge";
  EXPECT_EQ(f.Bullets(true).size(), 1u) << "the next shot, one shot time later";
  // Killed while the player lives, it slides, stops and is removed within a second.
  f.StandStill();
  d->Death();
  f.Seconds(1);
  EXPECT_EQ(f.Count<game::DistanceEnemy>(), 0u);
}

TEST(Fight, RoundsGrowAndSendEveryMapsEnemiesFromBothSides) {
  for (int map = 0; map < testing_support::ShippedCount("maps"); ++map) {
    GameFixture g(11 + static_cast<std::uint64_t>(map));
    g.StartRun(map);
    auto& sp = *g.s().FindByName("EnemySpawner")->Get<game::EnemySpawner>();
    // The grant outlasts the test, so no wound can end the run before round 3.
    g.player().GrantInvulnerability(1e6f);
    EXPECT_EQ(sp.round(), 1);
    EXPECT_EQ(sp.enemiesLongPerRound(), 2);
    EXPECT_EQ(sp.enemiesMeleePerRound(), 3);
    int behind = 0, ahead = 0, ranged = 0;
    // Ids of enemies already counted. A killed enemy can stay in the scene for a while, and
    // without this list it would be counted again on the next step.
    std::vector<std::uint64_t> seen;
    for (int i = 0; i < 60 * 60 && sp.round() < 3; ++i) {
      g.Steps(1);
      for (auto* m : g.s().FindBehaviours<game::MeleeEnemy>())
        if (std::find(seen.begin(), seen.end(), m->object().id()) == seen.end()) {
          seen.push_back(m->object().id());
          (m->object().Position().x < g.player().object().Position().x ? behind : ahead) += 1;
          // The side is read on the step the enemy is first seen, before it can run past the
          // player, and it must be heading towards the player.
          EXPECT_EQ(m->direction, m->object().Position().x < g.player().object().Position().x ? 1 : -1);
          m->Death();  // the player shoots well
        }
      for (auto* d : g.s().FindBehaviours<game::DistanceEnemy>())
        if (std::find(seen.begin(), seen.end(), d->object().id()) == seen.end()) {
          seen.push_back(d->object().id());
          ++ranged;
          EXPECT_LT(d->object().Position().x, g.player().object().Position().x) << "ranged enemies come from behind";
          d->Death();
        }
    }
    ASSERT_EQ(sp.round(), 3) << "map " << map;
    EXPECT_EQ(sp.longNum(), ranged);
    EXPECT_EQ(sp.meleeNum(), behind + ahead);
    // Three melee enemies in round 1 and at least four in round 2 make seven by the time round 3
    // starts.
    EXPECT_GE(sp.meleeNum(), 3 + 4) << "the second round is bigger";
    EXPECT_GT(behind, 0);
    EXPECT_GT(ahead, 0);
    EXPECT_GE(sp.enemiesMeleePerRound(), 5) << "round 3 grows from round 2's four";
  }
}

}  // namespace
