#include "game/audio/switch_follower.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/services/services.h"

namespace game {

void SwitchFollower::OnFrame() {
  if (source_ && scene().store().writes() == writesSeen_) {
    // Asleep until the next write, which wakes only the followers asleep then:
    // a step with many writes (a wave of loot paid) wakes each of them once.
    Rest();
    scene().store().written().SubscribeOnce(*this, [this] { Wake(); });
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
