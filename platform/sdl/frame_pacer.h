// Frame pacing for the window. Presenting a frame waits for the display when
// vsync works; when it does not (a virtual display, a driver without it) the
// loop would draw as fast as it can and burn a whole core at the menu. So a
// frame that comes back sooner than the display's period waits out the rest.
//
// Easy to break: the next frame is due one period after the last one really
// began, never on a fixed schedule, or a stall is followed by a burst of
// frames drawn back to back to catch up.
#pragma once

#include <algorithm>
#include <chrono>

namespace gl {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  FramePacer(Clock::duration period, Clock::time_point start) : period_(period), last_(start) {}

  // The period for a display's refresh rate in hertz; an unknown or odd rate counts as 60.
  static Clock::duration PeriodFor(int hertz) {
    if (hertz < 30 || hertz > 500) hertz = 60;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hertz));
  }

  // When the next frame may begin, the last one having been presented at `now`.
  // Sleep until then; a frame that already took a period or more goes on at once.
  Clock::time_point NextFrame(Clock::time_point now) {
    last_ = std::max(now, last_ + period_);
    return last_;
  }

  Clock::duration period() const { return period_; }

 private:
  Clock::duration period_;
  Clock::time_point last_;
};

}  // namespace gl
