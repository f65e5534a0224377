// Animation as data. A clip has keys (picture, offset, rotation, camera size)
// and events: a time in the clip and the name of a public operation to call.
// A controller is a state machine of clips with transitions on named triggers,
// float parameters and the end of a clip.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"

namespace gl {

class SpriteRenderer;

struct ClipKey {
  float t = 0;
  std::optional<std::string> picture;
  std::optional<float> x, y, rotation, size;
};

struct ClipEvent {
  float time = 0;
  std::string call;  // a public operation of a behaviour on the animated object
};

struct Clip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<ClipKey> keys;
  std::vector<ClipEvent> events;

  struct Pose {
    const std::string* picture = nullptr;  // the key's own name: a pose is read at once, never kept
    std::optional<float> x, y, rotation, size;
  };
  Pose Sample(float t) const;
};

struct AnimState {
  std::string name;
  Clip clip;
  std::string speedParameter;  // a float parameter that scales the clip's speed
  std::string next;            // for clips that do not loop: the state to go to at the end
};

struct AnimTransition {
  std::string from;  // a state's name, or "*" for any state
  std::string to;
  std::string trigger;    // a named trigger, or
  std::string parameter;  // a float parameter compared with `value`
  bool greater = true;
  float value = 0;
};

struct AnimController {
  std::string name;
  std::string entry;
  std::map<std::string, float, std::less<>> parameters;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  const AnimState* Find(std::string_view state) const;
};

// Plays a controller on its object. Pictures go to the SpriteRenderer of
// `target` (this object when empty); offsets and rotation are relative to the
// target's pose when the controller was given.
class Animator : public Behaviour {
 public:
  static void Describe(Fields<Animator>& f);
  void OnStart() override;
  void OnFrame() override;

  void SetController(ControllerRef c);
  const AnimController* controllerDoc() const { return controller.get(); }
  void SetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float v);
  float GetFloat(std::string_view name) const;
  void Play(std::string_view state);
  // Read every frame by enemies: the state's own name, empty before any state.
  const std::string& CurrentStateName() const;
  float stateTime() const { return time_; }
  // How often a trigger was fired, and the last one fired, for tests. Kept
  // by name: an animator that fires for an hour holds a few names, not a
  // list of every trigger.
  int TriggerCount(std::string_view name) const;
  std::string_view LastTrigger() const;

  ControllerRef controller;
  Ref<Object> target;

  void HashState(StateHasher& h) const override;

 private:
  void Enter(const AnimState* s);
  void FireEvents(float from, float to);
  void Apply();
  Object& Target() const;
  SpriteRenderer* RendererOf(Object& t);
  void CaptureBase();

  const AnimState* state_ = nullptr;
  float time_ = 0;
  bool freshEntry_ = false;
  // The controller's parameters until one is set to another value here:
  // most animators (a crowd's) never set one, and start without a copy.
  const std::map<std::string, float, std::less<>>& Params() const;
  ControllerRef paramsOf_;
  bool ownParams_ = false;
  std::map<std::string, float, std::less<>> params_;
  struct Fired {
    std::string name;
    int count;
  };
  std::vector<Fired> fired_;
  std::size_t lastFired_ = 0;  // in fired_, when it is not empty
  bool hasBase_ = false;
  Vec3 basePos_{};
  float baseRot_ = 0;
  Ref<SpriteRenderer> renderer_;  // the target's, found once
  const Object* rendererOf_ = nullptr;
};

// Plays one clip on its object: local x, y, rotation and the camera's size.
class ClipPlayer : public Behaviour {
 public:
  static void Describe(Fields<ClipPlayer>& f);
  void OnStart() override;
  void OnFrame() override;
  void Play();
  void Stop() { playing_ = false; }
  // Stops and puts the object back in the pose the clip starts from.
  void Rewind();
  bool IsPlaying() const { return playing_; }

  ClipRef clip;
  bool playOnStart = false;

 private:
  void Apply();
  bool playing_ = false;
  float time_ = 0;
};

}  // namespace gl
