// A bullet: the player's and the ranged enemies' alike. The shooter makes it
// from a template and initialises it at once; it then flies straight at one
// signed speed and is gone 1.5 s (scaled) later unless it struck first.
//
// Easy to break: who a bullet may meet is the contact layers' business (a
// player's bullet is on "PlayerBullet" and meets enemies and bosses, an
// enemy's on "EnemyBullet" and meets the player and bosses). The handler does
// not test tags; it asks the touched object for the kind it needs, and `hit`
// keeps a second contact in the same step from striking twice.
#pragma once

#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace game {

class Bullet : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<Bullet>& f);
  void OnFrame() override;
  void OnContactBegin(const gl::Contact& contact) override;

  // dir: 1 or -1; speedPlus: added to the flight speed; byEnemyy: 0 for the
  // player, else the shooter's enemy mark; isLeft: 1 when the player shoots
  // left, which mirrors the picture and puts it at leftPos.
  void InitializeBullet(float dir, float speedPlus, int byEnemyy, int isLeft, gl::Vec3 leftPos);

  bool init() const { return init_; }
  bool hit() const { return hit_; }
  int byEnemy() const { return byEnemy_; }
  float speed() const { return bulletSpeed; }

  // --- tuning, set by the template ---
  float bulletSpeed = 0;  // the template's base speed; the flight speed once initialised
  float playerRemoveSpeedPercentage = 20;
  float lifetime = 1.5f;          // seconds of scaled time, unless it strikes first
  float enemySpeedFactor = 1;     // an enemy's bullet flies at this share of its speed, so it can be dodged
  gl::Ref<gl::Object> art;  // the picture's child; may be empty
  // Left where the bullet strikes home, and where it glances off a boss that
  // takes no bullets: each plays its sound and goes by itself.
  gl::TemplateRef hitSound;
  gl::TemplateRef ricochetSound;

 private:
  gl::TimedTask destroyMe();

  bool init_ = false;
  bool hit_ = false;
  int byEnemy_ = 0;
};

}  // namespace game
