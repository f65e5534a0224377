#include "game/ui/ui_manager.h"

namespace game {

void UIManager::Describe(gl::Fields<UIManager>& f) {
  f.Value("Percent50Money", &UIManager::Percent50Money);
  f.Value("Percent25Money", &UIManager::Percent25Money);
}

void UIManager::Death() { ++deaths; }

}  // namespace game
