// Screen-space layout and button taps on tiny interfaces built in code.
#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

struct UiTest : ::testing::Test {
  TestEngine t;
  gl::Scene& s = t.engine.NewScene();
  gl::Object& Rect(const std::string& name, gl::Vec2 anchor, gl::Vec2 size, gl::Vec3 at = {}, gl::Object* parent = nullptr) {
    gl::Object& o = s.CreateObject(name, parent);
    auto& r = o.Add<gl::UiRect>();
    r.anchor = anchor;
    r.size = size;
    o.SetLocalPosition(at);
    return o;
  }
  gl::UiButton& Button(gl::Object& o, int* clicks) {
    auto& b = o.Add<gl::UiButton>();
    b.AddListener([clicks] { ++*clicks; });
    return b;
  }
  void Touch(gl::Vec2 at, gl::TouchPhase phase) {
    gl::InputFrame f;
    f.touches.push_back({0, at, phase});
    t.engine.Step(f);
  }
  void Tap(gl::Vec2 at) {
    Touch(at, gl::TouchPhase::Began);
    Touch(at, gl::TouchPhase::Ended);
  }
};

TEST_F(UiTest, RectanglesSitAtTheirAnchorsAndScaledParentsShrinkTheirInsides) {
  gl::Object& corner = Rect("Corner", {1, 1}, {64, 64}, {-44, -42});
  gl::Object& bar = Rect("Bar", {0.5f, 1}, {800, 32}, {0, -118});
  bar.SetLocalScale({0.5f, 0.5f, 1});
  // The bar's right edge is 640 + 200 = 840, and the scaled offset of -400 puts the centre at 440.
  gl::Object& marker = Rect("Marker", {1, 0.5f}, {84, 84}, {-800, 0}, &bar);
  struct Case {
    gl::Object* o;
    gl::ScreenRect r;
  } cases[] = {
      {&corner, {1280 - 44 - 32, 720 - 42 - 32, 64, 64}},
      {&bar, {640 - 200, 720 - 118 - 8, 400, 16}},
      // The marker's offset of 800 is 400 pixels on the half-size bar: its left end.
      {&marker, {440 - 21, 602 - 21, 42, 42}},
  };
  for (auto& c : cases) {
    gl::ScreenRect r = c.o->Get<gl::UiRect>()->Rect();
    EXPECT_FLOAT_EQ(r.x, c.r.x) << c.o->name();
    EXPECT_FLOAT_EQ(r.y, c.r.y) << c.o->name();
    EXPECT_FLOAT_EQ(r.w, c.r.w) << c.o->name();
    EXPECT_FLOAT_EQ(r.h, c.r.h) << c.o->name();
  }
}

TEST_F(UiTest, AButtonClicksWhenTheFingerLiftsOverIt) {
  int clicks = 0;
  Button(Rect("Play", {0.5f, 0.5f}, {300, 80}), &clicks);
  t.Steps(1);
  Touch({640, 360}, gl::TouchPhase::Began);
  EXPECT_EQ(clicks, 0) << "not on the press";
  // The button covers x 490 to 790 and y 320 to 400, so this lift, 60 pixels from the press, still
  // counts.
  Touch({700, 370}, gl::TouchPhase::Ended);
  EXPECT_EQ(clicks, 1);
  // A finger that slides off before lifting cancels the click.
  Touch({640, 360}, gl::TouchPhase::Began);
  Touch({640, 100}, gl::TouchPhase::Ended);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, OnlyTheTopmostShownAndInteractableButtonTakesTheTap) {
  int under = 0, over = 0;
  Button(Rect("Under", {0.5f, 0.5f}, {300, 80}), &under);
  gl::Object& top = Rect("Over", {0.5f, 0.5f}, {300, 80});
  auto& b = Button(top, &over);
  t.Steps(1);
  Tap({640, 360});
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  b.interactable = false;
  Tap({640, 360});
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0) << "a disabled button still covers what is under it";
  top.SetActive(false);
  Tap({640, 360});
  EXPECT_EQ(under, 1) << "a hidden one does not";
}

// The drawing order decides across the tree: a child is drawn after its
// parent's earlier siblings, and a hidden panel hides the buttons inside it.
TEST_F(UiTest, AButtonInsideALaterPanelIsOnTopAndAHiddenPanelTakesItsButtonsAway) {
  int under = 0, inside = 0, sideways = 0;
  Button(Rect("Under", {0.5f, 0.5f}, {300, 80}), &under);
  gl::Object& panel = s.CreateObject("Panel");
  Button(Rect("Inside", {0.5f, 0.5f}, {300, 80}, {}, &panel), &inside);
  // A button with no rect of its own is never hit, wherever it is.
  Button(s.CreateObject("NoRect"), &sideways);
  t.Steps(1);
  Tap({640, 360});
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(under, 0);
  EXPECT_EQ(gl::HitTestButton(s, {640, 360}), panel.GetChild(0)->Get<gl::UiButton>());
  panel.SetActive(false);
  Tap({640, 360});
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(under, 1);
  EXPECT_EQ(sideways, 0);
}

}  // namespace
