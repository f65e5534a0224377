#include "platform/sdl/scene_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <cmath>
#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>

#include "platform/camera/camera.h"
#include "platform/core/sprite_renderer.h"
#include "platform/ui/ui.h"
#include "platform/web/compat/threads.h"

namespace gl {

const char* SceneRenderer::kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* SceneRenderer::kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

namespace {
// Hands memory freed by let-go pictures back to the system: the C library
// keeps freed blocks of this size for reuse, so the window's memory would
// only ever grow by the largest set of pictures it once held.
void GiveBackFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// Sizes go up in steps of a quarter octave, so a zooming camera does not
// rasterise a picture anew on every frame.
int Bucket(float v) {
  if (v <= 8) return 8;
  double k = std::ceil(std::log2(static_cast<double>(v)) * 4) / 4;
  return std::min(2048, static_cast<int>(std::ceil(std::pow(2.0, k))));
}
std::uint32_t Pack(Color c) { return (c.r << 24) | (c.g << 16) | (c.b << 8) | c.a; }
// A picture or text noted once however often a frame asks for it.
template <class Wanted>
void NoteOnce(std::vector<Wanted>& list, Wanted w) {
  if (std::none_of(list.begin(), list.end(), [&](const Wanted& x) { return x.key == w.key; })) list.push_back(std::move(w));
}
}  // namespace

// The software renderer draws straight into `surface`, so the pixels can be read from there. If
// either step fails, `renderer` is null.
OffscreenTarget::OffscreenTarget(int w, int h) {
  if (!TTF_WasInit()) TTF_Init();
  surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SceneRenderer::kPixelFormat);
  renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
}

OffscreenTarget::~OffscreenTarget() {
  // The renderer goes first because it still points at the surface.
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::filesystem::path assets,
                             std::function<void(const std::string&)> report)
    : r_(renderer), assets_(std::move(assets)), report_(std::move(report)), regularFont_(kRegularFont), boldFont_(kBoldFont) {
  if (!report_) report_ = [](const std::string& m) { std::cerr << m << "\n"; };
  if (r_) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

void SceneRenderer::Prepare(const Scene& scene, const Letterbox& box) {
  if (r_) return;
  ++frame_;
  // 1. note what the frame would draw;
  gathering_ = true;
  DrawScene(scene, box);
  gathering_ = false;
  // 2. rasterise its pictures side by side while this thread renders its texts.
  std::vector<Raster> made = RasteriseAll([&] {
    for (const WantedText& w : wantedTexts_)
      if (SDL_Surface* t = RenderText(w.text, w.px, w.bold, w.color)) preparedTexts_.emplace_back(w.key, t);
  });
  for (std::size_t i = 0; i < wanted_.size(); ++i) preparedPictures_.emplace_back(std::move(wanted_[i]), made[i]);
  wanted_.clear();
  wantedTexts_.clear();
}

void SceneRenderer::Attach(SDL_Renderer* renderer) {
  r_ = renderer;
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  for (auto& [w, raster] : preparedPictures_) Upload(w.key, w.name, raster);
  for (auto& [key, surface] : preparedTexts_) {
    texts_[key] = Text{MakeTexture(surface), surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    ++textsRendered_;
  }
  preparedPictures_.clear();
  preparedTexts_.clear();
  GiveBackFreedMemory();
}

SceneRenderer::~SceneRenderer() {
  if (worker_.joinable()) worker_.join();
  for (Raster& r : sideMade_)
    if (r.surface) SDL_FreeSurface(r.surface);
  for (auto& [w, raster] : preparedPictures_)
    if (raster.surface) SDL_FreeSurface(raster.surface);
  for (auto& [key, surface] : preparedTexts_) SDL_FreeSurface(surface);
  for (auto& [k, p] : pictures_) SDL_DestroyTexture(p.texture);
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (placeholder_) SDL_DestroyTexture(placeholder_);
}

// The font cache is keyed by weight and size, not by file, so fonts from the old files must be
// closed and dropped here. Clearing `fontBroken_` gives the new files a try after an earlier
// failure.
void SceneRenderer::SetFonts(std::string regular, std::string bold) {
  regularFont_ = std::move(regular);
  boldFont_ = std::move(bold);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  fontBroken_ = false;
}

void SceneRenderer::Problem(const std::string& message) {
  problems_.push_back(message);
  // `insert` says whether the message is new: each text is reported once, while `problems_` keeps
  // every occurrence.
  if (reported_.insert(message).second) report_(message);
}

SDL_Texture* SceneRenderer::MakeTexture(SDL_Surface* s) {
  // Every texture in the one format the blitters are fastest at.
  if (s->format->format == kPixelFormat) return SDL_CreateTextureFromSurface(r_, s);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, kPixelFormat, 0);
  // If the conversion failed, the surface is uploaded in its own format rather than not at all.
  SDL_Texture* t = SDL_CreateTextureFromSurface(r_, argb ? argb : s);
  if (argb) SDL_FreeSurface(argb);
  return t;
}

SDL_Texture* SceneRenderer::Placeholder() {
  if (placeholder_) return placeholder_;
  // Magenta and black squares: plainly missing, never mistaken for art.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Squares of 8 pixels: (0, 0) sums to 0 and is magenta, (9, 0) sums to 1 and is dark.
      bool on = ((x / 8) + (y / 8)) % 2 == 0;
      // `pitch` is the row length in bytes; divided by 4 it counts 32-bit pixels.
      static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] =
          on ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 20, 0, 20, 255);
    }
  placeholder_ = MakeTexture(s);
  SDL_FreeSurface(s);
  return placeholder_;
}

