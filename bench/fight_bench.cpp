// The run scene at its busiest without a boss: a full round of melee and ranged
// enemies on both sides, traps ahead, loot rising and bullets in flight, on each
// map. Each step is timed on its own, so the figure is the worst steps (p99),
// not an average that hides them. Top-ups and restarts are not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "crowd.h"

namespace {

using testing_support::GameFixture;
using bench_support::Crowd;

void BusiestRound(benchmark::State& state) {
  const int map = static_cast<int>(state.range(0));
  std::vector<double> us;
  std::size_t objects = 0;
  auto g = std::make_unique<GameFixture>(7);
  g->StartRun(map);
  auto crowd = std::make_unique<Crowd>(*g, map);
  int sinceTopUp = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A run ends: start another. Every second: the round made full again.
    if (g->player().health() < 1) {
      g = std::make_unique<GameFixture>(7);
      g->StartRun(map);
      crowd = std::make_unique<Crowd>(*g, map);
      sinceTopUp = 0;
    }
    g->t.audio.plays.clear();  // the test engine's record of sounds, not the game's
    if (sinceTopUp-- <= 0) {
      g->player().GrantInvulnerability(5);
      crowd->TopUp();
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
