// The gravelock executable: reads the flags, opens the progress store, and runs
// the game in a window or headless. The window opens the store itself, on the
// worker that loads its first scene, so the save's checks overlap the window's.
//
// Easy to break: every flag either does what it says or the program stops with
// a message and a non-zero exit (2 for a flag that cannot be used, 1 for a run
// that could not do what was asked). Paths the user names are checked before
// anything runs, and nothing that is not a plain file is ever written over.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "game/bot/bot.h"
#include "game/registry.h"
#include "platform/audio/mix_recorder.h"
#include "platform/audio/synth.h"
#include "platform/engine/engine.h"
#include "platform/headless/best_run.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/output_path.h"
#include "platform/input/bindings.h"
#include "platform/sdl/sdl_front_end.h"
#include "platform/services/ads.h"
#include "platform/services/xdg_url_opener.h"
#include "platform/store/run_history.h"
#include "platform/store/sqlite_store.h"

namespace {

// Printed as it stands by --help. Its defaults and limits are typed by hand, so a change to Flags
// or to the checks in Parse has to be repeated here.
constexpr const char* kHelp = R"(gravelock: an endless runner in a haunted corridor

usage: gravelock [flags]

  (no flags)            open the game in a window
  --headless            run with no window and no sound, then print one summary line
  --scene N             start on scene N (0 the menu, 1 the run; default 0)
  --seed N              seed of the random source (default 1)
  --steps N             headless: steps to run at 60 per second (default 600,
                        or the length of the --replay log; at most 1000000000)
  --seconds S           headless: the same in seconds
  --bot                 headless: an autopilot plays like a person would
  --record FILE         headless: write the input of the run to FILE
  --replay FILE         feed the input recorded in FILE (headless or in a window)
  --screenshot FILE     headless: draw one step off-screen into a PNG;
                        in a window: save the window when it closes
  --state FILE          headless: write the scene's state as JSON
  --at STEP             headless: the step of --screenshot and --state
                        (default the last; 0 is the scene as loaded)
  --exit-after S        in a window: close by itself after S seconds
  --ads SCRIPT          how the simulated advert network answers, in the window
                        or headless: request=outcome[@time], comma separated;
                        init: complete, failed, never; load: loaded, other,
                        twice, failed, never; show: completed, skipped, unknown,
                        failed, never, card; time: now, 30f (steps), 2.5s (real
                        seconds). Default: init=complete,load=loaded,show=card
                        (a card that completes after its countdown, closed: skipped)
  --audio-out FILE      headless: write the mixed sound of the run as a WAV
                        file and print its levels on stderr
  --watch-best          headless: play the best run kept beside the save again
                        and print its summary line (a run that sets a new best
                        distance is kept in PATH.best-run beside the save PATH;
                        in the window the menu's WATCH BEST RUN plays it)
  --save PATH           the progress file (else $GRAVELOCK_SAVE, else
                        $XDG_DATA_HOME/gravelock/progress.db or ~/.local/share/gravelock/)
  --assets DIR          the asset folder (default: the one the game was built with)
  --dev                 development aids: a "+1000 coins" button on the menu
                        (off by default in every build, so runs play alike)
  --help                print this
)";

struct Flags {
  bool headless = false;
  bool bot = false;
  bool dev = false;
  bool watchBest = false;
  int scene = 0;
  std::uint64_t seed = 1;
  // Set by --steps or by --seconds, which Parse turns into steps. When unset, the runner settles
  // the length.
  std::optional<std::uint64_t> steps;
  std::string record, replay, screenshot, state, save, assets = GRAVELOCK_ASSETS;
  std::optional<std::uint64_t> at;
  // 0 can only mean "not given", because Parse refuses --exit-after 0.
  double exitAfter = 0;
  std::string ads;  // a --ads script, checked when read
  std::string audioOut;
};

// A flag that cannot be used as given.
int Refused(const std::string& message) {
  std::cerr << "gravelock: " << message << "\n(see gravelock --help)\n";
  return 2;
}
// Leaves through std::exit, which does not destroy the callers' locals. That costs nothing here,
// since every call comes from within Parse, before main has built the store. As it never returns,
// callers go on as if their check had passed, with no else.
[[noreturn]] void Bad(const std::string& message) { std::exit(Refused(message)); }

// A run that could not do what its flags asked.
int Failed(const std::string& message) {
  std::cerr << "gravelock: " << message << "\n";
  return 1;
}

// "0 (menu) and 1 (run)", from the build scenes' file names.
std::string SceneList(const std::vector<std::string>& scenes) {
  std::string out;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    // With three names, index 1 gets ", " in front and index 2, the last, gets " and ". With two
    // names only " and " is used.
    if (i > 0) out += i + 1 == scenes.size() ? " and " : ", ";
    out += std::to_string(i) + " (" + std::filesystem::path(scenes[i]).stem().string() + ")";
  }
  return out;
}

