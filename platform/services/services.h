// Services of the platform that the game reaches through its scene.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gl {

class ProgressStore;
class AudioDevice;
class AdService;
class RunHistory;

class DebugLog {
 public:
  virtual ~DebugLog() = default;
  virtual void Line(std::string_view text) = 0;
};

// Keeps the lines; the headless front end and tests read them.
class MemoryLog : public DebugLog {
 public:
  void Line(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

// Hands a link to the system. Whether it opened is known only later (the
// program that opens it runs on its own), so the links that failed are kept
// until the game asks, to tell the player on screen.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open(const std::string& url) = 0;
  // The links that did not open since the last call, in the order they failed.
  virtual std::vector<std::string> TakeFailures() { return {}; }
};

class RecordingUrlOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override {
    opened.push_back(url);
    if (failing) failed_.push_back(url);
  }
  std::vector<std::string> TakeFailures() override { return std::exchange(failed_, {}); }
  std::vector<std::string> opened;
  bool failing = false;  // for tests: every link fails, as with no program to open it

 private:
  std::vector<std::string> failed_;
};

// The best run kept beside the save, as the menu sees it: whether it can be
// watched, and the wish to watch it, which the front end carries out after the
// step. The engine stands in one that keeps none.
class BestRunShelf {
 public:
  virtual ~BestRunShelf() = default;
  // "" when the best run can be watched now; else what to tell the player.
  virtual std::string WatchProblem() = 0;
  virtual void AskToWatch() = 0;
  // Whether the menu offers the watch at all (a front end that keeps no best run does not).
  virtual bool Offered() const { return true; }
};

class NoBestRun : public BestRunShelf {
 public:
  std::string WatchProblem() override { return "No best run is kept here."; }
  void AskToWatch() override {}
  bool Offered() const override { return false; }
};

enum class PlatformId { Desktop, Android, IPhone };

// Escapes text for a URL query: unreserved characters stay, all else is %XX.
std::string EscapeUrl(std::string_view text);

struct Services {
  ProgressStore* store = nullptr;
  DebugLog* log = nullptr;
  UrlOpener* url = nullptr;
  AudioDevice* audio = nullptr;
  AdService* ads = nullptr;  // the engine stands in one that never answers when none is given
  RunHistory* history = nullptr;  // finished runs; the engine keeps them in memory when none is given
  BestRunShelf* bestRun = nullptr;  // the engine stands in one that keeps none
  PlatformId platform = PlatformId::Desktop;
  // Aids for people working on the game (--dev), off unless asked for, in every
  // build alike: a run plays the same whatever the build.
  bool developmentAids = false;
};

}  // namespace gl
