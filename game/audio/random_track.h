// The random track picker: when its object starts it gives the audio source on
// that object one of its clips, drawn from the scene's seeded random source,
// and plays it unless told not to.
//
// Easy to break: the draw comes from the scene's random source, so a seed plays
// the same track every time; a clip list must hold at least one clip.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/assets.h"
#include "platform/core/fields.h"

namespace game {

class RandomTrack : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<RandomTrack>& f);
  void OnStart() override;
  // The clip drawn, or -1 before the start.
  int picked() const { return picked_; }

  std::vector<gl::Sound> clips;
  bool autoPlay = true;

 private:
  int picked_ = -1;
};

}  // namespace game
