// What the sound and music followers share: read a switch every frame and mute
// the audio source on their own object by it.
//
// Easy to break: muting never stops a source, so a track switched off and on
// again goes on where it was instead of starting over.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/behaviour.h"

namespace game {

// Finds the source on `self`'s object (one still missing once the object has
// started is said once in the debug log, and the follower does nothing), then
// mutes it by `isOn`.
void FollowSwitch(gl::Behaviour& self, const char* kind, gl::AudioSource*& source, bool& reported, int isOn, bool started);

}  // namespace game
