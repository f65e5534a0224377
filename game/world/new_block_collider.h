// The trigger of a block: the first time the player reaches it, one more block
// is laid at the end of the corridor.
#pragma once

#include "platform/contacts/trigger_shape.h"
#include "platform/core/fields.h"

namespace game {

class NewBlockCollider : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<NewBlockCollider>& f) { f.Value("triggered", &NewBlockCollider::triggered); }
  void OnContactBegin(const gl::Contact& contact) override;

  bool triggered = false;
};

}  // namespace game
