// The boss director: every 250 m it turns the run into a boss fight. Until the
// boss issues it only holds the boss of the current fight, which the player reads.
#pragma once

#include "platform/core/fields.h"

namespace game {

class BossManager : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<BossManager>& f) { f.Ref("currentBoss", &BossManager::currentBoss); }

  gl::Ref<gl::Object> currentBoss;  // the boss of the fight under way, or none
};

}  // namespace game
