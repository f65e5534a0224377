// Every screen a pad walks, as a pad player sees it: the focus ring around the
// focused button of the menu, the shop, the keys and statistics panels, the
// pause, both death screens and an unlock, and no ring once the mouse is used;
// the lesson's prompts with the pad's buttons.
// With GRAVELOCK_SHOTS set, each screen is also written there as a picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/state/progress.h"
#include "game/ui/first_run.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/scene_renderer.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameFixture;

// White pixels on the ring's line above the focused button's middle (the ring
// stands 5 px out, its dark edge 2 px, its white 6 px), of 21 looked at.
int RingPixels(SDL_Surface* s, const gl::ScreenRect& r) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  const int y = static_cast<int>(720 - (r.y + r.h) - 10), cx = static_cast<int>(r.x + r.w / 2);
  int n = 0;
  for (int x = cx - 10; x <= cx + 10; ++x) {
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    n += p[0] > 235 && p[1] > 235 && p[2] > 235;
  }
  SDL_FreeSurface(rgba);
  return n;
}

struct PadScreens : ::testing::Test {
  GameFixture g;
  // A pad's move: the first only shows the ring.
  void Pad(std::vector<gl::Nav> nav = {gl::Nav::Down}) {
    gl::InputFrame f;
    f.pad = true;
    f.nav = std::move(nav);
    g.Steps(1, f);
  }
  // Draws the screen; the ring stands around the focused button, named `focused`.
  void Shot(const std::string& name, const std::string& focused) {
    gl::OffscreenTarget canvas;
    gl::SceneRenderer draw(canvas.renderer, GRAVELOCK_ASSETS);
    draw.Draw(g.s(), gl::Letterbox::Fit(1280, 720));
    SDL_RenderPresent(canvas.renderer);
    if (const char* shots = std::getenv("GRAVELOCK_SHOTS"))
      IMG_SavePNG(canvas.surface, (fs::path(shots) / ("pad_" + name + ".png")).c_str());
    gl::UiFocusScope* scope = gl::UiFocusScope::Current(g.s());
    ASSERT_NE(scope, nullptr) << name;
    gl::UiButton* b = scope->Focused();
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->object().name(), focused) << name;
    EXPECT_GE(RingPixels(canvas.surface, b->object().Get<gl::UiRect>()->Rect()), 18) << name << ": no ring around " << focused;
  }
  void Click(const std::string& path) {
    g.find(path).Get<gl::UiButton>()->Click();
    g.Steps(1);
  }
};

TEST_F(PadScreens, TheMenuTheShopAndThePanelsShowTheRingOnTheirFocusedButton) {
  g.progress().SetCoins(1234);
  ASSERT_EQ(g.t.engine.LoadScene(0), "");
  g.Steps(2);
  Pad();
  Shot("menu", "Play");
  Pad({gl::Nav::Left, gl::Nav::Up});
  Shot("menu_portrait", "Professor");
  Click("Canvas/MainPanel/Shop");
  // From Play, over the active row to the nearest offer.
  Pad({gl::Nav::Left, gl::Nav::Left, gl::Nav::Left});
  Shot("shop", "Buy");
  Click("Canvas/ShopPanel/Back");
  Click("Canvas/MainPanel/Controls");
  Shot("keys", "Back");
  Click("Canvas/ControlsPanel/Back");
  Click("Canvas/MainPanel/Statistics");
  Shot("stats", "Back");
  // The mouse used: the ring goes.
  gl::InputFrame touch;
  touch.touches.push_back({0, {5, 5}, gl::TouchPhase::Began});
  g.Steps(1, touch);
  gl::OffscreenTarget canvas;
  gl::SceneRenderer draw(canvas.renderer, GRAVELOCK_ASSETS);
  draw.Draw(g.s(), gl::Letterbox::Fit(1280, 720));
  EXPECT_LT(RingPixels(canvas.surface, g.find("Canvas/StatsPanel/Back").Get<gl::UiRect>()->Rect()), 5);
}

TEST_F(PadScreens, ThePauseTheDeathScreensAndAnUnlockShowTheRingOnTheirFirstButton) {
  g.StartRun();
  Pad({});
  g.Key(gl::Key::Escape);
  ASSERT_TRUE(g.shown("Canvas/PauseMenu"));
  Shot("pause", "Resume");
  g.Key(gl::Key::Escape);
  // One death of a session offers no advert, the others do: two deaths show both.
  for (int death = 0; death < 2; ++death) {
    g.StartRun();
    g.player().TakeHit({game::HitKind::Monster, "test"});
    g.Seconds(3);
    const std::string menu = g.shown("Canvas/WinMenu") ? "WinMenu" : "WinMenuAds";
    ASSERT_TRUE(g.shown("Canvas/" + menu));
    Shot("death_" + menu, "Restart");
  }
  // 400 m on the laboratory with the Detective: the Professor's unlock.
  g.StartRun(game::kLaboratory, game::kDetective);
  g.StandStill();
  const gl::Vec3 at = g.player().object().Position();
  g.player().object().SetPosition({400 * 3.0f + 0.5f, at.y, at.z});
  g.Steps(1);
  g.player().TakeHit({game::HitKind::Monster, "test"});
  g.Seconds(3);
  ASSERT_TRUE(g.shown("Canvas/ProfessorMenu"));
  Shot("unlock", "Restart");
}

TEST_F(PadScreens, TheLessonsPromptsShowThePadsButtonOnItsCapWhereTheHandWas) {
  g.StartFirstRun();
  Pad({});
  auto& lesson = *g.s().FindBehaviour<game::FirstRun>();
  struct Case {
    const char* name;
    int x0, x1;  // where the cap stands, in the screen's pixels
    gl::Key answer;
  } cases[] = {{"lesson_pad_shoot_right", 860, 1060, gl::Key::D}, {"lesson_pad_shoot_behind", 220, 420, gl::Key::A},
               {"lesson_pad_dodge", 540, 740, gl::Key::S}};
  for (const Case& c : cases) {
    for (int i = 0; i < 600 && lesson.prompt() == game::FirstRun::Gesture::None; ++i) g.Steps(1);
    g.Steps(30);
    gl::OffscreenTarget canvas;
    gl::SceneRenderer draw(canvas.renderer, GRAVELOCK_ASSETS);
    draw.Draw(g.s(), gl::Letterbox::Fit(1280, 720));
    SDL_RenderPresent(canvas.renderer);
    if (const char* shots = std::getenv("GRAVELOCK_SHOTS"))
      IMG_SavePNG(canvas.surface, (fs::path(shots) / (std::string(c.name) + ".png")).c_str());
    // The cap's gold ring, where the hand stands for a touch player.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(canvas.surface, SDL_PIXELFORMAT_RGBA32, 0);
    int gold = 0;
    for (int y = 300; y < 420; ++y)
      for (int x = c.x0; x < c.x1; ++x) {
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        gold += p[0] > 230 && p[1] > 190 && p[1] < 230 && p[2] < 110;
      }
    SDL_FreeSurface(rgba);
    EXPECT_GT(gold, 800) << c.name;
    gl::InputFrame answer;
    answer.keysDown = {c.answer};
    answer.pad = true;
    g.Steps(1, answer);
  }
}

}  // namespace
