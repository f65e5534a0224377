// The shipped menu scene as a player meets it: the first launch, the switches,
// the portraits and their lock messages, the shop's prices and purchases, moves
// between slots, the shop flag and the support mail.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/ui/item_shop.h"
#include "game/ui/menu_manager.h"
#include "game/ui/owned_item.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

// Path prefixes that take a slot number straight after them. The active row's objects count from 0
// again, so a store slot number needs shifting before it fits kActive.
constexpr const char* kStorage = "Canvas/ShopPanel/Inventory/Storage/Slot";
constexpr const char* kActive = "Canvas/ShopPanel/Inventory/Active/Slot";

// Drives the shipped menu by clicking its real buttons, then reads the results from the store, the
// audio list and the scene. Helpers look objects up at each call and hold no pointers, because a
// test may call Open again and work with a newly loaded scene. Values a test puts in the store
// before Open are what the menu starts from.
struct Menu : GameFixture {
  void Open() {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(t.engine.LoadScene(0), "");
    Steps(1);
  }
  game::MenuManager& mm() { return *s().FindBehaviour<game::MenuManager>(); }
  void Press(const std::string& path) {
    find(path).Get<gl::UiButton>()->Click();
    Steps(1);
  }
  // The slot object of slot n and the entry it shows now.
  gl::Object& SlotObject(int n) {
    // Slot numbers run through storage and on into the active row. With the first active slot at
    // 15, slot 17 is the object Active/Slot2.
    return find(n < game::kFirstActiveSlot ? kStorage + std::to_string(n) : kActive + std::to_string(n - game::kFirstActiveSlot));
  }
  // Searches the children by component, as a slot can also hold the selection marker and an entry
  // already waiting to be destroyed. Returns null if no live entry is found. A second live entry
  // fails the test but does not stop it.
  game::OwnedItem* Entry(int n) {
    game::OwnedItem* shown = nullptr;
    for (gl::Object* c : SlotObject(n).children())
      if (auto* e = c->Get<game::OwnedItem>(); e && !c->destroyPending()) {
        EXPECT_EQ(shown, nullptr) << "slot " << n << " shows two entries";
        shown = e;
      }
    return shown;
  }
  // The slot must show an entry, as the result is used without a null check. An empty slot meets
  // this too: it shows an entry with id 0.
  void TapSlot(int n) {
    Entry(n)->button->Click();
    Steps(1);
  }
  // The shop's entries, shown or not.
  std::vector<game::ItemShop*> Offers() {
    // Includes entries on pages not turned to, so a caller that wants only what the player sees
    // must check the active state itself.
    std::vector<game::ItemShop*> out;
    for (gl::Object* c : mm().itemContent->children())
      if (auto* e = c->Get<game::ItemShop>(); e && !c->destroyPending()) out.push_back(e);
    return out;
  }
  // Null for an id the shop does not hold; Buy and the tests use the result unchecked.
  game::ItemShop* Offer(int id) {
    for (auto* e : Offers())
      if (e->id() == id) return e;
    return nullptr;
  }
  // Clicks the entry's button directly, so no page has to be turned first: items 8, 9 and 14 are
  // bought this way although the first page ends at 7.
  void Buy(int id) {
    Offer(id)->btn->Click();
    Steps(1);
  }
  int Stored(int slot) { return t.store.GetInt(game::ItemOwnedKey(slot)); }
  // Counts since the list was last cleared, so tests that set things up with taps clear it before
  // the step they measure.
  int Plays(const std::string& clip) {
    int n = 0;
    for (auto& p : t.audio.plays) n += p.clip == clip;
    return n;
  }
  // A hidden message reads as an empty string, which lets one comparison check both that nothing
  // shows and what is said.
  std::string message() { return shown("Canvas/Message") ? text("Canvas/Message/Text") : ""; }
  // The table's price before any discount.
  int Price(int id) { return game::FindItem(mm().items, id)->price; }
};

