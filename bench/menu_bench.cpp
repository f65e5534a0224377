// The menu with all its art: a cold start to its first drawn frame, and the
// draw of the shop (21 entries, 20 slots, the discount item worn) frame by frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/scene_renderer.h"
#include "support/game_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

void MenuFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto t0 = Clock::now();
    testing_support::GameFixture g;
    if (!g.t.engine.LoadScene(0).empty()) state.SkipWithError("the menu did not load");
    g.Steps(1);
    gl::OffscreenTarget off;
    gl::SceneRenderer draw(off.renderer, GRAVELOCK_ASSETS);
    draw.Draw(g.s(), gl::Letterbox::Fit(1280, 720));
    SDL_RenderPresent(off.renderer);
    state.counters["first_menu_frame_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
}
BENCHMARK(MenuFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void MenuFrame(benchmark::State& state) {
  testing_support::GameFixture g;
  g.t.store.SetInt("SHOULD_OPEN_SHOP", 1);
  g.t.store.SetInt("COINS", 123456);
  for (int slot = 0; slot < 20; ++slot) g.t.store.SetInt("ITEM_OWNED_" + std::to_string(slot), slot + 1);
  if (!g.t.engine.LoadScene(0).empty()) state.SkipWithError("the menu did not load");
  g.Steps(1);
  gl::OffscreenTarget off;
  gl::SceneRenderer draw(off.renderer, GRAVELOCK_ASSETS);
  const auto box = gl::Letterbox::Fit(1280, 720);
  draw.Draw(g.s(), box);  // pictures are rasterised once, on the first frame
  std::vector<double> ms;
  for (auto _ : state) {
    g.Steps(1);
    auto t0 = Clock::now();
    draw.Draw(g.s(), box);
    SDL_RenderPresent(off.renderer);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
}
BENCHMARK(MenuFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
