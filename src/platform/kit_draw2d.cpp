/*
 * Turns the game's 2D drawing calls into textured quads for the active backend, and keeps the
 * registries of images and off-screen screens and the shared Draw2DState. Setters only clamp and
 * record values in that state; drawing calls read it when they queue a quad, so blend mode, filter
 * and brightness apply to whatever is drawn after they are set. Image blits resolve a handle to a
 * surface and size, build four corners and go through QueueImageQuad; rectangles use a 1 x 1 white
 * texture made on first use, tinted by the vertex colour. Drawing calls do nothing before the kit
 * has started, and screens made then get no device surface.
 */
#include "platform/kit_draw2d.h"

#include <cmath>

#include "platform/kit_3d.h"
#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_draw_state.h"
#include "platform/kit_image.h"
#include "platform/kit_system.h"

namespace {

int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// The returned draw operations are used for every queued quad and for the white texture and screen
// surfaces.
const KitDrawOps& Ops() { return *ActiveBackend().draw; }

// The surface and size of an image or a screen, when the kit is running.
bool DrawSource(KitHandle handle, uint32_t* surface, int* width, int* height) {
  // Before start-up the lookup is skipped. Images are looked up first, then off-screen screens, so
  // either kind can be drawn as a picture.
  if (!IsKitStarted()) return false;
  if (const ImageRecord* image = ImageStore().Get(handle)) {
    *surface = image->surface;
    *width = image->width;
    *height = image->height;
    return true;
  }
  if (const ScreenRecord* screen = ScreenStore().Get(handle)) {
    *surface = screen->surface;
    *width = screen->width;
    *height = screen->height;
    return true;
  }
  return false;
}

void SetCorner(SpriteVertex* v, float x, float y, float u, float tv, const uint8_t colour[4]) {
  *v = SpriteVertex{x, y, 0.0f, u, tv, {colour[0], colour[1], colour[2], colour[3]}};
}

// A textured quad on four free corners (top-left, top-right, bottom-right,
// bottom-left), the whole image mapped onto it.
void QueueImageQuad(uint32_t surface, const float x[4], const float y[4], bool transparent, bool mirrored) {
  SpriteQuad quad;
  uint8_t colour[4];
  SpriteColour(colour);
  // Mirroring swaps u at the left and right corners, flipping the picture horizontally while the
  // quad's shape stays the same.
  const float u0 = mirrored ? 1.0f : 0.0f;
  const float u1 = mirrored ? 0.0f : 1.0f;
  SetCorner(&quad.corners[0], x[0], y[0], u0, 0.0f, colour);
  SetCorner(&quad.corners[1], x[1], y[1], u1, 0.0f, colour);
  SetCorner(&quad.corners[2], x[2], y[2], u1, 1.0f, colour);
  SetCorner(&quad.corners[3], x[3], y[3], u0, 1.0f, colour);
  quad.surface = surface;
  quad.textureAlpha = transparent;
  QueueSpriteQuad(quad);
}

uint32_t WhiteSurface() {
  Draw2DState& d = Draw2D();
  // Made once and reset to 0 by ReleaseKitDrawResources, so a restarted kit makes a fresh one on
  // its next rectangle.
  if (d.whiteSurface == 0) {
    const uint8_t white[4] = {255, 255, 255, 255};
    d.whiteSurface = Ops().createTexture(1, 1, white);
  }
  return d.whiteSurface;
}

void QueueColourRect(float x1, float y1, float x2, float y2, int packedColour) {
  const Draw2DState& d = Draw2D();
  SpriteQuad quad;
  SetQuadRect(&quad, x1, y1, x2, y2);
  // Each channel is scaled by the brightness: red 128 at brightnessR 128 gives 128 * 128 / 255 =
  // 64. Alpha is the blend parameter, or 255 with blending off, as in SpriteColour.
  const uint8_t colour[4] = {
      static_cast<uint8_t>(((packedColour >> 16) & 255) * d.brightnessR / 255),
      static_cast<uint8_t>(((packedColour >> 8) & 255) * d.brightnessG / 255),
      static_cast<uint8_t>((packedColour & 255) * d.brightnessB / 255),
      static_cast<uint8_t>(d.blendMode == kBlendNone ? 255 : d.blendParam),
  };
  for (SpriteVertex& v : quad.corners) {
    for (int i = 0; i < 4; ++i) v.colour[i] = colour[i];
  }
  quad.surface = WhiteSurface();
  quad.textureAlpha = true;
  QueueSpriteQuad(quad);
}

}  // namespace

