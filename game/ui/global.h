// The one flag that outlives a scene load besides the stored keys: whether the
// current run has already been continued by an advert.
#pragma once

namespace game {

struct Global {
  static inline bool _isFirstDeath = false;
};

}  // namespace game
