// What the routines of stage index 1 share: the sound entries they play, the
// boss's spawn axes, the sphere volleys with the stage's usual arguments
// (Actor 1 fires, offset (0, 0, 0), distance 10, outward velocity, no jitter
// or spread, MotionConstant), the boss's move and the short flash in the
// player's effect group.
#pragma once

#include <numbers>

#include "objects/bullet_spawn.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "objects/sphere_patterns.h"
#include "scripts/script_helpers.h"
#include "scripts/sound_entries.h"

namespace stage2 {

// SoundSet entries the stage plays.

inline constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};

// pi / n as the float nearest to it.
constexpr float PiOver(int n) { return static_cast<float>(std::numbers::pi / n); }

using ::BossAxes;  // (f, u x f, f)
using ::PlaySe;

// The rows (f, u x f, 0) of Actor 1's axes as they stand now.
AxisRows FlatAxes(const Actor& boss);

// The boss form of Actor1Ring: ring spheres with poles, no blending, size 1.
void BossRing(Actor* actors, int a, int perRing, int rings, float latitude, float longitude,
              const SphereVolley& volley);

// v := RandomDirection(1) (two draws); a flash in the player's group 10 at
// Actor 1's position + v, drifting away from that position, gone after
// `ticks` ticks.
void Flash(Actor* actors, int ticks);

}  // namespace stage2
