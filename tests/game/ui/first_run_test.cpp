// The first run's lesson on the shipped run scene: a fresh save is shown the
// three prompts in order, each holds the world until its own gesture is done,
// and the save remembers; a later run shows none, a save without the key shows
// it again, and a death in the middle leaves it to be taught next time. A pad
// player is shown the pad's buttons, the player's own.
#include <gtest/gtest.h>

#include "game/registry.h"
#include "game/ui/first_run.h"
#include "platform/input/bindings.h"
#include "support/game_fixture.h"

namespace {

using game::FirstRun;
using Gesture = game::FirstRun::Gesture;
using testing_support::GameFixture;

struct Lesson : GameFixture {
  FirstRun& lesson() { return *s().FindBehaviour<FirstRun>(); }
  // One step per point: the first begins the touch, the last lifts it.
  void Drag(std::vector<gl::Vec2> points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      gl::InputFrame f;
      const auto phase = i == 0 ? gl::TouchPhase::Began : i + 1 == points.size() ? gl::TouchPhase::Ended : gl::TouchPhase::Moved;
      f.touches.push_back({0, points[i], phase});
      t.engine.Step(f);
    }
  }
  void Do(Gesture g) {
    switch (g) {
      case Gesture::ShootRight: Drag({{1000, 400}, {1000, 400}}); break;
      case Gesture::ShootLeft: Drag({{280, 400}, {280, 400}}); break;
      case Gesture::Dodge: Drag({{640, 500}, {640, 250}}); break;  // the screen's y grows upward
      case Gesture::None: break;
    }
  }
  // Steps until a prompt shows (or `limit` steps have passed).
  void UntilPrompt(int limit = 600) {
    for (int i = 0; i < limit && lesson().prompt() == Gesture::None; ++i) Steps(1);
  }
  const char* PromptPath(Gesture g) {
    switch (g) {
      case Gesture::ShootRight: return "Canvas/FirstRun/ShootRight";
      case Gesture::ShootLeft: return "Canvas/FirstRun/ShootLeft";
      default: return "Canvas/FirstRun/Dodge";
    }
  }
  int PromptsShown() {
    int n = 0;
    for (Gesture g : {Gesture::ShootRight, Gesture::ShootLeft, Gesture::Dodge}) n += shown(PromptPath(g));
    return n;
  }
};

TEST(FirstRun, AFreshSaveIsTaughtTheThreeGesturesInOrderEachHoldingTheWorldUntilDone) {
  Lesson g;
  g.StartFirstRun();
  EXPECT_TRUE(g.lesson().firstRun());
  EXPECT_EQ(g.PromptsShown(), 0) << "the run begins before the first prompt";
  const Gesture order[] = {Gesture::ShootRight, Gesture::ShootLeft, Gesture::Dodge};
  for (std::size_t i = 0; i < 3; ++i) {
    const Gesture asked = order[i];
    g.UntilPrompt();
    ASSERT_EQ(g.lesson().prompt(), asked) << "prompt " << i;
    EXPECT_TRUE(g.shown(g.PromptPath(asked)));
    EXPECT_EQ(g.PromptsShown(), 1);
    EXPECT_EQ(game::RunFigures(g.s())["prompt"], game::GestureName(asked));
    // The world holds: the player and the monster all but stand while the prompt waits.
    const float px = g.player().object().Position().x;
    const float mx = g.monster().object().Position().x;
    g.Seconds(30);
    EXPECT_NEAR(g.player().object().Position().x, px, 0.5f) << "prompt " << i;
    EXPECT_NEAR(g.monster().object().Position().x, mx, 0.5f) << "prompt " << i;
    EXPECT_GE(g.player().health(), 1);
    // The other gestures do not answer it.
    for (Gesture other : order)
      if (other != asked) {
        g.Do(other);
        g.Steps(5);
        EXPECT_EQ(g.lesson().prompt(), asked) << "prompt " << i << " answered by " << game::GestureName(other);
      }
    EXPECT_FALSE(g.progress().FirstRunSeen()) << "remembered before the lesson ends";
    g.Do(asked);
    EXPECT_EQ(g.lesson().prompt(), Gesture::None) << "prompt " << i;
    EXPECT_EQ(g.PromptsShown(), 0);
    g.Steps(30);
    EXPECT_GT(g.player().object().Position().x, px + 1) << "the run goes on after prompt " << i;
  }
  EXPECT_TRUE(g.progress().FirstRunSeen());
  // Nothing more is asked for the rest of the run.
  g.Seconds(5);
  EXPECT_EQ(g.lesson().prompt(), Gesture::None);
  EXPECT_EQ(g.s().TimeScale(), 1.0f);
}

TEST(FirstRun, TheAnsweringGestureDoesWhatItDoesInEveryRun) {
  Lesson g;
  g.StartFirstRun();
  g.UntilPrompt();
  g.Do(Gesture::ShootRight);
  g.Seconds(0.5);
  EXPECT_EQ(g.ui().shots(), 1) << "the tap that answers the prompt fires";
  g.UntilPrompt();
  g.Do(Gesture::ShootLeft);
  g.Seconds(0.5);
  EXPECT_EQ(g.ui().shots(), 2);
  g.UntilPrompt();
  g.Do(Gesture::Dodge);
  g.Steps(2);
  EXPECT_TRUE(g.player().isDodging()) << "the swipe that answers the prompt dodges";
}

