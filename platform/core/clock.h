// Fixed-step game time. Game time is read once per step: everything in a step
// sees the same instant and the same frame time.
#pragma once

#include <cstdint>

namespace gl {

struct Clock {
  double step = 1.0 / 60.0;   // seconds of real time per step
  float timeScale = 1;        // shared by every scene; 0 halts movement and tasks
  double frameTime = 0;       // step x time scale, for the current step
  std::uint64_t steps = 0;    // steps since the engine started

  void Advance() {
    frameTime = step * static_cast<double>(timeScale);
    ++steps;
  }
};

}  // namespace gl
