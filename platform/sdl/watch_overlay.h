// The bar the window lays over a best run being watched: what it is, how far
// it has played, the speed (1x or 2x, the one in force lit) and the way back to
// the menu. Escape (a pad's B, Back or Start) goes back too; Space or Enter
// (a pad's A) flips the speed.
//
// Easy to break: the buttons are drawn where WatchBar says, the same boxes the
// window's clicks are tested against, or a click would miss what the eye sees.
#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/sdl/overlay_painter.h"

namespace gl {

// The bar's boxes in game pixels from the bottom left: x, y, width, height.
struct WatchBar {
  struct Box {
    float x, y, w, h;
    bool Holds(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  };
  static constexpr Box kBar{240, 14, 800, 66};
  static constexpr Box kOne{642, 24, 76, 46};  // 1x
  static constexpr Box kTwo{722, 24, 76, 46};  // 2x
  static constexpr Box kBack{836, 24, 192, 46};
  enum class Hit { kNone, kOne, kTwo, kBack };
  static Hit At(Vec2 p);
};

class WatchBarDrawer {
 public:
  explicit WatchBarDrawer(SDL_Renderer* renderer) : paint_(renderer) {}
  // `step` of `steps` played, at 60 a second; `fast` at 2x.
  void Draw(std::uint64_t step, std::uint64_t steps, bool fast, const Letterbox& box);

 private:
  OverlayPainter paint_;
};

}  // namespace gl
