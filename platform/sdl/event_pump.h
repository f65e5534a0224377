// The window's events turned into the input of the next step: the mouse as one
// finger (y up from the bottom of the game's area, in game pixels after the
// letterbox), real touches, the game's keys, focus and quit.
//
// Easy to break: mouse events come in window points while the game is drawn
// in output pixels; on a high-density display the two differ.
#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <optional>
#include <vector>

#include "platform/input/input.h"

namespace gl {

class EventPump {
 public:
  // Reads every waiting event; w x h is the drawing size in pixels, ww x wh
  // the window's size in points.
  void Poll(int w, int h, int ww, int wh);
  EventPump() = default;
  ~EventPump();
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;
  // The input gathered since the last call.
  InputFrame Take();
  // The pads' buttons pressed since the last call; the player's bindings
  // make the game's keys or the interface's moves of them (bindings.h).
  std::vector<PadButton> TakePad();
  static std::optional<Key> GameKey(SDL_Keycode k);
  static std::optional<PadButton> PadKey(SDL_GameControllerButton b);
  std::size_t padsOpen() const { return pads_.size(); }
  // A pad, not the keyboard or the mouse, was what the player used last.
  bool padUsedLast = false;

  bool quit = false;
  bool fullscreenToggle = false;
  // What the window's drawing needs to know: it was uncovered or resized, so
  // what it shows must be drawn again (cleared by the drawer); it is hidden or
  // minimised; it lost the keyboard's focus (until it has it back).
  bool redraw = true;
  bool hidden = false;
  bool unfocused = false;

 private:
  void Touch(TouchPhase phase, Vec2 at);
  void Pad(const SDL_Event& e);
  struct OpenPad {
    SDL_GameController* controller = nullptr;
    int stickX = 0, stickY = 0;  // -1, 0 or 1: the side the stick is pushed past the threshold
  };
  static constexpr Sint16 kStickPushed = 20000;  // of 32767: well past a resting stick's drift
  std::map<SDL_JoystickID, OpenPad> pads_;
  std::vector<PadButton> padKeys_;
  InputFrame pending;
  bool down = false;
};

}  // namespace gl