// The one reader of numbers on the command line: decimal digits, and for
// seconds a fraction after a point. No sign, no spaces, no "0x10", no "1e3",
// no "nan": what the user wrote is read as written or refused.
bool StrictNumber(const char* text, bool fraction) {
  const char* p = text;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') ++p;
  if (p == digits) return false;
  if (fraction && *p == '.') {
    const char* after = ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (p == after) return false;
  }
  return *p == '\0';
}

// Digits only, from 0 to `max`: "-5" and "1e3" are refused, not wrapped or cut.
std::uint64_t Whole(const char* flag, const char* text, std::uint64_t max, const char* unit = "") {
  if (!text) Bad(std::string(flag) + " needs a value");
  const std::string range = "a whole number from 0 to " + std::to_string(max);
  if (!StrictNumber(text, false)) Bad(std::string(flag) + " needs " + range + ", got \"" + text + "\"");
  errno = 0;
  unsigned long long v = std::strtoull(text, nullptr, 10);
  if (errno == ERANGE || v > max)
    Bad(std::string(flag) + " " + text + " is too large: at most " + std::to_string(max) + unit);
  return v;
}

// A number of seconds, from 0 or above it, up to `max`, read as StrictNumber says.
double Seconds(const char* flag, const char* text, double max, bool zeroAllowed) {
  if (!text) Bad(std::string(flag) + " needs a value");
  const char* range = zeroAllowed ? " needs a number of seconds from 0, got \"" : " needs a number of seconds above 0, got \"";
  if (!StrictNumber(text, true)) Bad(std::string(flag) + range + text + "\"");
  const double s = std::strtod(text, nullptr);
  if (!zeroAllowed && s <= 0) Bad(std::string(flag) + range + text + "\"");
  if (s > max) Bad(std::string(flag) + " " + text + " is too long: at most " + std::to_string(static_cast<long long>(max)) + " seconds");
  return s;
}

