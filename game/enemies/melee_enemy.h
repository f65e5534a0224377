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

#include "game/enemies/corridor_enemy.h"

namespace game {

class MeleeEnemy : public CorridorEnemy {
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

  bool onPlayer() const { return onPlayer_; }

  // --- tuning, set by the template ---
  int direction = 1;
  float minDistanceForAttackLeft = 1;
  float minDistanceForAttackRight = 1;
  float speedMultiplier = 1;
  float attackingTime = 2;
  float firstStrike = 0;              // seconds from the grab to the first strike
  float removedPastLeftEdge = 0;      // a living enemy this far past the left edge is gone
  float deadRemovedPastLeftEdge = 0;  // a dead one sooner
  gl::Ref<gl::AudioSource> grabAudio;    // it takes hold of the player
  gl::Ref<gl::AudioSource> strikeAudio;  // each blow of its strike

 protected:
  template <class T>
  static void DescribeCommon(gl::Fields<T>& f);
  // Where the kinds differ: the small spider is drawn facing its way, keeps
  // coming at a held player, and drops nothing.
  virtual bool MirrorsByDirection() const { return true; }
  virtual float OutOfReachSpeed() const;

 private:
  void Release();

  float minDistanceForAttack_ = 0;
  bool onPlayer_ = false;
};

}  // namespace game
