/*
 * Keeps keyboard, mouse and pad 1 state in one process-wide InputState. SdlInputHandleEvent fills
 * it from SDL's events, and the kit reads it back through kSdlGlInputOps. Keys are found through a
 * scan-code lookup built from kKeyTable, and mouse buttons become bits. The pad's buttons and both
 * sticks are read live from SDL on each call, not taken from events. SdlInputStart opens the
 * game-controller subsystem that OpenFirstPad needs, and SdlInputStop closes the pad before
 * quitting that subsystem.
 */
#include "platform/sdlgl/sdlgl_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/kit_keys.h"
#include "platform/kit_system.h"

namespace {

// clang-format off
constexpr SdlKeyMapping kKeyTable[] = {
    {SDL_SCANCODE_ESCAPE, kKeyEscape},
    {SDL_SCANCODE_1, kKey1}, {SDL_SCANCODE_2, kKey2}, {SDL_SCANCODE_3, kKey3}, {SDL_SCANCODE_4, kKey4},
    {SDL_SCANCODE_5, kKey5}, {SDL_SCANCODE_6, kKey6}, {SDL_SCANCODE_7, kKey7}, {SDL_SCANCODE_8, kKey8},
    {SDL_SCANCODE_9, kKey9}, {SDL_SCANCODE_0, kKey0},
    {SDL_SCANCODE_MINUS, kKeyMinus}, {SDL_SCANCODE_EQUALS, kKeyEquals},
    {SDL_SCANCODE_BACKSPACE, kKeyBackspace}, {SDL_SCANCODE_TAB, kKeyTab},
    {SDL_SCANCODE_Q, kKeyQ}, {SDL_SCANCODE_W, kKeyW}, {SDL_SCANCODE_E, kKeyE}, {SDL_SCANCODE_R, kKeyR},
    {SDL_SCANCODE_T, kKeyT}, {SDL_SCANCODE_Y, kKeyY}, {SDL_SCANCODE_U, kKeyU}, {SDL_SCANCODE_I, kKeyI},
    {SDL_SCANCODE_O, kKeyO}, {SDL_SCANCODE_P, kKeyP},
    {SDL_SCANCODE_LEFTBRACKET, kKeyLeftBracket}, {SDL_SCANCODE_RIGHTBRACKET, kKeyRightBracket},
    {SDL_SCANCODE_RETURN, kKeyReturn}, {SDL_SCANCODE_LCTRL, kKeyLeftControl},
    {SDL_SCANCODE_A, kKeyA}, {SDL_SCANCODE_S, kKeyS}, {SDL_SCANCODE_D, kKeyD}, {SDL_SCANCODE_F, kKeyF},
    {SDL_SCANCODE_G, kKeyG}, {SDL_SCANCODE_H, kKeyH}, {SDL_SCANCODE_J, kKeyJ}, {SDL_SCANCODE_K, kKeyK},
    {SDL_SCANCODE_L, kKeyL},
    {SDL_SCANCODE_SEMICOLON, kKeySemicolon}, {SDL_SCANCODE_APOSTROPHE, kKeyApostrophe},
    {SDL_SCANCODE_GRAVE, kKeyGrave}, {SDL_SCANCODE_LSHIFT, kKeyLeftShift}, {SDL_SCANCODE_BACKSLASH, kKeyBackslash},
    {SDL_SCANCODE_Z, kKeyZ}, {SDL_SCANCODE_X, kKeyX}, {SDL_SCANCODE_C, kKeyC}, {SDL_SCANCODE_V, kKeyV},
    {SDL_SCANCODE_B, kKeyB}, {SDL_SCANCODE_N, kKeyN}, {SDL_SCANCODE_M, kKeyM},
    {SDL_SCANCODE_COMMA, kKeyComma}, {SDL_SCANCODE_PERIOD, kKeyPeriod}, {SDL_SCANCODE_SLASH, kKeySlash},
    {SDL_SCANCODE_RSHIFT, kKeyRightShift}, {SDL_SCANCODE_KP_MULTIPLY, kKeyNumpadMultiply},
    {SDL_SCANCODE_LALT, kKeyLeftAlt}, {SDL_SCANCODE_SPACE, kKeySpace}, {SDL_SCANCODE_CAPSLOCK, kKeyCapsLock},
    {SDL_SCANCODE_F1, kKeyF1}, {SDL_SCANCODE_F2, kKeyF2}, {SDL_SCANCODE_F3, kKeyF3}, {SDL_SCANCODE_F4, kKeyF4},
    {SDL_SCANCODE_F5, kKeyF5}, {SDL_SCANCODE_F6, kKeyF6}, {SDL_SCANCODE_F7, kKeyF7}, {SDL_SCANCODE_F8, kKeyF8},
    {SDL_SCANCODE_F9, kKeyF9}, {SDL_SCANCODE_F10, kKeyF10},
    {SDL_SCANCODE_NUMLOCKCLEAR, kKeyNumLock}, {SDL_SCANCODE_SCROLLLOCK, kKeyScrollLock},
    {SDL_SCANCODE_KP_7, kKeyNumpad7}, {SDL_SCANCODE_KP_8, kKeyNumpad8}, {SDL_SCANCODE_KP_9, kKeyNumpad9},
    {SDL_SCANCODE_KP_MINUS, kKeyNumpadSubtract},
    {SDL_SCANCODE_KP_4, kKeyNumpad4}, {SDL_SCANCODE_KP_5, kKeyNumpad5}, {SDL_SCANCODE_KP_6, kKeyNumpad6},
    {SDL_SCANCODE_KP_PLUS, kKeyNumpadAdd},
    {SDL_SCANCODE_KP_1, kKeyNumpad1}, {SDL_SCANCODE_KP_2, kKeyNumpad2}, {SDL_SCANCODE_KP_3, kKeyNumpad3},
    {SDL_SCANCODE_KP_0, kKeyNumpad0}, {SDL_SCANCODE_KP_PERIOD, kKeyNumpadDecimal},
    {SDL_SCANCODE_F11, kKeyF11}, {SDL_SCANCODE_F12, kKeyF12},
    {SDL_SCANCODE_KP_ENTER, kKeyNumpadEnter}, {SDL_SCANCODE_RCTRL, kKeyRightControl},
    {SDL_SCANCODE_KP_DIVIDE, kKeyNumpadDivide}, {SDL_SCANCODE_RALT, kKeyRightAlt},
    {SDL_SCANCODE_HOME, kKeyHome}, {SDL_SCANCODE_UP, kKeyUp}, {SDL_SCANCODE_PAGEUP, kKeyPageUp},
    {SDL_SCANCODE_LEFT, kKeyLeft}, {SDL_SCANCODE_RIGHT, kKeyRight}, {SDL_SCANCODE_END, kKeyEnd},
    {SDL_SCANCODE_DOWN, kKeyDown}, {SDL_SCANCODE_PAGEDOWN, kKeyPageDown},
    {SDL_SCANCODE_INSERT, kKeyInsert}, {SDL_SCANCODE_DELETE, kKeyDelete},
};
// clang-format on

constexpr SdlPadButtonMapping kPadButtonTable[] = {
    {SDL_CONTROLLER_BUTTON_A, 0x10},
    {SDL_CONTROLLER_BUTTON_B, 0x20},
    {SDL_CONTROLLER_BUTTON_X, 0x40},
    {SDL_CONTROLLER_BUTTON_Y, 0x80},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x100},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x200},
    {SDL_CONTROLLER_BUTTON_BACK, 0x400},
    {SDL_CONTROLLER_BUTTON_START, 0x800},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x1000},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x2000},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadRight},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadUp},
};

