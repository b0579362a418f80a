// The midboss attacks of stage index 0: a normal attack of three phases on a
// 270-frame cycle (sphere volleys, a turning stream, aimed pairs) and the
// spell card of two beam fans over a steady sphere rhythm.
#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "platform/kit_math.h"
#include "scripts/spell_cards.h"
#include "scripts/stage1/stage1_common.h"
#include "scripts/stage_routines.h"

namespace {

using stage1::kZero;
using stage1::PiFraction;
using stage1::Ring;
using stage1::SpawnRing;

// Phase A: volleys of 2d + 1 spheres from the midboss, one frame and group each.
struct SphereVolleyAt {
  // Frame within the 270-frame cycle at which this volley fires; it is matched against c = t %
  // 270.
  int c;
  int group;
  // When set, the volley waits out the first cycle: with c = 15 the test t < 271 drops t = 15, so
  // the first shot comes at t = 285.
  bool skipFirstCycle;
};
// Each entry fires its own 2d + 1 spheres, so frames 0, 15, 121 and 136 of a cycle each spawn that
// many rings; group 2 fires only from the second cycle on.
constexpr SphereVolleyAt kPhaseA[] = {{0, 0, false}, {15, 2, true}, {121, 1, false}, {136, 14, false}};

// Phase B: the stream's groups by step e.
constexpr int kStreamGroups[5] = {9, 11, 8, 12, 13};

// Phase C: for step i the groups and speed factors of its two spheres.
struct AimedPair {
  // Groups of the first and the second sphere of a step.
  int g1;
  int g2;
  // Speed factors: a sphere's base speed is (d + 4) M / 7 in integer division.
  int m1;
  int m2;
};
// Row i serves step i = (c - 204) / 3, so five rows cover c = 204 .. 216. With d = 0, step 0 gives
// 4 * 8 / 7 = 4 and 4 * 13 / 7 = 7.
constexpr AimedPair kPairs[5] = {{9, 3, 8, 13}, {11, 5, 10, 11}, {8, 4, 13, 6}, {12, 6, 9, 14}, {13, 15, 12, 7}};

// One sound for the whole volley, then 2d + 1 spheres on the same boss axes that differ only in
// speed, 6 + 1.5 i: on d = 1 that is 6, 7.5 and 9.
void PhaseA(Actor* actors, const SoundSet& sounds, int d, int group) {
  PlaySe(sounds, kSoundShot1);
  for (int i = 0; i <= 2 * d; ++i) {
    SpawnRing(actors, Ring{.a = 2 * d + 8,
                           .perRing = 2 * d + 6,
                           .rings = d + 3,
                           .group = group,
                           .distance = 10.0f,
                           .axes = BossAxes(actors[1]),
                           .velocityMode = kVelocityRadial,
                           .baseSpeed = 6.0f + 1.5f * static_cast<float>(i),
                           .lifetime = 1.0f,
                           .params = {10, 0, 0, 0, 0, 0},
                           .motion = &MotionSlowDownUntil});
  }
}

void PhaseB(Actor* actors, const SoundSet& sounds, int d, int e) {
  PlaySe(sounds, kSoundShot1);
  const Actor& boss = actors[1];
  const Vector3 f = boss.forward;
  const Vector3 s = Cross3(boss.up, f);
  // Tips the forward axis by pi/16 about s, so the stream leans off the boss's forward line before
  // it is twisted.
  const Vector3 tipped = TransformDirection(f, RotationAboutAxis(s, PiFraction(1.0, 16.0)));
  // The twist grows by pi/32 per step: step 4 turns the tipped axis by pi/8 about f, so the five
  // spheres sweep round.
  const float twist = static_cast<float>(e) * kPi / 32.0f;
  const Vector3 w = TransformDirection(tipped, RotationAboutAxis(f, twist));
  // Latitude and longitude move by the same amount each step; with d = 0 and e = 2 it is 2 pi / 32
  // = pi/16.
  const float offset = static_cast<float>(e) * kPi / static_cast<float>(4 * (2 * d + 8));
  SpawnRing(actors, Ring{.a = 2 * d + 4,
                         .perRing = 2 * d + 6,
                         .rings = d + 2,
                         .latitudeOffset = offset,
                         .longitudeOffset = offset,
                         .group = kStreamGroups[e],
                         .distance = 10.0f,
                         .axes = AxisRows{{w, s, w}},
                         .velocityMode = kVelocityRadial,
                         .baseSpeed = 1.0f + 0.1f * static_cast<float>(e),
                         .lifetime = 1.0f,
                         .params = {6, 1.05f, 0, 0, 0, 0},
                         .motion = &MotionSlowDownThenScale});
}

// Both spheres of a step share one sound, one random aim v and one set of axes built around it.
void PhaseC(Actor* actors, const SoundSet& sounds, int d, int i) {
  PlaySe(sounds, kSoundShot1);
  const Actor& boss = actors[1];
  // A direction drawn around the boss's forward axis with the bounds 0 and pi/8; the pair is aimed
  // through it rather than along f.
  const Vector3 v = RandomDirectionInCone(boss.forward, 0.0f, PiFraction(1.0, 8.0));
  const AxisRows axes{{v, Cross3(boss.up, v), v}};
  const AimedPair& pair = kPairs[i];
  // (d + 4) M / 7 is an integer expression: the division truncates.
  const Ring first{.a = 2 * d + 6,
                   .perRing = 2 * d + 6,
                   .rings = d + 3,
                   .group = pair.g1,
                   .distance = 10.0f,
                   .axes = axes,
                   .velocityMode = kVelocityRadial,
                   .baseSpeed = static_cast<float>((d + 4) * pair.m1 / 7),
                   .lifetime = 1.0f,
                   .params = {10, 0, 0, 0, 0, 0},
                   .motion = &MotionSlowDownUntil};
  SpawnRing(actors, first);
  // Copying first keeps every field but the three set below, so the spheres differ only in perRing
  // (two fewer), group and speed.
  Ring second = first;
  second.perRing = 2 * d + 4;
  second.group = pair.g2;
  // With d = 2 at step 0 this is 6 * 13 / 7 = 78 / 7 = 11, a speed of 11.
  second.baseSpeed = static_cast<float>((d + 4) * pair.m2 / 7);
  SpawnRing(actors, second);
}

// One line of a beam fan: a model beam 30 units out that lives 80 ticks.
void FanBeam(Actor* actors, float a0, float speed, int j) {
  // Each beam sits on the boss axes with second angle pi/2 + j pi/16; j from -2 to 2 spreads a fan
  // over pi/2 plus or minus pi/8.
  const Actor& boss = actors[1];
  SpawnBullet(actors, 1,
              {.group = 10,
               .offset = kZero,
               .positionMode = kPositionRotated,
               .distance = 30.0f,
               .axes = BossAxes(boss),
               .angles = {a0, kPi / 2.0f + static_cast<float>(j) * kPi / 16.0f, 0.0f},
               .vector = kZero,
               .velocityMode = kVelocityRadial,
               .speed = speed,
               .jitter = 0.0f,
               .lifetime = -80.0f,
               // A zero axis: the beams do not turn.
               .params = {0, 0, 0, 0, 0, 0},
               .motion = &MotionConstant,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
}

}  // namespace

void Stage1MidbossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  // Nothing happens on negative section frames.
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 270;
  // The boss gets a new move target three times a cycle, between the phases.
  if (c == 20 || c == 107 || c == 263) actors[1].moveTarget = BossMoveTarget(1);
  for (const SphereVolleyAt& v : kPhaseA) {
    // A table entry fires only on its own frame, and an entry with skipFirstCycle not before t =
    // 271.
    if (c != v.c || (v.skipFirstCycle && t < 271)) continue;
    PhaseA(actors, sounds, d, v.group);
  }
  // Phase B steps every third frame from c = 49 to 61; e = (c - 49) / 3 runs 0 .. 4, e.g. c = 55
  // gives e = 2, always inside kStreamGroups.
  if (c >= 49 && c <= 61 && (c - 49) % 3 == 0) PhaseB(actors, sounds, d, (c - 49) / 3);
  // Phase C likewise: c = 204 .. 216 every third frame gives i = 0 .. 4 for kPairs.
  if (c >= 204 && c <= 216 && (c - 204) % 3 == 0) PhaseC(actors, sounds, d, (c - 204) / 3);
}

void Stage1MidbossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 287;
  // The card is declared once, at t = 0; the fans fire on that same frame, because c is 0 as well.
  if (t == 0) DeclareSpellCard(sounds, state, 0);
  if (c == 0) {
    PlaySe(sounds, kSoundLaser);
    // Two fans, at 3pi/4 and at pi/4, with speeds of equal size and opposite sign.
    const float fans[2][2] = {{PiFraction(3.0, 4.0), 0.010471975f}, {PiFraction(1.0, 4.0), -0.010471975f}};
    for (const auto& fan : fans) {
      // Five beams per fan, ten per volley.
      for (int j = -2; j <= 2; ++j) FanBeam(actors, fan[0], fan[1], j);
    }
  }
  if (c == 270) actors[1].moveTarget = BossMoveTarget(1);
  // The rhythm follows t, not c: it drifts against the fans' cycle.
  const int every = d == 3 ? 10 : 20;
  // With d = 3 a ring fires every 10 frames, otherwise every 20; its speed, d + 4, rises with
  // difficulty.
  if (t % every == 0) {
    SpawnRing(actors, Ring{.a = 2 * d + 8,
                           .perRing = 2 * d + 6,
                           .rings = d + 4,
                           .group = 7,
                           .distance = 10.0f,
                           .axes = BossAxes(actors[1]),
                           .velocityMode = kVelocityRadial,
                           .baseSpeed = static_cast<float>(d + 4),
                           .lifetime = 1.0f});
  }
}
