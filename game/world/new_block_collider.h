// The trigger of a block: the first time the player reaches it, one more block
// is laid at the end of the corridor.
#pragma once

#include "platform/core/fields.h"

namespace game {

class NewBlockCollider : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<NewBlockCollider>& f) { f.Value("triggered", &NewBlockCollider::triggered); }
  void OnContactBegin(gl::Object& other) override;

  bool triggered = false;
};

}  // namespace game
