// The game in a browser page. A page has no command line: it opens the menu,
// keeps its save, its finished runs and its best run in the browser's storage
// (loaded into BrowserSave::kFolder before main runs) and hands its frames to
// the browser.
//
// Easy to break: main returns while the game goes on, so everything the game
// reaches is made on the heap here and never freed (it lasts as long as the page).
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "game/registry.h"
#include "platform/headless/best_run.h"
#include "platform/sdl/sdl_front_end.h"
#include "platform/services/ads.h"
#include "platform/store/run_history.h"
#include "platform/store/sqlite_store.h"
#include "platform/web/browser_save.h"
#include "platform/web/web_front_end.h"
#include "platform/web/web_url_opener.h"

namespace {

class ConsoleLog : public gl::DebugLog {
 public:
  void Line(std::string_view text) override { std::cerr << text << "\n"; }
};

struct Page {
  gl::TypeRegistry registry;
  ConsoleLog log;
  std::unique_ptr<gl::SqliteStore> sqlite;
  // The finished runs, in the save's own file: the same syncs keep them.
  std::unique_ptr<gl::SqliteHistory> history;
  gl::MemoryStore memory;  // when the browser gives the page no storage
  std::unique_ptr<gl::BrowserSave> save;
  // The best run, beside the save in the same folder, so the same syncs keep it.
  std::optional<gl::RunTape> tape;
  std::optional<gl::BestRunFile> bestRun;
  gl::WebUrlOpener urls{&log};
  gl::ScriptedAds ads;
};

constexpr std::uint64_t kSeed = 1;  // as the window's

}  // namespace

int main() {
  // The page's canvas is the display.
  setenv("SDL_VIDEODRIVER", "emscripten", 0);
  auto* page = new Page;
  game::RegisterBehaviours(page->registry);
  gl::Services services;
  services.log = &page->log;
  services.url = &page->urls;
  page->ads.UseDesktopRules();
  services.ads = &page->ads;
  if (gl::BrowserSave::StorageLoaded()) {
    gl::SqliteStoreOptions store;
    store.path = gl::BrowserSave::kFile;
    store.defaultPath = true;  // the game's own file: one that is not a sound save is moved aside
    // No thread in a page: the save is checkpointed between frames, before each sync.
    store.checkpointThread = false;
    page->sqlite = std::make_unique<gl::SqliteStore>(store);
    page->save = std::make_unique<gl::BrowserSave>(*page->sqlite);
    services.store = page->sqlite.get();
    const auto report = [](const std::string& m) { std::cerr << "gravelock: " << m << "\n"; };
    page->history = std::make_unique<gl::SqliteHistory>(*page->sqlite, report);
    page->history->sessionSeed = kSeed;
    services.history = page->history.get();
    if (page->sqlite->mode() == gl::SqliteStore::Mode::kFile) {
      const auto file = gl::BestRunPath(gl::BrowserSave::kFile);
      gl::RunTape::Options to = game::BestRunTape(file, GRAVELOCK_ASSETS, GRAVELOCK_VERSION);
      to.report = report;
      page->tape.emplace(std::move(to));
      page->bestRun.emplace(file, GRAVELOCK_ASSETS, GRAVELOCK_VERSION, true);
      page->bestRun->report = report;
    }
  } else {
    // Private windows and blocked storage: the game says progress is not kept.
    std::cerr << "gravelock: the browser gives this page no storage; progress is kept until the page closes\n";
    services.store = &page->memory;
  }
  gl::EngineOptions options;
  options.assets = GRAVELOCK_ASSETS;
  options.buildScenes = game::BuildScenes();
  options.seed = kSeed;
  gl::DesktopOptions desktop;
  if (page->tape) {
    desktop.watch = &*page->tape;
    desktop.bestRun = &*page->bestRun;
    services.bestRun = &*page->bestRun;
  }
  int rc = 0;
  auto session = gl::DesktopSession::Begin(page->registry, services, options, desktop, &rc);
  if (!session) return rc;
  if (page->tape) {
    // The session lives as long as the page, on the heap, where RunInBrowser keeps it.
    page->save->beforeSync = [page, engine = &session->engine()] { page->tape->KeepSoFar(*engine); };
  }
  gl::RunInBrowser(std::move(session), page->save.get(), game::RunFigures);
  return 0;
}
