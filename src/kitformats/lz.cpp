/*
 * Encodes and decodes the kit's LZ blocks. A block starts with a header holding the decoded size
 * and the total encoded size including the header (both little-endian 32-bit), then a marker byte.
 * In the body, every byte other than the marker is a literal, a doubled marker is one literal
 * marker byte, and a marker followed by a code byte starts a match. The code's bits 3 to 7 hold
 * the low length bits, and bit 2 says a further byte adds length bits from bit 5 up. Bits 0 to 1
 * select one to three distance bytes or, with 3, the previous match's distance. LzDecode and
 * LzBodyOutputSize walk this layout the same way, and LzEncode writes it using a greedy hash-chain
 * search.
 */
#include "kitformats/lz.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

uint32_t Load32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void Store32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// Failures still report the header's decoded size whenever that field could be read.
LzResult Fail(uint32_t decodedSize, const char* error) { return LzResult{false, decodedSize, error}; }

// Copies len bytes from dist bytes back. When the source overlaps the bytes
// being written, the copy grows in chunks: every chunk reads only bytes that
// are already final, which gives the byte-by-byte result.
void CopyMatch(uint8_t* out, size_t dist, size_t len) {
  // Example: dist 2 and len 7 copy chunks of 2, 4 and 1 bytes. The amount copied stays a multiple
  // of dist before each chunk, so every chunk repeats the same period.
  const uint8_t* src = out - dist;
  if (dist >= len) {
    std::memcpy(out, src, len);
    return;
  }
  size_t copied = 0;
  while (copied < len) {
    const size_t n = std::min(dist + copied, len - copied);
    std::memcpy(out + copied, src, n);
    copied += n;
  }
}

}  // namespace

bool ReadLzHeader(const uint8_t* block, size_t blockSize, LzHeader* header) {
  if (!block || blockSize < kLzHeaderSize) return false;
  LzHeader h;
  h.decodedSize = Load32(block);
  h.encodedSize = Load32(block + 4);
  h.marker = block[8];
  // The encoded size counts the header, so it can be no smaller than the header and no larger than
  // the bytes given. Bytes after the block are allowed.
  if (h.encodedSize < kLzHeaderSize || h.encodedSize > blockSize) return false;
  if (header) *header = h;
  return true;
}

LzResult LzDecode(const uint8_t* block, size_t blockSize, uint8_t* dest, size_t destSize) {
  if (!block || blockSize < kLzHeaderSize) return Fail(0, "LZ block shorter than its header");
  LzHeader h;
  // Read before the check so that a failing header still reports its decoded-size field.
  h.decodedSize = Load32(block);
  if (!ReadLzHeader(block, blockSize, &h)) return Fail(h.decodedSize, "LZ block size field out of range");
  // A null destination is a size query: only the header is checked, and the body is never walked.
  if (!dest) return LzResult{true, h.decodedSize, ""};
  if (destSize < h.decodedSize) return Fail(h.decodedSize, "LZ destination smaller than the decoded size");

  const uint8_t marker = h.marker;
  const uint8_t* in = block + kLzHeaderSize;
  const uint8_t* const inEnd = block + h.encodedSize;
  uint8_t* out = dest;
  uint8_t* const outEnd = dest + h.decodedSize;
  size_t previousDistance = 0;
  bool havePrevious = false;

  while (in < inEnd) {
    // A run of literals up to the next marker byte.
    if (*in != marker) {
      const size_t avail = static_cast<size_t>(inEnd - in);
      // memchr finds the end of the literal run in one step rather than byte by byte.
      const void* found = std::memchr(in, marker, avail);
      const size_t run = found ? static_cast<size_t>(static_cast<const uint8_t*>(found) - in) : avail;
      if (run > static_cast<size_t>(outEnd - out)) return Fail(h.decodedSize, "LZ output beyond the decoded size");
      std::memcpy(out, in, run);
      out += run;
      in += run;
      continue;
    }
    ++in;
    if (in == inEnd) return Fail(h.decodedSize, "LZ block ends after a marker byte");
    unsigned code = *in++;
    // A marker right after a marker is an escaped literal marker byte.
    if (code == marker) {
      if (out == outEnd) return Fail(h.decodedSize, "LZ output beyond the decoded size");
      *out++ = marker;
      continue;
    }
    // Code values at or above the marker are stored one higher, so no stored code equals the
    // marker; this line undoes that. Example: with marker 0x10, stored 0x1A becomes 0x19, which
    // gives length bits 3, no extra length byte and distance code 1, so two distance bytes follow.
    if (code > marker) --code;
    size_t length = code >> 3;
    if (code & 4) {
      if (in == inEnd) return Fail(h.decodedSize, "LZ match length byte missing");
      length |= static_cast<size_t>(*in++) << 5;
    }
    length += kLzMinMatch;
    const unsigned distanceCode = code & 3;
    size_t field = 0;
    if (distanceCode == 3) {
      // Distance code 3 reuses the last match's distance, so it cannot appear before the first
      // match.
      if (!havePrevious) return Fail(h.decodedSize, "LZ repeated distance without a previous match");
      field = previousDistance;
    } else {
      const size_t width = distanceCode + 1;
      if (static_cast<size_t>(inEnd - in) < width) return Fail(h.decodedSize, "LZ match distance bytes missing");
      for (size_t i = 0; i < width; ++i) field |= static_cast<size_t>(in[i]) << (8 * i);
      in += width;
    }
    // Fields are stored one less than the distance, so a one-byte field reaches up to 256 bytes
    // back.
    const size_t distance = field + 1;
    previousDistance = distance;
    havePrevious = true;
    // Every match must copy from bytes already written and must stay within the decoded size, so a
    // damaged block cannot read or write outside dest.
    if (distance > static_cast<size_t>(out - dest))
      return Fail(h.decodedSize, "LZ match before the start of the output");
    if (length > static_cast<size_t>(outEnd - out)) return Fail(h.decodedSize, "LZ output beyond the decoded size");
    CopyMatch(out, distance, length);
    out += length;
  }
  // Input that runs out early is also an error: the output must exactly fill the header's decoded
  // size.
  if (out != outEnd) return Fail(h.decodedSize, "LZ block decodes to fewer bytes than its header says");
  return LzResult{true, h.decodedSize, ""};
}

