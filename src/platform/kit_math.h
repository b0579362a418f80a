// The kit's vector and matrix math: plain functions on Vector3 and Matrix4.
//
// Zero-vector rule: Normalize3 of a vector whose squared length is below
// 1e-12 answers (0, 0, 0), and a rotation about such an axis is the identity.
// Live play and playback run the same code, so replays stay exact and no
// bullet or actor turns into NaN from a zero axis.
#pragma once

#include <cmath>

#include "platform/kit_types.h"

inline constexpr float kPi = 3.14159265358979323846f;
// Squared lengths below these count as zero: for a direction (Normalize3 and
// the rotations) and for a length (Length3).
inline constexpr float kZeroLengthSquared = 1e-12f;
inline constexpr float kLengthFloorSquared = 1e-7f;

constexpr Vector3 MakeVector3(float x, float y, float z) { return Vector3{x, y, z}; }

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
// Each component divided by s (never multiplied by 1 / s, which rounds
// differently).
constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

constexpr float Dot3(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vector3 Cross3(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr float LengthSquared3(Vector3 a) { return a.x * a.x + a.y * a.y + a.z * a.z; }

// Unit vector along a; (0, 0, 0) when a is (nearly) zero. Inline, as the
// per-bullet work calls it thousands of times a frame.
inline Vector3 Normalize3(Vector3 a) {
  const float squared = LengthSquared3(a);
  if (!(squared >= kZeroLengthSquared)) return {0.0f, 0.0f, 0.0f};
  const float length = std::sqrt(squared);
  return {a.x / length, a.y / length, a.z / length};
}
// Length of a; 0 when its squared length is below 1e-7.
inline float Length3(Vector3 a) {
  const float squared = LengthSquared3(a);
  if (squared < kLengthFloorSquared) return 0.0f;
  return std::sqrt(squared);
}
// Angle in radians between a and b (0..pi); 0 when either is zero.
float AngleBetween(Vector3 a, Vector3 b);
// Distance of point p from the segment from a to b.
float SegmentPointDistance(Vector3 a, Vector3 b, Vector3 p);
// True when every component is finite.
bool IsFinite3(Vector3 a);

Matrix4 IdentityMatrix();
// Right-handed rotation of row vectors about the (normalised) axis by the
// angle: v' = v cos t + (a x v) sin t + a (a . v)(1 - cos t).
Matrix4 RotationAboutAxis(Vector3 axis, float angle);
// Rotation that turns direction from into direction to (identity when either
// is zero; a half turn about a perpendicular axis when they are opposite).
Matrix4 RotationBetween(Vector3 from, Vector3 to);
// Matrix whose rows are the three axes and the translation.
Matrix4 MatrixFromAxes(Vector3 xAxis, Vector3 yAxis, Vector3 zAxis, Vector3 translation);
Matrix4 MultiplyMatrices(const Matrix4& a, const Matrix4& b);

// (v.x, v.y, v.z, 1) x M: a point, with the translation row.
Vector3 TransformPoint(Vector3 v, const Matrix4& m);
// (v.x, v.y, v.z, 0) x M: a direction, without the translation row.
Vector3 TransformDirection(Vector3 v, const Matrix4& m);
