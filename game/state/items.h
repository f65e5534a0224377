// The shop's items and what each does in a run: one table document
// ("tables/items.json") that the run and the shop both read. An item id is its
// place in the table, 1 to 21; 0 is an empty inventory slot.
//
// Easy to break: ids are stored in the inventory slots of saves, so an item
// keeps its id for ever; new items go at the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/fields.h"

namespace game {

// What an active item changes when a run starts.
enum class ItemEffect {
  None,
  MoneyBonus,          // amount: per cent more on every coin pick-up; distinct bonuses add up
  TrapImmunity,        // the traps that name this item do the player no harm
  StartingSpeed,       // amount: factor on the starting speed; several compound
  FirstHitProtection,
  Health,              // amount: more starting health; several add up
  ShopDiscount,        // amount: per cent off in the shop; nothing in a run
  SlowMonster,         // amount: the monster's speed factor
  ShootingSpeed,       // amount: factor on every shot cooldown; the highest slot counts
};

struct Item {
  static void Describe(gl::RecordFields<Item>& f);
  int id = 0;
  std::string name;
  std::string description;
  gl::Sprite icon;
  int price = 0;
  ItemEffect effect = ItemEffect::None;
  float amount = 0;
};

using ItemTable = std::shared_ptr<const std::vector<Item>>;

// The entry of an id, or null for 0 and ids the table does not have.
const Item* FindItem(const ItemTable& table, int id);

}  // namespace game

namespace gl {
template <>
struct Codec<game::ItemEffect> {
  static MemberSetter<game::ItemEffect> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const game::ItemEffect& m, StateHasher& h) { h.Add(static_cast<int>(m)); }
  static Json Dump(const game::ItemEffect& m);
};

template <>
struct Codec<game::ItemTable> {
  // The name of a table document: "items" is tables/items.json.
  static MemberSetter<game::ItemTable> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const game::ItemTable&, StateHasher&) {}
  static Json Dump(const game::ItemTable& m) { return m ? Json(static_cast<std::uint64_t>(m->size())) : Json(); }
};
}  // namespace gl
