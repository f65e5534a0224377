// The rewarded-video advert service: initialise, load and show, each answered
// later through the service's `answers` event. The game never learns how an
// advert network works; the front ends choose which service stands behind this.
//
// Easy to break: an answer names the ad unit it is for, and a listener must
// compare it with its own; a load or show can be answered for another unit,
// twice, late, or never. Answers that wait are handed out by Pump(), which the
// engine calls once at the top of every step, before the scene runs.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/input/input.h"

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

// The full-screen card a shown advert puts up in front of the game: a countdown
// and a close button. Its layout is here so the service's hit test and the front
// end's drawing agree.
struct AdCard {
  std::string adUnitId;
  double seconds = 0;  // the whole countdown
  double left = 0;     // seconds still to watch
  // The close button, in game pixels from the bottom left: x, y, width, height.
  static void CloseButton(int screenW, int screenH, float out[4]);
};

class AdService {
 public:
  enum class InitState { NotAsked, Asked, Complete, Failed };

  virtual ~AdService() = default;
  // Records what was asked, then lets the network answer.
  void Initialize(const std::string& gameId, bool testMode);
  void Load(const std::string& adUnitId);
  void Show(const std::string& adUnitId);

  // Where the one initialisation of this launch stands.
  InitState initState() const { return init_; }

  // Once per step, before the scene: hands out the answers that are due. When a
  // card is up it takes the step's touches (the game gets none) and returns true.
  virtual bool Pump(double stepSeconds, const std::vector<Touch>& touches, int screenW, int screenH);
  // The card being shown, or null.
  virtual const AdCard* card() const { return nullptr; }

  // Answers arrive on the main loop, in order.
  Event<const AdAnswer&> answers;

 protected:
  virtual void OnInitialize(const std::string& gameId, bool testMode) = 0;
  virtual void OnLoad(const std::string& adUnitId) = 0;
  virtual void OnShow(const std::string& adUnitId) = 0;
  // Raises one answer, keeping the initialisation's state.
  void Deliver(const AdAnswer& a);

 private:
  InitState init_ = InitState::NotAsked;
};

// A network that never answers: the stand-in when a front end gives none. It
// keeps nothing, so a long session's requests cost no memory.
class SilentAds : public AdService {
 protected:
  void OnInitialize(const std::string&, bool) override {}
  void OnLoad(const std::string&) override {}
  void OnShow(const std::string&) override {}
};

// When a simulated answer comes: within the request, after a number of steps,
// or after real seconds.
struct AdTiming {
  enum class Kind { AtOnce, Frames, Seconds };
  Kind kind = Kind::AtOnce;
  double amount = 0;  // steps, or real seconds
  static AdTiming AtOnce() { return {}; }
  static AdTiming Frames(int n) { return {Kind::Frames, static_cast<double>(n)}; }
  static AdTiming Seconds(double s) { return {Kind::Seconds, s}; }
};

// A simulated ad network whose answers are scripted. Each request first takes
// the next one-shot reply queued for its kind (tests), else the standing rule of
// its kind (the --ads script, or the desktop's). A request with neither is never
// answered. It records the requests, for tests (see keepRequests).
class ScriptedAds : public AdService {
 public:
  enum class Request { Initialize, Load, Show };
  // What a request gets. Complete, Failed, Never for initialise; Loaded,
  // LoadedOther (another ad unit), LoadedTwice, Failed, Never for a load;
  // Completed, Skipped, Unknown, Failed, Never, Card for a show. Card puts up
  // the card: watched to the end of its countdown it completes, closed it skips.
  enum class Outcome { Complete, Failed, Never, Loaded, LoadedOther, LoadedTwice, Completed, Skipped, Unknown, Card };
  using Timing = AdTiming;
  static constexpr const char* kOtherAdUnit = "Rewarded_Elsewhere";

  // Every request of that kind gets this outcome, at this time.
  void Rule(Request request, Outcome outcome, Timing when = {});
  // The desktop's network: everything initialises and loads at once, and a show
  // is the card with its countdown.
  void UseDesktopRules();
  // Reads a script such as "init=complete,load=loaded@30f,show=skipped@2.5s"
  // into rules (kinds not named keep theirs). Returns "" or what is wrong with it.
  std::string ReadScript(const std::string& script);

  // Queues the answers the next request of that kind gets (several for "answered
  // twice"); an empty ad unit id in them is the one asked for.
  void Script(Request request, std::vector<AdAnswer> reply, Timing when = {});

  bool Pump(double stepSeconds, const std::vector<Touch>& touches, int screenW, int screenH) override;
  const AdCard* card() const override { return cardUp_ ? &card_ : nullptr; }
  // The card's close button was pressed: the advert ends skipped.
  void CloseCard();

  double cardSeconds = 5;  // the card's countdown
  // Real seconds, for answers that wait a real time; tests set their own.
  std::function<double()> now;

  struct Made {
    Request request;
    std::string id;  // the game id or the ad unit id
    bool testMode = false;
  };
  std::vector<Made> requests;
  // Kept only when asked (tests read them): a game that kept every request
  // would grow its heap with each advert for as long as it runs.
  bool keepRequests = false;

 protected:
  void OnInitialize(const std::string& gameId, bool testMode) override;
  void OnLoad(const std::string& adUnitId) override;
  void OnShow(const std::string& adUnitId) override;

 private:
  struct StandingRule {
    bool set = false;
    Outcome outcome = Outcome::Never;
    Timing when;
  };
  struct Pending {
    std::vector<AdAnswer> answers;
    Timing when;
    double due = 0;  // real seconds, for Seconds
  };
  void Answer(Request request, const std::string& id);
  void Send(std::vector<AdAnswer> reply, Timing when, const std::string& id);
  double Now() const;

  std::deque<std::pair<std::vector<AdAnswer>, Timing>> scripts_[3];
  StandingRule rules_[3];
  std::vector<Pending> pending_;
  AdCard card_;
  bool cardUp_ = false;
  bool cardPressed_ = false;
};

}  // namespace gl
