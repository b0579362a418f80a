// The boss's pull cards and scatter cards of stage index 5. The pull cards
// fire spheres whose bullets swing aside and are drawn back to where the
// boss stood; the scatter cards flash the effect sprites and fire layered
// ring spheres whose shells part by their random speeds.
#include "core/game_state.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "scripts/script_helpers.h"
#include "scripts/spell_cards.h"
#include "scripts/stage6/stage6_common.h"
#include "scripts/stage_routines.h"

namespace {

using stage6::FireRing;
using stage6::kNoParams;
using stage6::kZero;
using stage6::Ring;

// Four boss cards, each run once per frame and driven only by state.sectionFrame, which skips
// every negative frame except -30. Cards 7 and 8 fire spheres in six volleys per 120-frame cycle;
// PulledSphere aims its bullets at a snapshot of the boss's position. Card 11 flashes the sprites
// and then fires stacked ring salvos at fixed cycle frames. Card 12 fires only on difficulty 2 and
// 3, in windows of a 190-frame cycle, sweeping its bursts around the boss. Every card reads and
// moves the boss as actors[1].
constexpr int kPullCycle = 120;
// Cards 11 and 12 write this into the boss's thrust at section frame -30, before their t < 0
// return, so it is in place when frame 0 starts.
constexpr float kSetHeight = 24.0f;

// A sphere whose bullets turn aside by n pi / 3 at age 5 and are then pulled
// toward the boss's position of this frame until age 50.
void PulledSphere(Actor* actors, int n, int ab, int group, const AxisRows& axes) {
  // The position is copied now, so params[3..5] keep the place where the boss stood even after the
  // boss moves away.
  const Vector3 p = actors[1].position;
  // Callers pass n = 0, 2, 4, which gives swings of 0, 2pi/3 and 4pi/3, so the three spheres of a
  // volley part a third of a turn apart.
  const float params[6] = {static_cast<float>(n) * kPi / 3.0f, 50.0f, 0.002f, p.x, p.y, p.z};
  // Attack8 passes group 9 here, which keeps the pulled bullets apart from its plain spheres in
  // group 2.
  stage6::FireMeridian(actors,
                       {.a = ab,
                        .b = ab,
                        .latitudeOffset = 0.0f,
                        .longitudeOffset = 0.0f,
                        .group = group,
                        .baseSpeed = 5.0f,
                        .jitter = 0.0f,
                        .spread = 0.0f,
                        .lifetime = 1.0f},
                       axes, params, &MotionPullToPoint);
}

// Six layers of twelve bullets that gain a tenth of the forward axis per tick.
void LayeredRings(Actor* actors, int t) {
  const Actor& boss = actors[1];
  const AxisRows axes = BossAxes(boss);
  // A tenth of the boss's forward vector, copied into params[0..2] of each bullet at fire time, so
  // later turns of the boss leave the acceleration unchanged.
  const Vector3 drift{boss.forward.x / 10.0f, boss.forward.y / 10.0f, boss.forward.z / 10.0f};
  // Six layers of twelve bullets: 72 SpawnBullet calls per volley.
  for (int i = 0; i <= 5; ++i) {
    for (int k = 0; k <= 11; ++k) {
      // k pi/6 spaces the twelve bullets evenly, and odd layers shift by pi/12 (half a step) so
      // neighbouring layers interleave. i pi/6 tilts each layer, and (t mod 200) pi/120 turns the
      // whole set over time; for example, t = 45 adds 3pi/8.
      SpawnBullet(actors, 1,
                  {.group = 2,
                   .offset = kZero,
                   .positionMode = kPositionRotated,
                   .distance = 20.0f,
                   .axes = axes,
                   .angles = {static_cast<float>(i % 2) * kPi / 12.0f + static_cast<float>(k) * kPi / 6.0f, kPi / 2.0f,
                              static_cast<float>(i) * kPi / 6.0f + static_cast<float>(t % 200) * kPi / 120.0f},
                   .vector = kZero,
                   .velocityMode = kVelocityRadial,
                   .speed = 2.0f,
                   .jitter = 0.0f,
                   .lifetime = 120.0f,
                   .params = {drift.x, drift.y, drift.z, 0.0f, 0.0f, 0.0f},
                   .motion = &MotionAccelerate,
                   .additive = 0,
                   .subtractive = 0,
                   .size = 1.0f});
    }
  }
}

// Calls FireRing `times` times with the same ring and axes; a `times` of 0 fires nothing.
void Rings(Actor* actors, int times, const Ring& ring, const AxisRows& axes) {
  for (int k = 0; k < times; ++k) FireRing(actors, ring, axes);
}

}  // namespace

