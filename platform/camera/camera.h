// The orthographic camera: how big the view is and where world points land on screen.
// Viewport x is 0 at the left edge and 1 at the right; y is 0 at the bottom.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace gl {

class Scene;

class Camera : public Behaviour {
 public:
  static void Describe(Fields<Camera>& f);

  float Aspect() const;
  float HalfHeight() const { return orthographicSize; }
  float HalfWidth() const { return orthographicSize * Aspect(); }
  Vec3 WorldToViewport(Vec3 world) const;
  Vec3 ViewportToWorld(Vec3 viewport) const;

  // The camera tagged "MainCamera", else the first camera of the scene.
  static Camera* Main(const Scene& scene);

  float orthographicSize = 5;  // half the view's height, in world units
  Color background{0x24, 0x1a, 0x2e, 255};
};

}  // namespace gl
