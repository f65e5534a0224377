// The endless corridor: blocks of the run's map laid one after another to the
// right, each asking for the next when the player first reaches it, while the
// fifth newest goes. One floor and one wall picture are drawn for the whole run.
#pragma once

#include <vector>

#include "platform/core/fields.h"

namespace game {

class BlockSpawner : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<BlockSpawner>& f);
  void OnStart() override;

  // Lays the next block and lets the oldest of five go.
  void CreateBlock();

  // Scene-settable.
  gl::Vec3 block_offset{};
  gl::Vec3 block_offset_caves{};
  int block = 0;  // the number of the next block
  gl::TemplateRef block_prefab;
  gl::TemplateRef block_prefab_cemetry;
  gl::TemplateRef block_prefab_caves;
  std::vector<gl::Sprite> mansion_floor, mansion_wall;
  std::vector<gl::Sprite> lab_floor, lab_wall;
  std::vector<gl::Sprite> caves_floor, caves_wall;
  gl::Ref<gl::Object> sky;
  // The four most recent blocks, newest first; the scene gives four empty slots.
  std::vector<gl::Ref<gl::Object>> all_blocks;

  // Run state.
  int blockFloor = 0;
  int blockWall = 0;
  int map = 0;
};

}  // namespace game