Flags Parse(int argc, char** argv, const std::vector<std::string>& scenes) {
  Flags f;
  bool stepsGiven = false, secondsGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A flag's value is the next word, unless that is the next flag: "--scene --save q.db" lacks a scene.
    const char* next = i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0 ? argv[i + 1] : nullptr;
    auto value = [&](const char* flag) -> std::string {
      if (!next) Bad(std::string(flag) + " needs a value");
      ++i;
      return next;
    };
    // A file or folder: an empty name is no name, not "use the default" or "do nothing".
    auto path = [&](const char* flag, const char* what = "file") -> std::string {
      std::string v = value(flag);
      if (v.empty()) Bad(std::string(flag) + " needs a " + what + " name, got an empty one");
      return v;
    };
    if (a == "--help" || a == "-h") {
      std::cout << kHelp << "\nkeys in a window (the menu's KEYS panel changes them): " << gl::KeyBindings::DefaultsLine()
                << "\npad buttons (changed there too; the left stick moves as the d-pad does): "
                << gl::PadBindings::DefaultsLine()
                << "\non a screen of buttons the d-pad or the arrows move, A or Enter press, B or Escape go back\n";
      std::exit(0);
    } else if (a == "--headless") f.headless = true;
    else if (a == "--bot") f.bot = true;
    else if (a == "--dev") f.dev = true;
    else if (a == "--watch-best") f.watchBest = true;
    else if (a == "--scene") {
      if (!next) Bad("--scene needs a value");
      const bool digits = StrictNumber(next, false);
      errno = 0;
      unsigned long long n = digits ? std::strtoull(next, nullptr, 10) : 0;
      if (!digits || errno == ERANGE || n >= scenes.size())
        Bad(std::string("no scene ") + next + "; scenes are " + SceneList(scenes));
      f.scene = static_cast<int>(n);
      ++i;
    } else if (a == "--seed") { f.seed = Whole("--seed", next, UINT64_MAX); ++i; }
    else if (a == "--steps") {
      f.steps = Whole("--steps", next, gl::kMaxSteps, " steps (about six months at 60 a second)");
      stepsGiven = true;
      ++i;
    } else if (a == "--seconds") {
      constexpr std::uint64_t kMaxSeconds = gl::kMaxSteps / 60;  // whole seconds, so the message says a round number
      f.steps = static_cast<std::uint64_t>(std::llround(Seconds("--seconds", next, static_cast<double>(kMaxSeconds), true) * 60));
      secondsGiven = true;
      ++i;
    } else if (a == "--record") f.record = path("--record");
    else if (a == "--replay") f.replay = path("--replay");
    else if (a == "--screenshot") f.screenshot = path("--screenshot");
    else if (a == "--state") f.state = path("--state");
    else if (a == "--at") { f.at = Whole("--at", next, gl::kMaxSteps); ++i; }
    else if (a == "--save") f.save = path("--save");
    else if (a == "--assets") f.assets = path("--assets", "folder");
    else if (a == "--exit-after") { f.exitAfter = Seconds("--exit-after", next, 1e9, false); ++i; }
    else if (a == "--ads") {
      f.ads = value("--ads");
      gl::ScriptedAds check;
      if (std::string why = check.ReadScript(f.ads); !why.empty()) Bad("--ads: " + why);
    } else if (a == "--audio-out") f.audioOut = path("--audio-out");
    else Bad("unknown flag \"" + a + "\"");
  }
  if (stepsGiven && secondsGiven) Bad("--steps and --seconds both say how long to run; give one");
  if (!f.headless && (f.bot || !f.record.empty() || f.at || !f.state.empty() || f.steps))
    Bad("--bot, --record, --state, --at, --steps and --seconds go with --headless");
  if (f.headless && f.exitAfter > 0) Bad("--exit-after goes with a window, not --headless");
  if (!f.headless && !f.audioOut.empty()) Bad("--audio-out goes with --headless; the window plays its sound aloud");
  if (!f.headless && !f.screenshot.empty() && f.exitAfter <= 0) Bad("--screenshot in a window needs --exit-after");
  if (f.bot && !f.replay.empty()) Bad("--bot and --replay cannot both feed the input");
  if (f.at && f.screenshot.empty() && f.state.empty()) Bad("--at goes with --screenshot or --state");
  if (f.watchBest) {
    if (!f.headless) Bad("--watch-best goes with --headless; in the window the menu's WATCH BEST RUN plays it");
    // The best run brings its own scene, seed, length, input and adverts.
    for (int i = 1; i < argc; ++i)
      for (const char* other : {"--scene", "--seed", "--steps", "--seconds", "--bot", "--record", "--replay", "--screenshot",
                                "--state", "--at", "--ads", "--audio-out", "--dev"})
        if (std::strcmp(argv[i], other) == 0)
          Bad(std::string(other) + " cannot go with --watch-best: the best run brings its own scene, seed, length and input");
  }
  return f;
}

// Refuses, before anything runs, a file to write that cannot be written, is not a
// plain file, or is a file this game did not write.
void CheckOutputs(const Flags& f) {
  // An existing file is replaced only if it carries the game's mark for its kind.
  const std::pair<const std::string*, gl::OutputKind> outputs[] = {{&f.screenshot, gl::OutputKind::kPicture},
                                                                   {&f.state, gl::OutputKind::kStateDump},
                                                                   {&f.record, gl::OutputKind::kInputLog},
                                                                   {&f.audioOut, gl::OutputKind::kSound}};
  const std::string* inputs[] = {&f.replay};
  for (const auto& output : outputs)
    for (const std::string* in : inputs)
      if (const std::string& out = *output.first; !out.empty() && out == *in)
        std::exit(Failed(out + ": is the input log of this run; write somewhere else"));
  for (const auto& [path, kind] : outputs)
    if (!path->empty())
      if (std::string why = gl::CheckOutputPath(*path, kind); !why.empty()) std::exit(Failed(why));
  std::error_code ec;
  if (!std::filesystem::is_directory(f.assets, ec)) std::exit(Failed(f.assets + ": no asset folder there (--assets)"));
}

// Writes to stderr so that stdout keeps only the summary line of a headless run.
class StderrLog : public gl::DebugLog {
 public:
  void Line(std::string_view text) override { std::cerr << text << "\n"; }
};

// The run's sounds, synthesised as the window's device does, for --audio-out.
std::optional<gl::MixRecorder> MakeRecorder(const Flags& flags, std::string* error) {
  try {
    return gl::MixRecorder(gl::SynthesiseFile(std::filesystem::path(flags.assets) / "audio" / "sounds.json"));
  } catch (const gl::DataError& e) {
    *error = std::string(e.what()) + " (--audio-out)";
    return std::nullopt;
  }
}

