/*
 * Converts points between world space and the view centred on the camera's object, using the same
 * half extents both ways so one conversion undoes the other.
 */
#include "platform/camera/camera.h"

#include "platform/core/scene.h"
#include "platform/input/input.h"

namespace gl {

void Camera::Describe(Fields<Camera>& f) {
  f.Value("orthographicSize", &Camera::orthographicSize);
  f.Value("background", &Camera::background);
}

float Camera::Aspect() const {
  const Input& in = scene().input();
  // Without a positive height, 16:9 stands in, avoiding a division by zero.
  return in.screenHeight > 0 ? static_cast<float>(in.screenWidth) / static_cast<float>(in.screenHeight) : 16.0f / 9.0f;
}

Vec3 Camera::WorldToViewport(Vec3 world) const {
  Vec3 c = object().Position();
  float hw = HalfWidth(), hh = HalfHeight();
  // At size 5, a point 5 above the centre gets y = (5 + 5) / 10 = 1; z stays in world units.
  return {(world.x - (c.x - hw)) / (2 * hw), (world.y - (c.y - hh)) / (2 * hh), world.z - c.z};
}

Vec3 Camera::ViewportToWorld(Vec3 v) const {
  Vec3 c = object().Position();
  float hw = HalfWidth(), hh = HalfHeight();
  return {c.x - hw + v.x * 2 * hw, c.y - hh + v.y * 2 * hh, c.z + v.z};
}

Camera* Camera::Main(const Scene& scene) {
  if (Object* o = scene.FindWithTag("MainCamera"))
    if (auto* c = o->Get<Camera>()) return c;
  // Also reached when the tagged object has no Camera.
  return scene.FindBehaviour<Camera>();
}

}  // namespace gl