HandleRegistry<ImageRecord>& ImageStore() {
  static HandleRegistry<ImageRecord> store(HandleKind::Image);
  return store;
}

HandleRegistry<ScreenRecord>& ScreenStore() {
  static HandleRegistry<ScreenRecord> store(HandleKind::Screen);
  return store;
}

Draw2DState& Draw2D() {
  static Draw2DState state;
  return state;
}

bool DrawableSize(KitHandle handle, int* width, int* height) {
  if (const ImageRecord* image = ImageStore().Get(handle)) {
    *width = image->width;
    *height = image->height;
    return true;
  }
  if (const ScreenRecord* screen = ScreenStore().Get(handle)) {
    *width = screen->width;
    *height = screen->height;
    return true;
  }
  return false;
}

void QueueSpriteQuad(const SpriteQuad& quad) {
  // Blend mode and filter are sent again with every quad, so a change in Draw2DState between two
  // draws always takes effect.
  if (!IsKitStarted()) return;
  const Draw2DState& d = Draw2D();
  const KitDrawOps& ops = Ops();
  ops.setBlendMode(d.blendMode);
  ops.setTextureFilter(d.textureFilter);
  ops.drawQuads(&quad, 1);
}

void SpriteColour(uint8_t out[4]) {
  const Draw2DState& d = Draw2D();
  // SetDrawBrightness and SelectBlendMode clamp these values to 0..255, so the casts to bytes keep
  // them whole.
  out[0] = static_cast<uint8_t>(d.brightnessR);
  out[1] = static_cast<uint8_t>(d.brightnessG);
  out[2] = static_cast<uint8_t>(d.brightnessB);
  out[3] = static_cast<uint8_t>(d.blendMode == kBlendNone ? 255 : d.blendParam);
}

void SetQuadRect(SpriteQuad* quad, float x1, float y1, float x2, float y2) {
  // Corners run top-left, top-right, bottom-right, bottom-left, the order QueueImageQuad uses,
  // with the whole texture (u and v from 0 to 1) mapped on.
  const float xs[4] = {x1, x2, x2, x1};
  const float ys[4] = {y1, y1, y2, y2};
  const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
  const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    SpriteVertex& v = quad->corners[i];
    v.x = xs[i];
    v.y = ys[i];
    v.z = 0.0f;
    v.u = us[i];
    v.v = vs[i];
  }
}

void ReleaseKitDrawResources() {
  // The device objects die with the device; the handles go with them.
  ImageStore().ReleaseAll();
  ScreenStore().ReleaseAll();
  // The target goes back to the back buffer, so no released screen handle stays selected.
  Draw2D().drawTarget = kBackBuffer;
  Draw2D().whiteSurface = 0;
  ReleaseGlyphAtlas();
}

void SelectBlendMode(int mode, int param) {
  Draw2D().blendMode = mode;
  // Only the parameter is clamped; the mode is stored as given.
  Draw2D().blendParam = Clamp255(param);
}

void SelectTextureFilter(int filter) { Draw2D().textureFilter = filter; }

void SetDrawBrightness(int r, int g, int b) {
  Draw2D().brightnessR = Clamp255(r);
  Draw2D().brightnessG = Clamp255(g);
  Draw2D().brightnessB = Clamp255(b);
}

void SetVsyncWait(int on) { Draw2D().vsyncWait = on != 0; }

void SetCreateAsTarget(int on) { Draw2D().createAsTarget = on != 0; }
void SetCreateTargetAlpha(int on) { Draw2D().createTargetAlpha = on != 0; }
void SetTargetMultisample(int samples, int quality) {
  Draw2D().multisampleSamples = samples;
  Draw2D().multisampleQuality = quality;
}

