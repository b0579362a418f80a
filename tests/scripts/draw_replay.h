// Replays the random generator in an order a test writes down, and turns the
// numbers into the values a routine should have used: a random direction, a
// boss move target, a direction on or in a cone. The vector work is done here
// in double precision, apart from the game's own helpers, so a test compares
// what the routine did with what its draws, taken in the listed order, give;
// two draws taken in the other order, or a draw missing before another, put
// the values far outside the tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/kit_math.h"
#include "platform/kit_random.h"

struct Vec3d {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline Vec3d operator+(Vec3d a, Vec3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3d operator-(Vec3d a, Vec3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3d operator*(Vec3d a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double DotD(Vec3d a, Vec3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3d CrossD(Vec3d a, Vec3d b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vec3d UnitD(Vec3d a) { return a * (1.0 / std::sqrt(DotD(a, a))); }
inline Vec3d ToD(Vector3 v) { return {v.x, v.y, v.z}; }

// v turned about the unit axis a by `angle`, right-handed:
// v cos + (a x v) sin + a (a . v)(1 - cos).
inline Vec3d TurnD(Vec3d v, Vec3d axis, double angle) {
  const Vec3d a = UnitD(axis);
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return v * c + CrossD(a, v) * s + a * (DotD(a, v) * (1.0 - c));
}

// A random angle: a draw of 0 to 1000 as that share of a full turn.
inline double DrawnAngle(int n) { return n * 6.2831855 / 1000.0; }

// The perpendicular the cone helpers tilt about: unit(1, 1, -(x + y) / z).
inline Vec3d ConePerpendicular(Vec3d axis) {
  const double z = axis.z == 0.0 ? 0.0001 : axis.z;
  return UnitD(Vec3d{1.0, 1.0, -(axis.x + axis.y) / z});
}

// The axis tilted by `tilt` about its perpendicular, then turned about
// itself by `twist`.
inline Vec3d ConeD(Vec3d axis, double tilt, double twist) {
  return TurnD(TurnD(axis, ConePerpendicular(axis), tilt), axis, twist);
}

// The generator seeded afresh, handing out the draws a test lists in order.
class DrawReplay {
 public:
  explicit DrawReplay(std::uint32_t seed) { SeedRandom(seed); }
  // Replays from wherever the generator stands (a test restored a saved
  // state first).
  static DrawReplay Continuing() { return DrawReplay(); }

  int UpTo(int max) { return RandomUpTo(max); }
  void Skip(int count) {
    for (int i = 0; i < count; ++i) RandomUpTo(100);
  }
  // Two draws: the angle about z, then the one out of the x-y plane.
  Vec3d Direction(double length) {
    const double a1 = DrawnAngle(RandomUpTo(1000));
    const double a2 = DrawnAngle(RandomUpTo(1000));
    return Vec3d{std::cos(a1) * std::cos(a2), std::sin(a1) * std::cos(a2), std::sin(a2)} * length;
  }
  // A boss move: a direction of length 30, x and y scaled by 4, about the
  // home point (0, 0, -130).
  Vec3d MoveTarget() {
    const Vec3d v = Direction(30.0);
    return Vec3d{4.0 * v.x, 4.0 * v.y, v.z - 130.0};
  }
  // One draw: the twist of a cone of a fixed angle.
  Vec3d OnCone(Vec3d axis, double angle) { return ConeD(axis, angle, DrawnAngle(RandomUpTo(1000))); }
  // Two draws: the tilt between the bounds, then the twist.
  Vec3d InCone(Vec3d axis, double minAngle, double maxAngle) {
    const int i = RandomUpTo(1000);
    const double tilt = minAngle + (maxAngle - minAngle) * i / 1000.0;
    return ConeD(axis, tilt, DrawnAngle(RandomUpTo(1000)));
  }

 private:
  DrawReplay() = default;
};

inline void ExpectNear3(Vec3d want, Vector3 got, double tolerance, const std::string& what) {
  EXPECT_NEAR(want.x, got.x, tolerance) << what;
  EXPECT_NEAR(want.y, got.y, tolerance) << what;
  EXPECT_NEAR(want.z, got.z, tolerance) << what;
}
