#include "platform/sdl/event_pump.h"

#include "platform/sdl/letterbox.h"

#include <utility>

namespace gl {

std::optional<Key> EventPump::GameKey(SDL_Keycode k) {
  // The key as pressed; the player's bindings make the game's keys of it (bindings.h).
  switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_s: return Key::S;
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_p: return Key::P;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_UP: return Key::Up;
    case SDLK_RETURN: return Key::Enter;
    default: break;
  }
  // The other letters, B to Z, in the order the key list gives them.
  static constexpr char kLetters[] = "bcefghijklmnoqrtuvwxyz";
  for (int i = 0; kLetters[i]; ++i)
    if (k == kLetters[i]) return static_cast<Key>(static_cast<int>(Key::B) + i);
  return std::nullopt;
}

void EventPump::Poll(int w, int h, int ww, int wh) {
  // Mouse events come in window points; the game is drawn in output pixels.
  const float sx = ww ? static_cast<float>(w) / ww : 1, sy = wh ? static_cast<float>(h) / wh : 1;
  Letterbox box = Letterbox::Fit(w, h);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit = true; pending.quit = true; break;
      case SDL_WINDOWEVENT:
        // The player looked away: another window took focus, or ours was minimised or hidden.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
            e.window.event == SDL_WINDOWEVENT_HIDDEN)
          pending.focusLost = true;
        // What the drawing needs to know of the window.
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST: unfocused = true; break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused = false; break;
          case SDL_WINDOWEVENT_HIDDEN: case SDL_WINDOWEVENT_MINIMIZED: hidden = true; break;
          case SDL_WINDOWEVENT_SHOWN: case SDL_WINDOWEVENT_RESTORED: case SDL_WINDOWEVENT_MAXIMIZED:
            hidden = false;
            redraw = true;
            break;
          case SDL_WINDOWEVENT_EXPOSED: case SDL_WINDOWEVENT_SIZE_CHANGED: case SDL_WINDOWEVENT_RESIZED: redraw = true; break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
          fullscreenToggle = true;
          break;
        }
        if (auto k = GameKey(e.key.keysym.sym)) {
          pending.keysDown.push_back(*k);
          padUsedLast = false;
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERAXISMOTION:
        Pad(e);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          down = true;
          padUsedLast = false;
          Touch(TouchPhase::Began, box.ToGame(e.button.x * sx, e.button.y * sy));
        }
        break;
      case SDL_MOUSEMOTION:
        if (down && e.motion.which != SDL_TOUCH_MOUSEID) Touch(TouchPhase::Moved, box.ToGame(e.motion.x * sx, e.motion.y * sy));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && down && e.button.which != SDL_TOUCH_MOUSEID) {
          down = false;
          Touch(TouchPhase::Ended, box.ToGame(e.button.x * sx, e.button.y * sy));
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Real touches come normalised to the window.
        Vec2 at = box.ToGame(e.tfinger.x * w, e.tfinger.y * h);
        TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
        pending.touches.push_back({static_cast<int>(e.tfinger.fingerId % 1000) + 1, at, phase});
        break;
      }
      default: break;
    }
  }
}

// A pad plugged in is opened, one pulled out closed; any of them plays, and the
// one used last is the one the game speaks of (padUsedLast).
void EventPump::Pad(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = {c};
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (auto b = PadKey(static_cast<SDL_GameControllerButton>(e.cbutton.button))) {
        padKeys_.push_back(*b);
        padUsedLast = true;
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      // The stick pushed one way is that way on the d-pad, once, on the way past the threshold.
      const bool x = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX, y = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
      auto it = pads_.find(e.caxis.which);
      if ((!x && !y) || it == pads_.end()) break;
      const int side = e.caxis.value > kStickPushed ? 1 : e.caxis.value < -kStickPushed ? -1 : 0;
      int& was = x ? it->second.stickX : it->second.stickY;
      if (side != 0 && side != was) {
        // SDL's y grows downwards.
        padKeys_.push_back(x ? (side > 0 ? PadButton::Right : PadButton::Left) : (side > 0 ? PadButton::Down : PadButton::Up));
        padUsedLast = true;
      }
      was = side;
      break;
    }
    default: break;
  }
}

std::optional<PadButton> EventPump::PadKey(SDL_GameControllerButton b) {
  // The guide button is the system's; the rest are the player's to bind.
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return std::nullopt;
  }
}

std::vector<PadButton> EventPump::TakePad() { return std::exchange(padKeys_, {}); }

EventPump::~EventPump() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

InputFrame EventPump::Take() {
  InputFrame f = std::move(pending);
  // A move leaves the two flags as they were, so without this reset one focus loss would repeat in
  // every later frame.
  pending = {};
  return f;
}

void EventPump::Touch(TouchPhase phase, Vec2 at) {
  // Several motions in one step count as one move to the last place.
  if (phase == TouchPhase::Moved && !pending.touches.empty() && pending.touches.back().phase == TouchPhase::Moved &&
      pending.touches.back().fingerId == 0) {
    pending.touches.back().position = at;
    return;
  }
  pending.touches.push_back({0, at, phase});
}

}  // namespace gl
