#include "game/world/new_block_collider.h"

#include "platform/core/scene.h"

namespace game {

void NewBlockCollider::OnContactBegin(const gl::Contact&) {
  // Only the player meets a block's trigger (its mask), and only once counts.
  if (triggered) return;
  triggered = true;
  scene().Channel<BlockReached>().Raise({});
}

}  // namespace game
