#include "game/ui/controls_panel.h"

#include <cctype>
#include <utility>

#include "platform/core/scene.h"

namespace game {

void ControlsPanel::Describe(gl::Fields<ControlsPanel>& f) {
  f.Ref("panel", &ControlsPanel::panel).Required();
  f.Ref("focus", &ControlsPanel::focus).Required();
  f.Refs("hidden", &ControlsPanel::hidden);
  f.Refs("labels", &ControlsPanel::labels).AtLeast(static_cast<int>(gl::kActions.size())).Required();
  f.Value("names", &ControlsPanel::names).Required();
  f.Value("waitingText", &ControlsPanel::waitingText);
  f.Refs("clicks", &ControlsPanel::clicks).AtLeast(1).Required();
  f.Operation("Open", &ControlsPanel::Open);
  f.Operation("Close", &ControlsPanel::Close);
  f.Operation("RebindDodge", &ControlsPanel::RebindDodge);
  f.Operation("RebindShootLeft", &ControlsPanel::RebindShootLeft);
  f.Operation("RebindShootRight", &ControlsPanel::RebindShootRight);
  f.Operation("RebindPause", &ControlsPanel::RebindPause);
  f.Operation("ResetDefaults", &ControlsPanel::ResetDefaults);
}

void ControlsPanel::Click() {
  clicks[static_cast<std::size_t>(scene().random().Range(0, static_cast<int>(clicks.size())))]->Play();
}

void ControlsPanel::Open() {
  Click();
  waiting_.reset();
  Show();
  for (auto& h : hidden) h->SetActive(false);
  panel->SetActive(true);
}

void ControlsPanel::Close() {
  Click();
  waiting_.reset();
  panel->SetActive(false);
  for (auto& h : hidden) h->SetActive(true);
}

void ControlsPanel::Wait(gl::Action a) {
  Click();
  waiting_ = a;
  waitBegan_ = true;
  Show();
}

void ControlsPanel::ResetDefaults() {
  Click();
  waiting_.reset();
  gl::KeyBindings::Reset(scene().store());
  Show();
}

void ControlsPanel::OnFrame() {
  // While it waits the panel takes the keys itself: none of them moves the focus.
  focus->navigates = !waiting_;
  if (std::exchange(waitBegan_, false) || !waiting_ || scene().input().pressedKeys.empty()) return;
  // The first key pressed is the new one.
  gl::KeyBindings bindings = gl::KeyBindings::Read(scene().store());
  bindings.Bind(scene().store(), *waiting_, scene().input().pressedKeys.front());
  waiting_.reset();
  focus->navigates = true;
  Show();
}

void ControlsPanel::Show() {
  const gl::KeyBindings bindings = gl::KeyBindings::Read(scene().store());
  for (gl::Action a : gl::kActions) {
    const auto i = static_cast<std::size_t>(a);
    std::string keys;
    for (gl::Key k : bindings.KeysOf(a)) {
      std::string name = gl::KeyLabel(k);
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      keys += (keys.empty() ? "" : " / ") + name;
    }
    const std::string name = i < names.size() ? names[i] : "";
    labels[i]->text = name + ": " + (waiting_ == a ? waitingText : keys);
  }
}

}  // namespace game
