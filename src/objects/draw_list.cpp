#include "objects/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

bool AppendDrawListEntry(DrawList& list, const DrawListEntry& entry) {
  if (!std::isfinite(entry.depth)) return false;
  if (list.count < 0 || list.count >= kDrawListCapacity) return false;
  list.entries[list.count] = entry;
  list.order[list.count] = static_cast<std::uint16_t>(list.count);
  ++list.count;
  return true;
}

int CompareDrawEntries(const DrawListEntry& a, const DrawListEntry& b) {
  if (a.depth == b.depth) return 0;
  return a.depth > b.depth ? -1 : 1;
}

namespace {

// A depth as an unsigned key whose order is far to near: the float's bits
// with the sign folded so that unsigned order is numeric order, inverted.
std::uint32_t FarToNearKey(float depth) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &depth, sizeof bits);
  const std::uint32_t ascending = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
  return ~ascending;
}

constexpr int kInsertionSortLimit = 48;

// A depth key with the index of its entry: 8 bytes to move per pass instead
// of the 40-byte entry.
struct SortKey {
  std::uint32_t key;
  std::uint32_t index;
};

// The sort's working space, kept for the process so a frame allocates nothing.
struct DrawListSortSpace {
  SortKey keys[kDrawListCapacity];
  SortKey spare[kDrawListCapacity];
};

// A stable insertion sort of a short key list: the order the radix passes
// give, without clearing and summing their counts.
void InsertionSortKeys(SortKey* keys, int count) {
  for (int i = 1; i < count; ++i) {
    const SortKey k = keys[i];
    int j = i;
    for (; j > 0 && keys[j - 1].key > k.key; --j) keys[j] = keys[j - 1];
    keys[j] = k;
  }
}

// Stable LSD radix passes of 8 bits over the keys in `from`, with `to` as
// working space; answers the array that holds the sorted keys.
SortKey* RadixSortKeys(SortKey* from, SortKey* to, int count) {
  constexpr int kBits = 8;
  constexpr int kPasses = 4;
  constexpr std::uint32_t kMask = (1u << kBits) - 1u;
  // The four digit counts in one read; a digit that every key shares leaves
  // the order as it is, so its pass is skipped (depths of one frame mostly
  // share their top bits).
  static int counts[kPasses][kMask + 2];
  std::memset(counts, 0, sizeof counts);
  for (int i = 0; i < count; ++i) {
    const std::uint32_t key = from[i].key;
    ++counts[0][(key & kMask) + 1];
    ++counts[1][((key >> 8) & kMask) + 1];
    ++counts[2][((key >> 16) & kMask) + 1];
    ++counts[3][(key >> 24) + 1];
  }
  for (int p = 0; p < kPasses; ++p) {
    const int shift = p * kBits;
    int* starts = counts[p];
    if (starts[((from[0].key >> shift) & kMask) + 1] == count) continue;
    for (std::uint32_t b = 1; b <= kMask + 1; ++b) starts[b] += starts[b - 1];
    for (int i = 0; i < count; ++i) to[starts[(from[i].key >> shift) & kMask]++] = from[i];
    std::swap(from, to);
  }
  return from;
}

}  // namespace

// Sorts (depth key, entry index) pairs by key, stably, and keeps the indexes
// as the drawing order.
void SortDrawList(DrawList& list) {
  const int count = std::clamp(list.count, 0, kDrawListCapacity);
  if (count < 1) return;
  static DrawListSortSpace space;
  SortKey* keys = space.keys;
  for (int i = 0; i < count; ++i) keys[i] = SortKey{FarToNearKey(list.entries[i].depth), static_cast<std::uint32_t>(i)};
  if (count <= kInsertionSortLimit) {
    InsertionSortKeys(keys, count);
  } else {
    keys = RadixSortKeys(keys, space.spare, count);
  }
  for (int i = 0; i < count; ++i) list.order[i] = static_cast<std::uint16_t>(keys[i].index);
}
