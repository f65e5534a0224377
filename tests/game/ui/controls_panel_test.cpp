// The menu's Keys panel on the shipped menu scene: a change waits for the key
// (or the pad's button) as pressed and stores it, it works in the next
// launch's run, and the defaults of both come back with one button.
#include <gtest/gtest.h>

#include <functional>

#include "game/ui/controls_panel.h"
#include "platform/input/bindings.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

struct Keys : GameFixture {
  void Menu() {
    if (!t.engine.LoadScene(0).empty()) throw std::runtime_error("menu");
    Steps(1);
  }
  void Press(const std::string& path) {
    find(path).Get<gl::UiButton>()->Click();
    Steps(1);
  }
  // A key as the window's keyboard gives it: pressed, then made the game's key
  // or a move of the focus by the bindings.
  void Pressed(gl::Key k) {
    t.engine.input().pressedKeys = {k};
    gl::InputFrame f;
    f.keysDown = {k};
    t.engine.Step(gl::Controls::Read(t.store).ForGame(f, {}, gl::UiFocusScope::Navigating(s())));
    t.engine.input().pressedKeys.clear();
  }
  // A pad's button as the window gives it, the same way.
  void Pad(gl::PadButton b) {
    t.engine.input().pressedPad = {b};
    t.engine.Step(gl::Controls::Read(t.store).ForGame({}, {b}, gl::UiFocusScope::Navigating(s())));
    t.engine.input().pressedPad.clear();
  }
  // The next launch on a save holding `key` = `value`: in a run `before` (the
  // default's press) no longer dodges, `after` (the new one's) does.
  static void NextLaunchDodges(const char* key, int value, const std::function<void(Keys&)>& before,
                               const std::function<void(Keys&)>& after) {
    Keys next;
    next.t.store.SetInt(key, value);
    next.StartRun();
    next.Seconds(1);
    before(next);
    next.Steps(2);
    EXPECT_LE(next.player().isDodging(), 0) << key;
    after(next);
    next.Steps(2);
    EXPECT_GT(next.player().isDodging(), 0) << key;
  }
};

TEST(ControlsPanel, AChangedKeyIsStoredShownAndDodgesInTheNextRunAndTheDefaultsComeBack) {
  Keys g;
  g.Menu();
  g.Press("Canvas/MainPanel/Controls");
  ASSERT_TRUE(g.shown("Canvas/ControlsPanel"));
  EXPECT_EQ(g.text("Canvas/ControlsPanel/Dodge"), "DODGE: S / DOWN");
  EXPECT_EQ(g.text("Canvas/ControlsPanel/Pause"), "PAUSE: ESCAPE / P");
  g.Press("Canvas/ControlsPanel/DodgeChange");
  EXPECT_EQ(g.text("Canvas/ControlsPanel/Dodge"), "DODGE: PRESS A KEY");
  g.Pressed(gl::Key::K);
  EXPECT_EQ(g.text("Canvas/ControlsPanel/Dodge"), "DODGE: K");
  EXPECT_EQ(g.t.store.GetInt("KEY_DODGE"), static_cast<int>(gl::Key::K) + 1);
  // Keys pressed with no change asked for bind nothing.
  g.Pressed(gl::Key::J);
  EXPECT_EQ(g.t.store.GetInt("KEY_DODGE"), static_cast<int>(gl::Key::K) + 1);
  g.Press("Canvas/ControlsPanel/Back");
  EXPECT_TRUE(g.shown("Canvas/MainPanel"));

  // The next launch on the same save: K dodges in the run, S no longer does.
  Keys::NextLaunchDodges("KEY_DODGE", g.t.store.GetInt("KEY_DODGE"), [](Keys& n) { n.Pressed(gl::Key::S); },
                         [](Keys& n) { n.Pressed(gl::Key::K); });

  // The defaults come back.
  g.Press("Canvas/MainPanel/Controls");
  g.Press("Canvas/ControlsPanel/Reset");
  EXPECT_EQ(g.text("Canvas/ControlsPanel/Dodge"), "DODGE: S / DOWN");
  EXPECT_EQ(g.t.store.GetInt("KEY_DODGE"), 0);
}

