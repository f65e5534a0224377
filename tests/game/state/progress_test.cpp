// The stored keys and the rules their writers keep.
#include <gtest/gtest.h>

#include "game/state/progress.h"

#include <set>

namespace {

// The tables as these tests see them: the reader is told how many items and
// maps there are; the shipped tables' counts are not assumed.
constexpr game::ContentCounts kCounts{.items = 21, .maps = 4};

// Nothing is written before the reads, so each value here is the default for a missing key. Sound
// and music come out on because 0 is the stored form of on.
TEST(Progress, AnEmptyStoreIsTheFirstLaunch) {
  gl::MemoryStore store;
  game::Progress p(store);
  EXPECT_EQ(p.Coins(), 0);
  EXPECT_EQ(p.BestDistance(), 0);
  EXPECT_EQ(p.Map(), game::kMansion);
  EXPECT_EQ(p.SelectedCharacter(), game::kDetective);
  EXPECT_TRUE(p.SoundOn());
  EXPECT_TRUE(p.MusicOn());
  EXPECT_FALSE(p.ShouldOpenShop());
  for (int s = 0; s < game::kSlotCount; ++s) EXPECT_EQ(p.ItemInSlot(s), game::kNoItem);
}

// These strings are the names under which saves are kept. A different spelling would leave values
// already stored under the old key unread.
TEST(Progress, KeysAreWrittenExactlyAsTheGameNamesThem) {
  EXPECT_EQ(game::ItemOwnedKey(7), "ITEM_OWNED_7");
  EXPECT_EQ(game::ItemOwnedKey(15), "ITEM_OWNED_15");
  EXPECT_EQ(game::UnlockedCharacterKey(2), "UNLOCKED_CHARACTER_2");
}

TEST(Progress, ValuesOutsideTheirRangeReadAsFirstLaunch) {
  gl::MemoryStore store;
  // The reader is made before the values are stored and still sees them, so it reads the store at
  // each call and keeps no copy from its construction.
  game::Progress p(store, kCounts);
  const std::pair<const char*, int> outside[] = {{"COINS", -5}, {"BEST_DISTANCE", -1}, {"MAP", kCounts.maps}, {"MAP", -1},
                                                 {"SELECTED_CHARACTER", 3},
                                                 {"SHOULD_OPEN_SHOP", 7}, {"ITEM_OWNED_3", kCounts.items + 1}, {"UNLOCKED_CHARACTER_1", 9}};
  // SetInt goes past the writers' own checks, which is how a bad value gets into the store at all.
  for (auto [key, value] : outside) store.SetInt(key, value);
  EXPECT_EQ(p.Coins(), 0);
  EXPECT_EQ(p.BestDistance(), 0);
  EXPECT_EQ(p.Map(), 0);
  EXPECT_EQ(p.SelectedCharacter(), 0);
  EXPECT_FALSE(p.ShouldOpenShop());
  // With 21 items, slot 3 holds 22, one past the last, and so reads as empty.
  EXPECT_EQ(p.ItemInSlot(3), 0);
  EXPECT_FALSE(p.IsUnlocked(1));
}

// Toggling has to go by on or off, not by arithmetic on the number: 1 - 7 would store -6, which is
// still muted. Each value here reads as switch 1, and one toggle stores 0.
TEST(Progress, ASwitchStoredAsAnythingButZeroIsOffAndTogglesOn) {
  for (int value : {1, 2, -1, 7}) {
    gl::MemoryStore store;
    game::Progress p(store);
    store.SetInt("SOUND", value);
    store.SetInt("MUSIC", value);
    EXPECT_FALSE(p.SoundOn()) << value;
    EXPECT_FALSE(p.MusicOn()) << value;
    EXPECT_EQ(p.SoundSwitch(), 1) << value;
    EXPECT_EQ(p.MusicSwitch(), 1) << value;
    p.ToggleSound();
    p.ToggleMusic();
    EXPECT_EQ(store.GetInt("SOUND"), 0) << value << ": one toggle turns a muted game back on";
    EXPECT_EQ(store.GetInt("MUSIC"), 0) << value;
  }
}

TEST(Progress, WritersKeepTheRules) {
  gl::MemoryStore store;
  game::Progress p(store, kCounts);
  p.AddCoins(25);
  p.AddCoins(10);
  EXPECT_EQ(store.GetInt("COINS"), 35);
  // The best distance only ever grows, and an equal one is not written again.
  EXPECT_EQ(p.OfferDistance(120), 120);
  store.SetInt("BEST_DISTANCE", 120);
  // A shorter run gets the standing best back, 120, not its own 90.
  EXPECT_EQ(p.OfferDistance(90), 120);
  EXPECT_EQ(store.GetInt("BEST_DISTANCE"), 120);
  // A locked character cannot be selected.
  EXPECT_FALSE(p.SelectCharacter(game::kWitch));
  EXPECT_EQ(store.GetInt("SELECTED_CHARACTER"), 0);
  // Unlocking comes first; the same selection was refused two lines earlier and left the stored
  // character at 0.
  p.Unlock(game::kWitch);
  EXPECT_TRUE(p.SelectCharacter(game::kWitch));
  EXPECT_EQ(store.GetInt("SELECTED_CHARACTER"), 2);
  // The map only takes 0 to 3; switches flip between 0 and 1.
  p.SetMap(9);
  // Looks at the raw keys because GetInt gives 0 for a missing key as well, which would hide a 0
  // written by mistake.
  EXPECT_EQ(store.values().count("MAP"), 0u);
  p.SetMap(3);
  EXPECT_EQ(p.Map(), 3);
  p.ToggleSound();
  // 1 is the muted state, so the first toggle from an empty store turns the sound off.
  EXPECT_EQ(store.GetInt("SOUND"), 1);
  p.ToggleSound();
  EXPECT_EQ(store.GetInt("SOUND"), 0);
}

TEST(Progress, AnItemStandsInOneSlotAtMost) {
  gl::MemoryStore store;
  game::Progress p(store);
  // The result is the slot the item landed in: 0 for the first, 1 for the next, and -1 when
  // nothing was placed.
  EXPECT_EQ(p.PlaceInStorage(9), 0);
  EXPECT_EQ(p.PlaceInStorage(4), 1);
  EXPECT_EQ(p.PlaceInStorage(9), -1);  // already owned
  p.SwapSlots(0, 16);                  // into an active slot
  EXPECT_EQ(p.ItemInSlot(16), 9);
  EXPECT_EQ(p.ItemInSlot(0), 0);
  EXPECT_EQ(p.PlaceInStorage(9), -1);  // refused in an active slot just as in storage
  EXPECT_EQ(p.PlaceInStorage(12), 0);  // lands in the lowest empty storage slot
  // Offers each id once more, including 4, 9 and 12 which are already owned, to try for a
  // duplicate while storage fills up.
  for (int item = 1; item <= kCounts.items; ++item) p.PlaceInStorage(item);
  // The last item is refused either way: if the loop placed it, it is owned; if not, storage is
  // full.
  EXPECT_EQ(p.PlaceInStorage(kCounts.items), -1);
  std::set<int> seen;
  for (int s = 0; s < game::kSlotCount; ++s)
    if (int id = p.ItemInSlot(s)) {
      // insert reports false for an id seen in an earlier slot. Empty slots are skipped by the if
      // above, since many of them may hold 0.
      EXPECT_TRUE(seen.insert(id).second) << id;
    }
}

}  // namespace

