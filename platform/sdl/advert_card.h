// The full-screen card a shown advert puts in front of the game in the window
// and in screenshots: our own picture, never a web page. A countdown, a bar
// that fills as it runs, and a close button that skips the advert.
//
// Easy to break: the close button is drawn where AdCard::CloseButton says, the
// same box the service hit-tests, or a click would miss what the eye sees.
#pragma once

#include <map>
#include <string>

#include <SDL.h>

#include "platform/sdl/letterbox.h"
#include "platform/services/ads.h"

typedef struct _TTF_Font TTF_Font;

namespace gl {

class AdvertCardDrawer {
 public:
  explicit AdvertCardDrawer(SDL_Renderer* renderer) : r_(renderer) {}
  ~AdvertCardDrawer();
  AdvertCardDrawer(const AdvertCardDrawer&) = delete;
  AdvertCardDrawer& operator=(const AdvertCardDrawer&) = delete;

  void Draw(const AdCard& card, const Letterbox& box);

 private:
  void Fill(float x, float y, float w, float h, SDL_Color c, const Letterbox& box);
  void Text(const std::string& text, int px, bool bold, float cx, float cy, SDL_Color c, const Letterbox& box);
  TTF_Font* Font(bool bold, int px);

  SDL_Renderer* r_;
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
};

}  // namespace gl
