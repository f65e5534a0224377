/*
 * Runs key and pad rebinding as a small state machine. Wait records which action and device are
 * being rebound, OnFrame ends the wait by storing the first press, and Show rewrites both label
 * columns from the store. Opening, closing and resetting drop a pending wait, so a later press
 * binds nothing.
 */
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
  f.Refs("padLabels", &ControlsPanel::padLabels).AtLeast(static_cast<int>(gl::kActions.size())).Required();
  f.Value("padWaitingText", &ControlsPanel::padWaitingText);
  f.Refs("clicks", &ControlsPanel::clicks).AtLeast(1).Required();
  f.Operation("Open", &ControlsPanel::Open);
  f.Operation("Close", &ControlsPanel::Close);
  f.Operation("RebindDodge", &ControlsPanel::RebindDodge);
  f.Operation("RebindShootLeft", &ControlsPanel::RebindShootLeft);
  f.Operation("RebindShootRight", &ControlsPanel::RebindShootRight);
  f.Operation("RebindPause", &ControlsPanel::RebindPause);
  f.Operation("RebindPadDodge", &ControlsPanel::RebindPadDodge);
  f.Operation("RebindPadShootLeft", &ControlsPanel::RebindPadShootLeft);
  f.Operation("RebindPadShootRight", &ControlsPanel::RebindPadShootRight);
  f.Operation("RebindPadPause", &ControlsPanel::RebindPadPause);
  f.Operation("ResetDefaults", &ControlsPanel::ResetDefaults);
}

void ControlsPanel::Click() {
  // The drawn number indexes the list directly, so the list must not be empty; Describe asks for
  // at least one entry.
  clicks[static_cast<std::size_t>(scene().random().Range(0, static_cast<int>(clicks.size())))]->Play();
}

void ControlsPanel::Open() {
  Click();
  // Cleared before Show, or a label could still carry the waiting prompt in place of its keys.
  waiting_.reset();
  Show();
  for (auto& h : hidden) h->SetActive(false);
  panel->SetActive(true);
}

void ControlsPanel::Close() {
  Click();
  waiting_.reset();
  panel->SetActive(false);
  // Switches on everything in the list, whatever its state was before Open.
  for (auto& h : hidden) h->SetActive(true);
}

void ControlsPanel::Wait(gl::Action a, bool pad) {
  Click();
  waiting_ = a;
  waitingPad_ = pad;
  waitBegan_ = true;
  Show();
}

void ControlsPanel::ResetDefaults() {
  Click();
  waiting_.reset();
  // Must come before Show, which reads the bindings back from the store.
  gl::Controls::Reset(scene().store());
  Show();
}

void ControlsPanel::OnFrame() {
  // While it waits the panel takes the keys itself: none of them moves the focus.
  focus->navigates = !waiting_;
  const gl::Input& in = scene().input();
  // The exchange stands first so the flag is cleared on every frame, even with no wait pending.
  // The frame that finds it set ignores its presses; after that, only the awaited device's list
  // counts, so a key press doesn't end a pad wait.
  if (std::exchange(waitBegan_, false) || !waiting_ || (waitingPad_ ? in.pressedPad.empty() : in.pressedKeys.empty()))
    return;
  // The first key (button) pressed is the new one.
  if (waitingPad_) gl::PadBindings::Read(scene().store()).Bind(scene().store(), *waiting_, in.pressedPad.front());
  else gl::KeyBindings::Read(scene().store()).Bind(scene().store(), *waiting_, in.pressedKeys.front());
  waiting_.reset();
  // The assignment at the top ran while the wait was still on, so navigation is given back here
  // rather than a frame later.
  focus->navigates = true;
  Show();
}

namespace {
// "S / DOWN": an action's keys or buttons as the panel shows them.
template <typename Button>
std::string Shown(const gl::Bindings<Button>& bindings, gl::Action a) {
  std::string out;
  for (Button k : bindings.KeysOf(a)) {
    std::string name = gl::Label(k);
    // The cast to unsigned char matters: toupper is undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out += (out.empty() ? "" : " / ") + name;
  }
  return out;
}
}  // namespace

void ControlsPanel::Show() {
  const gl::Controls controls = gl::Controls::Read(scene().store());
  for (gl::Action a : gl::kActions) {
    // The action's numeric value picks its label and name, so those lists must follow the enum's
    // order.
    const auto i = static_cast<std::size_t>(a);
    const bool waits = waiting_ == a;
    // A names list that is too short gives an empty name instead of reading past its end.
    const std::string name = i < names.size() ? names[i] : "";
    labels[i]->text = name + ": " + (waits && !waitingPad_ ? waitingText : Shown(controls.keys, a));
    padLabels[i]->text = waits && waitingPad_ ? padWaitingText : Shown(controls.pads, a);
  }
}

}  // namespace game
