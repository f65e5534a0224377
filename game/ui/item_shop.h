// One offer of the shop: an item's picture, name, description and price, and
// its buy button. The entry only shows; the menu decides whether a purchase
// goes through.
//
// Easy to break: the price shown is worked out every frame by the menu's own
// charge, so it is always the figure a purchase takes, discount or not; and
// the entry's look (to buy, too dear, owned) comes from the menu's coins and
// the stored slots of that same frame, so a purchase greys nothing by mistake.
#pragma once

#include <string>

#include "platform/core/fields.h"
#include "platform/ui/ui.h"

namespace game {

class MenuManager;

class ItemShop : public gl::Behaviour {
 public:
  // What the entry tells the player about its item.
  enum class Offer { ToBuy, TooDear, Owned };

  static void Describe(gl::Fields<ItemShop>& f);
  void OnFrame() override;

  // Fills the entry and hooks its button to the menu's purchase.
  void Init(int n, const gl::Sprite& _icon, int _price, const std::string& _name, const std::string& _descr,
            MenuManager& _menuManager);
  void Buy();

  int id() const { return id_; }
  bool init() const { return init_; }
  int price() const { return price_; }
  int n_discount() const { return n_discount_; }
  Offer offer() const { return static_cast<Offer>(offer_); }

  // --- wiring, set by the entry's template ---
  gl::Ref<gl::UiImage> icon;
  gl::Ref<gl::UiLabel> price_display;
  gl::Ref<gl::UiLabel> name;
  gl::Ref<gl::UiLabel> descr;
  gl::Ref<gl::UiButton> btn;
  gl::Ref<gl::UiImage> btnImage;  // the buy button's picture, by the offer
  gl::Ref<gl::Object> coinIcon;   // beside the price; an owned item has none
  gl::Sprite buyLook, tooDearLook, ownedLook;
  gl::Color priceColor{255, 255, 255, 255}, tooDearColor{255, 255, 255, 255};
  std::string ownedText;

 private:
  void ShowPrice();
  int id_ = 0;
  bool init_ = false;
  int price_ = 0;
  int n_discount_ = 0;
  int offer_ = 0;  // an Offer
  gl::Ref<MenuManager> menuManager_;
};

}  // namespace game