TEST(Menu, AnEmptyStoreStartsAsTheFirstLaunch) {
  Menu g;
  g.Open();
  EXPECT_EQ(g.text("Canvas/Coins"), "0");
  EXPECT_EQ(g.t.store.GetInt("UNLOCKED_CHARACTER_0"), 1);
  EXPECT_TRUE(g.shown("Canvas/MainPanel/Characters/Detective/Outline"));
  EXPECT_FALSE(g.shown("Canvas/MainPanel/Characters/Professor/Outline"));
  EXPECT_FALSE(g.shown("Canvas/MainPanel/Characters/Witch/Outline"));
  EXPECT_EQ(g.find("Canvas/MainPanel/Characters/Professor").Get<gl::UiImage>()->picture.name, "menu/portrait_professor_locked");
  EXPECT_EQ(g.find("Canvas/MainPanel/Characters/Detective").Get<gl::UiImage>()->picture.name, "menu/portrait_detective");
  for (int n = 0; n < game::kSlotCount; ++n) {
    ASSERT_NE(g.Entry(n), nullptr) << n;
    // Id 0 stands for an empty slot, which still has an entry with a picture and a button, so it
    // can be tapped as a target for a move.
    EXPECT_EQ(g.Entry(n)->id(), 0);
    EXPECT_EQ(g.Entry(n)->icon->picture.name, "items/empty");
  }
  EXPECT_EQ(g.find("Canvas/Sound").Get<gl::UiImage>()->picture.name, "menu/sound_on");
  EXPECT_EQ(g.find("Canvas/Music").Get<gl::UiImage>()->picture.name, "menu/music_on");
  EXPECT_TRUE(g.shown("Canvas/MainPanel"));
  EXPECT_FALSE(g.shown("Canvas/ShopPanel"));
  EXPECT_FALSE(g.shown("Canvas/Message"));
  EXPECT_EQ(g.mm().selected_item(), -1);
  // The shop holds the table's items, in id order, a page at a time.
  EXPECT_EQ(static_cast<int>(g.Offers().size()), testing_support::ShippedCount("items"));
  int shown = 0;
  for (auto* e : g.Offers()) {
    // activeSelf, not activeInHierarchy: the shop panel is closed here, so nothing inside it is
    // active in the hierarchy, yet the paging has already set the entries' own flags.
    shown += e->object().activeSelf();
    EXPECT_EQ(e->object().activeSelf(), e->id() <= 7) << "the first page: items 1 to 7";
  }
  EXPECT_EQ(shown, 7);
  EXPECT_EQ(g.Offer(13)->name->text, "Haggler's Ledger");
  EXPECT_EQ(g.Offer(13)->icon->picture.name, "items/hagglers_ledger");
  EXPECT_EQ(g.s().FindBehaviour<game::MenuManager>()->devCoinsButton.get(), nullptr)
      << "the coins button waits for development aids, in every build";
}

TEST(Menu, DevelopmentAidsKeepTheCoinsButtonInEveryBuild) {
  Menu g;
  // Set before Open, since the menu has already settled whether the button exists by the time Open
  // returns.
  g.t.engine.services().developmentAids = true;
  g.Open();
  ASSERT_NE(g.mm().devCoinsButton.get(), nullptr);
  const int before = g.mm().coins();
  g.Press("Canvas/DevCoins");
  EXPECT_EQ(g.mm().coins(), before + 1000);
}

