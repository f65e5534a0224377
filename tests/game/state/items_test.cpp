// The item table document that the run and the shop read: a bad entry is one
// message naming the table, the entry and the key, and the run reads its
// effects from the table, not from numbers of its own.
#include <gtest/gtest.h>

#include "support/run_fixture.h"

namespace {

using testing_support::RunFixture;

TEST(ItemTable, ABadEntryIsNamedByTableEntryAndKey) {
  struct Case {
    const char* items;
    const char* says;
  } cases[] = {
      {R"([{"id": 1, "name": "A", "description": "d", "price": 5, "effect": "fly"}])", "tables/items.json: items[0]: effect: no effect \"fly\""},
      {R"([{"id": 2, "name": "A", "description": "d", "price": 5, "effect": "health"}])", "tables/items.json: items[0].id: expected 1"},
      {R"([{"id": 1, "name": "A", "description": "d", "price": -5, "effect": "health"}])", "tables/items.json: items[0]: price: must lie between 0 and"},
      {R"([{"id": 1, "name": "A", "price": 5, "effect": "health"}])", "tables/items.json: items[0]: description: required"},
      {R"([{"id": 1, "name": "A", "description": "d", "price": 5, "effect": "health", "colour": 3}])", "items[0]: no field \"colour\""},
  };
  for (auto c : cases) {
    RunFixture f;
    f.t.engine.assets().AddDocument("tables/items.json", std::string(R"({"items": )") + c.items + "}");
    std::string error = f.t.engine.LoadScene(0);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find("PlayerManager.items"), std::string::npos) << error;
  }
}

TEST(ItemTable, TheRunAppliesWhatTheTableSays) {
  RunFixture f;
  // Item 1 made a health item in this table: the run follows the table.
  f.t.engine.assets().AddDocument("tables/items.json", R"({"items": [
    {"id": 1, "name": "Heart", "description": "d", "price": 5, "effect": "health", "amount": 2},
    {"id": 2, "name": "Gold", "description": "d", "price": 5, "effect": "money_bonus", "amount": 50}]})");
  f.Items({{15, 1}, {16, 2}, {17, 3}});  // 3 is not in this table: nothing
  f.Start();
  EXPECT_EQ(f.player().startingHealth(), 5);
  EXPECT_TRUE(f.ui().Percent50Money());
  EXPECT_FALSE(f.player().ImmuneTo(3));
}

}  // namespace
