// The game's own scenes: one step of the run scene while the player runs, how
// many steps a second a whole headless bot run manages, and the steps of play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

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

// A bot's play from the menu, a fresh game each time: its first minute holds
// the first loads of the menu and the run scene (about half its time), ten
// minutes are mostly play.
void BotRun(benchmark::State& state) {
  const int kSteps = 60 * 60 * static_cast<int>(state.range(0));
  for (auto _ : state) {
    testing_support::GameFixture g(7);
    game::Bot bot(7);
    if (!g.t.engine.LoadScene(0).empty()) state.SkipWithError("no menu scene");
    for (int step = 1; step <= kSteps; ++step) g.t.engine.Step(bot.Next(g.t.engine, static_cast<std::uint64_t>(step)));
  }
  state.SetItemsProcessed(state.iterations() * kSteps);  // steps per second
}
BENCHMARK(BotRun)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The steps of real play: seeded bot runs through menus, runs, bosses and
// deaths, each game step timed on its own (the bot's reading of the screen is
// not), against the busiest real step's crowd, which play never gathers.
void PlayedStep(benchmark::State& state) {
  constexpr std::uint64_t kSteps = 5 * 60 * 60;
  std::vector<double> us;
  std::size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    us.clear();
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
      testing_support::GameFixture g(seed);
      game::Bot bot(seed);
      if (!g.t.engine.LoadScene(0).empty()) state.SkipWithError("no menu scene");
      for (std::uint64_t step = 1; step <= kSteps; ++step) {
        gl::InputFrame frame = bot.Next(g.t.engine, step);
        const auto t0 = std::chrono::steady_clock::now();
        g.t.engine.Step(std::move(frame));
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        if (g.t.engine.hasScene()) objects = std::max(objects, g.s().ObjectCount());
        g.t.audio.plays.clear();
      }
    }
    state.ResumeTiming();
  }
  std::sort(us.begin(), us.end());
  state.counters["p50_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
  state.counters["max_us"] = us.back();
  state.counters["max_objects"] = static_cast<double>(objects);
}
BENCHMARK(PlayedStep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