KitHandle MakeRenderTarget(int width, int height) {
  LogKitCall("MakeRenderTarget %d %d", width, height);
  // Sizes outside 1..8192 on either side are refused before any device work.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return kNoHandle;
  ScreenRecord screen;
  screen.width = width;
  screen.height = height;
  screen.hasAlpha = Draw2D().createTargetAlpha;
  screen.samples = Draw2D().multisampleSamples;
  screen.quality = Draw2D().multisampleQuality;
  // Before start-up the screen is only recorded, with surface 0.
  if (IsKitStarted()) {
    screen.surface = Ops().createScreen(width, height, screen.hasAlpha, screen.samples);
    if (screen.surface == 0) {
      KitLog("off-screen screen %d x %d could not be made", width, height);
      return kNoHandle;
    }
  }
  const KitHandle handle = ScreenStore().Add(screen);
  // If the registry does not take the record, the new surface is released so that no surface is
  // left without a record.
  if (handle == kNoHandle && screen.surface != 0) Ops().releaseSurface(screen.surface);
  return handle;
}

void ReleaseRenderTarget(KitHandle screen) {
  const ScreenRecord* record = ScreenStore().Get(screen);
  if (!record) return;
  // The target switches to the back buffer first, so drawing never continues into the surface
  // released next.
  if (Draw2D().drawTarget == screen) SelectDrawTarget(kBackBuffer);
  if (IsKitStarted() && record->surface != 0) Ops().releaseSurface(record->surface);
  ScreenStore().Release(screen);
}

int SelectDrawTarget(KitHandle target) {
  LogKitCall("SelectDrawTarget %d", target);
  uint32_t surface = 0;
  // The back buffer is selected as surface 0; an unknown screen handle returns -1 before anything
  // changes.
  if (target != kBackBuffer) {
    const ScreenRecord* screen = ScreenStore().Get(target);
    if (!screen) return -1;
    surface = screen->surface;
  }
  Draw2D().drawTarget = target;
  if (IsKitStarted()) Ops().selectTarget(surface);
  // Done even before start-up, so every change of target resets the camera.
  ResetCameraAndProjection();
  return 0;
}

KitHandle CurrentDrawTarget() { return Draw2D().drawTarget; }

void SetClearColor(int r, int g, int b) {
  Draw2D().clearR = Clamp255(r);
  Draw2D().clearG = Clamp255(g);
  Draw2D().clearB = Clamp255(b);
}

void ClearTarget() {
  if (!IsKitStarted()) return;
  const Draw2DState& d = Draw2D();
  // A screen with an alpha channel clears to transparent, so that it can be
  // laid over another picture with transparency.
  const ScreenRecord* screen = ScreenStore().Get(d.drawTarget);
  // Looked up by the current target; for the back buffer the lookup finds no screen, so alpha is
  // 1.
  const float alpha = (screen && screen->hasAlpha) ? 0.0f : 1.0f;
  ActiveBackend().clearTarget(ColorF{d.clearR / 255.0f, d.clearG / 255.0f, d.clearB / 255.0f, alpha});
}

void PresentFrame() {
  LogKitCall("PresentFrame");
  if (!IsKitStarted()) return;
  DrawScreenLogOverlay();
  ActiveBackend().present(Draw2D().vsyncWait);
}

void BlitImage(int x, int y, KitHandle image, int transparent) {
  LogKitCall("BlitImage %d %d %d %d blend %d %d", image, x, y, transparent, Draw2D().blendMode, Draw2D().blendParam);
  uint32_t surface = 0;
  int w = 0;
  int h = 0;
  if (!DrawSource(image, &surface, &w, &h)) return;
  const float x1 = static_cast<float>(x);
  const float y1 = static_cast<float>(y);
  // The quad covers exactly w x h pixels from (x, y): a 64 x 32 image at (10, 20) spans x 10..74
  // and y 20..52.
  const float x2 = static_cast<float>(x + w);
  const float y2 = static_cast<float>(y + h);
  const float xs[4] = {x1, x2, x2, x1};
  const float ys[4] = {y1, y1, y2, y2};
  QueueImageQuad(surface, xs, ys, transparent != 0, false);
}

