/*
 * Builds directions: a random one over the sphere, and ones at a tilt angle from an axis, twisted
 * about that axis either at random or by a given amount. Each cone function first adjusts the axis
 * so its z is non-zero. It then tilts the axis about a vector perpendicular to it and rotates the
 * tilted vector about the axis. Random angles and tilts are drawn as integers from
 * RandomUpTo(1000) and scaled, so they come in a thousand-odd steps.
 */
#include "core/direction_helpers.h"

#include <cmath>

#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace {

// A random angle in steps of 2 pi / 1000 (0 to 2 pi inclusive).
float RandomAngle() {
  const int n = RandomUpTo(1000);
  return static_cast<float>(n) * kTwoPi / 1000.0f;
}

// A unit vector perpendicular to the axis; an axis with z exactly 0 is taken
// with z = 0.0001 (the caller uses the adjusted axis throughout).
Vector3 PerpendicularOf(Vector3 axis) { return Normalize3(Vector3{1.0f, 1.0f, -(axis.x + axis.y) / axis.z}); }

Vector3 AdjustedAxis(Vector3 axis) {
  if (axis.z == 0.0f) axis.z = 0.0001f;
  return axis;
}

Vector3 Tilt(Vector3 axis, float angle) {
  return TransformPoint(axis, RotationAboutAxis(PerpendicularOf(axis), angle));
}

}  // namespace

// Modes 1-5 give -b, b×a, a×b, a and -a. Mode 0 and any other value give b. Note that b×a is the
// negation of a×b.
Vector3 AxisByMode(Vector3 a, Vector3 b, int mode) {
  switch (mode) {
    case 1:
      return -b;
    case 2:
      return Cross3(b, a);
    case 3:
      return Cross3(a, b);
    case 4:
      return a;
    case 5:
      return -a;
    default:
      return b;
  }
}

// a1 sets the heading in the x-y plane and a2 the elevation. The unit vector is scaled by length,
// so a length of 0 gives the zero vector.
Vector3 RandomDirection(float length) {
  const float a1 = RandomAngle();
  const float a2 = RandomAngle();
  const float cosA2 = std::cos(a2);
  const Vector3 unit{std::cos(a1) * cosA2, std::sin(a1) * cosA2, std::sin(a2)};
  return unit * length;
}

Vector3 RandomDirectionOnCone(Vector3 axis, float angle) {
  axis = AdjustedAxis(axis);
  const Vector3 tilted = Tilt(axis, angle);
  const float twist = RandomAngle();
  return TransformPoint(tilted, RotationAboutAxis(axis, twist));
}

Vector3 RandomDirectionInCone(Vector3 axis, float minAngle, float maxAngle) {
  axis = AdjustedAxis(axis);
  const int i = RandomUpTo(1000);
  // The tilt moves from minAngle in steps of (maxAngle - minAngle) / 1000. For example, i = 500
  // gives the midpoint.
  const float tilt = minAngle + (maxAngle - minAngle) * static_cast<float>(i) / 1000.0f;
  const Vector3 tilted = Tilt(axis, tilt);
  const float twist = RandomAngle();
  return TransformPoint(tilted, RotationAboutAxis(axis, twist));
}

// The same construction as RandomDirectionOnCone, with the twist given instead of drawn, so it
// draws no random number.
Vector3 DirectionOnCone(Vector3 axis, float angle, float twist) {
  axis = AdjustedAxis(axis);
  const Vector3 tilted = Tilt(axis, angle);
  return TransformPoint(tilted, RotationAboutAxis(axis, twist));
}