// closeSave ends the save before the summary is read: writes held on a
// failing disk get their last try at Close, so the best and bank it shows are
// what the file keeps, not what it held a moment before.
int RunHeadless(const Flags& flags, gl::Engine& engine, gl::MixRecorder* recorder, const std::function<void()>& closeSave) {
  if (std::string error = engine.LoadScene(flags.scene); !error.empty()) return Failed(error);
  gl::HeadlessOptions ho;
  ho.steps = flags.steps;
  ho.record = flags.record;
  ho.replay = flags.replay;
  ho.state = flags.state;
  ho.at = flags.at;
  gl::HeadlessRunner runner(engine, ho);
  try {
    runner.Prepare();
  } catch (const gl::DataError& e) {
    return Failed(e.what());
  }
  if (flags.at && *flags.at > runner.steps())
    return Refused("--at " + std::to_string(*flags.at) + " is after the last step of the run (" + std::to_string(runner.steps()) + ")");
  std::optional<game::Bot> bot;
  if (flags.bot) {
    bot.emplace(flags.seed);
    runner.SetInputSource([&](gl::Engine& e, std::uint64_t step) { return bot->Next(e, step); });
  }
  runner.SetRunFigures(game::RunFigures);
  if (recorder) runner.SetStepHook([recorder](gl::Engine& e, std::uint64_t) { recorder->Advance(e.clock().step); });
  std::string shotError;
  if (!flags.screenshot.empty())
    runner.SetCaptureHook([&](gl::Engine& e, std::uint64_t) { shotError = gl::Screenshot(e, flags.screenshot); });
  gl::HeadlessResult result;
  try {
    result = runner.Run();
  } catch (const gl::DataError& e) {
    return Failed(e.what());
  }
  closeSave();
  std::string fields = engine.hasScene() ? game::SummaryFields(engine.scene()) : "";
  if (bot) {
    if (!fields.empty()) fields += ' ';
    fields += bot->SummaryFields();
  }
  std::cout << gl::SummaryLine(result, fields) << "\n";
  if (recorder) {
    if (std::string error = gl::WriteOutputFile(flags.audioOut, gl::OutputKind::kSound, gl::MarkSound(recorder->Wav()));
        !error.empty())
      return Failed(error);
    std::cerr << "audio: " << flags.audioOut << " " << recorder->FiguresLine() << "\n";
  }
  if (!result.captured && (!flags.screenshot.empty() || !flags.state.empty()))
    return Failed("step " + std::to_string(runner.captureStep()) + " was never reached; nothing was written");
  if (!shotError.empty()) return Failed(shotError);
  // Each failure was said as it happened; the run did not do what it was asked.
  if (int failed = engine.failedLoads(); failed > 0)
    return Failed(std::to_string(failed) + (failed == 1 ? " scene load" : " scene loads") + " failed during the run (said above)");
  return 0;
}

// The game's version: a best run recorded by another one is not replayed.
constexpr const char* kVersion = GRAVELOCK_VERSION;

// The save and what hangs on it: the progress, the finished runs in a table of
// their own beside it, and the best run's recorder while the file is ours to
// write. Opened together, closed together, the history before the store.
struct Save {
  Save(const gl::SqliteStoreOptions& options, const Flags& flags, const std::filesystem::path& savePath)
      : store(options), history(store, [](const std::string& m) { std::cerr << m << "\n"; }) {
    history.sessionSeed = flags.seed;
    if (store.mode() != gl::SqliteStore::Mode::kFile) return;
    gl::RunTape::Options to = game::BestRunTape(gl::BestRunPath(savePath), flags.assets, kVersion);
    to.ads = flags.ads;
    to.report = [](const std::string& m) { std::cerr << "gravelock: " << m << "\n"; };
    tape.emplace(std::move(to));
  }
  ~Save() { Close(); }
  // Each is safe to close twice.
  void Close() {
    history.Close();
    store.Close();
  }
  Save(const Save&) = delete;
  Save& operator=(const Save&) = delete;
  gl::OpenedSave Opened() { return {&store, &history, tape ? &*tape : nullptr}; }

  gl::SqliteStore store;
  gl::SqliteHistory history;
  std::optional<gl::RunTape> tape;
};

