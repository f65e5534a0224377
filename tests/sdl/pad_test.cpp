// A pad through SDL's own virtual pad: plugged in while the game runs, its
// buttons and stick are named as the bindings know them (which make the
// game's keys of them: dodge, shoot both ways, pause); pulled out, it is let go.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/input/bindings.h"
#include "platform/sdl/event_pump.h"

namespace {

using gl::Key;
using gl::PadButton;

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
  void Stick(Sint16 y, SDL_GameControllerAxis axis = SDL_CONTROLLER_AXIS_LEFTY) {
    SDL_JoystickSetVirtualAxis(joystick, axis, y);
    SDL_JoystickUpdate();
  }
  int index = -1;
  SDL_Joystick* joystick = nullptr;
};

std::vector<PadButton> Poll(gl::EventPump& pump) {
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
    // Each button, and the game's key its default binding makes of it.
    const gl::PadBindings defaults;
    struct Case {
      SDL_GameControllerButton button;
      PadButton named;
      std::vector<Key> game;
    } cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down, {Key::S}},
                 {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder, {Key::A}},
                 {SDL_CONTROLLER_BUTTON_X, PadButton::X, {Key::A}},
                 {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder, {Key::D}},
                 {SDL_CONTROLLER_BUTTON_B, PadButton::B, {Key::D}},
                 {SDL_CONTROLLER_BUTTON_START, PadButton::Start, {Key::Escape}},
                 {SDL_CONTROLLER_BUTTON_A, PadButton::A, {}},
                 {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up, {}}};
    for (const Case& c : cases) {
      pad.Press(c.button);
      const auto got = Poll(pump);
      EXPECT_EQ(got, std::vector<PadButton>{c.named}) << SDL_GameControllerGetStringForButton(c.button);
      EXPECT_EQ(defaults.Translate(got), c.game) << SDL_GameControllerGetStringForButton(c.button);
      EXPECT_TRUE(pump.padUsedLast);
    }
    // A button the game has no use for gives nothing.
    pad.Press(SDL_CONTROLLER_BUTTON_GUIDE);
    EXPECT_TRUE(Poll(pump).empty());
    // The stick: down past the threshold is the d-pad's down once, however
    // long it is held; a drift does nothing; each way is its own.
    using Down = std::vector<PadButton>;
    pad.Stick(8000);
    EXPECT_TRUE(Poll(pump).empty());
    pad.Stick(30000);
    EXPECT_EQ(Poll(pump), Down{PadButton::Down});
    pad.Stick(32000);
    EXPECT_TRUE(Poll(pump).empty());
    pad.Stick(0);
    Poll(pump);
    pad.Stick(30000);
    EXPECT_EQ(Poll(pump), Down{PadButton::Down});
    pad.Stick(-30000);
    EXPECT_EQ(Poll(pump), Down{PadButton::Up});
    pad.Stick(0);
    pad.Stick(-30000, SDL_CONTROLLER_AXIS_LEFTX);
    EXPECT_EQ(Poll(pump), Down{PadButton::Left});
    pad.Stick(30000, SDL_CONTROLLER_AXIS_LEFTX);
    EXPECT_EQ(Poll(pump), Down{PadButton::Right});
    pad.Stick(0, SDL_CONTROLLER_AXIS_LEFTX);
    Poll(pump);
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

// The whole way in a window (SDL's off-screen video): a virtual pad plugged
// in walks the menu to the shop, buys an item, goes back, starts a run, and
// pauses and resumes it.
#include "game/player/player_manager.h"
#include "game/state/progress.h"
#include "support/game_fixture.h"
#include "support/offscreen_session.h"

