// Looking away from a real window: under a virtual display another window
// takes the keyboard's focus in the middle of a run, and the run pauses.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::VirtualDisplay;

// Another program's window on the same display that asks for the focus after `wait` ms.
// DISPLAY is set before the thread starts, so no program is spawned while it changes.
void TakeFocusAfter(int wait) {
  ::usleep(static_cast<useconds_t>(wait) * 1000);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
  SDL_Window* w = SDL_CreateWindow("another program", 0, 0, 200, 200, SDL_WINDOW_SHOWN);
  SDL_Delay(200);
  SDL_RaiseWindow(w);
  SDL_SetWindowInputFocus(w);
  for (int i = 0; i < 30; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_Delay(100);
  }
  SDL_DestroyWindow(w);
  SDL_Quit();
}

// The pause menu's panel: dark where the wallpaper shows in a running run.
int DarkPanelPixels(const fs::path& picture) {
  SDL_Surface* raw = IMG_Load(picture.string().c_str());
  if (!raw) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  int n = 0;
  for (int y = 285; y < 305; ++y)
    for (int x = 380; x < 470; ++x) {
      const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
      n += p[0] < 45 && p[1] < 45 && p[2] < 55;
    }
  SDL_FreeSurface(s);
  return n;
}

TEST(Desktop, AnotherWindowTakingTheFocusMidRunPausesIt) {
  VirtualDisplay x;
  if (x.display.empty()) GTEST_SKIP() << "no Xvfb here";
  ::setenv("DISPLAY", x.display.c_str(), 1);
  for (bool lookAway : {false, true}) {
    TempDir temp("focus");
    const fs::path& dir = temp.path;
    std::string err;
    int rc = -1;
    for (int attempt = 0; attempt < 20 && (attempt == 0 || err.find("no display") != std::string::npos); ++attempt) {
      ::usleep(250 * 1000);
      std::thread other;
      if (lookAway) other = std::thread(TakeFocusAfter, 1500);
      const auto r = RunProgram({GRAVELOCK_BINARY, "--scene", "1", "--exit-after", "4", "--screenshot",
                                 (dir / "window.png").string(), "--save", (dir / "p.db").string()},
                                {"DISPLAY=" + x.display, "HOME=" + dir.string(), "SDL_AUDIODRIVER=dummy",
                                 "ASAN_OPTIONS=detect_leaks=0"});
      if (other.joinable()) other.join();
      rc = r.rc;
      err = r.err;
    }
    ASSERT_EQ(rc, 0) << err;
    const int dark = DarkPanelPixels(dir / "window.png");
    ASSERT_GE(dark, 0) << "no window picture";
    if (lookAway) EXPECT_GT(dark, 1500) << "the run went on behind another window";
    else EXPECT_LT(dark, 300) << "paused with nobody looking away";
  }
}

}  // namespace
