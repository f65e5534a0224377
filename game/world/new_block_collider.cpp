#include "game/world/new_block_collider.h"

#include "game/world/block_spawner.h"
#include "platform/core/scene.h"

namespace game {

void NewBlockCollider::OnContactBegin(const gl::Contact& contact) {
  if (!contact.other.CompareTag("Player") || triggered) return;
  triggered = true;
  if (auto* spawner = scene().FindBehaviour<BlockSpawner>()) spawner->CreateBlock();
}

}  // namespace game
