// Test fixtures: images made in memory and written as PNG or JPEG files, and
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
std::vector<uint8_t> EncodeJpeg(const RgbaPicture& picture, int quality);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);
