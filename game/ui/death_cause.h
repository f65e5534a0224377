// What ended a run, as the death screen names it: read from the last blow that
// struck the player (the damage rule keeps its kind and source) and from what
// held the player when the monster caught up.
//
// Easy to break: the monster's catch is the last blow of most deaths, so a
// catch while a web or an enemy held the player names the hold, not the
// monster; and a boss's shot names the boss, not the projectile.
#pragma once

#include <string>

#include "platform/core/fields.h"

namespace game {

class PlayerManager;

struct DeathCause {
  // "caught", "held", "shot", "burnt", "trapped", "webbed" or "boss"; "none" while alive.
  std::string key = "none";
  std::string boss;  // the boss by name, for "boss"
  // The state dump's word: the key, or the boss's name.
  std::string Word() const { return key == "boss" ? boss : key; }
};

// `boss` is the boss of the run's latest fight ("" before any).
DeathCause CauseOfDeath(const PlayerManager& player, const std::string& boss);

// The death screen's titles, one per cause, set by the run scene; in `boss`,
// "{boss}" stands for the boss's name in capitals.
struct DeathTitles {
  std::string caught, held, shot, burnt, trapped, webbed, boss;
  static void Describe(gl::RecordFields<DeathTitles>& f);
  std::string Title(const DeathCause& cause) const;
};

}  // namespace game
