// A ranged enemy: comes on from behind the player, sprints until it is on
// screen, then keeps pace and shoots; beside a player who stands it stands too
// and attacks from there. Killed, it slides to a halt and is removed.
//
// Easy to break: it keeps pace with the player's run speed, not with its
// double speed, and a ranged enemy that falls off the left edge sprints back
// and waits half its shot time again before shooting.
#pragma once

#include "game/enemies/corridor_enemy.h"
#include "platform/core/template_of.h"

namespace game {

class Bullet;

class DistanceEnemy : public CorridorEnemy {
 public:
  static void Describe(gl::Fields<DistanceEnemy>& f);
  void OnFrame() override;

  // One shot; the frame update calls it, and so may the standing attack's animation.
  void Attack();
  void Death() override;

  bool isIdle() const { return isIdle_; }

  // --- tuning, set by the template ---
  float screenOffset = 0;
  gl::TemplateOf<Bullet> bulletPrefab;
  gl::Ref<gl::Object> bulletSpawnTransform;
  gl::Ref<gl::Object> ShootEffectPos;
  gl::TemplateRef ShootEffect;
  float attackingTime = 2;
  float deathStopTime = 0.25f;
  float totalDeathTime = 0.6f;
  float standingAttackTime = 5;  // seconds between standing attacks
  float firstStandingWait = 0;    // added to the shot time before the first standing attack
  float aimTime = 0;              // running, its "Attack" pose shows this long before the shot leaves
  float sprintFactor = 1;         // off screen it runs at this many times the player's speed
  float deathSlowdown = 0;        // killed, it slows by this many units a second, every second, past 0 too
  float removedPastLeftEdge = 0;  // this far past the left edge it is gone
  float shootEffectTime = 0;      // seconds the muzzle effect shows
  bool playShootSound = false;
  gl::Ref<gl::AudioSource> shootSound;
  int enemyTypeID = 1;

 private:
  gl::TimedTask DestroyShootEffect(gl::Ref<gl::Object> effect);
  gl::TimedTask DeathCoro();

  bool isIdle_ = false;
};

}  // namespace game
