// The menu's Statistics panel on the shipped menu scene: totals over the kept
// runs, one bar per run of the last ones (as many as the scene has bars), the
// best of each map marked, and the panel read afresh each time it opens.
#include <gtest/gtest.h>

#include "game/ui/statistics_panel.h"
#include "platform/store/run_history.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

struct Stats : GameFixture {
  Stats() {
    if (!t.engine.LoadScene(0).empty()) throw std::runtime_error("menu");
    Steps(1);
  }
  game::StatisticsPanel& panel() { return *s().FindBehaviour<game::StatisticsPanel>(); }
  void Keep(int map, int distance, int kills = 0) {
    gl::RunRecord r;
    r.map = map;
    r.distance = distance;
    r.kills = kills;
    r.shots = 2 * kills;
    r.coins = 10;
    r.bossesBeaten = {1, 0, 0};
    t.engine.services().history->Keep(r);
  }
  void Press(const std::string& path) {
    find(path).Get<gl::UiButton>()->Click();
    Steps(1);
  }
  float height(std::size_t bar) { return panel().bars[bar]->size.y; }
  bool marked(std::size_t bar) { return panel().bars[bar]->object().Get<gl::UiImage>()->tint == panel().bestColor; }
};

TEST(StatisticsPanel, AnEmptyHistorySaysSoAndShowsNoBar) {
  Stats g;
  g.Press("Canvas/MainPanel/Statistics");
  EXPECT_TRUE(g.shown("Canvas/StatsPanel"));
  EXPECT_FALSE(g.shown("Canvas/MainPanel"));
  EXPECT_EQ(g.text("Canvas/StatsPanel/Bests"), "NO RUNS YET");
  for (const auto& bar : g.panel().bars) EXPECT_FALSE(bar->object().activeSelf());
  g.Press("Canvas/StatsPanel/Back");
  EXPECT_FALSE(g.shown("Canvas/StatsPanel"));
  EXPECT_TRUE(g.shown("Canvas/MainPanel"));
  EXPECT_TRUE(g.shown("Canvas/Play"));
}

TEST(StatisticsPanel, TotalsThePlotOfTheLastRunsAndTheBestOfEachMap) {
  Stats g;
  const std::size_t bars = g.panel().bars.size();
  // More runs than bars: the oldest fall out of the plot but not out of the totals.
  g.Keep(game::kCaves, 9000, 1);  // the longest of all, too old for the plot
  for (std::size_t i = 0; i < bars; ++i) g.Keep(i % 2 ? game::kMansion : game::kLaboratory, static_cast<int>(100 + i), 1);
  g.Keep(game::kMansion, 120, 3);  // equal to none, shorter than the mansion's best
  g.Press("Canvas/MainPanel/Statistics");
  const int n = static_cast<int>(bars) + 2;
  EXPECT_EQ(g.text("Canvas/StatsPanel/Runs"), "RUNS: " + std::to_string(n) + "   COINS PICKED UP: " + std::to_string(10 * n));
  EXPECT_NE(g.text("Canvas/StatsPanel/Distance").find("LONGEST: 9000 m"), std::string::npos);
  EXPECT_NE(g.text("Canvas/StatsPanel/Fight").find("KILLS: " + std::to_string(n + 2) + "   SHOTS: " + std::to_string(2 * (n + 2))),
            std::string::npos);
  EXPECT_NE(g.text("Canvas/StatsPanel/Fight").find("BOSSES BEATEN: " + std::to_string(n)), std::string::npos);
  EXPECT_EQ(g.text("Canvas/StatsPanel/PlotTitle"), "LAST " + std::to_string(bars) + " RUNS");
  // The plot: the first run of the loop fell out; bar 0 is the loop's second run.
  for (const auto& bar : g.panel().bars) EXPECT_TRUE(bar->object().activeSelf());
  const std::size_t last = bars - 1;
  EXPECT_FLOAT_EQ(g.height(last - 1), g.panel().plotHeight);  // the longest shown is the tallest
  EXPECT_LT(g.height(0), g.height(1));
  // Marked: the longest mansion run and the longest laboratory run shown; no caves run is shown.
  const int mansionBest = static_cast<int>(100 + (bars % 2 ? bars - 2 : bars - 1));
  const int labBest = static_cast<int>(100 + (bars % 2 ? bars - 1 : bars - 2));
  int markedBars = 0;
  for (std::size_t i = 0; i < bars; ++i) markedBars += g.marked(i);
  EXPECT_EQ(markedBars, 2);
  EXPECT_TRUE(g.marked(last - 1));
  EXPECT_TRUE(g.marked(last - 2));
  EXPECT_FALSE(g.marked(last));
  EXPECT_EQ(g.text("Canvas/StatsPanel/Bests"),
            "BEST: MANSION " + std::to_string(mansionBest) + " m   LABORATORY " + std::to_string(labBest) + " m");
  // A run kept while the panel is shut is there when it opens again.
  g.Press("Canvas/StatsPanel/Back");
  g.Keep(game::kCemetery, 5);
  g.Press("Canvas/MainPanel/Statistics");
  EXPECT_NE(g.text("Canvas/StatsPanel/Bests").find("CEMETERY 5 m"), std::string::npos);
  EXPECT_LT(g.height(last), g.height(last - 1) / 20);
}

}  // namespace
