#include "platform/input/bindings.h"

#include <algorithm>

#include "platform/store/progress_store.h"

namespace gl {

namespace {
constexpr int kLastKey = static_cast<int>(Key::Z);
// Keys that mean something to the game without a binding.
bool GameKnows(Key k) { return k == Key::Space || k == Key::Enter || k == Key::F11 || k == Key::Up; }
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
  const int i = static_cast<int>(k) - static_cast<int>(Key::B);
  return i >= 0 && i < static_cast<int>(sizeof kLetters - 1) ? std::string(1, kLetters[i]) : "?";
}

const char* KeyBindings::StoreKey(Action a) {
  switch (a) {
    case Action::Dodge: return "KEY_DODGE";
    case Action::ShootLeft: return "KEY_SHOOT_LEFT";
    case Action::ShootRight: return "KEY_SHOOT_RIGHT";
    case Action::Pause: return "KEY_PAUSE";
  }
  return "";
}

Key KeyBindings::GameKey(Action a) {
  switch (a) {
    case Action::Dodge: return Key::S;
    case Action::ShootLeft: return Key::A;
    case Action::ShootRight: return Key::D;
    case Action::Pause: return Key::Escape;
  }
  return Key::S;
}

std::vector<Key> KeyBindings::Defaults(Action a) {
  switch (a) {
    case Action::Dodge: return {Key::S, Key::Down};
    case Action::ShootLeft: return {Key::A, Key::Left};
    case Action::ShootRight: return {Key::D, Key::Right};
    case Action::Pause: return {Key::Escape, Key::P};
  }
  return {};
}

std::string KeyBindings::DefaultsLine() {
  static constexpr const char* kNames[] = {"dodge", "shoot left", "shoot right", "pause"};
  std::string out;
  for (Action a : kActions) {
    const auto keys = Defaults(a);
    if (!out.empty()) out += ", ";
    out += std::string(kNames[static_cast<std::size_t>(a)]) + " " + KeyLabel(keys[0]) + " or " + KeyLabel(keys[1]);
  }
  return out;
}

KeyBindings KeyBindings::Read(ProgressStore& store) {
  KeyBindings b;
  for (Action a : kActions) {
    const int v = store.GetInt(StoreKey(a));
    if (v >= 1 && v <= kLastKey + 1) b.bound_[static_cast<std::size_t>(a)] = static_cast<Key>(v - 1);
  }
  return b;
}

std::vector<Key> KeyBindings::KeysOf(Action a) const {
  const auto& k = bound_[static_cast<std::size_t>(a)];
  return k ? std::vector<Key>{*k} : Defaults(a);
}

void KeyBindings::Bind(ProgressStore& store, Action a, Key k) {
  std::vector<KeyValue> writes;
  for (Action other : kActions) {
    if (other == a) continue;
    const auto keys = KeysOf(other);
    if (std::find(keys.begin(), keys.end(), k) == keys.end()) continue;
    // The other action gives up `k`: at its default it keeps its other key,
    // else it takes this one's former key (the first, when at its default).
    Key former = KeysOf(a)[0];
    if (IsDefault(other))
      for (Key d : keys)
        if (d != k) former = d;
    bound_[static_cast<std::size_t>(other)] = former;
    writes.push_back({StoreKey(other), static_cast<int>(former) + 1});
  }
  bound_[static_cast<std::size_t>(a)] = k;
  writes.push_back({StoreKey(a), static_cast<int>(k) + 1});
  store.SetInts(writes);
}

void KeyBindings::Reset(ProgressStore& store) {
  std::vector<KeyValue> writes;
  for (Action a : kActions) writes.push_back({StoreKey(a), 0});
  store.SetInts(writes);
}

std::vector<Key> KeyBindings::Translate(const std::vector<Key>& pressed) const {
  std::vector<Key> out;
  for (Key k : pressed) {
    bool used = false;
    for (Action a : kActions) {
      const auto keys = KeysOf(a);
      if (std::find(keys.begin(), keys.end(), k) != keys.end()) {
        out.push_back(GameKey(a));
        used = true;
        break;
      }
    }
    if (!used && GameKnows(k)) out.push_back(k);
  }
  return out;
}

}  // namespace gl
