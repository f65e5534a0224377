// The drawer's pictures: kept under a byte budget with the least recently
// drawn let go first, and the pictures a frame lacks rasterised together and
// shown in that same frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/ui/ui.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;

// An asset folder of plain squares, one colour each.
struct Art {
  testing_support::TempDir dir{"picture_cache"};
  Art(const std::vector<std::pair<std::string, std::string>>& pictures) {
    fs::create_directories(dir.path / "art");
    for (const auto& [name, colour] : pictures)
      std::ofstream(dir.path / "art" / (name + ".svg"))
          << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10' fill='" << colour
          << "'/></svg>";
  }
};

struct PictureCache : ::testing::Test {
  testing_support::TestEngine t;
  gl::Scene& s = t.engine.NewScene();
  gl::OffscreenTarget canvas;
  const gl::Letterbox box = gl::Letterbox::Fit(1280, 720);

  // A picture of the interface, `size` game pixels square, its centre at `at` from the screen's centre.
  gl::UiImage& Image(const std::string& picture, float size, gl::Vec2 at = {}) { return ImageIn(s, picture, size, at); }
  static gl::UiImage& ImageIn(gl::Scene& in, const std::string& picture, float size, gl::Vec2 at = {}) {
    gl::Object& o = in.CreateObject(picture);
    auto& r = o.Add<gl::UiRect>();
    r.size = {size, size};
    o.SetLocalPosition({at.x, at.y, 0});
    auto& img = o.Add<gl::UiImage>();
    img.picture.name = picture;
    img.tint = {255, 255, 255, 255};
    return img;
  }
  // The colour at a point of the canvas, in game pixels from the top left.
  SDL_Color At(int x, int y) {
    SDL_Color c{};
    const Uint32 p = static_cast<Uint32*>(canvas.surface->pixels)[y * (canvas.surface->pitch / 4) + x];
    SDL_GetRGB(p, canvas.surface->format, &c.r, &c.g, &c.b);
    return c;
  }
};

