// A behaviour: the unit of game logic attached to an object. The scene calls
// its hooks in creation order; see scene.h for the order of a step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/timed_task.h"

namespace gl {

class Object;
class Scene;
class StateHasher;
struct Contact;
struct TypeInfo;

class Behaviour {
 public:
  Behaviour() = default;
  virtual ~Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  Object& object() const { return *object_; }
  // Both read the object, so they are defined beside it, in object.h.
  inline Scene& scene() const;
  const Lifetime& lifetime() const { return life_; }
  const TypeInfo* type() const { return type_; }

  // Active and enabled: its object is active in the hierarchy and it is enabled.
  inline bool IsActive() const;
  bool enabled = true;

  // Starts a timed task owned by this behaviour's object. Does nothing when the
  // object is inactive.
  void StartTask(TimedTask task);

  virtual void OnCreated() {}
  virtual void OnActivated() {}
  virtual void OnStart() {}
  // A kind without a frame update of its own lands here once, and the scene
  // then leaves it out of every later frame.
  virtual void OnFrame() { frameless_ = true; }
  // A trigger contact began: which shape of ours met which of `other`'s.
  virtual void OnContactBegin(const Contact& /*contact*/) {}
  virtual void OnDeactivated() {}
  virtual void OnDestroyed() {}
  virtual void OnFocusLost() {}
  virtual void OnQuit() {}
  // Adds run state that the field table does not cover to the state hash.
  virtual void HashState(StateHasher& /*h*/) const {}

 protected:
  // A behaviour with nothing to do until something happens to it (a sound
  // source that is not playing) leaves the frame updates with Rest(), from the
  // end of this frame; Wake() brings it back in its place in the creation
  // order: woken in a frame before its turn, it still has its turn in that
  // frame, as if it had never rested.
  void Rest() { resting_ = true; }
  void Wake();

 private:
  friend class Object;
  friend class Scene;
  friend class TaskScheduler;
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::uint64_t order_ = 0;
  bool started_ = false;
  bool destroyPending_ = false;
  bool hooked_ = false;  // OnCreated has run
  bool frameless_ = false;  // has no OnFrame of its own
  bool resting_ = false;    // asked to leave the frame updates
  bool framed_ = true;      // in the scene's list of frame updates
  TaskList tasks_;          // unfinished timed tasks it started
  Lifetime life_;
};

// Whether a behaviour is of kind T, as a dynamic_cast tells, without one each
// time: the answer is the same for every behaviour of one class, so it is
// worked out once per class (on each thread) and then read from a table by the
// class's place in the registry. A behaviour of no registered type is cast.
struct CastTable {
  struct Entry {
    const char* cls = nullptr;  // the class this answer is for; null: not asked yet
    std::ptrdiff_t offset = 0;
    bool is = false;
  };
  std::vector<Entry> bySlot;
};
namespace cast_detail {
// The table's entry for b's class, and the class's name as its mark; null
// when b has no registered type.
CastTable::Entry* Find(const Behaviour& b, CastTable& table, const char*& cls);
}  // namespace cast_detail
template <class T>
T* CastTo(Behaviour* b) {
  thread_local CastTable table;
  const char* cls = nullptr;
  CastTable::Entry* e = cast_detail::Find(*b, table, cls);
  if (!e) return dynamic_cast<T*>(b);
  char* at = reinterpret_cast<char*>(b);
  if (e->cls != cls) {
    T* as = dynamic_cast<T*>(b);
    *e = {cls, as ? reinterpret_cast<char*>(as) - at : 0, as != nullptr};
    return as;
  }
  return e->is ? reinterpret_cast<T*>(at + e->offset) : nullptr;
}

}  // namespace gl
