// The game's 1280x720 screen fitted into a window with its aspect kept: bars
// left and right or above and below. Maps window pixels to game pixels (y up).
#pragma once

#include <algorithm>

#include "platform/core/math.h"

namespace gl {

struct Letterbox {
  float scale = 1;
  float ox = 0, oy = 0;  // top-left corner of the game's area in the window
  int gameW = 1280, gameH = 720;

  static Letterbox Fit(int windowW, int windowH, int gameW = 1280, int gameH = 720) {
    Letterbox b;
    b.gameW = gameW;
    b.gameH = gameH;
    b.scale = std::min(static_cast<float>(windowW) / gameW, static_cast<float>(windowH) / gameH);
    b.ox = (windowW - gameW * b.scale) / 2;
    b.oy = (windowH - gameH * b.scale) / 2;
    return b;
  }
  // Window pixel (y down) to game pixel (y up from the bottom edge).
  Vec2 ToGame(float wx, float wy) const { return {(wx - ox) / scale, gameH - (wy - oy) / scale}; }
  bool Inside(Vec2 game) const { return game.x >= 0 && game.x <= gameW && game.y >= 0 && game.y <= gameH; }
  // Game pixel (y up) to window pixel (y down).
  Vec2 ToWindow(Vec2 game) const { return {ox + game.x * scale, oy + (gameH - game.y) * scale}; }
};

}  // namespace gl
