#include "platform/sdl/advert_card.h"

#include <SDL_ttf.h>

#include <cmath>

#include "platform/sdl/scene_renderer.h"

namespace gl {

namespace {
constexpr SDL_Color kBackdrop{18, 12, 24, 255}, kPanel{42, 30, 54, 255}, kWhite{255, 255, 255, 255},
    kDim{190, 180, 200, 255}, kCandle{255, 207, 107, 255}, kButton{90, 61, 82, 255};
}  // namespace

AdvertCardDrawer::~AdvertCardDrawer() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

TTF_Font* AdvertCardDrawer::Font(bool bold, int px) {
  auto key = std::make_pair(bold, px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  if (!TTF_WasInit()) TTF_Init();
  TTF_Font* f = TTF_OpenFont(bold ? SceneRenderer::kBoldFont : SceneRenderer::kRegularFont, px);
  fonts_[key] = f;
  return f;
}

// Game pixels (y up from the bottom) to the window's.
void AdvertCardDrawer::Fill(float x, float y, float w, float h, SDL_Color c, const Letterbox& box) {
  Vec2 tl = box.ToWindow({x, y + h});
  SDL_FRect rect{tl.x, tl.y, w * box.scale, h * box.scale};
  SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(r_, &rect);
}

void AdvertCardDrawer::Text(const std::string& text, int px, bool bold, float cx, float cy, SDL_Color c,
                            const Letterbox& box) {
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

void AdvertCardDrawer::Draw(const AdCard& card, const Letterbox& box) {
  const float w = static_cast<float>(box.gameW), h = static_cast<float>(box.gameH);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  // 1. The card covers the whole game.
  Fill(0, 0, w, h, kBackdrop, box);
  Fill(w * 0.2f, h * 0.22f, w * 0.6f, h * 0.56f, kPanel, box);
  // 2. Our own advert: a lantern over the corridor's name, and what watching earns.
  Fill(w * 0.5f - 18, h * 0.62f, 36, 52, kCandle, box);
  Fill(w * 0.5f - 26, h * 0.62f - 8, 52, 10, kButton, box);
  Text("GRAVELOCK", 56, true, w * 0.5f, h * 0.52f, kWhite, box);
  Text("Watch to the end to run on", 26, false, w * 0.5f, h * 0.44f, kDim, box);
  // 3. The countdown, in whole seconds, and a bar that fills as it runs.
  const int seconds = static_cast<int>(std::ceil(std::max(0.0, card.left)));
  Text(std::to_string(seconds), 44, true, w * 0.5f, h * 0.34f, kCandle, box);
  const float done = card.seconds > 0 ? static_cast<float>(1 - card.left / card.seconds) : 1;
  Fill(w * 0.25f, h * 0.26f, w * 0.5f, 10, kButton, box);
  Fill(w * 0.25f, h * 0.26f, w * 0.5f * std::clamp(done, 0.0f, 1.0f), 10, kCandle, box);
  // 4. The close button, where the service looks for the tap: a cross on a square.
  float b[4];
  AdCard::CloseButton(box.gameW, box.gameH, b);
  Fill(b[0], b[1], b[2], b[3], kButton, box);
  Text("X", static_cast<int>(b[3] * 0.6f), true, b[0] + b[2] / 2, b[1] + b[3] / 2, kWhite, box);
  Text("close: no reward", 18, false, b[0] + b[2] / 2 - 40, b[1] - 16, kDim, box);
}

}  // namespace gl
