// Every stored key of the game, and the small operations on them that several
// screens share. The writers keep the store's rules, so no caller can break them:
// an item id stands in at most one slot, unlocks are never taken back, the best
// distance never falls, switches hold only 0 or 1 and the map only a map there is.
// The readers treat a value outside its key's range (only an outside change can
// make one) as the first-launch value; the sound and music switches alone read
// any value but 0 as off.
#pragma once

#include <cstdint>
#include <string>

#include "platform/store/progress_store.h"

namespace game {

namespace keys {
inline constexpr const char* kCoins = "COINS";
inline constexpr const char* kBestDistance = "BEST_DISTANCE";
inline constexpr const char* kMap = "MAP";
inline constexpr const char* kSelectedCharacter = "SELECTED_CHARACTER";
inline constexpr const char* kUnlockedCharacterPrefix = "UNLOCKED_CHARACTER_";
inline constexpr const char* kItemOwnedPrefix = "ITEM_OWNED_";
inline constexpr const char* kSound = "SOUND";
inline constexpr const char* kMusic = "MUSIC";
inline constexpr const char* kShouldOpenShop = "SHOULD_OPEN_SHOP";
inline constexpr const char* kFirstRunSeen = "FIRST_RUN_SEEN";  // 1 once the first run's lesson is done
}  // namespace keys

// Maps of a run; how many there are is the map table's (tables/maps.json).
inline constexpr int kMansion = 0, kLaboratory = 1, kCemetery = 2, kCaves = 3;
// Characters.
inline constexpr int kDetective = 0, kProfessor = 1, kWitch = 2;
inline constexpr int kCharacterCount = 3;
// Items and inventory slots: 0-14 storage, 15-19 active.
inline constexpr int kNoItem = 0;  // how many items there are is the item table's
inline constexpr int kSlotCount = 20, kFirstActiveSlot = 15, kLastActiveSlot = 19, kLastStorageSlot = 14;

// "ITEM_OWNED_" + slot, in decimal without leading zeros.
std::string ItemOwnedKey(int slot);
std::string UnlockedCharacterKey(int character);

// How many items and maps the game's data lists: the readers check stored ids
// against them and the writers refuse others. A reader made without them
// takes any id from 0 (it only asks whether a slot holds something).
struct ContentCounts {
  int items = INT32_MAX;
  int maps = INT32_MAX;
};

class Progress {
 public:
  explicit Progress(gl::ProgressStore& store, ContentCounts counts = {}) : store_(store), counts_(counts) {}

  std::int32_t Coins() const;
  // Adds to the stored total, read and written at once.
  void AddCoins(std::int32_t amount);
  // The menu writes its own total back after a purchase.
  void SetCoins(std::int32_t total);

  std::int32_t BestDistance() const;
  // Writes only a strictly greater distance; returns the stored best after.
  std::int32_t OfferDistance(std::int32_t metres);

  int Map() const;
  void SetMap(int map);  // ignored outside the maps there are

  // A stored choice out of range or of a locked character reads as the Detective.
  int SelectedCharacter() const;
  // Only an unlocked character can be selected; returns whether it was.
  bool SelectCharacter(int character);
  bool IsUnlocked(int character) const;
  void Unlock(int character);

  int ItemInSlot(int slot) const;
  // The slot holding the id, or -1.
  int SlotOf(int item) const;
  // A purchase lands in the lowest empty storage slot; refused (returns -1)
  // when the id stands in any slot or storage is full.
  int PlaceInStorage(int item);
  // The lowest empty storage slot, or -1 when all fifteen hold items.
  int EmptyStorageSlot() const;
  // A purchase: the id into the lowest empty storage slot and the coin total
  // after paying, stored together. Returns the slot, or -1 when refused (the id
  // is not an item or is owned, storage is full) or when storing failed; then
  // nothing changed.
  int Purchase(int item, std::int32_t coinsAfter);
  // Exchanges what the two slots hold as stored now, never a remembered id,
  // so a swap cannot overwrite an item that landed there since. Both slots are
  // stored together; false when refused or not stored (nothing changed).
  bool SwapSlots(int a, int b);

  // The sound and music switches read 0 (on) or 1 (off, for any stored value but 0).
  int SoundSwitch() const { return Muted(keys::kSound) ? 1 : 0; }
  int MusicSwitch() const { return Muted(keys::kMusic) ? 1 : 0; }
  bool SoundOn() const { return !Muted(keys::kSound); }
  bool MusicOn() const { return !Muted(keys::kMusic); }
  void ToggleSound() { store_.SetInt(keys::kSound, SoundOn() ? 1 : 0); }
  void ToggleMusic() { store_.SetInt(keys::kMusic, MusicOn() ? 1 : 0); }
  bool ShouldOpenShop() const { return Switch(keys::kShouldOpenShop) == 1; }
  void SetShouldOpenShop(bool open) { store_.SetInt(keys::kShouldOpenShop, open ? 1 : 0); }
  // The first run's lesson: shown until all its prompts have been done once.
  bool FirstRunSeen() const { return Switch(keys::kFirstRunSeen) == 1; }
  void SetFirstRunSeen() { store_.SetInt(keys::kFirstRunSeen, 1); }

  gl::ProgressStore& store() const { return store_; }

 private:
  int Switch(const char* key) const;
  // The sound and music switches are off at any stored value but 0: a player
  // who muted the game never hears it come back by itself.
  bool Muted(const char* key) const { return store_.GetInt(key) != 0; }
  void Toggle(const char* key);
  gl::ProgressStore& store_;
  ContentCounts counts_;
};

}  // namespace game
