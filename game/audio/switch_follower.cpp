#include "game/audio/switch_follower.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/services/services.h"

namespace game {

void FollowSwitch(gl::Behaviour& self, const char* kind, gl::AudioSource*& source, bool& reported, int isOn, bool started) {
  if (!source) source = self.object().Get<gl::AudioSource>();
  if (!source && started && !reported) {
    reported = true;
    self.scene().services().log->Line(self.object().name() + ": " + kind + " needs an AudioSource on its object");
  }
  if (source) source->mute = isOn != 0;
}

}  // namespace game
