#include "platform/core/behaviour.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace gl {

void Behaviour::Wake() {
  resting_ = false;
  if (!framed_) scene().Reframe(this);
}

void Behaviour::StartTask(TimedTask task) {
  if (!object_->activeInHierarchy()) return;  // the task is dropped unrun
  scene().tasks().Start(std::move(task), *this, *object_);
}

}  // namespace gl
