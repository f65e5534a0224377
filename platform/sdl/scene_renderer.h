// Draws a scene: world sprites by sorting layer and order through the main
// camera, then the interface in screen space. Pictures are our SVGs,
// rasterised once per size they are shown at (sizes in quarter-octave steps)
// and kept under a byte budget, the least recently drawn let go first; the
// pictures a frame lacks are rasterised side by side on worker threads, then
// the frame is drawn whole. Text textures are kept per string and size, so a
// label that does not change costs no rendering.
//
// In a window, a picture asked for at a new size while another size of it is
// kept (a camera zooming in at a death) is drawn from that one, stretched, and
// its new size made on a worker meanwhile: the frame waits only for pictures
// it has no size of at all. While the worker has nothing else to do it makes
// the pictures of the screens the scene keeps hidden, so that a death screen
// shows at once; and the pictures last drawn in another scene (the menu, while
// a run plays) are kept before a zoom's, up to a quarter of the budget, so that
// going back to it waits for none. Off screen (screenshots, tests) every frame
// is drawn exact.
//
// A drawer made before its renderer (a window's first frame) can Prepare a
// frame meanwhile: its pictures and texts are made as surfaces, handed to the
// renderer by Attach.
//
// Easy to break: a picture drawn in this frame is never let go while the
// frame still holds it, or a budget smaller than one frame would thrash; and
// textures are made on the renderer's thread only, never on a worker (the
// worker's pictures are uploaded at the start of the next Draw).
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/core/scene.h"
#include "platform/sdl/letterbox.h"

#include <SDL.h>

typedef struct _TTF_Font TTF_Font;

namespace gl {

class UiButton;

// A game-sized picture in memory with SDL's software renderer on it: for
// screenshots, tests and benchmarks, no window needed.
struct OffscreenTarget {
  OffscreenTarget(int w = 1280, int h = 720);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;
  explicit operator bool() const { return renderer != nullptr; }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

class SceneRenderer {
 public:
  // Without a renderer (null) it can only Prepare until it is attached to one.
  SceneRenderer(SDL_Renderer* renderer, std::filesystem::path assets,
                std::function<void(const std::string&)> report = nullptr);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Before there is a renderer: makes the pictures (side by side) and texts a
  // frame of `scene` in `box` will draw, as surfaces, on any one thread.
  void Prepare(const Scene& scene, const Letterbox& box);
  // Draws with `renderer` from now on; what was prepared becomes its textures.
  void Attach(SDL_Renderer* renderer);

  void Draw(const Scene& scene, const Letterbox& box);
  // Stretched stand-ins while a picture's new size is made on a worker (the
  // window's choice; where no thread can start, frames stay exact).
  void SetStandIns(bool on);
  // The last frame drew no stand-in: drawing it again would look the same.
  bool settled() const { return standInsDrawn_ == 0; }
  // Pictures drawn stretched from another size, in the last frame and in all.
  int standInsDrawn() const { return standInsDrawn_; }
  int madeOnTheSide() const { return madeOnTheSide_; }
  // A digest of everything Draw would put on the screen, to a quarter of a
  // pixel: equal digests draw the same picture, so the window need not draw
  // again. Every field that Draw reads goes in here too.
  static std::uint64_t Look(const Scene& scene, const Letterbox& box);
  // A message over the game, on a panel near the foot of the screen: a part of
  // the game that could not be opened, said where the player looks.
  void DrawNotice(const std::string& message, const Letterbox& box);

  // A picture at a pixel size, from the cache or rasterised now; a visible
  // placeholder when the file is missing or broken.
  SDL_Texture* Picture(const std::string& name, int w, int h);
  int rasterised() const { return rasterised_; }
  // The pictures kept: their pixels' bytes, and how many were let go to stay
  // under the budget (the least recently drawn first).
  std::size_t pictureBytes() const { return pictureBytes_; }
  std::size_t picturesKept() const { return pictures_.size(); }
  int evicted() const { return evicted_; }
  // At most this many bytes of pictures are kept (a frame's own pictures are
  // never let go, so one frame that needs more may go over until the next).
  void SetPictureBudget(std::size_t bytes) { budget_ = bytes; }
  static constexpr std::size_t kPictureBudget = 48u << 20;
  int textsRendered() const { return textsRendered_; }
  const std::vector<std::string>& problems() const { return problems_; }

  // The format of textures, and the one to give off-screen targets: SDL's
  // software blitters have their fast paths for it.
  static constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;
  static const char* kRegularFont;
  static const char* kBoldFont;
  // For tests: other font files.
  void SetFonts(std::string regular, std::string bold);

