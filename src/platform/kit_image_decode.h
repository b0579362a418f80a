// Image file decoding shared by both backends: PNG through libpng and JPEG
// through libjpeg, from bytes already read through the kit's file layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DecodedImage {
  int width = 0;
  int height = 0;
  // RGBA8, top row first, width * height * 4 bytes.
  std::vector<uint8_t> rgba;
};

// The largest side and pixel count the decoder accepts; bigger files are
// refused before any pixel memory is taken.
inline constexpr int kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t{64} * 1024 * 1024;

// Decodes a PNG or JPEG file (chosen by its signature). On failure returns
// false and puts the reason into *error.
bool DecodeImage(const uint8_t* data, size_t size, DecodedImage* out, std::string* error);
bool DecodePng(const uint8_t* data, size_t size, DecodedImage* out, std::string* error);
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage* out, std::string* error);
