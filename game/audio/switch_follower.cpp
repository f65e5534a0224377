#include "game/audio/switch_follower.h"

#include <algorithm>
#include <vector>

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

void SwitchFollower::Follow(bool started) { Apply(started, (Progress(scene().store()).*read_)()); }

void SwitchFollower::Apply(bool started, int switchValue) {
  started_ = started_ || started;
  writesSeen_ = scene().store().writes();
  isOn_ = switchValue;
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
  // A crowd's followers share two switches: each is read once.
  struct Read {
    SwitchFollower::Reader read;
    int value;
  };
  std::vector<Read> reads;
  Progress progress(scene_->store());
  scene_->ForEachBehaviour<SwitchFollower>([&](SwitchFollower& f) {
    auto it = std::find_if(reads.begin(), reads.end(), [&](const Read& r) { return r.read == f.read_; });
    if (it == reads.end()) it = reads.insert(reads.end(), {f.read_, (progress.*f.read_)()});
    f.Apply(f.started_, it->value);
  });
}

}  // namespace game
