// A melee enemy: runs at the player from behind or from ahead, grabs it when
// in reach (the player stands, so the monster closes in) and strikes until a
// player's bullet kills it. The strike's blow is the animation event
// "DealDamageToPlayer", never a timer here.
//
// Easy to break: a grab is one StopPlayer and must be matched by exactly one
// ResumePlayer, whether the enemy dies or its object is destroyed some other
// way, or the player stands for good.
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

class MeleeEnemy : public gl::Behaviour, public Killable {
 public:
  static void Describe(gl::Fields<MeleeEnemy>& f);
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

  void Attack();
  void DealDamageToPlayer();
  void Death() override;
  // The side it comes from, given by the spawner before its first frame:
  // 1 from behind (moving right), -1 from ahead.
  void SetDirection(int dir) { direction = dir; }

  float currentSpeed() const { return currentSpeed_; }
  bool canAttack() const { return canAttack_; }
  float isAttacking() const { return isAttacking_; }
  bool dead() const { return dead_; }
  bool onPlayer() const { return onPlayer_; }

  // --- tuning, set by the template ---
  gl::Ref<gl::SpriteRenderer> art;
  int direction = 1;
  float minDistanceForAttackLeft = 1;
  float minDistanceForAttackRight = 1;
  float speedMultiplier = 1;
  float attackingTime = 2;
  std::vector<gl::TemplateRef> dropsPrefabs;
  float dropY = 0;
  gl::Ref<gl::AudioSource> deathAudio;
  gl::Ref<gl::AudioSource> grabAudio;    // it takes hold of the player
  gl::Ref<gl::AudioSource> strikeAudio;  // each blow of its strike

 protected:
  template <class T>
  static void DescribeCommon(gl::Fields<T>& f);
  // Where the kinds differ: the small spider is drawn facing its way, keeps
  // coming at a held player, and drops nothing.
  virtual bool MirrorsByDirection() const { return true; }
  virtual float OutOfReachSpeed() const;
  virtual void DropItem();
  PlayerManager& player() const { return *player_; }

 private:
  void Release();

  gl::Ref<gl::Animator> anim_;
  gl::Ref<PlayerManager> player_;
  gl::Ref<gl::Camera> cam_;
  float currentSpeed_ = 0;
  float minDistanceForAttack_ = 0;
  bool canAttack_ = false;
  float isAttacking_ = 0;
  bool dead_ = false;
  bool onPlayer_ = false;
};

}  // namespace game
