// The menu's Controls panel: the player's own keys and pad buttons for dodge,
// shoot left, shoot right and pause. A rebind button waits for the next key
// (or pad button) pressed and stores it (bindings.h); a reset brings the
// defaults of both back.
//
// Easy to break: the key that starts a wait is the click's, not a key (a
// click made with Enter or a pad's A is not taken as the new key); the wait
// takes the key as pressed (Input::pressedKeys), never the game's key the
// bindings already made of it, and while it waits the panel takes no moves,
// so Escape or an arrow can be bound.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/fields.h"
#include "platform/input/bindings.h"
#include "platform/ui/ui.h"

namespace game {

class ControlsPanel : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<ControlsPanel>& f);
  void OnFrame() override;
  void Open();
  void Close();
  void RebindDodge() { Wait(gl::Action::Dodge, false); }
  void RebindShootLeft() { Wait(gl::Action::ShootLeft, false); }
  void RebindShootRight() { Wait(gl::Action::ShootRight, false); }
  void RebindPause() { Wait(gl::Action::Pause, false); }
  void RebindPadDodge() { Wait(gl::Action::Dodge, true); }
  void RebindPadShootLeft() { Wait(gl::Action::ShootLeft, true); }
  void RebindPadShootRight() { Wait(gl::Action::ShootRight, true); }
  void RebindPadPause() { Wait(gl::Action::Pause, true); }
  void ResetDefaults();
  bool waiting() const { return waiting_.has_value(); }

  // --- wiring and tuning, set by the menu scene ---
  gl::Ref<gl::Object> panel;
  gl::Ref<gl::UiFocusScope> focus;  // the panel's screen of buttons
  std::vector<gl::Ref<gl::Object>> hidden;  // what the panel stands in for while open
  // One label per action: dodge, shoot left, shoot right, pause.
  std::vector<gl::Ref<gl::UiLabel>> labels;
  std::vector<std::string> names;  // "DODGE", ...: what each label says before its keys
  std::vector<gl::Ref<gl::UiLabel>> padLabels;  // the pad's buttons, one label per action
  std::string waitingText = "PRESS A KEY";
  std::string padWaitingText = "PRESS A BUTTON";
  std::vector<gl::Ref<gl::AudioSource>> clicks;

 private:
  void Wait(gl::Action a, bool pad);
  void Show();
  void Click();

  std::optional<gl::Action> waiting_;
  bool waitingPad_ = false;  // the wait is for a pad's button, not a key
  bool waitBegan_ = false;  // the wait began in this step: its keys are the click's
};

}  // namespace game
