// Asks the advert service to start, once per launch, with the game's id on this
// platform. The run scene carries one; a scene loaded again finds the service
// already asked and leaves it be.
//
// Easy to break: the ids are the network's settings, scene values with
// placeholder defaults; the iOS one is used on iOS only, the Android one on
// every other platform.
#pragma once

#include <string>

#include "platform/core/fields.h"
#include "platform/services/ads.h"

namespace game {

class AdsInitializer : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<AdsInitializer>& f);
  void OnCreated() override;
  void InitializeAds();

  const std::string& gameIdInUse() const { return gameID; }

  // Placeholders: the network gives the real seven-digit ids.
  std::string androidGameID = "1234567";
  std::string iOSGameID = "7654321";
  bool testMode = true;

 private:
  void OnAnswer(const gl::AdAnswer& a);
  std::string gameID;
};

}  // namespace game
