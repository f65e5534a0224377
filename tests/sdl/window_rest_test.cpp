// A window at rest: the menu left alone steps on but draws nothing new, and a
// change on screen (Play pressed) is drawn at once. Run in SDL's off-screen
// video driver, so no display is needed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "game/registry.h"
#include "platform/audio/audio.h"
#include "platform/services/ads.h"
#include "platform/services/services.h"
#include "platform/sdl/sdl_front_end.h"
#include "platform/store/progress_store.h"
#include "support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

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

TEST(WindowRest, AnIdleMenuDrawsOnlyWhenWhatItShowsChanges) {
  [[maybe_unused]] LeaksOfUnloadedLibrariesIgnored sdlsOwn;
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::TempDir dir("window_rest");
  // Play (bottom right of the menu) pressed at step 100, a second and a half in.
  const auto log = dir.path / "input.log";
  std::ofstream(log) << "gravelock-input 1\nscreen 1280 720\n100 touch 0 began 1090 62\n102 touch 0 ended 1090 62\n";
  gl::TypeRegistry registry;
  game::RegisterBehaviours(registry);
  gl::MemoryStore store;
  gl::MemoryLog lines;
  gl::ScriptedAds ads;
  gl::Services services;
  services.store = &store;
  services.log = &lines;
  services.ads = &ads;
  gl::EngineOptions options;
  options.assets = GRAVELOCK_ASSETS;
  options.buildScenes = game::BuildScenes();
  gl::DesktopOptions desktop;
  desktop.replay = log.string();
  int rc = 0;
  auto session = gl::DesktopSession::Begin(registry, services, options, desktop, &rc);
  if (!session && rc == 1) GTEST_SKIP() << "no off-screen video driver here";
  ASSERT_TRUE(session);
  auto runUntil = [&](std::uint64_t step) {
    while (session->steps() < step && session->Frame()) std::this_thread::sleep_until(session->NextFrame());
  };
  runUntil(20);  // the menu's first moments
  const std::uint64_t settled = session->framesDrawn();
  EXPECT_GE(settled, 1u);
  runUntil(95);
  EXPECT_EQ(session->framesDrawn(), settled) << "75 steps of a menu left alone drew " << session->framesDrawn() - settled
                                             << " frames";
  runUntil(140);
  EXPECT_GT(session->framesDrawn(), settled) << "pressing Play changed the screen and was drawn";
  EXPECT_EQ(gl::DesktopSession::End(std::move(session)), 0);
}

}  // namespace
