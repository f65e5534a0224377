// One offer of the shop: an item's picture, name, description and price, and
// its buy button. The entry only shows; the menu decides whether a purchase
// goes through.
//
// Easy to break: the price shown is worked out every frame by the menu's own
// charge, so it is always the figure a purchase takes, discount or not.
#pragma once

#include <string>

#include "platform/core/fields.h"
#include "platform/ui/ui.h"

namespace game {

class MenuManager;

class ItemShop : public gl::Behaviour {
 public:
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

  // --- wiring, set by the entry's template ---
  gl::Ref<gl::UiImage> icon;
  gl::Ref<gl::UiLabel> price_display;
  gl::Ref<gl::UiLabel> name;
  gl::Ref<gl::UiLabel> descr;
  gl::Ref<gl::UiButton> btn;

 private:
  void ShowPrice();
  int id_ = 0;
  bool init_ = false;
  int price_ = 0;
  int n_discount_ = 0;
  gl::Ref<MenuManager> menuManager_;
};

}  // namespace game
