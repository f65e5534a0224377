// The menu's Statistics panel: totals over the runs the history keeps, and a
// plot of the distances of the last runs (one bar each, as many as the scene
// gives bars), the best run of each map in the plot marked in its own colour.
//
// Easy to break: the panel reads the history each time it opens, never at the
// menu's start, so a run just finished is in it; bars with no run are hidden.
#pragma once

#include <string>
#include <vector>

#include "game/state/maps.h"
#include "platform/audio/audio.h"
#include "platform/core/fields.h"
#include "platform/ui/ui.h"

namespace game {

class StatisticsPanel : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<StatisticsPanel>& f);
  void Open();
  void Close();

  // --- wiring and tuning, set by the menu scene ---
  gl::Ref<gl::Object> panel;
  std::vector<gl::Ref<gl::Object>> hidden;  // what the panel stands in for while open
  gl::Ref<gl::UiLabel> runs;
  gl::Ref<gl::UiLabel> distance;
  gl::Ref<gl::UiLabel> fight;
  gl::Ref<gl::UiLabel> bests;
  gl::Ref<gl::UiLabel> plotTitle;
  std::vector<gl::Ref<gl::UiRect>> bars;  // oldest run first
  float plotHeight = 200;                 // the tallest bar: the longest run shown
  float minBarHeight = 2;
  float barSpacing = 4;  // between bars, and from the plot's left and bottom edges
  gl::Color barColor{};
  gl::Color bestColor{};
  MapTable maps;
  std::vector<gl::Ref<gl::AudioSource>> clicks;

 private:
  void Fill();
  void Click();
};

}  // namespace game
