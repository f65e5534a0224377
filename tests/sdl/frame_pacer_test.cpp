// Frame pacing in the window: a frame the display did not wait for sleeps out
// its period; a slow frame goes on at once and is not followed by a burst.
#include "platform/sdl/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using gl::FramePacer;
using std::chrono::milliseconds;

TEST(FramePacer, AnEarlyFrameWaitsOutThePeriodAndASlowOneDoesNotCatchUp) {
  const FramePacer::Clock::time_point t0{};
  FramePacer pacer(milliseconds(16), t0);
  // Presented after 2 ms (no vsync): the next frame waits until 16 ms.
  EXPECT_EQ(pacer.NextFrame(t0 + milliseconds(2)), t0 + milliseconds(16));
  // Presented at 30 ms (the display waited): due at 32.
  EXPECT_EQ(pacer.NextFrame(t0 + milliseconds(30)), t0 + milliseconds(32));
  // A stall: presented at 100 ms goes on at once...
  EXPECT_EQ(pacer.NextFrame(t0 + milliseconds(100)), t0 + milliseconds(100));
  // ...and the frame after it still waits a whole period, no burst to catch up.
  EXPECT_EQ(pacer.NextFrame(t0 + milliseconds(101)), t0 + milliseconds(116));
}

TEST(FramePacer, TheDisplaysRateSetsThePeriodAndAnUnknownRateIsSixty) {
  const struct {
    int hertz;
    double ms;
  } cases[] = {{60, 1000.0 / 60}, {144, 1000.0 / 144}, {0, 1000.0 / 60}, {-1, 1000.0 / 60}, {100000, 1000.0 / 60}};
  using Ms = std::chrono::duration<double, std::milli>;
  for (auto c : cases) EXPECT_NEAR(Ms(FramePacer::PeriodFor(c.hertz)).count(), c.ms, 1e-6) << c.hertz;
}

}  // namespace
