// Any bytes as an image file, decoded as the image and texture loaders do
// (the decoder chosen by the file's signature). A decode either fails with
// a reason or gives a picture within the size limits whose pixel buffer
// holds exactly its width times height RGBA pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/kit_image_decode.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedImage image;
  std::string error;
  if (!DecodeImage(data, size, &image, &error)) {
    Check(!error.empty());
    return 0;
  }
  Check(image.width > 0 && image.width <= kMaxImageSide);
  Check(image.height > 0 && image.height <= kMaxImageSide);
  Check(int64_t{image.width} * image.height <= kMaxImagePixels);
  Check(image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
  return 0;
}
