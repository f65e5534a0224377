// Drawing with SDL's software renderer: a busy frame, and a cold start to the
// first drawn frame of the run scene.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/core/sprite_renderer.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/ui/ui.h"
#include "crowd.h"
#include "game/bosses/boss_manager.h"
#include "support/game_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

using Offscreen = gl::OffscreenTarget;

// The run scene with a few hundred extra sprites about the player and twenty labels,
// one of them changing every frame like the distance.
void BusyFrame(benchmark::State& state) {
  testing_support::GameFixture g;
  g.StartRun(game::kMansion);
  const char* pictures[] = {"props/mansion_clock", "props/mansion_candelabra", "effects/blood", "hud/coin"};
  gl::Scene& s = g.s();
  const gl::Vec3 at = g.player().object().Position();
  const int sprites = static_cast<int>(state.range(0));
  for (int i = 0; i < sprites; ++i) {
    auto& r = s.CreateObject("Busy" + std::to_string(i)).Add<gl::SpriteRenderer>();
    const int column = i % 30, row = i / 30;  // a grid of 30 across
    r.object().SetPosition({at.x - 3 + static_cast<float>(column) * 0.6f, -4 + static_cast<float>(row) * 0.9f, 0});
    r.picture.name = pictures[i % 4];
    r.layer = "Effects";
    r.size = {0.8f, 0.8f};
  }
  gl::Object* canvas = s.FindByName("Canvas");
  std::vector<gl::UiLabel*> labels;
  for (int i = 0; i < 20; ++i) {
    gl::Object& o = s.CreateObject("Label" + std::to_string(i), canvas);
    auto& rect = o.Add<gl::UiRect>();
    rect.anchor = {0.1f + 0.04f * static_cast<float>(i), 0.3f};
    rect.size = {200, 40};
    auto& l = o.Add<gl::UiLabel>();
    l.text = "label " + std::to_string(i);
    l.fontSize = 24;
    labels.push_back(&l);
  }
  g.Steps(1);
  Offscreen off;
  gl::SceneRenderer draw(off.renderer, GRAVELOCK_ASSETS);
  const auto box = gl::Letterbox::Fit(1280, 720);
  draw.Draw(s, box);  // pictures are rasterised once, on the first frame
  std::vector<double> ms;
  int frame = 0;
  for (auto _ : state) {
    labels[0]->text = std::to_string(frame++) + " m";
    auto t0 = Clock::now();
    draw.Draw(s, box);
    SDL_RenderPresent(off.renderer);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
  state.counters["sprites"] = sprites;
}
BENCHMARK(BusyFrame)->Arg(200)->Arg(300)->Iterations(600)->Unit(benchmark::kMillisecond);

// The busiest scene the game makes: a boss fight with a full round of enemies,
// traps, loot and bullets about the player, drawn frame after frame.
void BossFightFrame(benchmark::State& state) {
  testing_support::GameFixture g;
  g.StartRun(game::kMansion);
  g.player().GrantInvulnerability(1000);
  g.find("BossManager").Get<game::BossManager>()->StartBoss();
  g.Seconds(4);  // the boss comes on
  if (!g.find("BossManager").Get<game::BossManager>()->FightUnderway()) state.SkipWithError("no boss fight");
  bench_support::MakeCrowd(g, game::kMansion);
  g.Steps(2);
  Offscreen off;
  gl::SceneRenderer draw(off.renderer, GRAVELOCK_ASSETS);
  const auto box = gl::Letterbox::Fit(1280, 720);
  draw.Draw(g.s(), box);
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    g.Steps(1);  // the fight goes on between frames; not timed
    state.ResumeTiming();
    auto t0 = Clock::now();
    draw.Draw(g.s(), box);
    SDL_RenderPresent(off.renderer);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
  state.counters["objects"] = static_cast<double>(g.s().ObjectCount());
}
BENCHMARK(BossFightFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

// From nothing to the first drawn frame: engine, scene load, first step, first draw.
void FirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto t0 = Clock::now();
    testing_support::GameFixture g;
    g.StartRun(game::kCemetery);
    Offscreen off;
    gl::SceneRenderer draw(off.renderer, GRAVELOCK_ASSETS);
    draw.Draw(g.s(), gl::Letterbox::Fit(1280, 720));
    SDL_RenderPresent(off.renderer);
    state.counters["first_frame_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
}
BENCHMARK(FirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
