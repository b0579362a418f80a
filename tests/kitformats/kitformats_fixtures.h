// Test data and scratch directories for the kit file format tests.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kitformats_test {

inline std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Deterministic pseudo-random bytes (xorshift), avoiding no value.
inline std::vector<uint8_t> NoiseBytes(size_t n, uint32_t seed) {
  std::vector<uint8_t> out(n);
  uint32_t x = seed ? seed : 1;
  for (size_t i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    out[i] = static_cast<uint8_t>(x >> 24);
  }
  return out;
}

// Bytes shaped like a model body: little-endian float vertex records that
// repeat with small changes, index lists, and runs of zero padding.
inline std::vector<uint8_t> ModelLikeBytes(size_t n) {
  std::vector<uint8_t> out;
  out.reserve(n + 64);
  uint32_t x = 12345;
  auto next = [&] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  while (out.size() < n) {
    switch (next() % 4) {
      case 0:  // vertex positions, normals and uv on a grid
        for (int i = 0; i < 32; ++i) {
          const float f[8] = {
              static_cast<float>(i % 8),        0.5f * static_cast<float>(i / 8),     1.0f, 0.0f, 0.0f, 1.0f,
              static_cast<float>(i % 8) / 8.0f, static_cast<float>(next() % 4) / 4.0f};
          for (float v : f) {
            uint32_t bits;
            std::memcpy(&bits, &v, 4);
            put32(bits);
          }
        }
        break;
      case 1:  // triangle index list
        for (uint32_t i = 0, base = next() % 1000; i < 96; ++i) {
          out.push_back(static_cast<uint8_t>(base + i / 3 + i % 3));
          out.push_back(static_cast<uint8_t>((base + i) >> 8));
        }
        break;
      case 2:  // padding
        out.insert(out.end(), 64 + next() % 256, 0);
        break;
      default:  // names and noise
        for (int i = 0; i < 48; ++i) out.push_back(static_cast<uint8_t>(next() >> 24));
        break;
    }
  }
  out.resize(n);
  return out;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh directory that is the working directory while it lives.
class ScratchDir {
 public:
  ScratchDir() {
    char name[] = "/tmp/qv_kitformats_XXXXXX";
    path_ = mkdtemp(name);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

 private:
  std::filesystem::path path_;
  std::filesystem::path old_;
};

}  // namespace kitformats_test
