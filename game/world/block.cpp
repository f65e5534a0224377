#include "game/world/block.h"

#include "game/state/progress.h"
#include "platform/core/scene.h"

namespace game {

void Block::Describe(gl::Fields<Block>& f) {
  f.Value("map", &Block::map);
  f.Refs("floors", &Block::floors);
  f.Refs("walls", &Block::walls);
  f.Value("map1Props", &Block::map1Props);
  f.Value("map2Props", &Block::map2Props);
  f.Value("map3Props", &Block::map3Props);
  f.Value("map4Props", &Block::map4Props);
  f.Value("positions", &Block::positions);
}

void Block::AddSprites(const gl::Sprite& wall, const gl::Sprite& floor, int _map) {
  // 1. The run's pictures on every piece.
  map = _map;
  for (auto& r : floors)
    if (r) r->picture = floor;
  for (auto& r : walls)
    if (r) r->picture = wall;
  // 2. Props of the painted maps scatter over -5 to 4 units.
  if (map == kMansion) ScatterProps(map1Props, 5);
  else if (map == kLaboratory) ScatterProps(map2Props, 5);
  else if (map == kCaves) ScatterProps(map4Props, 5);
  // 3. Done: the block and its children stay, this behaviour goes.
  scene().Destroy(*this);
}

void Block::AddOnlyProps(int _map) {
  map = _map;
  // The cemetery's props scatter over -3 to 2 units.
  if (map == kCemetery) ScatterProps(map3Props, 3);
  scene().Destroy(*this);
}

void Block::ScatterProps(const std::vector<gl::TemplateRef>& props, int spread) {
  if (props.empty()) return;
  for (const gl::Vec3& p : positions) {
    const gl::TemplateRef& t = props[static_cast<std::size_t>(scene().random().Range(0, static_cast<int>(props.size())))];
    if (!t) continue;
    gl::Object* prop = scene().Instantiate(*t, object());
    const int k = scene().random().Range(-spread, spread);
    prop->SetLocalPosition({p.x + static_cast<float>(k), p.y, p.z});
  }
}

}  // namespace game
