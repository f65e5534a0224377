// A run pauses when the player looks away: focus lost (or the window
// minimised or hidden, which the front end reports the same way) shows the
// pause menu and stops the clock, the music falls silent in real time, and
// nothing resumes by itself. The death screen and the menu are left alone.
#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

gl::InputFrame FocusLost() {
  gl::InputFrame f;
  f.focusLost = true;
  return f;
}

TEST(FocusPause, LosingFocusPausesARunThatStaysPausedUntilResumed) {
  GameFixture g;
  g.StartRun();
  g.Seconds(5);
  auto& ui = g.ui();
  gl::AudioSource* run = ui.musics[static_cast<std::size_t>(ui.currMusic())].get();
  ASSERT_GT(run->volume, ui.music_volume * 0.9f);
  g.Steps(1, FocusLost());  // the step that hears it still runs its course
  EXPECT_TRUE(g.shown("Canvas/PauseMenu"));
  EXPECT_EQ(g.s().TimeScale(), 0);
  const float x = g.player().object().Position().x;
  const int health = g.player().health();
  // Away for a while (and focus coming back sends nothing): still paused, silent, unharmed.
  g.Seconds(10);
  EXPECT_TRUE(g.shown("Canvas/PauseMenu"));
  EXPECT_EQ(g.player().object().Position().x, x);
  EXPECT_EQ(g.player().health(), health);
  EXPECT_NEAR(run->volume, 0, 0.01f) << "the music fades while paused";
  // A second loss of focus does not toggle the pause off.
  g.Steps(1, FocusLost());
  EXPECT_TRUE(g.shown("Canvas/PauseMenu"));
  // Resuming brings the run and its music back.
  g.find("Canvas/PauseMenu/Panel/Resume").Get<gl::UiButton>()->Click();
  g.Seconds(5);
  EXPECT_GT(g.player().object().Position().x, x + 3);
  EXPECT_NEAR(run->volume, ui.music_volume, 0.01f);
}

TEST(FocusPause, TheDeathScreenIsLeftAsItIs) {
  GameFixture g;
  g.StartRun();
  g.Seconds(1);
  g.player().TakeHit({game::HitKind::Monster, "test"});
  g.Steps(1, FocusLost());
  EXPECT_FALSE(g.shown("Canvas/PauseMenu"));
  EXPECT_EQ(g.s().TimeScale(), 1);
  g.Seconds(3);
  EXPECT_TRUE(g.shown("Canvas/WinMenuAds")) << "the death screen's wait runs out as ever";
}

TEST(FocusPause, TheMenuSceneIsLeftAsItIs) {
  GameFixture g;
  ASSERT_EQ(g.t.engine.LoadScene(0), "");
  g.Steps(2);
  g.Steps(1, FocusLost());
  g.Steps(2);
  EXPECT_EQ(g.s().buildIndex(), 0);
  EXPECT_EQ(g.s().TimeScale(), 1);
}

}  // namespace
