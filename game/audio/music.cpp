#include "game/audio/music.h"

#include "game/audio/switch_follower.h"
#include "game/state/progress.h"
#include "platform/core/scene.h"

namespace game {

void Music::Describe(gl::Fields<Music>& f) { f.State("isOn", &Music::isOn_); }

// Also at creation, so a source that plays on its first frame is not heard while switched off.
void Music::OnCreated() { Follow(false); }
void Music::OnStart() { Follow(true); }
void Music::OnFrame() { Follow(true); }

void Music::Follow(bool started) {
  isOn_ = Progress(scene().store()).MusicSwitch();
  FollowSwitch(*this, "Music", source_, reported_, isOn_, started);
}

}  // namespace game