// Walks the body like LzDecode and totals the bytes it would produce, with no destination.
// Distances are not checked against the output, the total is not compared with the header's
// decoded size, and -1 marks a broken structure.
int64_t LzBodyOutputSize(const uint8_t* block, size_t blockSize) {
  LzHeader h;
  if (!block || !ReadLzHeader(block, blockSize, &h)) return -1;
  const uint8_t marker = h.marker;
  const uint8_t* in = block + kLzHeaderSize;
  const uint8_t* const inEnd = block + h.encodedSize;
  int64_t total = 0;
  bool havePrevious = false;
  while (in < inEnd) {
    if (*in != marker) {
      const size_t avail = static_cast<size_t>(inEnd - in);
      const void* found = std::memchr(in, marker, avail);
      const size_t run = found ? static_cast<size_t>(static_cast<const uint8_t*>(found) - in) : avail;
      total += static_cast<int64_t>(run);
      in += run;
      continue;
    }
    ++in;
    if (in == inEnd) return -1;
    unsigned code = *in++;
    if (code == marker) {
      total += 1;
      continue;
    }
    if (code > marker) --code;
    size_t length = code >> 3;
    if (code & 4) {
      if (in == inEnd) return -1;
      length |= static_cast<size_t>(*in++) << 5;
    }
    const unsigned distanceCode = code & 3;
    if (distanceCode == 3) {
      if (!havePrevious) return -1;
    } else {
      const size_t width = distanceCode + 1;
      if (static_cast<size_t>(inEnd - in) < width) return -1;
      in += width;
    }
    // As in LzDecode, any match enables a later repeated distance.
    havePrevious = true;
    total += static_cast<int64_t>(length + kLzMinMatch);
  }
  return total;
}

namespace {

// Encoding state. The marker and the previous distance must follow what LzDecode will track while
// reading the same bytes back.
struct Encoder {
  const uint8_t* data;
  size_t size;
  uint8_t marker;
  std::vector<uint8_t> out;
  size_t previousDistance = 0;
  bool havePrevious = false;

  void Literal(uint8_t b) {
    // A literal equal to the marker is doubled, which LzDecode reads back as one marker byte.
    out.push_back(b);
    if (b == marker) out.push_back(marker);
  }

  // The stored code byte for code value c, or -1 when c cannot be stored
  // (with marker 0xFF the value 0xFF is taken by the escaped literal).
  int StoredCode(unsigned c) const {
    // Mirrors the decrement in LzDecode. The value 0xFF can never be stored, since 0x100 does not
    // fit in a byte.
    if (c < marker) return static_cast<int>(c);
    return c + 1 <= 0xFF ? static_cast<int>(c + 1) : -1;
  }

  // Emits a match; repeat uses distance code 3 (distance == previous + 1).
  // Returns false when the code byte cannot be stored with this marker.
  bool Match(size_t length, size_t distance, bool repeat) {
    const size_t l = length - kLzMinMatch;
    // Example: a length of kLzMinMatch + 40 at distance 300 gives l 40, field 299 and distance
    // code 1. Before StoredCode, the code is (40 & 31) << 3 | 4 | 1 = 0x45, followed by the extra
    // length byte 1 and the distance bytes 0x2B 0x01.
    const size_t field = distance - 1;
    unsigned distanceCode = 3;
    // Picks the narrowest width that holds the field.
    if (!repeat) distanceCode = field <= 0xFF ? 0 : field <= 0xFFFF ? 1 : 2;
    unsigned code = static_cast<unsigned>((l & 31) << 3) | distanceCode;
    const bool extended = l > 31;
    if (extended) code |= 4;
    const int stored = StoredCode(code);
    if (stored < 0) return false;
    out.push_back(marker);
    out.push_back(static_cast<uint8_t>(stored));
    if (extended) out.push_back(static_cast<uint8_t>(l >> 5));
    if (!repeat) {
      for (unsigned i = 0; i <= distanceCode; ++i) out.push_back(static_cast<uint8_t>(field >> (8 * i)));
    }
    previousDistance = distance;
    havePrevious = true;
    return true;
  }

