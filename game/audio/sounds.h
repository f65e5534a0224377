// The sound follower: the audio source on its object obeys the menu's sound
// switch, in both scenes, from the frame after the switch is thrown.
//
// Easy to break: the switch is read from the store every frame, never kept from
// the scene's start, or a switch thrown in the menu would not reach a scene
// that was already loaded.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/fields.h"

namespace game {

class Sounds : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<Sounds>& f);
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;
  // The switch as last read: 0 sound on, else off.
  int isOn() const { return isOn_; }

 private:
  void Follow(bool started);
  gl::AudioSource* source_ = nullptr;
  bool reported_ = false;
  int isOn_ = 0;
};

}  // namespace game
