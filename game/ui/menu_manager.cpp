#include "game/ui/menu_manager.h"

#include "game/state/progress.h"
#include "platform/core/scene.h"

namespace game {

void MenuManager::Describe(gl::Fields<MenuManager>& f) {
  f.Ref("coins_display", &MenuManager::coins_display).Required();
  f.Refs("clicks", &MenuManager::clicks).AtLeast(1).Required();
  f.State("coins", &MenuManager::coins_);
  f.Operation("ActualPlay", &MenuManager::ActualPlay);
}

void MenuManager::OnStart() {
  Progress progress(scene().store());
  // The Detective is everybody's first character.
  if (!progress.IsUnlocked(kDetective)) progress.Unlock(kDetective);
  coins_ = progress.Coins();
  coins_display->text = std::to_string(coins_);
}

void MenuManager::ActualPlay() {
  clicks[0]->Play();
  Progress(scene().store()).SetMap(scene().random().Range(0, kMapCount));
  scene().LoadScene(1);
}

void MenuManager::OnFocusLost() { Progress(scene().store()).SetShouldOpenShop(false); }
void MenuManager::OnQuit() { Progress(scene().store()).SetShouldOpenShop(false); }

}  // namespace game
