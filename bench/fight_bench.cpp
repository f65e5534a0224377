// The run scene at its busiest without a boss: a full round of melee and ranged
// enemies on both sides, traps ahead, loot rising and bullets in flight, on each
// map. Each step is timed on its own, so the figure is the worst steps (p99),
// not an average that hides them. Top-ups and restarts are not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "game/enemies/bullet.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/melee_enemy.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

// Fills the corridor around the player from the scene's own lists.
void Crowd(GameFixture& g, int map) {
  gl::Scene& s = g.s();
  auto& spawner = *g.find("EnemySpawner").Get<game::EnemySpawner>();
  const gl::Vec3 at = g.player().object().Position();
  const auto& enemies = spawner.maps[static_cast<std::size_t>(map)];
  for (int k = 0; k < 4; ++k) {
    for (const auto& e : enemies.melee) {
      for (int side : {-1, 1}) {
        gl::Object* o = s.Instantiate(*e.enemy, {at.x + side * (9.0f + 3 * k), e.y, e.z}, 0);
        if (auto* m = o->Get<game::MeleeEnemy>()) m->SetDirection(-side);
      }
    }
    for (const auto& e : enemies.ranged) s.Instantiate(*e.enemy, {at.x - 12.0f - 2 * k, e.y, e.z}, 0);
  }
  for (std::size_t i = 0; i < spawner.traps.size(); ++i) {
    const auto& t = spawner.traps[i];
    const gl::Vec3 p = t.point->Position();
    s.Instantiate(*t.trap, {at.x + 12.0f + 6.0f * static_cast<float>(i), p.y, p.z}, 0);
  }
  for (const gl::TemplateRef& bullet : g.player().bulletPrefab)
    for (int k = 0; k < 4; ++k) {
      gl::Object* b = s.Instantiate(*bullet, {at.x, at.y + 0.5f, 0}, 0);
      b->Get<game::Bullet>()->InitializeBullet(k % 2 ? 1.0f : -1.0f, 0, 0, k % 2, {});
    }
}

void BusiestRound(benchmark::State& state) {
  const int map = static_cast<int>(state.range(0));
  std::vector<double> us;
  std::size_t objects = 0;
  auto g = std::make_unique<GameFixture>(7);
  g->StartRun(map);
  int sinceTopUp = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A run ends: start another. Every second: the corridor filled again.
    if (g->player().health() < 1) {
      g = std::make_unique<GameFixture>(7);
      g->StartRun(map);
      sinceTopUp = 0;
    }
    if (sinceTopUp-- <= 0) {
      g->player().GrantInvulnerability(5);
      Crowd(*g, map);
      sinceTopUp = 60;
    }
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    g->t.engine.Step();
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    objects = std::max(objects, g->s().ObjectCount());
  }
  std::sort(us.begin(), us.end());
  state.counters["p50_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
  state.counters["max_objects"] = static_cast<double>(objects);
}
BENCHMARK(BusiestRound)->DenseRange(0, 3)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
