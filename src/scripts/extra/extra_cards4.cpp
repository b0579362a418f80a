// The Extra boss's cards 60 and 61: salvos of three nested spheres on a
// 320-frame cycle, and four drifting emitters marked by turning beams while
// the boss fires sphere after sphere.
#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_motions.h"
#include "objects/bullet_spawn.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/extra/extra_common.h"
#include "scripts/script_helpers.h"
#include "scripts/spell_cards.h"
#include "scripts/stage_routines.h"

namespace {

// Places sprite slots 2 to 19 at random within 300 of the boss, with random sizes of at least 20.
void Sparkles(Actor* actors, EffectSprite* sprites) {
  for (int i = 2; i <= 19; ++i) {
    sprites[i].size = static_cast<int16_t>(RandomUpTo(20) + 20);
    sprites[i].position = actors[1].position + RandomDirection(300.0f);
  }
}

// Sets the same 18 slots back to size -1.
void SparklesOff(EffectSprite* sprites) {
  for (int i = 2; i <= 19; ++i) sprites[i].size = -1;
}

// One sphere of a salvo: its shape, group, speed and scatter.
struct SalvoSphere {
  // Passed straight to Shape.
  int a, perRing, rings;
  int group;
  float speed, jitter, spread;
};

// Sphere order is fixed: a sparse fast one (speed 6, no scatter), a mid one at 4.5, and a dense
// slow one at 2 with the most jitter.
const SalvoSphere kBigSalvo[3] = {
    {8, 6, 2, 6, 6.0f, 0.0f, 0.0f}, {24, 10, 6, 14, 4.5f, 2.0f, 3.0f}, {64, 16, 12, 1, 2.0f, 5.0f, 3.0f}};
// Same groups, speeds and scatter as kBigSalvo but with far fewer bullets, for the frequent
// salvos.
const SalvoSphere kSmallSalvo[3] = {
    {8, 5, 1, 6, 6.0f, 0.0f, 0.0f}, {8, 4, 3, 14, 4.5f, 2.0f, 3.0f}, {16, 6, 5, 1, 2.0f, 5.0f, 3.0f}};

RingLayout Shape(int a, int perRing, int rings) {
  return RingLayout{.latitudeSteps = a,
                    .perRing = perRing,
                    .rings = rings,
                    .latitudeOffset = 0.0f,
                    .longitudeOffset = 0.0f,
                    .poles = 1,
                    .additive = 0,
                    .size = 1.0f};
}

// Radial volley from the given distance with constant motion; only the scatter and speed vary.
SphereVolley Outward(int group, float distance, AxisRows axes, float speed, float jitter, float spread) {
  return SphereVolley{.group = group,
                      .offset = {0.0f, 0.0f, 0.0f},
                      .distance = distance,
                      .axes = axes,
                      .vector = {0.0f, 0.0f, 0.0f},
                      .velocityMode = kVelocityRadial,
                      .baseSpeed = speed,
                      .jitter = jitter,
                      .spread = spread,
                      .lifetime = 1.0f,
                      .params = {},
                      .motion = &MotionConstant};
}

// Fires the three spheres in array order, each 15 units out. With boss true it uses
// SpawnBossRingSphere, otherwise SpawnRingSphere on actor 1.
void Salvo(Actor* actors, const SalvoSphere (&spheres)[3], AxisRows axes, bool boss) {
  for (const SalvoSphere& s : spheres) {
    const RingLayout shape = Shape(s.a, s.perRing, s.rings);
    const SphereVolley volley = Outward(s.group, 15.0f, axes, s.speed, s.jitter, s.spread);
    if (boss) {
      SpawnBossRingSphere(actors, shape, volley);
    } else {
      SpawnRingSphere(actors, 1, shape, volley);
    }
  }
}

constexpr Vector3 kIn{0.0f, 0.0f, -1.0f};

// --- Card 61: the emitters.

constexpr int kEmitters = 4;

// Each emitter owns four consecutive vectors: its position, two axes u and v for its beam, and a
// per-frame step. The position is 50 to 130 units from the origin in a random direction, then
// lowered by 50 in z, and the step leans up to pi/2 from +z.
void SetUpEmitters(Vector3* w) {
  for (int e = 0; e < kEmitters; ++e) {
    const float length = static_cast<float>(RandomUpTo(80) + 50);
    w[4 * e] = RandomDirection(length) - Vector3{0.0f, 0.0f, 50.0f};
    w[4 * e + 1] = RandomDirection(1.0f);
    w[4 * e + 2] = RandomDirectionOnCone(w[4 * e + 1], kPi / 2.0f);
    w[4 * e + 3] = RandomDirectionInCone(Vector3{0.0f, 0.0f, 2.0f}, 0.0f, kPi / 2.0f);
  }
}

// Moves each emitter by its step, then spawns four group-8 bullets on spokes a quarter turn apart.
// The spokes advance pi/64 per frame, so they make a full turn every 128 frames.
void DriftAndMark(Actor* actors, Vector3* w, int t) {
  const Vector3 boss = actors[1].position;
  for (int e = 0; e < kEmitters; ++e) {
    Vector3& at = w[4 * e];
    const Vector3 u = w[4 * e + 1];
    const Vector3 v = w[4 * e + 2];
    // Writes the new position back into the work record before the spawn reads it.
    at = at + w[4 * e + 3];
    for (int q = 0; q < 4; ++q) {
      SpawnBullet(actors, 1,
                  {.group = 8,
                   .offset = at - boss,
                   .positionMode = kPositionRotated3,
                   .distance = 10.0f,
                   .axes = AxisRows{{u, v, Vector3{0.0f, 0.0f, 0.0f}}},
                   .angles = {static_cast<float>(t) * kPi / 64.0f + static_cast<float>(q) * kPi / 2.0f, 0.0f, 0.0f},
                   .vector = at,
                   .velocityMode = kVelocityFromVector,
                   .speed = 0.0f,
                   .jitter = 0.0f,
                   .lifetime = -1.0f,
                   .params = {at.x, at.y, at.z, u.x, u.y, u.z},
                   .motion = &MotionConstant,
                   .additive = 0,
                   .subtractive = 0,
                   .size = 1.0f});
    }
  }
}

// s sets both the speed and the density: s = 4 gives Shape(28, 10, 12), and s = 8 gives Shape(24,
// 10, 10).
void BossSphere(Actor* actors, int s) {
  const Actor& boss = actors[1];
  const Vector3 f = boss.forward;
  SpawnRingSphere(actors, 1, Shape(32 - s, 10, 14 - s / 2),
                  Outward(0, 10.0f, AxisRows{{f, Cross3(boss.up, f), f}}, static_cast<float>(s), 0.0f, 0.0f));
}

}  // namespace

