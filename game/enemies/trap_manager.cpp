#include "game/enemies/trap_manager.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "game/player/player_manager.h"
#include "platform/contacts/trigger_shape.h"
#include "platform/core/scene.h"

namespace game {

namespace {
// The rules of every trap.
constexpr float kRemovalOffset = 5;  // a trap this far past the left edge is gone
constexpr float kOpenDistance = 5;   // a trap that opens does so when the player is nearer than this
}  // namespace

void TrapManager::Describe(gl::Fields<TrapManager>& f) {
  f.Ref("sound", &TrapManager::sound);
  // "type" names the behaviour in a document, so the kind of trap is "trapType" there.
  f.Value("trapType", &TrapManager::type).Required();
  f.Value("immunityItem", &TrapManager::immunityItem);
  f.Value("opensNear", &TrapManager::opensNear);
  f.Operation("PlaySound", &TrapManager::PlaySound);
  f.State("used", &TrapManager::used_);
  f.State("activated", &TrapManager::activated_);
  f.State("sprung", &TrapManager::sprung_);
}

void TrapManager::Meet(PlayerManager& player, gl::Camera& cam) {
  player_ = &player;
  cam_ = &cam;
}

void TrapManager::OnStart() {
  if (!player_ || !cam_)
    throw std::logic_error(object().name() + ": a trap made without the player and the camera (its maker hands them over)");
  anim_ = object().Get<gl::Animator>();
}

void TrapManager::OnFrame() {
  // 1. Well behind the left edge: gone (the rest of this frame still runs).
  gl::Vec3 at = object().Position();
  if (cam_->WorldToViewport({at.x + kRemovalOffset, at.y, at.z}).x <= 0) scene().Destroy(object());
  // 2. A trap that opens does so once, as the player comes near (depth counts too).
  if (!opensNear || activated_) return;
  const gl::Vec3 p = player_->object().Position();
  const float dx = at.x - p.x, dy = at.y - p.y, dz = at.z - p.z;
  if (std::sqrt(dx * dx + dy * dy + dz * dz) < kOpenDistance) {
    activated_ = true;
    if (anim_) anim_->SetTrigger("Open");
  }
}

void TrapManager::OnContactBegin(const gl::Contact& contact) {
  // Only the player's shape is in a trap's mask.
  auto* player = contact.other.Get<PlayerManager>();
  if (!player || used_) return;
  if (!sprung_ && player->health() >= 1) {
    sprung_ = true;
    if (anim_) anim_->SetTrigger("Spring");
  }
  // Only a wound spends the trap: a blow the first-hit protection took, an
  // immune player, a dodge or invulnerability all leave it armed.
  if (player->TakeHit({HitKind::Trap, type, 1, immunityItem}) == HitOutcome::Struck) used_ = true;
}

void TrapManager::PlaySound() {
  if (sound) sound->Play();
}

}  // namespace game
