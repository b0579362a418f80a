/*
 * Checks the random and fixed direction helpers: how many generator draws each takes, how the
 * draws map to angles, and that cone results keep the axis length and the requested tilt. The
 * tests that map draws to angles steer the shared generator with PositionBeforeDraws, so the next
 * draws are known values.
 */
#include "core/direction_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace {

// Compares component by component; a tolerance of 0 demands exact values.
void ExpectNear(Vector3 got, Vector3 want, float tolerance) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// Moves the generator to a point where the next RandomUpTo(1000) draws are
// the wanted values (-1 matches anything).
void PositionBeforeDraws(const std::vector<int>& wanted) {
  // Seed 4357 fixes the starting point, so the search ends at the same place on every run.
  SeedRandom(4357);
  for (int tries = 0; tries < 20000000; ++tries) {
    // Each try peeks at the next draws from a snapshot and then restores it, so a match leaves the
    // generator just before those draws; a miss advances by one draw and tries again.
    const RandomSnapshot here = SaveRandomState();
    bool match = true;
    for (int w : wanted) {
      const int v = RandomUpTo(1000);
      if (w >= 0 && v != w) match = false;
    }
    RestoreRandomState(here);
    if (match) return;
    RandomUpTo(1000);
  }
  // After 20 million tries the sequence counts as absent and the test fails.
  FAIL() << "draw sequence not found";
}

// A draw is read as a fraction of a full turn out of 1000. The first draw turns about z from x,
// and the second tilts toward z. So {250, 0} is a quarter turn onto y, and a second draw of 250
// reaches the z axis whatever the first draw was.
TEST(DirectionHelpers, RandomDirectionFromKnownDraws) {
  struct Case {
    std::vector<int> draws;
    Vector3 expected;
  };
  const Case cases[] = {
      {{0, 0}, {30, 0, 0}},
      {{250, 0}, {0, 30, 0}},
      {{-1, 250}, {0, 0, 30}},
      {{1000, 0}, {30, 0, 0}},  // 2 pi is the same direction as 0
  };
  for (const Case& c : cases) {
    PositionBeforeDraws(c.draws);
    const uint64_t before = RandomDrawCount();
    ExpectNear(RandomDirection(30.0f), c.expected, 1e-4f);
    // The draw count is part of the contract: one extra draw would shift every later random value.
    EXPECT_EQ(RandomDrawCount() - before, 2u);
  }
}

// OnCone takes one draw (the twist). InCone takes two (tilt, then twist), even when both bounds
// are equal. AxisByMode and DirectionOnCone take none.
TEST(DirectionHelpers, DrawCountsPerCall) {
  struct Case {
    const char* name;
    uint64_t draws;
    Vector3 (*call)();
  };
  const Case cases[] = {
      {"AxisByMode", 0,
       [] {
         return AxisByMode({1, 0, 0}, {0, 1, 0}, 2);
       }},
      {"RandomDirection", 2, [] { return RandomDirection(1.0f); }},
      {"RandomDirectionOnCone", 1,
       [] {
         return RandomDirectionOnCone({0, 0, 1}, 0.3f);
       }},
      {"RandomDirectionInCone", 2,
       [] {
         return RandomDirectionInCone({0, 1, 0}, 0.1f, 0.5f);
       }},
      {"RandomDirectionInCone equal bounds", 2,
       [] {
         return RandomDirectionInCone({0, 1, 0}, 0.4f, 0.4f);
       }},
      {"DirectionOnCone", 0,
       [] {
         return DirectionOnCone({1, 0, 0}, 0.3f, 1.0f);
       }},
  };
  SeedRandom(1);
  for (const Case& c : cases) {
    const uint64_t before = RandomDrawCount();
    const Vector3 v = c.call();
    EXPECT_EQ(RandomDrawCount() - before, c.draws) << c.name;
    EXPECT_TRUE(IsFinite3(v)) << c.name;
  }
}

// With a = x and b = y, modes 0 and 1 give plus and minus b, modes 2 and 3 give b × a and a × b,
// and modes 4 and 5 give plus and minus a.
TEST(DirectionHelpers, AxisByModeTable) {
  const Vector3 a{1, 0, 0};
  const Vector3 b{0, 1, 0};
  const Vector3 expected[6] = {{0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}};
  for (int mode = 0; mode < 6; ++mode) ExpectNear(AxisByMode(a, b, mode), expected[mode], 0.0f);
}

TEST(DirectionHelpers, ConeFromTheZAxis) {
  // P = (0.7071, 0.7071, 0); a quarter tilt turns (0, 0, 1) to P x z.
  ExpectNear(DirectionOnCone({0, 0, 1}, kPi / 2, 0.0f), {0.70710677f, -0.70710677f, 0.0f}, 1e-5f);
  // A half turn of twist about the axis mirrors it.
  ExpectNear(DirectionOnCone({0, 0, 1}, kPi / 2, kPi), {-0.70710677f, 0.70710677f, 0.0f}, 1e-5f);
}

TEST(DirectionHelpers, AxisWithZeroZIsUsable) {
  // z is taken as 0.0001, so P is nearly (0.0001, 0.0001, -1).
  const Vector3 v = DirectionOnCone({1, 0, 0}, kPi / 2, 0.0f);
  EXPECT_TRUE(IsFinite3(v));
  EXPECT_NEAR(Length3(v), 1.0f, 1e-4f);
  EXPECT_NEAR(Dot3(v, {1, 0, 0}), 0.0f, 1e-3f);
  SeedRandom(3);
  EXPECT_TRUE(IsFinite3(RandomDirectionOnCone({0, 2, 0}, 0.5f)));
}

// The axis is not a unit vector (its length is about 2.30), which shows that results take the axis
// length instead of being normalised.
TEST(DirectionHelpers, ConeResultsKeepLengthAndTilt) {
  SeedRandom(99);
  const Vector3 axis{0.3f, -2.0f, 1.1f};
  for (int i = 0; i < 200; ++i) {
    const Vector3 on = RandomDirectionOnCone(axis, 0.6f);
    EXPECT_NEAR(Length3(on), Length3(axis), 1e-3f);
    EXPECT_NEAR(AngleBetween(on, axis), 0.6f, 1e-3f);
    const Vector3 in = RandomDirectionInCone(axis, 0.2f, 0.9f);
    EXPECT_GE(AngleBetween(in, axis), 0.2f - 1e-3f);
    EXPECT_LE(AngleBetween(in, axis), 0.9f + 1e-3f);
  }
}

// The first draw picks the tilt, from the minimum at 0 to the maximum at 1000; -1 leaves the twist
// draw free.
TEST(DirectionHelpers, InConeDrawsTiltThenTwist) {
  // Tilt draw 0 gives the minimum angle, draw 1000 the maximum.
  PositionBeforeDraws({0, -1});
  EXPECT_NEAR(AngleBetween(RandomDirectionInCone({0, 0, 1}, 0.25f, 1.25f), {0, 0, 1}), 0.25f, 1e-4f);
  PositionBeforeDraws({1000, -1});
  EXPECT_NEAR(AngleBetween(RandomDirectionInCone({0, 0, 1}, 0.25f, 1.25f), {0, 0, 1}), 1.25f, 1e-4f);
}

}  // namespace
