#include "game/world/block_spawner.h"

#include "game/player/player_manager.h"
#include "game/state/progress.h"
#include "game/world/block.h"
#include "game/world/new_block_collider.h"
#include "platform/core/scene.h"

#include <cmath>

namespace game {

namespace {
constexpr int kBlocksAfterJump = 3;
}  // namespace

void BlockSpawner::Describe(gl::Fields<BlockSpawner>& f) {
  f.Value("block", &BlockSpawner::block);
  f.State("blockFloor", &BlockSpawner::blockFloor_);
  f.State("blockWall", &BlockSpawner::blockWall_);
  f.Value("mapStyles", &BlockSpawner::mapStyles).AtLeast(1).OnePerEntryOf("maps");
  f.Ref("sky", &BlockSpawner::sky);
  f.State("map", &BlockSpawner::map_);
  f.Refs("all_blocks", &BlockSpawner::all_blocks);
}

const MapStyle* BlockSpawner::Style() const {
  return map_ >= 0 && map_ < static_cast<int>(mapStyles.size()) ? &mapStyles[static_cast<std::size_t>(map_)] : nullptr;
}

void BlockSpawner::OnCreated() {
  // A block's trigger, reached for the first time, asks for the next block.
  scene().Channel<BlockReached>().Subscribe(*this, [this](const BlockReached&) { CreateBlock(); });
  // The development key puts the player far along: the corridor follows it there.
  scene().Channel<RunJumped>().Subscribe(*this, [this](const RunJumped& j) { LayAt(j.runX); });
}

void BlockSpawner::OnStart() {
  // 1. The run's map and its style; the sky hides unless the style shows it.
  map_ = Progress(scene().store(), {.maps = static_cast<int>(mapStyles.size())}).Map();
  const MapStyle* style = Style();
  if (sky) sky->SetActive(false);
  // 2. One floor and one wall picture for the whole run, for a painted style.
  if (style && style->painted()) {
    blockFloor_ = scene().random().Range(0, static_cast<int>(style->floors.size()));
    blockWall_ = scene().random().Range(0, static_cast<int>(style->walls.size()));
  }
  if (style && style->showsSky && sky) sky->SetActive(true);
  // 3. The first two blocks.
  CreateBlock();
  CreateBlock();
}

void BlockSpawner::LayAt(double runX) {
  // The block before the player's, the one it lands in and the next, whose
  // trigger is still ahead of it: reaching that lays the next as ever, and
  // the row's shift lets the old ones go.
  const MapStyle* style = Style();
  if (!style || style->blockOffset.x <= 0) return;
  block = static_cast<int>(std::floor(runX / style->blockOffset.x));
  for (int i = 0; i < kBlocksAfterJump; ++i) CreateBlock();
}

void BlockSpawner::CreateBlock() {
  // 1. Template and spacing of the map.
  const MapStyle* style = Style();
  if (!style || !style->block) return;
  const gl::Vec3 offset = style->blockOffset;
  // 2. The copy, at its place in the row.
  // Laid in run coordinates, placed where the world's origin is now.
  const double x = static_cast<double>(offset.x) * block - scene().origin().x;
  gl::Object* made = scene().Instantiate(*style->block, {static_cast<float>(x), offset.y, offset.z}, 0);
  // 3. Dressed in the map's style.
  if (auto* dress = made->Get<Block>()) {
    auto entry = [](const std::vector<gl::Sprite>& v, int i) {
      return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : gl::Sprite{};
    };
    if (style->painted()) dress->AddSprites(entry(style->walls, blockWall_), entry(style->floors, blockFloor_), map_, *style);
    else dress->AddOnlyProps(map_, *style);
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
