// Writes that belong together: a purchase and a move are each one commit, a
// purchase the store cannot keep is refused with the coins kept, and the menu
// tells the player when progress is not being kept.
#include <gtest/gtest.h>

#include <string>

#include "game/state/progress.h"
#include "game/ui/item_shop.h"
#include "game/ui/menu_manager.h"
#include "game/ui/owned_item.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

// A memory store that counts its commits and can refuse batches or report any status.
struct Ledger : gl::MemoryStore {
  // Hands back whatever text the test has set, so a test can play a store in trouble without
  // breaking one.
  std::string Status() const override { return status; }
  int commits = 0;
  bool refuse = false;
  std::string status = "ok";

 private:
  // A single-key write counts as one commit, so writing an item and the coins separately would
  // count 2 where one batch counts 1. This path does not look at refuse: only batches are turned
  // away.
  void Put(std::string_view key, std::int32_t value) override {
    ++commits;
    gl::MemoryStore::Put(key, value);
  }
  bool PutAll(const std::vector<gl::KeyValue>& writes) override {
    // Counted before the refusal, so a refused batch is still one commit. The shop test expects 1
    // in both of its rounds.
    ++commits;
    if (refuse) return false;
    return gl::MemoryStore::PutAll(writes);
  }
};

TEST(ProgressCommits, APurchaseAndAMoveAreOneCommitEach) {
  Ledger store;
  game::Progress p(store);
  store.SetInt(game::ItemOwnedKey(0), 5);
  // The seeding write above went through Put and was counted, so the count starts over here.
  store.commits = 0;
  // The second argument is the balance left after the purchase, not the price: Coins() reads 120
  // although the store held none. Slot 0 is taken by item 5, so item 9 lands in slot 1, which is
  // the result.
  EXPECT_EQ(p.Purchase(9, 120), 1);
  EXPECT_EQ(store.commits, 1);
  EXPECT_EQ(p.ItemInSlot(1), 9);
  EXPECT_EQ(p.Coins(), 120);
  store.commits = 0;
  // Moving into an empty slot is a swap with 0: item 9 goes to slot 17 and slot 1 is left empty.
  EXPECT_TRUE(p.SwapSlots(1, 17));
  EXPECT_EQ(store.commits, 1);
  EXPECT_EQ(p.ItemInSlot(17), 9);
  EXPECT_EQ(p.ItemInSlot(1), 0);
}

