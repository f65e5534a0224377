/*
 * Loads the item table from its JSON document and finds items in it by id. The table's codec reads
 * each entry through the fields Describe lists, checks that ids run from 1 without gaps, and hands
 * out one constant shared list. FindItem relies on that order to index instead of searching.
 */
#include "game/state/items.h"

#include <array>
#include <cmath>
#include <utility>

namespace game {

namespace {

// Parse and Dump both read this table. A new effect needs a row and a higher count: without the
// row its name is refused and it dumps as null.
constexpr std::array<std::pair<const char*, ItemEffect>, 9> kEffects{{
    {"none", ItemEffect::None},
    {"money_bonus", ItemEffect::MoneyBonus},
    {"trap_immunity", ItemEffect::TrapImmunity},
    {"starting_speed", ItemEffect::StartingSpeed},
    {"first_hit_protection", ItemEffect::FirstHitProtection},
    {"health", ItemEffect::Health},
    {"shop_discount", ItemEffect::ShopDiscount},
    {"slow_monster", ItemEffect::SlowMonster},
    {"shooting_speed", ItemEffect::ShootingSpeed},
}};

[[noreturn]] void Fail(const std::string& m) { throw gl::DataError(m); }

}  // namespace

// Icon and amount may be left out, as some effects have no use for a number.
void Item::Describe(gl::RecordFields<Item>& f) {
  f.Value("id", &Item::id).Required();
  f.Value("name", &Item::name).Required();
  f.Value("description", &Item::description).Required();
  f.Value("icon", &Item::icon);
  f.Value("price", &Item::price).Required().Range(0, 1000000);
  f.Value("effect", &Item::effect).Required();
  // Per cents, factors and hearts alike: more than 100 is no item, and over 100 % off would pay the buyer.
  f.Value("amount", &Item::amount).Range(0, 100);
}

// Ids start at 1 and places at 0, so id 5 is entry 4. The pointer leads into the shared list and
// is good only while some copy of the table is held.
const Item* FindItem(const ItemTable& table, int id) {
  if (!table || id < 1 || id > static_cast<int>(table->size())) return nullptr;
  return &(*table)[static_cast<std::size_t>(id - 1)];
}

}  // namespace game

namespace gl {

MemberSetter<game::ItemEffect> Codec<game::ItemEffect>::Parse(const Json& j, FieldContext&) {
  if (!j.is_string()) codec_detail::Fail("expected the name of an effect, got " + codec_detail::TypeName(j));
  // The effect is copied into the returned setter, which runs after this loop is over.
  for (auto& [name, kind] : game::kEffects)
    if (j.get<std::string>() == name) return [kind = kind](game::ItemEffect& m, Object* const*) { m = kind; };
  codec_detail::Fail("no effect \"" + j.get<std::string>() + "\"");
}

Json Codec<game::ItemEffect>::Dump(const game::ItemEffect& m) {
  for (auto& [name, kind] : game::kEffects)
    if (m == kind) return name;
  return nullptr;
}

MemberSetter<game::ItemTable> Codec<game::ItemTable>::Parse(const Json& j, FieldContext& ctx) {
  if (!j.is_string()) codec_detail::Fail("expected the name of a table document, got " + codec_detail::TypeName(j));
  if (!ctx.assets) codec_detail::Fail("no asset source to find the table");
  const std::string name = j.get<std::string>();
  auto doc = ctx.assets->TableDocument(name);
  const std::string file = "tables/" + name + ".json";
  // An empty list passes; FindItem then returns null for every id.
  if (!doc->is_object() || !doc->contains("items") || !(*doc)["items"].is_array())
    codec_detail::Fail(file + ": needs a list \"items\"");
  auto table = std::make_shared<std::vector<game::Item>>();
  for (const Json& entry : (*doc)["items"]) {
    const std::string at = file + ": items[" + std::to_string(table->size()) + "]";
    game::Item item;
    try {
      Codec<game::Item>::Parse(entry, ctx)(item, nullptr);
    } catch (const DataError& e) {
      // Thrown again with the entry's place in front, so the message tells which item of the file
      // is wrong.
      game::Fail(at + ": " + e.what());
    }
    // Saves hold ids, so an id is the item's place in the table, for ever.
    const int id = static_cast<int>(table->size()) + 1;
    // If the third entry were removed, the next would arrive with id 4 where 3 is expected, and
    // loading stops.
    if (item.id != id) game::Fail(at + ".id: expected " + std::to_string(id) + " (ids are the items' places in the table, from 1)");
    if (item.price < 0) game::Fail(at + ".price: expected a whole number of coins from 0");
    table->push_back(std::move(item));
  }
  game::ItemTable shared = std::move(table);
  return [shared](game::ItemTable& m, Object* const*) { m = shared; };
}

}  // namespace gl
