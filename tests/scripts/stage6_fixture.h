// The stage 3 field set up for stage index 5 (its enemy pool holds the kinds
// 3 and 4 stage 6 asks for) with the stage's 200 StageWork records, and a
// check of what a routine spawns and draws frame by frame; with the
// generator replayed from a seed and the direction rules worked out in
// double from their written definitions, so a routine's positions,
// directions and release frames can be compared with the draws it was due.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage3_fixture.h"

class Stage6Field : public Stage3Field {
 public:
  void SetUp() override {
    Stage3Field::SetUp();
    state->stageIndex = 5;
    work.records.assign(200, Vector3{0.0f, 0.0f, 0.0f});
  }
};

namespace s6 {

inline constexpr double kPiD = 3.14159265358979323846;
inline constexpr int kSeed = 4242;

// A random angle from a draw of RandomUpTo(1000): n turns of 2 pi / 1000.
inline double Angle(int n) { return n * 2.0 * kPiD / 1000.0; }

// RandomDirection(length) from its two draws i then j.
inline Vector3 Direction(int i, int j, double length) {
  const double a1 = Angle(i);
  const double a2 = Angle(j);
  return Vector3{static_cast<float>(length * std::cos(a1) * std::cos(a2)),
                 static_cast<float>(length * std::sin(a1) * std::cos(a2)),
                 static_cast<float>(length * std::sin(a2))};
}

// BossMoveTarget(1) from its two draws: the home point plus (4 x, 4 y, z) of
// RandomDirection(30).
inline Vector3 MoveTarget(int i, int j) {
  const Vector3 v = Direction(i, j, 30.0);
  return Vector3{4.0f * v.x, 4.0f * v.y, v.z - 130.0f};
}

// v turned by angle about the axis (normalised) in the right-hand sense:
// v cos + (a x v) sin + a (a . v)(1 - cos).
inline Vector3 Turned(Vector3 v, Vector3 axis, double angle) {
  const double n = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
  const double ax = axis.x / n, ay = axis.y / n, az = axis.z / n;
  const double c = std::cos(angle), s = std::sin(angle);
  const double dot = ax * v.x + ay * v.y + az * v.z;
  const double cx = ay * v.z - az * v.y, cy = az * v.x - ax * v.z, cz = ax * v.y - ay * v.x;
  return Vector3{static_cast<float>(v.x * c + cx * s + ax * dot * (1.0 - c)),
                 static_cast<float>(v.y * c + cy * s + ay * dot * (1.0 - c)),
                 static_cast<float>(v.z * c + cz * s + az * dot * (1.0 - c))};
}

// The axis tilted by `tilt` about its perpendicular unit(1, 1, -(x + y) / z)
// (z = 0 taken as 0.0001), then turned about itself by `twist`.
inline Vector3 OnCone(Vector3 axis, double tilt, double twist) {
  const float z = axis.z == 0.0f ? 0.0001f : axis.z;
  const Vector3 a{axis.x, axis.y, z};
  const Vector3 p{1.0f, 1.0f, -(a.x + a.y) / a.z};
  return Turned(Turned(a, p, tilt), a, twist);
}

inline double Length(Vector3 v) { return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z); }
inline Vector3 Unit(Vector3 v) {
  const double n = Length(v);
  return Vector3{static_cast<float>(v.x / n), static_cast<float>(v.y / n), static_cast<float>(v.z / n)};
}

inline void ExpectNear(Vector3 want, Vector3 got, double tolerance, const std::string& what) {
  EXPECT_NEAR(want.x, got.x, tolerance) << what;
  EXPECT_NEAR(want.y, got.y, tolerance) << what;
  EXPECT_NEAR(want.z, got.z, tolerance) << what;
}

}  // namespace s6