void Stage6BossAttack7(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  // The phase within the 120-frame cycle that both pull cards share.
  const int c = t % kPullCycle;
  if (t == 0) DeclareSpellCard(sounds, state, 42);
  // The move comes at c = 90, just after the last volley at c = 75, so the boss moves through the
  // quiet part of each cycle.
  if (c == 90) actors[1].moveTarget = BossMoveTarget(1);
  // Since 120 is a multiple of 15, this is true at c = 0, 15, ... 75: six volleys per cycle.
  if (c < 90 && t % 15 == 0) {
    PlaySe(sounds, kSoundShot1);
    LayeredRings(actors, t);
    const AxisRows axes = BossAxes(actors[1]);
    // n = 0, 2, 4 give the three swing directions, with 5 as both of FireMeridian's a and b.
    for (int n = 0; n <= 4; n += 2) PulledSphere(actors, n, 5, 2, axes);
  }
}

void Stage6BossAttack8(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % kPullCycle;
  if (t == 0) DeclareSpellCard(sounds, state, 47);
  if (c == 90) actors[1].moveTarget = BossMoveTarget(1);
  if (c <= 89 && t % 15 == 0) {
    PlaySe(sounds, kSoundShot1);
    const AxisRows flat = stage6::FlatAxes(actors[1]);
    // 0.4 per difficulty step; for example, d = 3 gives 1.2, so the two shells fly at 5.2 and 6.2.
    const float dq = 0.4f * static_cast<float>(d);
    // Two spheres of the same shape but different speeds, which makes two shells per volley.
    for (const float speed : {dq + 4.0f, dq + 5.0f}) {
      stage6::FireMeridian(actors,
                           {.a = d + 8,
                            .b = d + 8,
                            .latitudeOffset = 0.0f,
                            .longitudeOffset = 0.0f,
                            .group = 2,
                            .baseSpeed = speed,
                            .jitter = 0.0f,
                            .spread = 0.0f,
                            .lifetime = 1.0f},
                           flat, kNoParams, &MotionConstant);
    }
    // Nested inside the t % 15 test, this runs only on the first volley of each cycle. Its sphere
    // grows with difficulty as d + 3.
    if (c == 0) {
      for (int n = 0; n <= 4; n += 2) PulledSphere(actors, n, d + 3, 9, flat);
    }
  }
}

void Stage6BossAttack11(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  Actor& boss = actors[1];
  // Runs before the negative-frame return, which is the only reason it takes effect during the
  // lead-in.
  if (t == -30) boss.thrust = kSetHeight;
  if (t < 0) return;
  const int c = t % 240;
  if (t == 0) DeclareSpellCard(sounds, state, 44);
  if (c == 0) stage6::Flash(boss, sprites, 200.0f);
  // Four alike salvos at c = 60, 100, 200 and 220. Each is 13 FireRing calls: one fast ring at
  // speed 10 without jitter, four at speed 5 and eight at speed 2.5 with growing jitter and
  // spread.
  if (c == 60 || c == 100 || c == 200 || c == 220) {
    PlaySe(sounds, kSoundShot1);
    if (c == 60) {
      // Only on the first salvo after the flash at c = 0: sprites 5 through 19, fifteen entries,
      // get size -1.
      for (int k = 5; k <= 19; ++k) sprites[k].size = -1;
    }
    const AxisRows axes = BossAxes(boss);
    Rings(actors, 1, {.a = 8, .perRing = 5, .rings = 2, .group = 5, .baseSpeed = 10.0f, .jitter = 0.0f, .spread = 0.0f},
          axes);
    Rings(actors, 4, {.a = 8, .perRing = 5, .rings = 2, .group = 4, .baseSpeed = 5.0f, .jitter = 2.5f, .spread = 2.0f},
          axes);
    Rings(actors, 8, {.a = 8, .perRing = 5, .rings = 2, .group = 1, .baseSpeed = 2.5f, .jitter = 5.0f, .spread = 4.0f},
          axes);
  }
  // A separate salvo between the others, made of 18-wide single rings: 1 + 3 + 6 = 10 calls. The
  // last six step from speed 2.5 to 5.0 by 0.5.
  if (c == 150) {
    PlaySe(sounds, kSoundShot1);
    const AxisRows axes = BossAxes(boss);
    Rings(actors, 1,
          {.a = 18, .perRing = 4, .rings = 1, .group = 5, .baseSpeed = 10.0f, .jitter = 0.0f, .spread = 0.0f}, axes);
    Rings(actors, 3, {.a = 18, .perRing = 4, .rings = 1, .group = 4, .baseSpeed = 4.0f, .jitter = 3.0f, .spread = 6.0f},
          axes);
    for (int i = 0; i <= 5; ++i) {
      Rings(actors, 1,
            {.a = 18,
             .perRing = 4,
             .rings = 1,
             .group = 1,
             .baseSpeed = 2.5f + 0.5f * static_cast<float>(i),
             .jitter = 5.0f,
             .spread = 5.0f},
            axes);
    }
  }
  // This is keyed to a 200-frame clock, not the 240-frame salvo cycle, so the moves drift against
  // the salvos: t = 80, 280 and 480 fall at c = 40, 40 and 0.
  if (t % 200 == 80) boss.moveTarget = BossMoveTarget(1);
}

