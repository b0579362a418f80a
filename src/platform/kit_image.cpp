/*
 * Loads image files into ImageStore handles. The file's bytes come through the kit's file layer
 * and are decoded to RGBA. When the kit has started, they are uploaded as a texture whose surface
 * id is kept in the ImageRecord beside the size; before that the record keeps surface 0 and no
 * backend call is made. Releasing runs the other way: first the backend surface, then the registry
 * slot.
 */
#include "platform/kit_image.h"

#include <string>
#include <vector>

#include "platform/kit_call_log.h"
#include "platform/kit_draw_state.h"
#include "platform/kit_files.h"
#include "platform/kit_image_decode.h"
#include "platform/kit_system.h"

namespace {

void ReleaseSurfaceOf(const ImageRecord& image) {
  if (IsKitStarted() && image.surface != 0) ActiveBackend().draw->releaseSurface(image.surface);
}

}  // namespace

KitHandle LoadImageFile(const char* path) {
  const char* name = path ? path : "";
  LogKitCall("LoadImageFile %s", name);
  std::vector<uint8_t> bytes;
  if (!ReadKitFile(name, &bytes)) {
    KitLog("image not found: %s", name);
    return kNoHandle;
  }
  DecodedImage decoded;
  std::string error;
  if (!DecodeImage(bytes.data(), bytes.size(), &decoded, &error)) {
    KitLog("image not loaded: %s (%s)", name, error.c_str());
    return kNoHandle;
  }
  ImageRecord image;
  image.width = decoded.width;
  image.height = decoded.height;
  if (IsKitStarted()) {
    image.surface = ActiveBackend().draw->createTexture(decoded.width, decoded.height, decoded.rgba.data());
    // A failed upload returns before anything is stored, so no handle ever names a record without
    // its texture.
    if (image.surface == 0) {
      KitLog("image not loaded: %s (no texture for %d x %d)", name, decoded.width, decoded.height);
      return kNoHandle;
    }
  }
  const KitHandle handle = ImageStore().Add(image);
  // When the registry is full, the texture just made would have no owner, so it is released here.
  if (handle == kNoHandle) ReleaseSurfaceOf(image);
  return handle;
}

int ImageSize(KitHandle image, int* width, int* height) {
  int w = 0;
  int h = 0;
  if (!DrawableSize(image, &w, &h)) return -1;
  if (width) *width = w;
  if (height) *height = h;
  return 0;
}

int ReleaseImage(KitHandle image) {
  const ImageRecord* record = ImageStore().Get(image);
  if (!record) return -1;
  // The surface goes first because record points into the slot that Release empties.
  ReleaseSurfaceOf(*record);
  ImageStore().Release(image);
  return 0;
}

void ReleaseAllImages() {
  // ReleaseAll drops records without any backend call, so every surface is released while the
  // records still exist.
  ImageStore().ForEach([](KitHandle, ImageRecord& image) { ReleaseSurfaceOf(image); });
  ImageStore().ReleaseAll();
}

bool IsImageHandle(KitHandle image) { return ImageStore().IsLive(image); }
