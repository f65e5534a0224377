// The run screen: distance in metres and the best distance (stored the moment
// it is beaten), the run's coins with the money bonus, the monster marker,
// pause, the death screen with the two unlock rules, continuing after an
// advert, restarting and going back to the menu, and the music's fade.
//
// A run whose window loses focus (or is minimised or hidden) pauses and stays
// paused until the player resumes it; the music falls silent meanwhile, in
// real time, as the pause has stopped the game's clock.
//
// Easy to break: while the player is dead the frame update forces the time
// scale to 1, so a pause can never outlast a death and the death screen's
// wait always runs out.
#pragma once

#include <vector>

#include "game/state/maps.h"
#include "game/ui/death_cause.h"
#include "platform/audio/audio.h"
#include "platform/core/fields.h"
#include "platform/ui/ui.h"

namespace game {

class EnemySpawner;
class PlayerManager;

class UIManager : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<UIManager>& f);
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;
  void OnFocusLost() override;
  void OnQuit() override;

  void SwapMusic();
  // The boss track on or off: a fight's start and end set it, so a lost call
  // can never leave the two musics the wrong way round.
  void SetBossMusic(bool on) { isBossMusic_ = on; }
  void AddCoins(int num);
  // An active money item: `percent` more on every coin; the same bonus twice counts once.
  void AddMoneyBonus(int percent);
  void Pause();
  void Resume();
  void Restart();
  void BackToMenu();
  void Death();
  void Resurrect();
  // A watched advert's reward: the run goes on, and its death screen offers no second advert.
  void ContinueRun();

  // --- run state ---
  int currentDistance() const { return currentDistance_; }
  int coins() const { return coins_; }
  float exceedMoney() const { return exceedMoney_; }
  bool Percent50Money() const { return HasBonus(50); }
  bool Percent25Money() const { return HasBonus(25); }
  bool runContinued() const { return runContinued_; }
  // This run's tally: enemies killed by the player's bullets, and shots fired.
  int kills() const { return kills_; }
  int shots() const { return shots_; }
  bool isBossMusic() const { return isBossMusic_; }
  int currMusic() const { return currMusic_; }
  // What ended the run ("none" while the player lives), and whether its
  // distance beat the best the run started with.
  DeathCause deathCause() const;
  bool newBest() const { return newBest_; }

  // --- wiring and tuning, set by the run scene ---
  gl::Ref<PlayerManager> player;
  gl::Ref<gl::Object> big_monster;
  gl::Ref<gl::Object> big_monster_ui;
  gl::Ref<gl::UiLabel> currentDistanceDisplay;
  gl::Ref<gl::UiLabel> bestDistanceDisplay;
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
  // The death menus' titles name the cause; a line under the distance says a
  // new best, with its sound, or else the best to beat.
  gl::Ref<gl::UiLabel> deathTitle;
  gl::Ref<gl::UiLabel> deathTitleAds;
  gl::Ref<gl::UiLabel> deathBestLine;
  gl::Ref<gl::UiLabel> deathBestLineAds;
  gl::Ref<gl::AudioSource> newBestSound;
  gl::Ref<gl::UiLabel> bossName;  // over the boss's health bar, who is fought (a screen may go without)
  DeathTitles deathTitles;
  std::string newBestText = "NEW BEST!";
  gl::Color newBestColor{255, 210, 63, 255};
  float music_volume = 0;
  float boss_music_volume = 0;
  std::vector<gl::Ref<gl::AudioSource>> musics;
  gl::Ref<gl::AudioSource> boss_music;
  std::vector<gl::Ref<gl::AudioSource>> clicks;
  gl::Ref<gl::Object> deathScreenAnim;
  gl::Ref<EnemySpawner> spawner;
  MapTable maps;  // a restart draws a new map from them

 private:
  gl::TimedTask deathCoro();
  void PlayClick();
  bool HasBonus(int percent) const;
  static void Fade(gl::AudioSource& source, float target, float t);

  int currentDistance_ = 0;
  int coins_ = 0;
  float exceedMoney_ = 0;
  std::vector<int> moneyBonuses_;  // per cent, each at most once
  int currMusic_ = 0;
  bool isBossMusic_ = false;
  bool runContinued_ = false;  // an advert has continued this run once already
  int bestAtStart_ = 0;         // the stored best when the run began
  bool newBest_ = false;        // the last death beat it
  std::string lastBoss_;        // the boss of the latest fight
  DeathCause deathCause_;       // as it stood when the player died
  gl::Color bestLineColor_{};   // the best line's own colour, for a death without a new best
  int kills_ = 0;
  int shots_ = 0;
};

}  // namespace game
