#include "game/ui/ui_manager.h"

#include <algorithm>
#include <cmath>

#include "game/enemies/enemy_spawner.h"
#include "game/player/player_manager.h"
#include "game/state/progress.h"
#include "game/ui/global.h"
#include "platform/core/scene.h"

namespace game {

namespace {
// The rules of the run screen.
constexpr float kUnitsPerMetre = 3;
constexpr float kMarkerScale = 35.0f / 5.5f;  // pixels of the bar per unit of distance
constexpr float kMarkerMax = 800;
constexpr int kUnlockDistance = 400;
constexpr double kDeathScreenWait = 2.5;
constexpr int kMenuScene = 0;
}  // namespace

void UIManager::Describe(gl::Fields<UIManager>& f) {
  f.Ref("player", &UIManager::player);
  f.Ref("big_monster", &UIManager::big_monster);
  f.Ref("big_monster_ui", &UIManager::big_monster_ui);
  f.Value("currentDistance", &UIManager::currentDistance);
  f.Ref("currentDistanceDisplay", &UIManager::currentDistanceDisplay);
  f.Ref("besttDistanceDisplay", &UIManager::besttDistanceDisplay);
  f.Value("coins", &UIManager::coins);
  f.Ref("coins_display", &UIManager::coins_display);
  f.Value("exceedMoney", &UIManager::exceedMoney);
  f.Value("Percent50Money", &UIManager::Percent50Money);
  f.Value("Percent25Money", &UIManager::Percent25Money);
  f.Ref("pauseMenu", &UIManager::pauseMenu);
  f.Ref("pauseButton", &UIManager::pauseButton);
  f.Ref("deathDistance", &UIManager::deathDistance);
  f.Ref("deathCoins", &UIManager::deathCoins);
  f.Ref("deathDistanceAds", &UIManager::deathDistanceAds);
  f.Ref("deathCoinsAds", &UIManager::deathCoinsAds);
  f.Ref("winMenu", &UIManager::winMenu);
  f.Ref("winMenuAds", &UIManager::winMenuAds);
  f.Ref("professorMenu", &UIManager::professorMenu);
  f.Ref("witchMenu", &UIManager::witchMenu);
  f.Ref("playerCamera", &UIManager::playerCamera);
  f.Value("currMusic", &UIManager::currMusic);
  f.Value("isBossMusic", &UIManager::isBossMusic);
  f.Value("music_volume", &UIManager::music_volume);
  f.Value("boss_music_volume", &UIManager::boss_music_volume);
  f.Refs("musics", &UIManager::musics).AtLeast(1);
  f.Ref("boss_music", &UIManager::boss_music);
  f.Refs("clicks", &UIManager::clicks).AtLeast(1);
  f.Ref("deathScreenAnim", &UIManager::deathScreenAnim);
  f.Ref("spawner", &UIManager::spawner);
  f.Operation("Pause", &UIManager::Pause);
  f.Operation("Resume", &UIManager::Resume);
  f.Operation("Restart", &UIManager::Restart);
  f.Operation("BackToMenu", &UIManager::BackToMenu);
  f.Operation("Resurrect", &UIManager::Resurrect);
}

PlayerManager* UIManager::Player() const { return player ? player->Get<PlayerManager>() : nullptr; }

void UIManager::OnStart() {
  // 1. Whatever the last scene left, this run starts in real time.
  scene().SetTimeScale(1);
  // 2. A run track at random.
  currMusic = scene().random().Range(0, static_cast<int>(musics.size()));
  if (currMusic < static_cast<int>(musics.size()) && musics[static_cast<std::size_t>(currMusic)])
    musics[static_cast<std::size_t>(currMusic)]->Play();
  // 3. The boss music runs silently from the start; it is only ever faded.
  if (boss_music) {
    boss_music->volume = 0;
    boss_music->Play();
  }
}

void UIManager::OnFrame() {
  PlayerManager* p = Player();
  // Our own addition for the keyboard: Esc and P pause and resume.
  const gl::Input& in = scene().input();
  if ((in.GetKeyDown(gl::Key::Escape) || in.GetKeyDown(gl::Key::P)) && p && p->health >= 1) {
    if (pauseMenu && pauseMenu->activeSelf()) Resume();
    else Pause();
  }
  // 1. Coins.
  if (coins_display) coins_display->text = std::to_string(coins);
  // 2. The monster marker: how far behind the monster is, on the bar.
  if (player && big_monster && big_monster_ui) {
    float d = gl::Distance(player->Position(), big_monster->Position()) * kMarkerScale;
    gl::Vec3 m = big_monster_ui->localPosition();
    if (d > 0 && d < kMarkerMax) big_monster_ui->SetLocalPosition({-d, m.y, m.z});
    else if (d > kMarkerMax) big_monster_ui->SetLocalPosition({-kMarkerMax, m.y, m.z});
  }
  // 3. Distance in whole metres, truncated toward zero.
  if (player) currentDistance = static_cast<int>(player->Position().x / kUnitsPerMetre);
  if (currentDistanceDisplay) currentDistanceDisplay->text = std::to_string(currentDistance) + " m";
  // 4. The best distance is stored the moment it is beaten.
  Progress progress(scene().store());
  const int best = progress.OfferDistance(currentDistance);
  if (besttDistanceDisplay) besttDistanceDisplay->text = "BEST: " + std::to_string(best);
  // 5. No pause while dead; the death screen runs in real time.
  if (p && p->health >= 1) {
    if (pauseButton) pauseButton->SetActive(true);
  } else {
    if (pauseButton) pauseButton->SetActive(false);
    if (pauseMenu) pauseMenu->SetActive(false);
    scene().SetTimeScale(1);
  }
  // 6. The music fade: each volume closes the gap by the frame's share.
  const float t = std::clamp(scene().FrameTime(), 0.0f, 1.0f);
  gl::AudioSource* run = currMusic >= 0 && currMusic < static_cast<int>(musics.size())
                             ? musics[static_cast<std::size_t>(currMusic)].get()
                             : nullptr;
  Fade(run, isBossMusic ? 0 : music_volume, t);
  Fade(boss_music.get(), isBossMusic ? boss_music_volume : 0, t);
}

void UIManager::Fade(gl::AudioSource* source, float target, float t) {
  if (source) source->volume += (target - source->volume) * t;
}

void UIManager::SwapMusic() { isBossMusic = !isBossMusic; }

void UIManager::AddCoins(int num) {
  // 1. The base amount.
  coins += num;
  // 2. The money bonus, in whole coins, its fractions carried until they pass 1.
  if (Percent50Money || Percent25Money) {
    const float rate = Percent50Money && Percent25Money ? 0.75f : Percent50Money ? 0.5f : 0.25f;
    const float bonus = static_cast<float>(num) * rate;
    const float frac = std::fmod(bonus, 1.0f);
    coins += static_cast<int>(bonus - frac);
    exceedMoney += frac;
    if (exceedMoney > 1) {
      const float f = std::fmod(exceedMoney, 1.0f);
      coins += static_cast<int>(exceedMoney - f);
      exceedMoney = exceedMoney - (exceedMoney - f);
    }
  }
  // 3. The stored total grows by the base amount, at once.
  Progress(scene().store()).AddCoins(num);
}

void UIManager::PlayClick() {
  if (clicks.empty()) return;
  auto& c = clicks[static_cast<std::size_t>(scene().random().Range(0, static_cast<int>(clicks.size())))];
  if (c) c->Play();
}

void UIManager::Pause() {
  if (pauseMenu) pauseMenu->SetActive(true);
  PlayClick();
  scene().SetTimeScale(0);
}

void UIManager::Resume() {
  scene().SetTimeScale(1);
  PlayClick();
  if (pauseMenu) pauseMenu->SetActive(false);
}

void UIManager::Death() {
  if (deathScreenAnim) deathScreenAnim->SetActive(true);
  StartTask(deathCoro());
}

gl::TimedTask UIManager::deathCoro() {
  // 1. Let the death be seen.
  co_await gl::Wait(kDeathScreenWait);
  // 2. The run's figures on both death menus.
  const std::string metres = std::to_string(currentDistance) + " m";
  for (auto* label : {deathDistance.get(), deathDistanceAds.get()})
    if (label) label->text = metres;
  for (auto* label : {deathCoins.get(), deathCoinsAds.get()})
    if (label) label->text = std::to_string(coins);
  // 3. The unlock rules, in order; the first that matches ends the screen.
  Progress progress(scene().store());
  const int character = progress.SelectedCharacter(), map = progress.Map();
  if (currentDistance >= kUnlockDistance && character == kDetective && map == kLaboratory) {
    if (professorMenu) professorMenu->SetActive(true);
    progress.Unlock(kProfessor);
    co_return;
  }
  if (currentDistance >= kUnlockDistance && character == kProfessor && map == kCemetery) {
    if (scene().services().log) scene().services().log->Line("Unlock witch!");
    if (witchMenu) witchMenu->SetActive(true);
    progress.Unlock(kWitch);
    co_return;
  }
  // 4. Otherwise a death menu: with the advert offer unless this run was already continued.
  if (Global::_isFirstDeath) {
    if (winMenu) winMenu->SetActive(true);
  } else if (winMenuAds) {
    winMenuAds->SetActive(true);
  }
}

void UIManager::Resurrect() {
  // 1. Real time again.
  scene().SetTimeScale(1);
  PlayClick();
  // 2. The overlay goes.
  if (deathScreenAnim) deathScreenAnim->SetActive(false);
  // 3. Enemies come again.
  if (spawner) spawner->NewRound();
  // 4. The camera back as it was before the death clip.
  PlayerManager* p = Player();
  if (p && p->camAnim) p->camAnim->Stop();
  if (playerCamera) {
    if (auto* cam = playerCamera->Get<gl::Camera>()) cam->orthographicSize = 5;
    gl::Vec3 at = playerCamera->Position();
    playerCamera->SetPosition({at.x, 0, at.z});
  }
  // 5. The player, whole again.
  if (p) {
    p->health = p->startingHealth;
    if (p->anim) p->anim->SetTrigger("Run");
    p->currentSpeed = p->startingSpeed;
    p->speedMultiplier = p->startingSpeedMultiplier;
    if (p->character >= 0 && p->character < static_cast<int>(p->shootEffect.size()))
      if (auto& flash = p->shootEffect[static_cast<std::size_t>(p->character)]) flash->SetActive(false);
  }
  // 6. The advert offer goes.
  if (winMenuAds) winMenuAds->SetActive(false);
}

void UIManager::Restart() {
  scene().SetTimeScale(1);
  Global::_isFirstDeath = false;
  PlayClick();
  Progress(scene().store()).SetMap(scene().random().Range(0, kMapCount));
  scene().LoadScene(scene().buildIndex());
}

void UIManager::BackToMenu() {
  scene().SetTimeScale(1);
  Global::_isFirstDeath = false;
  PlayClick();
  Progress(scene().store()).SetShouldOpenShop(true);
  scene().LoadScene(kMenuScene);
}

void UIManager::OnFocusLost() { Progress(scene().store()).SetShouldOpenShop(false); }
void UIManager::OnQuit() { Progress(scene().store()).SetShouldOpenShop(false); }

}  // namespace game
