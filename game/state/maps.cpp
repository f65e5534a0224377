/*
 * Loads the map table from its JSON document into one constant shared list. Entries carry no id:
 * their order in the document is the map number, so moving one changes which map a stored number
 * means.
 */
#include "game/state/maps.h"

namespace game {

void MapEntry::Describe(gl::RecordFields<MapEntry>& f) {
  f.Value("name", &MapEntry::name).Required();
  f.Value("reflection", &MapEntry::reflection);
}

}  // namespace game

namespace gl {

MemberSetter<game::MapTable> Codec<game::MapTable>::Parse(const Json& j, FieldContext& ctx) {
  if (!j.is_string()) codec_detail::Fail("expected the name of a table document, got " + codec_detail::TypeName(j));
  if (!ctx.assets) codec_detail::Fail("no asset source to find the table");
  const std::string name = j.get<std::string>();
  auto doc = ctx.assets->TableDocument(name);
  const std::string file = "tables/" + name + ".json";
  // An empty list is refused because Progress::Map falls back to map 0, which must therefore
  // exist.
  if (!doc->is_object() || !doc->contains("maps") || !(*doc)["maps"].is_array() || (*doc)["maps"].empty())
    codec_detail::Fail(file + ": needs a list \"maps\" of at least one map");
  auto table = std::make_shared<std::vector<game::MapEntry>>();
  for (const Json& entry : (*doc)["maps"]) {
    game::MapEntry map;
    try {
      Codec<game::MapEntry>::Parse(entry, ctx)(map, nullptr);
    } catch (const DataError& e) {
      // Maps read so far, which is the failing entry's index from 0.
      codec_detail::Fail(file + ": maps[" + std::to_string(table->size()) + "]: " + e.what());
    }
    table->push_back(std::move(map));
  }
  game::MapTable shared = std::move(table);
  return [shared](game::MapTable& m, Object* const*) { m = shared; };
}

}  // namespace gl
