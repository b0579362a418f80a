/*
 * Tests the kit's vector and matrix helpers: rotations about an axis and between two directions,
 * the small-vector cutoff in normalising and length, angles, segment-to-point distance and
 * matrices built from axes. Each test passes points or directions through TransformPoint or
 * TransformDirection and checks them against hand-worked results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/kit_math.h"

namespace {

// A tolerance of 0.0f passes only when each component is exactly equal.
void ExpectNear(Vector3 got, Vector3 want, float tolerance = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(KitMath, RotationAboutAxisTurnsRowVectorsRightHanded) {
  // (0, 0, 1) about (0, 1, 0) by -pi/2 gives (-1, 0, 0).
  ExpectNear(TransformPoint({0, 0, 1}, RotationAboutAxis({0, 1, 0}, -kPi / 2)), {-1, 0, 0});
  ExpectNear(TransformPoint({1, 0, 0}, RotationAboutAxis({0, 0, 1}, kPi / 2)), {0, 1, 0});
  // The axis is normalised first, and points on the axis stay put.
  ExpectNear(TransformPoint({2, 2, 2}, RotationAboutAxis({5, 5, 5}, 1.234f)), {2, 2, 2});
  // The translation row stays zero.
  const Matrix4 m = RotationAboutAxis({1, 2, 3}, 0.7f);
  EXPECT_EQ(m.m[3][0], 0.0f);
  EXPECT_EQ(m.m[3][3], 1.0f);
}

// A zero or near-zero axis gives an exact identity, and Normalize3 returns the zero vector for
// such inputs.
TEST(KitMath, ZeroAxisAndZeroVectorRule) {
  const Matrix4 m = RotationAboutAxis({0, 0, 0}, 1.0f);
  ExpectNear(TransformPoint({3, -4, 5}, m), {3, -4, 5}, 0.0f);
  const Matrix4 tiny = RotationAboutAxis({1e-7f, 0, 0}, 2.0f);
  ExpectNear(TransformPoint({0, 1, 0}, tiny), {0, 1, 0}, 0.0f);
  ExpectNear(Normalize3({0, 0, 0}), {0, 0, 0}, 0.0f);
  ExpectNear(Normalize3({1e-7f, 0, 0}), {0, 0, 0}, 0.0f);
  ExpectNear(Normalize3({0, 3, 4}), {0, 0.6f, 0.8f});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A NaN component still yields a finite vector.
  EXPECT_TRUE(IsFinite3(Normalize3({nan, 0, 0})));
}

TEST(KitMath, RotationBetweenTurnsFromIntoTo) {
  struct Case {
    Vector3 from;
    Vector3 to;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}},   {{0, 0, 1}, {0, 0, -1}}, {{1, 2, 3}, {-3, 0.5f, 2}},
      {{0, 0, -1}, {0, 0, -1}}, {{1, 0, 0}, {-1, 0, 0}}, {{0, 5, 0}, {0, 0, 2}},
  };
  // The cases include opposite directions, where the two vectors have no unique common
  // perpendicular, and identical directions.
  for (const Case& c : cases) {
    const Vector3 turned = TransformDirection(Normalize3(c.from), RotationBetween(c.from, c.to));
    ExpectNear(turned, Normalize3(c.to), 1e-5f);
  }
  // A zero source direction gives an exact identity.
  ExpectNear(TransformDirection({1, 2, 3}, RotationBetween({0, 0, 0}, {1, 0, 0})), {1, 2, 3}, 0.0f);
}

TEST(KitMath, LengthsAnglesAndDistances) {
  EXPECT_FLOAT_EQ(Length3({3, 4, 0}), 5.0f);
  // 0.0003 squared is 9e-8, below the cutoff, so the length is zero; 0.0004 squared is 1.6e-7,
  // above it.
  EXPECT_EQ(Length3({0.0003f, 0, 0}), 0.0f);  // squared length below 1e-7
  EXPECT_GT(Length3({0.0004f, 0, 0}), 0.0f);
  EXPECT_NEAR(AngleBetween({1, 0, 0}, {0, 1, 0}), kPi / 2, 1e-6f);
  EXPECT_NEAR(AngleBetween({1, 0, 0}, {-2, 0, 0}), kPi, 1e-6f);
  EXPECT_EQ(AngleBetween({0, 0, 0}, {1, 0, 0}), 0.0f);
  EXPECT_FLOAT_EQ(SegmentPointDistance({0, 0, 0}, {10, 0, 0}, {5, 3, 0}), 3.0f);
  // The point projects before the segment's start, so the distance is to (0, 0, 0): sqrt(16 + 9) =
  // 5.
  EXPECT_FLOAT_EQ(SegmentPointDistance({0, 0, 0}, {10, 0, 0}, {-4, 3, 0}), 5.0f);
  EXPECT_FLOAT_EQ(SegmentPointDistance({1, 1, 1}, {1, 1, 1}, {1, 1, 3}), 2.0f);
}

TEST(KitMath, MatrixFromAxesTransformsWithTranslation) {
  // The axes are rows, so (1, 0, 0) maps to the x row (0, 1, 0) plus the translation, giving (10,
  // 21, 30).
  const Matrix4 m = MatrixFromAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 20, 30});
  ExpectNear(TransformPoint({1, 0, 0}, m), {10, 21, 30}, 0.0f);
  ExpectNear(TransformDirection({1, 0, 0}, m), {0, 1, 0}, 0.0f);
  // 2 times the y row (-1, 0, 0) plus the translation gives (8, 20, 30).
  ExpectNear(TransformPoint({0, 2, 0}, MultiplyMatrices(m, IdentityMatrix())), {8, 20, 30}, 0.0f);
}

}  // namespace
