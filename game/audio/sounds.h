// The sound follower: the audio source on its object obeys the menu's sound
// switch, in both scenes, from the frame after the switch is thrown.
//
// Easy to break: the switch follows the store's writes (switch_follower.h),
// never a copy kept from the scene's start.
#pragma once

#include "game/audio/switch_follower.h"
#include "platform/core/fields.h"

namespace game {

class Sounds : public SwitchFollower {
 public:
  Sounds() : SwitchFollower("Sounds", &Progress::SoundSwitch) {}
  static void Describe(gl::Fields<Sounds>& f) { f.State<int>("isOn", &Sounds::isOn_); }
};

}  // namespace game
