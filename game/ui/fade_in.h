// Fades a screen-space image in from clear each time its object is shown:
// the death overlay. Runs in scaled time, like the death screen's wait.
#pragma once

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace game {

class FadeIn : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<FadeIn>& f) {
    f.Value("seconds", &FadeIn::seconds);
    f.Value("alpha", &FadeIn::alpha);
  }
  void OnActivated() override {
    shown_ = 0;
    Apply();
  }
  void OnFrame() override {
    shown_ += scene().FrameTime();
    Apply();
  }

  float seconds = 1;  // time to reach full strength
  int alpha = 255;    // the image's alpha at full strength

 private:
  void Apply() {
    if (auto* img = object().Get<gl::UiImage>()) {
      float u = seconds > 0 ? std::min(1.0f, shown_ / seconds) : 1.0f;
      img->tint.a = static_cast<std::uint8_t>(alpha * u);
    }
  }
  float shown_ = 0;
};

}  // namespace game