TEST(ControlsPanel, TheKeyboardAloneWalksToAChangeAndBindsEscapeNotTheEnterThatPressedIt) {
  Keys g;
  g.Menu();
  g.Press("Canvas/MainPanel/Controls");
  g.Pressed(gl::Key::Down);  // shows the ring, on Back
  g.Pressed(gl::Key::Right);
  g.Pressed(gl::Key::Enter);
  EXPECT_EQ(g.text("Canvas/ControlsPanel/Dodge"), "DODGE: PRESS A KEY");
  EXPECT_EQ(g.t.store.GetInt("KEY_DODGE"), 0) << "the Enter that pressed Change is not the new key";
  // Escape, which goes back on a screen of buttons, is taken while the panel waits.
  g.Pressed(gl::Key::Escape);
  EXPECT_EQ(g.t.store.GetInt("KEY_DODGE"), static_cast<int>(gl::Key::Escape) + 1);
  EXPECT_TRUE(g.shown("Canvas/ControlsPanel"));
  // Then Escape goes back again.
  g.Pressed(gl::Key::Escape);
  EXPECT_TRUE(g.shown("Canvas/MainPanel"));
}

TEST(ControlsPanel, APadAloneRebindsItsDodgeWhichDodgesInTheNextRunAndTheDefaultsComeBack) {
  Keys g;
  g.Menu();
  g.Press("Canvas/MainPanel/Controls");
  EXPECT_EQ(g.text("Canvas/ControlsPanel/DodgePad"), "D-PAD DOWN");
  EXPECT_EQ(g.text("Canvas/ControlsPanel/ShootLeftPad"), "LB / X");
  // From Back: the ring shows, then right twice to the pad's CHANGE for dodge, pressed with A.
  g.Pad(gl::PadButton::Down);
  g.Pad(gl::PadButton::Right);
  g.Pad(gl::PadButton::Right);
  g.Pad(gl::PadButton::A);
  EXPECT_EQ(g.text("Canvas/ControlsPanel/DodgePad"), "PRESS A BUTTON");
  EXPECT_EQ(g.t.store.GetInt("PAD_DODGE"), 0) << "the A that pressed CHANGE is not the new button";
  // A key meanwhile is not a pad's button; B, which goes back elsewhere, is taken.
  g.Pressed(gl::Key::K);
  g.Pad(gl::PadButton::B);
  EXPECT_EQ(g.t.store.GetInt("PAD_DODGE"), static_cast<int>(gl::PadButton::B) + 1);
  EXPECT_EQ(g.t.store.GetInt("KEY_DODGE"), 0);
  EXPECT_EQ(g.text("Canvas/ControlsPanel/DodgePad"), "B");
  EXPECT_EQ(g.text("Canvas/ControlsPanel/ShootRightPad"), "RB") << "shooting right gives B up and keeps RB";
  EXPECT_TRUE(g.shown("Canvas/ControlsPanel"));

  // The next launch: B dodges in the run, the d-pad's down no longer does.
  Keys::NextLaunchDodges("PAD_DODGE", g.t.store.GetInt("PAD_DODGE"), [](Keys& n) { n.Pad(gl::PadButton::Down); },
                         [](Keys& n) { n.Pad(gl::PadButton::B); });

  // DEFAULTS brings back the keys' and the pad's.
  g.t.store.SetInt("KEY_PAUSE", static_cast<int>(gl::Key::K) + 1);
  g.Press("Canvas/ControlsPanel/Reset");
  EXPECT_EQ(g.text("Canvas/ControlsPanel/DodgePad"), "D-PAD DOWN");
  EXPECT_EQ(g.t.store.GetInt("PAD_DODGE"), 0);
  EXPECT_EQ(g.t.store.GetInt("KEY_PAUSE"), 0);
}

}  // namespace
