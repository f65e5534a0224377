// The menu's line that tells the player when progress is not being kept: the
// save is held by another window, could not be used, can only be read, or
// writes are failing. The store says which in one word; this turns it into the
// player's words from the scene, and says nothing while the save is sound.
//
// Easy to break: the text follows the store's status as it changes (a disk
// that fills in the middle of the menu), but is set only when it changes, so
// the notice is one steady line, not a message posted again and again.
#pragma once

#include <string>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace game {

class SaveNotice : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<SaveNotice>& f) {
    f.Ref("label", &SaveNotice::label).Required();
    f.Value("memoryText", &SaveNotice::memoryText).Required();
    f.Value("readOnlyText", &SaveNotice::readOnlyText).Required();
    f.Value("failedWritesText", &SaveNotice::failedWritesText).Required();
  }
  void OnStart() override { Show(); }
  void OnFrame() override { Show(); }

  gl::Ref<gl::UiLabel> label;
  std::string memoryText;        // kept for this session only
  std::string readOnlyText;      // read from the save, nothing new written
  std::string failedWritesText;  // kept, but some writes did not land

 private:
  void Show() {
    const std::string status = scene().store().Status();
    if (status == shownFor_) return;
    shownFor_ = status;
    label->text = status == "ok"                         ? std::string()
                  : status == "readonly"                 ? readOnlyText
                  : status.rfind("failed-writes", 0) == 0 ? failedWritesText
                                                         : memoryText;
  }
  std::string shownFor_ = "?";
};

}  // namespace game
