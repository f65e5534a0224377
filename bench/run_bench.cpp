// The game's own scenes: one step of the run scene while the player runs, and
// how many steps a second a whole headless bot run manages.
#include <benchmark/benchmark.h>

#include "game/bot/bot.h"
#include "support/game_fixture.h"

namespace {

void RunSceneStep(benchmark::State& state) {
  testing_support::GameFixture g;
  g.StartRun(static_cast<int>(state.range(0)));
  g.Seconds(5);
  for (auto _ : state) g.t.engine.Step();
  state.counters["objects"] = static_cast<double>(g.s().ObjectCount());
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
