// A window at rest: the menu left alone steps on but draws nothing new, and a
// change on screen (Play pressed) is drawn at once. Run in SDL's off-screen
// video driver, so no display is needed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/offscreen_session.h"
#include "support/temp_dir.h"

namespace {

TEST(WindowRest, AnIdleMenuDrawsOnlyWhenWhatItShowsChanges) {
  testing_support::TempDir dir("window_rest");
  // Play (bottom right of the menu) pressed at step 100, a second and a half in.
  const auto log = dir.path / "input.log";
  std::ofstream(log) << "gravelock-input 1\nscreen 1280 720\n100 touch 0 began 1090 62\n102 touch 0 ended 1090 62\n";
  gl::MemoryStore store;
  gl::DesktopOptions desktop;
  desktop.replay = log.string();
  testing_support::OffscreenSession w(store, desktop);
  auto& session = w.session;
  if (!session && w.rc == 1) GTEST_SKIP() << "no off-screen video driver here";
  ASSERT_TRUE(session);
  auto runUntil = [&](std::uint64_t step) { w.RunUntil(step); };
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