SceneRenderer::Raster SceneRenderer::Rasterise(const std::filesystem::path& assets, const std::string& name, int w, int h) {
  Raster out;
  std::ifstream in(assets / "art" / (name + ".svg"), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string svg = text.str();
  SDL_Surface* s = nullptr;
  const int pw = std::max(1, w), ph = std::max(1, h);
  if (!in.is_open()) out.why = "the file is missing";
  else if (svg.find("<svg") == std::string::npos) out.why = "it is not an SVG picture";
  else {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    // Rasterised at the size first asked for, so a sprite that keeps its size
    // is copied pixel for pixel, the cheap path of every renderer.
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, pw, ph);
    SDL_RWclose(rw);
    if (!raw) out.why = IMG_GetError();
    // From here on in the texture format, so every step below reads it as is.
    s = raw ? SDL_ConvertSurfaceFormat(raw, kPixelFormat, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (raw && !s) out.why = SDL_GetError();
    // The rasteriser keeps the picture's own shape; stretch it once to the
    // asked-for size, so that drawing it never has to.
    if (s && (s->w != pw || s->h != ph)) {
      SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, kPixelFormat);
      if (exact && SDL_SoftStretchLinear(s, nullptr, exact, nullptr) == 0) std::swap(s, exact);
      if (exact) SDL_FreeSurface(exact);
    }
  }
  if (s) {
    // A picture with nothing drawn in it is as broken as one that failed to parse.
    bool any = false, opaque = true;
    for (int y = 0; y < s->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                               static_cast<std::ptrdiff_t>(y) * s->pitch);
      for (int x = 0; x < s->w; ++x) {
        const std::uint32_t a = row[x] >> 24;  // ARGB: alpha is the top byte
        any = any || a != 0;
        opaque = opaque && a == 255;
      }
    }
    out.solid = any && opaque;
    if (!any) {
      SDL_FreeSurface(s);
      s = nullptr;
      out.why = "it draws nothing";
    }
  }
  out.surface = s;
  return out;
}

SDL_Texture* SceneRenderer::Picture(const std::string& name, int w, int h) {
  if (broken_.count(name)) return Placeholder();
  const int bw = Bucket(static_cast<float>(w)), bh = Bucket(static_cast<float>(h));
  auto key = std::make_tuple(name, bw, bh);
  if (auto it = pictures_.find(key); it != pictures_.end()) {
    it->second.lastDrawn = frame_;
    it->second.scene = scene_;
    return it->second.texture;
  }
  // Another size of it stands in, stretched, while this one is made on the side.
  if (SDL_Texture* other = standIns_ ? StandIn(name, bw) : nullptr) {
    NoteOnce(later_, Wanted{key, name, w, h});
    ++standInsDrawn_;
    return other;
  }
  // While a frame looks for what it lacks, a missing picture is only noted:
  // all of them are rasterised together before the frame is drawn.
  if (gathering_) {
    NoteOnce(wanted_, Wanted{key, name, w, h});
    return nullptr;
  }
  return Upload(key, name, Rasterise(assets_, name, w, h));
}

