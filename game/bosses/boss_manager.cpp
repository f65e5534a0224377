#include "game/bosses/boss_manager.h"

#include <algorithm>

#include "game/enemies/enemy_spawner.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/core/scene.h"

namespace game {

void BossManager::Boss::Describe(gl::RecordFields<Boss>& f) {
  f.Value("boss", &Boss::boss).Required();
  f.Value("spawnOffset", &Boss::spawnOffset).Required();
}

void BossManager::Describe(gl::Fields<BossManager>& f) {
  f.Ref("player", &BossManager::player).Required();
  f.Ref("enemySpawner", &BossManager::enemySpawner).Required();
  f.Ref("warningMsg", &BossManager::warningMsg).Required();
  f.Ref("warningSound", &BossManager::warningSound).Required();
  f.Ref("UImanager", &BossManager::UImanager).Required();
  f.Ref("healthSlider", &BossManager::healthSlider).Required();
  f.Ref("cam", &BossManager::cam).Required();
  f.Value("rules", &BossManager::rules).Required();
  f.Value("metresPerBoss", &BossManager::metresPerBoss).Required();
  f.Value("round", &BossManager::round).Range(0, 1000000);  // round x 250 m stays a whole number
  f.Value("bosses", &BossManager::bosses).AtLeast(1).Required();
  f.Operation("StopWarningMSg", &BossManager::StopWarningMSg);
  f.Operation("BossInPosition", &BossManager::BossInPosition);

  f.State("bossGoing", &BossManager::bossGoing_);
  f.State("currentDistance", &BossManager::currentDistance_);
  f.State("nextRound", &BossManager::round_);
  f.State("currentBoss", &BossManager::currentBoss_);
  f.State("currentBossDead", &BossManager::currentBossDead_);
  f.State("currentKind", &BossManager::currentKind_);
  f.State("bossesBeaten", &BossManager::bossesBeaten_);
  f.State("beatenByKind", &BossManager::beatenByKind_);
}

void BossManager::OnStart() {
  // A start round below 1 would put a boss at 0 m or behind the start.
  round_ = std::max(1, round);
  beatenByKind_.assign(bosses.size(), 0);
  warningMsg->SetActive(false);
  healthSlider->object().SetActive(false);
}

void BossManager::OnFrame() {
  // 1. A boss gone without its EndBoss (removed with its fight open) still
  //    ends the fight, or the spawner would never come back.
  if (bossGoing_ && !currentBoss_) EndFight();
  // 2. The distance test: crossing round x 250 m brings a boss.
  const int now = UImanager->currentDistance();
  if (currentDistance_ < static_cast<float>(round_ * metresPerBoss) && now >= round_ * metresPerBoss) StartBoss();
  // 3. Every threshold passed is used up, however many this frame crossed.
  while (round_ * metresPerBoss <= now) round_ += 1;
  currentDistance_ = static_cast<float>(now);
}

void BossManager::StartBoss() {
  // 1. The threshold is used up, fight or no fight.
  round_ += 1;
  // 2. One boss at a time.
  if (bossGoing_) return;
  // 3. Which boss.
  currentKind_ = scene().random().Range(0, static_cast<int>(bosses.size()));
  const Boss& kind = bosses[static_cast<std::size_t>(currentKind_)];
  bossGoing_ = true;
  currentBossDead_ = false;
  // 4. A running double speed ends at once; the spawner rests; the warning shows.
  player->EndDoubleSpeed();
  enemySpawner->object().SetActive(false);
  warningMsg->SetActive(true);
  warningSound->Play();
  // 5. The boss, ahead of the player at its own height.
  const gl::Vec3 at{player->object().Position().x + kind.spawnOffset.x, kind.spawnOffset.y, 0};
  BossFrame& boss = gl::Make(scene(), kind.boss, at, 0);
  currentBoss_ = &boss.object();
  boss.Enter(*this);
  // 6. The boss music.
  UImanager->SetBossMusic(true);
  scene().Channel<BossFightStarted>().Raise({&boss.object()});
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
  beatenByKind_[static_cast<std::size_t>(currentKind_)] += 1;
}

void BossManager::EndFight() {
  // The dead boss stays where it fell; it is no longer the fight's.
  bossGoing_ = false;
  currentBoss_ = nullptr;
  currentBossDead_ = false;
  warningMsg->SetActive(false);
  healthSlider->object().SetActive(false);
  // The spawner's activation begins its next round.
  enemySpawner->object().SetActive(true);
  UImanager->SetBossMusic(false);
}

}  // namespace game
