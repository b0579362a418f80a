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
#include "scripts/draw_replay.h"
#include "scripts/stage3/stage3_fixture.h"

class Stage6Field : public Stage3Field {
 public:
  void SetUp() override {
    Stage3Field::SetUp();
    state->stageIndex = 5;
    work.records.assign(200, Vector3{0.0f, 0.0f, 0.0f});
  }
};

namespace s6 {

using draw_replay::kPiD;
inline constexpr int kSeed = 4242;

// The shared replay's constructions, in the floats the stage 6 tests compare.
inline double Angle(int n) { return draw_replay::DrawnAngle(n); }
inline Vector3 Direction(int i, int j, double length) {
  return draw_replay::ToFloat(draw_replay::DirectionFromDraws(i, j, length));
}
inline Vector3 MoveTarget(int i, int j) { return draw_replay::ToFloat(draw_replay::MoveTargetFromDraws(i, j)); }
inline Vector3 OnCone(Vector3 axis, double tilt, double twist) {
  return draw_replay::ToFloat(draw_replay::ConeDirection(draw_replay::Of(axis), tilt, twist));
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
