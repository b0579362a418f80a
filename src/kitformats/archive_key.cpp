#include "kitformats/archive_key.h"

#include <cstring>

namespace {

// The scramble's fixed constants. Archives open only with the constants they
// were written with; these are the ones our packer writes.
//   kKeyFillByte      the source byte used 12 times without a key string
//   kFallbackKeyByte  the byte of the fallback key (12 equal bytes, no transform)
//   kKeySteps[i]      the transform of key byte i, applied in this order:
//                     XOR with pre, complement when invert, nibble swap when
//                     swap, rotate left by rotate bits, XOR with post.
constexpr uint8_t kKeyFillByte = 0xA7;
constexpr uint8_t kFallbackKeyByte = 0x5C;

struct KeyStep {
  uint8_t pre;
  bool invert;
  bool swap;
  uint8_t rotate;
  uint8_t post;
};

constexpr KeyStep kKeySteps[kArchiveKeySize] = {
    {0x3C, true, false, 1, 0x91},  {0xE2, false, true, 3, 0x4B},  {0x57, true, true, 5, 0x0D},
    {0x9A, false, false, 2, 0xC6}, {0x21, true, false, 7, 0x38},  {0x6F, false, true, 4, 0xB2},
    {0xD4, true, true, 6, 0x75},   {0x08, false, false, 3, 0xEA}, {0xB9, true, false, 1, 0x1F},
    {0x43, false, true, 5, 0x9C},  {0xF6, true, true, 2, 0x64},   {0x7D, false, false, 6, 0xA3},
};

uint8_t RotateLeft(uint8_t b, unsigned n) {
  n &= 7;
  return n == 0 ? b : static_cast<uint8_t>((b << n) | (b >> (8 - n)));
}

}  // namespace

void StoreArchiveKeyString(ArchiveKeyString* state, const char* key) {
  if (!state) return;
  *state = ArchiveKeyString{};
  if (!key) return;
  size_t n = 0;
  while (n < kArchiveKeyStringMax && key[n] != '\0') ++n;
  std::memcpy(state->text.data(), key, n);
  state->set = true;
}

ArchiveKey ArchiveKeySource(const ArchiveKeyString& state) {
  ArchiveKey source;
  const size_t length = state.set ? std::strlen(state.text.data()) : 0;
  for (size_t i = 0; i < kArchiveKeySize; ++i) {
    source[i] = length == 0 ? kKeyFillByte : static_cast<uint8_t>(state.text[i % length]);
  }
  return source;
}

ArchiveKey TransformArchiveKey(const ArchiveKey& source) {
  ArchiveKey key;
  for (size_t i = 0; i < kArchiveKeySize; ++i) {
    const KeyStep& s = kKeySteps[i];
    uint8_t b = source[i] ^ s.pre;
    if (s.invert) b = static_cast<uint8_t>(~b);
    if (s.swap) b = static_cast<uint8_t>((b << 4) | (b >> 4));
    b = RotateLeft(b, s.rotate);
    key[i] = b ^ s.post;
  }
  return key;
}

ArchiveKey DeriveArchiveKey(const ArchiveKeyString& state) { return TransformArchiveKey(ArchiveKeySource(state)); }

ArchiveKey FallbackArchiveKey() {
  ArchiveKey key;
  key.fill(kFallbackKeyByte);
  return key;
}

void XorWithArchiveKey(const ArchiveKey& key, uint64_t fileOffset, uint8_t* bytes, size_t n) {
  // The key laid out twice from the starting phase: 24 bytes are three
  // 64-bit words, so whole chunks go a word at a time.
  constexpr size_t kSpan = 2 * kArchiveKeySize;
  const size_t phase = static_cast<size_t>(fileOffset % kArchiveKeySize);
  uint8_t pattern[kSpan];
  for (size_t i = 0; i < kSpan; ++i) pattern[i] = key[(phase + i) % kArchiveKeySize];
  uint64_t words[3];
  std::memcpy(words, pattern, kSpan);
  size_t i = 0;
  for (; i + kSpan <= n; i += kSpan) {
    uint64_t v[3];
    std::memcpy(v, bytes + i, kSpan);
    v[0] ^= words[0];
    v[1] ^= words[1];
    v[2] ^= words[2];
    std::memcpy(bytes + i, v, kSpan);
  }
  for (; i < n; ++i) bytes[i] ^= pattern[i % kSpan];
}