TEST_F(PictureCache, StaysUnderItsBudgetLettingTheLeastRecentlyDrawnGoFirst) {
  Art art({{"a", "#ff0000"}, {"b", "#00ff00"}, {"c", "#0000ff"}, {"d", "#ffff00"}});
  gl::SceneRenderer draw(canvas.renderer, art.dir.path);
  // 200 x 200 pixels of 4 bytes: 160,000 bytes a picture, three fit.
  draw.SetPictureBudget(500'000);
  gl::UiImage& img = Image("a", 200);
  auto show = [&](const char* name) {
    img.picture.name = name;
    draw.Draw(s, box);
  };
  for (const char* name : {"a", "b", "c", "a"}) show(name);
  EXPECT_EQ(draw.rasterised(), 3) << "a drawn again comes from the cache";
  show("d");  // over the budget: b and c, the least recently drawn, go
  EXPECT_LE(draw.pictureBytes(), 500'000u);
  EXPECT_EQ(draw.evicted(), 2);
  show("a");
  EXPECT_EQ(draw.rasterised(), 4) << "a, drawn just before d, was kept";
  show("b");
  EXPECT_EQ(draw.rasterised(), 5) << "b was let go and is made again";
  EXPECT_LE(draw.pictureBytes(), 500'000u);
}

TEST_F(PictureCache, AFramesOwnPicturesAreNeverLetGoEvenOverTheBudget) {
  Art art({{"a", "#ff0000"}, {"b", "#00ff00"}});
  gl::SceneRenderer draw(canvas.renderer, art.dir.path);
  draw.SetPictureBudget(100'000);  // less than one of them
  Image("a", 200, {-300, 0});
  Image("b", 200, {300, 0});
  draw.Draw(s, box);
  draw.Draw(s, box);
  EXPECT_EQ(draw.rasterised(), 2) << "both stay while both are on screen, rather than thrash";
  EXPECT_EQ(draw.picturesKept(), 2u);
}

TEST_F(PictureCache, EveryPictureAFrameLacksIsShownInThatFrame) {
  const std::vector<std::pair<std::string, std::string>> colours = {
      {"red", "#ff0000"}, {"green", "#00ff00"}, {"blue", "#0000ff"}, {"yellow", "#ffff00"}, {"cyan", "#00ffff"}};
  Art art(colours);
  std::vector<std::string> reported;
  gl::SceneRenderer draw(canvas.renderer, art.dir.path, [&](const std::string& m) { reported.push_back(m); });
  for (std::size_t i = 0; i < colours.size(); ++i) Image(colours[i].first, 100, {-500.0f + 200.0f * i, 0});
  Image("missing", 100, {500, 0});
  draw.Draw(s, box);
  const SDL_Color expected[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const SDL_Color c = At(140 + 200 * static_cast<int>(i), 360);
    EXPECT_EQ(c.r, expected[i].r) << colours[i].first;
    EXPECT_EQ(c.g, expected[i].g) << colours[i].first;
    EXPECT_EQ(c.b, expected[i].b) << colours[i].first;
  }
  const SDL_Color placeholder = At(1140 - 40, 360 - 40);  // a magenta square of the placeholder
  EXPECT_EQ(placeholder.r, 255);
  EXPECT_EQ(placeholder.g, 0);
  ASSERT_EQ(reported.size(), 1u) << "the missing one, once";
  EXPECT_NE(reported[0].find("assets/art/missing.svg"), std::string::npos) << reported[0];
  EXPECT_EQ(draw.rasterised(), 5);
  draw.Draw(s, box);
  EXPECT_EQ(draw.rasterised(), 5) << "nothing made twice";
  EXPECT_EQ(reported.size(), 1u);
}

// A window's first frame is made before its renderer is there: the frame
// drawn once it is attached shows every prepared picture and label without
// making any of them again, and a missing picture is said once, as ever.
TEST_F(PictureCache, AFramePreparedBeforeTheRendererIsDrawnWithoutMakingItAgain) {
  Art art({{"red", "#ff0000"}, {"blue", "#0000ff"}});
  std::vector<std::string> reported;
  gl::SceneRenderer draw(nullptr, art.dir.path, [&](const std::string& m) { reported.push_back(m); });
  Image("red", 100, {-300, 0});
  Image("blue", 100, {300, 0});
  Image("missing", 100, {0, 200});
  gl::Object& label = s.CreateObject("label");
  label.Add<gl::UiRect>().size = {400, 60};
  label.SetLocalPosition({0, -200, 0});
  auto& text = label.Add<gl::UiLabel>();
  text.text = "PLAY";
  text.fontSize = 40;
  draw.Prepare(s, box);
  EXPECT_EQ(draw.rasterised(), 0) << "no texture before there is a renderer";
  draw.Attach(canvas.renderer);
  const int pictures = draw.rasterised(), texts = draw.textsRendered();
  EXPECT_EQ(pictures, 2);
  EXPECT_EQ(texts, 1);
  draw.Draw(s, box);
  EXPECT_EQ(draw.rasterised(), pictures) << "the prepared pictures are drawn as they are";
  EXPECT_EQ(draw.textsRendered(), texts) << "and so is the prepared label";
  EXPECT_EQ(At(340, 360).r, 255);
  EXPECT_EQ(At(940, 360).b, 255);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("assets/art/missing.svg"), std::string::npos) << reported[0];
}

// A camera zooming at a death asks for every picture at a new size each
// quarter octave. In a window the frame does not wait for those: the kept
// size is drawn stretched at the new one while the worker makes it, and the
// window draws again once it is there. Off screen every frame is exact.
struct PictureCacheZoom : PictureCache, ::testing::WithParamInterface<bool> {};

TEST_P(PictureCacheZoom, APicturesNewSizeIsStretchedFromItsOldOneWhileItIsMadeInAWindowOnly) {
  const bool standIns = GetParam();
  Art art({{"red", "#ff0000"}, {"blue", "#0000ff"}});
  gl::SceneRenderer draw(canvas.renderer, art.dir.path);
  draw.SetStandIns(standIns);
  gl::UiImage& zooming = Image("red", 100);
  draw.Draw(s, box);
  EXPECT_EQ(draw.rasterised(), 1) << "a picture's first size is waited for";
  zooming.object().Get<gl::UiRect>()->size = {200, 200};
  Image("blue", 100, {-400, 0});  // new in this frame: nothing of it to stand in
  draw.Draw(s, box);
  EXPECT_EQ(At(735, 360).r, 255) << "the zoomed picture fills its new size";
  EXPECT_EQ(At(240, 360).b, 255) << "the new picture is drawn in its first frame";
  if (!standIns) {
    EXPECT_EQ(draw.rasterised(), 3);
    EXPECT_TRUE(draw.settled());
    return;
  }
  EXPECT_EQ(draw.rasterised(), 2) << "only the new picture was waited for";
  EXPECT_EQ(draw.standInsDrawn(), 1);
  EXPECT_FALSE(draw.settled()) << "the window must draw again";
  for (int frame = 0; frame < 1000 && !draw.settled(); ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    draw.Draw(s, box);
  }
  EXPECT_TRUE(draw.settled());
  EXPECT_EQ(draw.madeOnTheSide(), 1);
  EXPECT_EQ(draw.rasterised(), 3);
  EXPECT_EQ(At(735, 360).r, 255);
  draw.Draw(s, box);
  EXPECT_EQ(draw.rasterised(), 3) << "the size made on the side is kept";
}
INSTANTIATE_TEST_SUITE_P(, PictureCacheZoom, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InAWindow" : "OffScreen"; });

// A death screen hidden in the run scene: its pictures are made on the side
// while the run plays, so the frame that shows it makes none of them.
TEST_F(PictureCache, InAWindowAHiddenScreensPicturesAreMadeBeforeItShows) {
  Art art({{"red", "#ff0000"}, {"panel", "#00ff00"}});
  gl::SceneRenderer draw(canvas.renderer, art.dir.path);
  draw.SetStandIns(true);
  Image("red", 100, {-400, 0});
  gl::UiImage& panel = Image("panel", 300);
  panel.object().SetActive(false);
  draw.Draw(s, box);
  EXPECT_EQ(draw.rasterised(), 1);
  for (int frame = 0; frame < 1000 && draw.madeOnTheSide() == 0; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    draw.Draw(s, box);
  }
  EXPECT_EQ(draw.madeOnTheSide(), 1);
  EXPECT_EQ(draw.rasterised(), 2);
  EXPECT_NE(At(640, 360).g, 255) << "still hidden";
  panel.object().SetActive(true);
  draw.Draw(s, box);
  EXPECT_EQ(draw.rasterised(), 2) << "the frame that shows it made nothing";
  EXPECT_EQ(At(640, 360).g, 255);
}

// The menu's pictures through a run that draws more than the budget: in a
// window they are kept, so the menu's first frame after the run makes none.
TEST_F(PictureCache, InAWindowTheSceneLeftKeepsItsPicturesForItsReturn) {
  std::vector<std::pair<std::string, std::string>> colours = {{"menu", "#ff0000"}};
  for (char c = 'a'; c <= 'g'; ++c) colours.push_back({std::string(1, c), "#00ff00"});
  Art art(colours);
  gl::SceneRenderer draw(canvas.renderer, art.dir.path);
  draw.SetStandIns(true);
  draw.SetPictureBudget(1'000'000);  // six of 160,000 bytes; its quarter holds one
  auto menu = [&] {
    gl::Scene& m = t.engine.NewScene(0);
    ImageIn(m, "menu", 200);
    draw.Draw(m, box);
  };
  menu();
  EXPECT_EQ(draw.rasterised(), 1);
  gl::Scene& run = t.engine.NewScene(1);
  gl::UiImage& shown = ImageIn(run, "a", 200);
  for (char c = 'a'; c <= 'g'; ++c) {
    shown.picture.name = std::string(1, c);
    for (int frame = 0; frame < 40; ++frame) draw.Draw(run, box);
  }
  EXPECT_EQ(draw.rasterised(), 8);
  EXPECT_GT(draw.evicted(), 0) << "the run went over the budget";
  EXPECT_LE(draw.pictureBytes(), 1'000'000u);
  menu();
  EXPECT_EQ(draw.rasterised(), 8) << "the menu's picture was kept through the run";
}

}  // namespace