void Stage6BossAttack12(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  Actor& boss = actors[1];
  if (t == -30) boss.thrust = kSetHeight;
  if (t < 0) return;
  const int d = state.difficulty;
  // The phase within the 190-frame cycle; flash on at 0, off at 30, moves at 60 and 130.
  const int c = t % 190;
  const float dq = 0.4f * static_cast<float>(d);
  if (t == 0) DeclareSpellCard(sounds, state, 49);
  if (c == 0) stage6::Flash(boss, sprites, 300.0f);
  if (c == 30) stage6::FlashOff(sprites);
  if (c == 60 || c == 130) boss.moveTarget = BossMoveTarget(1);
  const bool volleyWindow = (c >= 30 && c <= 60) || (c >= 120 && c <= 140);
  // Only difficulties 2 and 3 fire in this window, every 7 and every 5 frames respectively; other
  // difficulties get no volleys from this block.
  if (volleyWindow && ((t % 7 == 0 && d == 2) || (t % 5 == 0 && d == 3))) {
    PlaySe(sounds, kSoundShot1);
    stage6::StraightShot(actors, boss.forward, dq + 9.0f);
    const AxisRows axes = BossAxes(boss);
    FireRing(actors,
             {.a = 12, .perRing = 8, .rings = 2, .group = 4, .baseSpeed = dq + 4.0f, .jitter = 2.0f, .spread = 6.0f},
             axes);
    FireRing(actors,
             {.a = 8, .perRing = 8, .rings = 3, .group = 1, .baseSpeed = dq + 2.5f, .jitter = 3.0f, .spread = 5.0f},
             axes);
  }
  // The second window runs from c = 140 to c = 189, the end of the cycle.
  const bool burstWindow = (c >= 60 && c <= 110) || c >= 140;
  if (burstWindow && ((t % 4 == 0 && d == 2) || (t % 3 == 0 && d == 3))) {
    PlaySe(sounds, kSoundShot1);
    // In the first window s falls from 50 (c = 60) to 0 (c = 110); in the second it rises from -50
    // (c = 140) to -1 (c = 189).
    const int s = c > 119 ? c - 190 : 110 - c;
    // Adding pi turns the base toward the boss's back, and s pi/25 sweeps it: s = 50 adds 2pi, so
    // each window starts and ends pointing behind the boss.
    const Vector3 f1 = stage6::Turn(boss.forward, boss.up, static_cast<float>(s) * kPi / 25.0f + kPi);
    for (int j = 0; j <= 7; ++j) {
      // Eight shots fan about the axis that is perpendicular to up and f1, at angles from 4
      // radians down to 4 - 7pi/8.
      const Vector3 f2 = stage6::Turn(f1, Cross3(boss.up, f1), 4.0f - static_cast<float>(j) * kPi / 8.0f);
      stage6::StraightShot(actors, f2, dq + 9.0f);
    }
    // The rings are built on axes along f1, so they follow the sweeping direction rather than the
    // boss's forward.
    const AxisRows axes = stage6::AxesAlong(boss, f1);
    FireRing(actors,
             {.a = 16, .perRing = 4, .rings = 2, .group = 4, .baseSpeed = dq + 4.0f, .jitter = 1.0f, .spread = 6.0f},
             axes);
    FireRing(actors,
             {.a = 8, .perRing = 6, .rings = 2, .group = 1, .baseSpeed = dq + 2.5f, .jitter = 3.0f, .spread = 5.0f},
             axes);
  }
}
