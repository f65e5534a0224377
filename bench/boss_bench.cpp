// One step of each boss fight as the player lives through it: the Hunter's
// fireballs and rush, the Nya's fire and burn, the Spider's webs, small spiders
// and rain, with the player shooting both ways twice a second. The player is
// kept alive and the monster away (untimed), so the fight goes on; each step is
// timed on its own and the figure is the worst steps (p99). A boss shot down is
// followed by a new run's fight, untimed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "game/bosses/boss_manager.h"
#include "game/enemies/bullet.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

constexpr const char* kBosses[] = {"Hunter", "Nya", "Spider"};

std::unique_ptr<GameFixture> Fight(int which) {
  auto g = std::make_unique<GameFixture>(7);
  g->StartRun();
  g->find("EnemySpawner").SetActive(false);
  g->find("BigMonster").SetActive(false);
  auto& director = *g->find("BossManager").Get<game::BossManager>();
  auto& list = director.bosses;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const game::BossManager::Boss& b) { return b.boss->nodes[0].name != kBosses[which]; }),
             list.end());
  gl::Vec3 p = g->player().object().Position();
  g->player().object().SetPosition({static_cast<float>(250 * 3 + 0.5 - g->s().origin().x), p.y, p.z});
  g->Steps(1);
  return g;
}

void BossFightStep(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  std::vector<double> us;
  std::size_t objects = 0;
  auto g = Fight(which);
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto& director = *g->find("BossManager").Get<game::BossManager>();
    if (!director.FightUnderway()) g = Fight(which);
    g->player().GrantInvulnerability(1);
    if (g->player().health() < g->player().startingHealth()) g->player().Heal();
    g->t.audio.plays.clear();  // the test engine's record of sounds, not the game's
    if (++step % 30 == 0)
      for (const auto& bullet : g->player().bulletPrefab) {
        const gl::Vec3 at = g->player().object().Position();
        gl::Object* b = g->s().Instantiate(*bullet, {at.x, at.y + 0.5f, 0}, 0);
        b->Get<game::Bullet>()->InitializeBullet(step % 60 ? 1.0f : -1.0f, 0, 0, step % 60 ? 0 : 1, {});
        break;
      }
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    g->t.engine.Step();
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    objects = std::max(objects, g->s().ObjectCount());
  }
  std::sort(us.begin(), us.end());
  state.SetLabel(kBosses[which]);
  state.counters["p50_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
  state.counters["max_objects"] = static_cast<double>(objects);
}
BENCHMARK(BossFightStep)->DenseRange(0, 2)->Iterations(12000)->Unit(benchmark::kMicrosecond);

}  // namespace
