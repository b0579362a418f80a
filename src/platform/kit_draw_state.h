// The kit's record of images, off-screen screens and 2D draw state,
// shared by the kit's drawing operations and the backends (not by the game).
#pragma once

#include <cstdint>

#include "platform/kit_backend.h"
#include "platform/kit_handles.h"
#include "platform/kit_types.h"

struct ImageRecord {
  int width = 0;
  int height = 0;
  // The backend's surface holding the pixels (0: none).
  uint32_t surface = 0;
};

struct ScreenRecord {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  int samples = 0;
  int quality = 0;
  // The backend's surface of this screen (0: none).
  uint32_t surface = 0;
};

struct Draw2DState {
  int blendMode = 0;
  int blendParam = 255;
  int textureFilter = 0;
  int brightnessR = 255;
  int brightnessG = 255;
  int brightnessB = 255;
  bool vsyncWait = true;
  bool createAsTarget = false;
  bool createTargetAlpha = false;
  int multisampleSamples = 0;
  int multisampleQuality = 0;
  KitHandle drawTarget = -2;
  int clearR = 0;
  int clearG = 0;
  int clearB = 0;
  // A 1 x 1 white texture for rectangles (made on first use).
  uint32_t whiteSurface = 0;
};

HandleRegistry<ImageRecord>& ImageStore();
HandleRegistry<ScreenRecord>& ScreenStore();
Draw2DState& Draw2D();
// Width and height of an image or a screen; false for an unknown handle.
bool DrawableSize(KitHandle handle, int* width, int* height);

// Queues one quad with the current blend mode and texture filter (nothing
// before start-up).
void QueueSpriteQuad(const SpriteQuad& quad);
// The colour bytes of a textured quad: the draw brightness, and the blend
// parameter as alpha (255 with blending off).
void SpriteColour(uint8_t out[4]);
// Fills the corners of an axis-aligned quad.
void SetQuadRect(SpriteQuad* quad, float x1, float y1, float x2, float y2);

// Drops every device object the kit holds (images, screens, glyph atlas);
// called when the kit stops, since the device goes with it.
void ReleaseKitDrawResources();
// Internal to the font code: draws the on-screen log over the back buffer.
void DrawScreenLogOverlay();
// Internal to the font code: forgets the glyph atlas surface.
void ReleaseGlyphAtlas();
