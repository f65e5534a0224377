#include "platform/core/behaviour.h"

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace gl {

CastTable::Entry* cast_detail::Find(const Behaviour& b, CastTable& table, const char*& cls) {
  const TypeInfo* type = b.type();
  if (!type) return nullptr;
  // Registries come and go (tests make their own): the slot alone could name
  // another class, so the entry is marked with the class's own name.
  cls = type->type.name();
  if (table.bySlot.size() <= type->slot) table.bySlot.resize(type->slot + 1);
  return &table.bySlot[type->slot];
}

void Behaviour::Wake() {
  resting_ = false;
  if (!framed_) scene().Reframe(this);
}

void Behaviour::StartTask(TimedTask task) {
  if (!object_->activeInHierarchy()) return;  // the task is dropped unrun
  scene().tasks().Start(std::move(task), *this, *object_);
}

}  // namespace gl
