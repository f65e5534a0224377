// The run's small pictures as a player sees them: loot that fades out before
// it reaches the HUD at the top of the screen. With GRAVELOCK_SHOTS set, each
// screen is also written there as a picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/loot_projectile.h"
#include "platform/ui/ui.h"
#include "support/game_fixture.h"
#include "support/sdl_screen.h"

namespace {

using testing_support::Differ;
using testing_support::GameFixture;
using testing_support::Painter;
using testing_support::Screen;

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

}  // namespace
