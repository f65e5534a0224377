// The focus a pad or the arrow keys walk: a move goes to the nearest button
// that way, press and back click, a screen shown over another takes the moves,
// a button that cannot be pressed is passed over, and the first move after the
// pointer was used only shows the ring.
#include <gtest/gtest.h>

#include <map>

#include "platform/ui/ui.h"
#include "support/test_engine.h"

namespace {

using gl::Nav;
using testing_support::TestEngine;

// Buttons (game pixels, y up): a row at the top, a row at the bottom, a back
// button in the corner and one between the bottom two that cannot be pressed.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "behaviours": [{"type": "UiFocusScope", "first": ["Canvas/BottomRight"], "back": ["Canvas/Back"]}],
   "children": [
    {"name": "Back", "position": [-560, 320], "behaviours": [{"type": "UiRect", "size": [100, 70]}, {"type": "UiButton"}]},
    {"name": "TopLeft", "position": [-440, 240], "behaviours": [{"type": "UiRect", "size": [200, 80]}, {"type": "UiButton"}]},
    {"name": "TopRight", "position": [360, 240], "behaviours": [{"type": "UiRect", "size": [200, 80]}, {"type": "UiButton"}]},
    {"name": "BottomLeft", "position": [-440, -160], "behaviours": [{"type": "UiRect", "size": [200, 80]}, {"type": "UiButton"}]},
    {"name": "BottomRight", "position": [360, -160], "behaviours": [{"type": "UiRect", "size": [200, 80]}, {"type": "UiButton"}]},
    {"name": "Off", "position": [-40, -160], "behaviours": [{"type": "UiRect", "size": [200, 80]}, {"type": "UiButton", "interactable": false}]},
    {"name": "Panel", "active": false,
     "behaviours": [{"type": "UiRect", "size": [600, 400]}, {"type": "UiFocusScope", "back": ["Canvas/Panel/Close"]}],
     "children": [
      {"name": "Close", "position": [0, 100], "behaviours": [{"type": "UiRect", "size": [200, 80]}, {"type": "UiButton"}]},
      {"name": "Ok", "position": [0, -100], "behaviours": [{"type": "UiRect", "size": [200, 80]}, {"type": "UiButton"}]}
     ]}
   ]}]})";

struct Focus : ::testing::Test {
  TestEngine t;
  std::map<std::string, int> clicks;
  void SetUp() override {
    t.engine.assets().AddDocument("scenes/a.json", kScene);
    ASSERT_EQ(t.engine.LoadScene(0), "");
    for (const char* name : {"Back", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Off", "Panel/Close", "Panel/Ok"}) {
      gl::Object& o = Find(name);
      o.Get<gl::UiButton>()->AddListener([this, &o] { ++clicks[o.name()]; });
    }
    t.Steps(1);
  }
  // One step of moves, from a pad.
  void Moves(std::vector<Nav> nav) {
    gl::InputFrame f;
    f.nav = std::move(nav);
    f.pad = true;
    t.engine.Step(f);
  }
  std::string Focused() {
    gl::UiFocusScope* s = gl::UiFocusScope::Current(t.scene());
    gl::UiButton* b = s ? s->Focused() : nullptr;
    return b ? b->object().name() : "none";
  }
  gl::Object& Find(const std::string& path) { return *t.scene().FindByName("Canvas")->Find(path); }
};

TEST_F(Focus, EachMoveGoesToTheNearestButtonThatWayAndPassesOverOneThatCannotBePressed) {
  // The pointer was used last: the first move only shows the ring where it starts.
  Moves({Nav::Left});
  EXPECT_EQ(Focused(), "BottomRight");
  struct Case {
    Nav move;
    const char* to;
  } walk[] = {
      {Nav::Left, "BottomLeft"},  // past "Off", which cannot be pressed
      {Nav::Left, "BottomLeft"},  // the corner's back lies more up than left: it stays
      {Nav::Up, "TopLeft"},       // its own column before the back, further off
      {Nav::Left, "Back"},
      {Nav::Right, "TopLeft"},
      {Nav::Right, "TopRight"},
      {Nav::Down, "BottomRight"},
      {Nav::Up, "TopRight"},
  };
  for (const Case& c : walk) {
    Moves({c.move});
    EXPECT_EQ(Focused(), c.to) << "after a move " << static_cast<int>(c.move);
  }
  EXPECT_TRUE(clicks.empty()) << "moves press nothing";
}

TEST_F(Focus, PressClicksTheFocusedButtonBackTheScreensAndAScreenShownOverTakesTheMoves) {
  Moves({Nav::Up});  // shows the ring
  Moves({Nav::Up, Nav::Press});
  EXPECT_EQ(clicks["TopRight"], 1);
  Moves({Nav::Back});
  EXPECT_EQ(clicks["Back"], 1);
  // A screen shown over the canvas: its buttons only, its back, its first button.
  Find("Panel").SetActive(true);
  EXPECT_EQ(gl::UiFocusScope::Current(t.scene()), Find("Panel").Get<gl::UiFocusScope>());
  EXPECT_EQ(Focused(), "Close");
  Moves({Nav::Left, Nav::Right, Nav::Down});
  EXPECT_EQ(Focused(), "Ok");
  Moves({Nav::Up, Nav::Up, Nav::Press, Nav::Back});
  EXPECT_EQ(clicks["Close"], 2);
  EXPECT_EQ(clicks["Back"], 1) << "the canvas's back is not the panel's";
  // Gone again: the canvas has its moves and its focus back.
  Find("Panel").SetActive(false);
  EXPECT_EQ(Focused(), "TopRight");
  // A focused button hidden gives way to the screen's first.
  Find("TopRight").SetActive(false);
  EXPECT_EQ(Focused(), "BottomRight");
}

TEST_F(Focus, ATouchHidesTheRingAndAScreenThatTakesPressesItselfTakesNoMoves) {
  Moves({Nav::Up});
  Moves({Nav::Up});
  EXPECT_EQ(Focused(), "TopRight");
  // The pointer used: the next press only shows the ring again, and presses nothing.
  gl::InputFrame touch;
  touch.touches.push_back({0, {5, 5}, gl::TouchPhase::Began});
  t.engine.Step(touch);
  EXPECT_EQ(t.engine.input().device(), gl::Device::Pointer);
  Moves({Nav::Press});
  EXPECT_TRUE(clicks.empty());
  // Back needs no ring to be seen: it goes back at once.
  t.engine.Step(touch);
  Moves({Nav::Back});
  EXPECT_EQ(clicks["Back"], 1);
  // The arrow keys move it as well, and keys used last keep the ring shown.
  gl::InputFrame keys;
  keys.nav = {Nav::Down};
  t.engine.Step(keys);
  EXPECT_EQ(t.engine.input().device(), gl::Device::Keys);
  EXPECT_EQ(Focused(), "BottomRight");
  // While the screen takes presses itself, nobody navigates.
  auto* scope = t.scene().FindByName("Canvas")->Get<gl::UiFocusScope>();
  scope->navigates = false;
  EXPECT_FALSE(gl::UiFocusScope::Navigating(t.scene()));
  Moves({Nav::Left, Nav::Press, Nav::Back});
  EXPECT_EQ(Focused(), "BottomRight");
  EXPECT_EQ(clicks["Back"], 1);
  EXPECT_EQ(clicks.size(), 1u);
}

}  // namespace
