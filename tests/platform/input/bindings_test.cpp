// Keys and pad buttons of the player's own: what each key pressed becomes for
// the game, a rebound key replacing both defaults, a key taken from another
// action swapping the two, stored values that are no key reading as the
// default, a reset, and what keys and buttons do on a screen of buttons.
#include "platform/input/bindings.h"

#include <gtest/gtest.h>

#include "platform/store/progress_store.h"

namespace {

using gl::Action;
using gl::Key;
using gl::KeyBindings;
using gl::Nav;
using gl::PadBindings;
using gl::PadButton;
using Keys = std::vector<Key>;
using Moves = std::vector<Nav>;

TEST(KeyBindings, TheDefaultsAnswerToBothKeysAndOnlyTheGamesKeysPass) {
  gl::MemoryStore store;
  const KeyBindings b = KeyBindings::Read(store);
  EXPECT_EQ(b.Translate({Key::S, Key::Down, Key::A, Key::Left, Key::D, Key::Right, Key::Escape, Key::P}),
            (Keys{Key::S, Key::S, Key::A, Key::A, Key::D, Key::D, Key::Escape, Key::Escape}));
  // Space, Enter, F11 and Up mean something of their own; a letter bound to nothing means nothing.
  EXPECT_EQ(b.Translate({Key::Space, Key::K, Key::Enter, Key::Up, Key::F11}), (Keys{Key::Space, Key::Enter, Key::Up, Key::F11}));
  EXPECT_EQ(KeyBindings::DefaultsLine(), "dodge S or Down, shoot left A or Left, shoot right D or Right, pause Escape or P");
}

TEST(KeyBindings, AReboundKeyIsStoredItsDefaultsGoAndATakenKeySwaps) {
  gl::MemoryStore store;
  KeyBindings b = KeyBindings::Read(store);
  b.Bind(store, Action::Dodge, Key::K);
  EXPECT_EQ(store.GetInt("KEY_DODGE"), static_cast<int>(Key::K) + 1);
  // Read again, as the next launch does.
  b = KeyBindings::Read(store);
  EXPECT_EQ(b.Translate({Key::K, Key::S, Key::Down}), (Keys{Key::S}));
  // Shoot left takes Down, which nobody holds now; then pause takes K from dodge,
  // and dodge gets pause's first key.
  b.Bind(store, Action::ShootLeft, Key::Down);
  b.Bind(store, Action::Pause, Key::K);
  b = KeyBindings::Read(store);
  EXPECT_EQ(b.KeysOf(Action::Pause), (Keys{Key::K}));
  EXPECT_EQ(b.KeysOf(Action::Dodge), (Keys{Key::Escape}));
  EXPECT_EQ(b.Translate({Key::K, Key::Escape, Key::Down, Key::A, Key::P}), (Keys{Key::Escape, Key::S, Key::A}));
  // A key one default of another action holds: that action keeps its other default.
  gl::MemoryStore fresh;
  KeyBindings c = KeyBindings::Read(fresh);
  c.Bind(fresh, Action::ShootRight, Key::Down);
  c = KeyBindings::Read(fresh);
  EXPECT_EQ(c.KeysOf(Action::Dodge), (Keys{Key::S}));
  EXPECT_EQ(c.Translate({Key::Down, Key::S, Key::D}), (Keys{Key::D, Key::S}));
  // The reset: every action at its defaults again.
  KeyBindings::Reset(store);
  b = KeyBindings::Read(store);
  for (Action a : gl::kActions) EXPECT_TRUE(b.IsDefault(a));
  EXPECT_EQ(b.Translate({Key::K, Key::S, Key::P}), (Keys{Key::S, Key::Escape}));
}

TEST(KeyBindings, AStoredValueThatIsNoKeyReadsAsTheDefault) {
  for (int v : {-1, 0, static_cast<int>(Key::Z) + 2, 1 << 30}) {
    gl::MemoryStore store;
    store.SetInt("KEY_SHOOT_RIGHT", v);
    EXPECT_TRUE(KeyBindings::Read(store).IsDefault(Action::ShootRight)) << v;
  }
  gl::MemoryStore store;
  store.SetInt("KEY_SHOOT_RIGHT", static_cast<int>(Key::Z) + 1);
  EXPECT_EQ(KeyBindings::Read(store).KeysOf(Action::ShootRight), (Keys{Key::Z}));
}

TEST(PadBindings, TheDefaultsPlayAReboundButtonIsStoredUnderItsOwnKeyAndNoButtonReadsAsTheDefault) {
  gl::MemoryStore store;
  PadBindings b = PadBindings::Read(store);
  EXPECT_EQ(b.Translate({PadButton::Down, PadButton::LeftShoulder, PadButton::X, PadButton::RightShoulder, PadButton::B,
                         PadButton::Start, PadButton::A, PadButton::Y, PadButton::Up}),
            (Keys{Key::S, Key::A, Key::A, Key::D, Key::D, Key::Escape}));
  EXPECT_EQ(PadBindings::DefaultsLine(), "dodge D-pad down, shoot left LB or X, shoot right RB or B, pause Start");
  // Y dodges; the keyboard's keys are not touched.
  b.Bind(store, Action::Dodge, PadButton::Y);
  EXPECT_EQ(store.GetInt("PAD_DODGE"), static_cast<int>(PadButton::Y) + 1);
  EXPECT_EQ(store.GetInt("KEY_DODGE"), 0);
  b = PadBindings::Read(store);
  EXPECT_EQ(b.Translate({PadButton::Y, PadButton::Down}), (Keys{Key::S}));
  // Pause takes B from shooting right, which keeps RB.
  b.Bind(store, Action::Pause, PadButton::B);
  b = PadBindings::Read(store);
  EXPECT_EQ(b.Translate({PadButton::B, PadButton::RightShoulder, PadButton::Start}), (Keys{Key::Escape, Key::D}));
  for (int v : {-1, static_cast<int>(PadButton::Right) + 2, 1 << 30}) {
    gl::MemoryStore odd;
    odd.SetInt("PAD_SHOOT_LEFT", v);
    EXPECT_TRUE(PadBindings::Read(odd).IsDefault(Action::ShootLeft)) << v;
  }
  // The defaults of both, in one write.
  KeyBindings::Read(store).Bind(store, Action::ShootLeft, Key::J);
  gl::Controls::Reset(store);
  for (Action a : gl::kActions) {
    EXPECT_TRUE(PadBindings::Read(store).IsDefault(a));
    EXPECT_TRUE(KeyBindings::Read(store).IsDefault(a));
  }
}

TEST(Controls, OnAScreenOfButtonsTheArrowsAndTheDpadMoveAndInARunTheyPlay) {
  gl::MemoryStore store;
  KeyBindings::Read(store).Bind(store, Action::Pause, Key::K);
  const gl::Controls c = gl::Controls::Read(store);
  auto game = [&](Keys keys, std::vector<PadButton> pad, bool navigating) {
    gl::InputFrame f;
    f.keysDown = std::move(keys);
    return c.ForGame(f, pad, navigating);
  };
  struct Case {
    Keys keys;
    std::vector<PadButton> pad;
    Keys inRun;    // the game's keys while a run is played
    Moves onMenu;  // the moves on a screen of buttons
    Keys onMenuKeys;
  } cases[] = {
      {{Key::Up, Key::Down, Key::Left, Key::Right}, {}, {Key::Up, Key::S, Key::A, Key::D}, {Nav::Up, Nav::Down, Nav::Left, Nav::Right}, {}},
      {{Key::Enter, Key::Escape, Key::K}, {}, {Key::Enter, Key::Escape}, {Nav::Press, Nav::Back, Nav::Back}, {}},
      {{Key::S, Key::Space}, {}, {Key::S, Key::Space}, {}, {Key::S, Key::Space}},
      {{}, {PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right}, {Key::S}, {Nav::Up, Nav::Down, Nav::Left, Nav::Right}, {}},
      {{}, {PadButton::A, PadButton::B, PadButton::Start}, {Key::D, Key::Escape}, {Nav::Press, Nav::Back, Nav::Back}, {}},
      {{}, {PadButton::LeftShoulder}, {Key::A}, {}, {Key::A}},
  };
  for (const Case& k : cases) {
    const gl::InputFrame run = game(k.keys, k.pad, false), menu = game(k.keys, k.pad, true);
    EXPECT_EQ(run.keysDown, k.inRun);
    EXPECT_TRUE(run.nav.empty());
    EXPECT_EQ(menu.nav, k.onMenu);
    EXPECT_EQ(menu.keysDown, k.onMenuKeys);
    // A pad used is said in the input, so a replay knows it too.
    EXPECT_EQ(run.pad, !k.pad.empty());
    EXPECT_EQ(menu.pad, !k.pad.empty());
  }
}

}  // namespace
