// Replays the kit's random generator from a seed, so that a test can list in
// its own words what each draw of a routine is for ("cone tilt, then twist,
// then x, then y") and work out from the drawn numbers the values the
// routine should have used. The directions are built here from the
// documented constructions with plain double-precision turns, not with the
// game's direction helpers, so a fault in the order of draws or in a helper's
// use shows as a mismatch.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/kit_random.h"
#include "platform/kit_types.h"

namespace draw_replay {

// The float 2 pi of the random angles: n x 2 pi / 1000 for a draw n of 0..1000.
inline constexpr double kTwoPi = 6.2831855;
inline constexpr double kPiD = 3.14159265358979323846;

struct Vec {
  double x, y, z;
};
inline Vec Of(Vector3 v) { return Vec{v.x, v.y, v.z}; }
inline Vector3 ToFloat(Vec v) { return Vector3{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; }
inline Vec Scale(Vec v, double s) { return Vec{v.x * s, v.y * s, v.z * s}; }
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec Cross(Vec a, Vec b) { return Vec{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vec Unit(Vec v) { return Scale(v, 1.0 / std::sqrt(Dot(v, v))); }

// A right-handed turn of v about the axis by the angle (Rodrigues).
inline Vec Turn(Vec v, Vec axis, double angle) {
  const Vec k = Unit(axis);
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const Vec kv = Cross(k, v);
  const double kd = Dot(k, v) * (1.0 - c);
  return Vec{v.x * c + kv.x * s + k.x * kd, v.y * c + kv.y * s + k.y * kd, v.z * c + kv.z * s + k.z * kd};
}

// The cone construction: the axis (its z taken as 0.0001 when exactly 0)
// tilted by `tilt` about the perpendicular unit(1, 1, -(x + y) / z), then
// turned about itself by `twist`.
inline Vec ConeDirection(Vec axis, double tilt, double twist) {
  if (axis.z == 0.0) axis.z = 0.0001;
  const Vec p = Unit(Vec{1.0, 1.0, -(axis.x + axis.y) / axis.z});
  return Turn(Turn(axis, p, tilt), axis, twist);
}

// Draws made since the replay began, with what each one gave.
class Replay {
 public:
  explicit Replay(int seed) { SeedRandom(seed); }
  // Continues from the generator's current state.
  Replay() = default;

  int UpTo(int max) {
    ++count_;
    return RandomUpTo(max);
  }
  void Skip(int draws) {
    for (int i = 0; i < draws; ++i) UpTo(1000);
  }
  // A random angle: n x 2 pi / 1000.
  double Angle() { return static_cast<double>(UpTo(1000)) * kTwoPi / 1000.0; }
  // RandomDirection(length): two angles a1, a2; length x (cos a1 cos a2, sin a1 cos a2, sin a2).
  Vec Direction(double length) {
    const double a1 = Angle();
    const double a2 = Angle();
    return Vec{length * std::cos(a1) * std::cos(a2), length * std::sin(a1) * std::cos(a2), length * std::sin(a2)};
  }
  // RandomDirectionInCone(axis, lo, hi): the tilt draw first, then the twist.
  Vec InCone(Vec axis, double lo, double hi) {
    const double tilt = lo + (hi - lo) * static_cast<double>(UpTo(1000)) / 1000.0;
    const double twist = Angle();
    return ConeDirection(axis, tilt, twist);
  }
  // RandomDirectionOnCone(axis, angle): one draw, the twist.
  Vec OnCone(Vec axis, double angle) { return ConeDirection(axis, angle, Angle()); }
  // BossMoveTarget mode 1: v = RandomDirection(30), the point (4 v.x, 4 v.y, v.z - 130).
  Vec MoveTarget() {
    const Vec v = Direction(30.0);
    return Vec{4.0 * v.x, 4.0 * v.y, v.z - 130.0};
  }
  // A sphere bullet's speed: base + RandomUpTo(100) x spread / 100, then
  // the jitter's two draws when the jitter is above 0.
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

}  // namespace draw_replay