SDL_Texture* SceneRenderer::Upload(const std::tuple<std::string, int, int>& key, const std::string& name, Raster r) {
  if (!r.surface) {
    Problem("gravelock: cannot draw assets/art/" + name + ".svg: " + r.why + "; showing a placeholder");
    broken_[name] = true;
    return Placeholder();
  }
  SDL_Surface* s = r.surface;
  const std::size_t bytes = static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h) * 4;
  SDL_Texture* t = MakeTexture(s);
  SDL_FreeSurface(s);
  if (!t) return Placeholder();
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  pictures_[key] = Kept{t, bytes, frame_, scene_};
  pictureBytes_ += bytes;
  if (r.solid) opaque_.insert(t);
  ++rasterised_;
  if (pictureBytes_ > budget_ && !holdEviction_) Evict();
  return t;
}

std::vector<SceneRenderer::Raster> SceneRenderer::RasteriseAll(const std::function<void()>& meanwhile) {
  // Each picture on a thread of its own (up to the machine's cores): a new
  // map's or the menu's first frame waits for the slowest, not for the sum.
  std::vector<Raster> made(wanted_.size());
  const std::size_t threads = std::min<std::size_t>(wanted_.size(), std::max(1u, std::thread::hardware_concurrency()));
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < wanted_.size();)
      made[i] = Rasterise(assets_, wanted_[i].name, wanted_[i].w, wanted_[i].h);
  };
  std::vector<std::thread> pool;
  for (std::size_t k = 1; k < threads; ++k) pool.emplace_back(work);
  if (meanwhile) meanwhile();
  work();
  for (auto& t : pool) t.join();
  return made;
}

void SceneRenderer::RasteriseWanted() {
  std::vector<Raster> made = RasteriseAll(nullptr);
  // Textures are the renderer's, made on this thread, in the order first asked for.
  for (std::size_t i = 0; i < wanted_.size(); ++i) Upload(wanted_[i].key, wanted_[i].name, std::move(made[i]));
  wanted_.clear();
  // The rasterised surfaces, copied into textures, are freed by now.
  GiveBackFreedMemory();
}

void SceneRenderer::SetStandIns(bool on) { standIns_ = on && kThreadsCanStart; }

SDL_Texture* SceneRenderer::StandIn(const std::string& name, int width) {
  // The kept size of the same picture nearest in width; the frame holds it.
  auto best = pictures_.end();
  int bestGap = 0;
  for (auto it = pictures_.lower_bound(std::make_tuple(name, 0, 0)); it != pictures_.end() && std::get<0>(it->first) == name; ++it) {
    const int gap = std::abs(std::get<1>(it->first) - width);
    if (best == pictures_.end() || gap < bestGap) best = it, bestGap = gap;
  }
  if (best == pictures_.end()) return nullptr;
  best->second.lastDrawn = frame_;
  return best->second.texture;
}

bool SceneRenderer::CollectSide() {
  if (!worker_.joinable() || !sideDone_.load()) return false;
  worker_.join();
  for (std::size_t i = 0; i < side_.size(); ++i)
    if (!pictures_.count(side_[i].key)) {
      Upload(side_[i].key, side_[i].name, sideMade_[i]);
      ++madeOnTheSide_;
    } else if (sideMade_[i].surface) {
      SDL_FreeSurface(sideMade_[i].surface);
    }
  side_.clear();
  sideMade_.clear();
  return true;
}

void SceneRenderer::LookAhead(const Scene& scene, const Letterbox& box) {
  // Every half second: first the other scene's pictures are kept (below);
  // then the screens this one keeps hidden (a death screen, a pause menu), at
  // the size they will show at: those kept are marked as drawn, so a zoom's
  // big pictures are let go before them, and those missing are made while the
  // worker has nothing else to do. Half the budget at most.
  if (!standIns_ || frame_ < nextLookAhead_) return;
  nextLookAhead_ = frame_ + kLookAheadFrames;
  KeepOtherScenes();
  const bool idle = later_.empty() && !worker_.joinable();
  std::size_t bytes = 0;
  std::vector<Wanted> missing;
  for (const auto& o : scene.objects()) {
    if (o->activeInHierarchy()) continue;
    auto* img = o->Get<UiImage>();
    auto* rect = o->Get<UiRect>();
    if (!img || !rect || !img->enabled || img->picture.empty() || broken_.count(img->picture.name)) continue;
    const ScreenRect g = rect->Rect();
    const int w = static_cast<int>(std::lround(g.w * box.scale)), h = static_cast<int>(std::lround(g.h * box.scale));
    if (w < 1 || h < 1) continue;
    bytes += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    if (bytes > budget_ / 2) break;
    auto key = std::make_tuple(img->picture.name, Bucket(static_cast<float>(w)), Bucket(static_cast<float>(h)));
    if (auto it = pictures_.find(key); it != pictures_.end()) it->second.lastDrawn = frame_;
    else if (idle)
      NoteOnce(missing, Wanted{key, img->picture.name, w, h});
  }
  StartSide(std::move(missing));
}