TEST(Menu, SwitchesShowTheirStateAndStoreOnlyZeroOrOne) {
  struct Case {
    int stored;
    const char* picture;
    bool tinted;
  } cases[] = {{0, "menu/sound_on", false}, {1, "menu/sound_off", true}, {7, "menu/sound_off", true}, {-3, "menu/sound_off", true}};
  for (const Case& c : cases) {
    Menu g;
    g.t.store.SetInt("SOUND", c.stored);
    g.Open();
    auto* image = g.find("Canvas/Sound").Get<gl::UiImage>();
    EXPECT_EQ(image->picture.name, c.picture) << c.stored;
    EXPECT_EQ(image->tint == g.mm().offColor, c.tinted) << c.stored;
    // Any stored value but 0 is off, shown muted; a toggle writes the other of 0 and 1.
    g.Press("Canvas/Sound");
    // Stored 7 counts as off, so the first toggle writes 0 and the second writes 1. Stored 0 goes
    // to 1 and back to 0. The odd value never returns.
    EXPECT_EQ(g.t.store.GetInt("SOUND"), c.tinted ? 0 : 1) << c.stored;
    g.Press("Canvas/Sound");
    EXPECT_EQ(g.t.store.GetInt("SOUND"), c.tinted ? 1 : 0) << c.stored;
  }
  // A fresh menu, so the SOUND key has not been touched by the loop's cases.
  Menu g;
  g.Open();
  g.Press("Canvas/Music");
  EXPECT_EQ(g.t.store.GetInt("MUSIC"), 1);
  EXPECT_EQ(g.find("Canvas/Music").Get<gl::UiImage>()->picture.name, "menu/music_off");
  EXPECT_EQ(g.t.store.GetInt("SOUND"), 0) << "each switch has its own key";
  EXPECT_EQ(g.Plays("click"), 0) << "the switches make no click";
}

TEST(Menu, LockMessagesLastTwoAndAHalfSecondsAndAreNotReplaced) {
  Menu g;
  g.Open();
  g.Press("Canvas/MainPanel/Characters/Professor");
  const std::string lab = "Reach 400m in the laboratory with the Detective to unlock the Professor!";
  EXPECT_EQ(g.message(), lab);
  EXPECT_EQ(g.t.store.GetInt("SELECTED_CHARACTER"), 0);
  g.Seconds(1.0);
  // This tap must neither change the text nor restart the clock. A restart at 1.0 s would keep the
  // message up until about 3.5 s, and the check at 2.6 s would fail.
  g.Press("Canvas/MainPanel/Characters/Witch");  // while the Professor's message shows
  EXPECT_EQ(g.message(), lab);
  g.Seconds(1.3);  // 2.3 s in
  EXPECT_EQ(g.message(), lab);
  g.Seconds(0.3);  // 2.6 s in
  EXPECT_EQ(g.message(), "");
  g.Press("Canvas/MainPanel/Characters/Witch");
  EXPECT_EQ(g.message(), "Reach 400m in the cemetery with the Professor to unlock the Witch!");
  // The tap that was refused a message in the middle counts as well.
  EXPECT_EQ(g.Plays("click"), 3) << "every tap on a portrait clicks";
}

TEST(Menu, PickingAnUnlockedCharacterMovesTheOutline) {
  Menu g;
  g.progress().Unlock(game::kProfessor);
  // Written straight to the store, past any check on picking, to show that the menu tests the lock
  // when it reads the selection.
  g.t.store.SetInt("SELECTED_CHARACTER", game::kWitch);  // locked: read as the Detective
  g.Open();
  EXPECT_TRUE(g.shown("Canvas/MainPanel/Characters/Detective/Outline"));
  EXPECT_FALSE(g.shown("Canvas/MainPanel/Characters/Witch/Outline"));
  g.Press("Canvas/MainPanel/Characters/Professor");
  g.Steps(1);
  EXPECT_EQ(g.t.store.GetInt("SELECTED_CHARACTER"), game::kProfessor);
  EXPECT_TRUE(g.shown("Canvas/MainPanel/Characters/Professor/Outline"));
  EXPECT_FALSE(g.shown("Canvas/MainPanel/Characters/Detective/Outline"));
  EXPECT_EQ(g.message(), "");
}

