#include "game/enemies/melee_enemy.h"

#include <cmath>

#include "game/enemies/small_spider_melee.h"
#include "game/player/player_manager.h"
#include "platform/audio/audio.h"
#include "platform/camera/camera.h"
#include "platform/contacts/trigger_shape.h"
#include "platform/core/scene.h"

namespace game {

namespace {
// The rules of a grab, the same for every melee enemy.
constexpr float kAliveRemovalOffset = 40;  // a living enemy this far past the left edge is gone
constexpr float kDeadRemovalOffset = 5;
constexpr float kFirstStrike = 0.1f;  // seconds from the grab to the first strike
constexpr int kOverPlayerOrder = 51;
constexpr int kBehindOrder = -51;

// A member of the base as a member of the kind being described.
template <class T, class M>
M T::*As(M MeleeEnemy::*m) {
  return static_cast<M T::*>(m);
}
}  // namespace

template <class T>
void MeleeEnemy::DescribeCommon(gl::Fields<T>& f) {
  f.Ref("art", As<T>(&MeleeEnemy::art)).Required();
  f.Value("direction", As<T>(&MeleeEnemy::direction));
  f.Value("minDistanceForAttackLeft", As<T>(&MeleeEnemy::minDistanceForAttackLeft));
  f.Value("minDistanceForAttackRight", As<T>(&MeleeEnemy::minDistanceForAttackRight));
  f.Value("speedMultiplier", As<T>(&MeleeEnemy::speedMultiplier));
  f.Value("attackingTime", As<T>(&MeleeEnemy::attackingTime));
  f.Ref("deathAudio", As<T>(&MeleeEnemy::deathAudio)).Required();
  f.Ref("grabAudio", As<T>(&MeleeEnemy::grabAudio)).Required();
  f.Ref("strikeAudio", As<T>(&MeleeEnemy::strikeAudio)).Required();
  f.Operation("DealDamageToPlayer", static_cast<void (T::*)()>(&MeleeEnemy::DealDamageToPlayer));
  f.State("currentSpeed", As<T>(&MeleeEnemy::currentSpeed_));
  f.State("minDistanceForAttack", As<T>(&MeleeEnemy::minDistanceForAttack_));
  f.State("canAttack", As<T>(&MeleeEnemy::canAttack_));
  f.State("isAttacking", As<T>(&MeleeEnemy::isAttacking_));
  f.State("dead", As<T>(&MeleeEnemy::dead_));
  f.State("onPlayer", As<T>(&MeleeEnemy::onPlayer_));
}

void MeleeEnemy::Describe(gl::Fields<MeleeEnemy>& f) {
  DescribeCommon(f);
  f.Value("dropsPrefabs", &MeleeEnemy::dropsPrefabs);
  f.Value("dropY", &MeleeEnemy::dropY);
}

void SmallSpiderMelee::Describe(gl::Fields<SmallSpiderMelee>& f) {
  DescribeCommon(f);
  f.Value("heldPlayerSpeed", &SmallSpiderMelee::heldPlayerSpeed);
}

void MeleeEnemy::OnStart() {
  // 1. Its own animation, running; the player and the camera are found as
  //    objects made at run time find them.
  anim_ = object().Get<gl::Animator>();
  if (anim_) anim_->SetTrigger("Run");
  gl::Object* p = scene().FindWithTag("Player");
  player_ = p ? p->Get<PlayerManager>() : nullptr;
  cam_ = gl::Camera::Main(scene());
  // 2. Facing its way, with the reach of its side.
  if (MirrorsByDirection()) {
    gl::Vec3 s = object().localScale();
    object().SetLocalScale({s.x * static_cast<float>(direction), s.y, s.z});
  }
  minDistanceForAttack_ = direction == 1 ? minDistanceForAttackLeft : minDistanceForAttackRight;
}

float MeleeEnemy::OutOfReachSpeed() const {
  // From behind it outruns the player at m v; from ahead it closes at m v
  // while the player runs into it.
  const float v = player_->currentSpeed();
  return v * speedMultiplier - (direction != 1 ? v : 0);
}

float SmallSpiderMelee::OutOfReachSpeed() const {
  return player().numsStopping() > 0 ? heldPlayerSpeed : MeleeEnemy::OutOfReachSpeed();
}

void MeleeEnemy::OnFrame() {
  if (!player_) return;
  const float dt = scene().FrameTime();
  // 1. Strike countdown.
  if (isAttacking_ > 0) isAttacking_ -= dt;
  // 2. Move along its side.
  object().Translate({currentSpeed_ * dt * static_cast<float>(direction), 0, 0});
  // 3. The speed: stop for a dead player or a dead self, else run or grab.
  if (player_->health() < 1) {
    if (currentSpeed_ > 0 && anim_) anim_->SetTrigger("Idle");
    currentSpeed_ = 0;
  } else if (dead_) {
    currentSpeed_ = 0;
  } else {
    const float d = std::fabs(object().Position().x - player_->object().Position().x);
    if (d > minDistanceForAttack_) {
      currentSpeed_ = OutOfReachSpeed();
      canAttack_ = false;
    } else if (!onPlayer_) {
      player_->StopPlayer();
      grabAudio->Play();
      art->layer = "Player";
      art->order = kOverPlayerOrder;
      if (currentSpeed_ > 0 && anim_) anim_->SetTrigger("Idle");
      currentSpeed_ = 0;
      onPlayer_ = true;
      if (!canAttack_) isAttacking_ = kFirstStrike;
      canAttack_ = true;
    }
  }
  // 4. Strike.
  if (canAttack_ && isAttacking_ <= 0 && !dead_ && player_->health() >= 1) Attack();
  // 5. Gone once far enough past the left edge; a dead one sooner.
  float offset = kAliveRemovalOffset;
  if (dead_) {
    offset = kDeadRemovalOffset;
    if (anim_ && anim_->CurrentStateName() != "Death") anim_->SetTrigger("Death");
  }
  gl::Vec3 at = object().Position();
  at.x += offset;
  if (cam_ && cam_->WorldToViewport(at).x <= 0) scene().Destroy(object());
}

void MeleeEnemy::Attack() {
  isAttacking_ = attackingTime;
  if (anim_) anim_->SetTrigger("Attack");
}

void MeleeEnemy::DealDamageToPlayer() {
  // The strike's blow, called by its animation.
  if (dead_ || !player_) return;
  strikeAudio->Play();
  player_->TakeHit({HitKind::Melee, object().name(), direction});
}

void MeleeEnemy::Release() {
  if (!onPlayer_) return;
  onPlayer_ = false;
  if (player_) player_->ResumePlayer();
}

void MeleeEnemy::Death() {
  // 1. Dead, and the player free of this enemy's grab.
  dead_ = true;
  Release();
  // 2. No further contact reaches it; it sinks behind.
  if (auto* shape = object().Get<gl::TriggerShape>()) scene().Destroy(*shape);
  art->layer = "Enemy";
  art->order = kBehindOrder;
  // 3. Its cry, unless the player is dead; its fall; its loot.
  if (player_ && player_->health() >= 1) deathAudio->Play();
  if (anim_) anim_->SetTrigger("Death");
  DropItem();
}

void MeleeEnemy::DropItem() {
  scene().Channel<EnemyDied>().Raise({object().Position(), dropsPrefabs, dropY});
}

void MeleeEnemy::OnDestroyed() {
  // Removed while holding (the corridor moved on, the scene was cleared): the
  // grab goes with it.
  Release();
}

}  // namespace game
