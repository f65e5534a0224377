// Keys of the player's own: what each key pressed becomes for the game, a
// rebound key replacing both defaults, a key taken from another action swapping
// the two, stored values that are no key reading as the default, and a reset.
#include "platform/input/bindings.h"

#include <gtest/gtest.h>

#include "platform/store/progress_store.h"

namespace {

using gl::Action;
using gl::Key;
using gl::KeyBindings;
using Keys = std::vector<Key>;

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

}  // namespace
