/*
 * Asks the window's X server for extensions that point to a graphics card, and answers true
 * whenever it cannot ask.
 */
#include "platform/sdl/display_card.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <initializer_list>

namespace gl {

bool DisplayHasGraphicsCard(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL needs the version filled in before SDL_GetWindowWMInfo reads the struct.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  void* x11 = SDL_LoadObject("libX11.so.6");  // SDL's own, already there
  if (!x11) return true;
  using Query = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<Query>(SDL_LoadFunction(x11, "XQueryExtension"));
  // If the function was not found, card starts true and the || below never calls the null pointer.
  bool card = query == nullptr;
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    card = card || query(info.info.x11.display, extension, &opcode, &event, &error) != 0;
  }
  SDL_UnloadObject(x11);
  return card;
#else
  (void)window;
  return true;
#endif
}

}  // namespace gl
