// The Extra midboss's three spell cards: the growing ring spheres over a
// rain of falling bullets, the turning and expanding shells of a truncated
// icosahedron, and the five shooters on a circle.
#include <cmath>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_motions.h"
#include "objects/bullet_spawn.h"
#include "objects/enemy_spawn.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/extra/extra_common.h"
#include "scripts/script_helpers.h"
#include "scripts/spell_cards.h"
#include "scripts/stage_routines.h"

namespace {

// The seven magnitudes of the shell's coordinates.
constexpr float kA = 0.3333333f;
constexpr float kB = 0.6666667f;
constexpr float kC = 0.5393447f;
constexpr float kD = 1.206011f;
constexpr float kE = 1.078689f;
constexpr float kF = 1.412023f;
constexpr float kG = 1.618034f;

// Row order matters beyond the vertex lookup: ShellSetUp copies rows into the StageWork in this
// order, and ShellStep's last phase reads those copies as 20 + k. Placed normalises each row, so
// the cards use only directions.
constexpr Vector3 kShell[60] = {
    {0, kA, kG},     {0, -kA, kG},   {kC, -kB, kF},  {kE, -kA, kD},  {kE, kA, kD},    {kC, kB, kF},    {-kC, kB, kF},
    {-kE, kA, kD},   {-kE, -kA, kD}, {-kC, -kB, kF}, {-kA, -kD, kE}, {kA, -kD, kE},   {kB, -kF, kC},   {kD, -kE, kA},
    {kF, -kC, kB},   {kG, 0, kA},    {kF, kC, kB},   {kD, kE, kA},   {kB, kF, kC},    {kA, kD, kE},    {-kA, kD, kE},
    {-kB, kF, kC},   {-kD, kE, kA},  {-kF, kC, kB},  {-kG, 0, kA},   {-kF, -kC, kB},  {-kD, -kE, kA},  {-kB, -kF, kC},
    {-kA, -kG, 0},   {kA, -kG, 0},   {kB, -kF, -kC}, {kD, -kE, -kA}, {kF, -kC, -kB},  {kG, 0, -kA},    {kF, kC, -kB},
    {kD, kE, -kA},   {kB, kF, -kC},  {kA, kG, 0},    {-kA, kG, 0},   {-kB, kF, -kC},  {-kA, kD, -kE},  {kA, kD, -kE},
    {kC, kB, -kF},   {kE, kA, -kD},  {kE, -kA, -kD}, {kC, -kB, -kF}, {kA, -kD, -kE},  {-kB, -kF, -kC}, {-kD, -kE, -kA},
    {-kF, -kC, -kB}, {-kG, 0, -kA},  {-kF, kC, -kB}, {-kD, kE, -kA}, {-kA, -kD, -kE}, {-kC, -kB, -kF}, {-kE, -kA, -kD},
    {-kE, kA, -kD},  {-kC, kB, -kF}, {0, kA, -kG},   {0, -kA, -kG},
};

// Writes -1 to lockTarget of Actor 1 and Actor 199; cards 51 and 52 call it on frame 0, and card
// 53 does not.
void UnlockBoth(Actor* actors) {
  actors[1].lockTarget = -1;
  actors[199].lockTarget = -1;
}

// --- Card 51: growing ring spheres and falling bullets.

void BackwardRings(Actor* actors, int t) {
  const Actor& boss = actors[1];
  const Vector3 back = boss.forward * -1.0f;
  // Called on every third frame, t % 15 runs 0, 3, 6, 9, 12, and only 3 and 9 give t % 5 of 3 or
  // 4, so two volleys in five get the offsets.
  const bool turned = t % 5 >= 3;
  // One more ring per 15 frames, capped at 7: t = 44 gives 2, and t = 105 onward gives 7.
  SpawnBossRingSphere(actors,
                      RingLayout{.latitudeSteps = 8,
                                 .perRing = 14,
                                 .rings = t / 15 < 7 ? t / 15 : 7,
                                 .latitudeOffset = turned ? -kPi / 16.0f : 0.0f,
                                 .longitudeOffset = turned ? kPi / 28.0f : 0.0f,
                                 .poles = 1,
                                 .additive = 0,
                                 .size = 1.0f},
                      SphereVolley{.group = 5,
                                   .offset = {0, 0, 0},
                                   .distance = 10.0f,
                                   .axes = AxisRows{{back, Cross3(boss.up, boss.forward), back}},
                                   .vector = {0, 0, 0},
                                   .velocityMode = kVelocityRadial,
                                   .baseSpeed = 6.5f,
                                   .jitter = 0.0f,
                                   .spread = 0.0f,
                                   .lifetime = 1.0f,
                                   .params = {},
                                   .motion = &MotionConstant});
}

// Card 51's second volley from frame 120: it has no latitude steps, rings or per-ring count, and
// is spawned for actor 1 along the boss's forward direction rather than its reverse.
void StraightAhead(Actor* actors) {
  const Actor& boss = actors[1];
  const Vector3 f = boss.forward;
  SpawnRingSphere(actors, 1,
                  RingLayout{.latitudeSteps = 0,
                             .perRing = 0,
                             .rings = 0,
                             .latitudeOffset = 0.0f,
                             .longitudeOffset = 0.0f,
                             .poles = 1,
                             .additive = 0,
                             .size = 1.0f},
                  SphereVolley{.group = 5,
                               .offset = {0, 0, 0},
                               .distance = 10.0f,
                               .axes = AxisRows{{f, Cross3(boss.up, f), f}},
                               .vector = {0, 0, 0},
                               .velocityMode = kVelocityRadial,
                               .baseSpeed = 6.5f,
                               .jitter = 0.0f,
                               .spread = 0.0f,
                               .lifetime = 1.0f,
                               .params = {},
                               .motion = &MotionConstant});
}

// Two per frame in card 51. The position is absolute: x and z have 150 and 175 taken off their
// draws, and y gets 100 added.
void FallingBullet(Actor* actors) {
  const float x = static_cast<float>(RandomUpTo(300) - 150);
  const float y = static_cast<float>(RandomUpTo(50) + 100);
  const float z = static_cast<float>(RandomUpTo(350) - 175);
  // Quarter steps from 1: a draw of 8 gives 8 × 0.25 + 1 = 3.
  const float speed = static_cast<float>(RandomUpTo(16)) * 0.25f + 1.0f;
  SpawnBullet(actors, 1,
              {.group = 11,
               .offset = {x, y, z},
               .positionMode = kPositionAbsolute,
               .distance = 10.0f,
               .axes = {},
               .angles = {},
               .vector = {0.0f, 100000.0f, 0.0f},
               .velocityMode = kVelocityViaPoint,
               .speed = speed,
               .jitter = 0.0f,
               .lifetime = 1.0f,
               .params = {},
               .motion = &MotionConstant,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
}

// --- Card 52: the two shells.

constexpr int kShellA = 0;
// Card 52's StageWork records: 0-59 shell A, 60-119 shell B, 120-179 and 180-239 the flight
// vectors of A and B, 240 and 241 each shell's turning axis, and 242 and 243 the axes that flights
// are turned about in the last phase.
constexpr int kShellB = 60;
constexpr int kFlightA = 120;
constexpr int kFlightB = 180;
constexpr int kAxisA = 240;
constexpr int kAxisB = 241;
constexpr int kTurnA = 242;
constexpr int kTurnB = 243;
constexpr int kShellRecords = 244;

// Unit direction of vertex k under the rotation taking +x onto q, so one random q orients a whole
// shell.
Vector3 Placed(int k, Vector3 q) {
  return TransformDirection(Normalize3(kShell[k]), RotationBetween(Vector3{1.0f, 0.0f, 0.0f}, q));
}

Vector3 Turned(Vector3 p, Vector3 axis, float angle) { return TransformDirection(p, RotationAboutAxis(axis, angle)); }

// Acts only when c is 0, 135, 270 or 360; ExtraMidbossAttack2 calls it every frame, so each branch
// runs once per 480-frame cycle. The draws whose results are dropped still run, and deleting them
// changes which draws become the axes.
void ShellSetUp(Vector3* w, int c) {
  if (c == 0) {
    const Vector3 q1 = RandomDirection(1.0f);
    RandomDirection(1.0f);
    RandomDirection(1.0f);
    for (int k = 0; k < 60; ++k) w[kShellA + k] = Placed(k, q1);
    w[kAxisA] = RandomDirection(1.0f);
  } else if (c == 135) {
    const Vector3 q1 = RandomDirection(1.0f);
    const Vector3 q2 = RandomDirection(1.0f);
    const Vector3 q3 = RandomDirection(1.0f);
    const Vector3 q4 = RandomDirection(1.0f);
    for (int k = 0; k < 60; ++k) {
      w[kShellA + k] = Placed(k, q1);
      w[kShellB + k] = Placed(k, q2);
      w[kFlightA + k] = Turned(w[kShellA + k], q3, kPi / 2.0f);
      w[kFlightB + k] = Turned(w[kShellA + k], q4, kPi / 2.0f);
    }
    w[kAxisA] = RandomDirection(1.0f);
    w[kAxisB] = RandomDirection(1.0f);
  } else if (c == 270) {
    const Vector3 q1 = RandomDirection(1.0f);
    const Vector3 q2 = RandomDirection(1.0f);
    RandomDirection(1.0f);
    for (int k = 0; k < 20; ++k) {
      w[kShellA + k] = Placed(k, q1);
      w[kShellB + k] = Placed(k, q2);
    }
    w[kAxisA] = RandomDirection(1.0f);
    w[kAxisB] = RandomDirection(1.0f);
  } else if (c == 360) {
    const Vector3 q1 = RandomDirection(1.0f);
    const Vector3 q2 = RandomDirection(1.0f);
    RandomDirection(1.0f);
    RandomDirection(1.0f);
    for (int k = 0; k < 20; ++k) {
      w[kShellA + k] = Placed(k, q1);
      w[kFlightA + k] = w[kShellA + k];
      w[kShellB + k] = Placed(k, q2);
      w[kFlightB + k] = w[kShellB + k];
    }
    w[kAxisA] = RandomDirection(1.0f);
    w[kAxisB] = RandomDirection(1.0f);
    w[kTurnA] = RandomDirection(1.0f);
    w[kTurnB] = RandomDirection(1.0f);
  }
}

void ShellBullet(Actor* actors, Vector3 at, Vector3 along, float speed) {
  SpawnBullet(actors, 1,
              {.group = 0,
               .offset = at,
               .positionMode = kPositionAbsolute,
               .distance = 10.0f,
               .axes = {},
               .angles = {},
               .vector = along,
               .velocityMode = kVelocityToOffsetPlusVector,
               .speed = speed,
               .jitter = 0.0f,
               .lifetime = 1.0f,
               .params = {},
               .motion = &MotionConstant,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
}

// Turns a shell point about its axis by pi/30 and puts it at radius r.
void TurnAndScale(Vector3& p, Vector3 axis, float r) { p = Normalize3(Turned(p, axis, kPi / 30.0f)) * r; }

// Before c = 135 only shell A turns and grows; from then on both shells do, and the phase (2 below
// 270, 3 below 360, else 4) sets the radius, the speed and the vector each bullet gets. Points are
// moved before their bullets spawn, so bullets start from this step's positions.
void ShellStep(Actor* actors, Vector3* w, int c) {
  if (c < 135) {
    // The radius grows 1.5 per frame of c: c = 0 gives 1, and c = 130 gives 196.
    const float r = 1.5f * static_cast<float>(c) + 1.0f;
    for (int k = 0; k < 60; ++k) {
      TurnAndScale(w[kShellA + k], w[kAxisA], r);
      // Two identical bullets per point, so 120 per step.
      ShellBullet(actors, w[kShellA + k], w[kShellA + k], 5.0f);
      ShellBullet(actors, w[kShellA + k], w[kShellA + k], 5.0f);
    }
    return;
  }
  const int phase = c < 270 ? 2 : (c < 360 ? 3 : 4);
  // Phases 3 and 4 both count from 270, so the radius does not restart at 360: c = 360 gives 136,
  // and c = 475 gives 308.5.
  const float r = 1.5f * static_cast<float>(phase == 2 ? c - 135 : c - 270) + 1.0f;
  // Phase 2 slows by 0.005 a frame (c = 265 gives 4.35), phase 3 rises from 2.5 by 0.02 a frame (c
  // = 355 gives 4.2), and phase 4 holds 3.5.
  const float speed = phase == 2 ? 5.0f - 0.005f * static_cast<float>(c - 135)
                                 : (phase == 3 ? 0.02f * static_cast<float>(c - 270) + 2.5f : 3.5f);
  for (int k = 0; k < 60; ++k) {
    TurnAndScale(w[kShellA + k], w[kAxisA], r);
    TurnAndScale(w[kShellB + k], w[kAxisB], r);
    if (phase == 3) {
      ShellBullet(actors, w[kShellA + k], Normalize3(w[kShellA + k]), speed);
      ShellBullet(actors, w[kShellB + k], Normalize3(w[kShellB + k]), speed);
      continue;
    }
    if (phase == 4) {
      // Entry 20 + k: shell A's next points (not yet turned this step) for
      // k < 40, shell B's first points (already turned) from k = 40.
      w[kFlightA + k] = Turned(w[20 + k], w[kTurnA], kPi / 36.0f);
      w[kFlightB + k] = Turned(w[20 + k], w[kTurnB], kPi / 36.0f);
    }
    // Phase 2 uses the flight vectors set at c = 135 for its whole span; phase 4 rebuilt them just
    // above.
    ShellBullet(actors, w[kShellA + k], w[kFlightA + k], speed);
    ShellBullet(actors, w[kShellB + k], w[kFlightB + k], speed);
  }
}

}  // namespace

// Returns the raw row, not the unit direction Placed uses.
Vector3 TruncatedIcosahedronVertex(int k) { return (k >= 0 && k < 60) ? kShell[k] : kShell[0]; }

void ExtraMidbossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  if (t == 0) {
    DeclareSpellCard(sounds, state, 51);
    UnlockBoth(actors);
  }
  if (t % 3 == 0) BackwardRings(actors, t);
  if (t % 3 == 0 && t >= 120) StraightAhead(actors);
  FallingBullet(actors);
  FallingBullet(actors);
  // Fires at frames 59, 119, 179 and so on.
  if (t % 60 == 59) actors[1].moveTarget = BossMoveTarget(1);
}

void ExtraMidbossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  if (t == 0) {
    DeclareSpellCard(sounds, state, 52);
    UnlockBoth(actors);
  }
  // The shells need the stage's full work area; a smaller one fires nothing.
  if (StageWorkRecord(work, kShellRecords - 1) == nullptr) return;
  Vector3* w = StageWorkRecord(work, 0);
  const int c = t % 480;
  // c = t % 480 repeats the card, so frame 480 reorients the shells as frame 0 did. Set-up comes
  // before the step: 0, 135, 270 and 360 are multiples of 5, so on those frames the step uses the
  // fresh records.
  ShellSetUp(w, c);
  // 480 is a multiple of 5, so steps fall on c = 0, 5, ..., 475 in every cycle.
  if (t % 5 != 0) return;
  PlaySe(sounds, kSoundShot1);
  ShellStep(actors, w, c);
}

// Card 53 acts only on frame 0: it declares the card and places five kind-7 enemies of behaviour
// 30, with roles 0 to 4, on a circle of radius 100 at z = -100.
void ExtraMidbossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  if (state.sectionFrame != 0) return;
  DeclareSpellCard(sounds, state, 53);
  for (int i = 0; i < 5; ++i) {
    // Fifth-turn steps: i = 1 gives a = 2π/5 and a position near (30.9, 95.1, -100).
    const float a = 2.0f * kPi * static_cast<float>(i) / 5.0f;
    SpawnEnemy(actors, {.position = {100.0f * std::cos(a), 100.0f * std::sin(a), -100.0f},
                        .p012 = {0.0f, 0.0f, 0.0f},
                        .kind = 7,
                        .life = 100000.0f,
                        .behaviour = 30,
                        .role = static_cast<int16_t>(i),
                        .variant = 10,
                        .dropKind = 0});
  }
}
