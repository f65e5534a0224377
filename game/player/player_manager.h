// The player's character in the run: set up from the store (character, map,
// active items), running right with a decaying acceleration, dodging on a
// swipe, taking damage, dying, and showing its health and power-up countdowns.
// Every hazard of the game acts on the player through the operations here.
//
// Easy to break: the run state below is the player's own. Other behaviours read
// it through the accessors and change it only through an operation of the
// player (RemoveHealth, StopPlayer, Revive, ...), never by hand.
#pragma once

#include <string>
#include <vector>

#include "game/state/items.h"
#include "game/state/maps.h"
#include "game/world/run_axis.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/fields.h"
#include "platform/core/sprite_renderer.h"
#include "platform/core/template_of.h"
#include "platform/ui/ui.h"

namespace game {

class BigMonsterManager;
class Bullet;
class BossManager;
class SwipeDetector;
class UIManager;

// Raised on the scene's channel when the player dies.
struct PlayerDied {};
// What hurts the player, as the one damage rule sees it. Each kind has its
// row in the rule's table: which of the dodge, invulnerability and first-hit
// protection it heeds, and whether it costs a point, all health or none (a
// web's harm is its hold, which the web keeps).
enum class HitKind { Monster, Melee, Bullet, Trap, BossShot, Web, Touch, Burn };
// One hit: its kind, who or what dealt it (the enemy, trap or boss by name, for
// the death screen), the side the blow comes from, and for a trap the item
// that makes the player immune to it (0: none does).
struct Hit {
  HitKind kind = HitKind::Melee;
  std::string source;
  int dir = 1;
  int immunityItem = 0;
};
// What a hit came to: nothing (dead, dodging, invulnerable), spent on the
// first-hit protection, nothing for an immune player, or it struck.
enum class HitOutcome { Ignored, Absorbed, Immune, Struck };
// Raised on the scene's channel when a shot's bullet leaves the muzzle:
// side -1 for a left shot, 1 for a right one.
struct ShotFired {
  int side;
  gl::Vec3 muzzle;
};
// Raised on the scene's channel when the development key puts the player
// somewhere else along the run: runX is its new x from the run's start.
struct RunJumped {
  double runX;
};

class PlayerManager : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<PlayerManager>& f);
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;

  // Damage and holds, called by hazards.
  // Every hazard hurts the player through TakeHit, which asks the rule's table
  // what protects against the hit's kind; nothing else lowers health.
  HitOutcome TakeHit(const Hit& hit);
  void StopPlayer();
  void ResumePlayer();
  void AddDoubleSpeed(float n);
  // A boss fight begins: a running double speed ends on the next frame.
  void EndDoubleSpeed() { doubleSpeed_ = kDoubleSpeedEnded; }
  // A web's hold and its release: one stop and one web count, together.
  void WebHold();
  void WebRelease();
  void GrantInvulnerability(float seconds) { invulnerability_ = seconds; }
  // Medicine: a point of health back, up to full health; never a revival.
  void Heal();
  // The sound of a drop: a coin sound for money, a power-up sound otherwise.
  void PlayPickSound(bool money);
  // An enemy's bullet: the run loses `percent` of its speed and the
  // acceleration grows by the rest, so the player picks up again.
  void SlowDown(float percent);
  // Back to running with full health after an advert's continue.
  void Revive();
  // Input handlers.
  void OnSwipe();
  void OnClickLeft();
  void OnClickRight();
  // The shot's timed tasks: the bullet leaves the muzzle `wait` seconds after the tap.
  gl::TimedTask LeftShoot(float wait);
  gl::TimedTask RightShoot(float wait);
  gl::TimedTask DeactivateShootEffect();
  void PlayShootSound();
  // Called by the dodge animation.
  void StartDodgingAnim() { isDodgingAnim_ = true; }
  void StopDodgingAnim() { isDodgingAnim_ = false; }

  bool CanIncreaseSpeed() const;
  void SpawnBlood(int dir);
  void Death();

  // --- run state, read-only to everyone else ---
  int character() const { return character_; }
  int health() const { return health_; }
  int startingHealth() const { return startingHealth_; }
  float currentSpeed() const { return currentSpeed_; }
  float speedMultiplier() const { return speedMultiplier_; }
  float totalSpeed() const { return totalSpeed_; }
  float isDodging() const { return isDodging_; }
  bool isDodgingAnim() const { return isDodgingAnim_; }
  float isLeft() const { return isLeft_; }
  float isRight() const { return isRight_; }
  int numsStopping() const { return numsStopping_; }
  int numsStoppingWEB() const { return numsStoppingWEB_; }
  float invulnerability() const { return invulnerability_; }
  float doubleSpeed() const { return doubleSpeed_; }
  float doubleSpeedMultiplier() const { return doubleSpeedMultiplier_; }
  // Whether a worn item makes the player immune to the traps that name it.
  bool ImmuneTo(int item) const;
  bool firstHitProtection() const { return firstHitProtection_; }
  float shootingSpeedMultiplier() const { return shootingSpeedMultiplier_; }
  int trapHits() const { return trapHits_; }  // wounds from traps this run
  // The last hit that struck: its kind and who or what dealt it ("" before any).
  HitKind lastHitKind() const { return lastHitKind_; }
  const std::string& lastHitSource() const { return lastHitSource_; }
  gl::Animator& anim() const { return *anim_; }
  // The player's x from the run's start, in world units, however far the world has moved.
  double DistanceRun() const;

  // --- tuning and wiring, set by the run scene ---
  std::vector<gl::ControllerRef> controllers;
  std::vector<gl::Sprite> artStartingSprites;
  std::vector<gl::Vec3> artStartingScales;
  gl::Ref<BigMonsterManager> monster;
  gl::Ref<gl::SpriteRenderer> art;
  gl::Ref<SwipeDetector> input;
  gl::Ref<UIManager> uiManager;
  gl::Ref<BossManager> bossManager;
  ItemTable items;
  MapTable maps;
  float startingSpeed = 0;  // raised by the speed items at start
  float startingSpeedMultiplier = 0;
  float accelerationDecayTime = 15;  // seconds: the time constant of the acceleration's decay
  int baseHealth = 3;                // before the health items
  float doubleSpeedFloor = 7;        // double speed never runs slower than this
  float dodgeAfterLeftShot = 0.45f;  // no dodge while a left shot's lock has more seconds left than this
  float shootEffectTime = 0.2f;      // seconds the muzzle flash shows
  std::vector<gl::TemplateOf<Bullet>> bulletPrefab;
  std::vector<gl::Ref<gl::Object>> bulletSpawnTransform;
  gl::Ref<gl::Object> bloodTransform;
  std::vector<gl::TemplateRef> bloodEffects;
  std::vector<gl::Ref<gl::Object>> shootEffect;
  std::vector<gl::Ref<gl::UiImage>> healthImgs;
  gl::Sprite healthSprite1;
  gl::Sprite healthSprite2;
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
  // Shots: the delay from tap to bullet, and the cooldown as a share of the
  // shooting item's factor; one value per character where it differs.
  float runningLeftShotDelay = 0.01f;
  float runningRightShotDelay = 0.1f;
  std::vector<float> standingShotDelay;  // per character
  float runningShotCooldown = 0.75f;
  float standingShotCooldown = 0.4f;
  std::vector<gl::Vec3> leftShotArtPosition;  // where a left shot's mirrored picture sits, per character

 private:
  static constexpr float kDoubleSpeedEnded = -0.001f;
  void ApplyItem(const Item& item);
  void RemoveHealth(int dir);
  void Trigger(const char* name);
  // How a tap may shoot now.
  enum class ShotMode { None, Running, Standing };
  ShotMode Mode() const;
  float StandingCooldown() const;
  Bullet& FireBullet(int side);
  static void ShowCountdown(gl::Object& box, gl::UiLabel& label, int number);

  int character_ = 0;
  gl::Ref<gl::Animator> anim_;
  float speedMultiplier_ = 0;
  float currentSpeed_ = 0;
  float beforeStopSpeed_ = 0;
  float isDodging_ = 0;
  bool isDodgingAnim_ = false;
  float isLeft_ = 0;
  float isRight_ = 0;
  int startingHealth_ = 3;
  int health_ = 0;
  int numsStopping_ = 0;
  int numsStoppingWEB_ = 0;
  float invulnerability_ = 0;
  float doubleSpeed_ = 0;
  float doubleSpeedMultiplier_ = 1;
  std::vector<int> immunities_;  // worn items that make the player immune to the traps naming them
  bool firstHitProtection_ = false;
  float shootingSpeedMultiplier_ = 1;
  float totalSpeed_ = 0;
  int trapHits_ = 0;
  HitKind lastHitKind_ = HitKind::Melee;
  std::string lastHitSource_;
  RunAxis runX_;
};

// The kind's name in the damage rule's table ("melee", "burn", ...).
const char* HitKindName(HitKind kind);

}  // namespace game

namespace gl {
template <>
struct Codec<game::HitKind> {
  static void Hash(const game::HitKind& m, StateHasher& h) { h.Add(static_cast<int>(m)); }
  static Json Dump(const game::HitKind& m) { return game::HitKindName(m); }
};
}  // namespace gl
