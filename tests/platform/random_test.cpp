// The generator against a table computed independently (a separate
// implementation of MT19937 with the 1998 seeding, in tools/mt19937_table.py).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/kit_random.h"

namespace {

std::vector<uint32_t> Draw(int count) {
  std::vector<uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(NextRandom());
  return out;
}

TEST(Random, Seed4357MatchesReferenceSequence) {
  SeedRandom(4357);
  const std::vector<uint32_t> expected = {2867219139u, 1585203162u, 3113124129u, 2953900839u, 2463794868u,
                                          3482265796u, 1164297043u, 3598195569u, 589972756u,  4112233867u};
  EXPECT_EQ(Draw(10), expected);
}

TEST(Random, OutputsAcrossTheRefillBoundary) {
  SeedRandom(4357);
  const std::vector<uint32_t> all = Draw(1248);
  // Outputs 623 to 626: the 625th comes from the second regeneration.
  EXPECT_EQ(all[622], 3161948893u);
  EXPECT_EQ(all[623], 589403970u);
  EXPECT_EQ(all[624], 1044672925u);
  EXPECT_EQ(all[625], 1965277612u);
  EXPECT_EQ(all[1247], 330565676u);
}

TEST(Random, SeedsTakenAsUnsigned) {
  struct Case {
    int seed;
    std::vector<uint32_t> first;
  };
  const Case cases[] = {
      {0, {477480905u, 3667282373u, 2229421029u}},
      {-1, {1255396560u, 1275255859u, 2016717621u}},
      {20000000, {118625110u, 3345016012u, 3264675204u}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SeedRandom(c.seed), 0);
    EXPECT_EQ(Draw(3), c.first) << "seed " << c.seed;
  }
}

TEST(Random, ReseedRestartsTheSequence) {
  SeedRandom(123456);
  const std::vector<uint32_t> first = Draw(700);
  SeedRandom(99);
  Draw(1000);
  SeedRandom(123456);
  EXPECT_EQ(Draw(700), first);
}

TEST(Random, RandomUpToScalesTheOutput) {
  struct Case {
    int max;
    std::vector<int> expected;  // for the first outputs of seed 4357
  };
  const Case cases[] = {
      {1000, {668, 369, 725}},
      {0, {0, 0, 0}},
      {-1, {0, 0, 0}},
      {-5, {-3, -2, -3}},
      {2147483647, {-1433609570, -792601581, -1556562065}},
  };
  for (const Case& c : cases) {
    SeedRandom(4357);
    std::vector<int> got;
    for (size_t i = 0; i < c.expected.size(); ++i) got.push_back(RandomUpTo(c.max));
    EXPECT_EQ(got, c.expected) << "max " << c.max;
  }
}

TEST(Random, EveryCallConsumesExactlyOneOutput) {
  for (int max : {0, -1, -7, 5, 2147483647}) {
    SeedRandom(4357);
    const uint64_t before = RandomDrawCount();
    RandomUpTo(max);
    EXPECT_EQ(RandomDrawCount() - before, 1u);
    // The next draw is the reference sequence's second output.
    EXPECT_EQ(NextRandom(), 1585203162u) << "max " << max;
  }
}

TEST(Random, RangeStaysWithinBounds) {
  SeedRandom(77);
  for (int i = 0; i < 5000; ++i) {
    const int v = RandomUpTo(20000000);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 20000000);
  }
}

TEST(Random, SnapshotRestoresPosition) {
  SeedRandom(5);
  Draw(600);
  const RandomSnapshot saved = SaveRandomState();
  const std::vector<uint32_t> next = Draw(50);
  RestoreRandomState(saved);
  EXPECT_EQ(Draw(50), next);
}

}  // namespace

namespace {

TEST(Random, UnseededGeneratorTakesTheDefaultSeed) {
  RandomSnapshot fresh{};
  fresh.readIndex = 624;
  fresh.seeded = 0;
  RestoreRandomState(fresh);
  // Default seeding refills once, and the exhausted block refills again, so
  // the first draw is the default sequence's 625th output.
  EXPECT_EQ(NextRandom(), 1044672925u);
  EXPECT_EQ(NextRandom(), 1965277612u);
}

}  // namespace
