#include "platform/services/ads.h"

namespace gl {

void ScriptedAds::Initialize(const std::string& gameId, bool testMode) {
  requests.push_back({Request::Initialize, gameId, testMode});
  Answer(Request::Initialize);
}

void ScriptedAds::Load(const std::string& adUnitId) {
  requests.push_back({Request::Load, adUnitId});
  Answer(Request::Load);
}

void ScriptedAds::Show(const std::string& adUnitId) {
  requests.push_back({Request::Show, adUnitId});
  Answer(Request::Show);
}

void ScriptedAds::Answer(Request request) {
  auto& queue = scripts_[static_cast<int>(request)];
  if (queue.empty()) return;  // never answered
  std::vector<AdAnswer> reply = std::move(queue.front());
  queue.pop_front();
  for (const AdAnswer& a : reply) answers.Raise(a);
}

}  // namespace gl
