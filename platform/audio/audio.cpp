/*
 * Turns play, stop and volume requests into device calls, with the source's own address as the
 * voice. Play wakes the frame updates and notes the level it sent; OnFrame passes on later
 * changes, and rests after Stop.
 */
#include "platform/audio/audio.h"

#include "platform/core/scene.h"
#include "platform/services/services.h"

namespace gl {

void AudioSource::Describe(Fields<AudioSource>& f) {
  f.Value("clip", &AudioSource::clip);
  f.Value("volume", &AudioSource::volume);
  f.Value("mute", &AudioSource::mute);
  f.Value("loop", &AudioSource::loop);
  f.Value("playOnStart", &AudioSource::playOnStart);
}

AudioDevice* AudioSource::device() const { return scene().services().audio; }

void AudioSource::OnStart() {
  if (playOnStart) Play();
}

void AudioSource::OnFrame() {
  if (!playing_) {
    Rest();
    return;
  }
  if (Effective() != sent_) {
    sent_ = Effective();
    if (auto* d = device()) d->SetVolume(voice(), sent_);
  }
}

void AudioSource::OnDestroyed() {
  // The voice is this object's address, which must not stay in use on the device.
  if (playing_) Stop();
}

void AudioSource::Play() {
  // Counted even without a device or clip.
  ++plays_;
  playing_ = true;
  Wake();
  sent_ = Effective();
  if (auto* d = device(); d && !clip.name.empty()) d->Play(voice(), clip.name, sent_, loop);
}

void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = false;
  if (auto* d = device()) d->Stop(voice());
}

}  // namespace gl
