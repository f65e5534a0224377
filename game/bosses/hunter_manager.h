// The Hunter: the flying boss. It lets the player catch up, settles at the
// player's pace and fires two to four fireballs the way it faces; then, after a
// one-second wind-up, it rushes across the screen through the player until it
// is well past the far edge, turns, waits out of view and flies back in from
// that side, and the loop begins again facing the other way.
//
// Easy to break: from the rush until it is back on screen (fullSpecial) no
// bullet hurts it, and it hurts the player by touch at most once between two
// turns (hit is cleared only by ChangeDir).
#pragma once

#include "game/bosses/boss_frame.h"
#include "platform/contacts/trigger_shape.h"

namespace game {

class HunterManager : public BossFrame {
 public:
  static void Describe(gl::Fields<HunterManager>& f);
  void OnStart() override;
  void OnContactBegin(const gl::Contact& contact) override;

  void Shoot();
  void ChangeDir();

  int currentDir() const { return currentDir_; }
  bool isSpecial() const { return isSpecial_; }
  bool fullSpecial() const { return fullSpecial_; }
  bool backToScreen() const { return backToScreen_; }
  bool hit() const { return hit_; }
  int shots() const { return shots_; }

  // --- tuning and wiring, set by the template ---
  gl::Ref<gl::AudioSource> specialSource;
  gl::TemplateRef fireballPrefab;
  gl::Ref<gl::Object> fireballTransform;
  gl::TemplateRef bloodPrefab;
  gl::Ref<gl::Object> bloodTransform;
  gl::Ref<gl::Object> body;  // the picture, mirrored at each turn
  gl::Ref<gl::TriggerShape> hitArea;  // where bullets and the player meet it: mirrored with the picture
  int startDir = -1;         // the template's picture faces left

 protected:
  void SpeedRules(float dt) override;
  gl::TimedTask loopingCoro() override;
  void Special() override;
  void Wounded() override;
  bool Shielded() const override { return fullSpecial_; }

 private:
  gl::TimedTask specialCoro();
  gl::TimedTask GoBackToScreen();

  int currentDir_ = -1;
  bool isSpecial_ = false;
  bool fullSpecial_ = false;
  bool backToScreen_ = false;
  bool hit_ = false;
  int shots_ = 0;  // fireballs released so far
};

}  // namespace game