// --watch-best: the kept best run, replayed in an engine of its own. The save
// itself is never opened, so nothing of it can change.
int WatchBest(const std::filesystem::path& savePath, const gl::TypeRegistry& registry, gl::Services services,
              const gl::EngineOptions& options) {
  const std::filesystem::path file = gl::BestRunPath(savePath);
  const gl::BestRunRead read = gl::ReadBestRun(file, gl::PlayFingerprint(options.assets, kVersion), kVersion);
  if (read.kind == gl::BestRunRead::Kind::kNone)
    return Failed("no best run is kept beside " + savePath.string() + " (" + file.string() +
                  " is made by a run that sets a new best distance)");
  if (read.kind != gl::BestRunRead::Kind::kReady) return Failed(read.message);
  gl::BestRunReplay replay(registry, services, options, *read.run);
  if (std::string error = replay.Begin(); !error.empty()) return Failed(error);
  while (!replay.done()) replay.Step();
  const std::string line = gl::SummaryLine(replay.Result(), game::SummaryFields(replay.engine().scene()));
  std::cout << line << "\n";
  if (line != read.run->summary)
    return Failed(file.string() + ": the replay ended otherwise than the run did (" + read.run->summary +
                  "); the build's play differs though its version and documents are the same");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> scenes = game::BuildScenes();
  Flags flags = Parse(argc, argv, scenes);
  CheckOutputs(flags);
  // The save: a named one (--save, then $GRAVELOCK_SAVE) must be in a folder
  // that exists; only the game's own default folder is made.
  const char* envSave = std::getenv("GRAVELOCK_SAVE");
  const bool named = !flags.save.empty() || (envSave && *envSave);
  const std::filesystem::path savePath = !flags.save.empty() ? std::filesystem::path(flags.save)
                                         : named             ? std::filesystem::path(envSave)
                                                             : gl::SqliteStore::DefaultPath();
  if (named && savePath.has_parent_path()) {
    std::error_code ec;
    const char* from = !flags.save.empty() ? "--save" : "GRAVELOCK_SAVE";
    if (!std::filesystem::is_directory(savePath.parent_path(), ec))
      return Refused(std::string(from) + " " + savePath.string() + ": there is no folder " + savePath.parent_path().string() +
                     " to keep it in");
  }
  if (flags.watchBest) {
    gl::TypeRegistry registry;
    game::RegisterBehaviours(registry);
    StderrLog log;
    gl::Services services;
    services.log = &log;
    gl::EngineOptions options;
    options.assets = flags.assets;
    options.buildScenes = scenes;
    return WatchBest(savePath, registry, services, options);
  }
  gl::SqliteStoreOptions storeOptions;
  storeOptions.path = savePath;
  storeOptions.defaultPath = !named;
  // Opened here for a headless run, and by the window while it opens.
  std::optional<Save> save;
  auto openSave = [&]() -> Save& { return save.emplace(storeOptions, flags, savePath); };

  gl::TypeRegistry registry;
  game::RegisterBehaviours(registry);
  StderrLog log;
  gl::RecordingUrlOpener noUrls;
  gl::Services services;
  services.log = &log;
  services.url = &noUrls;
  services.developmentAids = flags.dev;
  // The simulated advert network: everything loads, and a shown advert is our card, unless --ads says otherwise.
  gl::ScriptedAds ads;
  ads.UseDesktopRules();
  if (!flags.ads.empty()) ads.ReadScript(flags.ads);
  services.ads = &ads;
  gl::XdgUrlOpener desktopUrls(&log);
  if (!flags.headless) services.url = &desktopUrls;  // headless runs keep a record instead
  gl::EngineOptions options;
  options.assets = flags.assets;
  options.buildScenes = scenes;
  options.seed = flags.seed;
  // The best run: kept beside the save while the save is ours to write, and
  // offered on the menu, which only the window plays.
  gl::BestRunFile bestRun(gl::BestRunPath(savePath), flags.assets, kVersion, !flags.headless);
  bestRun.report = [](const std::string& m) { std::cerr << "gravelock: " << m << "\n"; };
  services.bestRun = &bestRun;

  int rc = 0;
  if (!flags.headless) {
    gl::DesktopOptions desktop;
    desktop.firstScene = flags.scene;
    desktop.maxSeconds = flags.exitAfter;
    desktop.replay = flags.replay;
    desktop.screenshot = flags.screenshot;
    desktop.bestRun = &bestRun;
    desktop.openSave = [&] { return openSave().Opened(); };
    rc = gl::RunDesktop(registry, services, options, desktop);
  } else {
    const gl::OpenedSave opened = openSave().Opened();
    services.store = opened.store;
    services.history = opened.history;
    std::optional<gl::MixRecorder> recorder;
    if (!flags.audioOut.empty()) {
      std::string error;
      recorder = MakeRecorder(flags, &error);
      if (!recorder) {
        save.reset();
        return Failed(error);
      }
      services.audio = &*recorder;
    }
    gl::Engine engine(registry, services, options);
    engine.SetSceneWatch(opened.watch);
    rc = RunHeadless(flags, engine, recorder ? &*recorder : nullptr, [&] { save->Close(); });
  }
  save.reset();
  return rc;
}
