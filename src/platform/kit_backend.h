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
#include <string>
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

// One corner of a batched quad: position in target pixels (x right, y down;
// z is 0 for 2D drawing), texture coordinates (0..1, v down the image) and a
// colour multiplied into the texel: bytes r, g, b, a in memory order, a being
// the blend parameter.
struct SpriteVertex {
  float x;
  float y;
  float z;
  float u;
  float v;
  uint8_t colour[4];
};

// A quad of the sprite stream: corners top-left, top-right, bottom-right,
// bottom-left (two triangles 0-1-2 and 0-2-3). `surface` names the texture
// (an image, an off-screen screen or the glyph atlas); `textureAlpha` false
// draws the texels as opaque.
struct SpriteQuad {
  SpriteVertex corners[4];
  uint32_t surface;
  bool textureAlpha;
};

// 2D drawing: textures, off-screen screens and the batched sprite stream.
// Surfaces are the backend's textures and off-screen screens, named by
// non-zero ids; 0 names the back buffer as a draw target and "no surface"
// everywhere else. Targets hold their top row first, like images. Draws are
// queued and sent in as few GL draw calls as the state allows; anything that
// reads pixels or switches the target flushes first.
struct KitDrawOps {
  // A texture of width x height RGBA8 pixels, top row first; 0 on failure.
  uint32_t (*createTexture)(int width, int height, const uint8_t* rgba);
  // Replaces a rectangle of a texture made by createTexture.
  void (*updateTexture)(uint32_t surface, int x, int y, int width, int height, const uint8_t* rgba);
  // An off-screen screen (with a depth buffer); samples > 1 multisamples it.
  // 0 on failure.
  uint32_t (*createScreen)(int width, int height, bool alpha, int samples);
  void (*releaseSurface)(uint32_t surface);
  // Draws go to this screen from now on (0: the back buffer).
  void (*selectTarget)(uint32_t surface);
  // Blend mode of the quads queued next (the kit's modes 0, 1, 2, 3, 11).
  void (*setBlendMode)(int mode);
  // 0 nearest, 1 bilinear sampling for the quads queued next.
  void (*setTextureFilter)(int filter);
  void (*drawQuads)(const SpriteQuad* quads, int count);
  // Sends every queued quad to the device.
  void (*flush)();
  // GL draw calls issued since start-up (benchmarks and tests).
  uint64_t (*drawCallCount)();
  // One-line text entry: switches the platform's text input on or off, and
  // appends to *out what was typed since the last call, in order: UTF-8
  // text, '\b' for Backspace, '\r' for Enter, '\x1b' for Escape.
  void (*textInput)(bool on);
  void (*takeTypedText)(std::string* out);
};

struct ModelBase;
struct View3DState;

// One instance of a model to draw. `palette` holds one matrix per frame of
// the base followed by one per skin bone, each taking the vertices it moves
// straight to world space (frame: posed world x instance; skin bone: offset x
// posed world of its frame x instance). `outlineWidths` holds one toon
// outline width per material (outlines are drawn where it is above 0).
struct ModelDrawItem {
  const ModelBase* base;
  const Matrix4* palette;
  int paletteCount;
  ColorF ambientScale;
  ColorF emissiveScale;
  float opacity;
  bool depthTest;
  bool depthWrite;
  const float* outlineWidths;
  int outlineCount;
  // The instance's shape weights (ModelBase::shapeFrames order); none when
  // every weight is 0.
  const float* shapeWeights = nullptr;
  int shapeWeightCount = 0;
};

// A corner of a 3D line or billboard: world position, texture coordinates
// (0..1 over the image) and a colour as in SpriteVertex.
struct Vertex3D {
  Vector3 position;
  float u;
  float v;
  uint8_t colour[4];
};

// 3D drawing and models. Every call carries the kit's 3D state (camera,
// projection, depth, culling, light and fog); like the 2D quads, draws are
// queued (consecutive instances of one model drawn with one call per mesh)
// and sent when the state changes, 2D drawing follows, or the pixels are
// needed.
// Entries may be null (the null backend draws nothing).
struct KitModelOps {
  void (*drawModel)(const ModelDrawItem& item, const View3DState& view);
  // The last instance of a base is gone: drop what the device holds for it.
  void (*forgetModel)(const ModelBase* base);
  // Line segments: vertex pairs (untextured), with the 2D blend mode.
  void (*drawLines)(const Vertex3D* vertices, int count, int blendMode, const View3DState& view);
  // Quads of four corners (top-left, top-right, bottom-right, bottom-left of
  // the image) sampling a surface, with the 2D blend mode and filter.
  void (*drawQuads)(const Vertex3D* corners, int quadCount, uint32_t surface, bool textureAlpha, int blendMode,
                    int filter, const View3DState& view);
  // GL draw calls of 3D drawing since start-up (benchmarks and tests).
  uint64_t (*drawCallCount)();
};

// One backend: system, time and screen entries here, each further area in
// its own table.
struct KitBackend {
  const char* name;
  // True when nothing drawn is ever seen: no window, no pixels kept.
  bool discardsDrawing;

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
