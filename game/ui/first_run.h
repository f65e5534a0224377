// The first run of a save teaches the three gestures: a tap on the right half
// shoots ahead, one on the left half shoots behind, a swipe down dodges. A
// player whose pad was used last is shown the pad's buttons instead (the
// player's own, from the bindings), and the prompt follows the device as it
// changes. Each
// prompt holds the world still until the player has done its gesture once;
// then the run goes on as every run does. Once all three are done the save
// remembers it, so later runs show nothing (a reset save shows it again).
//
// Easy to break: while a prompt waits the game's clock all but stands (not
// quite: a stopped clock is a paused run, which takes no shots, so the tap the
// prompt asks for would fire nothing), so nothing here may wait on scaled time
// then; the gesture itself lets the world go on, in the same step, so the shot
// or dodge it started plays out at once. A save that has
// seen the lesson must run exactly as before: nothing here draws a random
// number or touches the run.
#pragma once

#include <vector>

#include "platform/core/fields.h"
#include "platform/ui/ui.h"

namespace game {

class SwipeDetector;
class UIManager;

class FirstRun : public gl::Behaviour {
 public:
  enum class Gesture { None = -1, ShootRight = 0, ShootLeft = 1, Dodge = 2 };
  static void Describe(gl::Fields<FirstRun>& f);
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;

  // Whether this run teaches (the save had not seen the lesson when it began).
  bool firstRun() const { return firstRun_; }
  // The gesture the prompt on screen asks for; None between prompts and after.
  Gesture prompt() const { return showing_ ? static_cast<Gesture>(next_) : Gesture::None; }

  // --- wiring and tuning, set by the run scene ---
  gl::Ref<SwipeDetector> input;
  gl::Ref<UIManager> uiManager;
  // The prompts in the order they teach: shoot right, shoot behind, dodge.
  std::vector<gl::Ref<gl::Object>> prompts;
  // Within each prompt, in the same order: what a touch player sees, what a
  // pad player sees, and the pad's words and button cap, whose "{}" the
  // button's name replaces.
  std::vector<gl::Ref<gl::Object>> touchParts;
  std::vector<gl::Ref<gl::Object>> padParts;
  std::vector<gl::Ref<gl::UiLabel>> padWords;
  std::vector<gl::Ref<gl::UiLabel>> padCaps;
  float firstDelay = 1;     // seconds of running before the first prompt
  float betweenDelay = 1.5f;  // seconds of running between prompts
  float holdTimeScale = 0.001f;  // the world's pace while a prompt waits: above 0, or no shot fires

 private:
  void Done(Gesture g);
  void Show(bool on);
  void ShowDevice();

  bool firstRun_ = false;
  int next_ = 0;          // the prompt to show or showing; prompts.size() when all are done
  bool showing_ = false;  // a prompt is on screen and waits
  float waited_ = 0;      // running time since the last prompt (or the start)
};

const char* GestureName(FirstRun::Gesture g);

}  // namespace game