namespace {

// The game in an off-screen window on `store`, opened on `scene`.
struct Window : testing_support::OffscreenSession {
  static gl::DesktopOptions On(int scene) {
    gl::DesktopOptions d;
    d.firstScene = scene;
    return d;
  }
  explicit Window(gl::MemoryStore& kept, int scene = 0) : OffscreenSession(kept, On(scene)) {}
  gl::Scene& scene() { return session->engine().scene(); }
  bool shown(const std::string& path) { return testing_support::FindPath(scene(), path).activeInHierarchy(); }
  std::string focused() {
    gl::UiFocusScope* s = gl::UiFocusScope::Current(scene());
    gl::UiButton* b = s ? s->Focused() : nullptr;
    return b ? b->object().name() : "none";
  }
};

TEST(Pad, AVirtualPadWalksTheMenuBuysAnItemAndPausesAndResumesARunInAWindow) {
  gl::MemoryStore store;
  game::Progress(store).SetFirstRunSeen();  // runs here play as every later run does
  game::Progress(store).SetCoins(1000);
  Window w(store);
  if (!w.session && w.rc == 1) GTEST_SKIP() << "no off-screen video driver here";
  ASSERT_TRUE(w.session);
  VirtualPad pad;
  ASSERT_GE(pad.index, 0) << SDL_GetError();
  w.Run(5);
  auto press = [&](SDL_GameControllerButton b) {
    pad.Press(b);
    w.Run(3);
  };
  // The first press shows the ring on Play; left goes to the shop's button; A opens it.
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(w.session->engine().input().device(), gl::Device::Pad);
  EXPECT_EQ(w.focused(), "Play");
  EXPECT_TRUE(w.shown("Canvas/MainPanel")) << "the first press only shows the ring";
  press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(w.focused(), "Shop");
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(w.shown("Canvas/ShopPanel"));
  // Over the active row to the nearest offer, bought with A.
  for (int i = 0; i < 3; ++i) press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  ASSERT_EQ(w.focused(), "Buy");
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_NE(w.store.GetInt(game::ItemOwnedKey(0)), 0) << "nothing bought";
  EXPECT_LT(game::Progress(w.store).Coins(), 1000);
  // B goes back to the menu; the stick walks as the d-pad does; A on Play starts a run.
  press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(w.shown("Canvas/MainPanel"));
  EXPECT_EQ(w.focused(), "Play");
  pad.Stick(-30000, SDL_CONTROLLER_AXIS_LEFTX);
  w.Run(3);
  EXPECT_EQ(w.focused(), "Shop");
  pad.Stick(0, SDL_CONTROLLER_AXIS_LEFTX);
  pad.Stick(30000, SDL_CONTROLLER_AXIS_LEFTX);
  w.Run(3);
  pad.Stick(0, SDL_CONTROLLER_AXIS_LEFTX);
  ASSERT_EQ(w.focused(), "Play");
  press(SDL_CONTROLLER_BUTTON_A);
  w.Run(10);
  ASSERT_EQ(w.scene().buildIndex(), 1);
  // In the run Start pauses, and pauses nothing more: a second Start (or B) goes back to the run.
  press(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(w.shown("Canvas/PauseMenu"));
  EXPECT_EQ(w.scene().TimeScale(), 0);
  EXPECT_EQ(w.focused(), "Resume");
  press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(w.shown("Canvas/PauseMenu"));
  EXPECT_EQ(w.scene().TimeScale(), 1);
  // Paused again, A on the focused Resume.
  press(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(w.shown("Canvas/PauseMenu"));
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(w.shown("Canvas/PauseMenu"));
}

TEST(Pad, APadButtonReboundInTheKeysPanelDodgesAfterARestartAndTheDefaultsComeBack) {
  gl::MemoryStore store;  // the save, kept across the launches
  game::Progress(store).SetFirstRunSeen();
  {
    Window w(store);
    if (!w.session && w.rc == 1) GTEST_SKIP() << "no off-screen video driver here";
    ASSERT_TRUE(w.session);
    VirtualPad pad;
    w.Run(5);
    auto press = [&](SDL_GameControllerButton b) {
      pad.Press(b);
      w.Run(3);
    };
    // Play, up to Keys, A; then right twice from Back to the pad's CHANGE for dodge.
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_EQ(w.focused(), "Controls");
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(w.shown("Canvas/ControlsPanel"));
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_EQ(w.focused(), "DodgePadChange");
    press(SDL_CONTROLLER_BUTTON_A);
    press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(store.GetInt("PAD_DODGE"), static_cast<int>(gl::PadButton::Y) + 1);
  }
  // The next launch, straight into a run: Y dodges, the d-pad's down does not.
  {
    Window w(store, 1);
    ASSERT_TRUE(w.session);
    VirtualPad pad;
    w.Run(60);
    auto& player = *w.scene().FindWithTag("Player")->Get<game::PlayerManager>();
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    w.Run(3);
    EXPECT_LE(player.isDodging(), 0);
    pad.Press(SDL_CONTROLLER_BUTTON_Y);
    w.Run(3);
    EXPECT_GT(player.isDodging(), 0);
  }
  // DEFAULTS (a click here) brings the d-pad's down back.
  {
    Window w(store);
    ASSERT_TRUE(w.session);
    testing_support::FindPath(w.scene(), "Canvas/MainPanel/Controls").Get<gl::UiButton>()->Click();
    testing_support::FindPath(w.scene(), "Canvas/ControlsPanel/Reset").Get<gl::UiButton>()->Click();
    EXPECT_EQ(store.GetInt("PAD_DODGE"), 0);
    EXPECT_EQ(testing_support::FindPath(w.scene(), "Canvas/ControlsPanel/DodgePad").Get<gl::UiLabel>()->text, "D-PAD DOWN");
  }
}

}  // namespace
