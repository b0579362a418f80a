// The scramble of the kit's archives: every byte at file offset k is stored
// XOR-ed with ArchiveKey[k mod 12], a key derived from the key string the
// game sets once at start-up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kArchiveKeySize = 12;
inline constexpr size_t kArchiveKeyStringMax = 12;

using ArchiveKey = std::array<uint8_t, kArchiveKeySize>;

// The key state: whether a key string is set, and the string (at most 12
// characters). An empty string counts as no key string.
struct ArchiveKeyString {
  bool set = false;
  std::array<char, kArchiveKeyStringMax + 1> text{};
};

// Null clears the key; a longer string is cut to its first 12 characters.
void StoreArchiveKeyString(ArchiveKeyString* state, const char* key);

// The 12 bytes before the transform: the key string repeated, or the fill
// byte 12 times when no key string is set.
ArchiveKey ArchiveKeySource(const ArchiveKeyString& state);
// The per-byte transform applied to the source bytes.
ArchiveKey TransformArchiveKey(const ArchiveKey& source);
ArchiveKey DeriveArchiveKey(const ArchiveKeyString& state);
// The key tried when the derived one does not give the archive magic.
ArchiveKey FallbackArchiveKey();

// XORs n bytes that sit at fileOffset in the archive (encodes and decodes).
void XorWithArchiveKey(const ArchiveKey& key, uint64_t fileOffset, uint8_t* bytes, size_t n);
