// Input of the SDL2 backend driven through SDL's event queue (and a virtual
// game controller) under Xvfb: the scan-code table, the pad-bit defaults, the
// mouse in 800 x 600 space, the wheel, pad 1; and the SDL audio device.
#include "platform/sdlgl/sdlgl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/kit.h"
#include "platform/kit_backend.h"
#include "platform/sdlgl/sdlgl_backend.h"
#include "platform/sound_fixtures.h"

namespace {

class SdlInput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
    ASSERT_TRUE(SelectKitBackend(SdlGlBackend()));
    SetScreenMode(800, 600, 32, 60);
    SetWindowed(1);
    // Several test windows share one X server, so this one may not have the
    // focus: pad events count anyway, and the server's own focus changes are
    // kept out (the focus test sends its own).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(StartKit(), 0);
    SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
    PumpMessages();
  }
  void TearDown() override { StopKit(); }

  static void PushKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  static int KeysDown() {
    int n = 0;
    for (int code = 0; code < kKeyCount; ++code) n += IsKeyDown(code);
    return n;
  }
};

// Scan codes the game's data and key settings use, by the keys' names.
TEST(SdlKeyTable, NamesTheGamesScanCodes) {
  const struct {
    SDL_Scancode sdl;
    int kit;
  } expected[] = {
      {SDL_SCANCODE_P, 25},      {SDL_SCANCODE_O, 24},      {SDL_SCANCODE_K, 37},      {SDL_SCANCODE_J, 36},
      {SDL_SCANCODE_M, 50},      {SDL_SCANCODE_N, 49},      {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_RSHIFT, 54},
      {SDL_SCANCODE_1, 2},       {SDL_SCANCODE_4, 5},       {SDL_SCANCODE_0, 11},      {SDL_SCANCODE_E, 18},
      {SDL_SCANCODE_R, 19},      {SDL_SCANCODE_F, 33},      {SDL_SCANCODE_V, 47},      {SDL_SCANCODE_Z, 44},
      {SDL_SCANCODE_ESCAPE, 1},  {SDL_SCANCODE_SPACE, 57},  {SDL_SCANCODE_UP, 200},    {SDL_SCANCODE_DOWN, 208},
      {SDL_SCANCODE_LEFT, 203},  {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_KP_8, 72},   {SDL_SCANCODE_KP_2, 80},
      {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_A, 30},      {SDL_SCANCODE_Q, 16},      {SDL_SCANCODE_W, 17},
  };
  for (const auto& e : expected) {
    int found = -1;
    for (const SdlKeyMapping& m : SdlKeyTable()) {
      if (m.sdl == e.sdl) found = m.kit;
    }
    EXPECT_EQ(found, e.kit) << SDL_GetScancodeName(e.sdl);
  }
  // Each SDL key and each kit code appears once.
  std::set<int> sdl;
  std::set<int> kit;
  for (const SdlKeyMapping& m : SdlKeyTable()) {
    EXPECT_TRUE(sdl.insert(m.sdl).second) << SDL_GetScancodeName(m.sdl);
    EXPECT_TRUE(kit.insert(m.kit).second) << m.kit;
    EXPECT_GT(m.kit, 0);
    EXPECT_LT(m.kit, kKeyCount);
  }
}

TEST_F(SdlInput, EveryKeyOfTheTableGoesDownAndUpThroughTheEventQueue) {
  for (const SdlKeyMapping& m : SdlKeyTable()) {
    PushKey(m.sdl, true);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(IsKeyDown(m.kit), 1) << SDL_GetScancodeName(m.sdl);
    EXPECT_EQ(KeysDown(), 1) << SDL_GetScancodeName(m.sdl);
    PushKey(m.sdl, false);
    PumpMessages();
    EXPECT_EQ(IsKeyDown(m.kit), 0) << SDL_GetScancodeName(m.sdl);
  }
  PushKey(SDL_SCANCODE_F13, true);  // not in the table: nothing
  PumpMessages();
  EXPECT_EQ(KeysDown(), 0);
}

TEST_F(SdlInput, KeyboardDefaultsAndMappedKeysSetPadBits) {
  const struct {
    SDL_Scancode key;
    int bit;
  } cases[] = {
      {SDL_SCANCODE_DOWN, 0x1},      {SDL_SCANCODE_KP_4, 0x2},     {SDL_SCANCODE_RIGHT, 0x4},
      {SDL_SCANCODE_KP_8, 0x8},      {SDL_SCANCODE_Z, 0x10},       {SDL_SCANCODE_X, 0x20},
      {SDL_SCANCODE_C, 0x40},        {SDL_SCANCODE_A, 0x80},       {SDL_SCANCODE_S, 0x100},
      {SDL_SCANCODE_D, 0x200},       {SDL_SCANCODE_Q, 0x400},      {SDL_SCANCODE_W, 0x800},
      {SDL_SCANCODE_ESCAPE, 0x1000}, {SDL_SCANCODE_SPACE, 0x2000}, {SDL_SCANCODE_RSHIFT, 0x8000},
      {SDL_SCANCODE_V, 0x800000},
  };
  ASSERT_EQ(MapKeyToPadBit(0x8000, kKeyRightShift), 0);
  ASSERT_EQ(MapKeyToPadBit(0x800000, kKeyV), 0);
  int all = 0;
  for (const auto& c : cases) {
    PushKey(c.key, true);
    PumpMessages();
    EXPECT_EQ(PadBits(), c.bit) << SDL_GetScancodeName(c.key);
    PushKey(c.key, false);
    all |= c.bit;
  }
  for (const auto& c : cases) PushKey(c.key, true);
  PumpMessages();
  EXPECT_EQ(PadBits(), all);

  // Keys held while the window loses the focus are let go.
  SDL_EventState(SDL_WINDOWEVENT, SDL_ENABLE);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&focus);
  PumpMessages();
  EXPECT_EQ(PadBits(), 0);
  EXPECT_EQ(KeysDown(), 0);
}

