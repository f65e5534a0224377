// The advert offer's button on the death menu. Showing a rewarded advert, and
// the continue it grants, come with the advert issue; until then the button
// is there, and one tap spends it, as it will.
#pragma once

#include "platform/core/fields.h"
#include "platform/ui/ui.h"

namespace game {

class UIManager;

class RewardedAds : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<RewardedAds>& f);
  void OnCreated() override;
  // The button's click: one tap, one show.
  void ShowAd();

  gl::Ref<gl::UiButton> buttonShowAd;
  gl::Ref<UIManager> UIPrefab;
};

}  // namespace game
