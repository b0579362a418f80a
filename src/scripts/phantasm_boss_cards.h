// What the Phantasm boss's spell cards share beyond the stage's common
// entries: two more sound entries, angles given as fractions of pi, and a
// vector turned about an axis.
#pragma once

#include <numbers>

#include "platform/kit_math.h"
#include "platform/kit_types.h"
#include "scripts/phantasm_common.h"

namespace phantasm {

inline constexpr int kSoundSpell = 4;
inline constexpr int kSoundShot2 = 9;

inline constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};

// The float nearest to numerator x pi / denominator.
inline float PiTimes(double numerator, double denominator) {
  return static_cast<float>(numerator * std::numbers::pi / denominator);
}

// v x RotationAboutAxis(axis, angle).
inline Vector3 Turned(Vector3 v, Vector3 axis, float angle) {
  return TransformDirection(v, RotationAboutAxis(axis, angle));
}

}  // namespace phantasm
