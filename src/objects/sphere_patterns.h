// Sphere bullet patterns: rings of latitude and meridians laid on a sphere
// about a centre, each bullet fired by SpawnBullet with a speed of its own.
// The boss variants always fire as Actor 1 (every enemy and boss bullet
// lives in Actor 1's groups).
//
// Random draws: one RandomUpTo(100) per bullet for its speed, made before
// its SpawnBullet call, then that call's jitter draws (only when the jitter
// is above 0 and the group had a free record).
#pragma once

#include <cstdint>

#include "objects/bullet_motions.h"
#include "objects/bullet_spawn.h"
#include "objects/play_records.h"

// What every bullet of a volley shares.
struct SphereVolley {
  int group;
  Vector3 offset;  // P
  float distance;
  AxisRows axes;
  Vector3 vector;  // V
  int velocityMode;
  float baseSpeed;  // each speed is base + RandomUpTo(100) x spread / 100
  float jitter;
  float spread;
  float lifetime;
  float params[6];
  BulletMotion motion = &MotionConstant;
};

// Rings of latitude: latitude steps of pi / latitudeSteps, rings i from
// latitudeSteps / 2 - 1 down, perRing bullets each, odd rings turned by half
// a spacing.
struct RingLayout {
  int latitudeSteps;      // a
  int perRing;            // count
  int rings;              // b
  float latitudeOffset;   // c, radians
  float longitudeOffset;  // d, radians
  int poles;              // non-zero: pole bullets too
  uint8_t additive;
  float size;
};

// Meridians: latitudes 1 .. latitudeSteps - 1 on each meridian, the last one
// skipped on odd meridians.
struct MeridianLayout {
  int latitudeSteps;      // a
  int meridians;          // m, per half turn
  float latitudeOffset;   // c, radians
  float longitudeOffset;  // d, radians
};

void SpawnRingSphere(Actor* actors, int shooter, const RingLayout& layout, const SphereVolley& volley);
void SpawnBossRingSphere(Actor* actors, const RingLayout& layout, const SphereVolley& volley);
// Size 1.0, no blending flags.
void SpawnMeridianSphere(Actor* actors, int shooter, const MeridianLayout& layout, const SphereVolley& volley);
// Meridians over a full turn; the given size, no blending flags.
void SpawnBossMeridianSphere(Actor* actors, const MeridianLayout& layout, const SphereVolley& volley, float size);
