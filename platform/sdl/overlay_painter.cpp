/*
 * Converts game coordinates through the letterbox and draws straight to the renderer; text is
 * rasterised anew on each call, while opened fonts stay cached until destruction.
 */
#include "platform/sdl/overlay_painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/scene_renderer.h"

namespace gl {

OverlayPainter::~OverlayPainter() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

TTF_Font* OverlayPainter::Font(bool bold, int px) {
  auto key = std::make_pair(bold, px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  if (!TTF_WasInit()) TTF_Init();
  TTF_Font* f = TTF_OpenFont(bold ? SceneRenderer::kBoldFont : SceneRenderer::kRegularFont, px);
  // A failed open is kept as null too, so that size is not tried again and Text draws nothing.
  fonts_[key] = f;
  return f;
}

void OverlayPainter::Fill(float x, float y, float w, float h, SDL_Color c, const Letterbox& box) {
  // With y up the top edge is y + h: y 20, h 40 at scale 1 without bars gives window y 660.
  Vec2 tl = box.ToWindow({x, y + h});
  SDL_FRect rect{tl.x, tl.y, w * box.scale, h * box.scale};
  SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(r_, &rect);
}

void OverlayPainter::Text(const std::string& text, int px, bool bold, float cx, float cy, SDL_Color c, const Letterbox& box) {
  // Scaled before rasterising, so glyphs are copied unstretched: 18 at scale 0.5 opens size 9.
  TTF_Font* font = Font(bold, std::max(6, static_cast<int>(std::lround(px * box.scale))));
  if (!font) return;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), c);
  if (!s) return;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
  Vec2 at = box.ToWindow({cx, cy});
  SDL_FRect rect{at.x - s->w / 2.0f, at.y - s->h / 2.0f, static_cast<float>(s->w), static_cast<float>(s->h)};
  if (t) SDL_RenderCopyF(r_, t, nullptr, &rect);
  if (t) SDL_DestroyTexture(t);
  SDL_FreeSurface(s);
}

}  // namespace gl
