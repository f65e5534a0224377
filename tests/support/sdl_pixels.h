// Pixel counts over a drawn SDL picture, for screen tests that ask whether
// something shows where a player would look.
#pragma once

#include <SDL.h>

namespace testing_support {

// Pixels of a picture in a window-space box (y down) that pass a colour test.
template <typename Pred>
int CountPixels(SDL_Surface* s, int x0, int y0, int x1, int y1, Pred pred) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(static_cast<Uint32*>(rgba->pixels)[y * (rgba->pitch / 4) + x], rgba->format, &r, &g, &b, &a);
      n += pred(r, g, b);
    }
  SDL_FreeSurface(rgba);
  return n;
}

}  // namespace testing_support
