#include "game/world/block.h"

#include "platform/core/scene.h"

namespace game {

void Block::Describe(gl::Fields<Block>& f) {
  f.State("map", &Block::map_);
  f.Refs("floors", &Block::floors);
  f.Refs("walls", &Block::walls);
  f.Value("positions", &Block::positions);
}

void Block::AddSprites(const gl::Sprite& wall, const gl::Sprite& floor, int _map, const MapStyle& style) {
  // 1. The run's pictures on every piece (a style without one kind leaves those pieces as drawn).
  map_ = _map;
  if (!floor.empty())
    for (auto& r : floors)
      if (r) r->picture = floor;
  if (!wall.empty())
    for (auto& r : walls)
      if (r) r->picture = wall;
  // 2. The style's props on the prop spots.
  ScatterProps(style);
  // 3. Done: the block and its children stay, this behaviour goes.
  scene().Destroy(*this);
}

void Block::AddOnlyProps(int _map, const MapStyle& style) {
  map_ = _map;
  ScatterProps(style);
  scene().Destroy(*this);
}

void Block::ScatterProps(const MapStyle& style) {
  const auto& props = style.props;
  if (props.empty()) return;
  for (const gl::Vec3& p : positions) {
    const gl::TemplateRef& t = props[static_cast<std::size_t>(scene().random().Range(0, static_cast<int>(props.size())))];
    if (!t) continue;
    gl::Object* prop = scene().Instantiate(*t, object());
    const int k = scene().random().Range(-style.propSpread, style.propSpread);
    prop->SetLocalPosition({p.x + static_cast<float>(k), p.y, p.z});
  }
}

}  // namespace game
