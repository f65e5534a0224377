// The desktop front end: a window, the fixed-step loop, drawing, sound and input
// through SDL2. Also the off-screen renderer behind headless screenshots.
//
// Easy to break: the steps follow real time, the drawing follows the display;
// a frame that presents without waiting for the display sleeps out its period
// (frame_pacer.h) rather than spinning. A frame whose picture would be the one
// shown already is not drawn at all (SceneRenderer::Look), so an idle window
// rests; the window's own requests (uncovered, resized) are always drawn.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"

namespace gl {

class BestRunFile;

// The save and what hangs on it, once opened: the services' store and history,
// and the scene watch that keeps best runs (null while the save is not ours to write).
struct OpenedSave {
  ProgressStore* store = nullptr;
  RunHistory* history = nullptr;
  SceneWatch* watch = nullptr;
};

struct DesktopOptions {
  int firstScene = 0;
  int width = 1280;
  int height = 720;
  double maxSeconds = 0;  // above 0: close by itself after that long (for scripted checks)
  std::string replay;     // an input log fed instead of the mouse and keys
  std::string screenshot;  // a PNG of the window written just before closing
  SceneWatch* watch = nullptr;     // told of the game's scenes (the recorder of runs)
  BestRunFile* bestRun = nullptr;  // the menu's best run, played when it asks
  // Opens the save while the window opens, on the worker that then loads the
  // first scene from it: its checks and reads do not hold the first frame
  // back, and nothing reads a setting before they are done. What it gives
  // stands in for the services' store and history and for `watch`. Unset: the
  // services come with their store.
  std::function<OpenedSave()> openSave;
};

// The window's loop in three calls, so that one loop serves every host: the
// desktop calls Frame() in a while-loop and sleeps until NextFrame(); a host
// with a main loop of its own (the browser) calls Frame() from its frame
// callback and ignores NextFrame(). All of the loop's state lives in the
// session, on the heap, none of it on a caller's stack.
class DesktopSession {
 public:
  using Clock = std::chrono::steady_clock;

  // Opens the window and the sound and loads the first scene. On failure there
  // is no session and *exitCode says why (after a line on stderr).
  static std::unique_ptr<DesktopSession> Begin(const TypeRegistry& registry, Services services,
                                               const EngineOptions& options, const DesktopOptions& desktop,
                                               int* exitCode);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  // One frame: the window's input, the steps real time owes, a drawing. Never
  // sleeps. False once the loop is over (the window closed, the time asked for
  // ran out, a picture that could not be written).
  bool Frame();
  // When the next frame is due, by the display's rate.
  Clock::time_point NextFrame() const;
  // Ends the loop and tears the window, the sound and the engine down.
  // Returns the process exit code.
  static int End(std::unique_ptr<DesktopSession> session);

  Engine& engine();
  // The best run being watched, or null: its engine is the one shown.
  Engine* watching();
  bool watchingFast() const;
  // Draws what the window shows now and writes it as a PNG; "" or the reason.
  std::string SaveWindow(const std::string& file);
  // Frames drawn and presented so far, and steps taken: a window at rest
  // steps on but draws only when what it shows changes.
  std::uint64_t framesDrawn() const;
  std::uint64_t steps() const;

 private:
  struct State;
  explicit DesktopSession(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Runs the game in a window until it is closed: Begin, Frame until it says
// stop, End. Returns the process exit code: 1 without a display (after one
// line suggesting --headless), for a scene or an input log that does not load,
// or for a window picture that cannot be written.
int RunDesktop(const TypeRegistry& registry, Services services, const EngineOptions& options,
               const DesktopOptions& desktop);

// Draws the engine's current scene off-screen into a PNG. Returns an error message, or "".
std::string Screenshot(Engine& engine, const std::string& file);

}  // namespace gl
