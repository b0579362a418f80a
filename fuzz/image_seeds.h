// Seeds of image_decode_fuzz: small pictures written by our own PNG, JPEG
// and BMP writers, one per layout the decoders tell apart (PNG colour types
// and bit depths, baseline, progressive and grey JPEG, every BMP pixel size,
// header version and row order), each a few hundred bytes.
#pragma once

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/platform/image_fixtures.h"

namespace image_seeds {

// A PNG of the pattern picture in a simplified-API format; `pixels` holds
// the samples in that format, `colourMap` the palette of a colour-mapped one.
inline std::vector<uint8_t> PngOf(int width, int height, uint32_t format, const void* pixels,
                                  const void* colourMap = nullptr, int colours = 0) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  image.colormap_entries = static_cast<png_uint_32>(colours);
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colourMap)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colourMap)) return {};
  out.resize(size);
  return out;
}

// Pixel rows of `bits` per pixel, each padded to 4 bytes, bottom row first
// unless `topDown`; a paletted pixel takes the colour index (x + y) mod
// `colours`, a 24/32-bit one the pattern's BGR(A).
inline std::vector<uint8_t> BmpRows(const RgbaPicture& picture, int bits, int colours, bool topDown) {
  const size_t rowBytes = (static_cast<size_t>(picture.width) * bits + 31) / 32 * 4;
  std::vector<uint8_t> rows;
  for (int i = 0; i < picture.height; ++i) {
    const int y = topDown ? i : picture.height - 1 - i;
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
      if (bits <= 8) {
        const size_t bit = static_cast<size_t>(x) * bits;
        row[bit / 8] |= static_cast<uint8_t>(((x + y) % colours) << (8 - bits - bit % 8));
      } else {
        uint8_t* o = &row[static_cast<size_t>(x) * (bits / 8)];
        o[0] = p[2];
        o[1] = p[1];
        o[2] = p[0];
        if (bits == 32) o[3] = p[3];
      }
    }
    rows.insert(rows.end(), row.begin(), row.end());
  }
  return rows;
}

// A palette of `colours` entries of `entrySize` bytes (BGR or BGR0).
inline std::vector<uint8_t> BmpPalette(int colours, int entrySize) {
  std::vector<uint8_t> palette;
  for (int i = 0; i < colours; ++i) {
    palette.insert(palette.end(),
                   {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i * 11), static_cast<uint8_t>(i * 5)});
    if (entrySize == 4) palette.push_back(0);
  }
  return palette;
}

inline std::vector<std::vector<uint8_t>> PngSeeds() {
  const RgbaPicture picture = PatternPicture(8, 6, 3);
  std::vector<std::vector<uint8_t>> seeds;
  seeds.push_back(EncodePng(picture));
  seeds.push_back(EncodeGreyPng(picture));
  seeds.push_back(EncodeRgbPng(picture));
  // 16 bits a sample, grey with alpha.
  std::vector<uint16_t> linear;
  for (size_t i = 0; i < picture.rgba.size(); i += 4) {
    linear.push_back(static_cast<uint16_t>(picture.rgba[i] * 257));
    linear.push_back(static_cast<uint16_t>(picture.rgba[i + 3] * 257));
  }
  seeds.push_back(PngOf(picture.width, picture.height, PNG_FORMAT_LINEAR_Y_ALPHA, linear.data()));
  // Colour-mapped with alpha: a palette and a transparency chunk.
  std::vector<uint8_t> indices;
  for (size_t i = 0; i < picture.rgba.size(); i += 4) indices.push_back(static_cast<uint8_t>((i / 4) % 5));
  const uint8_t map[5 * 4] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 20, 40, 60, 255, 250, 250, 250, 200};
  seeds.push_back(PngOf(picture.width, picture.height, PNG_FORMAT_RGBA_COLORMAP, indices.data(), map, 5));
  return seeds;
}

inline std::vector<std::vector<uint8_t>> JpegSeeds() {
  const RgbaPicture picture = PatternPicture(16, 16, 4);
  std::vector<std::vector<uint8_t>> seeds;
  seeds.push_back(EncodeJpeg(picture, JpegLayout{}));
  seeds.push_back(EncodeJpeg(picture, {.grey = true}));
  seeds.push_back(EncodeJpeg(picture, {.progressive = true, .quality = 60}));
  seeds.push_back(EncodeJpeg(picture, {.restartRows = 1, .quality = 50}));
  return seeds;
}

inline std::vector<std::vector<uint8_t>> BmpSeeds() {
  const RgbaPicture picture = PatternPicture(7, 5, 6);
  std::vector<std::vector<uint8_t>> seeds;
  auto add = [&](uint32_t headerSize, int bits, int colours, uint32_t coloursUsed, bool topDown) {
    BmpParts parts;
    parts.headerSize = headerSize;
    parts.width = picture.width;
    parts.height = topDown ? -picture.height : picture.height;
    parts.bits = static_cast<uint16_t>(bits);
    parts.coloursUsed = coloursUsed;
    if (bits <= 8) parts.extra = BmpPalette(colours, headerSize == 12 ? 3 : 4);
    parts.pixels = BmpRows(picture, bits, colours, topDown);
    seeds.push_back(WriteBmp(parts));
  };
  add(40, 1, 2, 0, false);
  add(40, 4, 16, 0, false);
  add(40, 4, 6, 6, true);  // a short palette
  add(40, 8, 256, 0, false);
  add(40, 8, 12, 12, false);
  add(12, 8, 256, 0, false);  // core header: 3-byte palette entries
  add(12, 24, 0, 0, false);
  add(40, 24, 0, 0, false);
  add(40, 24, 0, 0, true);
  add(40, 32, 0, 0, false);
  add(108, 24, 0, 0, true);
  add(124, 32, 0, 0, false);
  // 32-bit with the BGR bit fields after the 40-byte header.
  BmpParts fields;
  fields.width = picture.width;
  fields.height = picture.height;
  fields.bits = 32;
  fields.compression = 3;
  fields.extra = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
  fields.pixels = BmpRows(picture, 32, 0, false);
  seeds.push_back(WriteBmp(fields));
  return seeds;
}

inline void WriteImageSeeds(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  int n = 0;
  for (const auto& group : {PngSeeds(), JpegSeeds(), BmpSeeds()}) {
    for (const std::vector<uint8_t>& seed : group) {
      std::FILE* f = std::fopen((dir / ("seed" + std::to_string(n++))).c_str(), "wb");
      if (!f) continue;
      std::fwrite(seed.data(), 1, seed.size(), f);
      std::fclose(f);
    }
  }
}

}  // namespace image_seeds
