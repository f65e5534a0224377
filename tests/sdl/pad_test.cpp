// A pad through SDL's own virtual pad: plugged in while the game runs, its
// buttons and stick dodge, shoot both ways and pause; pulled out, it is let go.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/sdl/event_pump.h"

namespace {

using gl::Key;

struct VirtualPad {
  VirtualPad() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    index = SDL_JoystickAttachVirtualEx(&d);
    if (index >= 0) joystick = SDL_JoystickOpen(index);
  }
  ~VirtualPad() {
    if (joystick) SDL_JoystickClose(joystick);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }
  void Press(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(joystick, b, 1);
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualButton(joystick, b, 0);
    SDL_JoystickUpdate();
  }
  void Stick(Sint16 y) {
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
    SDL_JoystickUpdate();
  }
  int index = -1;
  SDL_Joystick* joystick = nullptr;
};

std::vector<Key> Poll(gl::EventPump& pump) {
  pump.Poll(1280, 720, 1280, 720);
  return pump.TakePad();
}

TEST(Pad, AVirtualPadDodgesShootsBothWaysAndPausesAndIsLetGoWhenPulledOut) {
  ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
  {
    gl::EventPump pump;
    VirtualPad pad;
    ASSERT_GE(pad.index, 0) << SDL_GetError();
    Poll(pump);  // plugged in: the pump opens it
    ASSERT_EQ(pump.padsOpen(), 1u);
    struct Case {
      SDL_GameControllerButton button;
      Key key;
    } cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::S},     {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::A},
                 {SDL_CONTROLLER_BUTTON_X, Key::A},             {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::D},
                 {SDL_CONTROLLER_BUTTON_B, Key::D},             {SDL_CONTROLLER_BUTTON_START, Key::Escape}};
    for (const Case& c : cases) {
      pad.Press(c.button);
      EXPECT_EQ(Poll(pump), std::vector<Key>{c.key}) << SDL_GameControllerGetStringForButton(c.button);
      EXPECT_TRUE(pump.padUsedLast);
    }
    // A button the game has no use for gives nothing.
    pad.Press(SDL_CONTROLLER_BUTTON_GUIDE);
    EXPECT_TRUE(Poll(pump).empty());
    // The stick: down past the threshold dodges once, however long it is held; a drift does nothing.
    pad.Stick(8000);
    EXPECT_TRUE(Poll(pump).empty());
    pad.Stick(30000);
    EXPECT_EQ(Poll(pump), std::vector<Key>{Key::S});
    pad.Stick(32000);
    EXPECT_TRUE(Poll(pump).empty());
    pad.Stick(0);
    Poll(pump);
    pad.Stick(30000);
    EXPECT_EQ(Poll(pump), std::vector<Key>{Key::S});
    // The keyboard used after the pad is the one used last.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_s;
    SDL_PushEvent(&key);
    pump.Poll(1280, 720, 1280, 720);
    EXPECT_FALSE(pump.padUsedLast);
    EXPECT_EQ(pump.Take().keysDown, std::vector<Key>{Key::S});
    // Pulled out: let go, and the pump polls on with none.
    auto pulled = std::make_unique<VirtualPad>();
    Poll(pump);
    ASSERT_EQ(pump.padsOpen(), 2u);
    pulled.reset();
    EXPECT_TRUE(Poll(pump).empty());
    EXPECT_EQ(pump.padsOpen(), 1u);
  }
  SDL_Quit();
}

}  // namespace
