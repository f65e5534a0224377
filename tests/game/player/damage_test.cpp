// The one damage rule, met by the real hazards of the shipped run scene: each
// kind of hazard against each protection (none, a dodge under way,
// invulnerability, the first-hit protection, every immunity item worn), and
// whether the player is hurt (held, for a web), and whether the protection was
// spent. Also the last hit's kind and source, which the death screen reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/bosses/boss_manager.h"
#include "game/bosses/bullet_boss.h"
#include "game/bosses/hunter_manager.h"
#include "game/bosses/nya_manager.h"
#include "game/enemies/bullet.h"
#include "game/enemies/melee_enemy.h"
#include "game/enemies/trap_manager.h"
#include "platform/contacts/trigger_shape.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

enum class Guard { None, Dodge, Invulnerable, FirstHit, Immune };
const char* const kGuardNames[] = {"no protection", "dodging", "invulnerable", "first-hit protection", "every immunity item"};

struct Hazards : GameFixture {
  void Start(Guard g, const char* onlyBoss = nullptr) {
    // The first-hit protection, or every item that makes the player immune to a trap.
    if (g == Guard::FirstHit) t.store.SetInt(game::ItemOwnedKey(15), 8);
    if (g == Guard::Immune)
      for (int i = 0; i < 3; ++i) t.store.SetInt(game::ItemOwnedKey(15 + i), 3 + i);
    StartRun();
    find("EnemySpawner").SetActive(false);
    monster().object().Translate({-500, 0, 0});
    if (onlyBoss) {
      auto& list = director().bosses;
      list.erase(std::remove_if(list.begin(), list.end(),
                                [&](const game::BossManager::Boss& b) { return b.boss->nodes[0].name != onlyBoss; }),
                 list.end());
    }
    guard = g;
  }
  // The protection that lasts as long as the test: set again every step.
  void Guarded(int steps) {
    for (int i = 0; i < steps; ++i) {
      if (guard == Guard::Dodge) player().StartDodgingAnim();
      if (guard == Guard::Invulnerable) player().GrantInvulnerability(100);
      Steps(1);
    }
  }
  void GuardedSeconds(double s) { Guarded(static_cast<int>(s * 60 + 0.5)); }
  game::BossManager& director() { return *find("BossManager").Get<game::BossManager>(); }
  gl::Vec3 at(float dx, float dy = 0) {
    gl::Vec3 p = player().object().Position();
    return {p.x + dx, p.y + dy, 0};
  }
  gl::Object& Place(const std::string& tmpl, gl::Vec3 where) {
    return Make(tmpl, where);
  }
  // To 250 m, and on until the fight's boss is in position.
  game::BossFrame& BossInPosition() {
    gl::Vec3 p = player().object().Position();
    player().object().SetPosition({static_cast<float>(250 * 3 + 0.5 - s().origin().x), p.y, p.z});
    Guarded(1);
    auto* boss = director().currentBoss()->Get<game::BossFrame>();
    for (int i = 0; i < 3600 && !boss->inPos(); ++i) Guarded(1);
    return *boss;
  }
  Guard guard = Guard::None;
};

// Each hazard, laid in front of the player and met: what the player would see.
enum class Kind { Melee, Bullet, Trap, BossShot, Web, Touch, Burn, Monster };
const char* const kKindNames[] = {"melee", "bullet", "trap", "boss shot", "web", "touch", "burn", "monster"};

