// The first four boss attacks of stage index 2: turning meridian spheres, the
// two counter-turning leaf fans, enemies with meridian spheres and drifting
// grids, and the pentagon of ring spheres.
#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/enemy_spawn.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/spell_cards.h"
#include "scripts/stage3/stage3_common.h"
#include "scripts/stage_routines.h"

namespace {

using stage3::BossAxes;
using stage3::PlaySe;

constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};
constexpr Vector3 kWorldZ{0.0f, 0.0f, 1.0f};

// A bullet placed `distance` out from the boss by the angles of the axes.
BulletSpawn RotatedShot(const AxisRows& axes, float distance, int velocityMode, float lifetime) {
  // Only the axes, distance, velocity mode and lifetime come from the arguments. A new spawn
  // starts with zero angles and speed, group 0 and MotionConstant, which callers then overwrite
  // field by field.
  return BulletSpawn{.group = 0,
                     .offset = kZero,
                     .positionMode = kPositionRotated,
                     .distance = distance,
                     .axes = axes,
                     .angles = {0.0f, 0.0f, 0.0f},
                     .vector = kZero,
                     .velocityMode = velocityMode,
                     .speed = 0.0f,
                     .jitter = 0.0f,
                     .lifetime = lifetime,
                     .params = {},
                     .motion = &MotionConstant,
                     .additive = 0,
                     .subtractive = 0,
                     .size = 1.0f};
}

// Every volley here sits 10 units out on the boss's axes with no spread and MotionConstant. Group,
// velocity mode, base speed, jitter and lifetime come from the caller.
SphereVolley BossVolley(const Actor& boss, int group, int velocityMode, float baseSpeed, float jitter, float lifetime) {
  return SphereVolley{.group = group,
                      .offset = kZero,
                      .distance = 10.0f,
                      .axes = BossAxes(boss),
                      .vector = kZero,
                      .velocityMode = velocityMode,
                      .baseSpeed = baseSpeed,
                      .jitter = jitter,
                      .spread = 0.0f,
                      .lifetime = lifetime,
                      .params = {},
                      .motion = &MotionConstant};
}

// Rings with zero offsets, poles on, no blending and size 1. The argument a is the latitude step
// count.
RingLayout PlainRings(int a, int perRing, int rings) {
  return RingLayout{.latitudeSteps = a,
                    .perRing = perRing,
                    .rings = rings,
                    .latitudeOffset = 0.0f,
                    .longitudeOffset = 0.0f,
                    .poles = 1,
                    .additive = 0,
                    .size = 1.0f};
}

// Fan A of the leaf card: which h of 0..15 fire on a difficulty.
bool FanATakes(int d, int h) { return (d == 1 || d == 3) ? (h % 8) < 5 : h < 5; }

// Fires two fans per volley from the boss. Fan A has up to 16 headings at speed 6.5; fan B has 8
// headings by 5 latitudes at speed 3.25. A's spin sign is +1 while t mod 400 is below 200 and -1
// after, and B always spins the other way.
void LeafFans(GameState& state, Actor* actors) {
  const int t = state.sectionFrame;
  const int d = state.difficulty;
  BulletSpawn s = RotatedShot(BossAxes(actors[1]), 20.0f, kVelocityRadial, 130.0f);
  s.angles[1] = kPi / 2.0f;
  s.speed = 6.5f;
  // Below difficulty 2, i takes -2, 0 and 2 (three shots per heading); from difficulty 2 it takes
  // all five values -2..2.
  const int iStep = d >= 2 ? 1 : 2;
  const float sA = t % 400 < 200 ? 1.0f : -1.0f;
  for (int h = 0; h < 16; ++h) {
    if (!FanATakes(d, h)) continue;
    const int L = h % 8;
    // The width halves with each L: L = 0 gives pi/2, L = 1 gives pi/4, L = 2 gives pi/8.
    const float halfWidth = kPi / static_cast<float>(1 << (L + 1));
    for (int i = -2; i <= 2; i += iStep) {
      s.group = L;
      // The fan centre sits at pi/2 + pi/2^(L+2). For example, L = 1 and i = 2 give pi/2 + pi/8 +
      // 2·pi/4 = 9pi/8.
      s.angles[0] = kPi / 2.0f + kPi / static_cast<float>(1 << (L + 2)) + static_cast<float>(i) * halfWidth;
      // Heading h spaces the 16 fans pi/16 apart. The sweep adds pi/100 per frame, so the fans
      // make a full turn in 200 frames.
      s.angles[2] = static_cast<float>(h) * kPi / 16.0f + sA * static_cast<float>(t) * kPi / 100.0f;
      SpawnBullet(actors, 1, s);
    }
  }
  // Fan B reuses s, so only speed, lifetime, group and angles change; angles[1] stays pi/2.
  s.speed = 3.25f;
  s.lifetime = 160.0f;
  const float sB = -sA;
  for (int h = 0; h < 8; ++h) {
    for (int i = 2; i <= 6; ++i) {
      // Group alternates 1 and 2 between headings, and odd headings shift their latitudes by
      // pi/16.
      s.group = h % 2 + 1;
      s.angles[0] = static_cast<float>(i) * kPi / 8.0f + static_cast<float>(h % 2) * kPi / 16.0f;
      // The sweep uses t mod 200. At the wrap the angle drops by exactly 2pi, so the direction
      // stays continuous.
      s.angles[2] = static_cast<float>(h) * kPi / 8.0f + sB * kPi * static_cast<float>(t % 200) / 100.0f;
      SpawnBullet(actors, 1, s);
    }
  }
}

