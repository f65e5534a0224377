// The corridor filled from the run scene's own lists, for the benchmarks of the
// busiest scenes: a full round of enemies on both sides, every trap ahead, and
// bullets in flight both ways.
//
// Easy to break: a crowd is kept full, not made again on top of itself. Each
// thing has its place about the player, and TopUp() makes only what has gone
// from its place (killed, picked up, removed past the edge); made again whole
// every second instead, the enemies still holding the player stayed, and the
// "full round" piled up to six rounds on one spot before the run restarted.
#pragma once

#include <functional>
#include <vector>

#include "game/enemies/bullet.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/loot_projectile.h"
#include "game/enemies/melee_enemy.h"
#include "platform/core/ref.h"
#include "support/game_fixture.h"

namespace bench_support {

using testing_support::GameFixture;

class Crowd {
 public:
  // One round about the player (or `ahead` units further on), laid at the first TopUp().
  Crowd(GameFixture& g, int map, float ahead = 0) : g_(g), map_(map), ahead_(ahead) {}

  // Makes again, about where the player is now, whatever has gone from its place.
  void TopUp() {
    const gl::Vec3 at = g_.player().object().Position();
    if (places_.empty()) return Lay(at);
    for (auto& p : places_)
      if (!p.made) p.made = p.make(at);
  }
  // Removes what is left of it (at the end of the next step), so the next TopUp() makes it whole.
  void Clear() {
    for (auto& p : places_)
      if (p.made) g_.s().Destroy(*p.made);
  }

 private:
  struct Place {
    std::function<gl::Object*(gl::Vec3)> make;
    gl::Ref<gl::Object> made;
  };
  // Enemies and traps made as the spawner makes them, handed the player and the camera.
  void Lay(gl::Vec3 at) {
    GameFixture& g = g_;
    gl::Scene& s = g.s();
    auto& spawner = *g.find("EnemySpawner").Get<game::EnemySpawner>();
    const auto& enemies = spawner.maps[static_cast<std::size_t>(map_)];
    for (int k = 0; k < 4; ++k) {
      for (const auto& e : enemies.melee) {
        for (int side : {-1, 1}) {
          gl::Object* o = Put(at, [&g, e, side, dx = ahead_ + side * (9.0f + 3 * k)](gl::Vec3 p) {
            gl::Object& made = g.Make(*e.enemy, {p.x + dx, e.y, e.z});
            made.Get<game::MeleeEnemy>()->SetDirection(-side);
            return &made;
          });
          // What a killed one would drop, rising beside the player.
          if (k == 0)
            for (const gl::TemplateRef& loot : o->Get<game::MeleeEnemy>()->dropsPrefabs)
              Put(at, [&g, &s, &spawner, loot, dx = ahead_ + side * 2.0f](gl::Vec3 p) {
                return &game::DropLoot(s, g.player(), *spawner.cam, *loot, {p.x + dx, p.y, 0});
              });
        }
      }
      for (const auto& e : enemies.ranged)
        Put(at, [&g, e, dx = ahead_ - 12.0f - 2 * k](gl::Vec3 p) { return &g.Make(*e.enemy, {p.x + dx, e.y, e.z}); });
    }
    for (std::size_t i = 0; i < spawner.traps.size(); ++i) {
      const auto& t = spawner.traps[i];
      const gl::Vec3 tp = t.point->Position();
      Put(at, [&g, &t, tp, dx = ahead_ + 12.0f + 6.0f * static_cast<float>(i)](gl::Vec3 p) { return &g.Make(*t.trap, {p.x + dx, tp.y, tp.z}); });
    }
    for (const auto& bullet : g.player().bulletPrefab)
      for (int k = 0; k < 4; ++k)
        Put(at, [&s, bullet, k, dx = ahead_](gl::Vec3 p) {
          gl::Object* b = s.Instantiate(*bullet, {p.x + dx, p.y + 0.5f, 0}, 0);
          b->Get<game::Bullet>()->InitializeBullet(k % 2 ? 1.0f : -1.0f, 0, 0, k % 2, {});
          return b;
        });
  }
  template <class F>
  gl::Object* Put(gl::Vec3 at, F make) {
    gl::Object* made = make(at);
    places_.push_back({std::move(make), made});
    return made;
  }

  GameFixture& g_;
  int map_;
  float ahead_;
  std::vector<Place> places_;
};

// One whole round, made once.
inline void MakeCrowd(GameFixture& g, int map, float ahead = 0) { Crowd(g, map, ahead).TopUp(); }

}  // namespace bench_support
