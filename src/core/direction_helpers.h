// Direction helpers of the bullet patterns and enemy behaviours. Every call
// draws exactly the random numbers its comment states, in that order: replays
// depend on it.
#pragma once

#include "platform/kit_types.h"

// 2 pi as the float the random angles are built from.
inline constexpr float kTwoPi = 6.2831855f;

// mode 0 b; 1 -b; 2 b x a; 3 a x b; 4 a; 5 -a. Any other mode answers b.
// Draws nothing.
Vector3 AxisByMode(Vector3 a, Vector3 b, int mode);
// length x (cos a1 cos a2, sin a1 cos a2, sin a2) for two random angles.
// Two draws: a1, then a2.
Vector3 RandomDirection(float length);
// The axis tilted by angle away from itself, then turned about itself by a
// random twist. One draw (the twist).
Vector3 RandomDirectionOnCone(Vector3 axis, float angle);
// As RandomDirectionOnCone with a random tilt between the bounds. Two draws:
// the tilt, then the twist.
Vector3 RandomDirectionInCone(Vector3 axis, float minAngle, float maxAngle);
// The same construction with a given tilt and twist. Draws nothing.
Vector3 DirectionOnCone(Vector3 axis, float angle, float twist);
