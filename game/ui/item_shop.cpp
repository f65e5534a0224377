#include "game/ui/item_shop.h"

#include "game/ui/menu_manager.h"

namespace game {

void ItemShop::Describe(gl::Fields<ItemShop>& f) {
  f.Ref("icon", &ItemShop::icon).Required();
  f.Ref("price_display", &ItemShop::price_display).Required();
  f.Ref("name", &ItemShop::name).Required();
  f.Ref("descr", &ItemShop::descr).Required();
  f.Ref("btn", &ItemShop::btn).Required();
  f.State("id", &ItemShop::id_);
  f.State("init", &ItemShop::init_);
  f.State("price", &ItemShop::price_);
  f.State("n_discount", &ItemShop::n_discount_);
}

void ItemShop::Init(int n, const gl::Sprite& _icon, int _price, const std::string& _name, const std::string& _descr,
                    MenuManager& _menuManager) {
  id_ = n;
  icon->picture = _icon;
  price_ = _price;
  name->text = _name;
  descr->text = _descr;
  menuManager_ = &_menuManager;
  btn->AddListener([this] { Buy(); });
  init_ = true;
  // An entry made during a step has its first frame in the next: the price is
  // shown now so the first drawn shop never reads 0.
  ShowPrice();
}

void ItemShop::OnFrame() {
  if (init_) ShowPrice();
}

void ItemShop::ShowPrice() {
  if (!menuManager_) return;
  n_discount_ = menuManager_->CountDiscounts();
  price_display->text = std::to_string(menuManager_->Charge(price_, n_discount_));
}

void ItemShop::Buy() {
  if (menuManager_) menuManager_->Buy(id_);
}

}  // namespace game
