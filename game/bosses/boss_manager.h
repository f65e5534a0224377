// The boss director: every 250 m it turns the run into a boss fight. It halts
// the enemy spawner, shows the warning, ends a running double speed, brings the
// boss music and makes one boss, drawn from its list, ahead of the player; the
// boss hands the fight back through EndBoss after its death.
//
// Easy to break: every threshold the distance has passed is used up, also one
// crossed during a fight or a second one crossed in the same frame. A threshold
// left behind unconsumed would lie below the distance for ever and no boss
// would come again in the run.
#pragma once

#include <vector>

#include "game/bosses/boss_frame.h"
#include "platform/camera/camera.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/template_of.h"
#include "platform/ui/ui.h"

namespace game {

class EnemySpawner;
class PlayerManager;
class UIManager;

// Raised on the scene's channel when a fight begins (the boss is made).
struct BossFightStarted {
  gl::Object* boss;
};

class BossManager : public gl::Behaviour {
 public:
  // One kind of boss: its template, and where it appears: x is the offset
  // ahead of the player, y its height; z is not used.
  struct Boss {
    gl::TemplateOf<BossFrame> boss;
    gl::Vec3 spawnOffset;
    static void Describe(gl::RecordFields<Boss>& f);
  };

  static void Describe(gl::Fields<BossManager>& f);
  void OnStart() override;
  void OnFrame() override;

  // Begins a fight; the distance test's only.
  void StartBoss();
  // Hides the warning: the boss is in place.
  void StopWarningMSg();
  void BossInPosition() { StopWarningMSg(); }
  // Ends the fight of `boss`: nothing happens for any other object, or twice.
  void EndBoss(const gl::Object& boss);
  // The boss of the fight has taken its killing hit.
  void BossDied(const gl::Object& boss);

  // A fight is under way from the boss's creation until its EndBoss.
  bool FightUnderway() const { return bossGoing_; }
  bool bossGoing() const { return bossGoing_; }
  gl::Object* currentBoss() const { return currentBoss_.get(); }
  // The next boss is due at round() x 250 m.
  int nextRound() const { return round_; }
  float currentDistance() const { return currentDistance_; }
  int bossesBeaten() const { return bossesBeaten_; }
  // Bosses of one entry of the list beaten in this run.
  int bossesBeaten(std::size_t kind) const { return kind < beatenByKind_.size() ? beatenByKind_[kind] : 0; }

  // --- tuning and wiring, set by the run scene ---
  gl::Ref<PlayerManager> player;
  gl::Ref<EnemySpawner> enemySpawner;
  gl::Ref<gl::Object> warningMsg;
  gl::Ref<gl::AudioSource> warningSound;
  gl::Ref<UIManager> UImanager;
  // The boss's health bar on the run screen; handed to each boss it makes.
  gl::Ref<gl::UiSlider> healthSlider;
  gl::Ref<gl::Camera> cam;  // the bosses' eye on the screen's edges
  BossRules rules;          // what every boss of the run shares
  int metresPerBoss = 0;    // a boss every this many metres
  int round = 1;  // the start value: the first boss comes at round x 250 m
  std::vector<Boss> bosses;

 private:
  void EndFight();

  bool bossGoing_ = false;
  float currentDistance_ = 0;
  int round_ = 1;
  gl::Ref<gl::Object> currentBoss_;
  bool currentBossDead_ = false;
  int currentKind_ = -1;  // the list entry the fight's boss came from
  int bossesBeaten_ = 0;
  std::vector<int> beatenByKind_;
};

}  // namespace game
