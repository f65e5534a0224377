// Dresses a block just laid in the style of the run's map: its floor and wall
// pieces get the run's pictures and its prop spots get random props of the
// style. Then it removes itself.
//
// Easy to break: the block holds only its pieces. What a map looks like is the
// style's, which the spawner hands in; a block template names no map.
#pragma once

#include <vector>

#include "game/world/map_style.h"
#include "platform/core/fields.h"
#include "platform/core/sprite_renderer.h"

namespace game {

class Block : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<Block>& f);

  // A painted map: the run's pictures on every piece, then the style's props.
  void AddSprites(const gl::Sprite& wall, const gl::Sprite& floor, int _map, const MapStyle& style);
  // A block with its own art: only the style's props.
  void AddOnlyProps(int _map, const MapStyle& style);

  // The map the block was dressed for.
  int map() const { return map_; }

  // Scene-settable (on the block templates).
  std::vector<gl::Ref<gl::SpriteRenderer>> floors;
  std::vector<gl::Ref<gl::SpriteRenderer>> walls;
  std::vector<gl::Vec3> positions;  // prop spots, local to the block

 private:
  void ScatterProps(const MapStyle& style);

  int map_ = 0;
};

}  // namespace game
