// The huge monster that follows the player from the left. Far behind, it keeps
// the player's pace; within 125 units it accelerates on its own; below 3 units
// it catches the player, whatever the player's health or protections.
#pragma once

#include "platform/camera/camera.h"
#include "platform/core/fields.h"

namespace game {

class PlayerManager;

class BigMonsterManager : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<BigMonsterManager>& f);
  void OnFrame() override;

  // Called once per run by the player's set-up: 0.8 with the slow-monster item, else 1.
  void Init(float speedMultiplierr);

  // Scene-settable.
  gl::Ref<gl::Camera> cam;
  gl::Ref<PlayerManager> player;
  float startingSpeed = 0;
  float speedMultiplier = 0;

  // Run state.
  float currentSpeed = 0;
  bool init = false;
};

}  // namespace game