// The discount depends on where item 13 lies: in storage it does nothing, in the first or the last
// active slot it works.
TEST(Menu, PricesWithAndWithoutTheDiscountItemActive) {
  struct Case {
    int slotOf13;  // -1: not owned
    bool discounted;
  } cases[] = {{-1, false}, {3, false}, {game::kFirstActiveSlot, true}, {game::kLastActiveSlot, true}};
  for (const Case& c : cases) {
    Menu g;
    if (c.slotOf13 >= 0) g.t.store.SetInt(game::ItemOwnedKey(c.slotOf13), 13);
    g.t.store.SetInt("SHOULD_OPEN_SHOP", 1);
    g.Open();
    int checked = 0;
    const int items = testing_support::ShippedCount("items"), perPage = g.mm().shopPageSize;
    // The page count rounds up: 22 items at 7 a page give (22 + 6) / 7 = 4 pages. Next is pressed
    // after each page's checks, so the entries are read only while their own page shows.
    for (int page = 0; page < (items + perPage - 1) / perPage; ++page, g.Press("Canvas/ShopPanel/Shop/Pages/Next"))
      for (auto* e : g.Offers()) {
        if (!e->object().activeInHierarchy()) continue;
        const int price = g.Price(e->id());
        // The same arithmetic the shop must use: multiply as float, then cut. Working it in double
        // can give a figure one coin lower.
        const int shown = c.discounted ? static_cast<int>(static_cast<float>(price) * 0.9f) : price;
        const bool owned = e->id() == 13 && c.slotOf13 >= 0;
        EXPECT_EQ(e->price_display->text, owned ? std::string("OWNED") : std::to_string(shown)) << "item " << e->id() << ", 13 in slot " << c.slotOf13;
        ++checked;
      }
    // Guards against a pass with nothing compared: the pages together must have shown as many
    // entries as the table has items.
    EXPECT_EQ(checked, items);
    // The figures worked in single precision and cut toward zero.
    EXPECT_EQ(g.mm().Charge(105, g.mm().CountDiscounts()), c.discounted ? 94 : 105);
    // 0.9f lies slightly below 0.9, but the product rounds to exactly 9 in single precision. In
    // double it would stay under 9 and be cut to 8.
    EXPECT_EQ(g.mm().Charge(10, g.mm().CountDiscounts()), c.discounted ? 9 : 10);
  }
}

TEST(Menu, PurchasesAndTheirRefusals) {
  enum Setup { Nothing, OwnedInStorage, OwnedActive, StorageFull };
  struct Case {
    const char* what;
    Setup setup;
    // Added to the item's price to give the coins held: 0 is just enough, -1 is one short.
    int coinsLessPrice;
    bool bought;
    const char* message;
  } cases[] = {
      {"coins equal to the price", Nothing, 0, true, ""},
      {"already in storage", OwnedInStorage, 500, false, "You already own this item!"},
      {"already in an active slot", OwnedActive, 500, false, "You already own this item!"},
      {"one coin short", Nothing, -1, false, "You don't have enough money!"},
      {"storage full, active slots empty", StorageFull, 500, false, "Your storage is full! Move an item out first."},
  };
  const int id = 9;
  for (const Case& c : cases) {
    Menu g;
    if (c.setup == OwnedInStorage) g.t.store.SetInt(game::ItemOwnedKey(6), id);
    if (c.setup == OwnedActive) g.t.store.SetInt(game::ItemOwnedKey(17), id);
    // Fills storage with items other than 9, so the refusal is for space and not for ownership.
    // Slots 0 to 7 get items 1 to 8, and slot 8 skips to item 10.
    if (c.setup == StorageFull)
      for (int s = 0; s <= game::kLastStorageSlot; ++s) g.t.store.SetInt(game::ItemOwnedKey(s), s + 1 < id ? s + 1 : s + 2);
    g.t.store.SetInt("SHOULD_OPEN_SHOP", 1);
    // Opened twice: the price can be read only from a loaded menu, and the coins worked out from
    // it must be in the store before the menu that sells the item loads.
    g.Open();
    const int coins = g.Price(id) + c.coinsLessPrice;
    g.t.store.SetInt("COINS", coins);
    g.Open();
    g.t.audio.plays.clear();
    g.Buy(id);
    EXPECT_EQ(g.message(), c.message) << c.what;
    EXPECT_EQ(g.Plays("buy"), c.bought ? 1 : 0) << c.what << ": only a purchase sounds like one";
    EXPECT_EQ(g.Plays("click"), c.bought ? 0 : 1) << c.what;
    EXPECT_EQ(g.t.store.GetInt("COINS"), c.bought ? 0 : coins) << c.what;
    EXPECT_EQ(g.text("Canvas/Coins"), std::to_string(c.bought ? 0 : coins)) << c.what;
    // A purchase lands in the first storage slot, free in that case. With storage full, slot 0
    // keeps the item 1 it was filled with; otherwise it stays empty.
    EXPECT_EQ(g.Stored(0), c.bought ? id : c.setup == StorageFull ? 1 : 0) << c.what;
    int held = 0;
    // Counts over storage and active slots alike, so a second copy of an owned item would show
    // wherever it landed.
    for (int s = 0; s < game::kSlotCount; ++s) held += g.Stored(s) == id;
    EXPECT_EQ(held, c.bought || c.setup == OwnedInStorage || c.setup == OwnedActive ? 1 : 0) << c.what;
    if (c.bought) {
      EXPECT_EQ(g.Entry(0)->icon->picture.name, "items/red_heart");
    }
    bool logged = false;
    for (auto& l : g.t.log.lines) logged |= l == "INVENTORY FULL";
    // With storage full the purchase is refused even though the active slots are free; it does not
    // spill over into them.
    EXPECT_EQ(logged, c.setup == StorageFull) << c.what;
  }
}

