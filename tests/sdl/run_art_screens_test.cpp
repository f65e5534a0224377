// The run's small pictures as a player sees them: loot that fades out before
// it reaches the HUD at the top of the screen, the advert card drawn with the
// run screen's own panel, lantern and button, and each runner's weapon in its
// hand for every way it shoots. With GRAVELOCK_SHOTS set,
// each screen is also written there as a picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/rewarded_ads.h"
#include "game/enemies/bullet.h"
#include "game/enemies/loot_projectile.h"
#include "platform/ui/ui.h"
#include "support/game_fixture.h"
#include "support/sdl_screen.h"

namespace {

using testing_support::Differ;
using testing_support::GameFixture;
using testing_support::OnScreen;
using testing_support::Painter;
using testing_support::Screen;
using testing_support::WorldToScreen;

// The foot of the HUD band, in screen pixels from the top: the lowest edge of
// anything the run screen shows while the run goes on.
int HudFoot(GameFixture& g) {
  int foot = 0;
  for (gl::Object* o : gl::UiDrawOrder(g.s())) {
    if (!o->activeInHierarchy()) continue;
    const auto* img = o->Get<gl::UiImage>();
    const auto* label = o->Get<gl::UiLabel>();
    const auto* slider = o->Get<gl::UiSlider>();
    const bool drawn = (img && img->enabled) || (label && label->enabled && !label->text.empty()) || (slider && slider->enabled);
    const gl::ScreenRect r = o->Get<gl::UiRect>()->Rect();
    if (drawn && r.h < 720) foot = std::max(foot, static_cast<int>(720 - r.y));
  }
  return foot;
}

// Kills' loot rising all across the screen, from an enemy's drop height and
// from a boss's: no pixel of it ever shows in the HUD band. Each frame is
// drawn twice, with the loot and with the loot moved out of sight; the band
// must be the same in both.
TEST(RunArt, LootFadesOutBeforeItReachesTheHud) {
  GameFixture g(4);
  g.StartRun(game::kMansion);
  g.find("EnemySpawner").SetActive(false);
  g.Seconds(2);
  const char* kinds[] = {"big_money", "medium_money", "small_money", "medicine", "syringe", "ankh"};
  const float cx = g.s().FindByName("Camera")->Position().x;
  std::vector<gl::Ref<gl::Object>> loot;
  auto drop = [&](float y) {
    for (int i = 0; i < 8; ++i) loot.push_back(&g.Make(std::string("loot/") + kinds[i % 6], {cx - 8 + 2.3f * i, y, 0}));
  };
  drop(-2.4f);
  Painter paint;
  int seenBelow = 0, midFade = 0;
  for (int step = 0; step < 90; ++step) {
    if (step == 12) drop(0.5f);
    g.Steps(1);
    if (step % 3 != 0) continue;
    // The band grows as the power-ups' countdowns come up under the hearts.
    const int foot = HudFoot(g);
    ASSERT_GT(foot, 60) << "the HUD shows";
    ASSERT_LT(foot, 200) << "only the HUD: no menu is up";
    const auto with = paint.Paint(g);
    for (auto& l : loot)
      if (l) l->Translate({1000, 0, 0});
    const auto without = paint.Paint(g);
    for (auto& l : loot)
      if (l) l->Translate({-1000, 0, 0});
    EXPECT_EQ(Differ(with, without, 0, 0, 1280, foot), 0) << "loot over the HUD at step " << step << ", its foot at " << foot;
    seenBelow += Differ(with, without, 0, foot, 1280, 720) > 0;
    bool fading = false;
    for (auto& l : loot)
      if (l) {
        const int a = l->Get<game::LootProjectile>()->fadeSprites[0]->tint.a;
        fading = fading || (a > 60 && a < 200);
      }
    if (fading && midFade++ == 0) {
      Screen shot(g, "loot_fading_under_the_hud");
    }
  }
  EXPECT_GT(seenBelow, 5) << "the loot was on screen below the HUD";
  EXPECT_GT(midFade, 0) << "and seen fading";
}

// A UI object's rectangle as the PNG reads it: x0, y0 (top), x1, y1.
struct Box {
  int x0, y0, x1, y1;
};
Box UiBox(GameFixture& g, const std::string& path) {
  const gl::ScreenRect r = g.find(path).Get<gl::UiRect>()->Rect();
  return {static_cast<int>(r.x), static_cast<int>(720 - r.y - r.h), static_cast<int>(r.x + r.w), static_cast<int>(720 - r.y)};
}

// The card of a shown advert: the menu's hall behind the panel picture the
// death menus use (its light border, its rounded corners), a lantern drawn in
// outlines with its candle lit, and the close button drawn where the service
// takes the tap that closes it.
TEST(RunArt, TheAdvertCardIsDrawnWithThePanelsArtALanternAndItsCloseButton) {
  testing_support::DesktopAdvertOffer offer;
  auto& g = offer.g;
  auto wait = [&](int steps) { offer.Wait(steps); };
  ASSERT_TRUE(g.shown("Canvas/WinMenuAds"));
  ASSERT_FALSE(g.shown("Canvas/AdvertCard")) << "no card before an advert shows";
  g.find("Canvas/WinMenuAds/Panel/Continue").Get<gl::UiButton>()->Click();
  wait(90);
  ASSERT_NE(g.t.ads.card(), nullptr);
  ASSERT_TRUE(g.shown("Canvas/AdvertCard"));
  EXPECT_EQ(g.text("Canvas/AdvertCard/Panel/Countdown"), "4") << "five seconds, one and a half watched";
  Screen shot(g, "advert_card_panel_lantern");
  auto light = [](int r, int gr, int b) { return r > 170 && gr > 170 && b > 170; };
  // 1. The panel's picture: a light border down its sides, none in its rounded corners.
  const Box panel = UiBox(g, "Canvas/AdvertCard/Panel");
  const int mid = (panel.y0 + panel.y1) / 2;
  int bordered = 0;
  for (int y = mid - 50; y < mid + 50; ++y) bordered += shot.In(panel.x0, y, panel.x0 + 6, y + 1, light) > 0;
  EXPECT_GT(bordered, 95) << "the panel's border down its left side";
  EXPECT_EQ(shot.In(panel.x0, panel.y0, panel.x0 + 8, panel.y0 + 8, light), 0) << "a rounded corner";
  EXPECT_EQ(shot.In(panel.x1 - 8, panel.y1 - 8, panel.x1, panel.y1, light), 0) << "a rounded corner";
  // 2. The lantern: dark outlines, the lit glass and the candle's wax.
  const Box lantern = UiBox(g, "Canvas/AdvertCard/Panel/Lantern");
  auto in = [&](auto pred) { return shot.In(lantern.x0, lantern.y0, lantern.x1, lantern.y1, pred); };
  EXPECT_GT(in([](int r, int gr, int b) { return r < 45 && gr < 35 && b < 45; }), 300) << "its outlines";
  EXPECT_GT(in([](int r, int gr, int b) { return r > 235 && gr > 180 && gr < 220 && b < 130; }), 300) << "its glass, lit";
  EXPECT_GT(in([](int r, int gr, int b) { return r > 225 && gr > 215 && b > 190; }), 60) << "its candle";
  // 3. A tap on the close button as drawn closes the card, and the run is not continued.
  const gl::ScreenRect close = g.find("Canvas/AdvertCard/Close").Get<gl::UiRect>()->Rect();
  const Box button = UiBox(g, "Canvas/AdvertCard/Close");
  EXPECT_GT(shot.In(button.x0, button.y0, button.x1, button.y1, [](int r, int gr, int b) { return r > 240 && gr > 240 && b > 240; }), 150)
      << "its white X";
  g.Tap({close.x + close.w / 2, close.y + close.h / 2});
  wait(2);
  EXPECT_EQ(g.t.ads.card(), nullptr) << "closed where it is drawn";
  EXPECT_FALSE(g.shown("Canvas/AdvertCard"));
  EXPECT_EQ(g.text("Canvas/WinMenuAds/Panel/Continue/Label"), "Closed early: no reward");
}

// Every runner holds its weapon on the side its bullet leaves, at the moment
// the muzzle flashes, for each of the four shots: on the run and standing
// (held), right and left. The running right shot has no pose of its own, so
// the run's own pictures carry the weapon. Found by the weapon's own colours,
// which nothing else of the runner or the mansion wears, between the runner
// and the flash (looked at without the flash and the bullet, which share them).
TEST(RunArt, EachRunnerHoldsItsWeaponInEveryShot) {
  struct Runner {
    int character;
    const char* name;
    gl::Color fill, tip;  // the weapon's two colours of its own: its body, and a highlight or its glowing tip
  } runners[] = {{game::kDetective, "detective", {0x4a, 0x50, 0x60}, {0x8a, 0x93, 0xa3}},
                 {game::kProfessor, "professor", {0x5a, 0x66, 0x64}, {0x7d, 0xff, 0x9a}},
                 {game::kWitch, "witch", {0x7a, 0x4a, 0x26}, {0xc8, 0x9b, 0xff}}};
  struct Shot {
    const char* name;
    bool standing;
    int side;  // 1 right, -1 left
  } shots[] = {{"run_right", false, 1}, {"run_left", false, -1}, {"stand_right", true, 1}, {"stand_left", true, -1}};
  for (const Runner& who : runners)
    for (const Shot& how : shots) {
      const std::string what = std::string(who.name) + "_" + how.name;
      GameFixture g(3);
      g.StartRun(game::kMansion, who.character);
      g.find("EnemySpawner").SetActive(false);
      g.Seconds(1);
      if (how.standing) g.StandStill();
      g.Tap({how.side > 0 ? 1080.0f : 200.0f, 300});
      gl::Object& flash = g.find("Player/Flash" + std::to_string(who.character));
      for (int i = 0; i < 30 && !flash.activeSelf(); ++i) g.Steps(1);
      ASSERT_TRUE(flash.activeSelf()) << what << ": the shot went off";
      Screen shot(g, "weapon_" + what);
      // From the runner's middle to the flash, around the height of the muzzle,
      // looked at without the flash and the bullet that stand over the muzzle.
      const OnScreen at = WorldToScreen(g.s(), g.player().object().Position());
      const OnScreen fl = WorldToScreen(g.s(), flash.Position());
      flash.SetActive(false);
      for (auto* b : g.s().FindBehaviours<game::Bullet>()) b->object().Translate({1000, 0, 0});
      Screen bare(g, "");
      auto weapon = [&](int r, int gr, int b) {
        auto near = [&](gl::Color c) { return std::abs(r - c.r) <= 8 && std::abs(gr - c.g) <= 8 && std::abs(b - c.b) <= 8; };
        return near(who.fill) || near(who.tip);
      };
      const int x0 = std::min(at.x + how.side * 10, fl.x), x1 = std::max(at.x + how.side * 10, fl.x);
      EXPECT_GT(bare.In(x0, fl.y - 30, x1, fl.y + 36, weapon), 8) << what << ": the weapon in the hand";
      // Nothing of it on the other side of the runner.
      const int o0 = std::min(at.x - how.side * 10, 2 * at.x - fl.x), o1 = std::max(at.x - how.side * 10, 2 * at.x - fl.x);
      EXPECT_EQ(bare.In(o0, fl.y - 30, o1, fl.y + 36, weapon), 0) << what << ": no weapon on the other side";
    }
}

}  // namespace
