#include "game/ads/rewarded_ads.h"

#include "game/ui/ui_manager.h"
#include "platform/core/scene.h"

namespace game {

void RewardedAds::Describe(gl::Fields<RewardedAds>& f) {
  f.Ref("buttonShowAd", &RewardedAds::buttonShowAd).Required();
  f.Value("androidAdID", &RewardedAds::androidAdID);
  f.Value("iOSAdID", &RewardedAds::iOSAdID);
  f.Ref("UIPrefab", &RewardedAds::UIPrefab).Required();
  f.State("adID", &RewardedAds::adID);
  f.Operation("ShowAd", &RewardedAds::ShowAd);
}

void RewardedAds::OnCreated() {
  // The ad unit of this platform; the answers of the service come to us.
  adID = scene().services().platform == gl::PlatformId::IPhone ? iOSAdID : androidAdID;
  buttonShowAd->interactable = true;
  scene().services().ads->answers.Subscribe(*this, [this](const gl::AdAnswer& a) { OnAnswer(a); });
}

void RewardedAds::OnStart() { LoadAd(); }

void RewardedAds::LoadAd() {
  scene().services().log->Line("Loading Ad: " + adID);
  scene().services().ads->Load(adID);
}

void RewardedAds::ShowAd() {
  buttonShowAd->interactable = false;
  scene().services().ads->Show(adID);
}

void RewardedAds::OnAnswer(const gl::AdAnswer& a) {
  using Kind = gl::AdAnswer::Kind;
  gl::DebugLog& log = *scene().services().log;
  switch (a.kind) {
    case Kind::Loaded:
      log.Line("Ad Loaded: " + a.adUnitId);
      if (a.adUnitId == adID) buttonShowAd->interactable = true;
      break;
    case Kind::FailedToLoad:
      log.Line("Error loading Ad Unit " + adID + ": " + a.error + " - " + a.message);
      break;
    case Kind::ShowFailed:
      log.Line("Error showing Ad Unit " + adID + ": " + a.error + " - " + a.message);
      break;
    case Kind::ShowCompleted:
      if (a.adUnitId != adID || a.completion != gl::AdAnswer::Completion::Completed) break;
      log.Line("Rewarded advert completed: the run goes on");
      UIPrefab->ContinueRun();
      break;
    default: break;  // initialisation is the initialiser's; started and clicked change nothing
  }
}

}  // namespace game
