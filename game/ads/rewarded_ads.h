// The advert offer on the death menu: one rewarded advert loaded per run scene,
// shown on the button's tap, and a run continued when it was watched to the end.
//
// Easy to break: only a show-completed answer for our own ad unit, with the
// state completed, grants the continue; every other answer changes nothing.
#pragma once

#include <string>

#include "platform/core/fields.h"
#include "platform/services/ads.h"
#include "platform/ui/ui.h"

namespace game {

class UIManager;

class RewardedAds : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<RewardedAds>& f);
  void OnCreated() override;
  void OnStart() override;
  void LoadAd();
  // The button's click: one tap, one show.
  void ShowAd();

  gl::Ref<gl::UiButton> buttonShowAd;
  std::string androidAdID = "Rewarded_Android";
  std::string iOSAdID = "Rewarded_iOS";
  gl::Ref<UIManager> UIPrefab;

 private:
  void OnAnswer(const gl::AdAnswer& a);
  std::string adID;
};

}  // namespace game
