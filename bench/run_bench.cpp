// The game's own scenes: one step of the run scene while the player runs, and
// how many steps a second a whole headless bot run manages.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "game/bot/bot.h"
#include "support/game_fixture.h"

namespace {

void RunSceneStep(benchmark::State& state) {
  const int map = static_cast<int>(state.range(0));
  auto g = std::make_unique<testing_support::GameFixture>();
  g->StartRun(map);
  g->Seconds(5);
  std::size_t objects = 0;
  for (auto _ : state) {
    // A run with no one playing ends within a minute: the next one, untimed.
    if (g->player().health() < 1) {
      state.PauseTiming();
      g = std::make_unique<testing_support::GameFixture>();
      g->StartRun(map);
      g->Seconds(5);
      state.ResumeTiming();
    }
    g->t.engine.Step();
    objects = std::max(objects, g->s().ObjectCount());
  }
  state.counters["objects"] = static_cast<double>(objects);
}
// On each map: the cemetery has its scrolling sky on top of the blocks.
BENCHMARK(RunSceneStep)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BotRun(benchmark::State& state) {
  constexpr int kSteps = 60 * 60;
  for (auto _ : state) {
    testing_support::GameFixture g(7);
    game::Bot bot(7);
    if (!g.t.engine.LoadScene(0).empty()) state.SkipWithError("no menu scene");
    for (int step = 1; step <= kSteps; ++step) g.t.engine.Step(bot.Next(g.t.engine, static_cast<std::uint64_t>(step)));
  }
  state.SetItemsProcessed(state.iterations() * kSteps);  // steps per second
}
BENCHMARK(BotRun)->Unit(benchmark::kMillisecond);

}  // namespace
