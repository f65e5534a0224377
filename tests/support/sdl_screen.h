// One picture of a screen as a player sees it, drawn off-screen at 1280x720
// with the game's own art, for the screen tests. It fails the test on any
// picture that could not be drawn (named, or the placeholder seen); with GRAVELOCK_SHOTS set it is also
// written there as NAME.png, to be looked at.
//
// Easy to break: boxes are in screen pixels with y down from the top, as the
// PNG reads, not the UI's game pixels with y up.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/scene_renderer.h"
#include "support/game_fixture.h"
#include "support/sdl_pixels.h"

namespace testing_support {

struct Screen {
  gl::OffscreenTarget canvas;
  // An empty name is a picture only looked at by the test, never written.
  Screen(GameFixture& g, const std::string& name) {
    std::vector<std::string> reported;
    gl::SceneRenderer draw(canvas.renderer, GRAVELOCK_ASSETS, [&](const std::string& r) { reported.push_back(r); });
    draw.Draw(g.s(), gl::Letterbox::Fit(1280, 720));
    SDL_RenderPresent(canvas.renderer);
    EXPECT_TRUE(reported.empty()) << name << ": " << reported.front();
    EXPECT_EQ(In(0, 0, 1280, 720, [](int r, int g, int b) { return r == 255 && g == 0 && b == 255; }), 0)
        << name << ": the placeholder's magenta shows";
    const char* shots = std::getenv("GRAVELOCK_SHOTS");
    if (shots && !name.empty())
      IMG_SavePNG(canvas.surface, (std::filesystem::path(shots) / (name + ".png")).c_str());
  }
  template <typename Pred>
  int In(int x0, int y0, int x1, int y1, Pred pred) {
    return CountPixels(canvas.surface, std::max(0, x0), std::max(0, y0), std::min(1280, x1), std::min(720, y1), pred);
  }
};

// Where a world point lands on the 1280x720 screen (y down), through the run's camera.
struct OnScreen {
  int x, y;
};
inline OnScreen WorldToScreen(gl::Scene& s, gl::Vec3 p) {
  gl::Object* cam = s.FindByName("Camera");
  const gl::Vec3 c = cam->Position();
  return {static_cast<int>(640 + (p.x - c.x) * 72), static_cast<int>(360 - (p.y - c.y) * 72)};
}

// Draws the same game again and again with one drawer, so its pictures are
// rasterised once; each picture is kept as a copy of the canvas.
struct Painter {
  gl::OffscreenTarget canvas;
  gl::SceneRenderer draw{canvas.renderer, GRAVELOCK_ASSETS};
  using Picture = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
  Picture Paint(GameFixture& g) {
    draw.Draw(g.s(), gl::Letterbox::Fit(1280, 720));
    SDL_RenderPresent(canvas.renderer);
    return Picture(SDL_ConvertSurfaceFormat(canvas.surface, SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
  }
};

// Pixels that differ between two pictures of the same size in a box (y down).
inline int Differ(const Painter::Picture& a, const Painter::Picture& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      n += static_cast<Uint32*>(a->pixels)[y * (a->pitch / 4) + x] != static_cast<Uint32*>(b->pixels)[y * (b->pitch / 4) + x];
  return n;
}

}  // namespace testing_support
