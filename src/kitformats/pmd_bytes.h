// Little-endian reading and writing for the MMD model and motion files.
// The reader never passes its end: a read past it clears `ok` and yields 0,
// and counts are checked with Need() before anything is allocated for them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kit_types.h"

struct PmdByteReader {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t at = 0;
  bool ok = true;

  size_t Left() const { return at <= size ? size - at : 0; }
  // True when `count` records of `bytes` each remain (overflow-safe).
  bool Need(uint64_t count, uint64_t bytes) const { return ok && (bytes == 0 || count <= Left() / bytes); }
  bool Take(size_t n) {
    if (!ok || n > Left()) {
      ok = false;
      return false;
    }
    at += n;
    return true;
  }
  uint8_t U8() { return Take(1) ? data[at - 1] : 0; }
  uint16_t U16() { return Take(2) ? static_cast<uint16_t>(data[at - 2] | data[at - 1] << 8) : 0; }
  uint32_t U32() {
    if (!Take(4)) return 0;
    const uint8_t* p = data + at - 4;
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  }
  float F32() {
    const uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  Vector3 Vec3() {
    const float x = F32();
    const float y = F32();
    return Vector3{x, y, F32()};
  }
  // A fixed-width text field: the bytes up to the first NUL (code page 932).
  std::string Text(size_t width) {
    if (!Take(width)) return std::string();
    const char* p = reinterpret_cast<const char*>(data + at - width);
    const void* nul = std::memchr(p, 0, width);
    return std::string(p, nul ? static_cast<const char*>(nul) - p : width);
  }
  void Bytes(uint8_t* out, size_t n) {
    if (Take(n)) std::memcpy(out, data + at - n, n);
  }
};

struct PmdByteWriter {
  std::vector<uint8_t> out;

  void U8(uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v);
    U16(v >> 16);
  }
  void F32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    U32(bits);
  }
  void Vec3(Vector3 v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
  }
  // A fixed-width text field: the text cut to `width` bytes, NUL-padded.
  void Text(const std::string& s, size_t width) {
    for (size_t i = 0; i < width; ++i) U8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
  }
  void Bytes(const uint8_t* p, size_t n) { out.insert(out.end(), p, p + n); }
};
