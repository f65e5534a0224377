// The gravelock executable: reads the flags, opens the progress store, and runs
// the game in a window or headless.
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "game/bot/bot.h"
#include "game/registry.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/sdl/sdl_front_end.h"
#include "platform/store/sqlite_store.h"

namespace {

constexpr const char* kHelp = R"(gravelock: an endless runner in a haunted corridor

usage: gravelock [flags]

  (no flags)            open the game in a window
  --headless            run with no window and no sound, then print one summary line
  --scene N             start on scene N (0 the menu, 1 the run; default 0)
  --seed N              seed of the random source (default 1)
  --steps N             headless: steps to run at 60 per second (default 600)
  --seconds S           headless: the same in seconds
  --bot                 headless: an autopilot plays like a person would
  --record FILE         headless: write the input of the run to FILE
  --replay FILE         feed the input recorded in FILE (headless or in a window)
  --screenshot FILE     headless: draw one step off-screen into a PNG;
                        in a window: save the window when it closes
  --at STEP             headless: the step of --screenshot (default the last)
  --exit-after S        in a window: close by itself after S seconds
  --save PATH           the progress file (else $GRAVELOCK_SAVE, else
                        $XDG_DATA_HOME/gravelock/progress.db or ~/.local/share/gravelock/)
  --assets DIR          the asset folder (default: the one the game was built with)
  --help                print this
)";

struct Flags {
  bool headless = false;
  bool bot = false;
  int scene = 0;
  std::uint64_t seed = 1;
  std::uint64_t steps = 600;
  std::string record, replay, screenshot, save, assets = GRAVELOCK_ASSETS;
  std::optional<std::uint64_t> at;
  double exitAfter = 0;
};

[[noreturn]] void Bad(const std::string& message) {
  std::cerr << "gravelock: " << message << "\n(see gravelock --help)\n";
  std::exit(2);
}

std::uint64_t Whole(const char* flag, const char* text) {
  if (!text) Bad(std::string(flag) + " needs a value");
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(text, &end, 10);
  if (errno || end == text || *end || text[0] == '-') Bad(std::string(flag) + " needs a whole number, got \"" + text + "\"");
  return v;
}

Flags Parse(int argc, char** argv) {
  Flags f;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    auto value = [&](const char* flag) -> std::string {
      if (!next) Bad(std::string(flag) + " needs a value");
      ++i;
      return next;
    };
    if (a == "--help" || a == "-h") {
      std::cout << kHelp;
      std::exit(0);
    } else if (a == "--headless") f.headless = true;
    else if (a == "--bot") f.bot = true;
    else if (a == "--scene") { f.scene = static_cast<int>(Whole("--scene", next)); ++i; }
    else if (a == "--seed") { f.seed = Whole("--seed", next); ++i; }
    else if (a == "--steps") { f.steps = Whole("--steps", next); ++i; }
    else if (a == "--seconds") {
      if (!next) Bad("--seconds needs a value");
      char* end = nullptr;
      double s = std::strtod(next, &end);
      if (end == next || *end || s < 0) Bad(std::string("--seconds needs a number of seconds, got \"") + next + "\"");
      f.steps = static_cast<std::uint64_t>(std::llround(s * 60));
      ++i;
    } else if (a == "--record") f.record = value("--record");
    else if (a == "--replay") f.replay = value("--replay");
    else if (a == "--screenshot") f.screenshot = value("--screenshot");
    else if (a == "--at") { f.at = Whole("--at", next); ++i; }
    else if (a == "--save") f.save = value("--save");
    else if (a == "--assets") f.assets = value("--assets");
    else if (a == "--exit-after") {
      if (!next) Bad("--exit-after needs a value");
      char* end = nullptr;
      f.exitAfter = std::strtod(next, &end);
      if (end == next || *end || f.exitAfter <= 0) Bad(std::string("--exit-after needs a number of seconds, got \"") + next + "\"");
      ++i;
    }
    else Bad("unknown flag \"" + a + "\"");
  }
  if (!f.headless && (f.bot || !f.record.empty() || f.at)) Bad("--bot, --record and --at go with --headless");
  if (f.headless && f.exitAfter > 0) Bad("--exit-after goes with a window, not --headless");
  if (!f.headless && !f.screenshot.empty() && f.exitAfter <= 0) Bad("--screenshot in a window needs --exit-after");
  if (f.bot && !f.replay.empty()) Bad("--bot and --replay cannot both feed the input");
  if (f.at && f.screenshot.empty()) Bad("--at goes with --screenshot");
  return f;
}

class StderrLog : public gl::DebugLog {
 public:
  void Line(std::string_view text) override { std::cerr << text << "\n"; }
};

}  // namespace

int main(int argc, char** argv) {
  Flags flags = Parse(argc, argv);
  std::filesystem::path savePath = !flags.save.empty()                 ? std::filesystem::path(flags.save)
                                   : std::getenv("GRAVELOCK_SAVE")     ? std::filesystem::path(std::getenv("GRAVELOCK_SAVE"))
                                                                       : gl::SqliteStore::DefaultPath();
  gl::SqliteStoreOptions storeOptions;
  storeOptions.path = savePath;
  gl::SqliteStore store(storeOptions);

  gl::TypeRegistry registry;
  game::RegisterBehaviours(registry);
  StderrLog log;
  gl::RecordingUrlOpener noUrls;
  gl::Services services;
  services.store = &store;
  services.log = &log;
  services.url = &noUrls;
  gl::EngineOptions options;
  options.assets = flags.assets;
  options.buildScenes = game::BuildScenes();
  options.seed = flags.seed;

  if (!flags.headless) {
    gl::DesktopOptions desktop;
    desktop.firstScene = flags.scene;
    desktop.maxSeconds = flags.exitAfter;
    desktop.replay = flags.replay;
    desktop.screenshot = flags.screenshot;
    int rc = gl::RunDesktop(registry, services, options, desktop);
    store.Close();
    return rc;
  }

  gl::Engine engine(registry, services, options);
  if (std::string error = engine.LoadScene(flags.scene); !error.empty()) {
    std::cerr << "gravelock: " << error << "\n";
    return 1;
  }
  gl::HeadlessOptions ho;
  ho.steps = flags.steps;
  ho.record = flags.record;
  ho.replay = flags.replay;
  gl::HeadlessRunner runner(engine, ho);
  std::optional<game::Bot> bot;
  if (flags.bot) {
    bot.emplace(flags.seed);
    runner.SetInputSource([&](gl::Engine& e, std::uint64_t step) { return bot->Next(e, step); });
  }
  std::string shotError;
  if (!flags.screenshot.empty()) {
    std::uint64_t at = flags.at.value_or(flags.steps);
    runner.SetStepHook([&](gl::Engine& e, std::uint64_t step) {
      if (step == at) shotError = gl::Screenshot(e, flags.screenshot);
    });
  }
  gl::HeadlessResult result;
  try {
    result = runner.Run();
  } catch (const gl::DataError& e) {
    std::cerr << "gravelock: " << e.what() << "\n";
    return 1;
  }
  if (!shotError.empty()) std::cerr << "gravelock: " << shotError << "\n";
  std::string fields = engine.hasScene() ? game::SummaryFields(engine.scene()) : "";
  if (bot) {
    if (!fields.empty()) fields += ' ';
    fields += bot->SummaryFields();
  }
  std::cout << gl::SummaryLine(result, fields) << "\n";
  store.Close();
  return shotError.empty() ? 0 : 1;
}
