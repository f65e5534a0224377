// Content is data: the shipped documents with one more item, one more map, one
// more boss and one more kind of trap added the way docs/architecture.md says,
// played headless. The shop offers and sells the new item and the store keeps
// it; the menu draws the new map and the run lays its blocks and sends its
// enemies; the director brings the new boss at a threshold, with its own
// tuning; the new trap is laid, wounds, and spares a player wearing its item.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/bosses/boss_manager.h"
#include "game/bosses/hunter_manager.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/trap_manager.h"
#include "game/ui/item_shop.h"
#include "game/ui/menu_manager.h"
#include "game/world/block_spawner.h"
#include "support/game_fixture.h"

namespace {

using nlohmann::json;
using testing_support::GameFixture;

constexpr int kNewBossHealth = 21;  // the new boss's own tuning: the Hunter's behaviour, more health

// Finds the first behaviour of a kind in a scene document, however deep.
json* BehaviourIn(json& objects, const std::string& type) {
  for (json& o : objects) {
    if (o.contains("behaviours"))
      for (json& b : o["behaviours"])
        if (b["type"] == type) return &b;
    if (o.contains("children"))
      if (json* found = BehaviourIn(o["children"], type)) return found;
  }
  return nullptr;
}

struct Content : GameFixture {
  explicit Content(std::uint64_t seed = 7) : GameFixture(seed) {
    auto& a = t.engine.assets();
    // 1. One more item, at the end of the item table: its id is its place.
    json items = json::parse(a.ReadText("tables/items.json"));
    newItem = static_cast<int>(items["items"].size()) + 1;
    items["items"].push_back({{"id", newItem},
                              {"name", "Frost Cloak"},
                              {"description", "Ice traps cannot freeze you."},
                              {"icon", "items/asbestos_boots"},
                              {"price", 120},
                              {"effect", "trap_immunity"}});
    a.AddDocument("tables/items.json", items.dump());
    // 2. One more map: its entry in the map table, its style and its enemies.
    json maps = json::parse(a.ReadText("tables/maps.json"));
    newMap = static_cast<int>(maps["maps"].size());
    maps["maps"].push_back({{"name", "crypt"}});
    a.AddDocument("tables/maps.json", maps.dump());
    json run = json::parse(a.ReadText("scenes/run.json"));
    json& styles = (*BehaviourIn(run["objects"], "BlockSpawner"))["mapStyles"];
    json crypt = styles[3];  // the caves' block with the mansion's floors and the cemetery's props
    crypt["floors"] = styles[0]["floors"];
    crypt["walls"] = styles[0]["walls"];
    crypt["props"] = styles[2]["props"];
    styles.push_back(crypt);
    json& spawner = *BehaviourIn(run["objects"], "EnemySpawner");
    json cryptEnemies = spawner["maps"][2];
    spawner["maps"].push_back(cryptEnemies);
    // 3. One more kind of trap: a template, immune to the new item, and its place in the spawner's list.
    json ice = json::parse(R"({"extends": "traps/base", "name": "Trap_ice",
      "override": {"TrapManager": {"trapType": "Ice"}, "Art > SpriteRenderer": {"picture": "traps/stone_idle1"}}})");
    ice["override"]["TrapManager"]["immunityItem"] = newItem;
    a.AddDocument("templates/traps/ice.json", ice.dump());
    spawner["traps"].push_back({{"trap", "traps/ice"}, {"point", "EnemySpawner/TrapPoints/Stone"}});
    // 4. One more boss: the Hunter's behaviour with other tuning, and its entry in the director's list.
    json pale = json::parse(R"({"extends": "bosses/hunter", "name": "PaleHunter",
      "override": {"HunterManager": {"rushFactor": 3}}})");
    pale["override"]["HunterManager"]["health"] = kNewBossHealth;
    a.AddDocument("templates/bosses/pale_hunter.json", pale.dump());
    json& bosses = (*BehaviourIn(run["objects"], "BossManager"))["bosses"];
    bosses.push_back({{"boss", "bosses/pale_hunter"}, {"spawnOffset", bosses[0]["spawnOffset"]}});
    a.AddDocument("scenes/run.json", run.dump());
  }
  int newItem = 0;  // the id of the item added
  int newMap = 0;   // the number of the map added
  game::MenuManager& mm() { return *s().FindBehaviour<game::MenuManager>(); }
  game::ItemShop* Offer(int id) {
    for (gl::Object* c : mm().itemContent->children())
      if (auto* e = c->Get<game::ItemShop>(); e && !c->destroyPending() && e->id() == id) return e;
    return nullptr;
  }
  void OpenMenu() {
    ASSERT_EQ(t.engine.LoadScene(0), "");
    Steps(1);
  }
};

