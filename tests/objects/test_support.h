/*
 * Shared assertion helpers. ExpectNear3 compares vectors axis by axis within a tolerance of 1e-4
 * unless one is given. UnitTimes scales a direction to length s.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/kit_types.h"

inline void ExpectNear3(Vector3 expected, Vector3 actual, float tolerance = 1e-4f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// As above, naming the value that missed.
inline void ExpectNear3(Vector3 expected, Vector3 actual, float tolerance, const std::string& what) {
  EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
  EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
  EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}

// d must have a non-zero length. For example (0, 3, 4) with s = 10 gives (0, 6, 8).
inline Vector3 UnitTimes(Vector3 d, float s) {
  const float l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return Vector3{d.x / l * s, d.y / l * s, d.z / l * s};
}
