// The advert service's bookkeeping and the simulated network behind --ads.
//
// Easy to break: a reply that waits is kept here, not in the scene, so it can
// arrive after the scene that asked for it is gone; listeners must judge it.
#include "platform/services/ads.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace gl {

// Fills out with x, y, width and height, measured from the bottom left. Side and margin both
// follow the height, so the button stays square on any shape of screen: 1280x720 gives a side of
// 86.4 and a margin of 28.8, at x 1164.8 and y 604.8.
void AdCard::CloseButton(int screenW, int screenH, float out[4]) {
  // A square in the top right corner, a thumb wide.
  const float side = 0.12f * static_cast<float>(screenH), margin = 0.04f * static_cast<float>(screenH);
  out[0] = static_cast<float>(screenW) - margin - side;
  out[1] = static_cast<float>(screenH) - margin - side;
  out[2] = side;
  out[3] = side;
}

// The state moves to Asked before the network is called, because the answer may arrive inside
// OnInitialize; set afterwards, Asked would have to overwrite Complete. A repeated call leaves the
// state alone but is still passed on.
void AdService::Initialize(const std::string& gameId, bool testMode) {
  if (init_ == InitState::NotAsked) init_ = InitState::Asked;
  OnInitialize(gameId, testMode);
}

void AdService::Load(const std::string& adUnitId) { OnLoad(adUnitId); }
void AdService::Show(const std::string& adUnitId) { OnShow(adUnitId); }

// Without a simulated network nothing waits and no card takes the step, hence false.
bool AdService::Pump(double, const std::vector<Touch>&, int, int) { return false; }

// The state changes before listeners are told, so one that looks at it from its callback sees the
// new value. Complete is final: a later failure is still raised but does not undo it, while a
// Complete after a failure does take over.
void AdService::Deliver(const AdAnswer& a) {
  if (a.kind == AdAnswer::Kind::InitializationComplete) init_ = InitState::Complete;
  if (a.kind == AdAnswer::Kind::InitializationFailed && init_ != InitState::Complete) init_ = InitState::Failed;
  answers.Raise(a);
}

namespace {

using Kind = AdAnswer::Kind;
using Outcome = ScriptedAds::Outcome;
using Request = ScriptedAds::Request;

AdAnswer Make(Kind kind, AdAnswer::Completion completion = AdAnswer::Completion::Unknown, std::string error = {},
              std::string message = {}) {
  AdAnswer a;
  a.kind = kind;
  a.completion = completion;
  a.error = std::move(error);
  a.message = std::move(message);
  return a;
}

// The answers an outcome is made of; an empty ad unit id is filled in with the one asked for.
std::vector<AdAnswer> Replies(Request request, Outcome outcome) {
  using C = AdAnswer::Completion;
  switch (outcome) {
    case Outcome::Complete: return {Make(Kind::InitializationComplete)};
    case Outcome::Failed:
      if (request == Request::Initialize) return {Make(Kind::InitializationFailed, C::Unknown, "INTERNAL_ERROR", "the network is not reachable")};
      if (request == Request::Load) return {Make(Kind::FailedToLoad, C::Unknown, "NO_FILL", "no advert to give")};
      return {Make(Kind::ShowFailed, C::Unknown, "VIDEO_PLAYER_ERROR", "the advert could not be played")};
    case Outcome::Loaded: return {Make(Kind::Loaded)};
    case Outcome::LoadedOther: {
      AdAnswer a = Make(Kind::Loaded);
      a.adUnitId = ScriptedAds::kOtherAdUnit;
      return {a};
    }
    case Outcome::LoadedTwice: return {Make(Kind::Loaded), Make(Kind::Loaded)};
    case Outcome::Completed: return {Make(Kind::ShowStarted), Make(Kind::ShowCompleted, C::Completed)};
    case Outcome::Skipped: return {Make(Kind::ShowStarted), Make(Kind::ShowCompleted, C::Skipped)};
    case Outcome::Unknown: return {Make(Kind::ShowStarted), Make(Kind::ShowCompleted, C::Unknown)};
    // Neither has a ready-made reply. Never stays silent, and a card's answers come from Answer,
    // CloseCard and Pump as it is shown and ends.
    case Outcome::Never:
    case Outcome::Card: return {};
  }
  return {};
}

// Decides which outcome words ReadScript accepts for a request. The kAllowed texts there spell out
// the same lists for the error message, so change both together.
bool Allowed(Request request, Outcome o) {
  switch (request) {
    case Request::Initialize: return o == Outcome::Complete || o == Outcome::Failed || o == Outcome::Never;
    case Request::Load:
      return o == Outcome::Loaded || o == Outcome::LoadedOther || o == Outcome::LoadedTwice || o == Outcome::Failed ||
             o == Outcome::Never;
    case Request::Show:
      return o == Outcome::Completed || o == Outcome::Skipped || o == Outcome::Unknown || o == Outcome::Failed ||
             o == Outcome::Never || o == Outcome::Card;
  }
  return false;
}

}  // namespace

