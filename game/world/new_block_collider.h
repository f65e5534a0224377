// The trigger of a block: the first time the player reaches it, it says so on
// the scene's channel, and the block spawner lays one more block at the end of
// the corridor.
#pragma once

#include "platform/contacts/trigger_shape.h"
#include "platform/core/fields.h"

namespace game {

// Raised when the player first reaches a block.
struct BlockReached {};

class NewBlockCollider : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<NewBlockCollider>& f) { f.State("triggered", &NewBlockCollider::triggered); }
  void OnContactBegin(const gl::Contact& contact) override;

 private:
  bool triggered = false;
};

}  // namespace game
