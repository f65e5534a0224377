// The enemy spawner: rounds of enemies and a chain of traps. The rounds come
// with the enemy issues; today a round is only counted, so that activation,
// the boss director and the run screen's Resurrect already call it as they will.
#pragma once

#include "platform/core/fields.h"

namespace game {

class EnemySpawner : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<EnemySpawner>& f) { f.Value("round", &EnemySpawner::round); }
  // Whenever the object is activated a round begins.
  void OnActivated() override { NewRound(); }

  // Begins the next round.
  void NewRound() { ++round; }

  int round = 0;  // rounds begun so far
};

}  // namespace game
