/*
 * Shows past runs from the run history as text totals and a bar plot. Opening the panel refills it
 * from the history and then swaps it in for the objects it stands in for, and closing swaps them
 * back. The totals cover the whole list the history returns, while the plot and the best runs use
 * only its tail, one run per bar. Nothing is cached between openings except what was written into
 * the labels and bars.
 */
#include "game/ui/statistics_panel.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/audio.h"
#include "platform/core/scene.h"
#include "platform/services/services.h"
#include "platform/store/run_history.h"

namespace game {

void StatisticsPanel::Describe(gl::Fields<StatisticsPanel>& f) {
  f.Ref("panel", &StatisticsPanel::panel).Required();
  f.Refs("hidden", &StatisticsPanel::hidden);
  f.Ref("runs", &StatisticsPanel::runs).Required();
  f.Ref("distance", &StatisticsPanel::distance).Required();
  f.Ref("fight", &StatisticsPanel::fight).Required();
  f.Ref("bests", &StatisticsPanel::bests).Required();
  f.Ref("plotTitle", &StatisticsPanel::plotTitle).Required();
  f.Refs("bars", &StatisticsPanel::bars).AtLeast(1).Required();
  f.Value("plotHeight", &StatisticsPanel::plotHeight);
  f.Value("minBarHeight", &StatisticsPanel::minBarHeight);
  f.Value("barSpacing", &StatisticsPanel::barSpacing);
  f.Value("barColor", &StatisticsPanel::barColor);
  f.Value("bestColor", &StatisticsPanel::bestColor);
  f.Value("maps", &StatisticsPanel::maps).Required();
  f.Refs("clicks", &StatisticsPanel::clicks).AtLeast(1).Required();
  f.Operation("Open", &StatisticsPanel::Open);
  f.Operation("Close", &StatisticsPanel::Close);
}

void StatisticsPanel::Click() {
  // Indexes the list directly, so it needs the one clip or more that Describe asks for.
  clicks[static_cast<std::size_t>(scene().random().Range(0, static_cast<int>(clicks.size())))]->Play();
}

void StatisticsPanel::Open() {
  Click();
  // Filled before the panel is activated, so it doesn't appear with the figures of the previous
  // opening.
  Fill();
  for (auto& h : hidden) h->SetActive(false);
  panel->SetActive(true);
}

void StatisticsPanel::Close() {
  Click();
  panel->SetActive(false);
  // Activates every listed object, even one that was inactive before Open.
  for (auto& h : hidden) h->SetActive(true);
}

void StatisticsPanel::Fill() {
  gl::RunHistory& history = *scene().services().history;
  // 1. Totals over every run the history keeps.
  const std::vector<gl::RunRecord> all = history.Last(gl::RunHistory::kKept);
  long long metres = 0, coins = 0, kills = 0, shots = 0, bosses = 0;
  int longest = 0;
  for (const auto& r : all) {
    metres += r.distance, coins += r.coins, kills += r.kills, shots += r.shots, bosses += r.BossesBeaten();
    longest = std::max(longest, r.distance);
  }
  const auto n = static_cast<long long>(all.size());
  runs->text = "RUNS: " + std::to_string(n) + "   COINS PICKED UP: " + std::to_string(coins);
  // Whole metres, rounded down: 1000 m over 3 runs gives 333. With no runs the average is 0
  // instead of a division by zero.
  distance->text = "DISTANCE: " + std::to_string(metres) + " m   LONGEST: " + std::to_string(longest) + " m   AVERAGE: " +
                   std::to_string(n ? metres / n : 0) + " m";
  fight->text = "KILLS: " + std::to_string(kills) + "   SHOTS: " + std::to_string(shots) + "   BOSSES BEATEN: " +
                std::to_string(bosses);
  // 2. The plot: the last runs, as many as there are bars, oldest on the left.
  const std::size_t shown = std::min(all.size(), bars.size());
  // With 12 runs and 10 bars this copies runs 2 to 11. From here on, indices count within this
  // tail, not within the full list.
  const std::vector<gl::RunRecord> last(all.end() - static_cast<std::ptrdiff_t>(shown), all.end());
  plotTitle->text = "LAST " + std::to_string(shown) + (shown == 1 ? " RUN" : " RUNS");
  // 3. The best run of each map among them (the first of equal ones).
  std::vector<int> best(static_cast<std::size_t>(MapCount(maps)), -1);
  for (std::size_t i = 0; i < last.size(); ++i) {
    const int map = last[i].map;
    // A run whose map is not in the table keeps its bar but can't be marked as a best.
    if (map < 0 || map >= MapCount(maps)) continue;
    int& b = best[static_cast<std::size_t>(map)];
    if (b < 0 || last[i].distance > last[static_cast<std::size_t>(b)].distance) b = static_cast<int>(i);
  }
  // Starts at 1 so that the height division below is defined when every distance is 0.
  int tallest = 1;
  for (const auto& r : last) tallest = std::max(tallest, r.distance);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    gl::UiRect& bar = *bars[i];
    bar.object().SetLocalPosition({barSpacing + static_cast<float>(i) * (bar.size.x + barSpacing), barSpacing, 0});
    bar.object().SetActive(i < last.size());
    if (i >= last.size()) continue;
    // With a height of 200 and a tallest run of 1200 m, a 300 m run gets 50.
    const float h = plotHeight * static_cast<float>(std::max(last[i].distance, 0)) / static_cast<float>(tallest);
    bar.size.y = std::max(h, minBarHeight);
    const bool marked = std::find(best.begin(), best.end(), static_cast<int>(i)) != best.end();
    if (auto* image = bar.object().Get<gl::UiImage>()) image->tint = marked ? bestColor : barColor;
  }
  // 4. The marked bests, by map.
  std::string line;
  for (std::size_t m = 0; m < best.size(); ++m) {
    if (best[m] < 0) continue;
    if (!line.empty()) line += "   ";
    // A copy, so the upper-casing leaves the shared map table alone.
    std::string name = (*maps)[m].name;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    line += name + " " + std::to_string(last[static_cast<std::size_t>(best[m])].distance) + " m";
  }
  bests->text = line.empty() ? "NO RUNS YET" : "BEST: " + line;
}

}  // namespace game