// The left stick sets the direction bits past half its travel.
constexpr int kStickDirectionThreshold = 16384;

// Lets the pad be held by a unique_ptr, so resetting or replacing the pointer closes the
// controller.
struct GameControllerCloser {
  void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};
using GameControllerPtr = std::unique_ptr<SDL_GameController, GameControllerCloser>;

// keys is indexed by kit code; mouseButtons holds MouseBitOf bits; wheel sums notches until
// TakeWheel empties it; padId is the open pad's joystick instance, or -1 when none is open, and
// removal events are matched against it.
struct InputState {
  SDL_Window* window = nullptr;
  bool controllerSubsystem = false;
  std::array<bool, kKeyCount> keys{};
  int mouseButtons = 0;
  int mouseX = 0;  // window coordinates
  int mouseY = 0;
  int wheel = 0;
  GameControllerPtr pad;
  SDL_JoystickID padId = -1;
};

InputState& State() {
  static InputState state;
  return state;
}

int KitCodeOf(SDL_Scancode code) {
  // Built once on first use: every scan code starts at -1 and each table entry overwrites its own,
  // so an unmapped code answers -1 and its events are dropped.
  static const std::array<int16_t, SDL_NUM_SCANCODES> lookup = [] {
    std::array<int16_t, SDL_NUM_SCANCODES> t{};
    t.fill(-1);
    for (const SdlKeyMapping& m : kKeyTable) t[m.sdl] = static_cast<int16_t>(m.kit);
    return t;
  }();
  return code >= 0 && code < SDL_NUM_SCANCODES ? lookup[code] : -1;
}

