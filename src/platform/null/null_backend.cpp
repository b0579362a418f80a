/*
 * Stands in for a real backend under tests and tools: nothing has a window, device or picture, and
 * every answer comes from one static NullState. Tests set input, a script, the closed flag and
 * typed text through the exported controls, and the input and draw tables read them back. Pumps,
 * presents, queued quads and texture updates are counted. Time moves only when Sleep or
 * AdvanceNullClock adds milliseconds, and while audio is open each move runs the kit's mixer for
 * the frames that time covers. The four tables are joined into kNullBackend, which NullBackend
 * returns.
 */
#include "platform/null/null_backend.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit_backend.h"
#include "platform/kit_mixer.h"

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
  // Audio device: open while the kit runs; the clock reading when it opened
  // and the frames run for the clock since then.
  bool audioOpen = false;
  uint64_t audioOpenedAt = 0;
  // Frames already mixed since the device opened. RunAudioToClock mixes only the gap between this
  // and what the clock is due, so clock time never mixes a frame twice.
  uint64_t audioFramesRun = 0;
  bool capture = false;
  std::vector<float> captured;
  // Stereo scratch for one block of mixed frames, copied into captured after each block.
  std::vector<float> mixBuffer;
  uint32_t surfaces = 0;
  uint64_t quads = 0;
  uint64_t textureUpdates = 0;
  int blendMode = 0;
  int textureFilter = 0;
  bool recordQuads = false;
  std::vector<NullDrawnQuad> recordedQuads;
  std::string typedText;
};

// A function-local static: it exists on first use and outlives Start and Stop. Only Start and
// ResetNullBackend clear parts of it.
NullState& State() {
  static NullState state;
  return state;
}

// Restarting clears the closed flag and counters but keeps the input, script, clock and
// recordings, so a test can set these up before the kit starts.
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
  // The script runs before the closed flag is read, so a script that calls CloseNullWindow on pump
  // n makes that same pump return -1.
  if (s.script) s.script(s.input, s.pumps);
  return s.closed ? -1 : 0;
}
void SetTitle(const char*) {}
int SetWindowedMode(bool) { return 0; }
void SetViewRect(PixelRect) {}
uint64_t Clock() { return State().clock; }
void MixFrames(uint64_t frames) {
  NullState& s = State();
  // With capture on, frames are mixed at most 4096 at a time, so a long clock jump never needs one
  // huge buffer. For example, 10000 frames run as 4096, 4096 and 1808.
  constexpr uint64_t kBlock = 4096;
  s.mixBuffer.resize(2 * kBlock);
  if (!s.capture) {
    // Nobody keeps the samples: the voices only move on, however far the
    // clock jumps.
    MixerAdvance(static_cast<int64_t>(frames));
    return;
  }
  while (frames > 0) {
    const uint64_t n = std::min(frames, kBlock);
    MixKitAudio(s.mixBuffer.data(), static_cast<int>(n));
    // 2 * n floats: left and right for each of the n frames.
    s.captured.insert(s.captured.end(), s.mixBuffer.begin(), s.mixBuffer.begin() + 2 * n);
    frames -= n;
  }
}
void RunAudioToClock() {
  NullState& s = State();
  if (!s.audioOpen) return;
  // Frames due since opening, from the elapsed milliseconds. For example, 250 ms gives 250 * 48000
  // / 1000 = 12000. Working from the total since opening means truncation in one reading is made
  // up in the next.
  const uint64_t due = (s.clock - s.audioOpenedAt) * kNullAudioRate / 1000;
  if (due > s.audioFramesRun) MixFrames(due - s.audioFramesRun);
  s.audioFramesRun = due;
}
void Sleep(int ms) {
  if (ms <= 0) return;
  State().clock += static_cast<uint64_t>(ms);
  RunAudioToClock();
}
void Clear(ColorF) {}
void Present(bool) { ++State().presents; }
bool Capture(CapturedPixels*) { return false; }
// Scan codes outside 0..255 read as up instead of indexing past the array.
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
// The wheel is a delta: a read returns what has built up since the last read and zeroes it.
int TakeWheel() { return std::exchange(State().input.wheel, 0); }