// Fires an n by n grid of accelerating shots, with n = 2d + 6 (6 at difficulty 0, 12 at 3). Each
// bullet takes one random draw for its speed, so one grid costs n² draws.
void DriftingGrid(GameState& state, Actor* actors) {
  const int d = state.difficulty;
  const float df = static_cast<float>(d);
  const Actor& boss = actors[1];
  const int n = 2 * d + 6;
  const float nf = static_cast<float>(n);
  const Vector3 f = boss.forward;
  // Acceleration per tick is the boss's forward axis divided by 11 - d. At d = 3 that is forward /
  // 8.
  const Vector3 drift = f / static_cast<float>(11 - d);
  BulletSpawn s = RotatedShot(BossAxes(boss), 20.0f, kVelocityViaPoint, 130.0f);
  s.group = 5;
  s.vector = f * 5.0f;
  s.jitter = 10.0f;
  s.params[0] = drift.x;
  s.params[1] = drift.y;
  s.params[2] = drift.z;
  s.motion = &MotionAccelerate;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const int r = RandomUpTo(30);
      // Odd columns j shift their latitudes by half a step, pi/(2n), so neighbouring columns
      // interleave.
      s.angles[0] = static_cast<float>(i) * kPi / nf + (j % 2 == 1 ? kPi / (2.0f * nf) : 0.0f);
      s.angles[1] = -kPi / 2.0f;
      s.angles[2] = static_cast<float>(j) * kPi / nf;
      // Speed is 1 + 0.5d + r/15 with r from RandomUpTo(30). For example, d = 0 and r = 15 give 2.
      s.speed = static_cast<float>(r) / 15.0f + 1.0f + 0.5f * df;
      SpawnBullet(actors, 1, s);
    }
  }
}

}  // namespace

// Runs a 100-frame cycle. A meridian sphere fires every 5 frames for c = 0..50 (11 volleys), then
// at c = 55 the boss moves and fires one ring sphere. Negative section frames run only
// ArrivalMark.
void Stage3BossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  stage3::ArrivalMark(actors, sounds, work);
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int c = t % 100;
  const int d = state.difficulty;
  const float df = static_cast<float>(d);
  if (c <= 50 && c % 5 == 0) {
    PlaySe(sounds, kSoundShot1);
    // The twist sign flips every 100-frame cycle. At c = 50 the twist g has magnitude 50·pi/240 =
    // 5pi/24.
    const float s = t % 200 < 100 ? -1.0f : 1.0f;
    const float g = static_cast<float>(c) * s * kPi / 240.0f;
    const MeridianLayout layout{
        .latitudeSteps = 2 * d + 6, .meridians = 2 * d + 12, .latitudeOffset = g, .longitudeOffset = g};
    // Base speed is c/10 + d + 3, so later volleys are faster: c = 0 gives d + 3 and c = 50 gives
    // d + 8.
    SpawnMeridianSphere(
        actors, 1, layout,
        BossVolley(actors[1], 0, kVelocityRadial, static_cast<float>(c) / 10.0f + df + 3.0f, 0.0f, 80.0f));
  } else if (c == 55) {
    PlaySe(sounds, kSoundShot1);
    // MoveBoss clears the arrival flag, so ArrivalMark marks again once the boss reaches the new
    // target.
    stage3::MoveBoss(actors, sounds, work);
    SpawnRingSphere(actors, 1, PlainRings(4 * d + 16, 4 * d + 8, d + 3),
                    BossVolley(actors[1], 0, kVelocityRadial, df + 8.0f, 4.0f, 80.0f));
  }
}

