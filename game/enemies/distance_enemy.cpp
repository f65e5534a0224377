#include "game/enemies/distance_enemy.h"

#include <algorithm>

#include "game/enemies/bullet.h"
#include "game/player/player_manager.h"
#include "platform/audio/audio.h"
#include "platform/camera/camera.h"
#include "platform/core/scene.h"

namespace game {


void DistanceEnemy::Describe(gl::Fields<DistanceEnemy>& f) {
  DescribeEnemy(f);
  f.Value("screenOffset", &DistanceEnemy::screenOffset);
  f.Value("bulletPrefab", &DistanceEnemy::bulletPrefab).Required();
  f.Ref("bulletSpawnTransform", &DistanceEnemy::bulletSpawnTransform).Required();
  f.Ref("ShootEffectPos", &DistanceEnemy::ShootEffectPos);  // optional, with ShootEffect: a muzzle effect
  f.Value("ShootEffect", &DistanceEnemy::ShootEffect);
  f.Value("attackingTime", &DistanceEnemy::attackingTime);
  f.Value("deathStopTime", &DistanceEnemy::deathStopTime);
  f.Value("totalDeathTime", &DistanceEnemy::totalDeathTime);
  f.Value("standingAttackTime", &DistanceEnemy::standingAttackTime);
  f.Value("firstStandingWait", &DistanceEnemy::firstStandingWait).Required();
  f.Value("aimTime", &DistanceEnemy::aimTime).Required();
  f.Value("sprintFactor", &DistanceEnemy::sprintFactor).Required();
  f.Value("deathSlowdown", &DistanceEnemy::deathSlowdown).Required();
  f.Value("removedPastLeftEdge", &DistanceEnemy::removedPastLeftEdge).Required();
  f.Value("shootEffectTime", &DistanceEnemy::shootEffectTime).Required();
  f.Value("playShootSound", &DistanceEnemy::playShootSound);
  f.Ref("shootSound", &DistanceEnemy::shootSound);  // optional
  f.Value("enemyTypeID", &DistanceEnemy::enemyTypeID);
  f.Operation("Attack", &DistanceEnemy::Attack);
  f.State("currentSpeed", static_cast<float DistanceEnemy::*>(&DistanceEnemy::currentSpeed_));
  f.State("canAttack", static_cast<bool DistanceEnemy::*>(&DistanceEnemy::canAttack_));
  f.State("isAttacking", static_cast<float DistanceEnemy::*>(&DistanceEnemy::isAttacking_));
  f.State("dead", static_cast<bool DistanceEnemy::*>(&DistanceEnemy::dead_));
  f.State("isIdle", &DistanceEnemy::isIdle_);
}

void DistanceEnemy::OnFrame() {
  const float dt = scene().FrameTime();
  // 1. Shot countdown.
  if (isAttacking_ > 0) isAttacking_ -= dt;
  // 2. Move right by its speed.
  object().Translate({currentSpeed_ * dt, 0, 0});
  // 3. The speed.
  const float v = player().currentSpeed();
  if (!PlayerAlive()) {
    if (currentSpeed_ > 0) Trigger("Idle");
    currentSpeed_ = 0;
  } else if (dead_) {
    currentSpeed_ -= deathSlowdown * dt;
  } else {
    if (PastLeftEdge(screenOffset)) {
      // Not on screen yet: sprint.
      if (currentSpeed_ == 0) Trigger("Run");
      currentSpeed_ = v * sprintFactor;
      isIdle_ = false;
      canAttack_ = false;
    } else if (player().numsStopping() < 1) {
      // Beside a running player: keep pace.
      if (currentSpeed_ == 0) Trigger("Run");
      currentSpeed_ = v;
      isIdle_ = false;
      if (!canAttack_) isAttacking_ = attackingTime / 2;
      canAttack_ = true;
    } else {
      // Beside a player who stands: stand too.
      if (currentSpeed_ > 0) Trigger("Idle");
      currentSpeed_ = 0;
      isIdle_ = true;
      if (!canAttack_) isAttacking_ = attackingTime + firstStandingWait;
      canAttack_ = true;
    }
  }
  // 4. Attack: its "Attack" pose aims and its clip fires the shot, so a player
  //    sees every shot coming. Running, the pose starts early enough to keep the cadence.
  if (canAttack_ && !dead_ && PlayerAlive()) {
    if (isIdle_ && isAttacking_ <= 0) {
      Trigger("Attack");
      isAttacking_ = standingAttackTime;
    } else if (!isIdle_ && isAttacking_ <= aimTime) {
      Trigger("Attack");
      isAttacking_ = attackingTime;
    }
  }
  // 5. Gone once far enough past the left edge.
  if (PastLeftEdge(removedPastLeftEdge)) scene().Destroy(object());
}

void DistanceEnemy::Attack() {
  // 1. The next shot's wait; a standing attack's own wait is the longer one.
  isAttacking_ = isIdle_ ? std::max(isAttacking_, attackingTime) : attackingTime;
  // 2. The muzzle effect, where the kind has one, moves with the enemy and goes shortly.
  if (ShootEffect && ShootEffectPos && art->object().parent()) {
    gl::Object& effect = *scene().Instantiate(*ShootEffect, *art->object().parent());
    effect.SetPosition(ShootEffectPos->Position());
    StartTask(DestroyShootEffect(&effect));
  }
  // 3. Heard only while the player lives.
  if (playShootSound && shootSound && PlayerAlive()) shootSound->Play();
  // 4. The bullet carries this enemy's speed and mark.
  gl::Make(scene(), bulletPrefab, bulletSpawnTransform->Position(), bulletSpawnTransform->Rotation()).InitializeBullet(-1, currentSpeed_, enemyTypeID, 0, {});
  // 5. Running, it runs on once the shot is away.
  if (!isIdle_) Trigger("Run");
}

gl::TimedTask DistanceEnemy::DestroyShootEffect(gl::Ref<gl::Object> effect) {
  co_await gl::Wait(shootEffectTime);
  if (effect) scene().Destroy(*effect);
}

void DistanceEnemy::Death() {
  // A dying enemy is not killed twice: one cry, one fall, one drop.
  if (dead_) return;
  // 1. Dead; its cry unless the player is dead; its fall.
  dead_ = true;
  if (PlayerAlive()) deathAudio->Play();
  Trigger("Death");
  // 2. It slides, stops, and is removed.
  StartTask(DeathCoro());
  // 3. Its loot.
  DropItem();
}

gl::TimedTask DistanceEnemy::DeathCoro() {
  // 1. Slide a moment, then stand.
  co_await gl::Wait(deathStopTime);
  currentSpeed_ = 0;
  // 2. Removed a little later; a body stays while the player is dead.
  co_await gl::Wait(totalDeathTime);
  if (PlayerAlive()) scene().Destroy(object());
}

}  // namespace game