TEST(FirstRun, ASecondRunShowsNoPromptAndASaveWithoutTheKeyIsTaughtAgain) {
  Lesson g;
  g.StartFirstRun();
  for (int i = 0; i < 3; ++i) {
    g.UntilPrompt();
    g.Do(g.lesson().prompt());
  }
  ASSERT_TRUE(g.progress().FirstRunSeen());
  // The next run of this save: no lesson, nothing shown, the world never held.
  g.StartFirstRun();
  EXPECT_FALSE(g.lesson().firstRun());
  EXPECT_EQ(game::RunFigures(g.s())["firstRun"], false);
  for (int i = 0; i < 600; ++i) {
    g.Steps(1);
    ASSERT_EQ(g.lesson().prompt(), Gesture::None) << "step " << i;
    ASSERT_EQ(g.PromptsShown(), 0);
    ASSERT_EQ(g.s().TimeScale(), 1.0f);
  }
  // A save that lost the key (or holds a value the game never writes) is taught again.
  for (int stored : {0, 2, -1}) {
    g.t.store.SetInt(game::keys::kFirstRunSeen, stored);
    g.StartFirstRun();
    EXPECT_TRUE(g.lesson().firstRun()) << "stored " << stored;
    EXPECT_EQ(game::RunFigures(g.s())["firstRun"], true);
    g.UntilPrompt();
    EXPECT_EQ(g.lesson().prompt(), Gesture::ShootRight) << "stored " << stored;
  }
}

TEST(FirstRun, ARunThatEndsMidLessonLeavesItForTheNextRun) {
  Lesson g;
  g.StartFirstRun();
  g.UntilPrompt();
  g.Do(Gesture::ShootRight);
  g.UntilPrompt();
  ASSERT_EQ(g.lesson().prompt(), Gesture::ShootLeft);
  // The monster reaches the player while a prompt waits: the prompt goes, the death screen comes.
  g.player().TakeHit({game::HitKind::Monster, "test"});
  g.Steps(1);
  EXPECT_EQ(g.lesson().prompt(), Gesture::None);
  EXPECT_EQ(g.PromptsShown(), 0);
  g.Seconds(3);
  EXPECT_TRUE(g.shown("Canvas/WinMenuAds")) << "the death screen's wait ran out";
  EXPECT_FALSE(g.progress().FirstRunSeen());
  g.StartFirstRun();
  EXPECT_TRUE(g.lesson().firstRun());
  g.UntilPrompt();
  EXPECT_EQ(g.lesson().prompt(), Gesture::ShootRight) << "the lesson starts over";
}

TEST(FirstRun, APauseDuringAPromptResumesToTheHeldPrompt) {
  Lesson g;
  g.StartFirstRun();
  g.UntilPrompt();
  g.ui().Pause();
  g.Steps(30);
  g.ui().Resume();
  g.Steps(30);
  EXPECT_EQ(g.lesson().prompt(), Gesture::ShootRight);
  const float px = g.player().object().Position().x;
  g.Seconds(1);
  EXPECT_NEAR(g.player().object().Position().x, px, 0.1f) << "the prompt still holds the world after the pause";
}

TEST(FirstRun, APadPlayerIsShownThePadsOwnButtonsAndThePromptFollowsTheDeviceUsedLast) {
  Lesson g;
  // Shooting right rebound to Y; dodging and shooting left at their defaults.
  g.t.store.SetInt(gl::PadBindings::StoreKey(gl::Action::ShootRight), static_cast<int>(gl::PadButton::Y) + 1);
  g.StartFirstRun();
  // A pad's button that does nothing in a run still says the pad was used last.
  auto pad = [&](std::vector<gl::PadButton> buttons) {
    g.Steps(1, gl::Controls::Read(g.t.store).ForGame({}, buttons, false));
  };
  pad({gl::PadButton::Back});
  struct Case {
    Gesture asked;
    gl::PadButton button;
    const char* words;
    const char* cap;
  } cases[] = {{Gesture::ShootRight, gl::PadButton::Y, "PRESS Y TO SHOOT AHEAD", "Y"},
               {Gesture::ShootLeft, gl::PadButton::LeftShoulder, "PRESS LB TO SHOOT BEHIND", "LB"},
               {Gesture::Dodge, gl::PadButton::Down, "PRESS D-PAD DOWN TO DODGE", "DOWN"}};
  for (const Case& c : cases) {
    g.UntilPrompt();
    ASSERT_EQ(g.lesson().prompt(), c.asked);
    const std::string at = g.PromptPath(c.asked);
    EXPECT_TRUE(g.shown(at + "/Pad")) << c.words;
    EXPECT_FALSE(g.shown(at + "/Touch")) << c.words;
    EXPECT_EQ(g.text(at + "/Pad/Panel/Title"), c.words);
    EXPECT_EQ(g.text(at + "/Pad/Cap/Label"), c.cap);
    if (c.asked == Gesture::ShootLeft) {
      // A touch that answers nothing here turns the prompt to the touch's; the pad turns it back.
      g.Do(Gesture::ShootRight);
      g.Steps(1);
      EXPECT_TRUE(g.shown(at + "/Touch"));
      EXPECT_FALSE(g.shown(at + "/Pad"));
      pad({gl::PadButton::Back});
      g.Steps(1);
      EXPECT_TRUE(g.shown(at + "/Pad"));
    }
    pad({c.button});
    g.Steps(1);
    EXPECT_NE(g.lesson().prompt(), c.asked) << "the pad's " << c.cap << " answers " << c.words;
  }
  EXPECT_TRUE(g.progress().FirstRunSeen());
}

}  // namespace