// Replaces the request's earlier standing rule. Answer falls back on it whenever no scripted reply
// is queued for that request, and it is not used up.
void ScriptedAds::Rule(Request request, Outcome outcome, Timing when) {
  rules_[static_cast<int>(request)] = {true, outcome, when};
}

void ScriptedAds::UseDesktopRules() {
  Rule(Request::Initialize, Outcome::Complete);
  Rule(Request::Load, Outcome::Loaded);
  Rule(Request::Show, Outcome::Card);
}

std::string ScriptedAds::ReadScript(const std::string& script) {
  struct Word {
    const char* text;
    Outcome outcome;
  };
  static const Word kWords[] = {{"complete", Outcome::Complete}, {"failed", Outcome::Failed},
                                {"never", Outcome::Never},       {"loaded", Outcome::Loaded},
                                {"other", Outcome::LoadedOther}, {"twice", Outcome::LoadedTwice},
                                {"completed", Outcome::Completed}, {"skipped", Outcome::Skipped},
                                {"unknown", Outcome::Unknown},   {"card", Outcome::Card}};
  static const char* kAllowed[] = {"complete, failed or never", "loaded, other, twice, failed or never",
                                   "completed, skipped, unknown, failed, never or card"};
  if (script.empty()) return "an empty script; give for example \"show=skipped\"";
  bool named[3] = {false, false, false};
  // Rules are gathered here and copied to rules_ only after the last item has parsed, so a mistake
  // in the second item does not leave the first in force.
  StandingRule read[3];
  std::stringstream items(script);
  std::string item;
  // Items are not trimmed, so a space after a comma becomes part of the request's name and is
  // refused. One trailing comma is harmless, as getline yields no item after it.
  while (std::getline(items, item, ',')) {
    const auto eq = item.find('=');
    if (eq == std::string::npos) return "\"" + item + "\": expected request=outcome, for example show=skipped@30f";
    const std::string what = item.substr(0, eq);
    std::string rest = item.substr(eq + 1), timing;
    if (const auto at = rest.find('@'); at != std::string::npos) {
      timing = rest.substr(at + 1);
      rest = rest.substr(0, at);
    }
    // These numbers must match the values of Request: r is cast to it for Allowed and also indexes
    // kAllowed and rules_.
    int r = what == "init" ? 0 : what == "load" ? 1 : what == "show" ? 2 : -1;
    if (r < 0) return "\"" + item + "\": no request \"" + what + "\"; the requests are init, load and show";
    if (named[r]) return "\"" + what + "\" is scripted twice";
    named[r] = true;
    const Word* word = nullptr;
    for (const Word& w : kWords)
      if (rest == w.text) word = &w;
    if (!word || !Allowed(static_cast<Request>(r), word->outcome))
      return "\"" + item + "\": " + what + " answers " + kAllowed[r];
    Timing when;
    if (!timing.empty()) {
      // A delay means nothing for these two: one sends no reply, the other runs on the card's own
      // countdown.
      if (word->outcome == Outcome::Never || word->outcome == Outcome::Card)
        return "\"" + item + "\": " + rest + " takes no time after @";
      const char unit = timing.back();
      const std::string number = timing.substr(0, timing.size() - 1);
      char* end = nullptr;
      // With no digits before the unit, as in "s", end stays null and v is -1, so both unit
      // branches below refuse it.
      const double v = number.empty() ? -1 : std::strtod(number.c_str(), &end);
      // Leaves the default Timing, the same as giving no @ part. For steps, the digits-only test
      // shuts out forms strtod would take, such as "1e3" or "2.5", and the upper limit keeps the
      // cast to int in range.
      if (timing == "now") {
      } else if (unit == 'f' && !number.empty() && number.find_first_not_of("0123456789") == std::string::npos && v >= 1 &&
                 v <= 1000000) {
        when = Timing::Frames(static_cast<int>(v));
      } else if (unit == 's' && end && *end == '\0' && std::isfinite(v) && v > 0 && v <= 3600) {
        when = Timing::Seconds(v);
      } else {
        return "\"" + item + "\": the time after @ is now, a number of steps from 1 to 1000000 with f (30f), or of "
               "real seconds above 0 up to 3600 with s (2.5s)";
      }
    }
    read[r] = {true, word->outcome, when};
  }
  for (int r = 0; r < 3; ++r)
    if (read[r].set) rules_[r] = read[r];
  return {};
}

