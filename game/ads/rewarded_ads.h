// The advert offer on the death menu: one rewarded advert loaded per run scene,
// shown on the button's tap, and a run continued when it was watched to the end.
//
// Easy to break: the continue is granted once, only for a show this controller
// asked for, for its own ad unit, with the state completed, while the player is
// dead. Every other answer (late, doubled, for another unit, after a restart)
// changes nothing. The button is enabled only once our advert has loaded, and
// it gets its one click listener then.
#pragma once

#include <string>

#include "platform/core/fields.h"
#include "platform/services/ads.h"
#include "platform/ui/ui.h"

namespace game {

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

 private:
  void OnAnswer(const gl::AdAnswer& a);
  std::string adID;
  int phase_ = 0;
  bool listening_ = false;  // the button's listener is added once
};

}  // namespace game
