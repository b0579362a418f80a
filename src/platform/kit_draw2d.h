// Kit screens and 2D drawing in the fixed 800 x 600 pixel space.
#pragma once

#include "platform/kit_types.h"

// Packed colour of (r, g, b) in the screen's 32-bit pixel layout
// (0x00RRGGBB); works before the kit has started.
constexpr int PackRgb(int r, int g, int b) { return ((r & 255) << 16) | ((g & 255) << 8) | (b & 255); }
constexpr ColorF MakeColorF(float r, float g, float b, float a) { return ColorF{r, g, b, a}; }

// Blend modes: 0 off, 1 alpha, 2 additive, 3 subtractive, 11 multiplicative;
// the parameter 0..255 is clamped. With p = param / 255 and a the image's
// alpha (1 when drawn without transparency): off draws src over dst by a;
// alpha by a p; additive dst + src a p; subtractive dst - src a p;
// multiplicative dst x (1 - a p + src a p). Off ignores the parameter.
enum BlendMode : int {
  kBlendNone = 0,
  kBlendAlpha = 1,
  kBlendAdd = 2,
  kBlendSubtract = 3,
  kBlendMultiply = 11,
};
void SelectBlendMode(int mode, int param);
// 0 nearest, 1 bilinear.
void SelectTextureFilter(int filter);
// Brightness (0..255 each, clamped) multiplied into everything drawn next
// (fades): images, rectangles and text.
void SetDrawBrightness(int r, int g, int b);
void SetVsyncWait(int on);

// Settings for the off-screen screens made next. A screen with alpha clears
// to transparent; multisampling uses up to `samples` samples (what the device
// offers; the quality level has no counterpart and is only recorded).
void SetCreateAsTarget(int on);
void SetCreateTargetAlpha(int on);
void SetTargetMultisample(int samples, int quality);
// An off-screen screen of width x height; -1 on failure.
KitHandle MakeRenderTarget(int width, int height);
void ReleaseRenderTarget(KitHandle screen);
inline constexpr KitHandle kBackBuffer = -2;
// An off-screen screen, or kBackBuffer (-2). Resets the 3D camera and
// projection. Returns 0, or -1 for an unknown handle (nothing changes).
int SelectDrawTarget(KitHandle target);
KitHandle CurrentDrawTarget();
void SetClearColor(int r, int g, int b);
void ClearTarget();
// Presents the back buffer (waits for vertical sync when SetVsyncWait is on),
// with the on-screen log drawn over it. The back buffer keeps its picture.
void PresentFrame();

// Images (or off-screen screens) drawn in 2D. `transparent` uses the image's
// alpha channel.
void BlitImage(int x, int y, KitHandle image, int transparent);
void BlitImageStretched(int x1, int y1, int x2, int y2, KitHandle image, int transparent);
// Scaled and turned (radians) about the image's centre, placed at (cx, cy).
void BlitImageRotated(int cx, int cy, double scale, double angle, KitHandle image, int transparent, int turnOver);
// Onto a free quadrilateral: corners top-left, top-right, bottom-right,
// bottom-left.
void BlitImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, KitHandle image, int transparent);
void BlitImageQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, KitHandle image,
                    int transparent);
// Rectangle (x1, y1)-(x2, y2), right and bottom exclusive.
void DrawRect(int x1, int y1, int x2, int y2, int packedColour, int filled);
