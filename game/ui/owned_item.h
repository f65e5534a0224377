// One inventory slot's entry: the picture of the item the slot holds (or of an
// empty slot) and a button that tells the menu the slot was tapped.
//
// Easy to break: the entry's id is only what the slot held when the entry was
// made; the menu reads the stored slot whenever it moves anything.
#pragma once

#include <string>

#include "platform/core/fields.h"
#include "platform/ui/ui.h"

namespace game {

class MenuManager;

class OwnedItem : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<OwnedItem>& f);

  // Fills the entry and hooks the object's button to the menu's selection.
  void Init(int _id, const std::string& _descr, const gl::Sprite& _icon, int _pos, MenuManager& _menuManager);
  void SelectItem();

  int id() const { return id_; }
  int pos() const { return pos_; }
  bool init() const { return init_; }
  const std::string& descr() const { return descr_; }

  // --- wiring, set by the slot entry's template ---
  gl::Ref<gl::UiImage> icon;
  gl::Ref<gl::UiButton> button;

 private:
  int id_ = 0;
  std::string descr_;
  int pos_ = 0;
  bool init_ = false;
  gl::Ref<MenuManager> menuManager_;
};

}  // namespace game
