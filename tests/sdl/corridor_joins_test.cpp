// The corridor drawn as a player sees it: where two wall or floor pieces meet
// (inside a block or between two blocks) the picture runs on, so no pebble,
// stalactite, floor edge or prop is cut in half at the join. Checked on every
// map by comparing the columns of pixels either side of each join on screen.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/sprite_renderer.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/scene_renderer.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

// The whole screen's pixels, read once.
struct Pixels {
  explicit Pixels(SDL_Surface* s) : w(s->w), h(s->h) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    at.resize(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(static_cast<Uint32*>(rgba->pixels)[y * (rgba->pitch / 4) + x], rgba->format, &r, &g, &b, &a);
        at[static_cast<std::size_t>(y * w + x)] = {r, g, b};
      }
    SDL_FreeSurface(rgba);
  }
  Rgb operator()(int x, int y) const { return at[static_cast<std::size_t>(y * w + x)]; }
  // The share of rows in [y0, y1) where column a and column b differ plainly.
  double Mismatch(int a, int b, int y0, int y1) const {
    int differ = 0;
    for (int y = y0; y < y1; ++y) {
      const Rgb p = (*this)(a, y), q = (*this)(b, y);
      differ += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 40;
    }
    return static_cast<double>(differ) / (y1 - y0);
  }
  int w, h;
  std::vector<Rgb> at;
};

// The screen x of every place two wall or floor pieces meet, with the rows the
// pieces cover (y down), for the blocks on screen.
struct Join {
  int x, y0, y1;
};
std::vector<Join> Joins(gl::Scene& s) {
  const gl::Vec3 cam = s.FindByName("Camera")->Position();
  const auto toX = [&](float wx) { return static_cast<int>(std::lround(640 + (wx - cam.x) * 72)); };
  const auto toY = [&](float wy) { return static_cast<int>(std::lround(360 - (wy - cam.y) * 72)); };
  std::vector<Join> out;
  // The blocks' pieces, by their names in the block templates (a block's
  // dresser is gone once it has dressed them).
  for (auto* piece : s.FindBehaviours<gl::SpriteRenderer>()) {
    const std::string& name = piece->object().name();
    if (!piece->object().activeInHierarchy() || (name.rfind("Wall", 0) != 0 && name.rfind("Floor", 0) != 0)) continue;
    const gl::Vec3 p = piece->object().Position();
    const gl::Vec2 size = piece->size;
    // Both edges: where pieces overlap, the one drawn over shows its own edge.
    for (const float edge : {p.x - size.x / 2, p.x + size.x / 2}) {
      const int x = toX(edge);
      // The rows the piece covers, below the HUD where the HUD stands over the join,
      // and below the piece's top edge, whose line may rise or fall at a join.
      const bool underHud = x < 190 || (x > 420 && x < 880) || x > 990;
      const int top = std::max(underHud ? 140 : 0, toY(p.y + size.y / 2) + 14), bottom = std::min(720, toY(p.y - size.y / 2) - 2);
      if (x > 45 && x < 1235 && bottom - top > 20) out.push_back({x, top, bottom});
    }
  }
  return out;
}

TEST(CorridorJoins, NoPictureIsCutWhereTwoPiecesOfTheCorridorMeetOnAnyMap) {
  const char* shots = std::getenv("GRAVELOCK_SHOTS");
  const char* names[] = {"mansion", "laboratory", "cemetery", "caves"};
  for (int map = 0; map < testing_support::ShippedCount("maps"); ++map) {
    testing_support::GameFixture g(map + 3);
    g.StartRun(map);
    g.find("EnemySpawner").SetActive(false);  // the corridor alone
    int looked = 0;
    for (int moment = 0; moment < 12; ++moment) {
      g.Seconds(1.7);
      // Behind the see-through fence the sky's own pieces move at their own pace: only the corridor is drawn.
      for (auto* r : g.s().FindBehaviours<gl::SpriteRenderer>())
        if (r->layer == "Sky" || r->layer == "Background") r->object().SetActive(false);
      gl::OffscreenTarget canvas;
      gl::SceneRenderer draw(canvas.renderer, GRAVELOCK_ASSETS);
      draw.Draw(g.s(), gl::Letterbox::Fit(1280, 720));
      SDL_RenderPresent(canvas.renderer);
      const Pixels px(canvas.surface);
      const int playerX = 640 + static_cast<int>((g.player().object().Position().x -
                                                  g.s().FindByName("Camera")->Position().x) * 72);
      for (const Join& j : Joins(g.s())) {
        if (std::abs(j.x - playerX) < 90) continue;  // the runner stands in front of this one
        ++looked;
        // Columns a few pixels out either side: an outline may run down the join itself.
        const double cut = px.Mismatch(j.x - 4, j.x + 3, j.y0, j.y1);
        // Inside a piece, two columns as far apart differ as rarely: the yardstick.
        const double inside = std::max(px.Mismatch(j.x - 40, j.x - 33, j.y0, j.y1), px.Mismatch(j.x + 33, j.x + 40, j.y0, j.y1));
        // A cut runs straight down the join through a rock, a rail or a row of
        // stalactites; a whole pebble that happens to end beside it differs in a
        // few rows only.
        const double allowed = std::max(0.1, 2 * inside);
        EXPECT_LE(cut, allowed)
            << names[map] << " at " << moment << ": the join at x=" << j.x << " rows " << j.y0 << "-" << j.y1
            << " differs in " << cut * 100 << " % of its rows (inside a piece: " << inside * 100 << " %)";
        if (shots && cut > allowed)
          IMG_SavePNG(canvas.surface, (fs::path(shots) / ("join_" + std::string(names[map]) + "_" + std::to_string(moment) + ".png")).c_str());
      }
    }
    EXPECT_GT(looked, 8) << names[map] << ": joins seen";
  }
}

}  // namespace