void SceneRenderer::KeepOtherScenes() {
  // The pictures last drawn in another scene (the menu, while a run plays),
  // the latest first, are marked as drawn too, up to a quarter of the budget:
  // going back to it, its first frame finds them and waits for none.
  std::vector<decltype(pictures_)::iterator> other;
  for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
    if (it->second.scene != scene_) other.push_back(it);
  std::stable_sort(other.begin(), other.end(), [](auto a, auto b) { return a->second.lastDrawn > b->second.lastDrawn; });
  std::size_t bytes = 0;
  for (auto it : other) {
    bytes += it->second.bytes;
    if (bytes > budget_ / 4) break;
    it->second.lastDrawn = frame_;
  }
}

void SceneRenderer::StandInsAsked() {
  // A size is made on the side only once frames have asked for it a while:
  // a zoom that moves on every few frames is drawn from what is kept, and
  // only the size it comes to rest at is made.
  std::map<std::tuple<std::string, int, int>, int> streaks;
  std::vector<Wanted> settled;
  for (Wanted& w : later_) {
    const auto before = standInStreaks_.find(w.key);
    const int streak = streaks[w.key] = (before == standInStreaks_.end() ? 0 : before->second) + 1;
    if (streak >= kSettleFrames) settled.push_back(std::move(w));
  }
  later_.clear();
  standInStreaks_ = std::move(streaks);
  StartSide(std::move(settled));
}

void SceneRenderer::StartSide(std::vector<Wanted> batch) {
  // One batch at a time; what is asked for meanwhile is asked again.
  if (batch.empty() || worker_.joinable()) return;
  side_ = std::move(batch);
  sideMade_.assign(side_.size(), Raster{});
  sideDone_ = false;
  worker_ = std::thread([this] {
    for (std::size_t i = 0; i < side_.size(); ++i) sideMade_[i] = Rasterise(assets_, side_[i].name, side_[i].w, side_[i].h);
    sideDone_ = true;
  });
}

void SceneRenderer::Evict() {
  // 1. the pictures not drawn in this frame, least recently drawn first;
  std::vector<decltype(pictures_)::iterator> old;
  for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
    if (it->second.lastDrawn < frame_) old.push_back(it);
  std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastDrawn < b->second.lastDrawn; });
  // 2. let go down to three quarters of the budget, so the next new picture
  //    does not start another round at once.
  const std::size_t target = budget_ / 4 * 3;
  for (auto it : old) {
    if (pictureBytes_ <= target) break;
    pictureBytes_ -= it->second.bytes;
    opaque_.erase(it->second.texture);
    SDL_DestroyTexture(it->second.texture);
    pictures_.erase(it);
    ++evicted_;
  }
  GiveBackFreedMemory();
}

// Opens each weight and size once and keeps it. The first file that will not open turns off new
// text in both weights until SetFonts is called, so the failure is not retried for every label.
TTF_Font* SceneRenderer::Font(bool bold, int px) {
  if (fontBroken_) return nullptr;
  auto key = std::make_pair(bold, px);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string& file = bold ? boldFont_ : regularFont_;
  TTF_Font* f = TTF_OpenFont(file.c_str(), px);
  if (!f) {
    Problem("gravelock: cannot open the font " + file + ": " + TTF_GetError() + "; text shows as bars");
    fontBroken_ = true;
    return nullptr;
  }
  fonts_[key] = f;
  return f;
}

SDL_Surface* SceneRenderer::RenderText(const std::string& text, int px, bool bold, Color color) {
  TTF_Font* font = Font(bold, px);
  if (!font || text.empty()) return nullptr;
  // White text on a dark outline reads on every map.
  const int outline = std::max(1, px / 14);
  SDL_Color fg{color.r, color.g, color.b, color.a};
  SDL_Surface* front = TTF_RenderUTF8_Blended(font, text.c_str(), fg);
  TTF_SetFontOutline(font, outline);
  SDL_Surface* back = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{0x1b, 0x14, 0x20, 230});
  TTF_SetFontOutline(font, 0);
  if (!front || !back) {
    if (front) SDL_FreeSurface(front);
    if (back) SDL_FreeSurface(back);
    return nullptr;
  }
  SDL_Rect at{outline, outline, front->w, front->h};
  SDL_SetSurfaceBlendMode(front, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(front, nullptr, back, &at);
  SDL_FreeSurface(front);
  return back;
}

