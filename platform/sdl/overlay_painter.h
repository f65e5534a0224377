// Flat boxes and centred text in game pixels (y up), for what the window lays
// over the game itself (a watched best run's bar), outside any scene.
//
// Easy to break: every size is in game pixels and scaled by the letterbox, so
// what is drawn lands where the hit tests (in game pixels) look for it.
#pragma once

#include <map>
#include <string>
#include <utility>

#include <SDL.h>

#include "platform/sdl/letterbox.h"

typedef struct _TTF_Font TTF_Font;

namespace gl {

class OverlayPainter {
 public:
  explicit OverlayPainter(SDL_Renderer* renderer) : r_(renderer) {}
  ~OverlayPainter();
  OverlayPainter(const OverlayPainter&) = delete;
  OverlayPainter& operator=(const OverlayPainter&) = delete;

  void Fill(float x, float y, float w, float h, SDL_Color c, const Letterbox& box);
  void Text(const std::string& text, int px, bool bold, float cx, float cy, SDL_Color c, const Letterbox& box);
  SDL_Renderer* renderer() const { return r_; }

 private:
  TTF_Font* Font(bool bold, int px);

  SDL_Renderer* r_;
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
};

}  // namespace gl
