// The boss frame: what every boss shares. It meets its director as it is made,
// keeps the player's pace by its kind's rules, is hurt by bullets only once in
// position, shows its health bar, cries out, and dies in slow motion: five
// money drops at once, then 1.5 s of scaled time at 0.45 before the fight is
// handed back. A boss kind is one behaviour on this frame (its speed rules, its
// attack loop, its special) and its template.
//
// Easy to break: the slow motion is the whole game's time scale. Whatever ends
// the dying boss (its wait running out, or its object going first) must set
// the time scale back to 1, and the director ends the fight once only.
#pragma once

#include <vector>

#include "game/enemies/enemy.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio.h"
#include "platform/camera/camera.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/ui/ui.h"

namespace game {

class BossManager;
class PlayerManager;

// A boss's health in a document: a whole number of hits above 0.
struct HitPoints {
  int value = 15;
};

// A wait in seconds drawn between min and max, both included.
struct Wait {
  float min = 0;
  float max = 0;
  static void Describe(gl::RecordFields<Wait>& f);
};
// A count drawn from min to max, both included.
struct Count {
  int min = 0;
  int max = 0;
  static void Describe(gl::RecordFields<Count>& f);
};

// What every boss of the run shares, set once on the director and handed to
// each boss it makes: how a boss comes in, and how it dies.
struct BossRules {
  float approachEase = 0;        // per second: the share of the speed gap closed as it comes in
  float settledWithin = 0;       // speeds this close: the boss is in position
  float offScreenSlowdown = 1;   // off screen it runs at the player's speed divided by this
  float slowMotion = 1;          // the game's time scale while a boss dies
  float slowMotionTime = 0;      // seconds of scaled time before the fight is handed back
  int drops = 0;                 // money drops, all at once
  float dropSpread = 0;          // they land within this of the boss's x
  float removedPastLeftEdge = 0; // a dead boss this far past the left edge is gone
  float fadeTime = 0;            // seconds its projectiles in flight take to fade when it dies
  static void Describe(gl::RecordFields<BossRules>& f);
};

class BossFrame : public gl::Behaviour, public BulletTarget {
 public:
  // The director hands itself, the player, the camera, the health bar and
  // the rules of every fight to the boss it has just made, before its first frame.
  void Enter(BossManager& director);
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

  bool TakesBullets() const override;
  void RemoveHealth() override;
  void Death();
  void DropItem();
  // Starts the attack loop; a second call while a loop runs is ignored.
  void StartLooping();

  bool inPos() const { return inPos_; }
  int health() const { return health_; }
  int maxHealthPoints() const { return maxHealth.value; }
  float currentSpeed() const { return currentSpeed_; }
  bool dying() const { return dying_; }
  const BossRules& rules() const { return rules_; }

  // Raised at the killing hit: what the boss sent out goes with it.
  gl::Event<> Fell;

  // --- tuning and wiring, set by the boss's template ---
  HitPoints maxHealth;
  gl::Ref<gl::Animator> anim;
  gl::Ref<gl::AudioSource> painSource;
  gl::Ref<gl::AudioSource> deathSource;
  std::vector<gl::TemplateRef> dropsPrefabs;  // the first three are the money drops
  float dropY = 0;

 protected:
  template <class T>
  static void DescribeFrame(gl::Fields<T>& f);
  // The kind's speed for this frame (the frame has already stopped a dead boss).
  virtual void SpeedRules(float dt) = 0;
  virtual gl::TimedTask loopingCoro() = 0;
  virtual void Special() = 0;
  // A hit that does not kill, before the pain sound: the Hunter bleeds.
  virtual void Wounded() {}
  virtual bool Shielded() const { return false; }
  // Called by the kind when its approach ends: health bar, warning gone, loop.
  void InPosition();
  // The Hunter's and the Spider's way in: off screen it lets the player catch
  // up; once `probe` (a point of it) is on screen it eases to the player's pace
  // and is in position when the two agree.
  void Approach(gl::Vec3 probe, float dt);
  // The loop's last step: a new StartLooping may come.
  void LoopDone() { looping_ = false; }
  // The x of a world point on the screen: 0 left edge, 1 right edge.
  float ViewportX(gl::Vec3 world) const;

  PlayerManager& player() const { return *player_; }
  gl::Camera& camera() const { return *cam_; }
  bool playerAlive() const;
  float& speed() { return currentSpeed_; }
  bool entered() const { return player_ != nullptr; }

 private:
  gl::TimedTask deathCoro();
  void EndSlowMotion();

  gl::Ref<PlayerManager> player_;
  gl::Ref<gl::Camera> cam_;
  gl::Ref<BossManager> bossManager_;
  gl::Ref<gl::UiSlider> healthSlider_;
  BossRules rules_;
  float currentSpeed_ = 0;
  bool inPos_ = false;
  int health_ = 15;
  bool looping_ = false;
  bool dying_ = false;  // from the killing hit until the fight is handed back
};

}  // namespace game

namespace gl {
template <>
struct Codec<game::HitPoints> {
  static MemberSetter<game::HitPoints> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const game::HitPoints& m, StateHasher& h) { h.Add(m.value); }
  static Json Dump(const game::HitPoints& m) { return m.value; }
};
}  // namespace gl

namespace game {

template <class T>
void BossFrame::DescribeFrame(gl::Fields<T>& f) {
  f.Value("health", static_cast<HitPoints T::*>(&BossFrame::maxHealth));
  f.Ref("anim", static_cast<gl::Ref<gl::Animator> T::*>(&BossFrame::anim)).Required();
  f.Ref("painSource", static_cast<gl::Ref<gl::AudioSource> T::*>(&BossFrame::painSource)).Required();
  f.Ref("deathSource", static_cast<gl::Ref<gl::AudioSource> T::*>(&BossFrame::deathSource)).Required();
  f.Value("dropsPrefabs", static_cast<std::vector<gl::TemplateRef> T::*>(&BossFrame::dropsPrefabs)).AtLeast(3).Required();
  f.Value("dropY", static_cast<float T::*>(&BossFrame::dropY));
  f.Operation("StartLooping", static_cast<void (T::*)()>(&BossFrame::StartLooping));
  f.State("currentSpeed", static_cast<float T::*>(&BossFrame::currentSpeed_));
  f.State("inPos", static_cast<bool T::*>(&BossFrame::inPos_));
  f.State("healthLeft", static_cast<int T::*>(&BossFrame::health_));
  f.State("looping", static_cast<bool T::*>(&BossFrame::looping_));
  f.State("dying", static_cast<bool T::*>(&BossFrame::dying_));
}

}  // namespace game
