#include "platform/kit_draw2d.h"

#include "platform/kit_3d.h"
#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_draw_state.h"
#include "platform/kit_image.h"
#include "platform/kit_system.h"

namespace {
int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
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

void SelectBlendMode(int mode, int param) {
  Draw2D().blendMode = mode;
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
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return kNoHandle;
  ScreenRecord screen;
  screen.width = width;
  screen.height = height;
  screen.hasAlpha = Draw2D().createTargetAlpha;
  screen.samples = Draw2D().multisampleSamples;
  screen.quality = Draw2D().multisampleQuality;
  return ScreenStore().Add(screen);
}

void ReleaseRenderTarget(KitHandle screen) {
  if (Draw2D().drawTarget == screen) Draw2D().drawTarget = kBackBuffer;
  ScreenStore().Release(screen);
}

int SelectDrawTarget(KitHandle target) {
  LogKitCall("SelectDrawTarget %d", target);
  if (target != kBackBuffer && !ScreenStore().IsLive(target)) return -1;
  Draw2D().drawTarget = target;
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
  ActiveBackend().clearTarget(ColorF{d.clearR / 255.0f, d.clearG / 255.0f, d.clearB / 255.0f, 1.0f});
}

void PresentFrame() {
  LogKitCall("PresentFrame");
  if (!IsKitStarted()) return;
  ActiveBackend().present(Draw2D().vsyncWait);
}

// The drawing of images and rectangles is the backend's; until a backend
// draws them these record nothing and change no state.
void BlitImage(int, int, KitHandle, int) {}
void BlitImageStretched(int, int, int, int, KitHandle, int) {}
void BlitImageRotated(int, int, double, double, KitHandle, int, int) {}
void BlitImageQuad(int, int, int, int, int, int, int, int, KitHandle, int) {}
void BlitImageQuadF(float, float, float, float, float, float, float, float, KitHandle, int) {}
void DrawRect(int, int, int, int, int, int) {}

KitHandle LoadImageFile(const char* path) {
  LogKitCall("LoadImageFile %s", path ? path : "");
  KitLog("image not loaded (no decoder): %s", path ? path : "");
  return kNoHandle;
}

int ImageSize(KitHandle image, int* width, int* height) {
  int w = 0;
  int h = 0;
  if (!DrawableSize(image, &w, &h)) return -1;
  if (width) *width = w;
  if (height) *height = h;
  return 0;
}

int ReleaseImage(KitHandle image) { return ImageStore().Release(image) ? 0 : -1; }
void ReleaseAllImages() { ImageStore().ReleaseAll(); }
bool IsImageHandle(KitHandle image) { return ImageStore().IsLive(image); }