TEST_F(SdlInput, MouseButtonsPositionAndWheel) {
  const struct {
    Uint8 button;
    int bit;
  } buttons[] = {
      {SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 4}, {SDL_BUTTON_X1, 8}, {SDL_BUTTON_X2, 16}};
  int held = 0;
  for (const auto& b : buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = b.button;
    e.button.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    PumpMessages();
    held |= b.bit;
    EXPECT_EQ(MouseButtons(), held);
  }
  SDL_Event up{};
  up.type = SDL_MOUSEBUTTONUP;
  up.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&up);
  PumpMessages();
  EXPECT_EQ(MouseButtons(), held & ~1);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 123;
  motion.motion.y = 456;
  SDL_PushEvent(&motion);
  PumpMessages();
  int x = 0;
  int y = 0;
  MousePosition(&x, &y);
  EXPECT_EQ(x, 123);  // the window is 800 x 600
  EXPECT_EQ(y, 456);

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  SDL_PushEvent(&wheel);
  wheel.wheel.y = 1;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // turned away on a flipped wheel
  SDL_PushEvent(&wheel);
  PumpMessages();
  EXPECT_EQ(MouseWheelDelta(), 1);
  EXPECT_EQ(MouseWheelDelta(), 0);
}

TEST(SdlMouseMapping, WindowPointsLandInTheScreenSpaceWithTheAspectKept) {
  const struct {
    int wx, wy, ww, wh, x, y;
  } cases[] = {
      {400, 300, 800, 600, 400, 300},  {799, 599, 800, 600, 799, 599},   {800, 300, 1600, 1200, 400, 150},
      {240, 0, 1920, 1080, 0, 0},      {960, 540, 1920, 1080, 400, 300}, {1679, 1079, 1920, 1080, 799, 599},
      {100, 500, 1920, 1080, 0, 277},  {1900, 20, 1920, 1080, 799, 11},  {400, 0, 800, 1200, 400, 0},
      {400, 600, 800, 1200, 400, 300}, {-50, 900, 800, 600, 0, 599},
  };
  for (const auto& c : cases) {
    int x = -1;
    int y = -1;
    MapWindowPointToScreen(c.wx, c.wy, c.ww, c.wh, &x, &y);
    EXPECT_EQ(x, c.x) << c.wx << "," << c.wy << " in " << c.ww << "x" << c.wh;
    EXPECT_EQ(y, c.y) << c.wx << "," << c.wy << " in " << c.ww << "x" << c.wh;
  }
}

// A virtual controller stands in for pad 1.
TEST_F(SdlInput, PadButtonsDirectionsAndTheRightStick) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);
  PumpMessages();

  for (const SdlPadButtonMapping& m : SdlPadButtonTable()) {
    SDL_JoystickSetVirtualButton(stick, m.button, SDL_PRESSED);
    PumpMessages();
    EXPECT_EQ(PadBits(), m.padBit) << SDL_GameControllerGetStringForButton(m.button);
    SDL_JoystickSetVirtualButton(stick, m.button, SDL_RELEASED);
    PumpMessages();
  }
  EXPECT_EQ(PadBits(), 0);

  // The left stick moves through the direction bits, the right stick is the
  // analogue stick.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 30000);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTY, -16384);
  PumpMessages();
  EXPECT_EQ(PadBits(), 0x2 | 0x1);
  int x = 0;
  int y = 0;
  PadStick(&x, &y);
  EXPECT_EQ(x, 1000);
  EXPECT_NEAR(y, -500, 1);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 8000);  // under half travel
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
  PumpMessages();
  EXPECT_EQ(PadBits(), 0);

  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  PumpMessages();
  PadStick(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(PadBits(), 0);
}

// The SDL audio device (the machine's, or SDL's silent one) plays the mixer
// in real time: a 50 ms sound ends.
TEST_F(SdlInput, SoundsPlayOnTheAudioDeviceAndEnd) {
  const std::string name = "SdlAudioDevice.wav";
  fixtures::WriteFile(
      name, fixtures::MakeWav(22050, 1, fixtures::WavLayout::Signed16, fixtures::Sine(22050, 1, 1102, 440.0, 8000.0)));
  const KitHandle s = LoadSoundFile(name.c_str(), 3);
  ASSERT_GT(s, 0);
  ASSERT_EQ(StartSound(s, kPlayBackground, 1), 0);
  EXPECT_EQ(IsSoundPlaying(s), 1);
  // Measured on the clock, not by counting waits: a loaded machine may
  // oversleep each wait, but the sound still lasts its 50 ms.
  const int start = Milliseconds();
  while (IsSoundPlaying(s) == 1 && MillisecondsBetween(start, Milliseconds()) < 3000) WaitMilliseconds(10);
  const int elapsed = MillisecondsBetween(start, Milliseconds());
  EXPECT_EQ(IsSoundPlaying(s), 0);
  EXPECT_GE(elapsed, 30);
  std::remove(name.c_str());
}

}  // namespace
