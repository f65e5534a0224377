// The Nya: the boss that runs ahead of the player and throws fire back at it.
// She keeps the player's pace from her first frame, is in position 1.667 s
// later, and throws every 2 to 5 s while her health is above 5. Weakened, she
// turns to her special a second later: she slows to 0.8 of the player's speed
// so that the player closes in, and once it comes within 2.5 units she burns
// it, a point at once and one every second, through every protection, until
// one of the two is dead. Her drift stops just inside the left edge, so she
// stays where bullets reach her.
//
// Easy to break: the burn starts once per Nya and is never stopped by
// distance; it ends with her death or the player's, and a continue does not
// bring it back. A dead Nya throws nothing and starts no special.
#pragma once

#include "game/bosses/boss_frame.h"
#include "game/bosses/bullet_boss.h"
#include "platform/core/template_of.h"

namespace game {

class NyaManager : public BossFrame {
 public:
  static void Describe(gl::Fields<NyaManager>& f);
  void OnStart() override;
  void OnFrame() override;

  // Begins a throw: the "Attack" animation releases the fire.
  void Shoot();
  // The "Attack" animation's release: one fire, flying left.
  void ActualAttack();

  bool isSpecial() const { return isSpecial_; }
  bool startedDealingDmg() const { return startedDealingDmg_; }
  int throws() const { return throws_; }

  // --- tuning and wiring, set by the template ---
  gl::TemplateOf<BulletBoss> bulletPrefab;
  gl::Ref<gl::Object> bulletTransform;
  // Her drift stops when a point this far behind her reaches the left edge.
  float leftEdgeMargin = 0;
  float entry = 0;          // seconds from her creation until she is in position
  int weakenedAt = 0;       // at this health or less she turns to her special
  Wait throwWait;           // seconds before each throw
  float beforeSpecial = 0;  // seconds from the last loop test to the special
  float specialPace = 0;    // of the player's speed, in her special: the player closes in
  float burnReach = 0;      // the burn starts within this of the player
  float burnEvery = 0;      // seconds between two points of the burn

 protected:
  void SpeedRules(float dt) override;
  gl::TimedTask loopingCoro() override;
  void Special() override;

 private:
  gl::TimedTask getInPos();
  gl::TimedTask DealSecondsDmg();

  bool isSpecial_ = false;
  bool startedDealingDmg_ = false;
  int throws_ = 0;  // fires released so far
};

}  // namespace game
