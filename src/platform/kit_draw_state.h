// The kit's own record of images, off-screen screens and 2D draw state,
// shared by the kit's drawing operations and the backends (not by the game).
#pragma once

#include <cstdint>

#include "platform/kit_handles.h"
#include "platform/kit_types.h"

struct ImageRecord {
  int width = 0;
  int height = 0;
  // The backend's texture for this image (0 in the null backend).
  uint32_t texture = 0;
};

struct ScreenRecord {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  int samples = 0;
  int quality = 0;
  // The backend's texture and framebuffer (0 in the null backend).
  uint32_t texture = 0;
  uint32_t framebuffer = 0;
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
};

HandleRegistry<ImageRecord>& ImageStore();
HandleRegistry<ScreenRecord>& ScreenStore();
Draw2DState& Draw2D();
// Width and height of an image or a screen; false for an unknown handle.
bool DrawableSize(KitHandle handle, int* width, int* height);
