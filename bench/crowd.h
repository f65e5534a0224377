// The corridor filled from the run scene's own lists, for the benchmarks of the
// busiest scenes: a full round of enemies on both sides, every trap ahead, and
// bullets in flight both ways.
#pragma once

#include "game/enemies/bullet.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/loot_projectile.h"
#include "game/enemies/melee_enemy.h"
#include "support/game_fixture.h"

namespace bench_support {

using testing_support::GameFixture;

// Fills the corridor around the player (or `ahead` units further on) from the
// scene's own lists; enemies and traps are made as the spawner makes them,
// handed the player and the camera.
inline void Crowd(GameFixture& g, int map, float ahead = 0) {
  gl::Scene& s = g.s();
  auto& spawner = *g.find("EnemySpawner").Get<game::EnemySpawner>();
  gl::Vec3 at = g.player().object().Position();
  at.x += ahead;
  const auto& enemies = spawner.maps[static_cast<std::size_t>(map)];
  for (int k = 0; k < 4; ++k) {
    for (const auto& e : enemies.melee) {
      for (int side : {-1, 1}) {
        gl::Object& o = g.Make(*e.enemy, {at.x + side * (9.0f + 3 * k), e.y, e.z});
        auto* m = o.Get<game::MeleeEnemy>();
        m->SetDirection(-side);
        // What a killed one would drop, rising beside the player.
        if (k == 0)
          for (const gl::TemplateRef& loot : m->dropsPrefabs)
            game::DropLoot(s, g.player(), *spawner.cam, *loot, {at.x + side * 2.0f, at.y, 0});
      }
    }
    for (const auto& e : enemies.ranged) g.Make(*e.enemy, {at.x - 12.0f - 2 * k, e.y, e.z});
  }
  for (std::size_t i = 0; i < spawner.traps.size(); ++i) {
    const auto& t = spawner.traps[i];
    const gl::Vec3 p = t.point->Position();
    g.Make(*t.trap, {at.x + 12.0f + 6.0f * static_cast<float>(i), p.y, p.z});
  }
  for (const auto& bullet : g.player().bulletPrefab)
    for (int k = 0; k < 4; ++k) {
      gl::Object* b = s.Instantiate(*bullet, {at.x, at.y + 0.5f, 0}, 0);
      b->Get<game::Bullet>()->InitializeBullet(k % 2 ? 1.0f : -1.0f, 0, 0, k % 2, {});
    }
}

}  // namespace bench_support
