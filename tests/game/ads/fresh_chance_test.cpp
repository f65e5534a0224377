// A continue is a fresh chance: after each way of dying, a completed advert
// brings the player back with the monster at its start gap, nothing holding
// it, nothing dangerous left within reach, and a short blinking protection;
// with no input at all the player is still alive three seconds later.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "game/bosses/boss_manager.h"
#include "game/bosses/bullet_boss.h"
#include "game/bosses/hunter_manager.h"
#include "game/bosses/nya_manager.h"
#include "game/bosses/spider_manager.h"
#include "game/enemies/bullet.h"
#include "game/enemies/loot_projectile.h"
#include "game/enemies/melee_enemy.h"
#include "platform/core/sprite_renderer.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;
using game::HitKind;

struct Revival : GameFixture {
  Revival() {
    // The advert service is asked as the run starts, so its answers have to be arranged before
    // StartRun.
    AdvertWillComplete();
    StartRun();
    find("EnemySpawner").SetActive(false);  // only the hazard under test
    // Player x minus monster x, positive while the monster is behind; the first test holds the gap
    // after a continue against it, to within half a unit.
    startGap = px() - monster().object().Position().x;
  }
  float px() { return player().object().Position().x; }
  // One point of health left, so that the hazard's next blow kills.
  void OneHeartLeft() {
    // The loop below ends only if each hit takes health off, so protection left from the start of
    // the run is cleared first.
    player().GrantInvulnerability(0);
    while (player().health() > 1) player().TakeHit({HitKind::Melee, "test"});
  }
  // A fight with one kind of boss, in position, the player untouched on the way.
  template <class Kind>
  Kind& Fight(const std::string& name, const std::function<void(Kind&)>& tune = {}) {
    // The boss is read from the director right after the step at 250, so the choice of boss and
    // the move must both come before that step.
    OnlyBoss(name);
    PlayerAt(250);
    Steps(1);
    auto& boss = *director().currentBoss()->Get<Kind>();
    // Tuning comes before the approach, so that changed waits and shot counts already hold when
    // the boss gets into position.
    if (tune) tune(boss);
    // The limit is 1200 steps, twenty seconds, so a boss that does not reach its position cannot
    // hang the test.
    for (int i = 0; i < 60 * 20 && !boss.inPos(); ++i) {
      // Renewed before each step, the protection does not run out on the way; it is dropped after
      // the loop so that the hazard under test can hurt.
      player().GrantInvulnerability(1);
      Steps(1);
    }
    player().GrantInvulnerability(0);
    return boss;
  }
  // Trap("stone", 3) makes "traps/stone" three units ahead of the player, at the height of
  // EnemySpawner/TrapPoints/Stone. The point's name is the kind with its first letter raised, so
  // the scene needs a point for each kind used here.
  gl::Object& Trap(const std::string& kind, float dx) {
    const std::string point = std::string(1, static_cast<char>(std::toupper(kind[0]))) + kind.substr(1);
    return Make("traps/" + kind, {px() + dx, find("EnemySpawner/TrapPoints/" + point).Position().y, 0});
  }
  float startGap = 0;
};

// The kind is compared with the player's last hit, so a row in which something else kills first
// fails instead of passing by luck.
struct Way {
  const char* name;
  HitKind kind;  // what the death screen names as the killer
  std::function<void(Revival&)> kill;  // sets the hazard going; the steps do the rest
};

// Rows that call OneHeartLeft need a single blow from their hazard. The two monster rows and the
// burn do without it: there the hazard has to bring down whatever health the player has.
const Way kWays[] = {
    {"the monster's catch", HitKind::Monster,
     [](Revival& r) {
       gl::Vec3 m = r.monster().object().Position();
       r.monster().object().SetPosition({r.px() - 1, m.y, m.z});
     }},
    {"a melee enemy's hold", HitKind::Melee,
     [](Revival& r) {
       r.OneHeartLeft();
       // Four units ahead and facing -1, the enemy comes towards the player.
       r.Make("enemies/melee_mansion", {r.px() + 4, -1.95f, 0}).Get<game::MeleeEnemy>()->SetDirection(-1);
     }},
    {"a ranged enemy's bullet", HitKind::Bullet,
     [](Revival& r) {
       r.OneHeartLeft();
       r.Make("enemies/ranged_mansion", {r.px() - 15, -2.0f, 0});
     }},
    {"a trap", HitKind::Trap,
     [](Revival& r) {
       r.OneHeartLeft();
       r.Trap("stone", 3);
     }},
    {"the Hunter's fireball", HitKind::BossShot,
     [](Revival& r) {
       // Long waits keep the boss's own shots out of the way, so the fireball that Aim sends is
       // the one that kills.
       auto& h = r.Fight<game::HunterManager>("Hunter", [](game::HunterManager& b) { b.shotWait = {30, 30}; });
       r.OneHeartLeft();
       h.Aim();
     }},
    {"the Hunter's rush", HitKind::Touch,
     [](Revival& r) {
       // With no shots in the loop, the rush is left to do the killing, and the hit must be a
       // Touch.
       r.Fight<game::HunterManager>("Hunter", [](game::HunterManager& b) { b.shotsPerLoop = {0, 0}; });
       r.OneHeartLeft();
     }},
    {"the Nya's fire", HitKind::BossShot,
     [](Revival& r) {
       auto& n = r.Fight<game::NyaManager>("Nya", [](game::NyaManager& b) { b.throwWait = {30, 30}; });
       r.OneHeartLeft();
       n.Shoot();
     }},
    {"the Nya's burn", HitKind::Burn,
     [](Revival& r) {
       auto& n = r.Fight<game::NyaManager>("Nya");
       while (n.health() > n.weakenedAt) n.RemoveHealth();
     }},
    {"the Spider's small spider", HitKind::Melee,
     [](Revival& r) {
       auto& sp = r.Fight<game::SpiderManager>("Spider", [](game::SpiderManager& b) { b.attackWait = {30, 30}; });
       r.OneHeartLeft();
       sp.ShootSmallSpider();
     }},
    {"the monster while a web holds", HitKind::Monster,
     [](Revival& r) {
       auto& sp = r.Fight<game::SpiderManager>("Spider", [](game::SpiderManager& b) { b.attackWait = {30, 30}; });
       sp.WebRand();
       // The monster is moved only once the web holds, or after five seconds. The player then dies
       // while still held, which gives the later check that nothing stops the player something to
       // prove.
       for (int i = 0; i < 60 * 5 && r.player().numsStoppingWEB() == 0; ++i) r.Steps(1);
       gl::Vec3 m = r.monster().object().Position();
       r.monster().object().SetPosition({r.px() - 1, m.y, m.z});
     }},
};

