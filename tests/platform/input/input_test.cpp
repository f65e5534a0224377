// The input of a step belongs to that step: a key that went down and a touch
// are seen by every behaviour in the step they came with, and by nobody after;
// focus and quit notices reach every behaviour once.
#include <gtest/gtest.h>

#include <vector>

#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

// Writes down, each frame, what the step's input holds.
class Watcher : public gl::Behaviour {
 public:
  void OnFrame() override {
    spaces.push_back(scene().input().GetKeyDown(gl::Key::Space));
    touches.push_back(static_cast<int>(scene().input().touches().size()));
  }
  void OnFocusLost() override { ++focusLost; }
  void OnQuit() override { ++quits; }
  std::vector<bool> spaces;
  std::vector<int> touches;
  int focusLost = 0, quits = 0;
};

TEST(Input, KeysAndTouchesAreSeenInTheirOwnStepOnly) {
  TestEngine t;
  gl::Scene& s = t.engine.NewScene();
  auto& a = s.CreateObject("A").Add<Watcher>();
  auto& b = s.CreateObject("B").Add<Watcher>();
  gl::InputFrame f;
  f.keysDown.push_back(gl::Key::Space);
  f.touches.push_back({0, {10, 10}, gl::TouchPhase::Began});
  f.touches.push_back({1, {900, 10}, gl::TouchPhase::Began});
  t.engine.Step({});
  t.engine.Step(f);
  t.engine.Step({});
  for (auto* w : {&a, &b}) {
    EXPECT_EQ(w->spaces, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(w->touches, (std::vector<int>{0, 2, 0}));
  }
}

TEST(Input, FocusAndQuitNoticesReachEveryBehaviourOnce) {
  TestEngine t;
  gl::Scene& s = t.engine.NewScene();
  auto& a = s.CreateObject("A").Add<Watcher>();
  auto& b = s.CreateObject("B").Add<Watcher>();
  gl::InputFrame f;
  f.focusLost = true;
  f.quit = true;
  t.engine.Step(f);
  t.engine.Step({});
  for (auto* w : {&a, &b}) {
    EXPECT_EQ(w->focusLost, 1);
    EXPECT_EQ(w->quits, 1);
  }
}

}  // namespace
