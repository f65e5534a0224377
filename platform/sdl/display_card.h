// Whether the window's display draws with a graphics card. Kept apart from the
// front end because asking X11 brings in its headers, whose macros (Status,
// Bool, None) would rename the engine's own names in any file that sees them.
#pragma once

struct SDL_Window;

namespace gl {

// Whether the display can draw with a graphics card: an X server that offers
// direct rendering (DRI3, DRI2) or NVIDIA's own. Without one (a virtual X
// server, a remote desktop) OpenGL is drawn by the processor, slower than
// SDL's software renderer and a tenth of a second longer to start. Any
// display that is not X11 is taken to have one.
bool DisplayHasGraphicsCard(SDL_Window* window);

}  // namespace gl
