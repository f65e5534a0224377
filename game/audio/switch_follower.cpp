#include "game/audio/switch_follower.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/services/services.h"

namespace game {

void SwitchFollower::OnCreated() {
  scene().Pass<SwitchWatch>().Watch(scene());
  Follow(false);
}

void SwitchFollower::OnActivated() {
  // Asleep, it missed the watch's word of any write since it last read.
  if (scene().store().writes() != writesSeen_) Follow(started_);
}

void SwitchFollower::Follow(bool started) {
  started_ = started_ || started;
  gl::ProgressStore& store = scene().store();
  writesSeen_ = store.writes();
  isOn_ = (Progress(store).*read_)();
  if (!source_) source_ = object().Get<gl::AudioSource>();
  if (!source_ && started_ && !reported_) {
    reported_ = true;
    scene().services().log->Line(object().name() + ": " + kind_ + " needs an AudioSource on its object");
  }
  if (source_) source_->mute = isOn_ != 0;
}

void SwitchWatch::Watch(gl::Scene& scene) {
  if (scene_) return;
  scene_ = &scene;
  writesSeen_ = scene.store().writes();
}

void SwitchWatch::Step() {
  const std::uint64_t writes = scene_->store().writes();
  if (writes == writesSeen_) return;
  writesSeen_ = writes;
  scene_->ForEachBehaviour<SwitchFollower>([](SwitchFollower& f) { f.Follow(f.started_); });
}

}  // namespace game
