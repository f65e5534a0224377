// The main menu. Until the menu's own issue it is a plain screen: the coin
// total and a button that starts a run on a random map.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/fields.h"
#include "platform/ui/ui.h"

namespace game {

class MenuManager : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<MenuManager>& f);
  void OnStart() override;
  void OnFocusLost() override;
  void OnQuit() override;

  // Starts a run: a new map, then the run scene.
  void ActualPlay();

  int coins() const { return coins_; }

  gl::Ref<gl::UiLabel> coins_display;
  std::vector<gl::Ref<gl::AudioSource>> clicks;

 private:
  int coins_ = 0;
};

}  // namespace game
