// The input of one step, as the front end hands it in: touches with their
// phase, keys that went down, and the app's focus and quit notices.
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

struct InputFrame {
  std::vector<Touch> touches;
  std::vector<Key> keysDown;
  bool focusLost = false;
  bool quit = false;
  bool empty() const { return touches.empty() && keysDown.empty() && !focusLost && !quit; }
  friend bool operator==(const InputFrame&, const InputFrame&) = default;
};

class Input {
 public:
  void SetFrame(InputFrame frame) { frame_ = std::move(frame); }
  const InputFrame& frame() const { return frame_; }
  const std::vector<Touch>& touches() const { return frame_.touches; }
  bool GetKeyDown(Key k) const {
    return std::find(frame_.keysDown.begin(), frame_.keysDown.end(), k) != frame_.keysDown.end();
  }
  // The keys as pressed, before the bindings made game keys of them: what a
  // controls panel waits for. Only a front end with a keyboard fills it.
  std::vector<Key> pressedKeys;
  // The game's screen in pixels; the front end scales it to the window.
  int screenWidth = 1280;
  int screenHeight = 720;

 private:
  InputFrame frame_;
};

}  // namespace gl
