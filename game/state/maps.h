// The maps a run can be played on: one table document ("tables/maps.json")
// that the menu and the run screen draw a map from and the run reads. A map
// number is its place in the table, from 0, and is stored under "MAP".
//
// Easy to break: every per-map list of the run scene (the blocks' map styles,
// the spawner's enemies) needs an entry for each map here, in the same order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/fields.h"

namespace game {

struct MapEntry {
  static void Describe(gl::RecordFields<MapEntry>& f);
  std::string name;
  bool reflection = false;  // the player's reflection shows on this map's floor
};

using MapTable = std::shared_ptr<const std::vector<MapEntry>>;

inline int MapCount(const MapTable& table) { return table ? static_cast<int>(table->size()) : 0; }

}  // namespace game

namespace gl {
template <>
struct Codec<game::MapTable> {
  // The name of a table document: "maps" is tables/maps.json.
  static MemberSetter<game::MapTable> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const game::MapTable&, StateHasher&) {}
  static Json Dump(const game::MapTable& m) { return m ? Json(static_cast<std::uint64_t>(m->size())) : Json(); }
};
}  // namespace gl
