// Test fixtures: images made in memory and written as PNG, JPEG or BMP files, and
// pixel comparisons against reference pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // top row first
};

// A picture of one colour.
RgbaPicture SolidPicture(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// A picture whose colour and alpha vary over it (corners differ, so turns
// and mirrors show).
RgbaPicture PatternPicture(int width, int height, uint32_t seed);

std::vector<uint8_t> EncodePng(const RgbaPicture& picture);
// The picture stored as 8-bit grey (the red channel) or as RGB without alpha.
std::vector<uint8_t> EncodeGreyPng(const RgbaPicture& picture);
std::vector<uint8_t> EncodeRgbPng(const RgbaPicture& picture);
// How a JPEG fixture is laid out: colour or grey (grey takes the red
// channel), baseline or progressive, with restart markers or without.
struct JpegLayout {
  bool grey = false;
  bool progressive = false;
  int restartRows = 0;  // a restart marker every this many MCU rows (0: none)
  int quality = 75;
};

// The picture as a JPEG (alpha dropped).
std::vector<uint8_t> EncodeJpeg(const RgbaPicture& picture, const JpegLayout& layout);
std::vector<uint8_t> EncodeJpeg(const RgbaPicture& picture, int quality);
// A BMP file put together from its parts: the file header, an info header
// of `headerSize` bytes (12: the core header; 40 or more: the info header,
// zero-filled past its first 40 bytes), `extra` (bit masks or palette) and
// the pixel rows exactly as given. The pixel offset points just past `extra`.
struct BmpParts {
  uint32_t headerSize = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t coloursUsed = 0;
  std::vector<uint8_t> extra;
  std::vector<uint8_t> pixels;
};
std::vector<uint8_t> WriteBmp(const BmpParts& parts);
// The picture as a 24-bit bottom-up BMP (alpha dropped).
std::vector<uint8_t> EncodeBmp(const RgbaPicture& picture);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);
