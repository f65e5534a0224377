#include "game/ui/item_shop.h"

#include "game/state/progress.h"
#include "game/ui/menu_manager.h"
#include "platform/core/scene.h"

namespace game {

void ItemShop::Describe(gl::Fields<ItemShop>& f) {
  f.Ref("icon", &ItemShop::icon).Required();
  f.Ref("price_display", &ItemShop::price_display).Required();
  f.Ref("name", &ItemShop::name).Required();
  f.Ref("descr", &ItemShop::descr).Required();
  f.Ref("btn", &ItemShop::btn).Required();
  f.Ref("btnImage", &ItemShop::btnImage).Required();
  f.Ref("coinIcon", &ItemShop::coinIcon).Required();
  f.Value("buyLook", &ItemShop::buyLook).Required();
  f.Value("tooDearLook", &ItemShop::tooDearLook).Required();
  f.Value("ownedLook", &ItemShop::ownedLook).Required();
  f.Value("priceColor", &ItemShop::priceColor);
  f.Value("tooDearColor", &ItemShop::tooDearColor);
  f.Value("ownedText", &ItemShop::ownedText).Required();
  f.State("id", &ItemShop::id_);
  f.State("init", &ItemShop::init_);
  f.State("price", &ItemShop::price_);
  f.State("n_discount", &ItemShop::n_discount_);
  f.State("offer", &ItemShop::offer_);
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
  const int cost = menuManager_->Charge(price_, n_discount_);
  // An item owned in any slot says so; one the coins do not reach is greyed,
  // its price still shown, so the player knows what to save up for.
  const Offer offer = Progress(scene().store()).SlotOf(id_) >= 0 ? Offer::Owned
                      : menuManager_->coins() < cost           ? Offer::TooDear
                                                               : Offer::ToBuy;
  offer_ = static_cast<int>(offer);
  const bool owned = offer == Offer::Owned;
  price_display->text = owned ? ownedText : std::to_string(cost);
  price_display->color = offer == Offer::TooDear ? tooDearColor : priceColor;
  btnImage->picture = owned ? ownedLook : offer == Offer::TooDear ? tooDearLook : buyLook;
  coinIcon->SetActive(!owned);
}

void ItemShop::Buy() {
  if (menuManager_) menuManager_->Buy(id_);
}

}  // namespace game