TEST(ProgressCommits, APurchaseOrMoveTheStoreRefusesChangesNothing) {
  struct Case {
    const char* what;
    int item;
    bool storeRefuses;
  };
  // The first three cases are refused by the rules while the store is willing. The last one is a
  // valid purchase that fails only because the batch is refused.
  const Case cases[] = {
      {"an id past the last item", testing_support::ShippedCount("items") + 1, false},
      {"no item", game::kNoItem, false},
      {"an item already owned", 5, false},
      {"a store that cannot keep it", 9, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Ledger store;
    // The item count has to be passed in, since it is what makes count + 1 an id out of range.
    game::Progress p(store, {.items = testing_support::ShippedCount("items")});
    store.SetInt(game::ItemOwnedKey(0), 5);
    store.SetInt("COINS", 400);
    store.refuse = c.storeRefuses;
    EXPECT_EQ(p.Purchase(c.item, 100), -1);
    // A purchase that went through would have left 100 here, so 400 shows that the coins were not
    // written apart from the item.
    EXPECT_EQ(p.Coins(), 400);
    EXPECT_EQ(p.ItemInSlot(0), 5);
    EXPECT_EQ(p.ItemInSlot(1), 0);
  }
  Ledger store;
  game::Progress p(store);
  store.SetInt(game::ItemOwnedKey(0), 5);
  store.refuse = true;
  EXPECT_FALSE(p.SwapSlots(0, 15));
  EXPECT_EQ(p.ItemInSlot(0), 5);
  EXPECT_EQ(p.ItemInSlot(15), 0);
}

struct Shop : GameFixture {
  // The engine reads and writes the ledger instead of the fixture's own store. This must happen
  // before a scene is loaded, and progress() of the base fixture still looks at t.store, so these
  // tests read the ledger directly.
  Shop() { t.engine.services().store = &ledger; }
  void Open() {
    ledger.SetInt("SHOULD_OPEN_SHOP", 1);
    // A failed ASSERT leaves only Open, not the test that called it.
    ASSERT_EQ(t.engine.LoadScene(0), "");
    Steps(1);
  }
  game::MenuManager& mm() { return *s().FindBehaviour<game::MenuManager>(); }
  void Buy(int id) {
    // An id with no entry in the list clicks nothing and reports nothing; the checks after the
    // call have to notice.
    for (gl::Object* c : mm().itemContent->children())
      if (auto* e = c->Get<game::ItemShop>(); e && e->id() == id) e->btn->Click();
    Steps(1);
  }
  int Plays(const std::string& clip) {
    int n = 0;
    for (auto& p : t.audio.plays) n += p.clip == clip;
    return n;
  }
  Ledger ledger;
};

TEST(ProgressCommits, APurchaseTheStoreCannotKeepIsRefusedAndTheCoinsStay) {
  for (bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "the store refuses" : "the store keeps it");
    Shop g;
    g.ledger.SetInt("COINS", 5000);
    g.Open();
    // Set after Open, with the commits and sounds cleared too, so that only the purchase is
    // refused and counted.
    g.ledger.refuse = refuse;
    g.ledger.commits = 0;
    g.t.audio.plays.clear();
    g.Buy(1);
    // The price comes from the loaded table, so the test holds when the table's prices change.
    const int price = game::FindItem(g.mm().items, 1)->price;
    EXPECT_EQ(g.ledger.commits, 1) << "the item and the coins in one commit";
    EXPECT_EQ(g.ledger.GetInt("COINS"), refuse ? 5000 : 5000 - price);
    EXPECT_EQ(g.text("Canvas/Coins"), std::to_string(refuse ? 5000 : 5000 - price));
    EXPECT_EQ(g.ledger.GetInt(game::ItemOwnedKey(0)), refuse ? 0 : 1);
    EXPECT_EQ(g.Plays("buy"), refuse ? 0 : 1);
    EXPECT_EQ(g.shown("Canvas/Message"), refuse);
    if (refuse) {
      EXPECT_NE(g.text("Canvas/Message/Text").find("coins are kept"), std::string::npos) << g.text("Canvas/Message/Text");
    }
    // The shop still shows what the store holds: an empty first slot when refused.
    g.ledger.refuse = false;
    // Loading the scene again builds the label anew from the store, so a figure left over on the
    // old screen cannot pass.
    g.Open();
    EXPECT_EQ(g.text("Canvas/Coins"), std::to_string(refuse ? 5000 : 5000 - price));
  }
}

TEST(ProgressCommits, TheMenuSaysWhenProgressIsNotKept) {
  struct Case {
    const char* status;
    bool told;
    const char* words;  // a word of what the player reads
  };
  const Case cases[] = {
      {"ok", false, ""},
      {"memory", true, "not saving"},
      {"readonly", true, "only be read"},
      {"failed-writes=3", true, "could not be saved"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    Shop g;
    g.ledger.status = c.status;
    g.Open();
    const std::string said = g.text("Canvas/SaveNotice/Text");
    EXPECT_EQ(!said.empty(), c.told) << said;
    // An empty word is found in any text, so for "ok" this line checks nothing and the one above
    // does the work.
    EXPECT_NE(said.find(c.words), std::string::npos) << said;
  }
  // A disk that fills while the menu is open is told then, and its mending too.
  Shop g;
  g.Open();
  EXPECT_EQ(g.text("Canvas/SaveNotice/Text"), "");
  g.ledger.status = "failed-writes=1";
  // The scene is not reloaded: one step is enough for the menu to notice the new status.
  g.Steps(1);
  EXPECT_NE(g.text("Canvas/SaveNotice/Text"), "");
  g.ledger.status = "ok";
  g.Steps(1);
  EXPECT_EQ(g.text("Canvas/SaveNotice/Text"), "");
}

}  // namespace
