// The rewarded-video advert service: initialise, load and show, each answered
// later through the service's `answers` event. The game never learns how an
// advert network works; the front ends choose which service stands behind this.
//
// Easy to break: an answer names the ad unit it is for, and a listener must
// compare it with its own; a load or show can be answered for another unit,
// twice, or never.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/core/event.h"

namespace gl {

struct AdAnswer {
  enum class Kind {
    InitializationComplete,
    InitializationFailed,
    Loaded,
    FailedToLoad,
    ShowStarted,
    ShowClicked,
    ShowCompleted,
    ShowFailed,
  };
  // How a shown advert ended; only Completed earns the reward.
  enum class Completion { Completed, Skipped, Unknown };

  Kind kind = Kind::InitializationComplete;
  std::string adUnitId;
  Completion completion = Completion::Unknown;
  std::string error;    // the error kind's name, for failures
  std::string message;  // the service's message, for failures
};

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual void Load(const std::string& adUnitId) = 0;
  virtual void Show(const std::string& adUnitId) = 0;
  // Answers arrive on the main loop, in order.
  Event<const AdAnswer&> answers;
};

// A service whose answers are scripted: each request takes the next answers
// queued for its kind and raises them at once. A request with nothing queued
// is never answered. It records the requests, for tests.
class ScriptedAds : public AdService {
 public:
  enum class Request { Initialize, Load, Show };

  void Initialize(const std::string& gameId, bool testMode) override;
  void Load(const std::string& adUnitId) override;
  void Show(const std::string& adUnitId) override;

  // Queues the answers the next request of that kind gets (several for "answered twice").
  void Script(Request request, std::vector<AdAnswer> reply) { scripts_[static_cast<int>(request)].push_back(std::move(reply)); }

  struct Made {
    Request request;
    std::string id;  // the game id or the ad unit id
    bool testMode = false;
  };
  std::vector<Made> requests;

 private:
  void Answer(Request request);
  std::deque<std::vector<AdAnswer>> scripts_[3];
};

}  // namespace gl
