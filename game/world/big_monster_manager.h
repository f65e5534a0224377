// The huge monster that follows the player from the left. Far behind, it keeps
// the player's pace; within `nearDistance` it accelerates on its own; below
// `catchDistance` it catches the player, whatever the player's protections.
#pragma once

#include "platform/audio/audio.h"
#include "platform/camera/camera.h"
#include "game/world/run_axis.h"
#include "platform/core/fields.h"

namespace game {

class PlayerManager;

class BigMonsterManager : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<BigMonsterManager>& f);
  void OnFrame() override;

  // Called once per run by the player's set-up: 0.8 with the slow-monster item, else 1.
  void Init(float speedMultiplierr);
  // A continue's fresh chance: back to the gap it kept behind the player at
  // the run's start, at its starting speed and acceleration.
  void BackToStartGap();

  float currentSpeed() const { return currentSpeed_; }
  bool init() const { return init_; }

  // Scene-settable.
  gl::Ref<gl::Camera> cam;
  gl::Ref<PlayerManager> player;
  float startingSpeed = 0;
  float speedMultiplier = 0;
  float nearDistance = 125;         // closer than this it stops copying the player's pace
  float catchDistance = 3;          // closer than this the player is caught
  float accelerationDecayTime = 15;  // seconds: the time constant of its acceleration's decay
  gl::Ref<gl::AudioSource> roarSource;
  float roarDistance = 8;  // it roars as it comes this close, once per approach

 private:
  float currentSpeed_ = 0;
  bool init_ = false;
  bool roared_ = false;
  float startGap_ = 0;           // the player's x less its own, at Init
  float startAcceleration_ = 0;  // speedMultiplier at Init, before any decay
  RunAxis runX_;
};

}  // namespace game
