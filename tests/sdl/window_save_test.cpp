// The window opens its save while it opens, on the worker that loads the first
// scene. Easy to break: the menu must show what the save holds (the bank, the
// switches), read from the save the window opened, not from a stand-in read
// before it was open; and the loop's own reads (the keys, each step) go to the
// same save.
#include <gtest/gtest.h>

#include "game/state/progress.h"
#include "platform/audio/audio.h"
#include "platform/ui/ui.h"
#include "support/offscreen_session.h"
#include "support/run_fixture.h"

namespace {

TEST(WindowSave, TheFirstFrameShowsTheSaveTheWindowOpenedAndTheLoopReadsItToo) {
  gl::MemoryStore standIn;  // the services' own store, which an opened save replaces
  gl::MemoryStore saved;
  saved.SetInt(game::keys::kCoins, 1234);
  saved.SetInt(game::keys::kMusic, 1);  // off
  int opened = 0;
  gl::DesktopOptions desktop;
  desktop.openSave = [&] {
    ++opened;
    return gl::OpenedSave{&saved, nullptr, nullptr};
  };
  testing_support::OffscreenSession window(standIn, desktop);
  if (!window.session && window.rc == 1) GTEST_SKIP() << "no off-screen video driver here";
  ASSERT_TRUE(window.session);
  EXPECT_EQ(opened, 1);
  gl::Scene& menu = window.session->engine().scene();
  EXPECT_EQ(&menu.store(), &saved) << "the loop reads the keys from the engine's store";
  window.Run(1);  // the menu shows its figures from its first step
  EXPECT_EQ(testing_support::FindPath(menu, "Canvas/Coins").Get<gl::UiLabel>()->text, "1234") << "the bank as loaded";
  EXPECT_TRUE(testing_support::FindPath(menu, "Music1").Get<gl::AudioSource>()->mute) << "the music switch as loaded";
  window.Run(30);
  EXPECT_EQ(opened, 1) << "opened once";
  EXPECT_TRUE(standIn.values().empty()) << "nothing written to the stand-in";
}

}  // namespace
