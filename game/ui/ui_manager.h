// The run screen: distance in metres and the best distance (stored the moment
// it is beaten), the run's coins with the money bonus, the monster marker,
// pause, the death screen with the two unlock rules, continuing after an
// advert, restarting and going back to the menu, and the music's fade.
//
// Easy to break: while the player is dead the frame update forces the time
// scale to 1, so a pause can never outlast a death and the death screen's
// wait always runs out.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/camera/camera.h"
#include "platform/core/fields.h"
#include "platform/ui/ui.h"

namespace game {

class EnemySpawner;
class PlayerManager;

class UIManager : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<UIManager>& f);
  void OnStart() override;
  void OnFrame() override;
  void OnFocusLost() override;
  void OnQuit() override;

  void SwapMusic();
  void AddCoins(int num);
  void Pause();
  void Resume();
  void Restart();
  void BackToMenu();
  void Death();
  void Resurrect();

  // Scene-settable.
  gl::Ref<gl::Object> player;
  gl::Ref<gl::Object> big_monster;
  gl::Ref<gl::Object> big_monster_ui;
  gl::Ref<gl::UiLabel> currentDistanceDisplay;
  gl::Ref<gl::UiLabel> besttDistanceDisplay;
  gl::Ref<gl::UiLabel> coins_display;
  gl::Ref<gl::Object> pauseMenu;
  gl::Ref<gl::Object> pauseButton;
  gl::Ref<gl::UiLabel> deathDistance;
  gl::Ref<gl::UiLabel> deathCoins;
  gl::Ref<gl::UiLabel> deathDistanceAds;
  gl::Ref<gl::UiLabel> deathCoinsAds;
  gl::Ref<gl::Object> winMenu;
  gl::Ref<gl::Object> winMenuAds;
  gl::Ref<gl::Object> professorMenu;
  gl::Ref<gl::Object> witchMenu;
  gl::Ref<gl::Object> playerCamera;
  float music_volume = 0;
  float boss_music_volume = 0;
  std::vector<gl::Ref<gl::AudioSource>> musics;
  gl::Ref<gl::AudioSource> boss_music;
  std::vector<gl::Ref<gl::AudioSource>> clicks;
  gl::Ref<gl::Object> deathScreenAnim;
  gl::Ref<EnemySpawner> spawner;

  // Run state.
  int currentDistance = 0;
  int coins = 0;
  float exceedMoney = 0;
  bool Percent50Money = false;
  bool Percent25Money = false;
  int currMusic = 0;
  bool isBossMusic = false;

 private:
  gl::TimedTask deathCoro();
  void PlayClick();
  PlayerManager* Player() const;
  static void Fade(gl::AudioSource* source, float target, float t);
};

}  // namespace game
