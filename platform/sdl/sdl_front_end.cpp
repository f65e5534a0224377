#include "platform/sdl/sdl_front_end.h"

// Before SDL's window-system header, whose X11 headers make a macro of "Status".
#include "platform/audio/audio.h"
#include "platform/headless/best_run.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdlib>
#include <exception>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

#include "platform/headless/input_log.h"
#include "platform/input/bindings.h"
#include "platform/headless/output_path.h"
#include "platform/sdl/event_pump.h"
#include "platform/sdl/display_card.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/watch_overlay.h"

namespace gl {

namespace {

constexpr int kGameW = 1280, kGameH = 720;
// At most this many steps per drawn frame: a stall is let go rather than caught up.
constexpr int kMaxStepsPerFrame = 5;

// A picture as a PNG with the game's mark, written through a temporary file
// and a rename, so a later run may replace it and nothing else.
std::string WritePng(SDL_Surface* s, const std::string& file) {
  // Room for the worst a PNG can be: every pixel stored, plus its rows' filter bytes.
  const std::size_t room = static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h) * 4 + static_cast<std::size_t>(s->h) + (1u << 20);
  std::string png(room, '\0');
  SDL_RWops* rw = SDL_RWFromMem(png.data(), static_cast<int>(room));
  if (!rw) return file + ": cannot write the screenshot: " + SDL_GetError();
  const int rc = IMG_SavePNG_RW(s, rw, 0);
  const Sint64 size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  if (rc != 0 || size <= 0) return file + ": cannot write the screenshot: " + IMG_GetError();
  png.resize(static_cast<std::size_t>(size));
  return WriteOutputFile(file, OutputKind::kPicture, MarkPicture(std::move(png)));
}

bool SavePng(SDL_Renderer* r, int w, int h, const std::string& file, std::string* error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s || SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
    *error = file + ": cannot write the screenshot: " + SDL_GetError();
    if (s) SDL_FreeSurface(s);
    return false;
  }
  *error = WritePng(s, file);
  SDL_FreeSurface(s);
  return error->empty();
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
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || SDL_GetNumVideoDisplays() < 1)
    return NoWindow(std::string("no display to open a window on (") + SDL_GetError() + ")");
  // Pads are welcome, not needed: a machine without them still opens its window.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  w.window = SDL_CreateWindow("Gravelock", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desktop.width, desktop.height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w.window) return NoWindow(std::string("cannot open a window (") + SDL_GetError() + ")");
  SDL_SetWindowMinimumSize(w.window, 480, 270);
  // A renderer asked for by name (SDL_RENDER_DRIVER) is the player's choice.
  const char* asked = std::getenv("SDL_RENDER_DRIVER");
  if ((!asked || !*asked) && !DisplayHasGraphicsCard(w.window)) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the window's pixels go to X as they are, not through OpenGL
  }
  w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (!w.renderer) return NoWindow(std::string("cannot draw in the window (") + SDL_GetError() + ")");
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(w.window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) w.framePeriod = FramePacer::PeriodFor(mode.refresh_rate);
  IMG_Init(IMG_INIT_PNG);
  return 0;
}

// The menu's sound, hushed while a best run plays over it and given back after.
class HushableAudio : public AudioDevice {
 public:
  explicit HushableAudio(AudioDevice& device) : device_(device) {}
  void Play(std::uintptr_t voice, const std::string& clip, float volume, bool loop) override {
    volumes_[voice] = volume;
    device_.Play(voice, clip, hushed_ ? 0 : volume, loop);
  }
  void Stop(std::uintptr_t voice) override {
    volumes_.erase(voice);
    device_.Stop(voice);
  }
  void SetVolume(std::uintptr_t voice, float volume) override {
    volumes_[voice] = volume;
    if (!hushed_) device_.SetVolume(voice, volume);
  }
  void Hush(bool hushed) {
    hushed_ = hushed;
    for (const auto& [voice, volume] : volumes_) device_.SetVolume(voice, hushed ? 0 : volume);
  }

 private:
  AudioDevice& device_;
  std::map<std::uintptr_t, float> volumes_;
  bool hushed_ = false;
};

}  // namespace

// The loop's state: input in, the steps real time owes, one drawing a frame.
// Members go in reverse: the engine lets go of its scene, then the sound, and
// the window last.
struct DesktopSession::State {
  using ClockT = FramePacer::Clock;

