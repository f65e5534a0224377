// The advert offer on the death menu: one rewarded advert loaded per run scene,
// shown on the button's tap, and a run continued when it was watched to the end.
//
// Easy to break: the continue is granted once, only for a show this controller
// asked for, for its own ad unit, with the state completed, while the player is
// dead. Every other answer (late, doubled, for another unit, after a restart)
// changes nothing. The button is enabled only once our advert has loaded, and
// it gets its one click listener then.
//
// A continue is a fresh chance: the monster goes back to its start gap, every
// holder lets go, the enemies, traps and projectiles next to the player go
// (as they die, with no loot), and the player is untouchable for a while,
// blinking. When no advert could be had, the button says why, and the
// service is asked again a while later and at each death.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/fields.h"
#include "platform/core/timed_task.h"
#include "platform/services/ads.h"
#include "platform/ui/ui.h"

namespace game {

class BigMonsterManager;
class UIManager;

class RewardedAds : public gl::Behaviour {
 public:
  // Where the one advert of this scene stands.
  enum class Phase { Created, WaitingForService, Loading, Loaded, Showing, Rewarded, Ended };

  static void Describe(gl::Fields<RewardedAds>& f);
  void OnCreated() override;
  void OnStart() override;
  void LoadAd();
  // The button's click: one tap, one show.
  void ShowAd();

  Phase phase() const { return static_cast<Phase>(phase_); }
  const std::string& adUnitInUse() const { return adID; }

  gl::Ref<gl::UiButton> buttonShowAd;
  std::string androidAdID = "Rewarded_Android";
  std::string iOSAdID = "Rewarded_iOS";
  gl::Ref<UIManager> UIPrefab;
  // --- the continue's fresh chance ---
  gl::Ref<BigMonsterManager> monster;
  float clearance = 6;              // enemies, traps and projectiles this near the player go
  float reviveInvulnerability = 2;  // seconds the continued player cannot be hurt
  float blinkEvery = 0.1f;          // it blinks, shown and faded by turns, this often
  int blinkAlpha = 70;              // the faded turn of the blink (of 255)
  float projectileFade = 0.25f;     // seconds a boss projectile takes to fade out
  // --- the button's word when there is no advert to give ---
  gl::Ref<gl::UiLabel> buttonLabel;
  std::string closedEarlyText = "Closed early: no reward";
  std::string noAdvertText = "No advert right now";
  float retryWait = 10;          // seconds after a failed load before the service is asked again
  int dimmedAlpha = 110;         // the label of a button that cannot be pressed (of 255)

 private:
  enum class Reason { None, ClosedEarly, NoAdvert };
  Reason reason() const { return static_cast<Reason>(reason_); }
  void OnAnswer(const gl::AdAnswer& a);
  void FreshChance();
  gl::TimedTask BlinkCoro();
  gl::TimedTask RetryCoro(int failure);
  // The service had no advert: say so and ask again later.
  void NoAdvert();
  void ShowButton();
  std::string adID;
  int phase_ = 0;
  bool listening_ = false;  // the button's listener is added once
  int reason_ = 0;          // why the button is off (Reason)
  int failures_ = 0;        // loads and shows that found no advert; the last one's retry counts
  std::string offerText_;   // the button's own label, as the scene set it
  std::uint8_t labelAlpha_ = 255;
};

}  // namespace game
