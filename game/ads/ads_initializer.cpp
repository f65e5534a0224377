/*
 * On creation, picks this platform's id, subscribes to the service's answers and asks it to start;
 * the answers then only reach the log here. RewardedAds hears the same answers and loads its
 * advert once the start completes.
 */
#include "game/ads/ads_initializer.h"

#include "platform/core/scene.h"
#include "platform/services/services.h"

namespace game {

void AdsInitializer::Describe(gl::Fields<AdsInitializer>& f) {
  f.Value("androidGameID", &AdsInitializer::androidGameID);
  f.Value("iOSGameID", &AdsInitializer::iOSGameID);
  f.Value("testMode", &AdsInitializer::testMode);
  f.State("gameID", &AdsInitializer::gameID);
}

void AdsInitializer::OnCreated() { InitializeAds(); }

void AdsInitializer::InitializeAds() {
  gl::Services& services = scene().services();
  // Set ahead of the early return, so gameIdInUse() has its id in a reloaded scene too.
  gameID = services.platform == gl::PlatformId::IPhone ? iOSGameID : androidGameID;
  // One initialisation per launch: a reloaded scene does not ask again.
  if (services.ads->initState() != gl::AdService::InitState::NotAsked) return;
  // Subscribed before Initialize, so an answer given during that call is still heard.
  services.ads->answers.Subscribe(*this, [this](const gl::AdAnswer& a) { OnAnswer(a); });
  services.ads->Initialize(gameID, testMode);
}

void AdsInitializer::OnAnswer(const gl::AdAnswer& a) {
  gl::DebugLog& log = *scene().services().log;
  if (a.kind == gl::AdAnswer::Kind::InitializationComplete) log.Line("Advert service initialisation complete");
  if (a.kind == gl::AdAnswer::Kind::InitializationFailed)
    log.Line("Advert service initialisation failed: " + a.error + " - " + a.message);
}

}  // namespace game
