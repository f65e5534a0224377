// A position along the run kept in doubles. Adding a small step to a large float
// rounds the same way every step, so two runners at different x drift apart by
// a fixed amount a step: the monster's gap crept under its near line within a
// few kilometres. Each runner adds its steps here and the float position is
// only ever set from the double, so the rounding never adds up.
//
// Easy to break: a runner moved by anything else (the Space key, a test) is
// noticed on its next step, and its run position follows it from there.
#pragma once

#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace game {

class RunAxis {
 public:
  // Moves `o`, a root object, by `dx` along x.
  void Advance(gl::Object& o, double dx) {
    const double origin = o.scene().origin().x;
    gl::Vec3 p = o.Position();
    if (!known_ || p.x != static_cast<float>(x_ - origin)) x_ = origin + p.x;
    known_ = true;
    x_ += dx;
    p.x = static_cast<float>(x_ - origin);
    o.SetPosition(p);
  }
  double x() const { return x_; }

 private:
  double x_ = 0;
  bool known_ = false;
};

}  // namespace game
