#include "game/ads/rewarded_ads.h"

#include "game/ui/ui_manager.h"

namespace game {

void RewardedAds::Describe(gl::Fields<RewardedAds>& f) {
  f.Ref("buttonShowAd", &RewardedAds::buttonShowAd);
  f.Ref("UIPrefab", &RewardedAds::UIPrefab);
  f.Operation("ShowAd", &RewardedAds::ShowAd);
}

void RewardedAds::OnCreated() {
  if (buttonShowAd) buttonShowAd->interactable = true;
}

void RewardedAds::ShowAd() {
  if (buttonShowAd) buttonShowAd->interactable = false;
}

}  // namespace game