// Shop refusals replace one another at once, unlike the lock messages on the portraits, which hold
// until their time is up.
TEST(Menu, ARefusalSaysWhyEvenWhileAnotherShopMessageShows) {
  Menu g;
  g.t.store.SetInt(game::ItemOwnedKey(2), 4);
  g.Open();
  g.Buy(4);
  EXPECT_EQ(g.message(), "You already own this item!");
  g.Buy(14);  // 600 coins, with none
  EXPECT_EQ(g.message(), "You don't have enough money!");
}

TEST(Menu, ADiscountedPurchaseChargesTheFigureShown) {
  Menu g;
  g.t.store.SetInt(game::ItemOwnedKey(16), 13);
  // 400 * 0.9f rounds to exactly 360 in single precision; in double it falls just short and would
  // be cut to 359. The player holds exactly this sum, so a charge that differs from the label
  // would either be refused or leave coins over.
  const int charged = static_cast<int>(static_cast<float>(400) * 0.9f);  // item 1, priced 400
  ASSERT_EQ(charged, 360);
  g.t.store.SetInt("COINS", charged);
  g.Open();
  g.Steps(1);
  EXPECT_EQ(g.Offer(1)->price_display->text, "360");
  g.Buy(1);
  EXPECT_EQ(g.Stored(0), 1);
  EXPECT_EQ(g.t.store.GetInt("COINS"), 0);
}

// The first tap selects, the second swaps the two slots' contents, with 0 for an empty one. The
// sound follows the direction: into the active row, out of it, or a plain click within one row,
// whether or not the target is full.
TEST(Menu, MovesBetweenSlots) {
  struct Case {
    const char* what;
    int from, to;
    int fromItem, toItem;
    const char* sound;
  } cases[] = {
      {"storage to an empty active slot", 2, 15, 7, 0, "put_in"},
      {"active to an empty storage slot", 18, 4, 11, 0, "take_off"},
      {"storage to storage, both full", 1, 9, 3, 8, "click"},
      {"active to active, both full", 15, 19, 13, 21, "click"},
      {"storage to a full active slot", 0, 16, 5, 6, "put_in"},
  };
  for (const Case& c : cases) {
    Menu g;
    g.t.store.SetInt(game::ItemOwnedKey(c.from), c.fromItem);
    g.t.store.SetInt(game::ItemOwnedKey(c.to), c.toItem);
    g.t.store.SetInt("SHOULD_OPEN_SHOP", 1);
    g.Open();
    g.TapSlot(c.from);
    EXPECT_EQ(g.mm().selected_item(), c.from) << c.what;
    EXPECT_EQ(g.SlotObject(c.from).GetChild(0)->name(), "Marker") << c.what;
    EXPECT_TRUE(g.SlotObject(c.from).GetChild(0)->activeInHierarchy()) << c.what;
    EXPECT_EQ(g.text("Canvas/ShopPanel/Inventory/Description"), g.mm().DescrOf(c.fromItem)) << c.what;
    // The selecting tap makes a sound of its own, so it is cleared to count the move's sound
    // alone.
    g.t.audio.plays.clear();
    g.TapSlot(c.to);
    EXPECT_EQ(g.Stored(c.from), c.toItem) << c.what;
    EXPECT_EQ(g.Stored(c.to), c.fromItem) << c.what;
    // The store and the screen are checked separately, since a move has to change both.
    EXPECT_EQ(g.Entry(c.from)->id(), c.toItem) << c.what;
    EXPECT_EQ(g.Entry(c.to)->id(), c.fromItem) << c.what;
    EXPECT_EQ(g.Plays(c.sound), 1) << c.what;
    EXPECT_EQ(g.mm().selected_item(), -1) << c.what;
    EXPECT_EQ(g.text("Canvas/ShopPanel/Inventory/Description"), "") << c.what;
  }
}