  State(const TypeRegistry& r, Services s, const EngineOptions& o, const DesktopOptions& d)
      : registry(r), services(s), options(o), desktop(d) {}

  void PollInput() {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(window.renderer, &w, &h);
    SDL_GetWindowSize(window.window, &ww, &wh);
    pump.Poll(w, h, ww, wh);
    if (pump.fullscreenToggle) {
      pump.fullscreenToggle = false;
      window.fullscreen = !window.fullscreen;
      SDL_SetWindowFullscreen(window.window, window.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
  }

  // As many fixed steps as the real time since the last frame asks for, capped.
  void StepsOwed(ClockT::time_point now) {
    owed += std::chrono::duration<double>(now - last).count();
    last = now;
    int steps = 0;
    while (owed >= engine->clock().step && steps < kMaxStepsPerFrame) {
      owed -= engine->clock().step;
      ++step;
      ++steps;
      if (watch && !pump.quit) {
        WatchStep();
        continue;
      }
      if (watch) EndWatch();  // the window closes: the menu hears of it
      InputFrame input = replay ? replay->At(step) : pump.Take();
      std::vector<PadButton> pad = pump.TakePad();
      if (replay) pad.clear();
      // The keys and buttons as pressed become the game's keys, or moves of a
      // screen's focus, through the player's own bindings; the log holds those.
      engine->input().pressedKeys = replay ? std::vector<Key>{} : input.keysDown;
      engine->input().pressedPad = pad;
      if (!replay) {
        const Controls controls = engine->services().store ? Controls::Read(*engine->services().store) : Controls{};
        input = controls.ForGame(std::move(input), pad, engine->hasScene() && UiFocusScope::Navigating(engine->scene()));
      }
      if (pump.quit) input.quit = true;
      engine->Step(std::move(input));
      if (desktop.bestRun) StartWatchIfAsked();
    }
    if (steps == kMaxStepsPerFrame) owed = 0;  // let a stall go
  }

  // The menu asked to watch the best run: it plays in an engine of its own
  // over the menu, which waits, hushed, as it was.
  void StartWatchIfAsked() {
    std::string problem;
    std::optional<BestRun> run = desktop.bestRun->TakeAsk(&problem);
    if (!problem.empty()) engine->services().log->Line(problem);
    if (!run) return;
    Services own = services;
    own.audio = &*audio;
    watch.emplace(registry, own, options, std::move(*run));
    if (std::string error = watch->Begin(); !error.empty()) {
      engine->services().log->Line(error);
      watch.reset();
      return;
    }
    fast = false;
    hushable->Hush(true);
    pump.redraw = true;
  }

  void EndWatch() {
    watch.reset();
    hushable->Hush(false);
    pump.redraw = true;
  }

  // One step of real time while watching: the window's own input drives the
  // bar (the watched run takes only its log), then one or two steps of the run.
  void WatchStep() {
    InputFrame input = pump.Take();
    for (Key k : input.keysDown) {
      if (k == Key::Escape) return EndWatch();
      if (k == Key::Space || k == Key::Enter) fast = !fast;
    }
    // A pad: B, Back or Start go back, A flips the speed.
    for (PadButton b : pump.TakePad()) {
      if (b == PadButton::B || b == PadButton::Back || b == PadButton::Start) return EndWatch();
      if (b == PadButton::A) fast = !fast;
    }
    for (const Touch& t : input.touches) {
      if (t.phase != TouchPhase::Began) continue;
      switch (WatchBar::At(t.position)) {
        case WatchBar::Hit::kOne: fast = false; break;
        case WatchBar::Hit::kTwo: fast = true; break;
        case WatchBar::Hit::kBack: return EndWatch();
        case WatchBar::Hit::kNone: break;
      }
    }
    for (int i = 0; i < (fast ? 2 : 1) && !watch->done(); ++i) watch->Step();
    if (watch->done()) EndWatch();
  }

  // What the window shows: the watched run, else the game.
  Engine& onScreen() { return watch ? watch->engine() : *engine; }

  // Whether this frame must be drawn: the window asked for it, or what it
  // would show differs from what it shows. A hidden window draws nothing; an
  // unfocused one draws only what the window itself asks for.
  bool NeedsDrawing(bool force) {
    if (force) return true;
    if (pump.hidden) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window.renderer, &w, &h);
    const Letterbox box = Letterbox::Fit(w, h, kGameW, kGameH);
    Engine& e = onScreen();
    std::uint64_t look = SceneRenderer::Look(e.scene(), box) ^ std::hash<std::string>{}(e.loadProblem());
    // The watch's bar shows its clock and speed.
    if (watch) look ^= std::hash<std::uint64_t>{}(watch->step() / 60 * 2 + (fast ? 1 : 0) + 1);
    // A picture drawn stretched while its size is made is drawn again once it is.
    const bool changed = look != shownLook || !shown || !draw->settled();
    if (pump.redraw || (changed && !pump.unfocused)) {
      pump.redraw = false;
      shownLook = look;
      shown = true;
      return true;
    }
    return false;
  }

  void DrawFrame() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window.renderer, &w, &h);
    const Letterbox box = Letterbox::Fit(w, h, kGameW, kGameH);
    ++drawn;
    Engine& e = onScreen();
    draw->Draw(e.scene(), box);
    draw->DrawNotice(e.loadProblem(), box);
    if (watch) bar->Draw(watch->step(), watch->steps(), fast, box);
  }

  bool SaveWindow(const std::string& file, std::string* error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window.renderer, &w, &h);
    return SavePng(window.renderer, w, h, file, error);
  }

  Window window;  // torn down last, after the engine and the sound
  const TypeRegistry& registry;
  Services services;
  EngineOptions options;
  DesktopOptions desktop;
  std::optional<InputLog> replay;
  std::optional<SdlAudioDevice> audio;
  std::optional<HushableAudio> hushable;  // the game's sound, which a watch hushes
  std::optional<Engine> engine;
  std::optional<BestRunReplay> watch;  // a best run being watched, over the game
  bool fast = false;                   // the watch plays at 2x
  std::optional<SceneRenderer> draw;
  std::optional<WatchBarDrawer> bar;
  EventPump pump;
  std::optional<FramePacer> pacer;
  ClockT::time_point started, last, next;
  double owed = 0;
  std::uint64_t step = 0;
  std::uint64_t shownLook = 0;  // the digest of what the window shows
  bool shown = false;
  std::uint64_t drawn = 0;
  bool over = false;
  int exitCode = 0;
};