  size_t MatchLength(size_t pos, size_t distance) const {
    // The compared bytes may overlap the current position, which CopyMatch in LzDecode reproduces.
    const size_t limit = std::min(kLzMaxMatch, size - pos);
    const uint8_t* a = data + pos;
    const uint8_t* b = a - distance;
    size_t n = 0;
    while (n < limit && a[n] == b[n]) ++n;
    return n;
  }
};

// The marker is the least frequent input byte, so the fewest literals need escaping. Ties go to
// the smallest byte value, and empty input picks 0.
uint8_t LeastFrequentByte(const uint8_t* data, size_t size) {
  std::array<size_t, 256> counts{};
  for (size_t i = 0; i < size; ++i) ++counts[data[i]];
  return static_cast<uint8_t>(std::min_element(counts.begin(), counts.end()) - counts.begin());
}

constexpr int kHashBits = 16;
constexpr int kChainDepth = 24;
constexpr uint32_t kNoPosition = std::numeric_limits<uint32_t>::max();

// Multiplicative hash of four bytes down to kHashBits bits. Candidates found through it are always
// re-checked byte by byte by MatchLength.
uint32_t Hash4(const uint8_t* p) { return (Load32(p) * 2654435761u) >> (32 - kHashBits); }

void EncodeMatching(Encoder& e) {
  // head holds the newest position for each hash, and chain links each position to the previous
  // one with the same hash. Positions fit in uint32_t because LzEncode refuses larger input.
  std::vector<uint32_t> head(size_t{1} << kHashBits, kNoPosition);
  std::vector<uint32_t> chain(e.size, kNoPosition);
  auto insert = [&](size_t p) {
    // A position with fewer than four bytes left has no full hash and is not indexed.
    if (p + 4 > e.size) return;
    const uint32_t h = Hash4(e.data + p);
    chain[p] = head[h];
    head[h] = static_cast<uint32_t>(p);
  };
  size_t pos = 0;
  while (pos < e.size) {
    size_t bestLength = 0;
    size_t bestDistance = 0;
    if (pos + kLzMinMatch <= e.size) {
      uint32_t candidate = head[Hash4(e.data + pos)];
      for (int depth = 0; depth < kChainDepth && candidate != kNoPosition; ++depth) {
        const size_t distance = pos - candidate;
        // Candidates come newest first, so once one is too far away, every later one is too.
        if (distance > kLzMaxDistance) break;
        const size_t length = e.MatchLength(pos, distance);
        if (length > bestLength) {
          bestLength = length;
          bestDistance = distance;
          if (length == kLzMaxMatch) break;
        }
        candidate = chain[candidate];
      }
    }
    // The repeated distance saves the distance bytes: take it when it is
    // about as long as the best match.
    bool repeat = false;
    if (e.havePrevious) {
      const size_t distance = e.previousDistance + 1;
      if (distance <= pos && distance <= kLzMaxDistance) {
        const size_t length = e.MatchLength(pos, distance);
        // The repeat is taken when it is at most one byte shorter than the best match, since it
        // writes no distance bytes.
        if (length >= kLzMinMatch && length + 1 >= bestLength) {
          bestLength = length;
          bestDistance = distance;
          repeat = true;
        }
      }
    }
    if (bestLength < kLzMinMatch) {
      e.Literal(e.data[pos]);
      insert(pos);
      ++pos;
      continue;
    }
    // Only the code value 0xFF (a long repeated-distance match) has no stored
    // form; it is written with its distance bytes instead.
    if (!e.Match(bestLength, bestDistance, repeat)) e.Match(bestLength, bestDistance, false);
    // Every position the match covers is indexed, so later matches can start inside it.
    for (size_t i = 0; i < bestLength; ++i) insert(pos + i);
    pos += bestLength;
  }
}

}  // namespace

std::vector<uint8_t> LzEncode(const uint8_t* data, size_t size, LzEncodeMode mode) {
  // The sizes must fit the header's 32-bit fields; an empty vector signals failure.
  if (size > std::numeric_limits<uint32_t>::max()) return {};
  Encoder e{data, size, LeastFrequentByte(data, size), {}};
  // Header space is reserved now and filled in once the encoded size is known.
  e.out.resize(kLzHeaderSize);
  if (mode == LzEncodeMode::kLiteralOnly) {
    for (size_t i = 0; i < size; ++i) e.Literal(data[i]);
  } else {
    EncodeMatching(e);
  }
  if (e.out.size() > std::numeric_limits<uint32_t>::max()) return {};
  Store32(e.out.data(), static_cast<uint32_t>(size));
  // The encoded size includes the header, as ReadLzHeader expects.
  Store32(e.out.data() + 4, static_cast<uint32_t>(e.out.size()));
  e.out[8] = e.marker;
  return e.out;
}
