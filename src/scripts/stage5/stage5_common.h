// What the attacks of stage index 4 share: the sound entries they play, the
// ring spheres of shooter 1 with the stage's usual arguments and the short
// flash in the player's effect group.
#pragma once

#include "objects/bullet_motions.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "objects/sphere_patterns.h"
#include "scripts/script_helpers.h"
#include "scripts/sound_entries.h"

namespace stage5 {

// One ring sphere of shooter 1 with poles, no blending and size 1.
struct Ring {
  int a;
  int perRing;
  int rings;
  float latitudeOffset = 0.0f;
  float longitudeOffset = 0.0f;
  int group;
  Vector3 offset{0.0f, 0.0f, 0.0f};
  float distance;
  AxisRows axes;
  Vector3 vector{0.0f, 0.0f, 0.0f};
  int velocityMode;
  float baseSpeed;
  float jitter = 0.0f;
  float spread = 0.0f;
  float lifetime;
  float params[6] = {0, 0, 0, 0, 0, 0};
  BulletMotion motion = &MotionConstant;
  int poles = 1;
};
void SpawnRing(Actor* actors, const Ring& ring);

// v := RandomDirection(1) (two draws); a flash of 6 ticks in the player's
// group 10 at `at` + v, drifting away from `at`.
void Flash(Actor* actors, Vector3 at);

}  // namespace stage5
