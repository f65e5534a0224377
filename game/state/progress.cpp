/*
 * Reads and writes the game's progress as integers in the store. Nothing is cached, so each call
 * sees what is stored now. Reads here go through InRange, and operations that change two keys
 * check everything first and then store both in one SetInts.
 */
#include "game/state/progress.h"

#include <algorithm>

namespace game {

std::string ItemOwnedKey(int slot) { return keys::kItemOwnedPrefix + std::to_string(slot); }
std::string UnlockedCharacterKey(int character) { return keys::kUnlockedCharacterPrefix + std::to_string(character); }

namespace {
// Falls back to 0, not to the nearest bound: with 4 maps a stored 7 reads as map 0, not 3.
std::int32_t InRange(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v < lo || v > hi ? 0 : v; }
}  // namespace

std::int32_t Progress::Coins() const { return InRange(store_.GetInt(keys::kCoins), 0, INT32_MAX); }

void Progress::AddCoins(std::int32_t amount) {
  // Added in 64 bits, since 2147483000 + 1000 does not fit in 32; the clamp then stores
  // 2147483647. A negative amount stops at 0.
  std::int64_t sum = static_cast<std::int64_t>(Coins()) + amount;
  store_.SetInt(keys::kCoins, static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, INT32_MAX)));
}

void Progress::SetCoins(std::int32_t total) { store_.SetInt(keys::kCoins, std::max(0, total)); }

std::int32_t Progress::BestDistance() const { return InRange(store_.GetInt(keys::kBestDistance), 0, INT32_MAX); }

std::int32_t Progress::OfferDistance(std::int32_t metres) {
  if (metres > BestDistance()) store_.SetInt(keys::kBestDistance, metres);
  // Read back after the write: with a best of 400, offering 350 returns 400 and offering 450
  // returns 450.
  return BestDistance();
}

int Progress::Map() const { return InRange(store_.GetInt(keys::kMap), 0, counts_.maps - 1); }

void Progress::SetMap(int map) {
  if (map >= 0 && map < counts_.maps) store_.SetInt(keys::kMap, map);
}

int Progress::SelectedCharacter() const {
  // Only an outside change can leave a locked character selected: read it as
  // the first-launch choice, the Detective, so no run starts with a locked one.
  const int chosen = InRange(store_.GetInt(keys::kSelectedCharacter), 0, kCharacterCount - 1);
  return IsUnlocked(chosen) ? chosen : kDetective;
}

bool Progress::SelectCharacter(int character) {
  if (character < 0 || character >= kCharacterCount || !IsUnlocked(character)) return false;
  store_.SetInt(keys::kSelectedCharacter, character);
  return true;
}

bool Progress::IsUnlocked(int character) const {
  if (character < 0 || character >= kCharacterCount) return false;
  return InRange(store_.GetInt(UnlockedCharacterKey(character)), 0, 1) == 1;
}

void Progress::Unlock(int character) {
  if (character >= 0 && character < kCharacterCount) store_.SetInt(UnlockedCharacterKey(character), 1);
}

int Progress::ItemInSlot(int slot) const {
  if (slot < 0 || slot >= kSlotCount) return kNoItem;
  // An id above the item count reads as an empty slot, so storage searches treat that slot as
  // free.
  return InRange(store_.GetInt(ItemOwnedKey(slot)), 0, counts_.items);
}

int Progress::SlotOf(int item) const {
  // Without this, asking for 0 would find the first empty slot.
  if (item == kNoItem) return -1;
  for (int s = 0; s < kSlotCount; ++s)
    if (ItemInSlot(s) == item) return s;
  return -1;
}

int Progress::PlaceInStorage(int item) {
  // SlotOf looks through active slots too, so an item being worn cannot be placed a second time.
  if (item <= kNoItem || item > counts_.items || SlotOf(item) >= 0) return -1;
  for (int s = 0; s <= kLastStorageSlot; ++s)
    if (ItemInSlot(s) == kNoItem) {
      store_.SetInt(ItemOwnedKey(s), item);
      return s;
    }
  return -1;
}

// The caller works out the price and passes what is left: 300 coins and a price of 120 make
// coinsAfter 180. A negative rest means the player cannot pay. Slot 0 is a valid result, so test
// for less than 0.
int Progress::Purchase(int item, std::int32_t coinsAfter) {
  if (item <= kNoItem || item > counts_.items || SlotOf(item) >= 0 || coinsAfter < 0) return -1;
  const int slot = EmptyStorageSlot();
  if (slot < 0) return -1;
  // The item and the coins in one commit: a kill never gives it free or takes the coins for nothing.
  return store_.SetInts({{ItemOwnedKey(slot), item}, {keys::kCoins, coinsAfter}}) ? slot : -1;
}

bool Progress::SwapSlots(int a, int b) {
  if (a < 0 || b < 0 || a >= kSlotCount || b >= kSlotCount || a == b) return false;
  // Both are read before either is written. An empty slot takes part as 0, so swapping slot 3 with
  // an empty 15 simply moves the item there.
  int ia = ItemInSlot(a), ib = ItemInSlot(b);
  // Both slots in one commit, so a kill between them never doubles or loses an item.
  return store_.SetInts({{ItemOwnedKey(a), ib}, {ItemOwnedKey(b), ia}});
}

int Progress::EmptyStorageSlot() const {
  for (int s = 0; s <= kLastStorageSlot; ++s)
    if (ItemInSlot(s) == kNoItem) return s;
  return -1;
}

int Progress::Switch(const char* key) const { return InRange(store_.GetInt(key), 0, 1); }

void Progress::Toggle(const char* key) { store_.SetInt(key, Switch(key) == 0 ? 1 : 0); }

}  // namespace game
