// The browser's front end: the desktop session's frame, called by the browser
// once per display frame (requestAnimationFrame), and the save synced into the
// browser's storage between frames.
//
// Easy to break: once the browser runs the frames, main has returned and its
// stack is gone; everything a frame reaches lives on the heap, for as long as
// the page.
#pragma once

#include <memory>

#include "platform/headless/state_dump.h"
#include "platform/sdl/sdl_front_end.h"

namespace gl {

class BrowserSave;

// Hands the session to the browser's frame loop and returns. `save` (may be
// null: progress kept in memory only) outlives the page, as does the session.
// `figures` are the game's, for the page's state read-out.
void RunInBrowser(std::unique_ptr<DesktopSession> session, BrowserSave* save, RunFigures figures);

}  // namespace gl
