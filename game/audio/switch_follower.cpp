#include "game/audio/switch_follower.h"

#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/services/services.h"

namespace game {

void SwitchFollower::OnCreated() {
  Follow(false);
  scene().Pass<SwitchWatch>().Watch(scene(), read_, isOn_);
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

void SwitchWatch::Watch(gl::Scene& scene, Reader read, int value) {
  if (!scene_) {
    scene_ = &scene;
    writesSeen_ = scene.store().writes();
  }
  // A follower made since the last look read its switch just now; the others
  // took the setting of the last look, which a write since then may change.
  for (const Switch& s : switches_)
    if (s.read == read) return;
  switches_.push_back({read, value});
}

void SwitchWatch::Step() {
  const std::uint64_t writes = scene_->store().writes();
  if (writes == writesSeen_) return;
  writesSeen_ = writes;
  // A crowd's followers share two switches: each is read once, and only the
  // followers of one that changed are visited.
  Progress progress(scene_->store());
  bool changed = false;
  for (Switch& s : switches_) {
    const int value = (progress.*s.read)();
    changed = changed || value != s.value;
    s.value = value;
  }
  if (!changed) return;
  scene_->ForEachBehaviour<SwitchFollower>([&](SwitchFollower& f) {
    for (const Switch& s : switches_)
      if (s.read == f.read_) {
        if (f.isOn_ != s.value) f.Apply(f.started_, s.value);
        return;
      }
  });
}

}  // namespace game
