// The look of one map's corridor: which block it lays and how far apart, the
// floor and wall pictures a run picks from, the props scattered over the
// block's prop spots, and whether the sky shows. The run scene lists one style
// per map, indexed by the map number (0 mansion, 1 laboratory, 2 cemetery,
// 3 caves).
//
// Easy to break: a style without floor and wall pictures means a block that
// brings its own art (the cemetery); its pieces are left as the template drew
// them, and no picture is drawn for the run.
#pragma once

#include <vector>

#include "platform/core/fields.h"

namespace game {

struct MapStyle {
  static void Describe(gl::RecordFields<MapStyle>& f) {
    f.Value("block", &MapStyle::block).Required();
    f.Value("blockOffset", &MapStyle::blockOffset);
    f.Value("floors", &MapStyle::floors);
    f.Value("walls", &MapStyle::walls);
    f.Value("props", &MapStyle::props);
    f.Value("propSpread", &MapStyle::propSpread);
    f.Value("showsSky", &MapStyle::showsSky);
  }

  bool painted() const { return !floors.empty() || !walls.empty(); }

  gl::TemplateRef block;        // the block template of the map
  gl::Vec3 blockOffset{};       // block n lies at (x * n, y, z)
  std::vector<gl::Sprite> floors, walls;  // one of each is picked per run
  std::vector<gl::TemplateRef> props;     // one at random per prop spot
  int propSpread = 0;           // a prop stands k units off its spot, k in [-spread, spread)
  bool showsSky = false;
};

}  // namespace game
