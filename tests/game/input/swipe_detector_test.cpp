// How touches become swipes and taps.
#include <gtest/gtest.h>

#include "support/run_fixture.h"

namespace {

using gl::TouchPhase;

// The defaulted comparison covers all three counters, so a single EXPECT_EQ also catches an event
// that should not have fired.
struct Counts {
  int swipes = 0, lefts = 0, rights = 0;
  bool operator==(const Counts&) const = default;
};

// The handlers capture this, so a fixture must stay where it was built. Its counts add up over
// successive Drag calls, so each case needs a fixture of its own.
struct Gestures {
  Gestures(int width, bool afterRelease, float minDistance = 20) : t(7, &testing_support::GameRegistry()) {
    t.engine.NewScene(1);
    t.engine.input().screenWidth = width;
    auto& d = t.scene().CreateObject("Input").Add<game::SwipeDetector>();
    d.detectSwipeOnlyAfterRelease = afterRelease;
    d.minDistanceForSwipe = minDistance;
    // The listener is a behaviour of its own, as the player is.
    auto& listener = t.scene().CreateObject("Listener").Add<gl::Behaviour>();
    d.OnSwipe.Subscribe(listener, [this] { ++counts.swipes; });
    d.OnClickLeft.Subscribe(listener, [this] { ++counts.lefts; });
    d.OnClickRight.Subscribe(listener, [this] { ++counts.rights; });
  }
  // One step per point: the first begins the touch, the last ends it, the rest move it.
  Counts Drag(std::vector<gl::Vec2> points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      gl::InputFrame f;
      // The first index is tested before the last, so a lone point would begin a touch and never
      // end it. A tap is therefore written as the same point twice.
      TouchPhase phase = i == 0 ? TouchPhase::Began : i + 1 == points.size() ? TouchPhase::Ended : TouchPhase::Moved;
      f.touches.push_back({0, points[i], phase});
      t.engine.Step(f);
    }
    return counts;
  }
  testing_support::TestEngine t;
  Counts counts;
};

struct Case {
  const char* what;
  int width;
  bool afterRelease;
  std::vector<gl::Vec2> points;
  Counts expected;
};

TEST(SwipeDetector, JudgesGestures) {
  // Expected counts read swipes, lefts, rights. In the slow drag, 495 and 490 are 5 and 10 below
  // the start and tap left; 470 is 30 below 500 and swipes; 468 is only 2 below that and taps
  // again. So a tap keeps the starting point and a swipe moves it: measured from 490, the step to
  // 470 would be exactly 20, still a tap.
  const Case cases[] = {
      {"tap exactly at the half is left", 1280, false, {{640, 300}, {640, 300}}, {0, 1, 0}},
      {"odd width: half truncates to 540", 1081, false, {{540.5f, 300}, {540.5f, 300}}, {0, 0, 1}},
      {"odd width: 540 is still left", 1081, false, {{540, 300}, {540, 300}}, {0, 1, 0}},
      {"down by exactly the threshold is a tap", 1280, true, {{900, 300}, {900, 280}}, {0, 0, 1}},
      {"one pixel more is a swipe", 1280, true, {{900, 300}, {900, 279}}, {1, 0, 0}},
      {"equal diagonal is a tap", 1280, true, {{100, 300}, {150, 250}}, {0, 1, 0}},
      {"upward swipe taps its side", 1280, true, {{1000, 200}, {1000, 400}}, {0, 0, 1}},
      {"sideways swipe taps where the finger ends", 1280, true, {{600, 300}, {700, 300}}, {0, 0, 1}},
      {"after release: one judgement for the whole way", 1280, true, {{300, 500}, {300, 495}, {300, 490}, {300, 400}}, {1, 0, 0}},
      {"slow drag taps on every moving step until it qualifies", 1280, false,
       {{300, 500}, {300, 495}, {300, 490}, {300, 470}, {300, 468}}, {1, 3, 0}},
      {"a swipe mid-drag then a long further swipe", 1280, false, {{300, 500}, {300, 470}, {300, 400}}, {2, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Gestures g(c.width, c.afterRelease);
    EXPECT_EQ(g.Drag(c.points), c.expected);
  }
}

TEST(SwipeDetector, KeysRaiseTheSameEventsAndNobodyListeningIsHarmless) {
  Gestures g(1280, false);
  gl::InputFrame f;
  f.keysDown = {gl::Key::S, gl::Key::A, gl::Key::D, gl::Key::D};
  g.t.engine.Step(f);
  EXPECT_EQ(g.counts, (Counts{1, 1, 1}));  // a key goes down once per step
  // With no subscribers there is nothing to count, so this half passes simply by getting through
  // the step.
  testing_support::TestEngine bare(7, &testing_support::GameRegistry());
  bare.engine.NewScene(1).CreateObject("Input").Add<game::SwipeDetector>();
  bare.engine.Step(f);
  SUCCEED();
}

}  // namespace
