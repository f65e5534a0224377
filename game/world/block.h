// Dresses a block just laid: its floor and wall pieces get the run's pictures
// and its prop spots get random props of the map. Then it removes itself.
#pragma once

#include <vector>

#include "platform/core/fields.h"
#include "platform/core/sprite_renderer.h"

namespace game {

class Block : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<Block>& f);

  void AddSprites(const gl::Sprite& wall, const gl::Sprite& floor, int _map);
  void AddOnlyProps(int _map);

  // Scene-settable (on the block templates).
  std::vector<gl::Ref<gl::SpriteRenderer>> floors;
  std::vector<gl::Ref<gl::SpriteRenderer>> walls;
  std::vector<gl::TemplateRef> map1Props;  // the mansion, map 0
  std::vector<gl::TemplateRef> map2Props;  // the laboratory, map 1
  std::vector<gl::TemplateRef> map3Props;  // the cemetery, map 2
  std::vector<gl::TemplateRef> map4Props;  // the caves, map 3
  std::vector<gl::Vec3> positions;         // prop spots, local to the block

  // Run state.
  int map = 0;

 private:
  void ScatterProps(const std::vector<gl::TemplateRef>& props, int spread);
};

}  // namespace game
