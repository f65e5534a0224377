// The run screen: distance, coins with the money bonus, pause, the death screen
// and the music. Today: the money-bonus flags and the death call the player makes.
#pragma once

#include "platform/core/fields.h"

namespace game {

class UIManager : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<UIManager>& f);

  // Called by the player when it dies.
  void Death();

  bool Percent50Money = false;
  bool Percent25Money = false;
  int deaths = 0;  // how many times Death() was called this run
};

}  // namespace game