// Queues a reply for one future request of this kind; replies are used in the order given, ahead
// of the standing rule. An empty reply uses up its request without an answer.
void ScriptedAds::Script(Request request, std::vector<AdAnswer> reply, Timing when) {
  scripts_[static_cast<int>(request)].emplace_back(std::move(reply), when);
}

void ScriptedAds::OnInitialize(const std::string& gameId, bool testMode) {
  // Recorded before answering: an immediate answer can make a listener ask again from inside
  // Answer, and the list would then be out of order.
  if (keepRequests) requests.push_back({Request::Initialize, gameId, testMode});
  Answer(Request::Initialize, {});
}

void ScriptedAds::OnLoad(const std::string& adUnitId) {
  if (keepRequests) requests.push_back({Request::Load, adUnitId});
  Answer(Request::Load, adUnitId);
}

void ScriptedAds::OnShow(const std::string& adUnitId) {
  if (keepRequests) requests.push_back({Request::Show, adUnitId});
  Answer(Request::Show, adUnitId);
}

// A clock set in `now` replaces the steady one. Only differences matter, so a reply's due time and
// the later check in Pump must come from the same clock.
double ScriptedAds::Now() const {
  if (now) return now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void ScriptedAds::Answer(Request request, const std::string& id) {
  const int r = static_cast<int>(request);
  if (!scripts_[r].empty()) {
    // Taken off the queue before it is sent, since delivery may lead a listener to make the same
    // request again, which must get the next reply and not this one.
    auto [reply, when] = std::move(scripts_[r].front());
    scripts_[r].pop_front();
    Send(std::move(reply), when, id);
    return;
  }
  const StandingRule& rule = rules_[r];
  if (!rule.set) return;  // never answered
  if (rule.outcome == Outcome::Card) {
    // A second show while the card is up is the same card.
    if (cardUp_) return;
    // The card is fully set up before ShowStarted goes out, so a listener that calls Show from
    // that callback meets the cardUp_ test above. The rule's timing plays no part here.
    card_ = {id, cardSeconds, cardSeconds};
    cardUp_ = true;
    cardPressed_ = false;
    AdAnswer started = Make(Kind::ShowStarted);
    started.adUnitId = id;
    Deliver(started);
    return;
  }
  Send(Replies(request, rule.outcome), rule.when, id);
}

void ScriptedAds::Send(std::vector<AdAnswer> reply, Timing when, const std::string& id) {
  // Only empty ids are filled in, which is how LoadedOther keeps its foreign one.
  for (AdAnswer& a : reply)
    if (a.adUnitId.empty()) a.adUnitId = id;
  if (reply.empty()) return;
  if (when.kind == Timing::Kind::AtOnce) {
    // Listeners run here, before the request that caused the reply has returned to its caller.
    for (const AdAnswer& a : reply) Deliver(a);
    return;
  }
  // A reply in seconds gets a fixed due time now. For one in steps due is unused, and Pump counts
  // when.amount down instead.
  pending_.push_back({std::move(reply), when, when.kind == Timing::Kind::Seconds ? Now() + when.amount : 0});
}

void ScriptedAds::CloseCard() {
  if (!cardUp_) return;
  // Cleared before delivery, so a listener may show the next advert from its callback and that
  // card stays up. It also makes a second call do nothing.
  cardUp_ = false;
  AdAnswer a = Make(Kind::ShowCompleted, AdAnswer::Completion::Skipped);
  a.adUnitId = card_.adUnitId;
  Deliver(a);
}

// Meant to be called once a step, as step delays count calls. Returns true when a card was up for
// this step, including the step on which it closes.
bool ScriptedAds::Pump(double stepSeconds, const std::vector<Touch>& touches, int screenW, int screenH) {
  // 1. Replies whose steps or seconds have run out, in the order they were asked for.
  std::vector<Pending> due;
  // The clock is read only while a reply waits on real seconds: in the browser
  // each reading is a call out to JavaScript, and most frames wait on nothing.
  const bool bySeconds = std::any_of(pending_.begin(), pending_.end(),
                                     [](const Pending& p) { return p.when.kind == Timing::Kind::Seconds; });
  const double t = bySeconds ? Now() : 0;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // Frames(1) is ready at the first Pump after the request, Frames(30) at the thirtieth. Seconds
    // are compared with the clock and ignore stepSeconds.
    bool ready = it->when.kind == Timing::Kind::Seconds ? t >= it->due : --it->when.amount <= 0;
    if (ready) {
      // Due replies are moved out first and delivered after the loop, because a listener may make
      // a request that adds to pending_ while it is being walked. Such a new reply waits for a
      // later Pump.
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (const Pending& p : due)
    for (const AdAnswer& a : p.answers) Deliver(a);
  // Tested after delivery: a card raised by a listener just now already takes this step's touches
  // and countdown.
  if (!cardUp_) return false;
  // 2. The card: a finger that comes down and lifts on the close button skips.
  float box[4];
  AdCard::CloseButton(screenW, screenH, box);
  for (const Touch& touch : touches) {
    const bool inside = touch.position.x >= box[0] && touch.position.x <= box[0] + box[2] && touch.position.y >= box[1] &&
                        touch.position.y <= box[1] + box[3];
    // Kept between calls, since a finger may come down in one step and lift in another. A press
    // that began elsewhere and slid onto the button does not close the card.
    if (touch.phase == TouchPhase::Began) cardPressed_ = inside;
    if (touch.phase == TouchPhase::Ended && cardPressed_ && inside) {
      CloseCard();
      // Leaves at once, or the countdown below could also complete the skipped advert, or shorten
      // a new card a listener has just shown.
      return true;
    }
  }
  // 3. Watched to the end of its countdown, the advert is complete.
  card_.left -= stepSeconds;
  if (card_.left <= 0) {
    cardUp_ = false;
    AdAnswer a = Make(Kind::ShowCompleted, AdAnswer::Completion::Completed);
    a.adUnitId = card_.adUnitId;
    Deliver(a);
  }
  return true;
}

}  // namespace gl
