// Keys and pad buttons of the player's own: which dodges, shoots left, shoots
// right and pauses. The front end turns what was pressed into the game's keys
// through them before a step, so the game, its input logs and replays only
// ever see the game's keys (S, A, D, Escape) and the interface's moves, and
// play the same whoever bound what.
//
// Each binding is stored as an integer under its own key (the key's or the
// button's number plus 1; 0, absent, is the default). An action left at its
// default answers to all its defaults (S or Down, LB or X, ...); a rebound one
// to its own key or button only. Easy to break: a key bound to one action must
// not still do another's, so binding a key that another action holds swaps them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace gl {

// Not included: the window's X11 headers name a macro after its Status().
class ProgressStore;
struct KeyValue;

enum class Action { Dodge, ShootLeft, ShootRight, Pause };
inline constexpr std::array<Action, 4> kActions = {Action::Dodge, Action::ShootLeft, Action::ShootRight, Action::Pause};

// "S", "Down", "Escape": for labels and --help.
std::string KeyLabel(Key k);
// "A", "LB", "D-pad down", "Start".
std::string PadLabel(PadButton b);
// The same, short enough for a picture of the button: "A", "LB", "DOWN", "START".
std::string PadCapLabel(PadButton b);
inline std::string Label(Key k) { return KeyLabel(k); }
inline std::string Label(PadButton b) { return PadLabel(b); }

// The game's own key for an action: what the game reads.
Key GameKey(Action a);

// The bindings of one kind of input: Bindings<Key> for the keyboard,
// Bindings<PadButton> for the pads.
template <typename Button>
class Bindings {
 public:
  // The stored key of an action: "KEY_DODGE", ... for keys, "PAD_DODGE", ... for pads.
  static const char* StoreKey(Action a);
  static Key GameKey(Action a) { return gl::GameKey(a); }
  // The default keys or buttons of an action.
  static std::vector<Button> Defaults(Action a);
  // "dodge S or Down, shoot left A or Left, ...", for --help.
  static std::string DefaultsLine();

  // A stored value that is not a key's (a button's) number reads as the default.
  static Bindings Read(ProgressStore& store);

  // The keys (buttons) an action answers to now.
  std::vector<Button> KeysOf(Action a) const;
  // The action a key (button) does, if any.
  std::optional<Action> ActionOf(Button b) const;
  bool IsDefault(Action a) const { return !bound_[static_cast<std::size_t>(a)]; }
  // Binds `b` to `a`; an action that answered to `b` takes `a`'s former one.
  // Both writes land together in the store.
  void Bind(ProgressStore& store, Action a, Button b);
  // The writes that bring every default back.
  static std::vector<KeyValue> DefaultWrites();
  static void Reset(ProgressStore& store);

  // What was pressed, as the game's keys. A key bound to nothing passes as it
  // is when the game knows it (Space, Enter, F11, Up) and is dropped otherwise;
  // a pad button bound to nothing is dropped.
  std::vector<Key> Translate(const std::vector<Button>& pressed) const;

 private:
  std::array<std::optional<Button>, 4> bound_{};
};

using KeyBindings = Bindings<Key>;
using PadBindings = Bindings<PadButton>;

// The keyboard's and the pads' bindings together: what the front end makes of
// a step's input before handing it to the engine.
struct Controls {
  KeyBindings keys;
  PadBindings pads;

  static Controls Read(ProgressStore& store);
  // Every default back, keys and pad buttons, in one write.
  static void Reset(ProgressStore& store);
  // "keys: dodge S or Down, ...; pad: dodge D-pad down, ...", for --help.
  static std::string DefaultsLine();

  // The step's input for the game, from `asPressed` (its keys as the keyboard
  // gave them) and the pads' buttons. While a screen of buttons takes moves
  // (`navigating`), the arrows and a pad's d-pad move the focus, Enter and A
  // press, and Escape, B and the pause keys go back; the rest is the game's
  // keys as in play.
  InputFrame ForGame(InputFrame asPressed, const std::vector<PadButton>& pad, bool navigating) const;
};

}  // namespace gl
