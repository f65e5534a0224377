#include "platform/web/web_front_end.h"

#include <emscripten.h>

#include <string>

#include "platform/store/progress_store.h"
#include "platform/store/run_history.h"
#include "platform/web/browser_save.h"

namespace gl {

namespace {

// The page learns of the first frame drawn (its loading screen goes) and can
// count frames for its figures.
EM_JS(void, gravelock_first_frame, (), {
  if (Module.onFirstFrame) Module.onFirstFrame();
});

struct BrowserLoop {
  std::unique_ptr<DesktopSession> session;
  BrowserSave* save = nullptr;
  RunFigures figures;
  unsigned frames = 0;
  std::string state;  // the last read-out, held for the page to copy
};

BrowserLoop* theLoop = nullptr;  // the page's one loop, for the page's calls below

void Frame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  const bool goOn = loop->session->Frame();
  if (++loop->frames == 1) gravelock_first_frame();
  if (loop->save) loop->save->Frame(emscripten_get_now() / 1000.0);
  if (goOn) return;
  // The game asked to quit: a page cannot close itself, so the last picture stays.
  emscripten_cancel_main_loop();
  DesktopSession::End(std::move(loop->session));
  if (!loop->save) return;
  loop->save->beforeSync = nullptr;  // it reads the game, which is gone (its end kept what it had)
  loop->save->Flush();
}

}  // namespace

void RunInBrowser(std::unique_ptr<DesktopSession> session, BrowserSave* save, RunFigures figures) {
  theLoop = new BrowserLoop{std::move(session), save, std::move(figures), 0, {}};
  // 0 frames a second: the display's own rate. Not simulating an endless
  // loop, so main returns and the browser owns the frames from here.
  emscripten_set_main_loop_arg(&Frame, theLoop, 0, 0);
}

}  // namespace gl

// Called by the page.
extern "C" {

// The page is hidden or being left: the save into the browser's storage now.
EMSCRIPTEN_KEEPALIVE void gravelock_web_flush() {
  if (gl::theLoop && gl::theLoop->save) gl::theLoop->save->Flush();
}

// The browser's storage finished a sync (1) or failed one (0).
EMSCRIPTEN_KEEPALIVE void gravelock_web_saved(int ok) {
  if (gl::theLoop && gl::theLoop->save) gl::theLoop->save->Synced(ok != 0);
}

// Whether a write still waits for the browser to keep it (the browser tests wait on it).
EMSCRIPTEN_KEEPALIVE int gravelock_web_save_pending() {
  return gl::theLoop && gl::theLoop->save && gl::theLoop->save->Pending() ? 1 : 0;
}

// Frames drawn so far, for the page's frame rate.
EMSCRIPTEN_KEEPALIVE unsigned gravelock_web_frames() { return gl::theLoop ? gl::theLoop->frames : 0; }

// The scene's state as the headless --state dump writes it, with the game's
// figures under "run" (the browser tests read the game through it).
EMSCRIPTEN_KEEPALIVE const char* gravelock_web_state() {
  if (!gl::theLoop || !gl::theLoop->session) return "{}";
  gl::theLoop->state = gl::DumpState(gl::theLoop->session->engine(), gl::theLoop->frames, gl::theLoop->figures).dump();
  return gl::theLoop->state.c_str();
}

// How many finished runs the history holds, as the STATS panel counts them.
EMSCRIPTEN_KEEPALIVE int gravelock_web_runs_kept() {
  if (!gl::theLoop || !gl::theLoop->session) return 0;
  gl::RunHistory* history = gl::theLoop->session->engine().services().history;
  return history ? static_cast<int>(history->Last(gl::RunHistory::kKept).size()) : 0;
}

// A stored value as the game reads it (the browser tests check the save through it).
EMSCRIPTEN_KEEPALIVE int gravelock_web_get_int(const char* key) {
  if (!gl::theLoop || !gl::theLoop->session) return 0;
  gl::ProgressStore* store = gl::theLoop->session->engine().services().store;
  return store ? store->GetInt(key) : 0;
}

}
