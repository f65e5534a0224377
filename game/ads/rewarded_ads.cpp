#include "game/ads/rewarded_ads.h"

#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/core/scene.h"
#include "platform/services/services.h"

namespace game {

void RewardedAds::Describe(gl::Fields<RewardedAds>& f) {
  f.Ref("buttonShowAd", &RewardedAds::buttonShowAd).Required();
  f.Value("androidAdID", &RewardedAds::androidAdID);
  f.Value("iOSAdID", &RewardedAds::iOSAdID);
  f.Ref("UIPrefab", &RewardedAds::UIPrefab).Required();
  f.State("adID", &RewardedAds::adID);
  f.State("phase", &RewardedAds::phase_);
  f.State("listening", &RewardedAds::listening_);
  f.Operation("ShowAd", &RewardedAds::ShowAd);
}

void RewardedAds::OnCreated() {
  // The ad unit of this platform; the button waits for our advert to load.
  adID = scene().services().platform == gl::PlatformId::IPhone ? iOSAdID : androidAdID;
  buttonShowAd->interactable = false;
  scene().services().ads->answers.Subscribe(*this, [this](const gl::AdAnswer& a) { OnAnswer(a); });
}

void RewardedAds::OnStart() {
  // A load goes out only once the service has started; until then we wait for it.
  if (scene().services().ads->initState() == gl::AdService::InitState::Complete) LoadAd();
  else phase_ = static_cast<int>(Phase::WaitingForService);
}

void RewardedAds::LoadAd() {
  phase_ = static_cast<int>(Phase::Loading);
  scene().services().log->Line("Loading Ad: " + adID);
  scene().services().ads->Load(adID);
}

void RewardedAds::ShowAd() {
  if (phase() != Phase::Loaded) return;  // one tap, one show
  phase_ = static_cast<int>(Phase::Showing);
  buttonShowAd->interactable = false;
  scene().services().ads->Show(adID);
}

void RewardedAds::OnAnswer(const gl::AdAnswer& a) {
  using Kind = gl::AdAnswer::Kind;
  gl::DebugLog& log = *scene().services().log;
  switch (a.kind) {
    case Kind::InitializationComplete:
      if (phase() == Phase::WaitingForService) LoadAd();
      break;
    case Kind::Loaded:
      log.Line("Ad Loaded: " + a.adUnitId);
      if (a.adUnitId != adID || phase() != Phase::Loading) break;
      phase_ = static_cast<int>(Phase::Loaded);
      if (!listening_) {
        listening_ = true;
        // The button may outlive us by a step; the listener then does nothing.
        buttonShowAd->AddListener([this, alive = lifetime().Watch()] {
          if (!alive.expired()) ShowAd();
        });
      }
      buttonShowAd->interactable = true;
      break;
    case Kind::FailedToLoad:
      if (a.adUnitId != adID) break;
      log.Line("Error loading Ad Unit " + adID + ": " + a.error + " - " + a.message);
      if (phase() == Phase::Loading) phase_ = static_cast<int>(Phase::Ended);
      break;
    case Kind::ShowFailed:
      if (a.adUnitId != adID || phase() != Phase::Showing) break;
      log.Line("Error showing Ad Unit " + adID + ": " + a.error + " - " + a.message);
      phase_ = static_cast<int>(Phase::Ended);
      break;
    case Kind::ShowCompleted: {
      if (a.adUnitId != adID || phase() != Phase::Showing) break;  // not a show we asked for
      phase_ = static_cast<int>(Phase::Ended);
      if (a.completion != gl::AdAnswer::Completion::Completed) {
        log.Line(std::string("Rewarded advert not watched to the end (") +
                 (a.completion == gl::AdAnswer::Completion::Skipped ? "skipped" : "unknown") + "): no continue");
        break;
      }
      if (UIPrefab->player->health() >= 1) break;  // only a dead player is continued
      phase_ = static_cast<int>(Phase::Rewarded);
      log.Line("Rewarded advert completed: the run goes on");
      UIPrefab->ContinueRun();
      break;
    }
    default: break;  // initialisation failures are the initialiser's; started and clicked change nothing
  }
}

}  // namespace game
