// How the run screen is laid out, as a player sees it: every button big enough
// for a thumb, inside its panel, clear of the others and in the order written,
// and the power-up countdowns taking the first free place under the hearts.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/ui.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

// The UiRect is used without a check, so pass only objects that carry one. In these rectangles x
// and y are the lower left corner and y grows upwards, so a smaller y is lower on the screen.
gl::ScreenRect RectOf(gl::Object& o) { return o.Get<gl::UiRect>()->Rect(); }

bool Inside(const gl::ScreenRect& in, const gl::ScreenRect& out) {
  return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one from x 0
// to 10 and another starting at x 10 count as clear of each other.
bool Overlap(const gl::ScreenRect& a, const gl::ScreenRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Walks depth first and adds a parent before its children, so the result is in hierarchy order,
// which the label check below relies on. A hidden object ends the walk for its whole subtree, and
// out is appended to, not cleared.
void Buttons(gl::Object& o, std::vector<gl::Object*>& out) {
  if (!o.activeInHierarchy()) return;
  if (o.Get<gl::UiButton>()) out.push_back(&o);
  for (gl::Object* c : o.children()) Buttons(*c, out);
}

TEST(RunScreenLayout, EveryMenusButtonsAreThumbSizedInsideTheirPanelAndInTheirOrder) {
  struct Case {
    const char* menu;
    std::vector<std::string> labels;  // top to bottom
  } cases[] = {
      {"Canvas/PauseMenu", {"RESUME", "MENU"}},
      {"Canvas/WinMenu", {"RUN AGAIN", "MENU"}},
      {"Canvas/WinMenuAds", {"CONTINUE (AD)", "RUN AGAIN", "MENU"}},
      {"Canvas/ProfessorMenu", {"RUN AGAIN", "MENU"}},
      {"Canvas/WitchMenu", {"RUN AGAIN", "MENU"}},
  };
  // Nine hundredths of the 720 high screen, which is 64.8 units.
  const float thumb = 0.09f * 720;
  for (const auto& c : cases) {
    GameFixture g;
    g.StartRun();
    gl::Object& menu = g.find(c.menu);
    // Must come before the buttons are gathered, because Buttons() returns nothing for an inactive
    // menu.
    menu.SetActive(true);
    const gl::ScreenRect panel = RectOf(g.find(std::string(c.menu) + "/Panel"));
    EXPECT_TRUE(Inside(panel, {0, 0, 1280, 720})) << c.menu;
    // Everything the panel holds lies inside it, clear of its neighbours.
    std::vector<gl::Object*> shown;
    // Only direct children are compared with one another; a label nested in its button would
    // rightly overlap it.
    for (gl::Object* o : g.find(std::string(c.menu) + "/Panel").children())
      if (o->activeSelf() && o->Get<gl::UiRect>()) shown.push_back(o);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_TRUE(Inside(RectOf(*shown[i]), panel)) << c.menu << ": " << shown[i]->name();
      for (std::size_t k = i + 1; k < shown.size(); ++k)
        EXPECT_FALSE(Overlap(RectOf(*shown[i]), RectOf(*shown[k]))) << c.menu << ": " << shown[i]->name() << " and "
                                                                     << shown[k]->name();
    }
    std::vector<gl::Object*> buttons;
    Buttons(menu, buttons);
    // Stops the test on a mismatch, since the loop below indexes the labels by button number.
    ASSERT_EQ(buttons.size(), c.labels.size()) << c.menu;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const gl::ScreenRect r = RectOf(*buttons[i]);
      EXPECT_GE(r.h, thumb) << c.menu << " " << c.labels[i];
      EXPECT_EQ(buttons[i]->Find("Label")->Get<gl::UiLabel>()->text, c.labels[i]) << c.menu;
      if (i > 0) {
        EXPECT_LT(r.y + r.h, RectOf(*buttons[i - 1]).y) << c.menu << ": " << c.labels[i] << " is under the one before";
      }
    }
  }
}

TEST(RunScreenLayout, ThePauseButtonIsThumbSizedInTheTopRightCornerClearOfTheCoins) {
  GameFixture g;
  g.StartRun();
  const gl::ScreenRect pause = RectOf(g.find("Canvas/PauseButton"));
  EXPECT_GE(pause.h, 0.09f * 720);
  EXPECT_TRUE(Inside(pause, {0, 0, 1280, 720}));
  // The left edge is what is measured, so the whole button has to start within the last 100 units
  // of the width.
  EXPECT_GT(pause.x, 1280 - 100);
  EXPECT_GT(pause.y, 720 - 100);
  EXPECT_FALSE(Overlap(pause, RectOf(g.find("Canvas/Coins"))));
  EXPECT_FALSE(Overlap(pause, RectOf(g.find("Canvas/Coins/CoinIcon"))));
}

TEST(RunScreenLayout, ACountdownTakesTheFirstFreePlaceUnderTheHearts) {
  GameFixture g;
  g.StartRun();
  // The y of a heart is its lower edge, the line the countdowns have to stay under.
  const float heartsBottom = RectOf(g.find("Canvas/Health/Icon0")).y;
  g.player().AddDoubleSpeed(5);
  g.Steps(1);
  ASSERT_TRUE(g.shown("Canvas/Drops/DoubleSpeed"));
  ASSERT_FALSE(g.shown("Canvas/Drops/Invulnerability"));
  const gl::ScreenRect alone = RectOf(g.find("Canvas/Drops/DoubleSpeed"));
  EXPECT_LT(alone.y + alone.h, heartsBottom) << "under the hearts";
  EXPECT_GT(alone.y + alone.h, heartsBottom - 30) << "and right under them, with no gap left for the hidden one";

  g.player().GrantInvulnerability(5);
  g.Steps(1);
  ASSERT_TRUE(g.shown("Canvas/Drops/Invulnerability"));
  // The place goes by a fixed order and not by arrival: this countdown started second, yet it
  // takes the spot the first one held.
  EXPECT_FLOAT_EQ(RectOf(g.find("Canvas/Drops/Invulnerability")).y, alone.y) << "the first place is its own";
  const gl::ScreenRect below = RectOf(g.find("Canvas/Drops/DoubleSpeed"));
  EXPECT_LT(below.y + below.h, alone.y) << "the other moves down under it";
}

}  // namespace