// Mouse button bits: 1 left, 2 right, 4 middle, then buttons 4 to 8.
int MouseBitOf(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      // Buttons 4 to 8 take bit 1 << (n - 1), so button 4 gets 8 and button 8 gets 128; any other
      // number gets 0, which leaves the mask unchanged on both press and release.
      return sdlButton >= 4 && sdlButton <= 8 ? 1 << (sdlButton - 1) : 0;
  }
}

// Opens the first game controller SDL knows, when pad 1 is not open.
void OpenFirstPad() {
  InputState& s = State();
  // Only one pad is tracked, and none can open without the subsystem.
  if (s.pad || !s.controllerSubsystem) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    // Joysticks without a game-controller mapping are skipped, and if opening one fails the search
    // moves on to the next.
    if (!SDL_IsGameController(i)) continue;
    s.pad.reset(SDL_GameControllerOpen(i));
    if (s.pad) {
      // The instance id is kept rather than the device index i, because removal events name
      // instances.
      s.padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(s.pad.get()));
      KitLog("pad 1: %s", SDL_GameControllerName(s.pad.get()));
      return;
    }
  }
}

// Scales a raw axis to -1000..1000: 32767 gives 1000, 16384 gives 500, and -32768 gives -1000.
int AxisToThousand(Sint16 raw) { return std::clamp(static_cast<int>(raw) * 1000 / 32767, -1000, 1000); }

// The argument indexes keys by kit code, the same index SdlInputHandleEvent stores under; values
// outside 0..kKeyCount-1 read as not held.
bool KeyDown(int scanCode) { return scanCode >= 0 && scanCode < kKeyCount && State().keys[scanCode]; }

int PadButtons() {
  SDL_GameController* pad = State().pad.get();
  if (!pad) return 0;
  int bits = 0;
  for (const SdlPadButtonMapping& m : kPadButtonTable) {
    if (SDL_GameControllerGetButton(pad, m.button)) bits |= m.padBit;
  }
  // A left stick pushed past the threshold sets the same bits as the d-pad, so both can add the
  // same bit at once; on SDL axes negative y is up.
  const int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
  const int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
  if (x <= -kStickDirectionThreshold) bits |= kPadLeft;
  if (x >= kStickDirectionThreshold) bits |= kPadRight;
  if (y <= -kStickDirectionThreshold) bits |= kPadUp;
  if (y >= kStickDirectionThreshold) bits |= kPadDown;
  return bits;
}

// Pad 1's right stick: the left stick already moves through the direction bits.
void Stick(int* x, int* y) {
  // Both coordinates read 0 when no pad is open.
  SDL_GameController* pad = State().pad.get();
  *x = pad ? AxisToThousand(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX)) : 0;
  *y = pad ? AxisToThousand(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY)) : 0;
}

int MouseButtonsNow() { return State().mouseButtons; }

void MousePos(int* x, int* y) {
  InputState& s = State();
  // With no window, the size is taken as 800 x 600, where the mapping changes nothing beyond
  // clamping.
  int w = 800;
  int h = 600;
  if (s.window) SDL_GetWindowSize(s.window, &w, &h);
  MapWindowPointToScreen(s.mouseX, s.mouseY, w, h, x, y);
}

