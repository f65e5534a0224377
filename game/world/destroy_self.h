// Removes its object a set time after the object starts (blood, effects).
#pragma once

#include "platform/core/fields.h"

namespace game {

class DestroySelf : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<DestroySelf>& f) { f.Value("time", &DestroySelf::time); }
  void OnStart() override { StartTask(destroyCoro()); }

  float time = 0;  // seconds of scaled time

 private:
  gl::TimedTask destroyCoro();
};

}  // namespace game
