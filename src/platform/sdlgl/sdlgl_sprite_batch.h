// The sprite batcher: every textured quad the kit draws (images, screens,
// glyphs, rectangles; billboards later) goes into one streamed vertex buffer
// and is drawn in as few GL draw calls as the state allows. Quads using up to
// kSpriteTextureUnits different textures share a draw call; a call is issued
// only when the batch state changes, the texture units or the buffer run
// out, or someone needs the pixels (target switch, clear, read-back,
// present). Brightness and the blend parameter travel per vertex.
// Other drawing (3D billboards) uses the same stream with its own
// SpriteBatchState (a camera transform, depth test and write); the 2D
// drawing sets its own state back before each of its quads.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/kit_backend.h"

inline constexpr int kSpriteTextureUnits = 8;
inline constexpr int kSpriteBatchQuads = 16384;

// Everything a draw call fixes besides the textures. Compared as a whole:
// a change ends the current batch.
struct SpriteBatchState {
  int blendMode = 0;  // the kit's modes 0, 1, 2, 3, 11
  int filter = 0;     // 0 nearest, 1 bilinear
  bool depthTest = false;
  bool depthWrite = false;
  // Column-major matrix from the vertex positions to clip space.
  float transform[16] = {};

  bool operator==(const SpriteBatchState&) const = default;
};

// Creates the program and buffers (the GL context must be current).
bool StartSpriteBatch();
void StopSpriteBatch();

// The state of the quads added next (flushes when it differs).
void SetSpriteBatchState(const SpriteBatchState& state);
const SpriteBatchState& CurrentSpriteBatchState();
// Queues a quad sampling `texture` (a GL texture name).
void AddSpriteQuad(const SpriteQuad& quad, GLuint texture);
// Draws what is queued into the bound framebuffer.
void FlushSprites();
uint64_t SpriteDrawCalls();
// A function the batcher calls before its first quad after a flush and at
// the start of every flush, so another queue of drawing (3D) can send what
// it holds first and the order of drawing is kept.
void SetSpriteFlushHook(void (*hook)());
// Sets GL blending for one of the kit's blend modes; true when the shader
// must turn the colour into a multiplier (mode 11).
bool ApplyKitBlendMode(int mode);
// The transform of 2D drawing into a width x height target: pixel (0, 0) is
// the top-left corner, stored as the first row of the target.
void PixelTransform(int width, int height, float out[16]);
