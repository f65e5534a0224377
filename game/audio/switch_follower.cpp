#include "game/audio/switch_follower.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/services/services.h"

namespace game {

void SwitchFollower::OnCreated() {
  Follow(false);
  scene().store().written().Subscribe(*this, [this] { Wake(); });
}

void SwitchFollower::OnFrame() {
  if (source_ && scene().store().writes() == writesSeen_) {
    Rest();
    return;
  }
  Follow(true);
}

void SwitchFollower::Follow(bool started) {
  gl::ProgressStore& store = scene().store();
  writesSeen_ = store.writes();
  isOn_ = (Progress(store).*read_)();
  if (!source_) source_ = object().Get<gl::AudioSource>();
  if (!source_ && started && !reported_) {
    reported_ = true;
    scene().services().log->Line(object().name() + ": " + kind_ + " needs an AudioSource on its object");
  }
  if (source_) source_->mute = isOn_ != 0;
}

}  // namespace game