// Card 60 repeats every 320 frames: sparkles at 0, a salvo at 60, boss salvos at 120 and 180, then
// small salvos.
void ExtraBossAttack15(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  if (t == 0) DeclareSpellCard(sounds, state, 60);
  const int c = t % 320;
  if (c == 0) {
    Sparkles(actors, sprites);
    PlaySe(sounds, kSoundPw);
  }
  if (c == 90 || c == 150 || c == 210 || c == 240 || c == 270) actors[1].moveTarget = BossMoveTarget(1);
  if (c == 60) {
    SparklesOff(sprites);
    Salvo(actors, kBigSalvo, AxisRows{{kIn, {1.0f, 0.0f, 0.0f}, kIn}}, false);
  }
  if (c == 120 || c == 180) {
    const Vector3 d = RandomDirectionOnCone(Vector3{0.0f, 0.0f, 1.0f}, kPi / 2.0f);
    Salvo(actors, kBigSalvo, AxisRows{{d, kIn, d}}, true);
  }
  // 320 is a multiple of 10, so this fires at c = 200, 210, ..., 310, which is 12 small salvos per
  // cycle.
  if (c >= 200 && t % 10 == 0) Salvo(actors, kSmallSalvo, AxisRows{{kIn, {-1.0f, 0.0f, 0.0f}, kIn}}, false);
}

// Card 61 runs in 200-frame rounds from frame 60, and the middle round of every three is faster.
void ExtraBossAttack16(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  if (t == 0) {
    DeclareSpellCard(sounds, state, 61);
    Sparkles(actors, sprites);
    PlaySe(sounds, kSoundPw);
  }
  if (t == 60) SparklesOff(sprites);
  // The emitters live in work records 0 to 15.
  if (t < 60 || StageWorkRecord(work, 4 * kEmitters - 1) == nullptr) return;
  Vector3* w = StageWorkRecord(work, 0);
  // k is the place in the current 200-frame round, and m picks the round within a 600-frame group.
  const int k = (t - 60) % 200;
  const int m = (t - 60) % 600;
  // The last 20 frames of each round are quiet.
  if (k >= 180) return;
  if (k == 0) {
    SetUpEmitters(w);
    PlaySe(sounds, kSoundLaser);
  }
  // Emitters drift and mark for 150 frames, and the boss fires from k = 30 to 179.
  if (k < 150) DriftAndMark(actors, w, t);
  if (k >= 30) {
    const bool fast = m >= 200 && m < 400;
    // Fast rounds fire every 10 frames at speed 8, and the others every 15 frames at speed 4.
    if (fast ? t % 10 == 0 : t % 15 == 0) BossSphere(actors, fast ? 8 : 4);
  }
}
