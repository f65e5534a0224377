// The spider boss's small spider: a melee enemy drawn facing its own way (one
// template per side), that keeps coming at a held or webbed player at its own
// pace, and drops nothing when it dies.
#pragma once

#include "game/enemies/melee_enemy.h"

namespace game {

class SmallSpiderMelee : public MeleeEnemy {
 public:
  static void Describe(gl::Fields<SmallSpiderMelee>& f);

  float heldPlayerSpeed = 8;  // units per second towards a player who stands

 protected:
  bool MirrorsByDirection() const override { return false; }
  float OutOfReachSpeed() const override;
  void DropItem() override {}
};

}  // namespace game
