// Replays the kit's random generator from a seed, so that a test can list in
// its own words what each draw of a routine is for ("cone tilt, then twist,
// then x, then y") and work out from the drawn numbers the values the
// routine should have used: a random direction, a boss move target, a
// direction on or in a cone. The vector work is done here in double
// precision from the documented constructions, apart from the game's own
// direction helpers, so two draws taken in the other order, a draw missing
// before another, or a fault in a helper's use put the values far outside
// the tests' tolerances.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/kit_random.h"
#include "platform/kit_types.h"

namespace draw_replay {

// The float 2 pi of the random angles: n x 2 pi / 1000 for a draw n of 0..1000.
inline constexpr double kTwoPi = 6.2831855;
inline constexpr double kPiD = 3.14159265358979323846;

struct Vec {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
inline Vec Of(Vector3 v) { return Vec{v.x, v.y, v.z}; }
inline Vector3 ToFloat(Vec v) {
  return Vector3{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec Scale(Vec v, double s) { return v * s; }
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec Cross(Vec a, Vec b) { return Vec{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vec Unit(Vec v) { return v * (1.0 / std::sqrt(Dot(v, v))); }

// v turned about the axis (made unit) by `angle`, right-handed (Rodrigues):
// v cos + (k x v) sin + k (k . v)(1 - cos).
inline Vec Turn(Vec v, Vec axis, double angle) {
  const Vec k = Unit(axis);
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return v * c + Cross(k, v) * s + k * (Dot(k, v) * (1.0 - c));
}

// A random angle: a draw of 0 to 1000 as that share of a full turn.
inline double DrawnAngle(int n) { return static_cast<double>(n) * kTwoPi / 1000.0; }

// A random direction from its two draws: the angle a1 about z from draw i,
// then a2 out of the x-y plane from draw j;
// length x (cos a1 cos a2, sin a1 cos a2, sin a2).
inline Vec DirectionFromDraws(int i, int j, double length) {
  const double a1 = DrawnAngle(i);
  const double a2 = DrawnAngle(j);
  return Vec{length * std::cos(a1) * std::cos(a2), length * std::sin(a1) * std::cos(a2), length * std::sin(a2)};
}

// A boss move from the two draws of its direction: v = the direction of
// length 30, the point (4 v.x, 4 v.y, v.z - 130) about the home point
// (0, 0, -130).
inline Vec MoveTargetFromDraws(int i, int j) {
  const Vec v = DirectionFromDraws(i, j, 30.0);
  return Vec{4.0 * v.x, 4.0 * v.y, v.z - 130.0};
}

// The perpendicular the cone helpers tilt about: unit(1, 1, -(x + y) / z),
// with z taken as 0.0001 when exactly 0.
inline Vec ConePerpendicular(Vec axis) {
  const double z = axis.z == 0.0 ? 0.0001 : axis.z;
  return Unit(Vec{1.0, 1.0, -(axis.x + axis.y) / z});
}

// The cone construction: the axis (its z taken as 0.0001 when exactly 0)
// tilted by `tilt` about its perpendicular, then turned about itself by
// `twist`.
inline Vec ConeDirection(Vec axis, double tilt, double twist) {
  if (axis.z == 0.0) axis.z = 0.0001;
  return Turn(Turn(axis, ConePerpendicular(axis), tilt), axis, twist);
}

// Hands out the draws a test lists in order, counting them.
class Replay {
 public:
  // Seeds the generator afresh.
  explicit Replay(int seed) { SeedRandom(seed); }
  // Continues from wherever the generator stands (a test restored a saved
  // state first).
  Replay() = default;

  int UpTo(int max) {
    ++count_;
    return RandomUpTo(max);
  }
  // Every draw consumes exactly one output whatever its bound.
  void Skip(int draws) {
    for (int i = 0; i < draws; ++i) UpTo(1000);
  }
  // One draw: a random angle.
  double Angle() { return DrawnAngle(UpTo(1000)); }
  // Two draws: a random direction of the given length.
  Vec Direction(double length) {
    const int i = UpTo(1000);
    const int j = UpTo(1000);
    return DirectionFromDraws(i, j, length);
  }
  // Two draws: a boss move target.
  Vec MoveTarget() {
    const int i = UpTo(1000);
    const int j = UpTo(1000);
    return MoveTargetFromDraws(i, j);
  }
  // Two draws: the tilt between the bounds, then the twist.
  Vec InCone(Vec axis, double lo, double hi) {
    const double tilt = lo + (hi - lo) * static_cast<double>(UpTo(1000)) / 1000.0;
    const double twist = Angle();
    return ConeDirection(axis, tilt, twist);
  }
  // One draw: the twist of a cone of a fixed angle.
  Vec OnCone(Vec axis, double angle) { return ConeDirection(axis, angle, Angle()); }
  // A sphere bullet's speed: base + UpTo(100) x spread / 100, then the
  // jitter's two draws when the jitter is above 0.
  double SphereSpeed(double base, double spread, bool jitter) {
    const double speed = base + static_cast<double>(UpTo(100)) * spread / 100.0;
    if (jitter) Skip(2);
    return speed;
  }
  int count() const { return count_; }

 private:
  int count_ = 0;
};

// The value of draw number `index` (from 0) after seeding, scaled to 0..max.
inline int DrawAt(int seed, int index, int max) {
  SeedRandom(seed);
  for (int i = 0; i < index; ++i) RandomUpTo(1000);
  return RandomUpTo(max);
}

inline void ExpectNear3(Vec want, Vector3 got, double tolerance, const std::string& what) {
  EXPECT_NEAR(want.x, got.x, tolerance) << what;
  EXPECT_NEAR(want.y, got.y, tolerance) << what;
  EXPECT_NEAR(want.z, got.z, tolerance) << what;
}

}  // namespace draw_replay
