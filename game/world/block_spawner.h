// The endless corridor: blocks of the run's map laid one after another to the
// right, each asking for the next when the player first reaches it, while the
// fifth newest goes. One floor and one wall picture are drawn for the whole run.
//
// Easy to break: everything that differs between maps is in `mapStyles`, one
// entry per map number. Code that asks "which map is this?" belongs in the data.
#pragma once

#include <vector>

#include "game/world/map_style.h"
#include "platform/core/fields.h"

namespace game {

class BlockSpawner : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<BlockSpawner>& f);
  void OnCreated() override;
  void OnStart() override;

  // Lays the next block and lets the oldest of five go.
  void CreateBlock();
  // Lays the corridor anew around a run x the player was put at.
  void LayAt(double runX);

  // The run's map, and its pictures as indices into the style's lists.
  int map() const { return map_; }
  int blockFloor() const { return blockFloor_; }
  int blockWall() const { return blockWall_; }
  // The style of the run's map, or null when the scene has none for it.
  const MapStyle* Style() const;

  // Scene-settable.
  int block = 0;  // the number of the next block
  std::vector<MapStyle> mapStyles;  // by map number
  gl::Ref<gl::Object> sky;
  // The four most recent blocks, newest first; the scene gives four empty slots.
  std::vector<gl::Ref<gl::Object>> all_blocks;

 private:
  int blockFloor_ = 0;
  int blockWall_ = 0;
  int map_ = 0;
};

}  // namespace game
