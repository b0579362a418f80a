// Windows BMP decoding: uncompressed 1/4/8-bit paletted, 24-bit and 32-bit
// pictures with the 12-byte core header or an info header of 40 bytes or
// more (V4 and V5 headers are read for their first 40 bytes). MMD toon
// pictures and sphere maps are stored this way. Every size and offset is
// checked against the file before it is read.
#include <climits>
#include <cstring>

#include "platform/kit_image_decode.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

bool Fail(std::string* error, const std::string& reason) {
  *error = "BMP: " + reason;
  return false;
}

struct BmpLayout {
  int64_t width = 0;
  int64_t height = 0;  // as stored: negative for top-down rows
  int bits = 0;
  uint32_t compression = kBiRgb;
  uint32_t coloursUsed = 0;
  size_t paletteStart = 0;
  size_t paletteEntrySize = 4;  // BGR0; the core header stores BGR
};

bool ReadHeaders(const uint8_t* data, size_t size, BmpLayout* layout, std::string* error) {
  if (size < kFileHeaderSize + 4) return Fail(error, "file ends inside its header");
  const uint32_t headerSize = Le32(data + 14);
  if (headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize) {
    return Fail(error, "header size " + std::to_string(headerSize) + " refused");
  }
  if (headerSize > size - kFileHeaderSize) return Fail(error, "file ends inside its header");
  const uint8_t* h = data + kFileHeaderSize;
  layout->paletteStart = kFileHeaderSize + headerSize;
  if (headerSize == kCoreHeaderSize) {
    layout->width = Le16(h + 4);
    layout->height = Le16(h + 6);
    layout->bits = Le16(h + 10);
    layout->paletteEntrySize = 3;
    return true;
  }
  layout->width = static_cast<int32_t>(Le32(h + 4));
  const int32_t height = static_cast<int32_t>(Le32(h + 8));
  // INT_MIN has no positive row count.
  if (height == INT_MIN) return Fail(error, "height refused");
  layout->height = height;
  layout->bits = Le16(h + 14);
  layout->compression = Le32(h + 16);
  layout->coloursUsed = Le32(h + 32);
  return true;
}

// 32-bit bit fields are accepted only in the byte order of BI_RGB (blue,
// green, red, then the fourth byte). With a 40-byte header the three masks
// follow it; larger headers hold them at the same place.
bool StandardBitfields(const uint8_t* data, size_t size) {
  const size_t masks = kFileHeaderSize + kInfoHeaderSize;
  if (size < masks + 12) return false;
  return Le32(data + masks) == 0x00FF0000u && Le32(data + masks + 4) == 0x0000FF00u &&
         Le32(data + masks + 8) == 0x000000FFu;
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage* out, std::string* error) {
  if (!data || size < 2 || data[0] != 'B' || data[1] != 'M') return Fail(error, "no BM signature");
  BmpLayout layout;
  if (!ReadHeaders(data, size, &layout, error)) return false;
  const bool topDown = layout.height < 0;
  const int64_t width = layout.width;
  const int64_t height = topDown ? -layout.height : layout.height;
  if (!ImageSizeAcceptable(width, height, error)) return false;

  const int bits = layout.bits;
  const bool paletted = bits == 1 || bits == 4 || bits == 8;
  if (layout.compression == kBiBitfields) {
    if (bits != 32 || !StandardBitfields(data, size)) return Fail(error, "bit fields other than 8-bit BGR refused");
  } else if (layout.compression != kBiRgb) {
    // 1 and 2 are run-length coding, the rest embedded JPEG/PNG and others.
    return Fail(error, "compression " + std::to_string(layout.compression) + " refused");
  }
  if (!paletted && bits != 24 && bits != 32) return Fail(error, std::to_string(bits) + "-bit pixels refused");

  // The palette: biClrUsed entries, or all 2^bits when it is 0 or more.
  size_t paletteCount = 0;
  if (paletted) {
    const size_t full = size_t{1} << bits;
    paletteCount = layout.coloursUsed == 0 || layout.coloursUsed > full ? full : layout.coloursUsed;
    if (layout.paletteStart > size || paletteCount * layout.paletteEntrySize > size - layout.paletteStart) {
      return Fail(error, "file ends inside the palette");
    }
  }
  const uint8_t* palette = data + layout.paletteStart;

  // Rows are padded to 4 bytes; width and height are within the limits, so
  // none of these products overflows.
  const size_t rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  const size_t pixelOffset = Le32(data + 10);
  if (pixelOffset > size || rowBytes * static_cast<size_t>(height) > size - pixelOffset) {
    return Fail(error, "file ends inside the pixel data");
  }

  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  bool anyAlpha = false;
  for (int64_t y = 0; y < height; ++y) {
    const int64_t stored = topDown ? y : height - 1 - y;
    const uint8_t* row = data + pixelOffset + rowBytes * static_cast<size_t>(stored);
    uint8_t* o = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    for (int64_t x = 0; x < width; ++x, o += 4) {
      const uint8_t* bgr = nullptr;
      uint8_t alpha = 255;
      if (paletted) {
        // Pixels fill each byte from its highest bits.
        const size_t bit = static_cast<size_t>(x) * bits;
        const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        if (index >= paletteCount) {
          return Fail(error,
                      "colour index " + std::to_string(index) + " beyond a palette of " + std::to_string(paletteCount));
        }
        bgr = palette + index * layout.paletteEntrySize;
      } else {
        bgr = row + static_cast<size_t>(x) * (bits / 8);
        if (bits == 32) {
          alpha = bgr[3];
          anyAlpha = anyAlpha || alpha != 0;
        }
      }
      o[0] = bgr[2];
      o[1] = bgr[1];
      o[2] = bgr[0];
      o[3] = alpha;
    }
  }
  // The fourth byte of 32-bit pixels is reserved in plain BMP files and most
  // writers leave it 0: a picture whose fourth bytes are all 0 is opaque, any
  // other keeps them as its alpha.
  if (bits == 32 && !anyAlpha) {
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  }
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  out->rgba = std::move(rgba);
  return true;
}
