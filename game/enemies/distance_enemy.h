// A ranged enemy: comes on from behind the player, sprints until it is on
// screen, then keeps pace and shoots; beside a player who stands it stands too
// and attacks from there. Killed, it slides to a halt and is removed.
//
// Easy to break: it keeps pace with the player's run speed, not with its
// double speed, and a ranged enemy that falls off the left edge sprints back
// and waits half its shot time again before shooting.
#pragma once

#include <vector>

#include "game/enemies/enemy.h"
#include "platform/anim/animation.h"
#include "platform/core/fields.h"
#include "platform/core/sprite_renderer.h"

namespace gl {
class AudioSource;
class Camera;
}  // namespace gl

namespace game {

class PlayerManager;

class DistanceEnemy : public gl::Behaviour, public Killable {
 public:
  static void Describe(gl::Fields<DistanceEnemy>& f);
  void OnStart() override;
  void OnFrame() override;

  // One shot; the frame update calls it, and so may the standing attack's animation.
  void Attack();
  void Death() override;
  void DropItem();

  float currentSpeed() const { return currentSpeed_; }
  bool canAttack() const { return canAttack_; }
  float isAttacking() const { return isAttacking_; }
  bool dead() const { return dead_; }
  bool isIdle() const { return isIdle_; }

  // --- tuning, set by the template ---
  gl::Ref<gl::SpriteRenderer> art;
  float screenOffset = 0;
  gl::TemplateRef bulletPrefab;
  gl::Ref<gl::Object> bulletSpawnTransform;
  gl::Ref<gl::Object> ShootEffectPos;
  gl::TemplateRef ShootEffect;
  float attackingTime = 2;
  float deathStopTime = 0.25f;
  float totalDeathTime = 0.6f;
  float standingAttackTime = 5;  // seconds between standing attacks
  std::vector<gl::TemplateRef> dropsPrefabs;
  float dropY = 0;
  gl::Ref<gl::AudioSource> deathAudio;
  bool playShootSound = false;
  gl::Ref<gl::AudioSource> shootSound;
  int enemyTypeID = 1;

 private:
  gl::TimedTask DestroyShootEffect(gl::Ref<gl::Object> effect);
  gl::TimedTask DeathCoro();
  bool PlayerAlive() const;

  gl::Ref<gl::Animator> anim_;
  gl::Ref<PlayerManager> player_;
  gl::Ref<gl::Camera> cam_;
  float currentSpeed_ = 0;
  bool canAttack_ = false;
  float isAttacking_ = 0;
  bool dead_ = false;
  bool isIdle_ = false;
};

}  // namespace game
