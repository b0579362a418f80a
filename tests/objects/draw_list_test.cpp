// The DrawList sort: far to near by depth, every entry kept once, equal
// depths in the order of their entries, for the depths a frame can hold
// (negative, zero of either sign, tiny and huge).
#include "objects/draw_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<DrawList> ListOf(const std::vector<float>& depths) {
  auto list = std::make_unique<DrawList>();
  list->count = static_cast<int>(depths.size());
  for (std::size_t i = 0; i < depths.size(); ++i) {
    list->entries[i] = DrawListEntry{nullptr, depths[i], 0, 0, static_cast<int>(i), Vector3{}, 0};
  }
  return list;
}

// The i-th entry in drawing order.
const DrawListEntry& Drawn(const DrawList& list, int i) { return list.entries[list.order[i]]; }

void ExpectSortedPermutation(const std::vector<float>& depths) {
  auto list = ListOf(depths);
  SortDrawList(*list);
  std::vector<int> seen(depths.size(), 0);
  for (int i = 0; i < list->count; ++i) {
    ASSERT_LT(list->order[i], list->count);
    const DrawListEntry& e = Drawn(*list, i);
    ASSERT_GE(e.index, 0);
    ASSERT_LT(e.index, list->count);
    ++seen[static_cast<std::size_t>(e.index)];
    EXPECT_EQ(depths[static_cast<std::size_t>(e.index)], e.depth);  // the entries stay in place
    if (i > 0) {
      const DrawListEntry& before = Drawn(*list, i - 1);
      EXPECT_LE(CompareDrawEntries(before, e), 0) << "at " << i;
      // Equal depths keep the order of their entries.
      if (CompareDrawEntries(before, e) == 0) {
        EXPECT_LT(before.index, e.index) << "at " << i;
      }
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

// Depths whose keys share whole bytes: the passes of those bytes change no
// order, and the ones left must still sort. Powers of two share the three
// low bytes of their keys; depths of one binade and sign share the top byte
// (and 256 to 257 the top two); the 60-entry lists take the radix passes,
// the short ones the insertion sort.
TEST(DrawListSort, KeysSharingWholeBytes) {
  std::vector<std::vector<float>> cases = {
      {1.0f, 4.0f, -2.0f, 0.5f, 1024.0f, -0.25f, 8.0f, 1.0f, -2.0f},
      {256.5f, 256.25f, 256.75f, 256.125f, 256.5f, 256.0f},
  };
  std::vector<float> powers;
  std::vector<float> binade;
  std::vector<float> narrow;
  for (int i = 0; i < 60; ++i) {
    powers.push_back(std::ldexp(i % 2 == 0 ? 1.0f : -1.0f, (i * 7) % 40 - 20));
    binade.push_back(256.0f + static_cast<float>((i * 37) % 60) * 4.0f);
    narrow.push_back(256.0f + static_cast<float>((i * 13) % 30) / 32.0f);
  }
  cases.push_back(powers);
  cases.push_back(binade);
  cases.push_back(narrow);
  for (const auto& c : cases) ExpectSortedPermutation(c);
}

// Ties keep the order of their entries, in a list the radix passes sort and
// in a short one.
TEST(DrawListSort, EqualDepthsKeepTheirOrder) {
  for (const int n : {60, 7000, 12}) {
    SCOPED_TRACE(n);
    std::vector<float> depths(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) depths[static_cast<std::size_t>(i)] = i % 3 == 1 ? -5.0f : 50.0f;
    auto list = ListOf(depths);
    SortDrawList(*list);
    // 50 first (entries 0, 2, 3, 5, ...), then -5 (1, 4, 7, ...).
    std::vector<int> expected;
    for (int i = 0; i < n; ++i) {
      if (i % 3 != 1) expected.push_back(i);
    }
    for (int i = 0; i < n; ++i) {
      if (i % 3 == 1) expected.push_back(i);
    }
    for (int i = 0; i < n; ++i) ASSERT_EQ(expected[static_cast<std::size_t>(i)], Drawn(*list, i).index) << "at " << i;
  }
}

TEST(DrawListSort, ACountOutsideTheListIsBounded) {
  auto list = ListOf({1.0f, 2.0f});
  list->count = -3;
  SortDrawList(*list);
  EXPECT_EQ(1.0f, list->entries[0].depth);  // nothing sorted
}

TEST(DrawList, SortedFarToNear) {
  auto list = std::make_unique<DrawList>();
  const float depths[] = {5.0f, 90.0f, 3.0f, 90.0f, 40.0f};
  list->count = 5;
  for (int i = 0; i < 5; ++i) list->entries[i].depth = depths[i];
  SortDrawList(*list);
  // Drawing order: entries 1 and 3 (90, in entry order), 4 (40), 0 (5), 2 (3).
  const int expected[] = {1, 3, 4, 0, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], list->order[i]) << i;
  EXPECT_EQ(5.0f, list->entries[0].depth);  // the entries stay in place
  EXPECT_EQ(0, CompareDrawEntries(list->entries[1], list->entries[3]));
  EXPECT_EQ(-1, CompareDrawEntries(list->entries[1], list->entries[4]));
  EXPECT_EQ(1, CompareDrawEntries(list->entries[2], list->entries[4]));
}

}  // namespace
