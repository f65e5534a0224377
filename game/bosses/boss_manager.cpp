#include "game/bosses/boss_manager.h"

#include <algorithm>

#include "game/bosses/boss_frame.h"
#include "game/enemies/enemy_spawner.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/core/scene.h"

namespace game {

namespace {
constexpr int kMetresPerBoss = 250;
}  // namespace

void BossManager::Boss::Describe(gl::RecordFields<Boss>& f) {
  f.Value("boss", &Boss::boss).Required();
  f.Value("spawnOffset", &Boss::spawnOffset).Required();
}

void BossManager::Describe(gl::Fields<BossManager>& f) {
  f.Ref("player", &BossManager::player).Required();
  f.Ref("enemySpawner", &BossManager::enemySpawner).Required();
  f.Ref("warningMsg", &BossManager::warningMsg).Required();
  f.Ref("UImanager", &BossManager::UImanager).Required();
  f.Ref("healthSlider", &BossManager::healthSlider).Required();
  f.Value("round", &BossManager::round);
  f.Value("bosses", &BossManager::bosses).AtLeast(1).Required();
  f.Operation("StopWarningMSg", &BossManager::StopWarningMSg);
  f.Operation("BossInPosition", &BossManager::BossInPosition);

  f.State("bossGoing", &BossManager::bossGoing_);
  f.State("currentDistance", &BossManager::currentDistance_);
  f.State("nextRound", &BossManager::round_);
  f.State("currentBoss", &BossManager::currentBoss_);
  f.State("currentBossDead", &BossManager::currentBossDead_);
  f.State("bossesBeaten", &BossManager::bossesBeaten_);
}

void BossManager::OnStart() {
  // A start round below 1 would put a boss at 0 m or behind the start.
  round_ = std::max(1, round);
  warningMsg->SetActive(false);
  healthSlider->object().SetActive(false);
}

void BossManager::OnFrame() {
  // 1. A boss gone without its EndBoss (removed with its fight open) still
  //    ends the fight, or the spawner would never come back.
  if (bossGoing_ && !currentBoss_) EndFight();
  // 2. The distance test: crossing round x 250 m brings a boss.
  const int now = UImanager->currentDistance();
  if (currentDistance_ < static_cast<float>(round_ * kMetresPerBoss) && now >= round_ * kMetresPerBoss) StartBoss();
  // 3. Every threshold passed is used up, however many this frame crossed.
  while (round_ * kMetresPerBoss <= now) round_ += 1;
  currentDistance_ = static_cast<float>(now);
}

void BossManager::StartBoss() {
  // 1. The threshold is used up, fight or no fight.
  round_ += 1;
  // 2. One boss at a time.
  if (bossGoing_) return;
  // 3. Which boss.
  const Boss& kind = bosses[static_cast<std::size_t>(scene().random().Range(0, static_cast<int>(bosses.size())))];
  bossGoing_ = true;
  currentBossDead_ = false;
  // 4. A running double speed ends at once; the spawner rests; the warning shows.
  player->EndDoubleSpeed();
  enemySpawner->object().SetActive(false);
  warningMsg->SetActive(true);
  // 5. The boss, ahead of the player at its own height.
  const gl::Vec3 at{player->object().Position().x + kind.spawnOffset.x, kind.spawnOffset.y, 0};
  gl::Object* boss = scene().Instantiate(*kind.boss, at, 0);
  currentBoss_ = boss;
  if (auto* frame = boss->Get<BossFrame>()) frame->Enter(*this);
  // 6. The boss music.
  UImanager->SetBossMusic(true);
  scene().Channel<BossFightStarted>().Raise({boss});
}

void BossManager::StopWarningMSg() { warningMsg->SetActive(false); }

void BossManager::EndBoss(const gl::Object& boss) {
  if (!bossGoing_ || currentBoss_.get() != &boss) return;
  EndFight();
}

void BossManager::BossDied(const gl::Object& boss) {
  if (!bossGoing_ || currentBoss_.get() != &boss || currentBossDead_) return;
  currentBossDead_ = true;
  bossesBeaten_ += 1;
}

void BossManager::EndFight() {
  // The dead boss stays where it fell; it is no longer the fight's.
  const bool beaten = currentBossDead_;
  bossGoing_ = false;
  currentBoss_ = nullptr;
  currentBossDead_ = false;
  warningMsg->SetActive(false);
  healthSlider->object().SetActive(false);
  // The spawner's activation begins its next round.
  enemySpawner->object().SetActive(true);
  UImanager->SetBossMusic(false);
  scene().Channel<BossFightEnded>().Raise({beaten});
}

}  // namespace game
