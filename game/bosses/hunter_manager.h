// The Hunter boss. Its fight comes with the boss issues; today it is the kind of
// behaviour that marks a boss object.
#pragma once

#include "platform/core/fields.h"

namespace game {

class HunterManager : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<HunterManager>&) {}
};

}  // namespace game
