// The boss director: every 250 m it turns the run into a boss fight. Until the
// boss fights come it only keeps which boss is being fought, and answers the
// one question the rest of the run asks of it: is a fight under way?
#pragma once

#include "platform/core/fields.h"

namespace game {

class BossManager : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<BossManager>& f) { f.State("currentBoss", &BossManager::currentBoss_); }

  // A fight is under way while its boss object stands.
  bool FightUnderway() const { return currentBoss_.get() != nullptr; }
  gl::Object* currentBoss() const { return currentBoss_.get(); }

  void BeginFight(gl::Object& boss) { currentBoss_ = &boss; }
  void EndFight() { currentBoss_ = nullptr; }

 private:
  gl::Ref<gl::Object> currentBoss_;  // the boss of the fight under way, or none
};

}  // namespace game
