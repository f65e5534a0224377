#include "game/world/big_monster_manager.h"

#include "game/player/player_manager.h"
#include "platform/core/scene.h"

namespace game {

namespace {
// Closer than this the monster stops copying the player's pace.
constexpr float kNearDistance = 125;
// Closer than this the player is caught.
constexpr float kCatchDistance = 3;
// How far behind the monster's front its in-view test looks.
constexpr float kViewTestOffset = 2;
}  // namespace

void BigMonsterManager::Describe(gl::Fields<BigMonsterManager>& f) {
  f.Ref("cam", &BigMonsterManager::cam);
  f.Ref("player", &BigMonsterManager::player);
  f.Value("startingSpeed", &BigMonsterManager::startingSpeed);
  f.Value("speedMultiplier", &BigMonsterManager::speedMultiplier);
  f.Value("currentSpeed", &BigMonsterManager::currentSpeed);
  f.Value("init", &BigMonsterManager::init);
}

void BigMonsterManager::Init(float factor) {
  init = true;
  startingSpeed *= factor;
  currentSpeed = startingSpeed;
}

void BigMonsterManager::OnFrame() {
  // 1. Nothing until the player's set-up has started the chase.
  if (!init || !player) return;
  const float dt = scene().FrameTime();
  gl::Object& self = object();
  // 2. Move right.
  gl::Vec3 at = self.Position();
  at.x += currentSpeed * dt;
  self.SetPosition(at);
  // 3. After the player's death: walk on until the point behind the monster is in view.
  if (player->health <= 0) {
    gl::Vec3 behind = self.Position();
    behind.x -= kViewTestOffset;
    if (cam && cam->WorldToViewport(behind).x > 0) currentSpeed = 0;
    return;
  }
  // 4. Far: keep the player's pace. Near: accelerate, the acceleration decaying over 15 s.
  float d = gl::Distance(player->object().Position(), self.Position());
  if (d > kNearDistance) {
    currentSpeed = player->currentSpeed;
  } else {
    currentSpeed += dt * speedMultiplier;
    speedMultiplier += dt * (speedMultiplier / -15.0f);
  }
  // 5. Caught.
  if (gl::Distance(player->object().Position(), self.Position()) < kCatchDistance) player->RemoveAllHealth();
}

}  // namespace game
