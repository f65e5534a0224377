/*
 * Answers a behaviour's questions through its object, so object_ must be set before any of these
 * methods is called.
 */
#include "platform/core/behaviour.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace gl {

Scene& Behaviour::scene() const { return object_->scene(); }

bool Behaviour::IsActive() const { return enabled && object_->activeInHierarchy(); }

void Behaviour::StartTask(TimedTask task) {
  if (!object_->activeInHierarchy()) return;  // the task is dropped unrun
  scene().tasks().Start(std::move(task), *this, *object_);
}

}  // namespace gl