DesktopSession::DesktopSession(std::unique_ptr<State> state) : state_(std::move(state)) {}
DesktopSession::~DesktopSession() = default;

Engine& DesktopSession::engine() { return *state_->engine; }
Engine* DesktopSession::watching() { return state_->watch ? &state_->watch->engine() : nullptr; }
bool DesktopSession::watchingFast() const { return state_->fast; }
std::string DesktopSession::SaveWindow(const std::string& file) {
  state_->DrawFrame();
  std::string error;
  state_->SaveWindow(file, &error);
  return error;
}
std::uint64_t DesktopSession::framesDrawn() const { return state_->drawn; }
std::uint64_t DesktopSession::steps() const { return state_->step; }

std::unique_ptr<DesktopSession> DesktopSession::Begin(const TypeRegistry& registry, Services services,
                                                      const EngineOptions& options, const DesktopOptions& desktop,
                                                      int* exitCode) {
#if defined(__GLIBC__)
  // Pictures are rasterised on workers, and the C library gives each thread
  // that allocates an arena of its own; what a worker's pictures free stays
  // in its arena, so the window's memory kept growing with every arena a
  // worker had used. Two arenas hold the window's allocations.
  mallopt(M_ARENA_MAX, 2);
#endif
  auto s = std::make_unique<State>(registry, services, options, desktop);
  *exitCode = 0;
  if (!HaveDisplay()) {
    *exitCode = NoWindow("no display to open a window on (DISPLAY is not set)");
    return nullptr;
  }
  if (!desktop.replay.empty()) {
    try {
      s->replay = InputLog::Load(desktop.replay);
    } catch (const DataError& e) {
      std::cerr << "gravelock: " << e.what() << "\n";
      *exitCode = 1;
      return nullptr;
    }
  }
  // The sound device opens after the first frame (Frame); plays meanwhile wait in its mix.
  s->audio.emplace(options.assets);
  s->hushable.emplace(*s->audio);
  TTF_Init();
  s->draw.emplace(nullptr, options.assets);
  s->draw->SetStandIns(true);
  // While the window opens: the save, the first scene, which reads it, and
  // that frame's pictures and texts at the size the window opens at (another
  // size only makes them again when drawn).
  std::string loadError;
  std::exception_ptr thrown;
  {
    std::jthread prepare([&] {
      try {
        if (s->desktop.openSave) {
          const OpenedSave save = s->desktop.openSave();
          s->services.store = save.store;
          s->services.history = save.history;
          s->desktop.watch = save.watch;
        }
        Services game = s->services;
        game.audio = &*s->hushable;
        s->engine.emplace(registry, game, options);
        s->engine->SetSceneWatch(s->desktop.watch);
        loadError = s->engine->LoadScene(desktop.firstScene);
        if (loadError.empty()) s->draw->Prepare(s->engine->scene(), Letterbox::Fit(desktop.width, desktop.height, kGameW, kGameH));
      } catch (...) {
        thrown = std::current_exception();  // thrown on this thread, as it was before the worker
      }
    });
    *exitCode = OpenWindow(desktop, s->window);
  }
  if (thrown) std::rethrow_exception(thrown);
  if (!loadError.empty()) {
    std::cerr << "gravelock: " << loadError << "\n";
    *exitCode = 1;
    return nullptr;
  }
  if (*exitCode != 0) return nullptr;
  s->draw->Attach(s->window.renderer);
  s->bar.emplace(s->window.renderer);
  s->started = s->last = s->next = State::ClockT::now();
  s->pacer.emplace(s->window.framePeriod, s->started);
  return std::unique_ptr<DesktopSession>(new DesktopSession(std::move(s)));
}

