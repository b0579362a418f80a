// What the Phantasm boss's spell cards share beyond the stage's common
// entries: angles given as fractions of pi and a vector turned about an axis.
#pragma once

#include <numbers>

#include "platform/kit_math.h"
#include "platform/kit_types.h"
#include "scripts/phantasm/phantasm_common.h"
#include "scripts/sound_entries.h"

namespace phantasm {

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
