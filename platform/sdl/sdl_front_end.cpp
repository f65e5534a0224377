/*
 * Runs the game in a window and draws single pictures off-screen. RunDesktop opens the window,
 * loads an input log if one is named, then builds sound and engine and hands the engine to
 * DesktopLoop, which on each pass polls events, runs the fixed steps real time owes, draws the
 * scene and any advert card, and presents. Screenshot draws the same two layers into a memory
 * surface without running a step. The order of the locals matters: drawers, engine and sound must
 * go before the window, whose destructor shuts SDL down.
 */
#include "platform/sdl/sdl_front_end.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>

#include "platform/headless/input_log.h"
#include "platform/sdl/advert_card.h"
#include "platform/sdl/event_pump.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_audio.h"

namespace gl {

namespace {

constexpr int kGameW = 1280, kGameH = 720;
// At most this many steps per drawn frame: a stall is let go rather than caught up.
constexpr int kMaxStepsPerFrame = 5;

// Reads back what is drawn but not yet presented, so call it before SDL_RenderPresent, after which
// the back buffer's contents are undefined. *error is written only on failure.
bool SavePng(SDL_Renderer* r, int w, int h, const std::string& file, std::string* error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  // Tested left to right: without a surface nothing is read, and a failed read writes no file.
  if (!s || SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0 || IMG_SavePNG(s, file.c_str()) != 0) {
    *error = file + ": cannot write the screenshot: " + SDL_GetError();
    if (s) SDL_FreeSurface(s);
    return false;
  }
  SDL_FreeSurface(s);
  return true;
}

// A desktop to draw on: an X or Wayland display, or a video driver asked for by name.
bool HaveDisplay() {
  // A variable set to an empty string counts as not set.
  auto set = [](const char* v) { const char* e = std::getenv(v); return e && *e; };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

int NoWindow(const std::string& why) {
  std::cerr << "gravelock: " << why << "; run gravelock --headless to play without one\n";
  return 1;
}

// SDL, the window and its renderer: made together, torn down together.
struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // Stands when the display's mode cannot be read.
  FramePacer::Clock::duration framePeriod = FramePacer::PeriodFor(60);
  bool fullscreen = false;

  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window() {
    // The renderer draws into the window, so it goes first; after an early failure either may
    // still be null.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
  }
};

// Set-up: the video system, a resizable window, a renderer that waits for the
// display if it can. Returns an exit code: 0 when the window is up.
int OpenWindow(const DesktopOptions& desktop, Window& w) {
  if (!HaveDisplay()) return NoWindow("no display to open a window on (DISPLAY is not set)");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || SDL_GetNumVideoDisplays() < 1)
    return NoWindow(std::string("no display to open a window on (") + SDL_GetError() + ")");
  // SDL reads this hint when a texture is created, so it must be set before the first picture is
  // made; "1" asks for linear filtering.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  w.window = SDL_CreateWindow("Gravelock", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desktop.width, desktop.height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w.window) return NoWindow(std::string("cannot open a window (") + SDL_GetError() + ")");
  SDL_SetWindowMinimumSize(w.window, 480, 270);
  w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (!w.renderer) return NoWindow(std::string("cannot draw in the window (") + SDL_GetError() + ")");
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(w.window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) w.framePeriod = FramePacer::PeriodFor(mode.refresh_rate);
  TTF_Init();
  IMG_Init(IMG_INIT_PNG);
  return 0;
}

// The loop: input in, the steps real time owes, one drawing, until the window
// closes or the time asked for runs out.
class DesktopLoop {
 public:
  DesktopLoop(Window& w, Engine& engine, const DesktopOptions& desktop, const std::optional<InputLog>& replay)
      : w_(w), engine_(engine), desktop_(desktop), replay_(replay), draw_(w.renderer, engine.options().assets),
        pacer_(w.framePeriod, ClockT::now()) {}

  // Returns the exit code.
  int Run() {
    const auto started = ClockT::now();
    last_ = started;
    for (;;) {
      PollInput();
      const auto now = ClockT::now();
      StepsOwed(now);
      // Checked after the steps, so a step owed in this pass has seen quit in its input.
      if (pump_.quit) return 0;
      // Measured before drawing but acted on after it, so the last frame is drawn and can be
      // saved.
      const bool timeUp = desktop_.maxSeconds > 0 && std::chrono::duration<double>(now - started).count() >= desktop_.maxSeconds;
      DrawFrame();
      if (timeUp && !desktop_.screenshot.empty()) {
        std::string error;
        if (!SaveWindow(&error)) {
          std::cerr << "gravelock: " << error << "\n";
          return 1;
        }
      }
      SDL_RenderPresent(w_.renderer);
      if (timeUp) return 0;
      std::this_thread::sleep_until(pacer_.NextFrame(ClockT::now()));
    }
  }