TEST(Menu, EmptySlotsOnlyMoveTheSelectionAndTheSameSlotDeselects) {
  Menu g;
  g.t.store.SetInt("SHOULD_OPEN_SHOP", 1);
  g.Open();
  // Nothing is held here, yet the tap still selects the slot, and that first selection clicks.
  g.TapSlot(3);
  EXPECT_EQ(g.Plays("click"), 1);
  g.TapSlot(17);
  EXPECT_EQ(g.mm().selected_item(), 17);
  EXPECT_EQ(g.Plays("click"), 1) << "moving the selection between empty slots is silent";
  EXPECT_EQ(g.Plays("put_in"), 0);
  // There is one marker, moved under whichever slot is selected, and switched off when the
  // selection ends.
  EXPECT_EQ(g.mm().selected_icon->parent(), &g.SlotObject(17));
  g.TapSlot(17);
  EXPECT_EQ(g.mm().selected_item(), -1);
  EXPECT_FALSE(g.mm().selected_icon->activeSelf());
  for (int s = 0; s < game::kSlotCount; ++s) EXPECT_EQ(g.Stored(s), 0);
}

// The selected slot's content changes between the two taps. A move that used what slot 0 held when
// it was selected would put 0 into slot 15 and lose item 8, so the move has to read the slot at
// the second tap.
TEST(Menu, APurchaseIntoTheSelectedEmptySlotThenAMoveLosesNothing) {
  Menu g;
  g.t.store.SetInt(game::ItemOwnedKey(15), 2);
  g.t.store.SetInt("COINS", 1000);
  g.t.store.SetInt("SHOULD_OPEN_SHOP", 1);
  g.Open();
  g.TapSlot(0);  // empty, selected
  g.Buy(8);      // lands in slot 0, the selected one
  EXPECT_EQ(g.Stored(0), 8);
  g.TapSlot(15);  // the move: what slot 0 holds now goes to 15
  EXPECT_EQ(g.Stored(15), 8);
  EXPECT_EQ(g.Stored(0), 2);
  int items = 0;
  for (int s = 0; s < game::kSlotCount; ++s) items += g.Stored(s) != 0;
  EXPECT_EQ(items, 2) << "both items are still there";
}

TEST(Menu, TheShopFlagAcrossScenes) {
  Menu g;
  g.StartRun();
  g.ui().BackToMenu();
  g.Steps(2);
  ASSERT_EQ(g.s().buildIndex(), 0);
  EXPECT_TRUE(g.shown("Canvas/ShopPanel")) << "back from a run, the menu opens on the shop";
  EXPECT_FALSE(g.shown("Canvas/MainPanel"));
  // Loading the menu reads the flag without clearing it; losing focus or quitting is what sets it
  // back to 0.
  g.Open();  // a later visit keeps the shop
  EXPECT_TRUE(g.shown("Canvas/ShopPanel"));
  g.s().NotifyFocusLost();
  EXPECT_EQ(g.t.store.GetInt("SHOULD_OPEN_SHOP"), 0);
  g.Open();
  EXPECT_TRUE(g.shown("Canvas/MainPanel"));
  // Raised again because losing focus has already cleared it, and the quit needs something to
  // clear.
  g.t.store.SetInt("SHOULD_OPEN_SHOP", 1);
  g.Open();
  g.s().NotifyQuit();
  EXPECT_EQ(g.t.store.GetInt("SHOULD_OPEN_SHOP"), 0);
  // Only exactly 1 opens the shop, unlike the sound switch, where any value but 0 counts.
  g.t.store.SetInt("SHOULD_OPEN_SHOP", 5);  // only an outside change: the main panel
  g.Open();
  EXPECT_TRUE(g.shown("Canvas/MainPanel"));
  EXPECT_FALSE(g.shown("Canvas/ShopPanel"));
}

