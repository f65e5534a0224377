#include "game/enemies/distance_enemy.h"

#include <algorithm>

#include "game/enemies/bullet.h"
#include "game/player/player_manager.h"
#include "platform/audio/audio.h"
#include "platform/camera/camera.h"
#include "platform/core/scene.h"

namespace game {

namespace {
constexpr float kSprintFactor = 3;         // off screen it runs at three times the player's speed
constexpr float kDeathSlowdown = 3;        // units per second per second, past 0 too
constexpr float kRemovalOffset = 23;       // this far past the left edge it is gone
constexpr float kFirstStandingWait = 0.5f; // added to the shot time before the first standing attack
constexpr double kShootEffectTime = 0.2;
}  // namespace

void DistanceEnemy::Describe(gl::Fields<DistanceEnemy>& f) {
  f.Ref("art", &DistanceEnemy::art).Required();
  f.Value("screenOffset", &DistanceEnemy::screenOffset);
  f.Value("bulletPrefab", &DistanceEnemy::bulletPrefab).Required();
  f.Ref("bulletSpawnTransform", &DistanceEnemy::bulletSpawnTransform).Required();
  f.Ref("ShootEffectPos", &DistanceEnemy::ShootEffectPos);
  f.Value("ShootEffect", &DistanceEnemy::ShootEffect);
  f.Value("attackingTime", &DistanceEnemy::attackingTime);
  f.Value("deathStopTime", &DistanceEnemy::deathStopTime);
  f.Value("totalDeathTime", &DistanceEnemy::totalDeathTime);
  f.Value("standingAttackTime", &DistanceEnemy::standingAttackTime);
  f.Value("dropsPrefabs", &DistanceEnemy::dropsPrefabs);
  f.Value("dropY", &DistanceEnemy::dropY);
  f.Ref("deathAudio", &DistanceEnemy::deathAudio).Required();
  f.Value("playShootSound", &DistanceEnemy::playShootSound);
  f.Ref("shootSound", &DistanceEnemy::shootSound);
  f.Value("enemyTypeID", &DistanceEnemy::enemyTypeID);
  f.Operation("Attack", &DistanceEnemy::Attack);
  f.State("currentSpeed", &DistanceEnemy::currentSpeed_);
  f.State("canAttack", &DistanceEnemy::canAttack_);
  f.State("isAttacking", &DistanceEnemy::isAttacking_);
  f.State("dead", &DistanceEnemy::dead_);
  f.State("isIdle", &DistanceEnemy::isIdle_);
}

void DistanceEnemy::OnStart() {
  anim_ = object().Get<gl::Animator>();
  if (anim_) anim_->SetTrigger("Run");
  gl::Object* p = scene().FindWithTag("Player");
  player_ = p ? p->Get<PlayerManager>() : nullptr;
  cam_ = gl::Camera::Main(scene());
}

bool DistanceEnemy::PlayerAlive() const { return player_ && player_->health() >= 1; }

void DistanceEnemy::OnFrame() {
  if (!player_ || !cam_) return;
  const float dt = scene().FrameTime();
  // 1. Shot countdown.
  if (isAttacking_ > 0) isAttacking_ -= dt;
  // 2. Move right by its speed.
  object().Translate({currentSpeed_ * dt, 0, 0});
  // 3. The speed.
  const float v = player_->currentSpeed();
  if (player_->health() < 1) {
    if (currentSpeed_ > 0 && anim_) anim_->SetTrigger("Idle");
    currentSpeed_ = 0;
  } else if (dead_) {
    currentSpeed_ -= kDeathSlowdown * dt;
  } else {
    gl::Vec3 at = object().Position();
    at.x += screenOffset;
    if (cam_->WorldToViewport(at).x <= 0) {
      // Not on screen yet: sprint.
      if (currentSpeed_ == 0 && anim_) anim_->SetTrigger("Run");
      currentSpeed_ = v * kSprintFactor;
      isIdle_ = false;
      canAttack_ = false;
    } else if (player_->numsStopping() < 1) {
      // Beside a running player: keep pace.
      if (currentSpeed_ == 0 && anim_) anim_->SetTrigger("Run");
      currentSpeed_ = v;
      isIdle_ = false;
      if (!canAttack_) isAttacking_ = attackingTime / 2;
      canAttack_ = true;
    } else {
      // Beside a player who stands: stand too.
      if (currentSpeed_ > 0 && anim_) anim_->SetTrigger("Idle");
      currentSpeed_ = 0;
      isIdle_ = true;
      if (!canAttack_) isAttacking_ = attackingTime + kFirstStandingWait;
      canAttack_ = true;
    }
  }
  // 4. Shoot, or attack from standing (its animation fires the shot).
  if (canAttack_ && isAttacking_ <= 0 && !dead_ && player_->health() >= 1) {
    if (isIdle_) {
      if (anim_) anim_->SetTrigger("Attack");
      isAttacking_ = standingAttackTime;
    } else {
      Attack();
    }
  }
  // 5. Gone once far enough past the left edge.
  gl::Vec3 at = object().Position();
  at.x += kRemovalOffset;
  if (cam_->WorldToViewport(at).x <= 0) scene().Destroy(object());
}

void DistanceEnemy::Attack() {
  // 1. The next shot's wait; a standing attack's own wait is the longer one.
  isAttacking_ = isIdle_ ? std::max(isAttacking_, attackingTime) : attackingTime;
  // 2. The muzzle effect moves with the enemy and goes shortly.
  if (ShootEffect && art && art->object().parent() && ShootEffectPos) {
    gl::Object* effect = scene().Instantiate(*ShootEffect, *art->object().parent());
    if (effect) {
      effect->SetPosition(ShootEffectPos->Position());
      StartTask(DestroyShootEffect(effect));
    }
  }
  // 3. Heard only while the player lives.
  if (playShootSound && shootSound && PlayerAlive()) shootSound->Play();
  // 4. The bullet carries this enemy's speed and mark.
  gl::Object* bullet =
      scene().Instantiate(*bulletPrefab, bulletSpawnTransform->Position(), bulletSpawnTransform->Rotation());
  if (auto* b = bullet ? bullet->Get<Bullet>() : nullptr) b->InitializeBullet(-1, currentSpeed_, enemyTypeID, 0, {});
}

gl::TimedTask DistanceEnemy::DestroyShootEffect(gl::Ref<gl::Object> effect) {
  co_await gl::Wait(kShootEffectTime);
  if (effect) scene().Destroy(*effect);
}

void DistanceEnemy::Death() {
  // A dying enemy is not killed twice: one cry, one fall, one drop.
  if (dead_) return;
  // 1. Dead; its cry unless the player is dead; its fall.
  dead_ = true;
  if (PlayerAlive()) deathAudio->Play();
  if (anim_) anim_->SetTrigger("Death");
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

void DistanceEnemy::DropItem() {
  scene().Channel<EnemyDied>().Raise({object().Position(), dropsPrefabs, dropY});
}

}  // namespace game
