// A behaviour: the unit of game logic attached to an object. The scene calls
// its hooks in creation order; see scene.h for the order of a step.
#pragma once

#include <cstdint>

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

}  // namespace gl
