// What the sound and music followers share: mute the audio source on their own
// object by one of the menu's switches, read at creation, at the start, and on
// the frame after any write to the store that changed it, in either scene.
//
// The store's writes are watched once a step for the whole scene, by the
// scene's `SwitchWatch` pass: after a write it reads each switch its followers
// follow, once for them all, and has the active followers of a switch that
// changed read it again; a follower has no frame update of its own. One
// switched off and on again (its object deactivated) reads its switch again on
// waking if the store was written meanwhile.
//
// Easy to break: the switches are read again after every store write, never
// kept from the scene's start, or a switch thrown in the menu would not reach
// a scene already loaded; and muting never stops a source, so a track switched
// off and on again goes on where it was instead of starting over. Most writes
// are of other keys (the coins of each piece of loot, the best distance as it
// grows): those reach no follower.
#pragma once

#include <cstdint>
#include <vector>

#include "game/state/progress.h"
#include "platform/audio/audio.h"
#include "platform/core/behaviour.h"
#include "platform/core/scene.h"

namespace game {

// One of the menu's switches, as Progress reads it: 0 on, else off.
using SwitchReader = int (Progress::*)() const;

class SwitchFollower : public gl::Behaviour {
 public:
  // Also at creation, so a source that plays on its first frame is not heard while switched off.
  void OnCreated() override;
  void OnStart() override { Follow(true); }
  void OnActivated() override;
  // The switch as last read: 0 on, else off.
  int isOn() const { return isOn_; }

 protected:
  using Reader = SwitchReader;
  SwitchFollower(const char* kind, Reader read) : kind_(kind), read_(read) {}
  int isOn_ = 0;

 private:
  friend class SwitchWatch;
  // Finds the source on the object (one still missing once the object has
  // started is said once in the debug log, and the follower does nothing),
  // then mutes it by the switch.
  void Follow(bool started);
  // The same with the switch already read (the watch reads each switch once for all).
  void Apply(bool started, int switchValue);
  const char* kind_;
  Reader read_;
  gl::AudioSource* source_ = nullptr;
  bool reported_ = false;
  bool started_ = false;
  std::uint64_t writesSeen_ = 0;  // the store's write count when the switch was read
};

// The scene's watch on the store for its followers: once a step, after the
// timed tasks, a write since the last look has each switch read again, and
// every active follower of a switch that changed takes the new setting, in
// creation order. Made by the scene's first follower; each follower names its
// switch, with the setting it read, as it is made.
class SwitchWatch : public gl::ScenePass {
 public:
  using Reader = SwitchReader;
  void Watch(gl::Scene& scene, Reader read, int value);
  void Step() override;
  void DropObject(const gl::Object*) override {}

 private:
  struct Switch {
    Reader read;
    int value;  // as its active followers last took it
  };
  gl::Scene* scene_ = nullptr;
  std::uint64_t writesSeen_ = 0;
  std::vector<Switch> switches_;
};

}  // namespace game
