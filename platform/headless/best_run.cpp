/*
 * Writes and parses the text of a kept run, records runs while an engine plays, and plays a kept
 * one back. RunTape notes the start when its scene is put up, logs the input of each step, and
 * writes the file when the run ends, or on KeepSoFar, if a new best was set. ReadBestRun checks
 * that file against this build, BestRunFile turns the outcome into menu text and hands the run
 * over, and BestRunReplay restores the start and feeds the input back. Write and Parse must change
 * together, because Parse refuses a field it does not know.
 */
#include "platform/headless/best_run.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/assets.h"
#include "platform/core/state_hash.h"
#include "platform/headless/output_path.h"

namespace gl {

namespace fs = std::filesystem;

namespace {

// What this gives must pass ReadHex below: sixteen lowercase digits, leading zeros included.
std::string Hex(std::uint64_t v) { return HashText(v); }

// Sixteen hexadecimal digits, exactly.
bool ReadHex(const std::string& word, std::uint64_t* out) {
  // Sixteen checked digits fit 64 bits, so the conversion cannot throw. Uppercase digits are
  // refused.
  if (word.size() != 16 || word.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
  *out = std::stoull(word, nullptr, 16);
  return true;
}

// A stored value as the store holds it: a 32-bit integer, digits with an optional minus.
bool ReadInt32(const std::string& word, std::int32_t* out) {
  const std::size_t from = !word.empty() && word[0] == '-' ? 1 : 0;
  // A lone "-" is refused, and at most ten digits may follow the sign, which keeps stoll from
  // overflowing. The range test then decides: -2147483648 passes, 2147483648 does not.
  if (word.size() == from || word.size() > from + 10 || word.find_first_not_of("0123456789", from) != std::string::npos) return false;
  const long long v = std::stoll(word);
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<std::int32_t>(v);
  return true;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

RunStart RunStart::Of(Engine& engine, const std::string& adsScript) {
  RunStart s;
  s.scene = engine.hasScene() ? engine.scene().buildIndex() : 0;
  s.random = engine.random().words();
  s.timeScale = engine.clock().timeScale;
  s.device = engine.input().device();
  s.adsReady = engine.services().ads->initState() == AdService::InitState::Complete;
  s.ads = adsScript;
  ProgressStore& store = *engine.services().store;
  s.storeStatus = store.Status();
  s.store = store.Snapshot();
  return s;
}

// One field to a line, its name up to the first space. The device and the advert script are left
// out at their defaults, and Parse takes their absence to mean just that.
std::string BestRun::Write() const {
  std::ostringstream out;
  out << kBestRunHeader << "\n";
  out << "version " << version << "\nfingerprint " << fingerprint << "\nscene " << start.scene << "\nrandom";
  for (std::uint64_t w : start.random) out << " " << Hex(w);
  // Nine significant digits bring a float back exactly: 0.1f is written as 0.100000001 and reads
  // as the same float.
  out.precision(9);
  out << "\ntime-scale " << start.timeScale << "\nads-ready " << (start.adsReady ? 1 : 0) << "\n";
  if (start.device != Device::Pointer) out << "device " << (start.device == Device::Pad ? "pad" : "keys") << "\n";
  if (!start.ads.empty()) out << "ads " << start.ads << "\n";
  out << "store-status " << start.storeStatus << "\n";
  for (const KeyValue& kv : start.store) out << "store " << kv.key << " " << kv.value << "\n";
  // The input must come last, because Parse hands everything after its line to the input log's own
  // parser.
  out << "summary " << summary << "\ninput\n" << input.Write();
  return out.str();
}

BestRun BestRun::Parse(const std::string& text, const std::string& file) {
  BestRun run;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  // Does not return: it throws with the number of the line last read, so the code after a call may
  // count on the check having passed.
  auto fail = [&](const std::string& field, const std::string& why) -> void {
    throw DataError(file + ": line " + std::to_string(n) + ": field \"" + field + "\": " + why);
  };
  if (!std::getline(in, line) || line != kBestRunHeader) {
    n = 1;
    throw DataError(file + ": line 1: expected \"" + std::string(kBestRunHeader) + "\"; it is not a best run of this game");
  }
  n = 1;
  std::set<std::string> seen, keys;
  bool sawInput = false;
  // "store" is not listed because it comes once for each key; its keys are checked for repeats
  // through `keys` instead.
  const std::set<std::string> once = {"version", "fingerprint", "scene", "random", "time-scale", "device", "ads-ready", "ads", "store-status", "summary"};
  while (std::getline(in, line)) {
    ++n;
    // Split at the first space: "store MAP 2" gives the field "store" and the value "MAP 2".
    // Without a space the whole line is the field and the value is empty.
    const std::size_t space = line.find(' ');
    const std::string field = line.substr(0, space);
    const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    if (field == "input") {
      if (!value.empty()) fail(field, "nothing may follow it on its line");
      sawInput = true;
      break;
    }
    if (once.count(field) && !seen.insert(field).second) fail(field, "given twice");
    std::istringstream words(value);
    // Takes the next word of the value or fails, so what it returns is not empty. Together with
    // `end` it fixes the number of words: "scene 1 2" fails on the extra "2".
    auto word = [&](const char* what) {
      std::string w;
      if (!(words >> w)) fail(field, std::string("expected ") + what);
      return w;
    };
    auto end = [&] {
      std::string extra;
      if (words >> extra) fail(field, "unexpected \"" + extra + "\" at the end of the line");
    };
    if (field == "version") {
      run.version = word("the game's version");
      end();
    } else if (field == "fingerprint") {
      std::uint64_t v = 0;
      run.fingerprint = word("sixteen hexadecimal digits");
      // The number is read as a check and dropped; the text itself is kept, since ReadBestRun
      // compares fingerprints as strings.
      if (!ReadHex(run.fingerprint, &v)) fail(field, "expected sixteen hexadecimal digits, got \"" + run.fingerprint + "\"");
      end();
    } else if (field == "scene") {
      std::int32_t v = 0;
      if (!ReadInt32(word("a scene number"), &v) || v < 0) fail(field, "expected a scene number from 0");
      run.start.scene = v;
      end();
    } else if (field == "random") {
      for (std::uint64_t& w : run.start.random)
        if (!ReadHex(word("four words of sixteen hexadecimal digits"), &w)) fail(field, "expected four words of sixteen hexadecimal digits");
      end();
      if (run.start.random == Random::Words{}) fail(field, "all four words are 0, which no random source ever holds");
    } else if (field == "time-scale") {
      const std::string w = word("a time scale");
      // Digits and dots alone leave no way in for a sign, an exponent, "inf" or "nan". "1" and
      // "0.5" pass, ".5" and "5." do not.
      if (w.find_first_not_of("0123456789.") != std::string::npos || w.front() == '.' || w.back() == '.')
        fail(field, "expected a time scale from 0, got \"" + w + "\"");
      run.start.timeScale = std::stof(w);
      end();
    } else if (field == "device") {
      // Absent: the pointer, as a window starts.
      const std::string w = word("pad or keys");
      if (w != "pad" && w != "keys") fail(field, "expected pad or keys, got \"" + w + "\"");
      run.start.device = w == "pad" ? Device::Pad : Device::Keys;
      end();
    } else if (field == "ads-ready") {
      const std::string w = word("0 or 1");
      if (w != "0" && w != "1") fail(field, "expected 0 or 1, got \"" + w + "\"");
      run.start.adsReady = w == "1";
      end();
    } else if (field == "ads") {
      run.start.ads = value;  // the script as given, spaces and all
      if (value.empty()) fail(field, "expected the session's advert script");
      // Tried out on a throwaway service, so a bad script is refused here with its reason and
      // BestRunReplay::Begin need not look at the result of reading it again.
      ScriptedAds check;
      if (std::string why = check.ReadScript(run.start.ads); !why.empty()) fail(field, why);
    } else if (field == "store-status") {
      run.start.storeStatus = word("where the run's progress went");
      end();
    } else if (field == "store") {
      KeyValue kv;
      kv.key = word("a stored key and its value");
      if (!ReadInt32(word("a stored key and its value"), &kv.value)) fail(field, "the value of " + kv.key + " is not a 32-bit integer");
      end();
      if (!keys.insert(kv.key).second) fail(field, kv.key + " is given twice");
      run.start.store.push_back(std::move(kv));
    } else if (field == "summary") {
      run.summary = value;
      // A test of the shape alone: the line must begin with "steps=" and hold " hash=" somewhere.
      // Its numbers are not compared with anything here.
      if (run.summary.rfind("steps=", 0) != 0 || run.summary.find(" hash=") == std::string::npos)
        fail(field, "expected a summary line, \"steps=... hash=...\"");
    } else {
      fail(field, "not a field of a best run");
    }
  }
  // "device", "ads" and "store" are not required: the first two have defaults, and a run may begin
  // with nothing stored.
  for (const char* required : {"version", "fingerprint", "scene", "random", "time-scale", "ads-ready", "store-status", "summary"})
    if (!seen.count(required)) fail(required, "missing");
  if (!sawInput) fail("input", "missing: the run's input log is not there (the file is cut short?)");
  // The rest of the file is the input log; its line numbers are counted from "input".
  std::ostringstream rest;
  // getline has already consumed the "input" line, so the rest begins at the log's own first line.
  rest << in.rdbuf();
  run.input = InputLog::Parse(rest.str(), file + " (its input log, after line " + std::to_string(n) + ")");
  if (run.input.steps == 0) fail("input", "the input log does not say how long the run was (no \"steps\" line)");
  return run;
}

fs::path BestRunPath(const fs::path& save) {
  fs::path p = save;
  // Appended to the whole name, not put in place of the extension: "save.txt" becomes
  // "save.txt.best-run".
  p += ".best-run";
  return p;
}

std::string PlayFingerprint(const fs::path& assets, const std::string& version) {
  // Sorted, so the walk's order on this file system cannot change it.
  std::map<std::string, fs::path> docs;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(assets, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path rel = it->path().lexically_relative(assets);
    // The sounds are heard, not played against: a new tune keeps the best run.
    if (rel.begin() != rel.end() && *rel.begin() == "audio") continue;
    // Keyed by the path below the asset folder, with forward slashes, so neither the folder's
    // place nor the platform's separator changes the fingerprint.
    if (it->is_regular_file(ec) && it->path().extension() == ".json") docs[rel.generic_string()] = it->path();
  }
  StateHasher h;
  h.Add(std::string_view(version));
  for (const auto& [name, path] : docs) {
    // The name is hashed as well as the text, so renaming a document counts as a change.
    h.Add(std::string_view(name));
    h.Add(std::string_view(ReadAll(path)));
  }
  return Hex(h.value());
}

BestRunRead ReadBestRun(const fs::path& file, const std::string& fingerprint, const std::string& version) {
  BestRunRead r;
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  // No file is no fault: the result stays kNone, with an empty message.
  if (!fs::exists(st)) return r;
  // Set ahead of the checks, so the early returns and the catch below report damage unless a later
  // line says otherwise.
  r.kind = BestRunRead::Kind::kDamaged;
  if (!fs::is_regular_file(st)) {
    r.message = file.string() + ": is not a plain file, not a best run; it is left as it is";
    return r;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    r.message = file.string() + ": cannot be read";
    return r;
  }
  try {
    BestRun run = BestRun::Parse(ReadAll(file), file.string());
    if (run.version != version || run.fingerprint != fingerprint) {
      r.kind = BestRunRead::Kind::kOtherBuild;
      r.message = file.string() + ": was recorded by a build whose play differs (version " + run.version + ", fingerprint " +
                  run.fingerprint + "; this build: version " + version + ", fingerprint " + fingerprint +
                  "); it cannot be replayed exactly, so it is not replayed";
      return r;
    }
    r.kind = BestRunRead::Kind::kReady;
    r.run = std::move(run);
  } catch (const DataError& e) {
    r.message = e.what();
  }
  return r;
}

const std::string& BestRunFile::fingerprint() {
  // Worked out on first use and kept, because it reads every document that counts. A document
  // changed afterwards is not noticed by this object.
  if (fingerprint_.empty()) fingerprint_ = PlayFingerprint(assets_, version_);
  return fingerprint_;
}

// Reads the file afresh at each call, so a run kept a moment ago is seen. An empty answer means
// the run can be watched.
std::string BestRunFile::WatchProblem() {
  const BestRunRead r = ReadBestRun(file_, fingerprint(), version_);
  switch (r.kind) {
    case BestRunRead::Kind::kNone: return "Set a new best distance, then watch that run again here!";
    case BestRunRead::Kind::kOtherBuild:
      Tell(r.message);
      return "Your best run was played on another version of the game: it cannot be replayed.";
    case BestRunRead::Kind::kDamaged: {
      // The screen has room for what is wrong; the file's full name goes to the log.
      Tell(r.message);
      // "PATH: cannot be read" is shown as "cannot be read"; a message that does not begin with
      // the path and ": " is shown whole.
      const std::string prefix = file_.string() + ": ";
      const bool named = r.message.rfind(prefix, 0) == 0;
      return "Your best run cannot be read: " + (named ? r.message.substr(prefix.size()) : r.message);
    }
    case BestRunRead::Kind::kReady: break;
  }
  // Asked last, so a missing or unreadable file is named before the front end's own limit.
  if (!canPlay_) return "The best run plays in the window, or with gravelock --headless --watch-best.";
  return {};
}

void BestRunFile::Tell(const std::string& message) {
  // The menu may ask again and again about the same file; comparing with the last message told
  // keeps that to one report.
  if (message == told_) return;
  told_ = message;
  if (report) report(message);
}

void BestRunFile::AskToWatch() {
  if (canPlay_) asked_ = true;
}

std::optional<BestRun> BestRunFile::TakeAsk(std::string* problem) {
  if (!asked_) return std::nullopt;
  // Cleared before the file is read, so one wish leads to one attempt, even if the reading fails.
  asked_ = false;
  BestRunRead r = ReadBestRun(file_, fingerprint(), version_);
  // `problem` is written on failure only and must not be null. The run returned is empty in that
  // case, since ReadBestRun fills it for kReady alone.
  if (r.kind != BestRunRead::Kind::kReady) *problem = r.kind == BestRunRead::Kind::kNone ? file_.string() + ": is gone" : r.message;
  return std::move(r.run);
}

RunStartStore::RunStartStore(const RunStart& start) : status_(start.storeStatus) {
  // Copies the values in, so reads and writes through this store leave the recorded start as it
  // is. RunTape::Keep also uses it, as the "before" of its comparison.
  for (const KeyValue& kv : start.store) SetInt(kv.key, kv.value);
}

// Runs while the replay's members are being built. store_ and ads_ must stay declared before
// engine_, so that they exist before the engine and are destroyed after it.
Services BestRunReplay::With(Services base, ProgressStore* store, AdService* ads) {
  base.store = store;
  base.ads = ads;
  base.history = nullptr;  // the engine's own, in memory
  base.bestRun = nullptr;
  return base;
}

BestRunReplay::BestRunReplay(const TypeRegistry& registry, Services base, EngineOptions options, BestRun run)
    : run_(std::move(run)), store_(run_.start), engine_(registry, With(base, &store_, &ads_), std::move(options)) {
  steps_ = run_.input.Length();
}

// The start is put back before LoadScene, because the scene's objects may draw random numbers or
// read the clock, the input and the store as they are made. Setting any of it later could send the
// replay down another path.
std::string BestRunReplay::Begin() {
  // The advert network as the run found it: the same rules, initialised or not.
  ads_.UseDesktopRules();
  if (!run_.start.ads.empty()) ads_.ReadScript(run_.start.ads);
  if (run_.start.adsReady) ads_.Initialize("replay", false);
  // The kept run ended with its scene still up, so a load asked for by the last step must not
  // replace it before Result takes the hash.
  engine_.HoldSceneLoads(true);
  engine_.input().screenWidth = run_.input.screenWidth;
  engine_.input().screenHeight = run_.input.screenHeight;
  engine_.random().SetWords(run_.start.random);
  engine_.clock().timeScale = run_.start.timeScale;
  engine_.input().StartFrom(run_.start.device);
  return engine_.LoadScene(run_.start.scene);
}

void BestRunReplay::Step() {
  if (done()) return;
  // Raised first because the log counts steps from 1, as RunTape::Stepping records them.
  ++step_;
  engine_.Step(run_.input.At(step_));
}

HeadlessResult BestRunReplay::Result() {
  HeadlessResult r;
  r.steps = step_;
  // -1 stands for no scene, as after a Begin that failed.
  r.scene = engine_.hasScene() ? engine_.scene().buildIndex() : -1;
  r.hash = engine_.StateHash();
  return r;
}

void RunTape::Starting(Engine& engine) {
  // Whatever was recorded before is dropped first, so a scene that is not taped leaves start_
  // empty and the other calls do nothing.
  start_.reset();
  log_ = InputLog{};
  steps_ = 0;
  keptAt_ = 0;
  if (engine.scene().buildIndex() != options_.scene) return;
  start_ = RunStart::Of(engine, options_.ads);
}

void RunTape::Stepping(Engine& engine, const InputFrame& frame) {
  if (!start_) return;
  // The limit is 648000 steps, which is 3 hours at 60 steps a second; the message divides by
  // 216000 steps an hour. Past it start_ is emptied, so the rest of the run is ignored and its end
  // keeps nothing.
  if (++steps_ > kLongestKept) {
    if (!toldLong_ && options_.report)
      options_.report("this run is longer than " + std::to_string(kLongestKept / 216000) + " hours; it will not be kept to watch again");
    toldLong_ = true;
    start_.reset();
    log_ = InputLog{};
    return;
  }
  log_.screenWidth = engine.input().screenWidth;
  log_.screenHeight = engine.input().screenHeight;
  log_.Record(steps_, frame);
}

void RunTape::Leaving(Engine& engine) {
  if (!start_ || steps_ == 0) return;
  // Moved out and cleared, so the tape is idle whatever Keep does.
  RunStart start = std::move(*start_);
  start_.reset();
  InputLog log = std::move(log_);
  log_ = InputLog{};
  // If KeepSoFar wrote the file at step 500 and the scene leaves at step 500, the same run is not
  // written twice.
  if (steps_ != keptAt_) Keep(engine, std::move(start), std::move(log));
}

void RunTape::KeepSoFar(Engine& engine) {
  if (!start_ || steps_ == 0 || steps_ == keptAt_) return;
  // Passes copies, because recording goes on and a later call needs the start and the log again.
  Keep(engine, *start_, log_);
}

void RunTape::Keep(Engine& engine, RunStart start, InputLog log) {
  // Built before `start` is moved into the run below. The game's rule gets the progress as the run
  // began and as it stands now.
  RunStartStore before(start);
  if (!options_.setNewBest || !options_.setNewBest(before, *engine.services().store)) return;
  BestRun run;
  run.version = options_.version;
  if (fingerprint_.empty()) fingerprint_ = PlayFingerprint(options_.assets, options_.version);
  run.fingerprint = fingerprint_;
  run.start = std::move(start);
  // Where the run's progress went, as its summary line says it at its end.
  run.start.storeStatus = engine.services().store->Status();
  // Says how long the run was even if its last steps had no input; Parse refuses a log without it.
  log.steps = steps_;
  run.input = std::move(log);
  HeadlessResult r;
  r.steps = steps_;
  r.scene = engine.scene().buildIndex();
  // Taken from the live engine, so Keep has to run while the scene is still whole, as it is in
  // SceneWatch::Leaving.
  r.hash = engine.StateHash();
  run.summary = SummaryLine(r, options_.summaryFields ? options_.summaryFields(engine.scene()) : "");
  if (std::string error = WriteOutputFile(options_.file.string(), OutputKind::kBestRun, run.Write(), true); !error.empty()) {
    if (options_.report) options_.report(error + "; the best run is not kept to watch again");
    return;
  }
  // Reached after a successful write only: when writing fails, a later KeepSoFar or the run's end
  // may try again.
  keptAt_ = steps_;
  ++kept_;
}

}  // namespace gl
