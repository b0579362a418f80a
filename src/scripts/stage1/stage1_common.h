// What the attacks of stage index 0 share: the sound entries they play, the
// boss's flat spawn frame, the ring and meridian spheres of shooter 1, the lopsided sphere
// (a ring-sphere layout whose bullets each get a speed of their own) and the
// re-pick that hands a normal attack over to another one of its pool.
#pragma once

#include "objects/bullet_motions.h"
#include "objects/bullet_spawn.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "scripts/figure_lines.h"
#include "scripts/script_helpers.h"
#include "scripts/sound_entries.h"
#include "scripts/stage5/stage5_common.h"

namespace stage1 {

inline constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};

// The single-precision float nearest to num pi / den.
float PiFraction(double num, double den);

// The rows (f, s, 0) of the boss's forward axis f and s = u x f: the zero row
// is not turned.
AxisRows FlatAxes(const Actor& boss);

// Ring spheres of shooter 1 with poles, no blending and size 1: the
// stage 5 record and spawner, which give each argument by name.
using stage5::Ring;
using stage5::SpawnRing;

// A meridian sphere of shooter 1 (a latitude steps, b meridians) with zero
// offset and vector, distance 10, velocity mode 2, no jitter or spread and
// MotionConstant.
struct Meridian {
  int a;
  int b;
  float offset;  // latitude and longitude offset alike
  int group;
  AxisRows axes;
  float baseSpeed;
  float lifetime;
};
void FireMeridian(Actor* actors, const Meridian& m);

// The lopsided sphere: rings i = a/2 - 1 down to a/2 - b at latitude
// pi i / a, n bullets each at longitude lon0 = 2 pi j / n (odd rings turned
// by half a spacing), each with speed V - sigma A cos(lat) cos(lon0); then a
// pole bullet along f at speed V0 with the last ring bullet's parameters.
// Draws nothing (jitter 0).
struct Lopsided {
  int a;
  int n;
  int b;
  float speed;      // V
  float amplitude;  // A
  float sigma;      // +1 or -1
  int group;
  float poleSpeed;  // V0
  BulletMotion motion = &MotionConstant;
  // Per-bullet parameters from the ring bullet's latitude and longitude; when
  // null every bullet gets zeros.
  void (*params)(float lat, float lon0, int d, float (&out)[6]) = nullptr;
};
void FireLopsided(Actor* actors, int d, const Lopsided& figure);

// The normal attacks' hand-over at c = 99: r := RandomUpTo(2) (one draw);
// Actor 1's AttackSlot := next[r].
void RePick(Actor* actors, const int (&next)[3]);

}  // namespace stage1

// The aim lines of boss attack slot 6.
void DrawStage1AimLines(const FigureView& view);