 private:
  struct Text {
    SDL_Texture* texture;
    int w, h;
    std::uint64_t lastDrawn;  // the frame that last drew it
  };
  // A picture rasterised, off the renderer: safe on any thread.
  struct Raster {
    SDL_Surface* surface = nullptr;  // null when it cannot be drawn, and why
    bool solid = false;  // no transparent pixel
    std::string why;
  };
  static Raster Rasterise(const std::filesystem::path& assets, const std::string& name, int w, int h);
  SDL_Texture* Upload(const std::tuple<std::string, int, int>& key, const std::string& name, Raster r);
  // The wanted pictures rasterised side by side, `meanwhile` run on this thread as they are.
  std::vector<Raster> RasteriseAll(const std::function<void()>& meanwhile);
  void RasteriseWanted();
  void DrawScene(const Scene& scene, const Letterbox& box);
  void DrawWorld(const Scene& scene, const Letterbox& box);
  void DrawUi(const Scene& scene, const Letterbox& box);
  void FillRect(float x, float y, float w, float h, Color c, bool rounded);
  void DrawFocusRing(const UiButton& b, const Letterbox& box);
  void Copy(SDL_Texture* t, float x, float y, float w, float h);
  SDL_Texture* MakeTexture(SDL_Surface* s);
  SDL_Texture* Placeholder();
  TTF_Font* Font(bool bold, int px);
  // White (or coloured) text on a dark outline; null without a font.
  SDL_Surface* RenderText(const std::string& text, int px, bool bold, Color color);
  const Text* TextTexture(const std::string& text, int px, bool bold, Color color);
  void Problem(const std::string& message);

  SDL_Renderer* r_;
  std::filesystem::path assets_;
  std::function<void(const std::string&)> report_;
  struct Kept {
    SDL_Texture* texture;
    std::size_t bytes;
    std::uint64_t lastDrawn;  // the frame that last drew it
    int scene;                // the build index of the scene it was last drawn in
  };
  void Evict();
  std::map<std::tuple<std::string, int, int>, Kept> pictures_;
  // The pictures a frame lacked, noted while it is drawn the first time.
  struct Wanted {
    std::tuple<std::string, int, int> key;
    std::string name;
    int w, h;
  };
  // The kept size of `name` nearest `width` to stand in for one not made yet, or null.
  SDL_Texture* StandIn(const std::string& name, int width);
  // The worker's pictures, once it is done, become textures (true when it
  // was); StartSide hands it a batch when it has none.
  bool CollectSide();
  void StartSide(std::vector<Wanted> batch);
  void StandInsAsked();
  void LookAhead(const Scene& scene, const Letterbox& box);
  void KeepOtherScenes();
  static constexpr int kSettleFrames = 20;  // a third of a second at one size
  static constexpr std::uint64_t kLookAheadFrames = 30;  // half a second between looks
  bool gathering_ = false;
  std::vector<Wanted> wanted_;
  // Sizes a stand-in was drawn for, and the worker making a batch of them.
  bool standIns_ = false;
  std::vector<Wanted> later_;
  std::vector<Wanted> side_;
  std::vector<Raster> sideMade_;
  std::thread worker_;
  std::atomic<bool> sideDone_{false};
  int standInsDrawn_ = 0;
  int madeOnTheSide_ = 0;
  bool holdEviction_ = false;
  std::map<std::tuple<std::string, int, int>, int> standInStreaks_;  // frames in a row each size was stood in for
  std::uint64_t nextLookAhead_ = 0;
  // What Prepare made, waiting for Attach.
  using TextKey = std::tuple<std::string, int, bool, std::uint32_t>;
  struct WantedText {
    TextKey key;
    std::string text;
    int px;
    bool bold;
    Color color;
  };
  std::vector<WantedText> wantedTexts_;
  std::vector<std::pair<Wanted, Raster>> preparedPictures_;
  std::vector<std::pair<TextKey, SDL_Surface*>> preparedTexts_;
  std::size_t pictureBytes_ = 0;
  std::size_t budget_ = kPictureBudget;
  int evicted_ = 0;
  std::set<SDL_Texture*> opaque_;  // pictures with no transparent pixel
  std::map<std::string, bool> broken_;
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
  std::map<TextKey, Text> texts_;
  std::uint64_t frame_ = 0;
  int scene_ = 0;  // the build index of the scene being drawn
  SDL_Texture* placeholder_ = nullptr;
  std::string regularFont_, boldFont_;
  bool fontBroken_ = false;
  std::set<std::string> reported_;
  std::vector<std::string> problems_;
  int rasterised_ = 0;
  int textsRendered_ = 0;
};

}  // namespace gl
