#include "game/state/items.h"

#include <array>
#include <cmath>
#include <utility>

namespace game {

namespace {

constexpr std::array<std::pair<const char*, ItemEffect>, 11> kEffects{{
    {"none", ItemEffect::None},
    {"money_bonus", ItemEffect::MoneyBonus},
    {"fire_trap_immunity", ItemEffect::FireTrapImmunity},
    {"stone_trap_immunity", ItemEffect::StoneTrapImmunity},
    {"tentacle_trap_immunity", ItemEffect::TentacleTrapImmunity},
    {"starting_speed", ItemEffect::StartingSpeed},
    {"first_hit_protection", ItemEffect::FirstHitProtection},
    {"health", ItemEffect::Health},
    {"shop_discount", ItemEffect::ShopDiscount},
    {"slow_monster", ItemEffect::SlowMonster},
    {"shooting_speed", ItemEffect::ShootingSpeed},
}};

[[noreturn]] void Fail(const std::string& m) { throw gl::DataError(m); }

std::string Text(const gl::Json& j, const char* key, const std::string& at) {
  if (!j.contains(key) || !j[key].is_string()) Fail(at + "." + key + ": expected text");
  return j[key].get<std::string>();
}

Item ParseItem(const gl::Json& j, int id, const std::string& at, gl::FieldContext& ctx) {
  if (!j.is_object()) Fail(at + ": expected an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k != "id" && k != "name" && k != "description" && k != "icon" && k != "price" && k != "effect" && k != "amount")
      Fail(at + ": unknown key \"" + k + "\"");
  }
  Item item;
  item.id = id;
  if (!j.contains("id") || !j["id"].is_number_integer() || j["id"].get<long long>() != id)
    Fail(at + ".id: expected " + std::to_string(id) + " (ids are the items' places in the table, from 1)");
  item.name = Text(j, "name", at);
  item.description = Text(j, "description", at);
  if (!j.contains("price") || !j["price"].is_number_integer() || j["price"].get<long long>() < 0 ||
      j["price"].get<long long>() > 1'000'000'000)
    Fail(at + ".price: expected a whole number of coins from 0");
  item.price = j["price"].get<int>();
  const std::string effect = Text(j, "effect", at);
  bool known = false;
  for (auto& [name, kind] : kEffects)
    if (effect == name) item.effect = kind, known = true;
  if (!known) Fail(at + ".effect: no effect \"" + effect + "\"");
  if (j.contains("amount")) {
    if (!j["amount"].is_number() || !std::isfinite(j["amount"].get<double>())) Fail(at + ".amount: expected a number");
    item.amount = j["amount"].get<float>();
  }
  try {
    gl::Codec<gl::Sprite>::Parse(j.contains("icon") ? j["icon"] : gl::Json(), ctx)(item.icon, nullptr);
  } catch (const gl::DataError& e) {
    Fail(at + ".icon: " + e.what());
  }
  return item;
}

}  // namespace

const Item* FindItem(const ItemTable& table, int id) {
  if (!table || id < 1 || id > static_cast<int>(table->size())) return nullptr;
  return &(*table)[static_cast<std::size_t>(id - 1)];
}

}  // namespace game

namespace gl {

MemberSetter<game::ItemTable> Codec<game::ItemTable>::Parse(const Json& j, FieldContext& ctx) {
  if (!j.is_string()) codec_detail::Fail("expected the name of a table document, got " + codec_detail::TypeName(j));
  if (!ctx.assets) codec_detail::Fail("no asset source to find the table");
  const std::string name = j.get<std::string>();
  auto doc = ctx.assets->TableDocument(name);
  const std::string file = "tables/" + name + ".json";
  if (!doc->is_object() || !doc->contains("items") || !(*doc)["items"].is_array())
    codec_detail::Fail(file + ": needs a list \"items\"");
  auto table = std::make_shared<std::vector<game::Item>>();
  int id = 1;
  for (auto& entry : (*doc)["items"]) {
    table->push_back(game::ParseItem(entry, id, file + ": items[" + std::to_string(id - 1) + "]", ctx));
    ++id;
  }
  game::ItemTable shared = std::move(table);
  return [shared](game::ItemTable& m, Object* const*) { m = shared; };
}

}  // namespace gl
