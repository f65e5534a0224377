#include "game/world/destroy_self.h"

#include "platform/core/scene.h"

namespace game {

gl::TimedTask DestroySelf::destroyCoro() {
  // 1. Wait the set time.
  co_await gl::Wait(time);
  // 2. Remove the object.
  scene().Destroy(object());
}

}  // namespace game