int TakeWheel() {
  // Reading empties the total, so each notch is reported once.
  const int wheel = State().wheel;
  State().wheel = 0;
  return wheel;
}

}  // namespace

// The kit reads input through these operations; none of them takes events from SDL's queue.
const KitInputOps kSdlGlInputOps = {
    .keyDown = KeyDown,
    .padButtons = PadButtons,
    .padStick = Stick,
    .mouseButtons = MouseButtonsNow,
    .mousePosition = MousePos,
    .takeMouseWheel = TakeWheel,
};

std::span<const SdlKeyMapping> SdlKeyTable() { return kKeyTable; }
std::span<const SdlPadButtonMapping> SdlPadButtonTable() { return kPadButtonTable; }

void MapWindowPointToScreen(int windowX, int windowY, int windowWidth, int windowHeight, int* x, int* y) {
  double sx = windowX;
  double sy = windowY;
  if (windowWidth > 0 && windowHeight > 0) {
    // In a 1600 x 900 window, the scale is min(2, 1.5) = 1.5, leaving a 1200 x 900 picture centred
    // at left 200 and top 0; window point (800, 450) maps to (400, 300).
    const double scale = std::min(windowWidth / 800.0, windowHeight / 600.0);
    const double left = (windowWidth - 800.0 * scale) / 2.0;
    const double top = (windowHeight - 600.0 * scale) / 2.0;
    sx = (windowX - left) / scale;
    sy = (windowY - top) / scale;
  }
  // Points in the bars beside or above the picture clamp to its nearest edge, and a null output
  // pointer skips that coordinate.
  if (x) *x = std::clamp(static_cast<int>(std::floor(sx)), 0, 799);
  if (y) *y = std::clamp(static_cast<int>(std::floor(sy)), 0, 599);
}

void SdlInputStart(SDL_Window* window) {
  InputState& s = State();
  s.window = window;
  // Clears anything still held from an earlier start.
  s.keys.fill(false);
  s.mouseButtons = 0;
  s.wheel = 0;
  // Pads are optional: if the subsystem fails to start, input runs without a pad and the failure
  // is logged.
  s.controllerSubsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!s.controllerSubsystem) KitLog("SDL game controllers unavailable: %s", SDL_GetError());
  OpenFirstPad();
}

void SdlInputStop() {
  InputState& s = State();
  // The pad is closed before the subsystem it came from is quit.
  s.pad.reset();
  s.padId = -1;
  if (s.controllerSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  s.controllerSubsystem = false;
  s.window = nullptr;
}

void SdlInputHandleEvent(const SDL_Event& event) {
  InputState& s = State();
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int code = KitCodeOf(event.key.keysym.scancode);
      // The down state is stored per kit code; key repeats arrive as further key-down events and
      // leave it set.
      if (code >= 0) s.keys[code] = event.type == SDL_KEYDOWN;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      s.mouseButtons |= MouseBitOf(event.button.button);
      break;
    case SDL_MOUSEBUTTONUP:
      s.mouseButtons &= ~MouseBitOf(event.button.button);
      break;
    case SDL_MOUSEMOTION:
      s.mouseX = event.motion.x;
      s.mouseY = event.motion.y;
      break;
    case SDL_MOUSEWHEEL:
      // Flipped wheels report y reversed, so negating it gives one sign for one direction; notches
      // add up until TakeWheel.
      s.wheel += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      break;
    case SDL_WINDOWEVENT:
      // Releases that happen while another window has the focus never
      // arrive: nothing stays held across a focus change.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        s.keys.fill(false);
        s.mouseButtons = 0;
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // A new controller is opened only if no pad is open.
      OpenFirstPad();
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Only removal of the tracked pad matters; after it, another connected controller, if there
      // is one, becomes pad 1.
      if (s.pad && event.cdevice.which == s.padId) {
        s.pad.reset();
        s.padId = -1;
        OpenFirstPad();
      }
      break;
    default:
      break;
  }
}
