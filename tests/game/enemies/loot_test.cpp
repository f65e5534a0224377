// Loot: what each kind pays on its first frame (coins with the store's share,
// power-ups that never act on a dead player), the enemies' drop table and
// where a drop appears, the rise, the carry along the left edge, the fade before
// the HUD and the removal once it has left the top of the screen.
#include <gtest/gtest.h>

#include "game/enemies/loot_projectile.h"
#include "game/enemies/melee_enemy.h"
#include "game/enemies/run_economy.h"
#include "game/state/progress.h"
#include "platform/camera/camera.h"
#include "support/game_fixture.h"
#include "support/run_fixture.h"

namespace {

using testing_support::GameFixture;
using testing_support::RunFixture;

struct Loot : RunFixture {
  Loot() : RunFixture(4) { Start(); }
  // A loot template made beside the player; its first frame comes with the next step.
  gl::Object& Make(const std::string& kind, float dx = 0, float y = 0) {
    gl::Vec3 at = player().object().Position();
    gl::Object& made = *s().Instantiate(*t.engine.assets().Template("loot/" + kind), {at.x + dx, y, 0}, 0);
    made.Get<game::LootProjectile>()->Meet(player(), *find("Player/Camera").Get<gl::Camera>());  // as DropLoot hands it over, without its sound
    return made;
  }
  int LootAlive() {
    int n = 0;
    for (auto* l : s().FindBehaviours<game::LootProjectile>()) n += !l->object().destroyPending();
    return n;
  }
};

TEST(Loot, MoneyPaysTheRunAndTheStoreOnItsFirstFrame) {
  struct Case {
    const char* kind;
    int coins;
  } cases[] = {{"big_money", 50}, {"medium_money", 25}, {"small_money", 10}};
  for (auto c : cases) {
    Loot f;
    const int before = game::Progress(f.t.store).Coins();
    f.Make(c.kind);
    f.Steps(1);
    EXPECT_EQ(f.ui().coins(), c.coins) << c.kind;
    EXPECT_EQ(game::Progress(f.t.store).Coins(), before + c.coins) << c.kind;
    f.Seconds(3);
    EXPECT_EQ(f.ui().coins(), c.coins) << c.kind << " pays once";
  }
}

TEST(Loot, PowerUpsActOnALivingPlayerOnly) {
  // Syringe: 4 -> 7 with five seconds of double speed.
  {
    Loot f;
    ASSERT_NEAR(f.player().currentSpeed(), 4, 0.05);
    f.Make("syringe");
    f.Steps(1);
    EXPECT_GE(f.player().currentSpeed(), 7);
    EXPECT_NEAR(f.player().doubleSpeed(), 5, 0.02);
  }
  // Ankh: sets five seconds, does not add to what is left.
  {
    Loot f;
    f.player().GrantInvulnerability(3);
    f.Make("ankh");
    f.Steps(1);
    EXPECT_NEAR(f.player().invulnerability(), 5, 0.02);
  }
  // Medicine: a point below full health, nothing at full health, never a revival.
  struct Case {
    int wounds;
    int expected;
  } cases[] = {{2, 2}, {0, 3}, {3, 0}};
  for (auto c : cases) {
    Loot f;
    for (int i = 0; i < c.wounds; ++i) f.player().TakeHit({game::HitKind::Burn, "test", 1});
    f.Make("medicine");
    f.Steps(1);
    EXPECT_EQ(f.player().health(), c.expected) << "after " << c.wounds << " wounds";
  }
  // A dead player gets no double speed or invulnerability either.
  {
    Loot f;
    f.player().TakeHit({game::HitKind::Monster, "test"});
    f.Make("syringe");
    f.Make("ankh");
    f.Steps(1);
    EXPECT_LE(f.player().doubleSpeed(), 0);
    EXPECT_LE(f.player().invulnerability(), 0);
  }
}

TEST(Loot, RisesTenUnitsASecondKeepsInsideTheLeftEdgeAndGoesAboveTheScreen) {
  Loot f;
  f.player().StopPlayer();
  f.Steps(2);
  gl::Object& l = f.Make("small_money", 0, -2);
  f.Steps(1);
  const float y0 = l.Position().y;
  f.Steps(30);
  EXPECT_NEAR(l.Position().y - y0, 10 * 30 / 60.0, 1e-3) << "ten units a second";
  // Made far behind the screen: on its first frame it jumps to 0.6 inside the left edge.
  gl::Object& behind = f.Make("small_money", -40, -2);
  f.Steps(1);
  gl::Camera* cam = gl::Camera::Main(f.s());
  EXPECT_NEAR(behind.Position().x, cam->ViewportToWorld({0, 0, 0}).x + 0.6f, 1e-3);
  // Both leave the top of the view (10 units tall) within a second and a half.
  EXPECT_EQ(f.LootAlive(), 2);
  f.Seconds(1.5);
  EXPECT_EQ(f.LootAlive(), 0) << "paid and out of sight: gone";
}

// Rising towards the HUD band, each of its pictures fades from its own alpha
// and is gone before its centre reaches the band's foot.
TEST(Loot, FadesOutAsItRisesTowardsTheHud) {
  Loot f;
  f.player().StopPlayer();
  f.Steps(2);
  gl::Object& l = f.Make("big_money", 0, -2.4f);
  auto& loot = *l.Get<game::LootProjectile>();
  ASSERT_EQ(loot.fadeSprites.size(), 2u) << "the coin and its sparkle";
  loot.fadeSprites[1]->tint.a = 128;  // a picture drawn half see-through fades from there
  gl::Camera* cam = gl::Camera::Main(f.s());
  int last = 256, faded = 0;
  for (int i = 0; i < 60 && !l.destroyPending(); ++i) {
    f.Steps(1);
    const float y = cam->WorldToViewport(l.Position()).y;
    const int coin = loot.fadeSprites[0]->tint.a, sparkle = loot.fadeSprites[1]->tint.a;
    if (y <= loot.fadeFrom) {
      EXPECT_EQ(coin, 255) << "whole below the fade, at " << y;
    }
    if (y >= loot.fadeTo) {
      EXPECT_EQ(coin, 0) << "gone at the band, at " << y;
    }
    EXPECT_LE(coin, last) << "it never comes back";
    EXPECT_NEAR(sparkle, coin * 128 / 255.0, 1) << "each from its own alpha";
    faded += coin > 0 && coin < 255;
    last = coin;
  }
  EXPECT_GE(faded, 3) << "a fade over several frames, not a cut";
  EXPECT_EQ(last, 0);
}

TEST(Loot, TheEnemyDropTableByR) {
  // The run scene's table: 1-49 the three coins, 50-79 the three power-ups, 80-100 nothing.
  GameFixture g;
  g.StartRun();
  const auto& chances = g.s().FindBehaviour<game::RunEconomy>()->dropChances;
  struct Range {
    int from, to, entry;
  } table[] = {{1, 16, 0}, {17, 33, 1}, {34, 49, 2}, {50, 59, 3}, {60, 69, 4}, {70, 79, 5}, {80, 100, -1}};
  for (auto range : table)
    for (int r = range.from; r <= range.to; ++r) EXPECT_EQ(game::EnemyDropEntry(r, chances), range.entry) << "r=" << r;
}

TEST(Loot, AKilledEnemyDropsAtItsXPlusHalfAtDropYWithThePickSound) {
  GameFixture g;
  g.StartRun();
  g.s().FindByName("EnemySpawner")->SetActive(false);
  int drops = 0, none = 0;
  for (int i = 0; i < 40 && drops < 5; ++i) {
    const gl::Vec3 p = g.player().object().Position();
    gl::Object* e = &g.Make("enemies/melee_mansion", {p.x + 4, -1.95f, 0});
    g.Steps(1);
    auto* m = e->Get<game::MeleeEnemy>();
    const gl::Vec3 at = e->Position();
    const std::size_t sounds = g.t.audio.plays.size();
    std::size_t before = g.s().FindBehaviours<game::LootProjectile>().size();
    m->Death();
    auto loot = g.s().FindBehaviours<game::LootProjectile>();
    if (loot.size() == before) {
      ++none;
    } else {
      ASSERT_EQ(loot.size(), before + 1);
      const gl::Vec3 d = loot.back()->object().Position();
      EXPECT_FLOAT_EQ(d.x, at.x + 0.5f);
      EXPECT_FLOAT_EQ(d.y, m->dropY);
      EXPECT_FLOAT_EQ(d.z, at.z);
      bool pick = false;
      for (std::size_t k = sounds; k < g.t.audio.plays.size(); ++k)
        pick |= g.t.audio.plays[k].clip == "pick_coin" || g.t.audio.plays[k].clip == "pick_power";
      EXPECT_TRUE(pick) << "a drop comes with its pick-up sound";
      ++drops;
    }
    g.Seconds(1);
  }
  EXPECT_EQ(drops, 5);
  EXPECT_GT(g.ui().coins() + g.player().invulnerability() + g.player().doubleSpeed(), 0) << "drops paid";
}

}  // namespace