TEST(Menu, TheShopAndBackButtonsSwitchPanels) {
  Menu g;
  g.Open();
  g.Press("Canvas/MainPanel/Shop");
  EXPECT_TRUE(g.shown("Canvas/ShopPanel"));
  EXPECT_FALSE(g.shown("Canvas/MainPanel"));
  g.Press("Canvas/ShopPanel/Back");
  EXPECT_TRUE(g.shown("Canvas/MainPanel"));
  EXPECT_EQ(g.t.store.GetInt("SHOULD_OPEN_SHOP"), 0) << "only the run screen sets the flag";
}

TEST(Menu, TheSupportMailEscapesSpacesAsPercentTwenty) {
  Menu g;
  g.Open();
  g.Press("Canvas/MainPanel/Support");
  ASSERT_EQ(g.t.urls.opened.size(), 1u);
  const std::string& url = g.t.urls.opened[0];
  // The subject's slash and spaces are escaped, while the ? and & that divide the address, subject
  // and body stay as they are.
  EXPECT_EQ(url, "mailto:" + g.mm().supportAddress + "?subject=Help%2FSupport%20for%20Gravelock&body=");
  EXPECT_EQ(url.find('+'), std::string::npos);
  // Spaces become %20 because mail programs show a + in a mailto link literally. A real plus
  // becomes %2B, so the two stay distinct.
  EXPECT_EQ(game::MenuManager::MyEscapeURL("a b+c"), "a%20b%2Bc");
  g.Press("Canvas/MainPanel/Rate");
  ASSERT_EQ(g.t.urls.opened.size(), 2u);
  // rfind with position 0 matches only at the start, so this tests the prefix.
  EXPECT_EQ(g.t.urls.opened[1].rfind("https://", 0), 0u);
}

TEST(Menu, ThePagesOfTheShopShowEveryItemOnce) {
  Menu g;
  // The count below uses activeInHierarchy, which needs the shop panel itself open.
  g.t.store.SetInt("SHOULD_OPEN_SHOP", 1);
  g.Open();
  const int items = testing_support::ShippedCount("items"), perPage = g.mm().shopPageSize;
  const int pages = (items + perPage - 1) / perPage;
  ASSERT_GT(pages, 1) << "a shop of more than one page";
  // Indexed by item id, which starts at 1, hence the extra place; index 0 goes unused.
  std::vector<int> seen(static_cast<std::size_t>(items) + 1, 0);
  for (int page = 0; page < pages; ++page) {
    EXPECT_EQ(g.text("Canvas/ShopPanel/Shop/Pages/Page"), std::to_string(page + 1) + " / " + std::to_string(pages));
    for (auto* e : g.Offers())
      if (e->object().activeInHierarchy()) ++seen[static_cast<std::size_t>(e->id())];
    g.Press("Canvas/ShopPanel/Shop/Pages/Next");
  }
  // Catches both an item on no page and one repeated on two, which a plain total could let cancel
  // out.
  for (int id = 1; id <= items; ++id) EXPECT_EQ(seen[static_cast<std::size_t>(id)], 1) << id;
  EXPECT_EQ(g.text("Canvas/ShopPanel/Shop/Pages/Page"), "1 / " + std::to_string(pages)) << "the pages go round";
}

}  // namespace
