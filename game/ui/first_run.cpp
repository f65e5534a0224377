#include "game/ui/first_run.h"

#include "game/input/swipe_detector.h"
#include "game/player/player_manager.h"
#include "game/state/progress.h"
#include "game/ui/ui_manager.h"
#include "platform/core/scene.h"
#include "platform/input/bindings.h"

#include <cctype>
#include <string>

namespace game {

namespace {
constexpr int kPromptCount = 3;  // shoot right, shoot behind, dodge
// What each prompt asks of a pad, in the prompts' order.
constexpr gl::Action kPadAction[kPromptCount] = {gl::Action::ShootRight, gl::Action::ShootLeft, gl::Action::Dodge};
}

const char* GestureName(FirstRun::Gesture g) {
  switch (g) {
    case FirstRun::Gesture::ShootRight: return "shoot right";
    case FirstRun::Gesture::ShootLeft: return "shoot behind";
    case FirstRun::Gesture::Dodge: return "dodge";
    case FirstRun::Gesture::None: break;
  }
  return "none";
}

void FirstRun::Describe(gl::Fields<FirstRun>& f) {
  f.Ref("input", &FirstRun::input).Required();
  f.Ref("uiManager", &FirstRun::uiManager).Required();
  f.Refs("prompts", &FirstRun::prompts).AtLeast(kPromptCount).Required();
  f.Refs("touchParts", &FirstRun::touchParts).AtLeast(kPromptCount).Required();
  f.Refs("padParts", &FirstRun::padParts).AtLeast(kPromptCount).Required();
  f.Refs("padWords", &FirstRun::padWords).AtLeast(kPromptCount).Required();
  f.Refs("padCaps", &FirstRun::padCaps).AtLeast(kPromptCount).Required();
  f.Value("firstDelay", &FirstRun::firstDelay).Range(0, 60);
  f.Value("betweenDelay", &FirstRun::betweenDelay).Range(0, 60);
  f.Value("holdTimeScale", &FirstRun::holdTimeScale).Range(0, 1);
  f.State("firstRun", &FirstRun::firstRun_);
  f.State("next", &FirstRun::next_);
  f.State("showing", &FirstRun::showing_);
  f.State("waited", &FirstRun::waited_);
}

void FirstRun::OnCreated() {
  input->OnClickRight.Subscribe(*this, [this] { Done(Gesture::ShootRight); });
  input->OnClickLeft.Subscribe(*this, [this] { Done(Gesture::ShootLeft); });
  input->OnSwipe.Subscribe(*this, [this] { Done(Gesture::Dodge); });
}

void FirstRun::OnStart() {
  firstRun_ = !Progress(scene().store()).FirstRunSeen();
  next_ = firstRun_ ? 0 : kPromptCount;
  for (auto& p : prompts) p->SetActive(false);
  // The pad's prompts name the player's own first button for each gesture.
  const gl::PadBindings pads = gl::PadBindings::Read(scene().store());
  for (int i = 0; i < kPromptCount; ++i) {
    const gl::PadButton b = pads.KeysOf(kPadAction[i]).front();
    std::string name = gl::PadLabel(b);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto fill = [](gl::UiLabel& l, const std::string& with) {
      if (auto at = l.text.find("{}"); at != std::string::npos) l.text.replace(at, 2, with);
    };
    fill(*padWords[static_cast<std::size_t>(i)], name);
    fill(*padCaps[static_cast<std::size_t>(i)], gl::PadCapLabel(b));
  }
}

void FirstRun::OnFrame() {
  if (next_ >= kPromptCount) return;
  const bool alive = uiManager->player->health() >= 1;
  if (showing_) {
    // 2. A prompt waits: the world holds still, unless the pause menu has the screen.
    if (!alive) {
      Show(false);
      return;
    }
    if (!uiManager->pauseMenu->activeSelf()) scene().SetTimeScale(holdTimeScale);
    ShowDevice();
    return;
  }
  // 1. Between prompts the run goes on for a moment; a dead player learns nothing more.
  if (!alive) return;
  waited_ += scene().FrameTime();
  if (waited_ >= (next_ == 0 ? firstDelay : betweenDelay)) Show(true);
}

void FirstRun::Show(bool on) {
  showing_ = on;
  prompts[static_cast<std::size_t>(next_)]->SetActive(on);
  if (on) {
    ShowDevice();
    scene().SetTimeScale(holdTimeScale);
  }
}

void FirstRun::ShowDevice() {
  // The device is read from the steps' input, so a replay shows what the run showed.
  const bool pad = scene().input().device() == gl::Device::Pad;
  const auto i = static_cast<std::size_t>(next_);
  touchParts[i]->SetActive(!pad);
  padParts[i]->SetActive(pad);
}

void FirstRun::Done(Gesture g) {
  if (!showing_ || static_cast<int>(g) != next_) return;
  // 3. Done once: the prompt goes and the world runs on in this very step.
  Show(false);
  scene().SetTimeScale(1);
  waited_ = 0;
  ++next_;
  // 4. All three done: the save remembers, so the lesson comes once.
  if (next_ == kPromptCount) Progress(scene().store()).SetFirstRunSeen();
}

}  // namespace game
