// The menu's WATCH BEST RUN in a window: the kept run plays over the menu with
// its bar (the speed toggle lit at 1x, then 2x after Space), and at its end the
// menu is back as it was, the progress untouched. Run in SDL's off-screen video
// driver, so no display is needed.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "game/registry.h"
#include "platform/headless/best_run.h"
#include "platform/sdl/sdl_front_end.h"
#include "platform/sdl/watch_overlay.h"
#include "support/game_fixture.h"
#include "support/offscreen_session.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kVersion = "test";

// A best run of four seconds, played headless with nobody at the controls.
void KeepAShortBestRun(const fs::path& file) {
  gl::RunTape tape(game::BestRunTape(file, GRAVELOCK_ASSETS, kVersion));
  testing_support::GameFixture g;
  g.t.ads.UseDesktopRules();
  g.t.engine.SetSceneWatch(&tape);
  g.StartRun();
  g.Steps(240);
  ASSERT_EQ(g.t.engine.LoadScene(game::kMenuScene), "");
  g.t.engine.SetSceneWatch(nullptr);
  ASSERT_EQ(tape.kept(), 1);
}

// Pixels of the lantern's candle colour (the lit speed) in a bar box.
int Lit(const fs::path& png, const gl::WatchBar::Box& b) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  int n = 0;
  for (int y = 720 - static_cast<int>(b.y + b.h); y < 720 - static_cast<int>(b.y); ++y)
    for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.w); ++x) {
      Uint8 r, g, bl, a;
      SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &bl, &a);
      n += r == 255 && g == 207 && bl == 107;
    }
  SDL_FreeSurface(s);
  return n;
}

TEST(WatchInTheWindow, TheMenusButtonPlaysTheBestRunWithItsSpeedToggleAndComesBack) {
  testing_support::TempDir dir("watch_window");
  const fs::path best = dir.path / "progress.db.best-run";
  KeepAShortBestRun(best);
  // WATCH BEST RUN (top right of the menu) pressed half a second in.
  const auto log = dir.path / "input.log";
  std::ofstream(log) << "gravelock-input 1\nscreen 1280 720\n30 touch 0 began 1130 592\n32 touch 0 ended 1130 592\n";
  gl::BestRunFile shelf(best, GRAVELOCK_ASSETS, kVersion, true);
  gl::DesktopOptions desktop;
  desktop.replay = log.string();
  desktop.bestRun = &shelf;
  gl::MemoryStore store;
  testing_support::OffscreenSession window(store, desktop);
  if (!window.session && window.rc == 1) GTEST_SKIP() << "no off-screen video driver here";
  ASSERT_TRUE(window.session);
  gl::DesktopSession& session = *window.session;
  auto runWhile = [&](auto more, std::uint64_t limit) {
    while (more() && session.steps() < limit && session.Frame()) std::this_thread::sleep_until(session.NextFrame());
  };
  runWhile([&] { return !session.watching(); }, 120);
  ASSERT_TRUE(session.watching()) << "the button started the watch";
  const auto progress = store.values();
  EXPECT_EQ(session.engine().scene().buildIndex(), game::kMenuScene) << "the menu waits under the watch";
  EXPECT_EQ(session.watching()->scene().buildIndex(), game::kRunScene);
  window.Run(40);
  const char* shots = std::getenv("GRAVELOCK_SHOTS");
  const fs::path oneX = fs::path(shots ? shots : dir.path.string()) / "watch_best_run_1x.png";
  ASSERT_EQ(session.SaveWindow(oneX.string()), "");
  EXPECT_GT(Lit(oneX, gl::WatchBar::kOne), 1000) << "1x is lit";
  EXPECT_LT(Lit(oneX, gl::WatchBar::kTwo), 100);
  // Space flips the speed, as the bar says.
  SDL_Event space{};
  space.type = SDL_KEYDOWN;
  space.key.keysym.sym = SDLK_SPACE;
  SDL_PushEvent(&space);
  const std::uint64_t watchedAt = session.watching()->clock().steps;
  window.Run(20);
  ASSERT_TRUE(session.watching());
  EXPECT_TRUE(session.watchingFast());
  EXPECT_GE(session.watching()->clock().steps - watchedAt, 35u) << "two of the run's steps for each of the window's";
  const fs::path twoX = fs::path(shots ? shots : dir.path.string()) / "watch_best_run_2x.png";
  ASSERT_EQ(session.SaveWindow(twoX.string()), "");
  EXPECT_GT(Lit(twoX, gl::WatchBar::kTwo), 1000) << "2x is lit";
  EXPECT_LT(Lit(twoX, gl::WatchBar::kOne), 100);
  // At its end the menu is back, and nothing of the save changed.
  runWhile([&] { return session.watching() != nullptr; }, session.steps() + 400);
  EXPECT_FALSE(session.watching()) << "the watch ended with its run";
  window.Run(5);
  EXPECT_EQ(session.engine().scene().buildIndex(), game::kMenuScene);
  EXPECT_EQ(store.values(), progress);
}

}  // namespace
