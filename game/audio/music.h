// The music follower: the audio source on its object obeys the menu's music
// switch, in both scenes, from the frame after the switch is thrown.
//
// Easy to break: the switch follows the store's writes (switch_follower.h),
// never a copy kept from the scene's start.
#pragma once

#include "game/audio/switch_follower.h"
#include "platform/core/fields.h"

namespace game {

class Music : public SwitchFollower {
 public:
  Music() : SwitchFollower("Music", &Progress::MusicSwitch) {}
  static void Describe(gl::Fields<Music>& f) { f.State<int>("isOn", &Music::isOn_); }
};

}  // namespace game
