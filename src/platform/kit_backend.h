// The table of device operations behind the kit. The kit's public operations
// (kit_*.h) keep every piece of state that game logic can read back (handles,
// image sizes, model placement, sound levels, the on-screen log) and call the
// selected backend only for what needs a device: a window, GL, an audio
// device, input devices, a real clock. Two backends fill this table:
//   null  - no window, GL or audio; a virtual clock advanced by waits;
//           scripted input; used by tests, tools and benchmarks;
//   sdlgl - SDL2 window, input and audio with OpenGL 3.3 core (its own
//           library, so logic code and tests never link SDL or GL).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kit_system.h"
#include "platform/kit_types.h"

// A captured frame: width x height pixels, 0xAARRGGBB, top row first.
struct CapturedPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Raw input devices: keys by the kit's scan codes (kit_keys.h), pad 1's own
// buttons as pad bits, its stick, the mouse in 800 x 600 space.
struct KitInputOps {
  bool (*keyDown)(int scanCode);
  int (*padButtons)();
  void (*padStick)(int* x, int* y);
  int (*mouseButtons)();
  void (*mousePosition)(int* x, int* y);
  int (*takeMouseWheel)();
};

// Audio device: the kit's mixer (kit_mixer.h, common to both backends)
// produces the samples; the backend only plays them. open sets the mixer's
// output rate (SetMixerOutputRate) and then lets the device pull samples with
// MixKitAudio; it returns the device's frame rate, or 0 when no device could
// be opened. close returns once the device has stopped pulling.
struct KitAudioOps {
  int (*open)();
  void (*close)();
};

// 2D drawing: textures, off-screen screens and batched sprites.
struct KitDrawOps {
  int unused;
};

// 3D drawing and models.
struct KitModelOps {
  int unused;
};

// One backend: system, time and screen entries here, each further area in
// its own table.
struct KitBackend {
  const char* name;

  // System and window.
  int (*start)(const KitWindowSettings& settings);  // 0 ready, -1 failure
  void (*stop)();
  int (*pumpMessages)();  // 0, or -1 once the window has been closed
  void (*setWindowTitle)(const char* utf8);
  int (*setWindowed)(bool windowed);  // 0, or -1 on failure
  void (*setBackBufferViewRect)(PixelRect rect);

  // Time: a monotonic millisecond clock and a sleep (the null backend's sleep
  // advances its virtual clock).
  uint64_t (*milliseconds)();
  void (*sleep)(int ms);

  // Screens.
  void (*clearTarget)(ColorF colour);
  void (*present)(bool waitForVsync);
  // Reads the current draw target back (tests and screenshots).
  bool (*capturePixels)(CapturedPixels* out);

  const KitInputOps* input;
  const KitAudioOps* audio;
  const KitDrawOps* draw;
  const KitModelOps* models;
};

const KitBackend& NullBackend();

// Chooses the backend for the next StartKit (the null backend by default).
// Changing it while the kit runs is refused.
bool SelectKitBackend(const KitBackend& backend);
const KitBackend& ActiveBackend();
