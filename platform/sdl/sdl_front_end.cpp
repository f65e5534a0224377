#include "platform/sdl/sdl_front_end.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "platform/headless/input_log.h"
#include "platform/sdl/event_pump.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_audio.h"

namespace gl {

namespace {

constexpr int kGameW = 1280, kGameH = 720;
// At most this many steps per drawn frame: a stall is let go rather than caught up.
constexpr int kMaxStepsPerFrame = 5;

bool SavePng(SDL_Renderer* r, int w, int h, const std::string& file, std::string* error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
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
  auto set = [](const char* v) { const char* e = std::getenv(v); return e && *e; };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

}  // namespace

int RunDesktop(const TypeRegistry& registry, Services services, const EngineOptions& options,
               const DesktopOptions& desktop) {
  if (!HaveDisplay()) {
    std::cerr << "gravelock: no display to open a window on (DISPLAY is not set); run gravelock --headless to play without one\n";
    return 1;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || SDL_GetNumVideoDisplays() < 1) {
    std::cerr << "gravelock: no display to open a window on (" << SDL_GetError()
              << "); run gravelock --headless to play without one\n";
    SDL_Quit();
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Window* window = SDL_CreateWindow("Gravelock", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desktop.width,
                                        desktop.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::cerr << "gravelock: cannot open a window (" << SDL_GetError() << "); run gravelock --headless to play without one\n";
    SDL_Quit();
    return 1;
  }
  SDL_SetWindowMinimumSize(window, 480, 270);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  TTF_Init();
  IMG_Init(IMG_INIT_PNG);

  SdlAudioDevice audio(options.assets);
  if (audio.open()) services.audio = &audio;
  int rc = 0;
  {
    Engine engine(registry, services, options);
    if (std::string error = engine.LoadScene(desktop.firstScene); !error.empty()) {
      std::cerr << "gravelock: " << error << "\n";
      rc = 1;
    } else {
      SceneRenderer draw(renderer, options.assets);
      EventPump pump;
      std::optional<InputLog> replay;
      if (!desktop.replay.empty()) {
        try {
          replay = InputLog::Load(desktop.replay);
        } catch (const DataError& e) {
          std::cerr << "gravelock: " << e.what() << "\n";
          rc = 1;
        }
      }
      using ClockT = std::chrono::steady_clock;
      auto last = ClockT::now(), started = last;
      double owed = 0;
      std::uint64_t step = 0;
      bool fullscreen = false;
      while (rc == 0) {
        {
          int w = 0, h = 0, ww = 0, wh = 0;
          SDL_GetRendererOutputSize(SDL_GetRenderer(window), &w, &h);
          SDL_GetWindowSize(window, &ww, &wh);
          pump.Poll(w, h, ww, wh);
        }
        if (pump.fullscreenToggle) {
          pump.fullscreenToggle = false;
          fullscreen = !fullscreen;
          SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        auto now = ClockT::now();
        owed += std::chrono::duration<double>(now - last).count();
        last = now;
        int steps = 0;
        while (owed >= engine.clock().step && steps < kMaxStepsPerFrame) {
          owed -= engine.clock().step;
          ++step;
          InputFrame input = replay ? replay->At(step) : pump.Take();
          if (pump.quit) input.quit = true;
          engine.Step(std::move(input));
          ++steps;
        }
        if (steps == kMaxStepsPerFrame) owed = 0;  // let a stall go
        if (pump.quit) break;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        draw.Draw(engine.scene(), Letterbox::Fit(w, h, kGameW, kGameH));
        bool timeUp = desktop.maxSeconds > 0 && std::chrono::duration<double>(now - started).count() >= desktop.maxSeconds;
        if (timeUp && !desktop.screenshot.empty()) {
          std::string error;
          if (!SavePng(renderer, w, h, desktop.screenshot, &error)) std::cerr << "gravelock: " << error << "\n";
        }
        SDL_RenderPresent(renderer);
        if (timeUp) break;
      }
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  return rc;
}

std::string Screenshot(Engine& engine, const std::string& file) {
  if (!engine.hasScene()) return "no scene to draw";
  OffscreenTarget target(kGameW, kGameH);
  if (!target) return std::string("cannot make an off-screen renderer: ") + SDL_GetError();
  SceneRenderer draw(target.renderer, engine.options().assets);
  draw.Draw(engine.scene(), Letterbox::Fit(kGameW, kGameH, kGameW, kGameH));
  SDL_RenderPresent(target.renderer);
  if (IMG_SavePNG(target.surface, file.c_str()) != 0) return file + ": cannot write the screenshot: " + IMG_GetError();
  return {};
}

}  // namespace gl