TEST(FreshChance, AfterEachWayOfDyingTheContinuedPlayerIsAliveThreeSecondsLater) {
  for (const Way& w : kWays) {
    SCOPED_TRACE(w.name);
    Revival r;
    w.kill(r);
    // Up to forty seconds for the hazard to reach the player; the loop ends early at the death.
    for (int i = 0; i < 60 * 40 && r.player().health() > 0; ++i) r.Steps(1);
    // An ASSERT ends the whole test, rows still to come included, because the steps after it make
    // no sense with a living player.
    ASSERT_EQ(r.player().health(), 0) << "the hazard kills";
    EXPECT_EQ(r.player().lastHitKind(), w.kind) << "killed by " << r.player().lastHitSource();
    r.Seconds(3);  // the death menu with its advert
    ASSERT_TRUE(r.shown("Canvas/WinMenuAds"));
    r.find("Canvas/WinMenuAds/Panel/Continue").Get<gl::UiButton>()->Click();
    r.Steps(1);
    ASSERT_GE(r.player().health(), 1) << "continued";
    // The fresh chance itself.
    EXPECT_NEAR(r.px() - r.monster().object().Position().x, r.startGap, 0.5f) << "the monster is back at its start gap";
    EXPECT_EQ(r.player().numsStopping(), 0) << "nothing holds the player";
    // One step has already run, so a protection of two seconds would read about 1.98 here.
    EXPECT_GT(r.player().invulnerability(), 1.9f);
    // Dead enemies may still lie near the player; living ones must be more than six units away on
    // either side.
    for (auto* e : r.s().FindBehaviours<game::CorridorEnemy>())
      EXPECT_TRUE(e->dead() || std::fabs(e->object().Position().x - r.px()) > 6) << "an enemy left next to the player";
    for (auto* b : r.s().FindBehaviours<game::BulletBoss>()) EXPECT_TRUE(b->fading() || b->object().destroyPending());
    // Blinking while protected, shown once the protection is over.
    std::vector<int> alphas;
    for (int i = 0; i < 60 * 3; ++i) {
      r.Steps(1);
      alphas.push_back(r.player().art->tint.a);
    }
    // The first 100 steps are about 1.7 seconds, inside the 1.9 seconds of protection checked
    // above, so a blink has to show among them.
    EXPECT_LT(*std::min_element(alphas.begin(), alphas.begin() + 100), 255) << "it blinks";
    EXPECT_EQ(alphas.back(), 255);
    EXPECT_GE(r.player().health(), 1) << "alive three seconds after the continue, with no input";
  }
}

TEST(FreshChance, EnemiesTakenAwayByTheContinueDropNothingAndFarOnesStay) {
  Revival r;
  // The distances sit on both sides of the six units that a continue clears: this enemy at 5 and
  // the trap at 5.5 inside, the other enemy at 14 outside.
  r.Make("enemies/melee_mansion", {r.px() + 5, -1.95f, 0}).Get<game::MeleeEnemy>()->SetDirection(-1);
  gl::Object& far = r.Make("enemies/melee_mansion", {r.px() + 14, -1.95f, 0});
  far.Get<game::MeleeEnemy>()->SetDirection(-1);
  gl::Ref<gl::Object> trap = &r.Trap("fire", 5.5f);  // gone once the continue has removed it
  r.Steps(1);
  r.player().TakeHit({HitKind::Monster, "test"});
  r.Seconds(3);
  // Counted just before the continue and again three steps after it, so loot from elsewhere in the
  // run does not matter.
  const auto loot = r.s().FindBehaviours<game::LootProjectile>().size();
  r.find("Canvas/WinMenuAds/Panel/Continue").Get<gl::UiButton>()->Click();
  r.Steps(1);
  EXPECT_TRUE(!trap || trap->destroyPending()) << "the trap within six units goes";
  int dead = 0, alive = 0;
  // A dead enemy is still found in the scene, so both must turn up here, one on each side of the
  // count.
  for (auto* e : r.s().FindBehaviours<game::MeleeEnemy>()) (e->dead() ? dead : alive) += 1;
  EXPECT_EQ(dead, 1) << "the near one dies as it always does";
  EXPECT_EQ(alive, 1) << "the far one stays";
  r.Steps(2);
  EXPECT_EQ(r.s().FindBehaviours<game::LootProjectile>().size(), loot) << "no loot from an enemy the continue took away";
}

}  // namespace
