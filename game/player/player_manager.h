// The player's character in the run: set up from the store (character, map,
// active items), running right with a decaying acceleration, dodging on a
// swipe, taking damage, dying, and showing its health and power-up countdowns.
// Every hazard of the game acts on the player through the operations here.
//
// Easy to break: the three input handlers are subscribed to class-wide events;
// they must be removed when the player is destroyed, or a reloaded run scene
// reaches a dead object.
#pragma once

#include <vector>

#include "platform/anim/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/sprite_renderer.h"
#include "platform/ui/ui.h"

namespace game {

class BigMonsterManager;
class BossManager;
class UIManager;

class PlayerManager : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<PlayerManager>& f);
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;
  void HashState(gl::StateHasher& h) const override;

  // Damage and holds, called by hazards.
  void RemoveHealth(int dir);
  void RemoveAllHealth();
  void StopPlayer();
  void ResumePlayer();
  void AddDoubleSpeed(float n);
  // Input handlers.
  void OnSwipe();
  void OnClickLeft();
  void OnClickRight();
  // Called by the dodge animation.
  void StartDodgingAnim() { isDodgingAnim = true; }
  void StopDodgingAnim() { isDodgingAnim = false; }

  bool CanIncreseSpeed() const;
  void SpawnBlood(int dir);
  void Death();

  // --- fields in declared order; scene-settable ones come from the run scene ---
  int character = 0;
  std::vector<gl::ControllerRef> controllers;
  std::vector<gl::Sprite> artStartingSprites;
  std::vector<gl::Vec3> artStartingScales;
  gl::Ref<BigMonsterManager> monster;
  gl::Ref<gl::Animator> anim;
  gl::Ref<gl::SpriteRenderer> art;
  float startingSpeed = 0;
  float startingSpeedMultiplier = 0;
  float speedMultiplier = 0;
  float currentSpeed = 0;
  float beforeStopSpeed = 0;
  float isDodging = 0;
  bool isDodgingAnim = false;
  float isLeft = 0;
  float isRight = 0;
  std::vector<gl::TemplateRef> bulletPrefab;
  std::vector<gl::Ref<gl::Object>> bulletSpawnTransform;
  gl::Ref<gl::Object> bloodTransform;
  std::vector<gl::TemplateRef> bloodEffects;
  std::vector<gl::Ref<gl::Object>> shootEffect;
  int startingHealth = 3;
  int health = 0;
  std::vector<gl::Ref<gl::UiImage>> healthImgs;
  gl::Sprite healthSprite1;
  gl::Sprite healthSprite2;
  int numsStopping = 0;
  int numsStoppingWEB = 0;
  gl::Ref<UIManager> uiManager;
  float invulnerability = 0;
  float doubleSpeed = 0;
  float doubleSpeedMultiplier = 0;
  bool immuneToFireTraps = false;
  bool immuneToStoneTraps = false;
  bool immuneToTentacleTraps = false;
  bool immuneToWoodTraps = false;
  bool firstHitProtection = false;
  float shootingSpeedMultiplier = 1;
  std::vector<gl::Ref<gl::AudioSource>> deathSource;
  std::vector<gl::Ref<gl::AudioSource>> painSources;
  std::vector<gl::Ref<gl::AudioSource>> pickSources;
  std::vector<gl::Ref<gl::AudioSource>> pickMoneySources;
  std::vector<gl::Ref<gl::AudioSource>> shootSound;
  std::vector<gl::Ref<gl::Object>> dropObjects;
  std::vector<gl::Ref<gl::UiLabel>> dropTimers;
  gl::Ref<gl::Object> reflectionsObject;
  gl::Ref<gl::ClipPlayer> camAnim;
  std::vector<float> waitTimeDodge1;
  gl::Ref<BossManager> bossManager;
  float totalSpeed = 0;

 private:
  void ApplyItem(int item);
  void Trigger(const char* name);
  static void ShowCountdown(const gl::Ref<gl::Object>& box, const gl::Ref<gl::UiLabel>& label, int number);

  gl::Event::Token swipeToken_ = 0, leftToken_ = 0, rightToken_ = 0;
};

}  // namespace game
