// The main menu and its shop: the coin count, the sound and music switches,
// the three portraits, the one menu message, starting a run on a random map,
// the support mail, the two menu tracks, and the shop's entries and the
// twenty inventory slots (0-14 storage, 15-19 active).
//
// Easy to break: the stored slots are the truth. A swap reads both slots' ids
// from the store at the moment it happens, never the id remembered when the
// first slot was picked, or a purchase that landed in between is lost.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/state/items.h"
#include "game/state/maps.h"
#include "game/state/progress.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/fields.h"
#include "platform/ui/ui.h"

namespace game {

class MenuManager : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<MenuManager>& f);
  void OnStart() override;
  void OnFrame() override;
  void OnFocusLost() override;
  void OnQuit() override;

  void ToggleSound();
  void ToggleMusic();
  void CLickUISound();
  void StartMusic1();
  void StartMusic2();
  // A portrait was tapped: picks the character when it is unlocked, else says how to unlock it.
  void ClickOnCharacter(int num);
  void ActualPlay();
  // Plays the best run kept beside the save again, or says why it cannot.
  void WatchBestRun();
  void SendEmail();
  // Query text for a mail link: spaces as %20, never "+".
  static std::string MyEscapeURL(std::string_view url);
  void TEMPOCOINS();
  void OpenShop();
  void CloseShop();
  // The shop shows `shopPageSize` entries at a time.
  void NextPage();
  void PreviousPage();

  // --- shop and inventory ---
  void GenerateShop();
  void GenerateInv();
  // A slot entry was tapped: select it, deselect it, or swap it with the selected slot.
  void SelectItem(int id, int pos);
  void Buy(int id);
  // Active items that cut the shop's prices (stored slots 15-19, read now).
  int CountDiscounts() const;
  // What an item of that full price costs with that many discount items active.
  int Charge(int price, int discounts) const;
  // The picture and description of an item id; 0 is the empty slot.
  gl::Sprite IconOf(int id) const;
  std::string DescrOf(int id) const;

  // --- run state ---
  int coins() const { return coins_; }
  int sound() const { return sound_; }
  int music() const { return music_; }
  int selected_item() const { return selected_item_; }
  int selected_id() const { return selected_id_; }
  float notEnoughTimer() const { return notEnoughTimer_; }
  int shopPage() const { return shopPage_; }

  // --- wiring and tuning, set by the menu scene ---
  gl::Ref<gl::UiImage> soundButton;
  gl::Ref<gl::UiImage> musicButton;
  std::vector<gl::Sprite> soundSprites;  // index: the switch's value != 0
  std::vector<gl::Sprite> musicSprites;
  gl::Color offColor{};
  gl::Ref<gl::UiLabel> coins_display;
  gl::Ref<gl::Object> itemContent;
  gl::TemplateRef itemPrefab;
  ItemTable items;          // names, descriptions, icons and prices by id
  MapTable maps;            // a run starts on one of them
  gl::Sprite emptySlotIcon;  // the picture of id 0
  int shopPageSize = 0;      // entries on one page of the shop; 0: all
  gl::Ref<gl::UiLabel> pageLabel;
  std::vector<gl::Ref<gl::Object>> ownedItemsTransforms;
  gl::TemplateRef ownedItemPrefab;
  gl::Ref<gl::UiLabel> selected_descr;
  gl::Ref<gl::Object> selected_icon;
  gl::Ref<gl::AudioSource> music1;
  gl::Ref<gl::AudioSource> music2;
  std::vector<gl::Ref<gl::AudioSource>> clicks;
  gl::Ref<gl::AudioSource> putInInv;
  gl::Ref<gl::AudioSource> takeOfInv;
  gl::Ref<gl::AudioSource> buySound;
  gl::Ref<gl::Object> mainPanel;
  gl::Ref<gl::Object> shopPanel;
  gl::Ref<gl::Object> notEnoughText;  // the message, shown and hidden
  gl::Ref<gl::UiLabel> notEnoughLabel;  // its text
  gl::Ref<gl::ClipPlayer> notEnoughAnim;
  gl::ClipRef notEnoughFade;   // played by a 1.5 s message
  gl::ClipRef notEnoughFade2;  // played by a 2.5 s message
  std::vector<gl::Ref<gl::UiImage>> portraits;
  std::vector<gl::Sprite> portrait_sprites;  // 0-2 unlocked, 3-5 locked
  std::vector<gl::Ref<gl::Object>> portrait_outlines;
  gl::Ref<gl::Object> devCoinsButton;  // removed unless development aids are on (--dev)
  gl::Ref<gl::Object> watchBestButton;  // hidden where no best run is kept
  std::string supportAddress;

 private:
  void ClickOnDetective() { ClickOnCharacter(0); }
  void ClickOnProfessor() { ClickOnCharacter(1); }
  void ClickOnWitch() { ClickOnCharacter(2); }
  // Posts the menu message unless one is showing.
  bool Post(const std::string& text, float seconds);
  // A refused purchase always says why: its reason replaces a shop message.
  void Refuse(const std::string& text);
  // Puts a fresh slot entry for `id` under slot `pos`, in place of the old one.
  void FillSlot(int pos, int id);
  void Deselect();
  int PageCount() const;
  void ShowPage();
  const Item* ItemOf(int id) const;
  Progress Stored() const;

  int sound_ = 0;
  int music_ = 0;
  int coins_ = 0;
  int selected_item_ = -1;
  int selected_id_ = -1;
  int n_discount_ = 0;
  float notEnoughTimer_ = 0;
  int shopPage_ = 0;
  float messageSeconds_ = 0;  // how long the last message was posted for
  bool messageFresh_ = false;  // posted, and its clip not yet started
  std::string linkMessage_;  // a link failed: said once the screen is free
};

// The store link's button.
class OpenURL : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<OpenURL>& f);
  void OpenGameURL();

  std::string url;
};

}  // namespace game
