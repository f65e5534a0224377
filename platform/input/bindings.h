// Keys of the player's own: which key dodges, shoots left, shoots right and
// pauses. The front end turns the keys pressed into the game's keys through
// them before a step, so the game, its input logs and replays only ever see
// the game's keys (S, A, D, Escape) and play the same whoever bound what.
//
// Each binding is stored as an integer under its own key (the key's number
// plus 1; 0, absent, is the default). An action left at its default answers
// to both its keys (S or Down, A or Left, D or Right, Escape or P); a rebound
// one to its own key only. Easy to break: a key bound to one action must not
// still do another's, so binding a key that another action holds swaps them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace gl {

class ProgressStore;

enum class Action { Dodge, ShootLeft, ShootRight, Pause };
inline constexpr std::array<Action, 4> kActions = {Action::Dodge, Action::ShootLeft, Action::ShootRight, Action::Pause};

// "S", "Down", "Escape": for labels and --help.
std::string KeyLabel(Key k);

class KeyBindings {
 public:
  // The stored key of an action: "KEY_DODGE", "KEY_SHOOT_LEFT", "KEY_SHOOT_RIGHT", "KEY_PAUSE".
  static const char* StoreKey(Action a);
  // The game's own key for an action: what the game reads.
  static Key GameKey(Action a);
  // The default keys of an action.
  static std::vector<Key> Defaults(Action a);
  // "dodge S or Down, shoot left A or Left, ...", for --help.
  static std::string DefaultsLine();

  // A stored value that is not a key's number reads as the default.
  static KeyBindings Read(ProgressStore& store);

  // The keys an action answers to now.
  std::vector<Key> KeysOf(Action a) const;
  bool IsDefault(Action a) const { return !bound_[static_cast<std::size_t>(a)]; }
  // Binds `k` to `a`; an action that answered to `k` takes `a`'s former key.
  // Both writes land together in the store.
  void Bind(ProgressStore& store, Action a, Key k);
  static void Reset(ProgressStore& store);

  // The keys pressed, as the game's keys; a key bound to nothing passes as it is
  // when the game knows it (Space, Enter, F11, Up) and is dropped otherwise.
  std::vector<Key> Translate(const std::vector<Key>& pressed) const;

 private:
  std::array<std::optional<Key>, 4> bound_{};
};

}  // namespace gl
