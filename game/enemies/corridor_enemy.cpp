/*
 * Sets up corridor enemies and gives them their left-edge test and loot drop. MakeEnemy calls Meet
 * right after instantiating, because OnStart throws without the player and camera and the later
 * checks dereference both. Dismiss and DropItem share a flag that separates a removal from a kill.
 */
#include "game/enemies/corridor_enemy.h"

#include <stdexcept>
#include <string>

#include "game/player/player_manager.h"
#include "platform/camera/camera.h"
#include "platform/core/scene.h"

namespace game {

void CorridorEnemy::Meet(PlayerManager& player, gl::Camera& cam) {
  player_ = &player;
  cam_ = &cam;
}

CorridorEnemy& MakeEnemy(gl::Scene& scene, const gl::ObjectTemplate& enemy, gl::Vec3 at, PlayerManager& player, gl::Camera& cam) {
  gl::Object* made = scene.Instantiate(enemy, at, 0);
  auto* e = made->Get<CorridorEnemy>();
  if (!e) throw std::logic_error("template \"" + enemy.name + "\" is no corridor enemy");
  e->Meet(player, cam);
  return *e;
}

void CorridorEnemy::OnStart() {
  // 1. Handed over by its maker; an enemy nobody handed anything is a fault of its maker.
  if (!player_ || !cam_)
    throw std::logic_error(object().name() + ": a corridor enemy made without the player and the camera (its maker hands them over)");
  // 2. Its own animation, running.
  anim_ = object().Get<gl::Animator>();
  Trigger("Run");
}

bool CorridorEnemy::PlayerAlive() const { return player_->health() >= 1; }

bool CorridorEnemy::PastLeftEdge(float offset) const {
  gl::Vec3 at = object().Position();
  // A larger offset tolerates more: 1 unit past the edge with offset 2, the tested point is still
  // on screen, so this returns false.
  at.x += offset;
  return cam_->WorldToViewport(at).x <= 0;
}

bool CorridorEnemy::InReach() const { return !PastLeftEdge(inReachPastLeftEdge); }

void CorridorEnemy::Dismiss() {
  if (dead_) return;
  // Set before Death, which may call DropItem before it returns.
  dismissed_ = true;
  Death();
}

void CorridorEnemy::DropItem() {
  if (dismissed_) return;
  scene().Channel<EnemyDied>().Raise({object().Position(), dropsPrefabs, dropY});
}

}  // namespace game