void BlitImageStretched(int x1, int y1, int x2, int y2, KitHandle image, int transparent) {
  uint32_t surface = 0;
  int w = 0;
  int h = 0;
  if (!DrawSource(image, &surface, &w, &h)) return;
  const float xs[4] = {static_cast<float>(x1), static_cast<float>(x2), static_cast<float>(x2), static_cast<float>(x1)};
  const float ys[4] = {static_cast<float>(y1), static_cast<float>(y1), static_cast<float>(y2), static_cast<float>(y2)};
  QueueImageQuad(surface, xs, ys, transparent != 0, false);
}

void BlitImageRotated(int cx, int cy, double scale, double angle, KitHandle image, int transparent, int turnOver) {
  uint32_t surface = 0;
  int w = 0;
  int h = 0;
  if (!DrawSource(image, &surface, &w, &h)) return;
  // hw and hh are half the scaled size. At angle 0 the corners span (cx - hw, cy - hh) to (cx +
  // hw, cy + hh); at pi/2 the top-left corner goes to (cx + hh, cy - hw).
  const double hw = w * 0.5 * scale;
  const double hh = h * 0.5 * scale;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double dx[4] = {-hw, hw, hw, -hw};
  const double dy[4] = {-hh, -hh, hh, hh};
  float xs[4];
  float ys[4];
  // Screen y runs down, so a positive angle turns clockwise on screen.
  for (int i = 0; i < 4; ++i) {
    xs[i] = static_cast<float>(cx + dx[i] * c - dy[i] * s);
    ys[i] = static_cast<float>(cy + dx[i] * s + dy[i] * c);
  }
  QueueImageQuad(surface, xs, ys, transparent != 0, turnOver != 0);
}

void BlitImageQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, KitHandle image,
                    int transparent) {
  uint32_t surface = 0;
  int w = 0;
  int h = 0;
  if (!DrawSource(image, &surface, &w, &h)) return;
  const float xs[4] = {x1, x2, x3, x4};
  const float ys[4] = {y1, y2, y3, y4};
  QueueImageQuad(surface, xs, ys, transparent != 0, false);
}

void BlitImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, KitHandle image, int transparent) {
  BlitImageQuadF(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2),
                 static_cast<float>(x3), static_cast<float>(y3), static_cast<float>(x4), static_cast<float>(y4), image,
                 transparent);
}

void DrawRect(int x1, int y1, int x2, int y2, int packedColour, int filled) {
  if (!IsKitStarted()) return;
  // The corners may come in either order; sorting them gives l <= r and t <= b.
  const float l = static_cast<float>(x1 < x2 ? x1 : x2);
  const float r = static_cast<float>(x1 < x2 ? x2 : x1);
  const float t = static_cast<float>(y1 < y2 ? y1 : y2);
  const float b = static_cast<float>(y1 < y2 ? y2 : y1);
  // A rectangle 2 pixels or less across is filled, since its frame would cover it anyway.
  if (filled || r - l <= 2.0f || b - t <= 2.0f) {
    QueueColourRect(l, t, r, b, packedColour);
    return;
  }
  // A one-pixel frame just inside the rectangle.
  QueueColourRect(l, t, r, t + 1.0f, packedColour);
  QueueColourRect(l, b - 1.0f, r, b, packedColour);
  // The side strips run from t + 1 to b - 1 so they do not overlap the top and bottom strips,
  // which would draw the corners twice under blending. For (10, 10)-(20, 20) the strips are rows
  // 10 and 19, then columns 10 and 19 over rows 11 to 18.
  QueueColourRect(l, t + 1.0f, l + 1.0f, b - 1.0f, packedColour);
  QueueColourRect(r - 1.0f, t + 1.0f, r, b - 1.0f, packedColour);
}
