// What the two corridor enemies (melee and ranged) share: the player and the
// camera handed over by whoever made them, their art, animation, death cry
// and loot, the test of the screen's left edge, and the drop at death.
//
// Easy to break: a corridor enemy is made at run time, so its maker (the
// spawner, a boss) hands it the player and the camera through Meet before its
// first frame; one made any other way stops at its start and names itself.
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

class CorridorEnemy : public gl::Behaviour, public Killable {
 public:
  // The maker's hand-over, before the enemy's first frame.
  void Meet(PlayerManager& player, gl::Camera& cam);
  void OnStart() override;
  bool InReach() const override;

  float currentSpeed() const { return currentSpeed_; }
  bool canAttack() const { return canAttack_; }
  float isAttacking() const { return isAttacking_; }
  bool dead() const { return dead_; }
  // Taken off the corridor by a continue: it dies as it always does, but drops nothing.
  void Dismiss();

  // --- tuning, set by the template ---
  gl::Ref<gl::SpriteRenderer> art;
  std::vector<gl::TemplateRef> dropsPrefabs;
  float dropY = 0;  // world y at which its loot appears
  gl::Ref<gl::AudioSource> deathAudio;
  float inReachPastLeftEdge = 0;  // a player's bullet still kills it this far past the left edge

 protected:
  // The fields every corridor enemy has, for the kind's own field table.
  template <class T>
  static void DescribeEnemy(gl::Fields<T>& f);
  // Its loot: raised for the run's economy; the small spider drops nothing.
  virtual void DropItem();
  // Whether the point `offset` to its right is past the screen's left edge.
  bool PastLeftEdge(float offset) const;
  PlayerManager& player() const { return *player_; }
  bool PlayerAlive() const;
  // Its own animation, if its template has one.
  void Trigger(const char* name) {
    if (anim_) anim_->SetTrigger(name);
  }

  gl::Ref<gl::Animator> anim_;
  float currentSpeed_ = 0;
  bool canAttack_ = false;
  float isAttacking_ = 0;
  bool dead_ = false;

 private:
  gl::Ref<PlayerManager> player_;
  gl::Ref<gl::Camera> cam_;
  bool dismissed_ = false;
};

// Copies a corridor enemy's template into the scene and hands it the player
// and the camera: the one way the spawner, a boss or a test makes an enemy.
CorridorEnemy& MakeEnemy(gl::Scene& scene, const gl::ObjectTemplate& enemy, gl::Vec3 at, PlayerManager& player, gl::Camera& cam);

template <class T>
void CorridorEnemy::DescribeEnemy(gl::Fields<T>& f) {
  f.Ref("art", static_cast<gl::Ref<gl::SpriteRenderer> T::*>(&CorridorEnemy::art)).Required();
  f.Value("dropsPrefabs", static_cast<std::vector<gl::TemplateRef> T::*>(&CorridorEnemy::dropsPrefabs));
  f.Value("dropY", static_cast<float T::*>(&CorridorEnemy::dropY));
  f.Ref("deathAudio", static_cast<gl::Ref<gl::AudioSource> T::*>(&CorridorEnemy::deathAudio)).Required();
  f.Value("inReachPastLeftEdge", static_cast<float T::*>(&CorridorEnemy::inReachPastLeftEdge));
}

}  // namespace game
