// The game in a window of SDL's off-screen video driver, on a store the test
// holds: for tests of the window's loop (what it draws, what a pad does) with
// no display. Easy to break: SDL drops a pad's events for a window that has
// not the focus, and an off-screen window never has it, so the session lets
// them through.
#pragma once

#include <cstdlib>
#include <memory>
#include <thread>

#include "game/registry.h"
#include "platform/headless/best_run.h"
#include "platform/services/ads.h"
#include "platform/services/services.h"
#include "platform/sdl/sdl_front_end.h"
#include "platform/store/progress_store.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testing_support {

// SDL loads its video libraries at run time and unloads them at exit, so a leak
// checker sees their leftovers with no library to blame (the window tests run
// the game with leak checking off for the same reason); our own code is
// leak-checked by every other test.
struct [[maybe_unused]] LeaksOfUnloadedLibrariesIgnored {
#if defined(__SANITIZE_ADDRESS__)
  LeaksOfUnloadedLibrariesIgnored() { __lsan_disable(); }
  ~LeaksOfUnloadedLibrariesIgnored() { __lsan_enable(); }
#endif
};

struct OffscreenSession {
  // `rc` is 1 and `session` empty where there is no off-screen driver.
  OffscreenSession(gl::MemoryStore& kept, const gl::DesktopOptions& desktop) : store(kept) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    game::RegisterBehaviours(registry);
    gl::Services services;
    services.store = &store;
    services.log = &lines;
    services.ads = &ads;
    services.bestRun = desktop.bestRun;  // the menu's best run, when the test keeps one
    gl::EngineOptions options;
    options.assets = GRAVELOCK_ASSETS;
    options.buildScenes = game::BuildScenes();
    session = gl::DesktopSession::Begin(registry, services, options, desktop, &rc);
  }
  ~OffscreenSession() { gl::DesktopSession::End(std::move(session)); }
  OffscreenSession(const OffscreenSession&) = delete;
  OffscreenSession& operator=(const OffscreenSession&) = delete;
  // Frames at the display's pace until the game has stepped to `step`.
  void RunUntil(std::uint64_t step) {
    while (session->steps() < step && session->Frame()) std::this_thread::sleep_until(session->NextFrame());
  }
  void Run(std::uint64_t steps) { RunUntil(session->steps() + steps); }

  LeaksOfUnloadedLibrariesIgnored sdlsOwn;
  gl::TypeRegistry registry;
  gl::MemoryStore& store;
  gl::MemoryLog lines;
  gl::ScriptedAds ads;
  std::unique_ptr<gl::DesktopSession> session;
  int rc = 0;
};

}  // namespace testing_support
