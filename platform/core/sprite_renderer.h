// A picture drawn in the world at its object's transform, in a sorting layer.
#pragma once

#include <string>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"

namespace gl {

class SpriteRenderer : public Behaviour {
 public:
  static void Describe(Fields<SpriteRenderer>& f) {
    f.Value("picture", &SpriteRenderer::picture);
    f.Value("layer", &SpriteRenderer::layer);
    f.Value("order", &SpriteRenderer::order);
    f.Value("tint", &SpriteRenderer::tint);
    f.Value("flipX", &SpriteRenderer::flipX);
    f.Value("size", &SpriteRenderer::size);
  }

  Sprite picture;
  std::string layer = "Default";  // sorting layer by name, see Scene::sortingLayers
  int order = 0;                  // order within the layer; higher draws in front
  Color tint{};
  bool flipX = false;
  Vec2 size{1, 1};  // world units at scale 1
};

}  // namespace gl
