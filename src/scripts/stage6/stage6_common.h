// What the attacks of stage index 5 share: the spawn axes built from Actor
// 1's forward and up axes, and the ring-sphere volley most attacks fire.
#pragma once

#include "objects/bullet_spawn.h"
#include "objects/play_records.h"
#include "objects/sphere_patterns.h"
#include "scripts/figure_lines.h"
#include "scripts/sound_entries.h"

namespace stage6 {

// SoundSet entries the stage plays.

inline constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};
inline constexpr float kNoParams[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

// Rows (f, u x f, f) for the boss's up axis u and the unit direction f.
AxisRows AxesAlong(const Actor& boss, Vector3 f);
// Rows (f0, u x f0, 0) of the boss's own axes: the zero row is not turned.
AxisRows FlatAxes(const Actor& boss);
// v turned by angle about axis (the kit normalises the axis).
Vector3 Turn(Vector3 v, Vector3 axis, float angle);

// A ring sphere of shooter 1 with latitude and longitude offsets 0, poles,
// no blending, size 1, distance 10, a zero vector and MotionConstant; unless
// said, a zero offset, velocity mode 2 and lifetime 10 (no limit).
struct Ring {
  int a;
  int perRing;
  int rings;
  int group;
  float baseSpeed;
  float jitter;
  float spread;
  float lifetime = 10.0f;
  Vector3 offset = kZero;
  float distance = 10.0f;
  int velocityMode = kVelocityRadial;
};
void FireRing(Actor* actors, const Ring& ring, const AxisRows& axes);

// A meridian sphere of the boss with distance 10, zero offset and vector,
// velocity mode 2 and size 1; unless said, lifetime 10 (no limit).
struct Meridian {
  int a;
  int b;
  float latitudeOffset;
  float longitudeOffset;
  int group;
  float baseSpeed;
  float jitter;
  float spread;
  float lifetime = 10.0f;
};
void FireMeridian(Actor* actors, const Meridian& m, const AxisRows& axes, const float (&params)[6],
                  BulletMotion motion);

// EffectSprites 6 to 19 flash at random points `radius` away from the boss:
// per sprite size := RandomUpTo(20) + 10, then RandomDirection (two draws).
void Flash(const Actor& boss, EffectSprite* sprites, float radius);
// EffectSprites 6 to 19 switched off.
void FlashOff(EffectSprite* sprites);
// One bullet of group 5 one unit from the boss along `direction`, flying
// straight out (velocity mode 2, lifetime 10, MotionConstant).
void StraightShot(Actor* actors, Vector3 direction, float speed);

}  // namespace stage6

// The figure of boss attack slots 5 and 6 at t = sectionFrame mod 150.
void DrawStage6Figure(const FigureView& view);