 private:
  using ClockT = FramePacer::Clock;

  void PollInput() {
    // On a high-density display the renderer has more pixels than the window has units, and SDL
    // reports the mouse in window units; the pump gets both sizes.
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(w_.renderer, &w, &h);
    SDL_GetWindowSize(w_.window, &ww, &wh);
    pump_.Poll(w, h, ww, wh);
    if (pump_.fullscreenToggle) {
      pump_.fullscreenToggle = false;
      w_.fullscreen = !w_.fullscreen;
      SDL_SetWindowFullscreen(w_.window, w_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
  }

  // As many fixed steps as the real time since the last frame asks for, capped.
  void StepsOwed(ClockT::time_point now) {
    // Time left over is carried: with a step of 0.02 s, a frame of 0.05 s runs two steps and keeps
    // 0.01 s. After a stall of 1 s five steps run and the other 0.9 s is dropped.
    owed_ += std::chrono::duration<double>(now - last_).count();
    last_ = now;
    int steps = 0;
    while (owed_ >= engine_.clock().step && steps < kMaxStepsPerFrame) {
      owed_ -= engine_.clock().step;
      // Raised before use, so a replay is asked for step 1 first.
      ++step_;
      InputFrame input = replay_ ? replay_->At(step_) : pump_.Take();
      // Closing the window must also reach the game during a replay, whose inputs do not come from
      // the pump.
      if (pump_.quit) input.quit = true;
      engine_.Step(std::move(input));
      ++steps;
    }
    if (steps == kMaxStepsPerFrame) owed_ = 0;  // let a stall go
  }

  void DrawFrame() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(w_.renderer, &w, &h);
    const Letterbox box = Letterbox::Fit(w, h, kGameW, kGameH);
    draw_.Draw(engine_.scene(), box);
    // A shown advert's card lies over the game until it ends.
    if (const AdCard* card = engine_.services().ads->card()) card_.Draw(*card, box);
  }

  bool SaveWindow(std::string* error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(w_.renderer, &w, &h);
    return SavePng(w_.renderer, w, h, desktop_.screenshot, error);
  }

  // These four refer to objects of RunDesktop and its caller, which outlive the loop.
  Window& w_;
  Engine& engine_;
  const DesktopOptions& desktop_;
  const std::optional<InputLog>& replay_;
  SceneRenderer draw_;
  AdvertCardDrawer card_{w_.renderer};
  EventPump pump_;
  FramePacer pacer_;
  ClockT::time_point last_;
  double owed_ = 0;
  std::uint64_t step_ = 0;
};

}  // namespace

int RunDesktop(const TypeRegistry& registry, Services services, const EngineOptions& options,
               const DesktopOptions& desktop) {
  Window window;  // torn down last, after the engine and the sound
  if (int rc = OpenWindow(desktop, window); rc != 0) return rc;
  std::optional<InputLog> replay;
  if (!desktop.replay.empty()) {
    try {
      replay = InputLog::Load(desktop.replay);
    } catch (const DataError& e) {
      std::cerr << "gravelock: " << e.what() << "\n";
      return 1;
    }
  }
  SdlAudioDevice audio(options.assets);
  // Without a device the audio service passed in stays in place.
  if (audio.open()) services.audio = &audio;
  Engine engine(registry, services, options);
  if (std::string error = engine.LoadScene(desktop.firstScene); !error.empty()) {
    std::cerr << "gravelock: " << error << "\n";
    return 1;
  }
  // The loop is a temporary: its drawers are destroyed at the end of this statement, while the
  // renderer still exists.
  return DesktopLoop(window, engine, desktop, replay).Run();
}

std::string Screenshot(Engine& engine, const std::string& file) {
  if (!engine.hasScene()) return "no scene to draw";
  // Declared before the drawers, so its renderer outlives them.
  OffscreenTarget target(kGameW, kGameH);
  if (!target) return std::string("cannot make an off-screen renderer: ") + SDL_GetError();
  SceneRenderer draw(target.renderer, engine.options().assets);
  const Letterbox box = Letterbox::Fit(kGameW, kGameH, kGameW, kGameH);
  draw.Draw(engine.scene(), box);
  AdvertCardDrawer cardDrawer(target.renderer);
  if (const AdCard* card = engine.services().ads->card()) cardDrawer.Draw(*card, box);
  // SDL may queue draw calls; presenting runs them, so the surface holds the picture before it is
  // saved.
  SDL_RenderPresent(target.renderer);
  if (IMG_SavePNG(target.surface, file.c_str()) != 0) return file + ": cannot write the screenshot: " + IMG_GetError();
  return {};
}

}  // namespace gl