TEST(Content, AnItemAddedAtTheEndOfTheTableIsOfferedSoldAndKept) {
  Content g;
  g.t.store.SetInt(game::keys::kCoins, 500);
  g.t.store.SetInt(game::keys::kShouldOpenShop, 1);
  g.OpenMenu();
  game::ItemShop* offer = g.Offer(g.newItem);
  ASSERT_NE(offer, nullptr) << "the shop does not offer the item added to the table";
  EXPECT_EQ(offer->name->text, "Frost Cloak");
  offer->btn->Click();
  g.Steps(1);
  EXPECT_EQ(g.progress().SlotOf(g.newItem), 0) << "the store does not keep the new item";
  EXPECT_EQ(g.t.store.GetInt(game::keys::kCoins), 500 - 120);
}

TEST(Content, AMapAddedToTheTableIsDrawnAndLaidWithItsOwnEnemies) {
  Content g;
  g.OpenMenu();
  // Play until the menu draws the new map; each play draws one of the table's maps.
  bool drawn = false;
  for (int play = 0; play < 200 && !drawn; ++play) {
    g.t.store.SetInt(game::keys::kMap, 0);
    g.mm().ActualPlay();  // the run loads at the end of the next step
    drawn = g.t.store.GetInt(game::keys::kMap) == g.newMap;
  }
  ASSERT_TRUE(drawn) << "the menu never draws the map added to the map table";
  g.Steps(2);
  ASSERT_EQ(g.s().buildIndex(), 1) << g.t.engine.LoadScene(1);
  auto& blocks = *g.s().FindBehaviour<game::BlockSpawner>();
  EXPECT_EQ(blocks.map(), g.newMap) << "the run does not lay the new map's blocks";
  EXPECT_EQ(blocks.Style(), &blocks.mapStyles.back());
  EXPECT_EQ(g.s().FindBehaviour<game::EnemySpawner>()->map(), g.newMap) << "the spawner does not send the new map's enemies";
}

TEST(Content, ABossAddedToTheDirectorsListComesAtAThresholdWithItsOwnTuning) {
  // Each seed draws one of the director's bosses at the first threshold.
  bool came = false;
  for (std::uint64_t seed = 1; seed <= 40 && !came; ++seed) {
    Content g(seed);
    g.StartRun();
    g.find("EnemySpawner").SetActive(false);
    g.monster().object().Translate({-5000, 0, 0});
    auto& director = *g.find("BossManager").Get<game::BossManager>();
    ASSERT_EQ(director.currentBoss(), nullptr);
    // Just past the first threshold.
    const gl::Vec3 p = g.player().object().Position();
    const double threshold = director.nextRound() * director.metresPerBoss * 3.0;
    g.player().object().SetPosition({static_cast<float>(threshold + 0.5 - g.s().origin().x), p.y, p.z});
    g.Steps(1);
    gl::Object* boss = director.currentBoss();
    ASSERT_NE(boss, nullptr) << "no boss at the threshold";
    if (boss->name() != "PaleHunter") continue;
    came = true;
    EXPECT_NE(boss->Get<game::HunterManager>(), nullptr) << "the new boss plays the Hunter's behaviour";
    EXPECT_EQ(boss->Get<game::BossFrame>()->health(), kNewBossHealth) << "the new boss's own tuning";
  }
  EXPECT_TRUE(came) << "the director never brings the boss added to its list";
}

TEST(Content, AKindOfTrapAddedToTheListIsLaidAndWoundsUnlessItsItemIsWorn) {
  for (bool worn : {false, true}) {
    SCOPED_TRACE(worn ? "the new item worn" : "no item");
    Content g;
    if (worn) g.t.store.SetInt(game::ItemOwnedKey(game::kFirstActiveSlot), g.newItem);
    // No enemies: the first round starts with the scene, so the run document says so.
    json run = json::parse(g.t.engine.assets().ReadText("scenes/run.json"));
    json& spawnerDoc = *BehaviourIn(run["objects"], "EnemySpawner");
    spawnerDoc["SPAWN_LONG_RANGES"] = false;
    spawnerDoc["SPAWN_MELEES"] = false;
    g.t.engine.assets().AddDocument("scenes/run.json", run.dump());
    g.StartRun();
    g.monster().object().Translate({-5000, 0, 0});
    // The player jumps every other trap: only the new kind is met.
    bool met = false;
    const int health = g.player().health();
    for (int step = 0; step < 60 * 600 && !met; ++step) {
      for (auto* trap : g.s().FindBehaviours<game::TrapManager>())
        if (trap->type != "Ice") g.s().Destroy(trap->object());
        else met |= trap->object().Position().x < g.player().object().Position().x - 1;
      g.Steps(1);
    }
    ASSERT_TRUE(met) << "the spawner never lays the trap added to its list";
    EXPECT_EQ(g.player().health(), worn ? health : health - 1) << "the new trap's wound";
    if (!worn) {
      EXPECT_EQ(g.player().lastHitSource(), "Ice");
    }
  }
}

}  // namespace
