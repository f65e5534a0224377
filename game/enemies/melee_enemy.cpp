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
// Where a holder is drawn: over the player it holds, and behind everything once dead.
constexpr int kOverPlayerOrder = 51;
constexpr int kBehindOrder = -51;

// A member of the base as a member of the kind being described.
template <class T, class M, class B>
M T::*As(M B::*m) {
  return static_cast<M T::*>(m);
}
}  // namespace

template <class T>
void MeleeEnemy::DescribeCommon(gl::Fields<T>& f) {
  DescribeEnemy(f);
  f.Value("direction", As<T>(&MeleeEnemy::direction));
  f.Value("minDistanceForAttackLeft", As<T>(&MeleeEnemy::minDistanceForAttackLeft));
  f.Value("minDistanceForAttackRight", As<T>(&MeleeEnemy::minDistanceForAttackRight));
  f.Value("speedMultiplier", As<T>(&MeleeEnemy::speedMultiplier));
  f.Value("attackingTime", As<T>(&MeleeEnemy::attackingTime));
  f.Value("firstStrike", As<T>(&MeleeEnemy::firstStrike)).Required();
  f.Value("removedPastLeftEdge", As<T>(&MeleeEnemy::removedPastLeftEdge)).Required();
  f.Value("deadRemovedPastLeftEdge", As<T>(&MeleeEnemy::deadRemovedPastLeftEdge)).Required();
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

void MeleeEnemy::Describe(gl::Fields<MeleeEnemy>& f) { DescribeCommon(f); }

void SmallSpiderMelee::Describe(gl::Fields<SmallSpiderMelee>& f) {
  DescribeCommon(f);
  f.Value("heldPlayerSpeed", &SmallSpiderMelee::heldPlayerSpeed);
}

void MeleeEnemy::OnStart() {
  // 1. What its maker handed it; its own animation, running.
  CorridorEnemy::OnStart();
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
  const float v = player().currentSpeed();
  return v * speedMultiplier - (direction != 1 ? v : 0);
}

float SmallSpiderMelee::OutOfReachSpeed() const {
  return player().numsStopping() > 0 ? heldPlayerSpeed : MeleeEnemy::OutOfReachSpeed();
}

void MeleeEnemy::OnFrame() {
  PlayerManager& p = player();
  const float dt = scene().FrameTime();
  // 1. Strike countdown.
  if (isAttacking_ > 0) isAttacking_ -= dt;
  // 2. Move along its side.
  object().Translate({currentSpeed_ * dt * static_cast<float>(direction), 0, 0});
  // 3. The speed: stop for a dead player or a dead self, else run or grab.
  if (!PlayerAlive()) {
    if (currentSpeed_ > 0) Trigger("Idle");
    currentSpeed_ = 0;
  } else if (dead_) {
    currentSpeed_ = 0;
  } else {
    const float d = std::fabs(object().Position().x - p.object().Position().x);
    if (d > minDistanceForAttack_) {
      currentSpeed_ = OutOfReachSpeed();
      canAttack_ = false;
    } else if (!onPlayer_) {
      p.StopPlayer();
      grabAudio->Play();
      art->layer = "Player";
      art->order = kOverPlayerOrder;
      if (currentSpeed_ > 0) Trigger("Idle");
      currentSpeed_ = 0;
      onPlayer_ = true;
      if (!canAttack_) isAttacking_ = firstStrike;
      canAttack_ = true;
    }
  }
  // 4. Strike.
  if (canAttack_ && isAttacking_ <= 0 && !dead_ && PlayerAlive()) Attack();
  // 5. Gone once far enough past the left edge; a dead one sooner.
  float offset = removedPastLeftEdge;
  if (dead_) {
    offset = deadRemovedPastLeftEdge;
    if (anim_ && anim_->CurrentStateName() != "Death") Trigger("Death");
  }
  if (PastLeftEdge(offset)) scene().Destroy(object());
}

void MeleeEnemy::Attack() {
  isAttacking_ = attackingTime;
  Trigger("Attack");
}

void MeleeEnemy::DealDamageToPlayer() {
  // The strike's blow, called by its animation.
  if (dead_) return;
  strikeAudio->Play();
  player().TakeHit({HitKind::Melee, object().name(), direction});
}

void MeleeEnemy::Release() {
  if (!onPlayer_) return;
  onPlayer_ = false;
  player().ResumePlayer();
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
  if (PlayerAlive()) deathAudio->Play();
  Trigger("Death");
  DropItem();
}

void MeleeEnemy::OnDestroyed() {
  // Removed while holding (the corridor moved on, the scene was cleared): the
  // grab goes with it.
  Release();
}

}  // namespace game
