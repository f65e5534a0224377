/*
 * Paints the strip shown over a replay and says which of its buttons a point falls on. Progress
 * and speed are not kept here; the caller hands them in for each drawing.
 */
#include "platform/sdl/watch_overlay.h"

#include <string>
#include <tuple>

namespace gl {

namespace {
constexpr SDL_Color kPanel{18, 12, 24, 215}, kWhite{255, 255, 255, 255}, kDim{190, 180, 200, 255}, kCandle{255, 207, 107, 255},
    kButton{90, 61, 82, 255}, kInk{18, 12, 24, 255};

// "1:05" from steps at 60 a second.
std::string Clock(std::uint64_t steps) {
  // Whole seconds, the rest dropped: 3930 steps are 65 s, so "1:05". Minutes never roll into
  // hours; 216000 steps read "60:00".
  const std::uint64_t s = steps / 60;
  const std::uint64_t sec = s % 60;
  return std::to_string(s / 60) + (sec < 10 ? ":0" : ":") + std::to_string(sec);
}
}  // namespace

// Edges count as inside. The boxes do not overlap (kOne ends at 718, kTwo starts at 722), so the
// order of the tests does not matter, and the gaps give kNone.
WatchBar::Hit WatchBar::At(Vec2 p) {
  if (kOne.Holds(p)) return Hit::kOne;
  if (kTwo.Holds(p)) return Hit::kTwo;
  if (kBack.Holds(p)) return Hit::kBack;
  return Hit::kNone;
}

void WatchBarDrawer::Draw(std::uint64_t step, std::uint64_t steps, bool fast, const Letterbox& box) {
  // The panel's alpha of 215 lets the game show through only while the renderer blends.
  SDL_SetRenderDrawBlendMode(paint_.renderer(), SDL_BLENDMODE_BLEND);
  // 1. The bar, and what is on: a replay, not a run to play.
  const WatchBar::Box& bar = WatchBar::kBar;
  paint_.Fill(bar.x, bar.y, bar.w, bar.h, kPanel, box);
  paint_.Text("WATCHING YOUR BEST RUN", 20, true, bar.x + 166, bar.y + 44, kWhite, box);
  paint_.Text(Clock(step) + " / " + Clock(steps), 18, false, bar.x + 166, bar.y + 20, kDim, box);
  // 2. The speed: both choices shown, the one in force lit.
  paint_.Text("SPEED", 16, true, WatchBar::kOne.x - 36, WatchBar::kOne.y + WatchBar::kOne.h / 2, kDim, box);
  for (const auto& [b, label, lit] : {std::tuple{WatchBar::kOne, "1\u00d7", !fast}, std::tuple{WatchBar::kTwo, "2\u00d7", fast}}) {
    paint_.Fill(b.x, b.y, b.w, b.h, lit ? kCandle : kButton, box);
    paint_.Text(label, 26, true, b.x + b.w / 2, b.y + b.h / 2, lit ? kInk : kWhite, box);
  }
  // 3. The way back.
  const WatchBar::Box& back = WatchBar::kBack;
  paint_.Fill(back.x, back.y, back.w, back.h, kButton, box);
  paint_.Text("MENU (Esc)", 22, true, back.x + back.w / 2, back.y + back.h / 2, kWhite, box);
}

}  // namespace gl