void Meet(Hazards& f, Kind k) {
  switch (k) {
    case Kind::Melee: {
      auto* m = f.Place("enemies/melee_mansion", f.at(4, -0.0f)).Get<game::MeleeEnemy>();
      m->SetDirection(-1);
      for (int i = 0; i < 600 && !m->onPlayer(); ++i) f.Guarded(1);
      ASSERT_TRUE(m->onPlayer()) << "the enemy reached the player";
      f.GuardedSeconds(1.2);  // its first strike, not its second
      return;
    }
    case Kind::Bullet: {
      gl::Object& shot = f.Place("bullets/flame", f.at(-4, 0.1f));
      shot.Get<game::Bullet>()->InitializeBullet(-1, f.player().currentSpeed(), 1, 0, {});
      f.GuardedSeconds(0.8);
      return;
    }
    case Kind::Trap: {
      const float y = f.find("EnemySpawner/TrapPoints/Fire").Position().y;
      f.Place("traps/fire", {f.at(2).x, y, 0});
      f.GuardedSeconds(0.75);
      return;
    }
    case Kind::BossShot:
    case Kind::Web: {
      const bool web = k == Kind::Web;
      gl::Object& o = f.Place(web ? "bosses/web" : "bosses/nya_fire", f.at(3));
      auto* b = o.Get<game::BulletBoss>();
      if (web) b->InitializeBullet(-1, nullptr, game::BulletBossType::Web);
      else b->InitializeBulletNya(-1, game::BulletBossType::NyaFire);
      f.GuardedSeconds(0.8);
      return;
    }
    case Kind::Touch: {
      game::BossFrame& boss = f.BossInPosition();
      auto* hunter = boss.object().Get<game::HunterManager>();
      ASSERT_NE(hunter, nullptr);
      // Its hit area laid over the player, for a contact that begins now.
      const gl::Vec3 area = hunter->hitArea->object().Position();
      const gl::Vec3 offset = area - hunter->object().Position();
      const gl::Vec3 p = f.player().object().Position();
      hunter->object().SetPosition({p.x - offset.x, p.y - offset.y, hunter->object().Position().z});
      f.Guarded(2);
      return;
    }
    case Kind::Burn: {
      auto& nya = *f.BossInPosition().object().Get<game::NyaManager>();
      f.Guarded(102);
      while (nya.health() > 5) nya.RemoveHealth();
      // Her special brings her to the player; nothing else may reach it meanwhile.
      for (int i = 0; i < 3600 && !nya.startedDealingDmg(); ++i) {
        for (auto* b : f.s().FindBehaviours<game::BulletBoss>()) f.s().Destroy(b->object());
        f.Guarded(1);
      }
      ASSERT_TRUE(nya.startedDealingDmg());
      f.Guarded(2);
      return;
    }
    case Kind::Monster:
      f.monster().object().SetPosition(f.at(-1));
      f.Guarded(2);
      return;
  }
}

TEST(DamageRule, EachHazardKindHeedsItsOwnProtections) {
  // Hurt (held, for the web) or not, by the player's protection.
  struct Case {
    Kind kind;
    bool hurt[5];  // None, Dodge, Invulnerable, FirstHit, Immune
  } cases[] = {
      {Kind::Melee, {true, true, false, false, true}},  // a grab is no dodgeable blow
      {Kind::Bullet, {true, false, false, false, true}},
      {Kind::Trap, {true, false, false, false, false}},
      {Kind::BossShot, {true, false, false, false, true}},
      {Kind::Web, {true, false, false, false, true}},
      {Kind::Touch, {true, false, false, false, true}},
      {Kind::Burn, {true, true, true, true, true}},  // nothing keeps the fire off
      {Kind::Monster, {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    for (int g = 0; g < 5; ++g) {
      SCOPED_TRACE(std::string(kKindNames[static_cast<int>(c.kind)]) + ", " + kGuardNames[g]);
      Hazards f;
      const char* boss = c.kind == Kind::Touch ? "Hunter" : c.kind == Kind::Burn ? "Nya" : nullptr;
      f.Start(static_cast<Guard>(g), boss);
      const int before = f.player().health();
      ASSERT_GE(before, 3);
      Meet(f, c.kind);
      const bool hurt = c.kind == Kind::Web ? f.player().numsStoppingWEB() > 0 : f.player().health() < before;
      EXPECT_EQ(hurt, c.hurt[g]);
      if (static_cast<Guard>(g) == Guard::FirstHit) {
        // Spent where the kind heeds it, untouched where it does not.
        const bool heeds = c.kind != Kind::Burn && c.kind != Kind::Monster;
        EXPECT_EQ(f.player().firstHitProtection(), !heeds);
      }
      if (c.kind == Kind::Monster && hurt) {
        EXPECT_EQ(f.player().health(), 0) << "the monster's catch takes all health";
      }
    }
  }
}

TEST(DamageRule, TheLastHitThatStruckIsKeptWithItsSource) {
  struct Case {
    Kind kind;
    game::HitKind recorded;
    const char* source;
  } cases[] = {{Kind::Melee, game::HitKind::Melee, "Melee_butler"},
               {Kind::Trap, game::HitKind::Trap, "Fire"},
               {Kind::BossShot, game::HitKind::BossShot, "NyaFire"},
               {Kind::Touch, game::HitKind::Touch, "Hunter"},
               {Kind::Monster, game::HitKind::Monster, "BigMonster"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(kKindNames[static_cast<int>(c.kind)]);
    Hazards f;
    f.Start(Guard::None, c.kind == Kind::Touch ? "Hunter" : nullptr);
    Meet(f, c.kind);
    EXPECT_EQ(f.player().lastHitKind(), c.recorded);
    EXPECT_EQ(f.player().lastHitSource(), c.source);
  }
  // A blow that did not strike leaves the record as it was.
  Hazards f;
  f.Start(Guard::Invulnerable);
  Meet(f, Kind::Trap);
  EXPECT_EQ(f.player().lastHitSource(), "");
}

}  // namespace
