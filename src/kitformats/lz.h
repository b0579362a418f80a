// The kit's LZ block format: a 9-byte header (decoded size, encoded size
// including the header, marker byte M) and a body of items. A byte other than
// M is a literal; M M is a literal M; M C [E] [distance bytes] is a match of
// 4 to 8195 bytes at a distance of 1 to 16,777,216 (distance code 3 takes the
// previous match's distance plus one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr size_t kLzHeaderSize = 9;
inline constexpr size_t kLzMinMatch = 4;
inline constexpr size_t kLzMaxMatch = 8195;
inline constexpr size_t kLzMaxDistance = 16777216;
// The most output one input byte can give (a 3-byte match of 8195 bytes):
// a decoded size above this many times the body is not a valid block.
inline constexpr uint64_t kLzMaxExpansion = 2732;

struct LzHeader {
  uint32_t decodedSize = 0;
  uint32_t encodedSize = 0;
  uint8_t marker = 0;
};

struct LzResult {
  bool ok = false;
  uint32_t decodedSize = 0;  // from the header (valid whenever the header was)
  const char* error = "";    // why the block was refused; "" when ok
};

// Reads the header; false when the block is shorter than the header or the
// header's encoded size is below 9 or above blockSize.
bool ReadLzHeader(const uint8_t* block, size_t blockSize, LzHeader* header);

// Expands a block into dest. With a null dest only the header is checked and
// the decoded size returned. Never reads past block + blockSize or writes past
// dest + destSize; fails when the block is malformed or truncated, when dest
// is smaller than the decoded size, or when the body does not decode to
// exactly the decoded size.
LzResult LzDecode(const uint8_t* block, size_t blockSize, uint8_t* dest, size_t destSize);

// What the block's body really decodes to: the bytes its literals, escaped
// markers and matches produce, counted without writing them (a match's
// distance is not checked here). -1 when the header or the body's item
// structure is malformed. Lets a reader refuse a header's decoded size that
// the body cannot fill before reserving memory for it.
int64_t LzBodyOutputSize(const uint8_t* block, size_t blockSize);

enum class LzEncodeMode {
  kLiteralOnly,  // literals and escaped markers only
  kMatching,     // hash-chain matching with every code form
};

// Encodes data as one block (the marker is the least frequent byte value).
// Empty result when size does not fit the header's 32-bit fields.
std::vector<uint8_t> LzEncode(const uint8_t* data, size_t size, LzEncodeMode mode);
