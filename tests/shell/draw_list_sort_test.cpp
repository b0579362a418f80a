// The DrawList sort: far to near by depth, every entry kept once, for the
// depths a frame can hold (negative, zero of either sign, tiny and huge).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "shell/in_game_scene.h"

namespace {

std::unique_ptr<DrawList> ListOf(const std::vector<float>& depths) {
  auto list = std::make_unique<DrawList>();
  list->count = static_cast<int>(depths.size());
  for (std::size_t i = 0; i < depths.size(); ++i) {
    list->entries[i] = DrawListEntry{nullptr, depths[i], 0, 0, static_cast<int>(i), Vector3{}, 0};
  }
  return list;
}

void ExpectSortedPermutation(const std::vector<float>& depths) {
  auto list = ListOf(depths);
  SortDrawList(*list);
  std::vector<int> seen(depths.size(), 0);
  for (int i = 0; i < list->count; ++i) {
    const DrawListEntry& e = list->entries[i];
    ASSERT_GE(e.index, 0);
    ASSERT_LT(e.index, list->count);
    ++seen[static_cast<std::size_t>(e.index)];
    EXPECT_EQ(depths[static_cast<std::size_t>(e.index)], e.depth);  // the entry moved whole
    if (i > 0) {
      EXPECT_LE(CompareDrawEntries(list->entries[i - 1], e), 0) << "at " << i;
    }
  }
  for (int n : seen) EXPECT_EQ(1, n);
}

TEST(DrawListSort, FarToNearForEveryKindOfDepth) {
  const std::vector<std::vector<float>> cases = {
      {},
      {5.0f},
      {1.0f, 2.0f, 3.0f},
      {3.0f, -2.0f, 0.0f, -0.0f, 7.5f, -100.0f, 1e-40f, -1e-40f, 3.0e38f, -3.0e38f},
      {4.0f, 4.0f, 1.0f, 4.0f, 1.0f},
      {1000.0f, 2.0f, 2.0001f, 1999.9f, 2048.0f, 2047.999f, 0.5f},
      // Keys that share their top digit, their top two digits, or all three.
      {300.0f, 301.5f, 299.25f, 511.0f, 256.0f, 300.0f, 400.125f},
      {300.0f, 300.0001f, 300.0002f, 300.00003f, 300.00015f},
      {7.0f, 7.0f, 7.0f},
  };
  for (const auto& c : cases) ExpectSortedPermutation(c);
}

// A full list of depths made from a fixed xorshift sequence.
template <typename DepthOf>
std::vector<float> FullListOfDepths(std::uint32_t seed, DepthOf depthOf) {
  std::vector<float> depths(kDrawListCapacity);
  std::uint32_t x = seed;
  for (float& d : depths) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    d = depthOf(x);
  }
  return depths;
}

TEST(DrawListSort, AFullListOfScatteredDepths) {
  ExpectSortedPermutation(
      FullListOfDepths(2463534242u, [](std::uint32_t x) { return static_cast<float>(x % 200000u) / 37.0f - 500.0f; }));
}

// Depths of a crowded frame mostly lie in a narrow band, so their keys share
// the top digit (and, for equal depths, every digit).
TEST(DrawListSort, FullListsInANarrowBandOfDepths) {
  for (const float spread : {63.9f, 0.001f, 0.0f}) {
    SCOPED_TRACE(spread);
    ExpectSortedPermutation(FullListOfDepths(
        88172645u, [spread](std::uint32_t x) { return 256.0f + spread * static_cast<float>(x % 1000u) / 1000.0f; }));
  }
}

TEST(DrawListSort, ACountOutsideTheListIsBounded) {
  auto list = ListOf({1.0f, 2.0f});
  list->count = -3;
  SortDrawList(*list);
  EXPECT_EQ(1.0f, list->entries[0].depth);  // nothing sorted
}

}  // namespace
