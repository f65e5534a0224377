// The best run kept beside the save: the input of the run that set the best
// distance, with everything it began from, so it plays again exactly (the
// menu's "Watch best run" in the window, gravelock --headless --watch-best).
// One file, PATH.best-run beside the progress file PATH:
//
//   gravelock-best-run 1
//   version 0.1.0
//   fingerprint 0123456789abcdef       the version and the play's documents
//   scene 1                            the run's scene
//   random W0 W1 W2 W3                 the random source as the run began
//   time-scale 1
//   ads-ready 1                        the advert network had initialised
//   ads init=complete,load=loaded      the session's --ads script (optional)
//   store-status ok                    where the run's progress went
//   store MAP 2                        each stored key as the run began
//   summary steps=... hash=...         the run's summary line as it ended
//   input                              then the input log, to the end
//   gravelock-input 1
//   ...
//
// Easy to break: a replay begins from exactly what the run began from, in an
// engine of its own with a copy of that progress, so watching never writes to
// the save. Every field is read or the file is refused, naming the file and
// the field; a run recorded by a build whose play may differ is refused, never
// replayed wrongly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/input_log.h"
#include "platform/services/ads.h"
#include "platform/services/services.h"
#include "platform/store/progress_store.h"

namespace gl {

inline constexpr const char* kBestRunHeader = "gravelock-best-run 1";

// What a run began from, besides its input.
struct RunStart {
  int scene = 0;
  Random::Words random{};
  float timeScale = 1;
  Device device = Device::Pointer;  // what the player used last: the lesson's prompts and the focus ring follow it
  bool adsReady = false;
  std::string ads;  // the session's --ads script; empty: the desktop's network
  std::string storeStatus;  // where the run's progress went (the store= of its summary line)
  std::vector<KeyValue> store;

  // Read off an engine whose new scene has not been made yet.
  static RunStart Of(Engine& engine, const std::string& adsScript);
};

// The progress as a run began, in memory; it says where that run's own
// progress went, so a replay's summary line is the run's.
class RunStartStore : public MemoryStore {
 public:
  explicit RunStartStore(const RunStart& start);
  std::string Status() const override { return status_; }

 private:
  std::string status_;
};

struct BestRun {
  std::string version;
  std::string fingerprint;
  RunStart start;
  std::string summary;
  InputLog input;

  std::string Write() const;
  // Throws DataError naming the file and the field.
  static BestRun Parse(const std::string& text, const std::string& file);
};

// PATH.best-run, beside the progress file PATH.
std::filesystem::path BestRunPath(const std::filesystem::path& save);

// Sixteen hexadecimal digits of the version and of every document in the
// asset folder that shapes play (all of them but the sound descriptions).
std::string PlayFingerprint(const std::filesystem::path& assets, const std::string& version);

// A kept best run as this build reads it.
struct BestRunRead {
  enum class Kind { kNone, kReady, kOtherBuild, kDamaged };
  Kind kind = Kind::kNone;
  std::string message;  // for kOtherBuild and kDamaged: names the file and what is wrong
  std::optional<BestRun> run;
};
BestRunRead ReadBestRun(const std::filesystem::path& file, const std::string& fingerprint, const std::string& version);

// The menu's side of the best run: whether there is one to watch, and the
// wish to watch it, which the window carries out after the step.
class BestRunFile : public BestRunShelf {
 public:
  // `canPlay`: the front end plays a watch it is asked for (the window).
  BestRunFile(std::filesystem::path file, std::filesystem::path assets, std::string version, bool canPlay)
      : file_(std::move(file)), assets_(std::move(assets)), version_(std::move(version)), canPlay_(canPlay) {}
  std::string WatchProblem() override;
  void AskToWatch() override;
  // The watch asked for since the last call, read and checked now; a problem
  // that arose since the menu asked goes to `problem`.
  std::optional<BestRun> TakeAsk(std::string* problem);
  const std::string& fingerprint();
  const std::filesystem::path& file() const { return file_; }
  // Where the whole of a problem goes (naming the file), once for each.
  std::function<void(const std::string&)> report;

 private:
  void Tell(const std::string& message);

  std::filesystem::path file_, assets_;
  std::string version_, fingerprint_, told_;
  bool canPlay_ = false;
  bool asked_ = false;
};

// A kept best run played in an engine of its own: a copy of the progress it
// began from, a history in memory and an advert network like the one it had.
// The last step's scene load is left undone, so the run's end stays up.
class BestRunReplay {
 public:
  // `base` gives the log, the sound and the links; the rest are the replay's own.
  BestRunReplay(const TypeRegistry& registry, Services base, EngineOptions options, BestRun run);
  // Loads the run's scene as the run began; "" or the load's message.
  std::string Begin();
  bool done() const { return step_ >= steps_; }
  void Step();
  Engine& engine() { return engine_; }
  std::uint64_t step() const { return step_; }
  std::uint64_t steps() const { return steps_; }
  const BestRun& run() const { return run_; }
  HeadlessResult Result();

 private:
  static Services With(Services base, ProgressStore* store, AdService* ads);

  BestRun run_;
  RunStartStore store_;
  ScriptedAds ads_;
  Engine engine_;
  std::uint64_t step_ = 0, steps_ = 0;
};

// Records every run of one scene from its load to its end, and keeps one that
// set a new best beside the save (written through a temporary file and a
// rename: a crash mid-write leaves the old best run whole).
class RunTape : public SceneWatch {
 public:
  struct Options {
    int scene = 1;
    std::filesystem::path file;    // the best run's file
    std::filesystem::path assets;  // for the fingerprint
    std::string version;
    std::string ads;  // the session's --ads script
    // The game's rule: the run raised the best distance.
    std::function<bool(ProgressStore& before, ProgressStore& now)> setNewBest;
    // The game's fields of the summary line.
    std::function<std::string(Scene&)> summaryFields;
    std::function<void(const std::string&)> report;
  };
  // Runs longer than this are not kept: their input would fill the memory.
  static constexpr std::uint64_t kLongestKept = 60ull * 60 * 60 * 3;

  explicit RunTape(Options options) : options_(std::move(options)) {}
  void Stepping(Engine& engine, const InputFrame& frame) override;
  void Starting(Engine& engine) override;
  void Leaving(Engine& engine) override;
  // A page may be closed at any moment, with no scene left: the run on screen
  // is kept as far as it has come if it has set a new best, and recorded on
  // (its end, if it comes, replaces it).
  void KeepSoFar(Engine& engine);
  // Runs kept since the tape began.
  int kept() const { return kept_; }

 private:
  void Keep(Engine& engine, RunStart start, InputLog log);

  Options options_;
  std::optional<RunStart> start_;
  InputLog log_;
  std::uint64_t steps_ = 0;
  std::uint64_t keptAt_ = 0;  // the step this run was last kept at
  std::string fingerprint_;
  int kept_ = 0;
  bool toldLong_ = false;
};

}  // namespace gl