namespace {

TEST(Progress, ALockedOrUnknownSelectedCharacterReadsAsTheDetective) {
  struct Case {
    int stored;
    bool unlockIt;
    int reads;
  } cases[] = {{2, false, 0}, {2, true, 2}, {1, false, 0}, {1, true, 1}, {3, true, 0}, {-1, true, 0}};
  for (const Case& c : cases) {
    gl::MemoryStore store;
    game::Progress p(store);
    // 3 and -1 are no characters, so there is nothing to unlock for them; those cases test the
    // range alone.
    if (c.unlockIt && c.stored >= 0 && c.stored < game::kCharacterCount) p.Unlock(c.stored);
    // Written straight to the store, because SelectCharacter would refuse a locked character.
    store.SetInt("SELECTED_CHARACTER", c.stored);
    EXPECT_EQ(p.SelectedCharacter(), c.reads) << c.stored << (c.unlockIt ? " unlocked" : " locked");
  }
}

TEST(Progress, TheLowestEmptyStorageSlotIgnoresActiveSlots) {
  gl::MemoryStore store;
  game::Progress p(store);
  // Slot s gets item s + 1, so storage is full with no id twice, while the active slots stay
  // empty.
  for (int s = 0; s <= game::kLastStorageSlot; ++s) store.SetInt(game::ItemOwnedKey(s), s + 1);
  EXPECT_EQ(p.EmptyStorageSlot(), -1) << "active slots never take a purchase";
  // Writing 0 empties a slot. With both 9 and 12 free, the lower one must be chosen.
  store.SetInt(game::ItemOwnedKey(9), 0);
  store.SetInt(game::ItemOwnedKey(12), 0);
  EXPECT_EQ(p.EmptyStorageSlot(), 9);
}

}  // namespace