bool DesktopSession::Frame() {
  State& s = *state_;
  if (s.over) return false;
  auto finish = [&](int code) {
    s.over = true;
    s.exitCode = code;
    return false;
  };
  s.PollInput();
  const auto now = State::ClockT::now();
  s.StepsOwed(now);
  if (s.pump.quit) return finish(0);
  const bool timeUp =
      s.desktop.maxSeconds > 0 && std::chrono::duration<double>(now - s.started).count() >= s.desktop.maxSeconds;
  const bool picture = timeUp && !s.desktop.screenshot.empty();
  // 1. draw and present only what changed: an idle menu rests between its changes;
  if (s.NeedsDrawing(picture)) {
    if (picture) s.draw->SetStandIns(false);  // the picture taken is drawn exact
    s.DrawFrame();
    if (picture) {
      std::string error;
      if (!s.SaveWindow(s.desktop.screenshot, &error)) {
        std::cerr << "gravelock: " << error << "\n";
        return finish(1);
      }
    }
    SDL_RenderPresent(s.window.renderer);
  }
  // The first frame is on the screen (or the window is hidden): now the sound.
  s.audio->Open();
  if (timeUp) return finish(0);
  // 2. either way the next frame waits for the display's period.
  s.next = s.pacer->NextFrame(State::ClockT::now());
  return true;
}

DesktopSession::Clock::time_point DesktopSession::NextFrame() const { return state_->next; }

int DesktopSession::End(std::unique_ptr<DesktopSession> session) {
  if (!session) return 0;
  const int code = session->state_->exitCode;
  session.reset();
  return code;
}

int RunDesktop(const TypeRegistry& registry, Services services, const EngineOptions& options,
               const DesktopOptions& desktop) {
  int rc = 0;
  auto session = DesktopSession::Begin(registry, services, options, desktop, &rc);
  if (!session) return rc;
  while (session->Frame()) std::this_thread::sleep_until(session->NextFrame());
  return DesktopSession::End(std::move(session));
}

std::string Screenshot(Engine& engine, const std::string& file) {
  if (!engine.hasScene()) return "no scene to draw";
  OffscreenTarget target(kGameW, kGameH);
  if (!target) return std::string("cannot make an off-screen renderer: ") + SDL_GetError();
  SceneRenderer draw(target.renderer, engine.options().assets);
  const Letterbox box = Letterbox::Fit(kGameW, kGameH, kGameW, kGameH);
  draw.Draw(engine.scene(), box);
  draw.DrawNotice(engine.loadProblem(), box);
  SDL_RenderPresent(target.renderer);
  if (std::string error = WritePng(target.surface, file); !error.empty()) return error;
  return {};
}

}  // namespace gl
