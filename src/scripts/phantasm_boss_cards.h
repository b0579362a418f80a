// What the Phantasm boss's spell cards share: the sound entries they play,
// angles given as fractions of pi, and a vector turned about an axis.
#pragma once

#include <numbers>

#include "platform/kit_math.h"
#include "platform/kit_types.h"

namespace phantasm_boss {

inline constexpr int kSoundSpell = 4;
inline constexpr int kSoundShot1 = 8;
inline constexpr int kSoundShot2 = 9;
inline constexpr int kSoundPw = 13;
inline constexpr int kSoundKira = 17;

inline constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};

// The float nearest to numerator x pi / denominator.
inline float PiTimes(double numerator, double denominator) {
  return static_cast<float>(numerator * std::numbers::pi / denominator);
}

// v x RotationAboutAxis(axis, angle).
inline Vector3 Turned(Vector3 v, Vector3 axis, float angle) {
  return TransformDirection(v, RotationAboutAxis(axis, angle));
}

}  // namespace phantasm_boss
