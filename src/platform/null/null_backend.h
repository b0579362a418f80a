// Controls of the null backend for tests and tools: scripted input, a
// simulated window close, and the virtual clock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/kit_backend.h"

struct NullInput {
  std::array<bool, 256> keys{};
  int padButtons = 0;
  int stickX = 0;
  int stickY = 0;
  int mouseButtons = 0;
  int mouseX = 0;
  int mouseY = 0;
  int wheel = 0;  // taken (and cleared) by MouseWheelDelta
};

// The input state the null backend reports; tests write it directly.
NullInput& NullBackendInput();
// Called at every PumpMessages with the number of pumps so far (starting at
// 1), so a test can script input frame by frame. Pass nullptr to remove.
void SetNullInputScript(std::function<void(NullInput& input, int pumpCount)> script);
// Makes PumpMessages report a closed window from now on (until restart).
void CloseNullWindow();
int NullPumpCount();
int NullPresentCount();
// The virtual clock; waits advance it, nothing else does.
uint64_t NullClockMilliseconds();
void AdvanceNullClock(int ms);
// The null audio device. While the kit runs, the kit's mixer runs for the
// virtual time that passes (waits, AdvanceNullClock) at kNullAudioRate frames
// per second; RunNullAudio runs it for extra frames without moving the clock.
// With capture on, the mixed samples (left, right, ...) are kept for tests;
// with it off (the default) the voices only move on, at no cost.
inline constexpr int kNullAudioRate = 48000;
void RunNullAudio(int frames);
void SetNullAudioCapture(bool on);
const std::vector<float>& NullAudioOutput();
void ClearNullAudioOutput();
// What the next text entries read (UTF-8; each entry ends at once with it).
void SetNullTypedText(const std::string& utf8);
// Quads queued for drawing since the last reset.
uint64_t NullQuadCount();
// With recording on, every queued quad is kept with the blend mode and
// texture filter it was queued under, so tests can compare what was drawn.
struct NullDrawnQuad {
  SpriteQuad quad;
  int blendMode;
  int textureFilter;
};
void SetNullQuadRecording(bool on);
const std::vector<NullDrawnQuad>& NullRecordedQuads();
void ClearNullRecordedQuads();
// Texture rectangles replaced since the last reset (glyphs reaching the
// glyph atlas, for one).
uint64_t NullTextureUpdateCount();
// Resets input, script, counters, the closed flag, the audio capture, the
// quad recording and the typed text.
void ResetNullBackend();