// Declares spell card 9 at frame 0. Volleys come every 10 frames, or every 5 from difficulty 2.
void Stage3BossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  stage3::ArrivalMark(actors, sounds, work);
  const int t = state.sectionFrame;
  if (t < 0) return;
  if (t == 0) DeclareSpellCard(sounds, state, 9);
  const bool volley = t % 10 == 0 || (state.difficulty >= 2 && t % 5 == 0);
  if (!volley) return;
  PlaySe(sounds, kSoundShot1);
  LeafFans(state, actors);
}

// Runs a 240-frame cycle: enemy waves at c = 0, 14, 28 and 42; meridian spheres at c = 0, 5, 10,
// 40, 45, 50, 80, 85 and 90; grids at 120, 160 and 200; moves at 90 and 200.
void Stage3BossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  stage3::ArrivalMark(actors, sounds, work);
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int c = t % 240;
  const int d = state.difficulty;
  const float df = static_cast<float>(d);
  if (c % 14 == 0 && c <= 42) {
    // The corner half-size shrinks each wave: 100, 80, 60 and 40 for c = 0, 14, 28 and 42.
    const float s = 100.0f - 20.0f * static_cast<float>(c / 14);
    const float corners[4][2] = {{s, s}, {s, -s}, {-s, s}, {-s, -s}};
    for (const auto& corner : corners) {
      // Each of the four enemies takes its own direction draw within pi/3 of world +z.
      const Vector3 p = RandomDirectionInCone(kWorldZ, 0.0f, kPi / 3.0f);
      SpawnEnemy(actors, {.position = {corner[0], corner[1], -175.0f},
                          .p012 = p,
                          .kind = 4,
                          .life = 36.0f,
                          .behaviour = 16,
                          .role = 0,
                          .variant = 4,
                          .dropKind = 0});
    }
  }
  if (c < 120 && c % 40 < 15 && c % 5 == 0) {
    PlaySe(sounds, kSoundShot1);
    const MeridianLayout layout{
        .latitudeSteps = 2 * d + 6, .meridians = 2 * d + 6, .latitudeOffset = 0.0f, .longitudeOffset = 0.0f};
    SpawnMeridianSphere(actors, 1, layout, BossVolley(actors[1], 5, kVelocityRadial, 0.5f * df + 5.0f, 5.0f, 100.0f));
  }
  if (c == 120 || c == 160 || c == 200) {
    PlaySe(sounds, kSoundShot1);
    DriftingGrid(state, actors);
  }
  if (c == 90 || c == 200) stage3::MoveBoss(actors, sounds, work);
}

// Below difficulty 2 this card only declares, sounds every 15 frames and moves every 200.
void Stage3BossAttack4(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  stage3::ArrivalMark(actors, sounds, work);
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  if (t == 0) DeclareSpellCard(sounds, state, 10);
  if (t % 15 == 0) {
    PlaySe(sounds, kSoundShot1);
    if (d >= 2) {
      const Actor& boss = actors[1];
      const bool lunatic = d >= 3;
      const RingLayout layout = lunatic ? PlainRings(12, 10, 4) : PlainRings(10, 8, 3);
      const int B = lunatic ? 6 : 5;
      // Base speed is B while t mod 60 is below 30 and B - 1 after that.
      SphereVolley volley = BossVolley(boss, 5, kVelocityViaPoint, static_cast<float>(B - (t % 60) / 30), 5.0f, 120.0f);
      // Because t steps by 15, 2t mod 60 is 0 or 30, so R alternates between 40 and 70.
      const float R = static_cast<float>((2 * t) % 60 + 40);
      // k = 0, 2, 4, 6, 8 place five spheres 2pi/5 apart around the forward axis, forming a
      // pentagon.
      for (int k = 0; k <= 8; k += 2) {
        const Vector3 w =
            TransformDirection(boss.up, RotationAboutAxis(boss.forward, static_cast<float>(k) * kPi / 5.0f));
        volley.offset = w * R;
        SpawnRingSphere(actors, 1, layout, volley);
      }
    }
  }
  if (t % 200 == 0) stage3::MoveBoss(actors, sounds, work);
}
