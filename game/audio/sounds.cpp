#include "game/audio/sounds.h"

#include "game/audio/switch_follower.h"
#include "game/state/progress.h"
#include "platform/core/scene.h"

namespace game {

void Sounds::Describe(gl::Fields<Sounds>& f) { f.State("isOn", &Sounds::isOn_); }

// Also at creation, so a source that plays on its first frame is not heard while switched off.
void Sounds::OnCreated() { Follow(false); }
void Sounds::OnStart() { Follow(true); }
void Sounds::OnFrame() { Follow(true); }

void Sounds::Follow(bool started) {
  isOn_ = Progress(scene().store()).SoundSwitch();
  FollowSwitch(*this, "Sounds", source_, reported_, isOn_, started);
}

}  // namespace game