const SceneRenderer::Text* SceneRenderer::TextTexture(const std::string& text, int px, bool bold, Color color) {
  auto key = std::make_tuple(text, px, bold, Pack(color));
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastDrawn = frame_;
    return &it->second;
  }
  // Before there is a renderer the text is only noted, and made by Prepare.
  if (!r_) {
    if (!text.empty()) NoteOnce(wantedTexts_, WantedText{key, text, px, bold, color});
    return nullptr;
  }
  if (texts_.size() > 600) {
    // Labels that change every frame must not grow this without end; the texts
    // still on screen stay, so a clean-up never costs a burst of rendering.
    std::erase_if(texts_, [this](auto& entry) {
      if (entry.second.lastDrawn + 2 >= frame_) return false;
      SDL_DestroyTexture(entry.second.texture);
      return true;
    });
  }
  SDL_Surface* surface = RenderText(text, px, bold, color);
  if (!surface) return nullptr;
  Text t{MakeTexture(surface), surface->w, surface->h, frame_};
  SDL_FreeSurface(surface);
  ++textsRendered_;
  return &(texts_[key] = t);
}

void SceneRenderer::FillRect(float x, float y, float w, float h, Color c, bool rounded) {
  if (!r_) return;  // only noting what a frame needs
  SDL_Color col{c.r, c.g, c.b, c.a};
  if (!rounded) {
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(r_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FRect f{x, y, w, h};
    SDL_RenderFillRectF(r_, &f);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    return;
  }
  const float rad = std::min(w, h) * 0.22f;
  std::vector<SDL_Vertex> v;
  v.push_back({{x + w / 2, y + h / 2}, col, {0, 0}});
  const float cx[4] = {x + w - rad, x + rad, x + rad, x + w - rad};
  const float cy[4] = {y + rad, y + rad, y + h - rad, y + h - rad};
  for (int corner = 0; corner < 4; ++corner)
    for (int k = 0; k <= 6; ++k) {
      float a = (corner * 90 + k * 15) * std::numbers::pi_v<float> / 180;
      v.push_back({{cx[corner] + std::cos(a) * rad, cy[corner] - std::sin(a) * rad}, col, {0, 0}});
    }
  std::vector<int> idx;
  for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  idx.insert(idx.end(), {0, static_cast<int>(v.size()) - 1, 1});
  SDL_RenderGeometry(r_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

namespace {
// The focus ring: white between two dark edges, as the interface's outlines
// are, so it reads on light buttons and dark panels alike; white, not the
// gold that marks the chosen runner, so focus and choice are not confused.
constexpr Color kRingEdge{0x1b, 0x14, 0x20, 255};
constexpr Color kRingLight{0xff, 0xff, 0xff, 255};
constexpr float kRingGap = 5, kRingLightWide = 6, kRingEdgeWide = 2;  // game pixels

// The button the focus ring stands on: only while the pad or the keys were
// used last and a screen takes moves.
const UiButton* ShownFocus(const Scene& scene) {
  if (scene.input().device() == Device::Pointer || !UiFocusScope::Navigating(scene)) return nullptr;
  return UiFocusScope::Current(scene)->Focused();
}
}  // namespace

void SceneRenderer::DrawFocusRing(const UiButton& b, const Letterbox& box) {
  // Drawn under the button as three plates, dark, white, dark, so the button
  // covers the middle and the white stands clear of it as a ring.
  const ScreenRect g = b.object().Get<UiRect>()->Rect();
  const float s = box.scale;
  auto plate = [&](float out, Color c) {
    FillRect(box.ox + (g.x - out) * s, box.oy + (box.gameH - g.y - g.h - out) * s, (g.w + 2 * out) * s, (g.h + 2 * out) * s, c, true);
  };
  plate(kRingGap + 2 * kRingEdgeWide + kRingLightWide, kRingEdge);
  plate(kRingGap + kRingEdgeWide + kRingLightWide, kRingLight);
  plate(kRingGap + kRingEdgeWide, kRingEdge);
}

void SceneRenderer::Draw(const Scene& scene, const Letterbox& box) {
  ++frame_;
  scene_ = scene.buildIndex();
  // 1. take in what the worker made, held from letting go of anything until
  //    this frame has marked the pictures it draws;
  holdEviction_ = true;
  const bool landed = CollectSide();
  // 2. draw what is there, noting the pictures this frame lacks;
  standInsDrawn_ = 0;
  gathering_ = true;
  DrawScene(scene, box);
  gathering_ = false;
  holdEviction_ = false;
  if (pictureBytes_ > budget_) Evict();
  else if (landed) GiveBackFreedMemory();
  // 3. rasterise those that nothing can stand in for side by side, and draw
  //    the frame again, whole;
  if (!wanted_.empty()) {
    RasteriseWanted();
    standInsDrawn_ = 0;
    later_.clear();
    DrawScene(scene, box);
  }
  // 4. the sizes stood in for a while go to the worker, else the hidden
  //    screens' pictures.
  StandInsAsked();
  LookAhead(scene, box);
}

void SceneRenderer::DrawScene(const Scene& scene, const Letterbox& box) {
  // Bars only where the window is not the game's shape.
  if (r_ && (box.ox > 0 || box.oy > 0)) {
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
  }
  Camera* cam = Camera::Main(scene);
  Color bg = cam ? cam->background : Color{0x12, 0x0c, 0x18, 255};
  FillRect(box.ox, box.oy, box.gameW * box.scale, box.gameH * box.scale, bg, false);
  SDL_Rect clip{static_cast<int>(std::floor(box.ox)), static_cast<int>(std::floor(box.oy)),
                static_cast<int>(std::ceil(box.gameW * box.scale)), static_cast<int>(std::ceil(box.gameH * box.scale))};
  if (r_) SDL_RenderSetClipRect(r_, &clip);
  if (cam) DrawWorld(scene, box);
  DrawUi(scene, box);
  if (r_) SDL_RenderSetClipRect(r_, nullptr);
}

namespace {
// Words folded one by one into a digest (FNV-1a over 64-bit words).
struct Digest {
  std::uint64_t h = 14695981039346656037ull;
  void Add(std::uint64_t v) { h = (h ^ v) * 1099511628211ull; }
  void Add(float v) { Add(static_cast<std::uint64_t>(std::llround(static_cast<double>(v) * 4))); }
  void Add(Color c) { Add(static_cast<std::uint64_t>(Pack(c))); }
  void Add(bool v) { Add(static_cast<std::uint64_t>(v ? 1 : 2)); }
  void Add(const std::string& v) { Add(static_cast<std::uint64_t>(std::hash<std::string>{}(v))); }
};
}  // namespace

std::uint64_t SceneRenderer::Look(const Scene& scene, const Letterbox& box) {
  Digest d;
  d.Add(box.ox), d.Add(box.oy), d.Add(box.scale);
  Camera* cam = Camera::Main(scene);
  d.Add(cam != nullptr);
  if (cam) {
    d.Add(cam->background);
    const float ppu = box.gameH * box.scale / (2 * cam->orthographicSize);
    const Vec3 c = cam->object().Position();
    const float left = c.x - cam->HalfWidth(), top = c.y + cam->HalfHeight();
    for (SpriteRenderer* s : scene.FindBehaviours<SpriteRenderer>()) {
      if (s->picture.empty()) continue;
      Object& o = s->object();
      const Vec3 p = o.Position();
      const Vec2 scale = o.LossyScale();
      d.Add(s->picture.name), d.Add(s->layer), d.Add(static_cast<std::uint64_t>(s->order)), d.Add(s->tint);
      d.Add((p.x - left) * ppu), d.Add((top - p.y) * ppu);
      d.Add(s->size.x * scale.x * ppu), d.Add(s->size.y * scale.y * ppu);
      d.Add(s->flipX), d.Add(o.Rotation());
    }
  }
  // Where the focus ring stands, if it shows.
  const UiButton* focused = ShownFocus(scene);
  d.Add(focused != nullptr);
  for (Object* o : UiDrawOrder(scene)) {
    const ScreenRect g = o->Get<UiRect>()->Rect();
    d.Add(g.x), d.Add(g.y), d.Add(g.w), d.Add(g.h);
    if (focused && o == &focused->object()) d.Add(static_cast<std::uint64_t>(0xf0c05));
    if (auto* button = o->Get<UiButton>()) d.Add(button->pressed()), d.Add(button->interactable);
    if (auto* img = o->Get<UiImage>(); img && img->enabled)
      d.Add(img->picture.name), d.Add(img->tint), d.Add(img->rounded);
    if (auto* slider = o->Get<UiSlider>(); slider && slider->enabled)
      d.Add(slider->back), d.Add(slider->fill), d.Add(slider->value * 1000), d.Add(slider->maxValue * 1000);
    if (auto* label = o->Get<UiLabel>(); label && label->enabled)
      d.Add(label->text), d.Add(static_cast<std::uint64_t>(label->fontSize)), d.Add(label->color), d.Add(label->bold), d.Add(label->align);
  }
  return d.h;
}

void SceneRenderer::DrawWorld(const Scene& scene, const Letterbox& box) {
  Camera* cam = Camera::Main(scene);
  const float ppu = box.gameH * box.scale / (2 * cam->orthographicSize);
  const Vec3 c = cam->object().Position();
  const float left = c.x - cam->HalfWidth(), top = c.y + cam->HalfHeight();
  struct Item {
    int layer, order;
    std::size_t seq;
    SpriteRenderer* sprite;
  };
  std::vector<Item> items;
  std::size_t seq = 0;
  for (SpriteRenderer* s : scene.FindBehaviours<SpriteRenderer>())
    if (!s->picture.empty()) items.push_back({scene.SortingLayerIndex(s->layer), s->order, seq++, s});
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return std::tie(a.layer, a.order, a.seq) < std::tie(b.layer, b.order, b.seq);
  });
  const float winW = box.ox * 2 + box.gameW * box.scale, winH = box.oy * 2 + box.gameH * box.scale;
  for (const Item& it : items) {
    SpriteRenderer& s = *it.sprite;
    if (s.tint.a == 0) continue;  // faded out: nothing to draw
    Object& o = s.object();
    Vec3 p = o.Position();
    Vec2 scale = o.LossyScale();
    float pw = s.size.x * std::fabs(scale.x) * ppu, ph = s.size.y * std::fabs(scale.y) * ppu;
    if (pw < 0.5f || ph < 0.5f) continue;
    float sx = box.ox + (p.x - left) * ppu, sy = box.oy + (top - p.y) * ppu;
    float reach = std::max(pw, ph);
    if (sx + reach < 0 || sx - reach > winW || sy + reach < 0 || sy - reach > winH) continue;
    SDL_Texture* t = Picture(s.picture.name, static_cast<int>(std::lround(pw)), static_cast<int>(std::lround(ph)));
    if (!t) continue;  // drawn once it is rasterised
    SDL_SetTextureColorMod(t, s.tint.r, s.tint.g, s.tint.b);
    SDL_SetTextureAlphaMod(t, s.tint.a);
    // Walls and floors cover what is behind them: no blending needed.
    SDL_SetTextureBlendMode(t, opaque_.count(t) && s.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const bool flip = (scale.x < 0) != s.flipX;
    const float angle = -o.Rotation();
    if (!flip && std::fabs(angle) < 0.01f) {
      Copy(t, sx - pw / 2, sy - ph / 2, pw, ph);
    } else {
      SDL_FRect dst{sx - pw / 2, sy - ph / 2, pw, ph};
      SDL_RenderCopyExF(r_, t, nullptr, &dst, angle, nullptr, flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
  }
}

void SceneRenderer::Copy(SDL_Texture* t, float x, float y, float w, float h) {
  // When the texture already has the size to draw, land it on whole pixels at
  // that size: a plain copy instead of a stretch.
  int tw = 0, th = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
  if (std::fabs(w - static_cast<float>(tw)) <= 1 && std::fabs(h - static_cast<float>(th)) <= 1) {
    // The leftover difference is split between both sides before rounding: x 10.2 with w 64.6 and
    // a 65-pixel texture gives 10.2 - 0.2, so it lands on 10.
    SDL_Rect dst{static_cast<int>(std::lround(x + (w - static_cast<float>(tw)) / 2)),
                 static_cast<int>(std::lround(y + (h - static_cast<float>(th)) / 2)), tw, th};
    SDL_RenderCopy(r_, t, nullptr, &dst);
    return;
  }
  SDL_FRect dst{x, y, w, h};
  SDL_RenderCopyF(r_, t, nullptr, &dst);
}

void SceneRenderer::DrawUi(const Scene& scene, const Letterbox& box) {
  const UiButton* focused = ShownFocus(scene);
  for (Object* o : UiDrawOrder(scene)) {
    if (focused && o == &focused->object()) DrawFocusRing(*focused, box);
    ScreenRect g = o->Get<UiRect>()->Rect();
    float x = box.ox + g.x * box.scale, y = box.oy + (box.gameH - g.y - g.h) * box.scale;
    float w = g.w * box.scale, h = g.h * box.scale;
    auto* button = o->Get<UiButton>();
    const bool pressed = button && button->pressed(), disabled = button && !button->interactable;
    auto look = [&](Color c) {
      if (pressed) c = {static_cast<std::uint8_t>(c.r * 3 / 4), static_cast<std::uint8_t>(c.g * 3 / 4), static_cast<std::uint8_t>(c.b * 3 / 4), c.a};
      if (disabled) c.a = static_cast<std::uint8_t>(c.a / 2);
      return c;
    };
    if (auto* img = o->Get<UiImage>(); img && img->enabled) {
      Color c = look(img->tint);
      if (img->picture.empty()) {
        FillRect(x, y, w, h, c, img->rounded);
      } else {
        SDL_Texture* t = Picture(img->picture.name, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
        if (t) {  // else drawn once it is rasterised
          SDL_SetTextureColorMod(t, c.r, c.g, c.b);
          SDL_SetTextureAlphaMod(t, c.a);
          SDL_SetTextureBlendMode(t, opaque_.count(t) && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
          Copy(t, x, y + (pressed ? 2 * box.scale : 0), w, h);
        }
      }
    }
    if (auto* slider = o->Get<UiSlider>(); slider && slider->enabled) {
      FillRect(x, y, w, h, slider->back, true);
      float f = slider->maxValue > 0 ? std::clamp(slider->value / slider->maxValue, 0.0f, 1.0f) : 0;
      if (f > 0) FillRect(x + 3, y + 3, (w - 6) * f, h - 6, slider->fill, true);
    }
    if (auto* label = o->Get<UiLabel>(); label && label->enabled && !label->text.empty()) {
      int px = std::max(6, static_cast<int>(std::lround(label->fontSize * box.scale)));
      const Text* t = TextTexture(label->text, px, label->bold, look(label->color));
      if (!t) {
        if (fontBroken_) FillRect(x, y + h * 0.3f, w, h * 0.4f, Color{255, 0, 255, 160}, false);
        continue;
      }
      float tx = label->align == "left" ? x : label->align == "right" ? x + w - t->w : x + (w - t->w) / 2;
      Copy(t->texture, tx, y + (h - static_cast<float>(t->h)) / 2, static_cast<float>(t->w), static_cast<float>(t->h));
    }
  }
}

void SceneRenderer::DrawNotice(const std::string& message, const Letterbox& box) {
  if (message.empty()) return;
  // Lines of at most this many characters, broken after ": " or a space, so a
  // long file > object > field message stays on the screen.
  constexpr std::size_t kLineLength = 96;
  constexpr int kMostLines = 6;
  std::vector<std::string> lines{"This part of the game could not be opened:"};
  std::string rest = message;
  while (!rest.empty() && static_cast<int>(lines.size()) < kMostLines) {
    std::size_t cut = rest.size();
    if (cut > kLineLength) {
      cut = rest.rfind(": ", kLineLength);
      cut = cut == std::string::npos || cut < kLineLength / 3 ? rest.rfind(' ', kLineLength) : cut + 1;
      if (cut == std::string::npos || cut == 0) cut = kLineLength;
    }
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, cut);
    rest.erase(0, rest.find_first_not_of(' '));
  }
  if (!rest.empty()) lines.back() += " ...";
  const float s = box.scale;
  const float lineH = 26 * s, pad = 14 * s, w = 1200 * s, h = pad * 2 + lineH * static_cast<float>(lines.size());
  const float x = box.ox + (box.gameW * s - w) / 2, y = box.oy + box.gameH * s - h - 16 * s;
  FillRect(x - 2 * s, y - 2 * s, w + 4 * s, h + 4 * s, Color{0xe9, 0xe4, 0xd8, 200}, true);
  FillRect(x, y, w, h, Color{0x12, 0x0c, 0x18, 217}, true);
  const int px = std::max(6, static_cast<int>(std::lround(18 * s)));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Text* t = TextTexture(lines[i], px, i == 0, Color{255, 255, 255, 255});
    if (!t) continue;
    Copy(t->texture, x + pad, y + pad + lineH * static_cast<float>(i) + (lineH - static_cast<float>(t->h)) / 2,
         static_cast<float>(t->w), static_cast<float>(t->h));
  }
}

}  // namespace gl
