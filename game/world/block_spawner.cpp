#include "game/world/block_spawner.h"

#include "game/state/progress.h"
#include "game/world/block.h"
#include "platform/core/scene.h"

namespace game {

void BlockSpawner::Describe(gl::Fields<BlockSpawner>& f) {
  f.Value("block_offset", &BlockSpawner::block_offset);
  f.Value("block_offset_caves", &BlockSpawner::block_offset_caves);
  f.Value("block", &BlockSpawner::block);
  f.Value("blockFloor", &BlockSpawner::blockFloor);
  f.Value("blockWall", &BlockSpawner::blockWall);
  f.Value("block_prefab", &BlockSpawner::block_prefab);
  f.Value("block_prefab_cemetry", &BlockSpawner::block_prefab_cemetry);
  f.Value("block_prefab_caves", &BlockSpawner::block_prefab_caves);
  f.Value("mansion_floor", &BlockSpawner::mansion_floor);
  f.Value("mansion_wall", &BlockSpawner::mansion_wall);
  f.Value("lab_floor", &BlockSpawner::lab_floor);
  f.Value("lab_wall", &BlockSpawner::lab_wall);
  f.Value("caves_floor", &BlockSpawner::caves_floor);
  f.Value("caves_wall", &BlockSpawner::caves_wall);
  f.Ref("sky", &BlockSpawner::sky);
  f.Value("map", &BlockSpawner::map);
  f.Refs("all_blocks", &BlockSpawner::all_blocks);
}

void BlockSpawner::OnStart() {
  // 1. The run's map; the sky is the cemetery's alone.
  map = Progress(scene().store()).Map();
  if (sky) sky->SetActive(false);
  // 2. One floor and one wall picture for the whole run.
  auto pick = [this](const std::vector<gl::Sprite>& floors, const std::vector<gl::Sprite>& walls) {
    blockFloor = scene().random().Range(0, static_cast<int>(floors.size()));
    blockWall = scene().random().Range(0, static_cast<int>(walls.size()));
  };
  if (map == kMansion) pick(mansion_floor, mansion_wall);
  else if (map == kLaboratory) pick(lab_floor, lab_wall);
  else if (map == kCaves) pick(caves_floor, caves_wall);
  else if (sky) sky->SetActive(true);
  // 3. The first two blocks.
  CreateBlock();
  CreateBlock();
}

void BlockSpawner::CreateBlock() {
  // 1. Template and spacing of the map.
  const gl::TemplateRef& t = map == kCemetery ? block_prefab_cemetry : map == kCaves ? block_prefab_caves : block_prefab;
  const gl::Vec3 offset = map == kCaves ? block_offset_caves : block_offset;
  if (!t) return;
  // 2. The copy, at its place in the row.
  gl::Object* made = scene().Instantiate(*t, {offset.x * static_cast<float>(block), offset.y, offset.z}, 0);
  // 3. Dressed for the map.
  if (auto* dress = made->Get<Block>()) {
    auto entry = [](const std::vector<gl::Sprite>& v, int i) {
      return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : gl::Sprite{};
    };
    if (map == kMansion) dress->AddSprites(entry(mansion_wall, blockWall), entry(mansion_floor, blockFloor), map);
    else if (map == kLaboratory) dress->AddSprites(entry(lab_wall, blockWall), entry(lab_floor, blockFloor), map);
    else if (map == kCaves) dress->AddSprites(entry(caves_wall, blockWall), entry(caves_floor, blockFloor), map);
    else dress->AddOnlyProps(map);
  }
  // 4. The next number.
  block += 1;
  // 5. Shift the row of four: the oldest goes, the newest takes slot 0.
  if (all_blocks.empty()) return;
  const std::size_t last = all_blocks.size() - 1;
  if (gl::Object* oldest = all_blocks[last].get()) scene().Destroy(*oldest);
  for (std::size_t k = last; k >= 1; --k)
    if (all_blocks[k - 1]) all_blocks[k] = all_blocks[k - 1];
  all_blocks[0] = made;
}

}  // namespace game
