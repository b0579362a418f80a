/*
 * Makes RGBA test pictures in memory and encodes them as PNG through libpng's simplified writer,
 * as JPEG through libjpeg writing to memory, or as BMP put together byte by byte. It also writes
 * and reads raw files. Each encoder keeps only the leading channels it needs, so grey takes red,
 * and JPEG and BMP drop alpha. The PNG encoders return an empty vector when libpng fails.
 */
#include "image_fixtures.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

RgbaPicture SolidPicture(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  RgbaPicture p{width, height, {}};
  // The byte count is worked out in size_t, so width times height times 4 is not limited by int.
  p.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    p.rgba[i] = r;
    p.rgba[i + 1] = g;
    p.rgba[i + 2] = b;
    p.rgba[i + 3] = a;
  }
  return p;
}

RgbaPicture PatternPicture(int width, int height, uint32_t seed) {
  RgbaPicture p{width, height, {}};
  p.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* px = &p.rgba[(static_cast<size_t>(y) * width + x) * 4];
      // Red and green ramp from 0 up to 255 at the last column and row. This needs both sides to
      // be at least 2, since each divides by the side minus one.
      px[0] = static_cast<uint8_t>(x * 255 / (width - 1));
      px[1] = static_cast<uint8_t>(y * 255 / (height - 1));
      // Blue depends only on the seed, so it is the same in every pixel: seed 5 gives 485 & 255 =
      // 229.
      px[2] = static_cast<uint8_t>((seed * 97) & 255);
      // Opaque in the middle, fading towards the right edge; a clear corner.
      const bool corner = x < width / 4 && y < height / 4;
      // For example, width 37 and x 36 give 255 - 4608/37 = 255 - 124 = 131.
      px[3] = corner ? 0 : static_cast<uint8_t>(255 - x * 128 / width);
    }
  }
  return p;
}

namespace {

// Copies the first `channels` bytes of each pixel, so the grey format gets red and RGB gets red,
// green and blue.
std::vector<uint8_t> EncodePngAs(uint32_t format, int channels, const RgbaPicture& picture) {
  std::vector<uint8_t> pixels;
  for (size_t i = 0; i < picture.rgba.size(); i += 4) {
    for (int c = 0; c < channels; ++c) pixels.push_back(picture.rgba[i + c]);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = format;
  png_alloc_size_t size = 0;
  // The first call, with no buffer, only stores the needed byte count in `size`; the second call
  // writes into a buffer of that size.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
  // Trims to the byte count the second call reports.
  out.resize(size);
  return out;
}

}  // namespace

std::vector<uint8_t> EncodeGreyPng(const RgbaPicture& picture) { return EncodePngAs(PNG_FORMAT_GRAY, 1, picture); }
std::vector<uint8_t> EncodeRgbPng(const RgbaPicture& picture) { return EncodePngAs(PNG_FORMAT_RGB, 3, picture); }

// RGBA matches the picture's own layout, so its buffer is passed as it is.
std::vector<uint8_t> EncodePng(const RgbaPicture& picture) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.rgba.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

std::vector<uint8_t> EncodeJpeg(const RgbaPicture& picture, const JpegLayout& layout) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = layout.grey ? 1 : 3;
  info.in_color_space = layout.grey ? JCS_GRAYSCALE : JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so it must follow that line, and the quality and
  // progression settings must follow it because it resets them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, layout.quality, TRUE);
  if (layout.progressive) jpeg_simple_progression(&info);
  info.restart_in_rows = layout.restartRows;
  jpeg_start_compress(&info, TRUE);
  const int components = info.input_components;
  std::vector<uint8_t> row(static_cast<size_t>(picture.width) * components);
  while (info.next_scanline < info.image_height) {
    // next_scanline picks the source row; the loop then copies the first `components` bytes of
    // each pixel into `row`.
    const uint8_t* src = &picture.rgba[static_cast<size_t>(info.next_scanline) * picture.width * 4];
    for (int x = 0; x < picture.width; ++x) std::memcpy(&row[static_cast<size_t>(x) * components], &src[x * 4], components);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  // Copies the output out before the compressor is destroyed; libjpeg allocated the memory buffer,
  // and it is freed here.
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

// Apart from the quality, this uses the layout's defaults: colour, baseline and no restart
// markers.
std::vector<uint8_t> EncodeJpeg(const RgbaPicture& picture, int quality) {
  JpegLayout layout;
  layout.quality = quality;
  return EncodeJpeg(picture, layout);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // This is false if opening or writing failed.
  return static_cast<bool>(file);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that can't be opened yields an empty vector.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

namespace {
// Writes the lowest byte first, for example 0x0102 with a count of 2 gives 02 01.
void PutLe(std::vector<uint8_t>* bytes, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes->push_back(static_cast<uint8_t>(value >> (8 * i)));
}
}  // namespace

std::vector<uint8_t> WriteBmp(const BmpParts& parts) {
  std::vector<uint8_t> b = {'B', 'M'};
  // The file header is 14 bytes, then the info header, then `extra`: with a 40-byte header and no
  // extra this gives 54.
  const uint32_t pixelOffset = 14 + parts.headerSize + static_cast<uint32_t>(parts.extra.size());
  PutLe(&b, pixelOffset + static_cast<uint32_t>(parts.pixels.size()), 4);
  PutLe(&b, 0, 4);
  PutLe(&b, pixelOffset, 4);
  PutLe(&b, parts.headerSize, 4);
  // The core header stores width and height as 16 bits, so only their low 16 bits are kept.
  if (parts.headerSize == 12) {
    PutLe(&b, static_cast<uint32_t>(parts.width), 2);
    PutLe(&b, static_cast<uint32_t>(parts.height), 2);
    PutLe(&b, 1, 2);
    PutLe(&b, parts.bits, 2);
  } else {
    PutLe(&b, static_cast<uint32_t>(parts.width), 4);
    PutLe(&b, static_cast<uint32_t>(parts.height), 4);
    PutLe(&b, 1, 2);
    PutLe(&b, parts.bits, 2);
    PutLe(&b, parts.compression, 4);
    PutLe(&b, static_cast<uint32_t>(parts.pixels.size()), 4);
    PutLe(&b, 2835, 4);  // 72 dots per inch, both ways
    PutLe(&b, 2835, 4);
    PutLe(&b, parts.coloursUsed, 4);
    PutLe(&b, 0, 4);
    // Only 40 header bytes were written; a 124-byte header gets 84 zero bytes here.
    b.resize(14 + parts.headerSize, 0);
  }
  b.insert(b.end(), parts.extra.begin(), parts.extra.end());
  b.insert(b.end(), parts.pixels.begin(), parts.pixels.end());
  return b;
}

std::vector<uint8_t> EncodeBmp(const RgbaPicture& picture) {
  BmpParts parts;
  parts.width = picture.width;
  parts.height = picture.height;
  // Rows are padded to a multiple of 4 bytes: width 37 gives 111 bytes, rounded up to 112.
  const size_t rowBytes = (static_cast<size_t>(picture.width) * 3 + 3) / 4 * 4;
  // Rows are written from the bottom up, which matches the positive height that WriteBmp stores.
  for (int y = picture.height - 1; y >= 0; --y) {
    const size_t rowStart = parts.pixels.size();
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
      // BMP stores each pixel as blue, green, red.
      parts.pixels.insert(parts.pixels.end(), {p[2], p[1], p[0]});
    }
    parts.pixels.resize(rowStart + rowBytes, 0);
  }
  return WriteBmp(parts);
}
