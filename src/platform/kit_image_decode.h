// Image file decoding shared by both backends: PNG through libpng, JPEG
// through libjpeg and uncompressed Windows BMP by our own reader, from bytes
// already read through the kit's file layer.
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

// True when a picture of this size is within the limits above; otherwise
// false with the reason in *error.
bool ImageSizeAcceptable(int64_t width, int64_t height, std::string* error);

// Decodes a PNG, JPEG or BMP file (chosen by its signature). On failure
// returns false and puts the reason into *error.
bool DecodeImage(const uint8_t* data, size_t size, DecodedImage* out, std::string* error);
bool DecodePng(const uint8_t* data, size_t size, DecodedImage* out, std::string* error);
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage* out, std::string* error);
// Uncompressed BMP: 1/4/8-bit paletted, 24-bit and 32-bit pixels; run-length
// coded and other compressed files are refused, and so is a colour index
// beyond the palette.
bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage* out, std::string* error);
