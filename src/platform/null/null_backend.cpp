#include "platform/null/null_backend.h"

#include <utility>

#include "platform/kit_backend.h"

namespace {

struct NullState {
  NullInput input;
  std::function<void(NullInput&, int)> script;
  bool closed = false;
  int pumps = 0;
  int presents = 0;
  // Starts well above zero so code that subtracts readings never sees
  // negative times.
  uint64_t clock = 1000;
};

NullState& State() {
  static NullState state;
  return state;
}

int Start(const KitWindowSettings&) {
  State().closed = false;
  State().pumps = 0;
  State().presents = 0;
  return 0;
}
void Stop() {}
int Pump() {
  NullState& s = State();
  ++s.pumps;
  if (s.script) s.script(s.input, s.pumps);
  return s.closed ? -1 : 0;
}
void SetTitle(const char*) {}
int SetWindowedMode(bool) { return 0; }
void SetViewRect(PixelRect) {}
uint64_t Clock() { return State().clock; }
void Sleep(int ms) {
  if (ms > 0) State().clock += static_cast<uint64_t>(ms);
}
void Clear(ColorF) {}
void Present(bool) { ++State().presents; }
bool Capture(CapturedPixels*) { return false; }
bool KeyDown(int scanCode) { return scanCode >= 0 && scanCode < 256 && State().input.keys[scanCode]; }
int PadButtonsNow() { return State().input.padButtons; }
void Stick(int* x, int* y) {
  *x = State().input.stickX;
  *y = State().input.stickY;
}
int MouseButtonsNow() { return State().input.mouseButtons; }
void MousePos(int* x, int* y) {
  *x = State().input.mouseX;
  *y = State().input.mouseY;
}
int TakeWheel() { return std::exchange(State().input.wheel, 0); }

const KitInputOps kInputOps = {
    .keyDown = KeyDown,
    .padButtons = PadButtonsNow,
    .padStick = Stick,
    .mouseButtons = MouseButtonsNow,
    .mousePosition = MousePos,
    .takeMouseWheel = TakeWheel,
};
const KitAudioOps kAudioOps = {};
const KitDrawOps kDrawOps = {};
const KitModelOps kModelOps = {};

const KitBackend kNullBackend = {
    .name = "null",
    .start = Start,
    .stop = Stop,
    .pumpMessages = Pump,
    .setWindowTitle = SetTitle,
    .setWindowed = SetWindowedMode,
    .setBackBufferViewRect = SetViewRect,
    .milliseconds = Clock,
    .sleep = Sleep,
    .clearTarget = Clear,
    .present = Present,
    .capturePixels = Capture,
    .input = &kInputOps,
    .audio = &kAudioOps,
    .draw = &kDrawOps,
    .models = &kModelOps,
};

}  // namespace

const KitBackend& NullBackend() { return kNullBackend; }

NullInput& NullBackendInput() { return State().input; }
void SetNullInputScript(std::function<void(NullInput&, int)> script) { State().script = std::move(script); }
void CloseNullWindow() { State().closed = true; }
int NullPumpCount() { return State().pumps; }
int NullPresentCount() { return State().presents; }
uint64_t NullClockMilliseconds() { return State().clock; }
void AdvanceNullClock(int ms) { Sleep(ms); }
void ResetNullBackend() {
  NullState& s = State();
  s.input = NullInput{};
  s.script = nullptr;
  s.closed = false;
  s.pumps = 0;
  s.presents = 0;
}
