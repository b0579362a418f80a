// SpawnBullet: one bullet into the first free record of one of the shooter's
// 40 BulletGroups. Every bullet of the game is made here.
//
// The arguments travel in one record whose fields are in the fixed argument
// order, so call sites name each one:
//   SpawnBullet(actors, 1, {.group = 3, .offset = {0, 0, 0}, .positionMode = 0, ...});
#pragma once

#include <cstdint>

#include "objects/bullet_motions.h"
#include "objects/play_records.h"

// Three axis rows for the rotated position modes.
struct AxisRows {
  Vector3 row[3];
};

// Angles[2] exactly this value marks a bullet whose tag is its shooter.
inline constexpr float kTagIsShooterMarker = -10000.0f;

enum PositionMode : int {
  kPositionOffset = 0,    // shooter position + offset
  kPositionRotated = 1,   // shooter position + offset + turned distance x axis row 1
  kPositionAbsolute = 2,  // the offset as a point
  kPositionRotated3 = 3,  // the same as 1
};

enum VelocityMode : int {
  kVelocityForward = 0,             // the shooter's forward axis
  kVelocityAtLockTarget = 1,        // toward the shooter's lock target (forward without one)
  kVelocityRadial = 2,              // outward from the shooter
  kVelocityViaPoint = 3,            // outward from shooter + offset + vector
  kVelocityFromVector = 4,          // outward from the vector as a point
  kVelocityViaPoint2 = 5,           // inward to shooter + offset + vector
  kVelocityAtLockTargetDirect = 6,  // ahead of the moving lock target; no jitter
  kVelocityVectorToOffset = 7,      // from the vector toward the offset
  kVelocityOffsetToVector = 8,      // from the offset toward the vector
  kVelocityToOffsetPlusVector = 9,  // toward offset + vector
};

struct BulletSpawn {
  int group;         // BulletGroup 0..39 of the shooter
  Vector3 offset;    // P: offset or point, by the modes
  int positionMode;  // 0..3
  float distance;    // radius of the rotated modes
  AxisRows axes;     // axis rows 0..2 of the rotated modes
  float angles[3];   // angle k turns about axis row k; angles[2] also marks the tag
  Vector3 vector;    // V: vector or point of velocity modes 3, 4, 5, 7, 8, 9
  int velocityMode;  // 0..9
  float speed;       // units per tick; model beams: radians per tick
  float jitter;      // above 0: a random vector of this length perturbs the reference
  float lifetime;    // above 0: no limit; otherwise the bullet lives -lifetime ticks
  float params[6];   // the motion's parameters
  BulletMotion motion = &MotionConstant;
  uint8_t additive;     // flagA
  uint8_t subtractive;  // flagB
  float size;           // sizeFactor
};

// Fills the first free record of the shooter's group. A full group (or a
// group or shooter that is no index) spawns nothing, draws no random number
// and leaves gLastSpawnedRef as it was.
//
// A bullet whose heading has no length (BulletSpawnHeading gives (0, 0, 0))
// and whose motion steps by that velocity is marked directionless
// (Bullet::directionless): it keeps its record and its draws, but is never
// drawn, grazed or hit-tested. A model beam takes its heading as an axis
// only and is not marked here (the actor update marks it when it first
// turns about an axis with no length); a chained bullet takes its leader's
// marker.
void SpawnBullet(Actor* actors, int shooter, const BulletSpawn& spawn);

// The position and velocity rules on their own, for the pattern spawners and
// tests. The velocity rule draws the jitter (two RandomUpTo draws) when the
// jitter is above 0, except in mode 6. The heading is the velocity mode's
// direction as a unit vector, (0, 0, 0) when it has no length.
Vector3 BulletSpawnPosition(const Actor& shooter, const BulletSpawn& spawn);
Vector3 BulletSpawnHeading(Actor* actors, const Actor& shooter, const BulletSpawn& spawn, Vector3 bulletPosition);
Vector3 BulletSpawnDirection(Actor* actors, const Actor& shooter, const BulletSpawn& spawn, Vector3 bulletPosition,
                             int groupType);

// The up axis that goes with a forward axis f: unit(1, 1, -(f.x + f.y) / f.z)
// when |f.z| > 0.001, else (0, 0, 1) when |f.y| > 0.001, else (0, 1, 0).
Vector3 UpAxisForForward(Vector3 f);
