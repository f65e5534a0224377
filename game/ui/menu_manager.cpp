#include "game/ui/menu_manager.h"

#include "game/state/progress.h"
#include "platform/core/scene.h"

namespace game {

void MenuManager::Describe(gl::Fields<MenuManager>& f) {
  f.Ref("coins_display", &MenuManager::coins_display);
  f.Refs("clicks", &MenuManager::clicks);
  f.Value("coins", &MenuManager::coins);
  f.Operation("ActualPlay", &MenuManager::ActualPlay);
}

void MenuManager::OnStart() {
  Progress progress(scene().store());
  // The Detective is everybody's first character.
  if (!progress.IsUnlocked(kDetective)) progress.Unlock(kDetective);
  coins = progress.Coins();
  if (coins_display) coins_display->text = std::to_string(coins);
}

void MenuManager::ActualPlay() {
  if (!clicks.empty() && clicks[0]) clicks[0]->Play();
  Progress(scene().store()).SetMap(scene().random().Range(0, kMapCount));
  scene().LoadScene(1);
}

void MenuManager::OnFocusLost() { Progress(scene().store()).SetShouldOpenShop(false); }
void MenuManager::OnQuit() { Progress(scene().store()).SetShouldOpenShop(false); }

}  // namespace game
