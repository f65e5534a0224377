// The Hunter: the flying boss. It lets the player catch up, settles at the
// player's pace and fires two to four fireballs the way it faces; then, after a
// one-second wind-up, it rushes across the screen through the player until it
// is well past the far edge, turns, waits out of view and flies back in from
// that side, and the loop begins again facing the other way.
//
// Easy to break: from the rush until it is back on screen (fullSpecial) no
// bullet hurts it, and it hurts the player by touch at most once between two
// turns (hit is cleared only by ChangeDir). Every shot is aimed first (its
// "Attack" pose) and released by that clip, and facing right, behind the
// player, it keeps its hit area and hand clear of the player: nothing it does
// lands before a player who reacts can dodge.
#pragma once

#include "game/bosses/boss_frame.h"
#include "game/bosses/bullet_boss.h"
#include "platform/contacts/trigger_shape.h"
#include "platform/core/template_of.h"

namespace game {

class HunterManager : public BossFrame {
 public:
  static void Describe(gl::Fields<HunterManager>& f);
  void OnStart() override;
  void OnContactBegin(const gl::Contact& contact) override;

  // Begins a shot: the "Attack" pose aims, and its clip releases the fireball.
  void Aim();
  // The release: one fireball from the hand, the way it faces.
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
  gl::Ref<gl::AudioSource> fireballSource;
  gl::TemplateOf<BulletBoss> fireballPrefab;
  gl::Ref<gl::Object> fireballTransform;
  gl::TemplateRef bloodPrefab;
  gl::Ref<gl::Object> bloodTransform;
  gl::Ref<gl::Object> body;  // the picture, mirrored at each turn
  gl::Ref<gl::TriggerShape> hitArea;  // where bullets and the player meet it: mirrored with the picture
  int startDir = -1;         // the template's picture faces left
  Count shotsPerLoop;        // fireballs before each rush
  Wait shotWait;             // seconds before each of them
  float beforeSpecial = 0;   // seconds from the last shot to the wind-up
  float windUp = 0;          // seconds of the wind-up before the rush
  float flySpeed = 0;        // the wings' pace, and during the wind-up
  float windUpFlySpeed = 0;
  float rushFactor = 0;      // the rush adds this many times the player's speed
  float rushBeyond = 0;      // the rush ends when a point this far behind it is off screen
  float outOfView = 0;       // seconds it waits beyond the edge after turning
  float returnFactor = 0;    // flying back in, this many times the player's speed on top of it
  float edgeProbe = 0;       // how far ahead of its centre the screen edge is tested
  float keepBehind = 0;      // behind the player, the front of its hit area stops this far from it

 protected:
  void SpeedRules(float dt) override;
  gl::TimedTask loopingCoro() override;
  void Special() override;
  void Wounded() override;
  bool Shielded() const override { return fullSpecial_; }

 private:
  gl::TimedTask specialCoro();
  gl::TimedTask GoBackToScreen();
  float HitAreaFront() const;

  int currentDir_ = -1;
  bool isSpecial_ = false;
  bool fullSpecial_ = false;
  bool backToScreen_ = false;
  bool hit_ = false;
  int shots_ = 0;  // fireballs released so far
};

}  // namespace game
