/*
 * Draws a clip at the start and sets it on the object's audio source before playing; without a
 * source it logs and picked() stays -1.
 */
#include "game/audio/random_track.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/services/services.h"

namespace game {

void RandomTrack::Describe(gl::Fields<RandomTrack>& f) {
  f.Value("clips", &RandomTrack::clips).AtLeast(1).Required();
  f.Value("autoPlay", &RandomTrack::autoPlay);
  f.State("picked", &RandomTrack::picked_);
}

void RandomTrack::OnStart() {
  gl::AudioSource* source = object().Get<gl::AudioSource>();
  // Checked before the draw, so a missing source takes nothing from the scene's random sequence.
  if (!source) {
    scene().services().log->Line(object().name() + ": RandomTrack needs an AudioSource on its object");
    return;
  }
  picked_ = scene().random().Range(0, static_cast<int>(clips.size()));
  source->clip = clips[static_cast<std::size_t>(picked_)];
  if (autoPlay) source->Play();
}

}  // namespace game
