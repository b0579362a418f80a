/*
 * Implements kit_math.h's non-inline functions for row vectors. A point is multiplied as (x, y, z,
 * 1) times the matrix, so row 3 is the translation. v times MultiplyMatrices(a, b) applies a
 * first, then b. Zero-length inputs give an angle of 0 or the identity instead of dividing by
 * zero.
 */
#include "platform/kit_math.h"

#include <cmath>

float AngleBetween(Vector3 a, Vector3 b) {
  const float lengths = Length3(a) * Length3(b);
  // Length3 answers 0 below a squared length of 1e-7, so a tiny vector gives angle 0 here.
  if (lengths == 0.0f) return 0.0f;
  float cosine = Dot3(a, b) / lengths;
  // Rounding can push the quotient just past 1 or -1, for example when a equals b, and acos
  // outside that range gives NaN.
  if (cosine > 1.0f) cosine = 1.0f;
  if (cosine < -1.0f) cosine = -1.0f;
  return std::acos(cosine);
}

float SegmentPointDistance(Vector3 a, Vector3 b, Vector3 p) {
  const Vector3 segment = b - a;
  const float squared = LengthSquared3(segment);
  float t = 0.0f;
  // t is p's projection onto the segment, clamped to its ends. For a = (0,0,0), b = (2,0,0) and p
  // = (3,1,0), t = 6 / 4 = 1.5, clamped to 1, so nearest is (2,0,0) and the distance is 1. A
  // zero-length segment keeps t = 0 and measures from a.
  if (squared > 0.0f) {
    t = Dot3(p - a, segment) / squared;
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
  }
  const Vector3 nearest = a + segment * t;
  return std::sqrt(LengthSquared3(p - nearest));
}

bool IsFinite3(Vector3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

Matrix4 IdentityMatrix() {
  Matrix4 m{};
  m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[3][3] = 1.0f;
  return m;
}

Matrix4 RotationAboutAxis(Vector3 axis, float angle) {
  const Vector3 a = Normalize3(axis);
  // Normalize3 returns (0,0,0) for an axis below 1e-12 squared length, and that axis gives the
  // identity.
  if (LengthSquared3(a) == 0.0f) return IdentityMatrix();
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float t = 1.0f - c;
  // Row i is the image of the basis vector e_i.
  Matrix4 m{};
  m.m[0][0] = c + t * a.x * a.x;
  m.m[0][1] = t * a.x * a.y + s * a.z;
  m.m[0][2] = t * a.x * a.z - s * a.y;
  m.m[1][0] = t * a.y * a.x - s * a.z;
  m.m[1][1] = c + t * a.y * a.y;
  m.m[1][2] = t * a.y * a.z + s * a.x;
  m.m[2][0] = t * a.z * a.x + s * a.y;
  m.m[2][1] = t * a.z * a.y - s * a.x;
  m.m[2][2] = c + t * a.z * a.z;
  m.m[3][3] = 1.0f;
  return m;
}

Matrix4 RotationBetween(Vector3 from, Vector3 to) {
  const Vector3 f = Normalize3(from);
  const Vector3 t = Normalize3(to);
  if (LengthSquared3(f) == 0.0f || LengthSquared3(t) == 0.0f) return IdentityMatrix();
  const Vector3 axis = Cross3(f, t);
  // A cross product of at least 1e-12 squared length means the directions are not parallel.
  if (LengthSquared3(axis) >= kZeroLengthSquared) return RotationAboutAxis(axis, AngleBetween(f, t));
  if (Dot3(f, t) > 0.0f) return IdentityMatrix();
  // Opposite directions: any axis perpendicular to from gives the half turn.
  Vector3 perpendicular = Cross3(f, Vector3{1.0f, 0.0f, 0.0f});
  // When from lies along x, its cross with x is zero, so y is used. For example, from (1,0,0) to
  // (-1,0,0) turns half a turn about (0,0,1).
  if (LengthSquared3(perpendicular) < kZeroLengthSquared) perpendicular = Cross3(f, Vector3{0.0f, 1.0f, 0.0f});
  return RotationAboutAxis(perpendicular, kPi);
}

Matrix4 MatrixFromAxes(Vector3 xAxis, Vector3 yAxis, Vector3 zAxis, Vector3 translation) {
  Matrix4 m{};
  const Vector3 rows[4] = {xAxis, yAxis, zAxis, translation};
  for (int i = 0; i < 4; ++i) {
    m.m[i][0] = rows[i].x;
    m.m[i][1] = rows[i].y;
    m.m[i][2] = rows[i].z;
  }
  m.m[3][3] = 1.0f;
  return m;
}

Matrix4 MultiplyMatrices(const Matrix4& a, const Matrix4& b) {
  Matrix4 r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  }
  return r;
}

Vector3 TransformPoint(Vector3 v, const Matrix4& m) {
  // Each output component is v dotted with a column of m, plus that column's translation entry.
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2]};
}

Vector3 TransformDirection(Vector3 v, const Matrix4& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}
