// The first minute as a newcomer sees it: each of the lesson's three prompts
// over the held world (its words, its hand, the half of the screen it means),
// and the death screen naming what ended the run with its new-best line. With
// GRAVELOCK_SHOTS set, each screen is also written there as a picture.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/first_run.h"
#include "support/game_fixture.h"
#include "support/sdl_pixels.h"
#include "support/sdl_screen.h"

namespace {

using testing_support::CountPixels;
using Gesture = game::FirstRun::Gesture;

// A screen of the game, with a count of its bright pixels: white text and the
// hand's light fill.
struct Shot : testing_support::Screen {
  using Screen::Screen;
  int Bright(int x0, int y0, int x1, int y1) {
    return In(x0, y0, x1, y1, [](int r, int g, int b) { return r > 225 && g > 225 && b > 225; });
  }
};

TEST(FirstMinuteScreens, EachPromptOfTheLessonShowsItsWordsAndHandOnItsHalf) {
  testing_support::GameFixture g;
  g.StartFirstRun();
  auto& lesson = *g.s().FindBehaviour<game::FirstRun>();
  struct Case {
    Gesture asked;
    const char* name;
    gl::Key key;  // the development key that does the gesture
    int x0, x1;   // where on the screen the prompt's hand and words stand
  } cases[] = {{Gesture::ShootRight, "lesson_shoot_right", gl::Key::D, 640, 1280},
               {Gesture::ShootLeft, "lesson_shoot_behind", gl::Key::A, 0, 640},
               {Gesture::Dodge, "lesson_dodge", gl::Key::S, 320, 960}};
  for (const Case& c : cases) {
    for (int i = 0; i < 600 && lesson.prompt() == Gesture::None; ++i) g.Steps(1);
    ASSERT_EQ(lesson.prompt(), c.asked) << c.name;
    g.Steps(30);
    Shot shot(g, c.name);
    // The words and the hand stand where the prompt means, under the HUD.
    EXPECT_GT(shot.Bright(c.x0, 150, c.x1, 560), 1500) << c.name;
    if (c.asked == Gesture::ShootRight) {
      EXPECT_LT(shot.Bright(0, 150, 560, 560), 1500) << "nothing of it on the left";
    }
    if (c.asked == Gesture::ShootLeft) {
      EXPECT_LT(shot.Bright(720, 150, 1280, 560), 1500) << "nothing of it on the right";
    }
    g.Key(c.key);
    g.Steps(1);
  }
  EXPECT_TRUE(g.progress().FirstRunSeen());
}

TEST(FirstMinuteScreens, TheDeathScreenNamesTheCauseAndANewBest) {
  testing_support::GameFixture g;
  g.StartRun();
  g.find("EnemySpawner").SetActive(false);
  g.Seconds(4);
  for (int i = 0; i < 20 && g.player().health() >= 1; ++i) {
    g.player().GrantInvulnerability(0);
    g.player().TakeHit({game::HitKind::Bullet, "Bone"});
    g.Steps(1);
  }
  g.Seconds(3);
  ASSERT_TRUE(g.shown("Canvas/WinMenuAds"));
  ASSERT_EQ(g.text("Canvas/WinMenuAds/Panel/Title"), "SHOT DOWN!");
  ASSERT_EQ(g.text("Canvas/WinMenuAds/Panel/BestLine"), "NEW BEST!");
  Shot shot(g, "death_shot_down_new_best");
  // The title's white letters on the panel's top, the best line's gold under the distance.
  EXPECT_GT(shot.Bright(380, 60, 900, 140), 1500);
  EXPECT_GT(CountPixels(shot.canvas.surface, 480, 215, 800, 275, [](int r, int gr, int b) { return r > 230 && gr > 180 && b < 120; }),
            400);
}

}  // namespace
