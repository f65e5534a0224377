/*
 * Maps pressed keys and pad buttons to actions and turns them into the game's keys or focus moves.
 * Read fills the bindings from the store and leaves an action without a valid number empty; KeysOf
 * then falls back to Defaults, and ActionOf, Bind and Translate all look keys up through it.
 * Controls joins the keyboard's and the pads' bindings, and its ForGame runs both through Take for
 * one step. Bind changes the object and the store together, while Reset writes to the store alone,
 * so bindings read earlier keep their keys until Read is called again.
 */
#include "platform/input/bindings.h"

#include <algorithm>
#include <utility>

#include "platform/store/progress_store.h"

namespace gl {

namespace {
// The last number of each kind: a stored value past it is no key or button.
constexpr int LastOf(Key) { return static_cast<int>(Key::Z); }
// The argument only picks the overload by its type. A button added at the end of the enum must be
// named here, or Read takes its stored number for the default.
constexpr int LastOf(PadButton) { return static_cast<int>(PadButton::Right); }
// Keys that mean something to the game without a binding; a pad has none.
bool GameKnows(Key k) { return k == Key::Space || k == Key::Enter || k == Key::F11 || k == Key::Up; }
// Translate casts what passes this test straight to Key, so true here would turn a button into an
// unrelated key: PadButton::B is 1, which is Key::S.
bool GameKnows(PadButton) { return false; }

// Indexed by Action, so the order must follow the enum.
constexpr const char* kActionNames[] = {"dodge", "shoot left", "shoot right", "pause"};

template <typename Button>
bool Holds(const std::vector<Button>& list, Button b) {
  return std::find(list.begin(), list.end(), b) != list.end();
}
}  // namespace

std::string KeyLabel(Key k) {
  switch (k) {
    case Key::Space: return "Space";
    case Key::Escape: return "Escape";
    case Key::Left: return "Left";
    case Key::Right: return "Right";
    case Key::Down: return "Down";
    case Key::Up: return "Up";
    case Key::Enter: return "Enter";
    case Key::F11: return "F11";
    case Key::S: return "S";
    case Key::A: return "A";
    case Key::D: return "D";
    case Key::P: return "P";
    default: break;
  }
  // The letters after F11 run B, C, E, ... Z, leaving out A, D, P and S.
  static constexpr char kLetters[] = "BCEFGHIJKLMNOQRTUVWXYZ";
  // The string must keep the enum's order. Key::E is 14 and Key::B is 12, so i is 2 and the label
  // is "E"; a number outside the string gives "?".
  const int i = static_cast<int>(k) - static_cast<int>(Key::B);
  return i >= 0 && i < static_cast<int>(sizeof kLetters - 1) ? std::string(1, kLetters[i]) : "?";
}

std::string PadLabel(PadButton b) {
  switch (b) {
    case PadButton::A: return "A";
    case PadButton::B: return "B";
    case PadButton::X: return "X";
    case PadButton::Y: return "Y";
    case PadButton::Back: return "Back";
    case PadButton::Start: return "Start";
    case PadButton::LeftStick: return "Left stick";
    case PadButton::RightStick: return "Right stick";
    case PadButton::LeftShoulder: return "LB";
    case PadButton::RightShoulder: return "RB";
    case PadButton::Up: return "D-pad up";
    case PadButton::Down: return "D-pad down";
    case PadButton::Left: return "D-pad left";
    case PadButton::Right: return "D-pad right";
  }
  return "?";
}

std::string PadCapLabel(PadButton b) {
  switch (b) {
    case PadButton::Back: return "BACK";
    case PadButton::Start: return "START";
    case PadButton::LeftStick: return "L3";
    case PadButton::RightStick: return "R3";
    // Words, not arrows: the browser's fonts hold only the characters of the
    // asset documents and Latin-1 (platform/web/page_fonts.py).
    case PadButton::Up: return "UP";
    case PadButton::Down: return "DOWN";
    case PadButton::Left: return "LEFT";
    case PadButton::Right: return "RIGHT";
    default: return PadLabel(b);  // A, B, X, Y, LB, RB
  }
}

Key GameKey(Action a) {
  switch (a) {
    case Action::Dodge: return Key::S;
    case Action::ShootLeft: return Key::A;
    case Action::ShootRight: return Key::D;
    case Action::Pause: return Key::Escape;
  }
  return Key::S;
}

template <>
const char* Bindings<Key>::StoreKey(Action a) {
  // Indexed by Action. Bindings are saved under these names, so renaming one leaves the player's
  // stored choice unread.
  static constexpr const char* kKeys[] = {"KEY_DODGE", "KEY_SHOOT_LEFT", "KEY_SHOOT_RIGHT", "KEY_PAUSE"};
  return kKeys[static_cast<std::size_t>(a)];
}

template <>
const char* Bindings<PadButton>::StoreKey(Action a) {
  static constexpr const char* kKeys[] = {"PAD_DODGE", "PAD_SHOOT_LEFT", "PAD_SHOOT_RIGHT", "PAD_PAUSE"};
  return kKeys[static_cast<std::size_t>(a)];
}

template <>
std::vector<Key> Bindings<Key>::Defaults(Action a) {
  switch (a) {
    // The order counts: while an action is at its defaults, Bind takes the first one as its former
    // key. No list may be empty, since Bind reads that first element unchecked.
    case Action::Dodge: return {Key::S, Key::Down};
    case Action::ShootLeft: return {Key::A, Key::Left};
    case Action::ShootRight: return {Key::D, Key::Right};
    case Action::Pause: return {Key::Escape, Key::P};
  }
  return {};
}

template <>
std::vector<PadButton> Bindings<PadButton>::Defaults(Action a) {
  switch (a) {
    case Action::Dodge: return {PadButton::Down};
    case Action::ShootLeft: return {PadButton::LeftShoulder, PadButton::X};
    case Action::ShootRight: return {PadButton::RightShoulder, PadButton::B};
    case Action::Pause: return {PadButton::Start};
  }
  return {};
}

template <typename Button>
std::string Bindings<Button>::DefaultsLine() {
  std::string out;
  for (Action a : kActions) {
    if (!out.empty()) out += ", ";
    out += kActionNames[static_cast<std::size_t>(a)];
    const auto keys = Defaults(a);
    for (std::size_t i = 0; i < keys.size(); ++i) out += (i == 0 ? " " : " or ") + Label(keys[i]);
  }
  return out;
}

template <typename Button>
Bindings<Button> Bindings<Button>::Read(ProgressStore& store) {
  Bindings b;
  for (Action a : kActions) {
    // Stored numbers are one higher than the enum's, so 3 is Key::A, number 2. Keys run from 1 to
    // 34 and pad buttons from 1 to 14; 0 and anything outside leave the action at its default.
    const int v = store.GetInt(StoreKey(a));
    if (v >= 1 && v <= LastOf(Button{}) + 1) b.bound_[static_cast<std::size_t>(a)] = static_cast<Button>(v - 1);
  }
  return b;
}

template <typename Button>
std::vector<Button> Bindings<Button>::KeysOf(Action a) const {
  const auto& k = bound_[static_cast<std::size_t>(a)];
  return k ? std::vector<Button>{*k} : Defaults(a);
}

template <typename Button>
std::optional<Action> Bindings<Button>::ActionOf(Button b) const {
  // If two actions hold the same button, the earlier one in kActions wins.
  for (Action a : kActions)
    if (Holds(KeysOf(a), b)) return a;
  return std::nullopt;
}

template <typename Button>
void Bindings<Button>::Bind(ProgressStore& store, Action a, Button k) {
  // With all defaults, binding S to ShootLeft leaves Dodge on Down, its other default, and stores
  // 9 for Dodge and 2 for ShootLeft. Binding Start to the pad's Dodge finds no second default for
  // Pause, so Pause takes Down, Dodge's former button.
  std::vector<KeyValue> writes;
  for (Action other : kActions) {
    if (other == a) continue;
    const auto keys = KeysOf(other);
    if (!Holds(keys, k)) continue;
    // The other action gives up `k`: at its default it keeps another default
    // of its own, else it takes this one's former key (the first, when at its default).
    Button former = KeysOf(a)[0];
    if (IsDefault(other))
      for (Button d : keys)
        if (d != k) former = d;
    bound_[static_cast<std::size_t>(other)] = former;
    writes.push_back({StoreKey(other), static_cast<int>(former) + 1});
  }
  // Set only after the loop, because KeysOf(a) in there must still give the former key. From here
  // the action answers to k alone, even if k was one of its defaults.
  bound_[static_cast<std::size_t>(a)] = k;
  writes.push_back({StoreKey(a), static_cast<int>(k) + 1});
  store.SetInts(writes);
}

template <typename Button>
std::vector<KeyValue> Bindings<Button>::DefaultWrites() {
  std::vector<KeyValue> writes;
  // Zero is below the range Read accepts, so it reads back as the default.
  for (Action a : kActions) writes.push_back({StoreKey(a), 0});
  return writes;
}

template <typename Button>
void Bindings<Button>::Reset(ProgressStore& store) {
  store.SetInts(DefaultWrites());
}

template <typename Button>
std::vector<Key> Bindings<Button>::Translate(const std::vector<Button>& pressed) const {
  std::vector<Key> out;
  for (Button k : pressed) {
    // With Dodge rebound to Q, Q comes out as S, while a pressed S is dropped: it is bound to
    // nothing and GameKnows leaves it out, or it would still dodge.
    if (auto a = ActionOf(k)) out.push_back(GameKey(*a));
    else if (GameKnows(k)) out.push_back(static_cast<Key>(k));
  }
  return out;
}

// The member templates are defined in this .cpp, so other files can link only against the kinds
// instantiated here. The specialisations of StoreKey and Defaults have to come before these lines.
template class Bindings<Key>;
template class Bindings<PadButton>;

Controls Controls::Read(ProgressStore& store) { return {KeyBindings::Read(store), PadBindings::Read(store)}; }

void Controls::Reset(ProgressStore& store) {
  std::vector<KeyValue> writes = KeyBindings::DefaultWrites();
  for (KeyValue& w : PadBindings::DefaultWrites()) writes.push_back(std::move(w));
  store.SetInts(writes);
}

std::string Controls::DefaultsLine() {
  return "keys: " + KeyBindings::DefaultsLine() + "; pad: " + PadBindings::DefaultsLine();
}

namespace {
// What a key or a button is on a screen of buttons, before the bindings.
std::optional<Nav> NavOf(Key k) {
  // These moves ignore the bindings, so the arrows still steer the focus after a player has bound
  // them to something else.
  switch (k) {
    case Key::Up: return Nav::Up;
    case Key::Down: return Nav::Down;
    case Key::Left: return Nav::Left;
    case Key::Right: return Nav::Right;
    case Key::Enter: return Nav::Press;
    case Key::Escape: return Nav::Back;
    default: return std::nullopt;
  }
}
std::optional<Nav> NavOf(PadButton b) {
  switch (b) {
    case PadButton::Up: return Nav::Up;
    case PadButton::Down: return Nav::Down;
    case PadButton::Left: return Nav::Left;
    case PadButton::Right: return Nav::Right;
    case PadButton::A: return Nav::Press;
    case PadButton::B: return Nav::Back;
    default: return std::nullopt;
  }
}

// Each pressed key or button into `out`: a move on a screen of buttons (the
// pause keys go back there too), else the game's keys as in a run.
template <typename Button>
void Take(const std::vector<Button>& pressed, const Bindings<Button>& bindings, bool navigating, InputFrame& out) {
  for (Button k : pressed) {
    std::optional<Nav> move;
    if (navigating) move = NavOf(k);
    // Asked only when the key is no move already: Down bound to Pause still moves the focus down,
    // while P at its default goes back.
    if (navigating && !move && bindings.ActionOf(k) == Action::Pause) move = Nav::Back;
    if (move) out.nav.push_back(*move);
    else for (Key g : bindings.Translate({k})) out.keysDown.push_back(g);
  }
}
}  // namespace

InputFrame Controls::ForGame(InputFrame asPressed, const std::vector<PadButton>& pad, bool navigating) const {
  InputFrame out = std::move(asPressed);
  // The raw keys are taken out so that only translated ones end up in keysDown; otherwise a
  // rebound key would reach the game as itself too. Touches, moves already present and the focus
  // and quit notices stay in the frame.
  const std::vector<Key> pressed = std::exchange(out.keysDown, {});
  // Set even when the button is bound to nothing and gets dropped below, so Input::SetFrame still
  // counts the pad as used last.
  out.pad = out.pad || !pad.empty();
  Take(pressed, keys, navigating, out);
  Take(pad, pads, navigating, out);
  return out;
}

}  // namespace gl
