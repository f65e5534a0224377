/*
 * Init stores a slot's id and position and hooks the button; each tap then passes both to the
 * menu, which decides what happens.
 */
#include "game/ui/owned_item.h"

#include "game/ui/menu_manager.h"

namespace game {

void OwnedItem::Describe(gl::Fields<OwnedItem>& f) {
  f.Ref("icon", &OwnedItem::icon).Required();
  f.Ref("button", &OwnedItem::button).Required();
  f.State("id", &OwnedItem::id_);
  f.State("descr", &OwnedItem::descr_);
  f.State("pos", &OwnedItem::pos_);
  f.State("init", &OwnedItem::init_);
}

void OwnedItem::Init(int _id, const std::string& _descr, const gl::Sprite& _icon, int _pos, MenuManager& _menuManager) {
  id_ = _id;
  icon->picture = _icon;
  descr_ = _descr;
  pos_ = _pos;
  menuManager_ = &_menuManager;
  // Captures the entry itself, so a tap reads id_ and pos_ as they are then.
  button->AddListener([this] { SelectItem(); });
  init_ = true;
}

void OwnedItem::SelectItem() {
  // Before Init there is no menu to tell, and the call does nothing.
  if (menuManager_) menuManager_->SelectItem(id_, pos_);
}

}  // namespace game
