// The input of one step, as the front end hands it in: touches with their
// phase, keys that went down, moves of the interface's focus, and the app's
// focus and quit notices.
//
// Easy to break: what the player used last (the pointer, keys or a pad) is
// read from the steps' input alone, so a replay shows the same prompts and
// focus ring as the run it replays.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/math.h"

namespace gl {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // game pixels, x to the right, y up from the bottom edge
  TouchPhase phase = TouchPhase::Began;
  friend bool operator==(const Touch&, const Touch&) = default;
};

// The game asks for S, A, D, Escape and P (and Space, Enter); the other letters
// are keys a player may bind (bindings.h). New keys go at the end: a bound
// key is stored as its number.
enum class Key { Space, S, A, D, Escape, P, Left, Right, Down, Up, Enter, F11,
                 B, C, E, F, G, H, I, J, K, L, M, N, O, Q, R, T, U, V, W, X, Y, Z };

// A pad's buttons as the game names them (the stick pushed past its threshold
// counts as the d-pad). New buttons go at the end: a bound button is stored as
// its number.
enum class PadButton { A, B, X, Y, Back, Start, LeftStick, RightStick, LeftShoulder, RightShoulder, Up, Down, Left, Right };

// A move of the interface's focus: to the nearest button that way, press the
// focused one, or the screen's back (ui.h).
enum class Nav { Up, Down, Left, Right, Press, Back };

// What the player used last: the mouse or a finger, the keyboard, a pad.
enum class Device { Pointer, Keys, Pad };

struct InputFrame {
  std::vector<Touch> touches;
  std::vector<Key> keysDown;
  std::vector<Nav> nav;
  bool pad = false;  // the keys and moves of this step came from a pad
  bool focusLost = false;
  bool quit = false;
  bool empty() const { return touches.empty() && keysDown.empty() && nav.empty() && !pad && !focusLost && !quit; }
  friend bool operator==(const InputFrame&, const InputFrame&) = default;
};

class Input {
 public:
  void SetFrame(InputFrame frame) {
    frame_ = std::move(frame);
    deviceBefore_ = device_;
    if (frame_.pad) device_ = Device::Pad;
    else if (!frame_.touches.empty()) device_ = Device::Pointer;
    else if (!frame_.keysDown.empty() || !frame_.nav.empty()) device_ = Device::Keys;
  }
  const InputFrame& frame() const { return frame_; }
  const std::vector<Touch>& touches() const { return frame_.touches; }
  bool GetKeyDown(Key k) const {
    return std::find(frame_.keysDown.begin(), frame_.keysDown.end(), k) != frame_.keysDown.end();
  }
  // The keys as pressed, before the bindings made game keys of them: what a
  // controls panel waits for. Only a front end with a keyboard fills it.
  std::vector<Key> pressedKeys;
  // The pads' buttons as pressed, the same way.
  std::vector<PadButton> pressedPad;
  // What the player used last, after this step's input and before it.
  Device device() const { return device_; }
  // A replay begins where its run began: with what was used last then.
  void StartFrom(Device d) { device_ = deviceBefore_ = d; }
  Device deviceBefore() const { return deviceBefore_; }
  // The game's screen in pixels; the front end scales it to the window.
  int screenWidth = 1280;
  int screenHeight = 720;

 private:
  InputFrame frame_;
  Device device_ = Device::Pointer;
  Device deviceBefore_ = Device::Pointer;
};

}  // namespace gl
