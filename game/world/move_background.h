// A background layer that scrolls with the player's running speed and wraps
// between two bounds. It follows the speed the player would run at, not the
// speed it runs: normal pace in double speed, still while the player is held.
#pragma once

#include "platform/core/fields.h"

namespace game {

class PlayerManager;

class MoveBackground : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<MoveBackground>& f);
  void OnFrame() override;

  gl::Ref<PlayerManager> player;
  float speed = 0;  // factor on the running speed; the sign is the direction
  float start = 0;  // lower bound of the local x
  float end = 0;    // upper bound of the local x
  bool prop = false;  // moves, never wraps

 private:
  float x = 0;
};

}  // namespace game
