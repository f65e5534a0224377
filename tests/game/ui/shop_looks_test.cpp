// What the shop shows before anything is pressed: an item too dear is greyed
// with its price, an owned one says so, every item reads as its own, and a
// link that could not open says so on screen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/state/progress.h"
#include "game/ui/item_shop.h"
#include "game/ui/menu_manager.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;
using Offer = game::ItemShop::Offer;

struct Shop : GameFixture {
  void Open() {
    t.store.SetInt(game::keys::kShouldOpenShop, 1);
    ASSERT_EQ(t.engine.LoadScene(0), "");
    Steps(1);
  }
  game::MenuManager& mm() { return *s().FindBehaviour<game::MenuManager>(); }
  // The entry as the player sees it: its page turned to, and a frame drawn
  // (entries off the page catch up with the coins when they are shown).
  game::ItemShop& Entry(int id) {
    for (gl::Object* c : mm().itemContent->children())
      if (auto* e = c->Get<game::ItemShop>(); e && !c->destroyPending() && e->id() == id) {
        for (int turns = 0; !c->activeInHierarchy() && turns < ItemCount(); ++turns) {
          find("Canvas/ShopPanel/Shop/Pages/Next").Get<gl::UiButton>()->Click();
          Steps(1);
        }
        EXPECT_TRUE(c->activeInHierarchy()) << "item " << id << " is on no page";
        return *e;
      }
    ADD_FAILURE() << "no entry for item " << id;
    return *mm().itemContent->children().front()->Get<game::ItemShop>();
  }
  int ItemCount() { return static_cast<int>(mm().itemContent->children().size()); }
  std::string Look(int id) { return Entry(id).btnImage->picture.name; }
  std::string message() { return shown("Canvas/Message") ? text("Canvas/Message/Text") : ""; }
};

TEST(ShopLooks, EachEntrySaysWhetherItCanBeBoughtAndChangesWithTheCoins) {
  Shop g;
  // Lucky Penny costs 200 and Gold Tooth 400; the Iron Helmet is owned already.
  g.progress().SetCoins(250);
  g.t.store.SetInt(game::ItemOwnedKey(3), 4);
  g.Open();
  struct Case {
    int id;
    Offer offer;
    const char* look;
    const char* price;
  } cases[] = {{2, Offer::ToBuy, "menu/buy", "200"},
               {1, Offer::TooDear, "menu/buy_poor", "400"},
               {4, Offer::Owned, "menu/owned", "OWNED"}};
  for (const Case& c : cases) {
    game::ItemShop& e = g.Entry(c.id);
    EXPECT_EQ(e.offer(), c.offer) << c.id;
    EXPECT_EQ(g.Look(c.id), c.look) << c.id;
    EXPECT_EQ(e.price_display->text, c.price) << c.id << ": a greyed item still shows its price";
    EXPECT_EQ(e.coinIcon->activeSelf(), c.offer != Offer::Owned) << c.id;
  }
  EXPECT_NE(g.Entry(1).price_display->color, g.Entry(2).price_display->color) << "the price of an item too dear is greyed";
  // Buying the penny leaves 50 coins: it is owned now and everything else is too dear.
  g.Entry(2).btn->Click();
  g.Steps(1);
  EXPECT_EQ(g.mm().coins(), 50);
  EXPECT_EQ(g.Entry(2).offer(), Offer::Owned);
  EXPECT_EQ(g.Entry(2).price_display->text, "OWNED");
  for (int id = 1; id <= g.ItemCount(); ++id)
    if (id != 2 && id != 4) {
      EXPECT_EQ(g.Entry(id).offer(), Offer::TooDear) << id;
    }
  // A greyed button still answers: it says why, as the shop always has.
  g.Entry(1).btn->Click();
  g.Steps(1);
  EXPECT_EQ(g.message(), "You don't have enough money!");
}

TEST(ShopLooks, TheDiscountDecidesWhatCanBeAfforded) {
  // Gold Tooth: 400, or 360 with the ledger worn. 380 coins reach it only then.
  for (bool worn : {false, true}) {
    Shop g;
    g.progress().SetCoins(380);
    g.t.store.SetInt(game::ItemOwnedKey(worn ? game::kFirstActiveSlot : 0), 13);
    g.Open();
    EXPECT_EQ(g.Entry(1).offer(), worn ? Offer::ToBuy : Offer::TooDear) << worn;
    EXPECT_EQ(g.Entry(1).price_display->text, worn ? "360" : "400");
  }
}

TEST(ShopLooks, EveryItemHasItsOwnDescription) {
  Shop g;
  g.Open();
  std::set<std::string> seen;
  ASSERT_GT(g.ItemCount(), 20);
  for (int id = 1; id <= g.ItemCount(); ++id) {
    const std::string d = g.Entry(id).descr->text;
    EXPECT_FALSE(d.empty()) << id;
    EXPECT_TRUE(seen.insert(d).second) << "item " << id << " reads like another: " << d;
  }
}

TEST(ShopLooks, ALinkThatCannotOpenSaysSoOnScreen) {
  struct Case {
    const char* button;
    std::string said;  // the start of what the screen says
  } cases[] = {{"Canvas/MainPanel/Support", "No mail program opened. Write to us at "},
               {"Canvas/MainPanel/Rate", "The store page could not be opened"}};
  for (const Case& c : cases) {
    Shop g;
    g.t.store.SetInt(game::keys::kShouldOpenShop, 0);
    ASSERT_EQ(g.t.engine.LoadScene(0), "");
    g.Steps(1);
    g.t.urls.failing = true;
    g.find(c.button).Get<gl::UiButton>()->Click();
    g.Steps(1);
    EXPECT_EQ(g.message().rfind(c.said, 0), 0u) << c.button << ": " << g.message();
    if (std::string(c.button).find("Support") != std::string::npos) {
      EXPECT_NE(g.message().find(g.mm().supportAddress), std::string::npos) << "the address to write to by hand";
    }
  }
  // A link that opens says nothing.
  Shop g;
  g.t.store.SetInt(game::keys::kShouldOpenShop, 0);
  ASSERT_EQ(g.t.engine.LoadScene(0), "");
  g.Steps(1);
  g.find("Canvas/MainPanel/Rate").Get<gl::UiButton>()->Click();
  g.Steps(2);
  EXPECT_EQ(g.message(), "");
  EXPECT_EQ(g.t.urls.opened.size(), 1u);
}

}  // namespace
