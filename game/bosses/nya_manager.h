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
// distance; a dead player pauses it (a continue brings it back), only her own
// death ends it. A dead Nya throws nothing and starts no special.
#pragma once

#include "game/bosses/boss_frame.h"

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
  gl::TemplateRef bulletPrefab;
  gl::Ref<gl::Object> bulletTransform;
  // Her drift stops when a point this far behind her reaches the left edge.
  float leftEdgeMargin = 1.5f;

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
