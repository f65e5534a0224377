// The desktop front end: a window, the fixed-step loop, drawing, sound and input
// through SDL2. Also the off-screen renderer behind headless screenshots.
//
// Easy to break: the steps follow real time, the drawing follows the display;
// a frame that presents without waiting for the display sleeps out its period
// (frame_pacer.h) rather than spinning.
#pragma once

#include <string>

#include "platform/engine/engine.h"

namespace gl {

struct DesktopOptions {
  int firstScene = 0;
  int width = 1280;
  int height = 720;
  double maxSeconds = 0;  // above 0: close by itself after that long (for scripted checks)
  std::string replay;     // an input log fed instead of the mouse and keys
  std::string screenshot;  // a PNG of the window written just before closing
};

// Runs the game in a window until it is closed. Returns the process exit code:
// 1 without a display (after one line suggesting --headless), for a scene or an
// input log that does not load, or for a window picture that cannot be written.
int RunDesktop(const TypeRegistry& registry, Services services, const EngineOptions& options,
               const DesktopOptions& desktop);

// Draws the engine's current scene off-screen into a PNG. Returns an error message, or "".
std::string Screenshot(Engine& engine, const std::string& file);

}  // namespace gl
