#include "game/ui/ui_manager.h"

#include "game/registry.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "game/enemies/enemy.h"
#include "game/bosses/boss_manager.h"
#include "game/enemies/enemy_spawner.h"
#include "game/player/player_manager.h"
#include "game/state/progress.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/services/services.h"

namespace game {

namespace {
// The rules of the run screen.
constexpr float kUnitsPerMetre = 3;
constexpr float kMarkerScale = 35.0f / 5.5f;  // pixels of the bar per unit of distance
constexpr float kMarkerMax = 800;
constexpr int kUnlockDistance = 400;
constexpr double kDeathScreenWait = 2.5;
}  // namespace

void UIManager::Describe(gl::Fields<UIManager>& f) {
  f.Ref("player", &UIManager::player).Required();
  f.Ref("big_monster", &UIManager::big_monster).Required();
  f.Ref("big_monster_ui", &UIManager::big_monster_ui).Required();
  f.Ref("currentDistanceDisplay", &UIManager::currentDistanceDisplay).Required();
  f.Ref("bestDistanceDisplay", &UIManager::bestDistanceDisplay).Required();
  f.Ref("coins_display", &UIManager::coins_display).Required();
  f.Ref("pauseMenu", &UIManager::pauseMenu).Required();
  f.Ref("pauseButton", &UIManager::pauseButton).Required();
  f.Ref("deathDistance", &UIManager::deathDistance).Required();
  f.Ref("deathCoins", &UIManager::deathCoins).Required();
  f.Ref("deathDistanceAds", &UIManager::deathDistanceAds).Required();
  f.Ref("deathCoinsAds", &UIManager::deathCoinsAds).Required();
  f.Ref("winMenu", &UIManager::winMenu).Required();
  f.Ref("winMenuAds", &UIManager::winMenuAds).Required();
  f.Ref("professorMenu", &UIManager::professorMenu).Required();
  f.Ref("witchMenu", &UIManager::witchMenu).Required();
  f.Ref("deathTitle", &UIManager::deathTitle).Required();
  f.Ref("deathTitleAds", &UIManager::deathTitleAds).Required();
  f.Ref("deathBestLine", &UIManager::deathBestLine).Required();
  f.Ref("deathBestLineAds", &UIManager::deathBestLineAds).Required();
  f.Ref("newBestSound", &UIManager::newBestSound).Required();
  f.Ref("bossName", &UIManager::bossName);
  f.Value("deathTitles", &UIManager::deathTitles).Required();
  f.Value("newBestText", &UIManager::newBestText);
  f.Value("newBestColor", &UIManager::newBestColor);
  f.Value("music_volume", &UIManager::music_volume);
  f.Value("boss_music_volume", &UIManager::boss_music_volume);
  f.Refs("musics", &UIManager::musics).AtLeast(1).Required();
  f.Ref("boss_music", &UIManager::boss_music).Required();
  f.Refs("clicks", &UIManager::clicks).AtLeast(1).Required();
  f.Ref("deathScreenAnim", &UIManager::deathScreenAnim).Required();
  f.Ref("spawner", &UIManager::spawner).Required();
  f.Value("maps", &UIManager::maps).Required();
  f.Operation("Pause", &UIManager::Pause);
  f.Operation("Resume", &UIManager::Resume);
  f.Operation("Restart", &UIManager::Restart);
  f.Operation("BackToMenu", &UIManager::BackToMenu);
  f.Operation("Resurrect", &UIManager::Resurrect);

  f.State("currentDistance", &UIManager::currentDistance_);
  f.State("coins", &UIManager::coins_);
  f.State("exceedMoney", &UIManager::exceedMoney_);
  f.State("moneyBonuses", &UIManager::moneyBonuses_);
  f.State("currMusic", &UIManager::currMusic_);
  f.State("isBossMusic", &UIManager::isBossMusic_);
  f.State("runContinued", &UIManager::runContinued_);
  f.State("bestAtStart", &UIManager::bestAtStart_);
  f.State("newBest", &UIManager::newBest_);
  f.State("lastBoss", &UIManager::lastBoss_);
  f.State("kills", &UIManager::kills_);
  f.State("shots", &UIManager::shots_);
}

void UIManager::OnCreated() {
  // The player's death brings up the death screen.
  scene().Channel<PlayerDied>().Subscribe(*this, [this](const PlayerDied&) { Death(); });
  // A boss's blow is told by the boss's name, and its health bar wears it.
  scene().Channel<BossFightStarted>().Subscribe(*this, [this](const BossFightStarted& e) {
    lastBoss_ = e.boss->name();
    std::string shown = lastBoss_;
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (bossName) bossName->text = shown;
  });
  scene().Channel<EnemyKilled>().Subscribe(*this, [this](const EnemyKilled&) { ++kills_; });
  scene().Channel<ShotFired>().Subscribe(*this, [this](const ShotFired&) { ++shots_; });
}

void UIManager::OnStart() {
  // 1. Whatever the last scene left, this run starts in real time.
  scene().SetTimeScale(1);
  // 2. A run track at random.
  currMusic_ = scene().random().Range(0, static_cast<int>(musics.size()));
  musics[static_cast<std::size_t>(currMusic_)]->Play();
  // 3. The boss music runs silently from the start; it is only ever faded.
  boss_music->volume = 0;
  boss_music->Play();
  // 4. The best this run has to beat, for the death screen's line.
  bestAtStart_ = Progress(scene().store()).BestDistance();
  bestLineColor_ = deathBestLine->color;
}

void UIManager::OnFrame() {
  PlayerManager& p = *player;
  // Our own addition for the keyboard: Esc and P pause and resume.
  const gl::Input& in = scene().input();
  if ((in.GetKeyDown(gl::Key::Escape) || in.GetKeyDown(gl::Key::P)) && p.health() >= 1) {
    if (pauseMenu->activeSelf()) Resume();
    else Pause();
  }
  // 1. Coins.
  coins_display->text = std::to_string(coins_);
  // 2. The monster marker: how far behind the monster is, on the bar.
  float d = gl::Distance(p.object().Position(), big_monster->Position()) * kMarkerScale;
  gl::Vec3 m = big_monster_ui->localPosition();
  if (d > 0 && d < kMarkerMax) big_monster_ui->SetLocalPosition({-d, m.y, m.z});
  else if (d > kMarkerMax) big_monster_ui->SetLocalPosition({-kMarkerMax, m.y, m.z});
  // 3. Distance in whole metres, truncated toward zero.
  currentDistance_ = static_cast<int>(p.DistanceRun() / kUnitsPerMetre);
  currentDistanceDisplay->text = std::to_string(currentDistance_) + " m";
  // 4. The best distance is stored the moment it is beaten.
  Progress progress(scene().store());
  const int best = progress.OfferDistance(currentDistance_);
  bestDistanceDisplay->text = "BEST: " + std::to_string(best);
  // 5. No pause while dead; the death screen runs in real time.
  if (p.health() >= 1) {
    pauseButton->SetActive(true);
  } else {
    pauseButton->SetActive(false);
    pauseMenu->SetActive(false);
    scene().SetTimeScale(1);
  }
  // 6. The music fade: each volume closes the gap by the frame's share; while
  // paused both fall silent, by the real step since the game's clock stands.
  const bool paused = pauseMenu->activeSelf();
  const float t = std::clamp(paused ? scene().RealFrameTime() : scene().FrameTime(), 0.0f, 1.0f);
  Fade(*musics[static_cast<std::size_t>(currMusic_)], isBossMusic_ || paused ? 0 : music_volume, t);
  Fade(*boss_music, isBossMusic_ && !paused ? boss_music_volume : 0, t);
}

void UIManager::Fade(gl::AudioSource& source, float target, float t) { source.volume += (target - source.volume) * t; }

void UIManager::SwapMusic() { isBossMusic_ = !isBossMusic_; }

bool UIManager::HasBonus(int percent) const {
  return std::find(moneyBonuses_.begin(), moneyBonuses_.end(), percent) != moneyBonuses_.end();
}

void UIManager::AddMoneyBonus(int percent) {
  if (percent > 0 && !HasBonus(percent)) moneyBonuses_.push_back(percent);
}

void UIManager::AddCoins(int num) {
  // 1. The base amount.
  coins_ += num;
  // 2. The money bonus, in whole coins, its fractions carried until they pass 1.
  if (!moneyBonuses_.empty()) {
    int percent = 0;
    for (int b : moneyBonuses_) percent += b;
    const float rate = static_cast<float>(percent) / 100.0f;
    const float bonus = static_cast<float>(num) * rate;
    const float frac = std::fmod(bonus, 1.0f);
    coins_ += static_cast<int>(bonus - frac);
    exceedMoney_ += frac;
    if (exceedMoney_ > 1) {
      const float f = std::fmod(exceedMoney_, 1.0f);
      coins_ += static_cast<int>(exceedMoney_ - f);
      exceedMoney_ = exceedMoney_ - (exceedMoney_ - f);
    }
  }
  // 3. The stored total grows by the base amount, at once.
  Progress(scene().store()).AddCoins(num);
}

void UIManager::PlayClick() {
  clicks[static_cast<std::size_t>(scene().random().Range(0, static_cast<int>(clicks.size())))]->Play();
}

void UIManager::Pause() {
  pauseMenu->SetActive(true);
  PlayClick();
  scene().SetTimeScale(0);
}

void UIManager::Resume() {
  scene().SetTimeScale(1);
  PlayClick();
  pauseMenu->SetActive(false);
}

DeathCause UIManager::deathCause() const { return player->health() >= 1 ? DeathCause{} : deathCause_; }

void UIManager::Death() {
  deathCause_ = CauseOfDeath(*player, lastBoss_);
  deathScreenAnim->SetActive(true);
  StartTask(deathCoro());
}

gl::TimedTask UIManager::deathCoro() {
  // 1. Let the death be seen.
  co_await gl::Wait(kDeathScreenWait);
  // 2. The run's figures on both death menus.
  const std::string metres = std::to_string(currentDistance_) + " m";
  for (auto* label : {deathDistance.get(), deathDistanceAds.get()}) label->text = metres;
  for (auto* label : {deathCoins.get(), deathCoinsAds.get()}) label->text = std::to_string(coins_);
  // 2a. The title names what ended the run.
  const std::string title = deathTitles.Title(deathCause_);
  for (auto* label : {deathTitle.get(), deathTitleAds.get()}) label->text = title;
  // 2b. A new best gets its own line and sound; otherwise the line shows the best to beat.
  newBest_ = currentDistance_ > bestAtStart_;
  const std::string best = "BEST: " + std::to_string(Progress(scene().store()).BestDistance()) + " m";
  for (auto* label : {deathBestLine.get(), deathBestLineAds.get()}) {
    label->text = newBest_ ? newBestText : best;
    label->color = newBest_ ? newBestColor : bestLineColor_;
  }
  if (newBest_) newBestSound->Play();
  // 3. The unlock rules, in order; the first that matches ends the screen.
  Progress progress(scene().store());
  const int character = progress.SelectedCharacter(), map = progress.Map();
  if (currentDistance_ >= kUnlockDistance && character == kDetective && map == kLaboratory) {
    professorMenu->SetActive(true);
    progress.Unlock(kProfessor);
    co_return;
  }
  if (currentDistance_ >= kUnlockDistance && character == kProfessor && map == kCemetery) {
    scene().services().log->Line("Unlock witch!");
    witchMenu->SetActive(true);
    progress.Unlock(kWitch);
    co_return;
  }
  // 4. Otherwise a death menu: with the advert offer unless this run was already continued.
  if (runContinued_) winMenu->SetActive(true);
  else winMenuAds->SetActive(true);
}

void UIManager::Resurrect() {
  // 1. Real time again.
  scene().SetTimeScale(1);
  PlayClick();
  // 2. The overlay goes.
  deathScreenAnim->SetActive(false);
  // 3. Enemies come again.
  spawner->NewRound();
  // 4, 5. The player, whole again, with the camera as it was.
  player->Revive();
  // 6. The advert offer goes.
  winMenuAds->SetActive(false);
}

void UIManager::ContinueRun() {
  runContinued_ = true;
  Resurrect();
}

void UIManager::Restart() {
  scene().SetTimeScale(1);
  PlayClick();
  Progress(scene().store(), {.maps = MapCount(maps)}).SetMap(scene().random().Range(0, MapCount(maps)));
  scene().LoadScene(scene().buildIndex());
}

void UIManager::BackToMenu() {
  scene().SetTimeScale(1);
  PlayClick();
  Progress(scene().store()).SetShouldOpenShop(true);
  scene().LoadScene(kMenuScene);
}

void UIManager::OnFocusLost() {
  Progress(scene().store()).SetShouldOpenShop(false);
  // The player looked away: a live run pauses; the death screen and a pause
  // already shown stay as they are, and coming back resumes nothing.
  if (player->health() >= 1 && !pauseMenu->activeSelf()) Pause();
}
void UIManager::OnQuit() { Progress(scene().store()).SetShouldOpenShop(false); }

}  // namespace game
