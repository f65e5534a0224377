// The Spider boss. Its fight comes next, on the boss frame; today it is the
// kind of behaviour that marks a boss object and knows which of its webs holds
// the player.
//
// Easy to break: lastWeb is cleared only by the web it names; a web that ends
// its hold while a newer one holds leaves the newer one in place.
#pragma once

#include "platform/core/fields.h"

namespace game {

class SpiderManager : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<SpiderManager>& f) { f.State("lastWeb", &SpiderManager::lastWeb_); }

  // The web that holds the player now, or null.
  gl::Object* lastWeb() const { return lastWeb_.get(); }
  void SetLastWeb(gl::Object& web) { lastWeb_ = &web; }
  void ClearLastWeb(const gl::Object& web) {
    if (lastWeb_.get() == &web) lastWeb_ = nullptr;
  }

 private:
  gl::Ref<gl::Object> lastWeb_;
};

}  // namespace game
