#include "game/world/big_monster_manager.h"

#include "game/player/player_manager.h"
#include "platform/core/scene.h"

namespace game {

namespace {
// How far behind the monster's front its in-view test looks.
constexpr float kViewTestOffset = 2;
// Fallen back this much past its roar distance, it may roar again.
constexpr float kRoarRearm = 3;
}  // namespace

void BigMonsterManager::Describe(gl::Fields<BigMonsterManager>& f) {
  f.Ref("cam", &BigMonsterManager::cam).Required();
  f.Ref("player", &BigMonsterManager::player).Required();
  f.Value("startingSpeed", &BigMonsterManager::startingSpeed);
  f.Value("speedMultiplier", &BigMonsterManager::speedMultiplier);
  f.Value("nearDistance", &BigMonsterManager::nearDistance);
  f.Value("catchDistance", &BigMonsterManager::catchDistance);
  f.Value("accelerationDecayTime", &BigMonsterManager::accelerationDecayTime);
  f.Ref("roarSource", &BigMonsterManager::roarSource).Required();
  f.Value("roarDistance", &BigMonsterManager::roarDistance);
  f.State("currentSpeed", &BigMonsterManager::currentSpeed_);
  f.State("init", &BigMonsterManager::init_);
  f.State("roared", &BigMonsterManager::roared_);
  f.State("startGap", &BigMonsterManager::startGap_);
  f.State("startAcceleration", &BigMonsterManager::startAcceleration_);
}

void BigMonsterManager::Init(float factor) {
  init_ = true;
  startingSpeed *= factor;
  currentSpeed_ = startingSpeed;
  startGap_ = player->object().Position().x - object().Position().x;
  startAcceleration_ = speedMultiplier;
}

void BigMonsterManager::BackToStartGap() {
  if (!init_) return;
  gl::Vec3 at = object().Position();
  at.x = player->object().Position().x - startGap_;
  object().SetPosition(at);  // its run position follows from here
  currentSpeed_ = startingSpeed;
  speedMultiplier = startAcceleration_;
  roared_ = false;
}

void BigMonsterManager::OnFrame() {
  // 1. Nothing until the player's set-up has started the chase.
  if (!init_) return;
  const float dt = scene().FrameTime();
  gl::Object& self = object();
  // 2. Move right.
  runX_.Advance(self, static_cast<double>(currentSpeed_) * dt);
  // 3. After the player's death: walk on until the point behind the monster is in view.
  if (player->health() <= 0) {
    gl::Vec3 behind = self.Position();
    behind.x -= kViewTestOffset;
    if (cam->WorldToViewport(behind).x > 0) currentSpeed_ = 0;
    return;
  }
  // 4. Far: keep the player's pace. Near: accelerate, the acceleration decaying.
  float d = gl::Distance(player->object().Position(), self.Position());
  if (d > nearDistance) {
    currentSpeed_ = player->currentSpeed();
  } else {
    currentSpeed_ += dt * speedMultiplier;
    speedMultiplier += dt * (speedMultiplier / -accelerationDecayTime);
  }
  // It roars as it closes in, so the player hears it before it is on them.
  if (!roared_ && d < roarDistance) {
    roared_ = true;
    roarSource->Play();
  } else if (d > roarDistance + kRoarRearm) {
    roared_ = false;
  }
  // 5. Caught.
  if (gl::Distance(player->object().Position(), self.Position()) < catchDistance)
    player->TakeHit({HitKind::Monster, object().name()});
}

}  // namespace game