const KitInputOps kInputOps = {
    .keyDown = KeyDown,
    .padButtons = PadButtonsNow,
    .padStick = Stick,
    .mouseButtons = MouseButtonsNow,
    .mousePosition = MousePos,
    .takeMouseWheel = TakeWheel,
};
int AudioOpen() {
  NullState& s = State();
  // The mixer rate is set, the opening time taken and the frame count restarted together, so audio
  // time is measured from this clock reading.
  SetMixerOutputRate(kNullAudioRate);
  s.audioOpen = true;
  s.audioOpenedAt = s.clock;
  s.audioFramesRun = 0;
  return kNullAudioRate;
}
void AudioClose() { State().audioOpen = false; }

const KitAudioOps kAudioOps = {
    .open = AudioOpen,
    .close = AudioClose,
};
// Drawing does nothing; surfaces get ids so that handles behave as in the
// sdlgl backend.
uint32_t CreateTexture(int, int, const uint8_t*) { return ++State().surfaces; }
void UpdateTexture(uint32_t, int, int, int, int, const uint8_t*) { ++State().textureUpdates; }
uint32_t CreateScreen(int, int, bool, int) { return ++State().surfaces; }
void ReleaseSurface(uint32_t) {}
void SelectTarget(uint32_t) {}
void SetBlendMode(int mode) { State().blendMode = mode; }
void SetTextureFilter(int filter) { State().textureFilter = filter; }
// Every quad is counted. A copy with the blend mode and filter in force at that moment is kept
// only while recording is on.
void DrawQuads(const SpriteQuad* quads, int count) {
  NullState& s = State();
  s.quads += static_cast<uint64_t>(count);
  if (!s.recordQuads) return;
  for (int i = 0; i < count; ++i) s.recordedQuads.push_back(NullDrawnQuad{quads[i], s.blendMode, s.textureFilter});
}
void Flush() {}
uint64_t DrawCalls() { return 0; }
void TextInput(bool) {}
// The text entry ends at once with the scripted text.
void TakeTypedText(std::string* out) { *out += State().typedText + "\r"; }

const KitDrawOps kDrawOps = {
    .createTexture = CreateTexture,
    .updateTexture = UpdateTexture,
    .createScreen = CreateScreen,
    .releaseSurface = ReleaseSurface,
    .selectTarget = SelectTarget,
    .setBlendMode = SetBlendMode,
    .setTextureFilter = SetTextureFilter,
    .drawQuads = DrawQuads,
    .flush = Flush,
    .drawCallCount = DrawCalls,
    .textInput = TextInput,
    .takeTypedText = TakeTypedText,
};
// No device: the kit keeps every piece of model state (placement, weights,
// collision) itself, so nothing is drawn and nothing is held here.
const KitModelOps kModelOps = {
    .drawModel = nullptr,
    .forgetModel = nullptr,
    .drawLines = nullptr,
    .drawQuads = nullptr,
    .drawCallCount = nullptr,
};

const KitBackend kNullBackend = {
    .name = "null",
    .discardsDrawing = true,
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
// Mixes extra frames without moving the clock or audioFramesRun, so the next clock step still
// mixes its full share. Nothing runs while audio is closed or for a count of zero or less.
void RunNullAudio(int frames) {
  if (State().audioOpen && frames > 0) MixFrames(static_cast<uint64_t>(frames));
}
void SetNullAudioCapture(bool on) { State().capture = on; }
const std::vector<float>& NullAudioOutput() { return State().captured; }
void ClearNullAudioOutput() { State().captured.clear(); }
void SetNullTypedText(const std::string& utf8) { State().typedText = utf8; }
uint64_t NullQuadCount() { return State().quads; }
void SetNullQuadRecording(bool on) { State().recordQuads = on; }
const std::vector<NullDrawnQuad>& NullRecordedQuads() { return State().recordedQuads; }
void ClearNullRecordedQuads() { State().recordedQuads.clear(); }
uint64_t NullTextureUpdateCount() { return State().textureUpdates; }
// The clock, the surface id counter, the audio device state, the blend mode and the filter are
// left as they are. Time therefore only moves forward across tests, and new surface ids keep
// rising.
void ResetNullBackend() {
  NullState& s = State();
  s.recordQuads = false;
  s.recordedQuads.clear();
  s.capture = false;
  s.captured.clear();
  s.typedText.clear();
  s.quads = 0;
  s.textureUpdates = 0;
  s.input = NullInput{};
  s.script = nullptr;
  s.closed = false;
  s.pumps = 0;
  s.presents = 0;
}
