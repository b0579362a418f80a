// The Phantasm boss's normal attacks: nested sphere volleys aimed near her
// forward axis (attacks 1 and 2), meridian spheres in a quickening beat
// (attack 3), beams from wall points drawn half a cycle earlier under the
// night dome (attack 4), and bouncing snakes and single bouncers (attacks 5
// and 6).
#include <cstdint>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_spawn.h"
#include "objects/model_visibility.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/figure_lines.h"
#include "scripts/phantasm/phantasm_common.h"
#include "scripts/script_helpers.h"
#include "scripts/stage_routines.h"

namespace {

using phantasm::kNightDomeDecor;

constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};
constexpr Vector3 kUnusedPoint{500.0f, 500.0f, 500.0f};
constexpr int kBeamRecords = 60;  // StageWork 0-59: wall point and aim point pairs
constexpr int kBeamCycle = 300;

// S = U x F of the boss as it stands.
Vector3 BossSide(const Actor& boss) { return Cross3(boss.up, boss.forward); }

// One volley of attacks 1 and 2: `count` ring spheres (12, 8, 4) about a pole
// aimed near the boss's forward axis, slowing until `slowAge`.
struct ConeVolley {
  int count;
  int group;
  float speeds[5];
  float jitter;
  float slowAge;
};

void FireConeVolley(Actor* actors, SoundSet sounds, const ConeVolley& v) {
  const Actor& boss = actors[1];
  PlaySe(sounds, kSoundShot1);
  const Vector3 d = RandomDirectionInCone(boss.forward, 0.0f, kPi / 12.0f);
  const AxisRows axes{{d, BossSide(boss), d}};
  for (int k = 0; k < v.count; ++k) {
    SpawnRingSphere(actors, 1,
                    {.latitudeSteps = 12,
                     .perRing = 8,
                     .rings = 4,
                     .latitudeOffset = 0.0f,
                     .longitudeOffset = 0.0f,
                     .poles = 1,
                     .additive = 0,
                     .size = 1.0f},
                    {.group = v.group,
                     .offset = kZero,
                     .distance = 10.0f,
                     .axes = axes,
                     .vector = kZero,
                     .velocityMode = kVelocityRadial,
                     .baseSpeed = v.speeds[k],
                     .jitter = v.jitter,
                     .spread = 0.0f,
                     .lifetime = 1.0f,
                     .params = {v.slowAge, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                     .motion = &MotionSlowDownUntil});
  }
}

ConeVolley Attack1Volley(int t) {
  ConeVolley v{.count = 5, .group = t % 20 == 0 ? 6 : 2, .speeds = {}, .jitter = 0.0f, .slowAge = 20.0f};
  for (int k = 0; k < 5; ++k) v.speeds[k] = static_cast<float>(k) * 1.6f + 3.0f + 7.0f;
  return v;
}

// h = 1 on the odd volleys: five faster spheres without jitter.
ConeVolley Attack2Volley(int t) {
  const int h = t % 20 == 10 ? 1 : 0;
  ConeVolley v{
      .count = 2 * h + 3, .group = 5 - h, .speeds = {}, .jitter = static_cast<float>((1 - h) * 4), .slowAge = 15.0f};
  for (int k = 0; k < v.count; ++k) v.speeds[k] = static_cast<float>(k) * 1.5f + static_cast<float>(h * 6 + 2 + 4);
  return v;
}

// Attack 3 fires 20 frames apart, then 12, then every 4 frames.
bool Attack3Fires(int t) {
  switch (t) {
    case 0:
    case 20:
    case 40:
    case 60:
    case 72:
    case 84:
    case 96:
      return true;
    default:
      return t >= 108 && t % 4 == 0;
  }
}

// A wall point and the axis pointing from it into the arena, by wall w
// (0 near, 1 far, 2 right, 3 left, 4 ceiling, 5 floor); one draw per
// coordinate in the order the coordinates are listed.
struct WallPoint {
  Vector3 point;
  Vector3 inward;
};

float Across(int bound, int half) { return static_cast<float>(RandomUpTo(bound) - half); }

WallPoint DrawWallPoint(int w) {
  switch (w) {
    case 0:
    case 1: {
      const float x = Across(350, 175);
      const float y = Across(300, 150);
      const float z = w == 0 ? 175.0f : -175.0f;
      return {{x, y, z}, {0.0f, 0.0f, w == 0 ? -400.0f : 400.0f}};
    }
    case 2:
    case 3: {
      const float y = Across(300, 150);
      const float z = Across(350, 175);
      const float x = w == 2 ? 175.0f : -175.0f;
      return {{x, y, z}, {w == 2 ? -400.0f : 400.0f, 0.0f, 0.0f}};
    }
    default: {
      const float x = Across(350, 175);
      const float z = Across(350, 175);
      const float y = w == 4 ? 150.0f : -150.0f;
      return {{x, y, z}, {0.0f, w == 4 ? -400.0f : 400.0f, 0.0f}};
    }
  }
}

void SetRecord(StageWork& work, int k, Vector3 v) {
  if (Vector3* r = StageWorkRecord(work, k)) *r = v;
}
Vector3 GetRecord(StageWork& work, int k) {
  const Vector3* r = StageWorkRecord(work, k);
  return r == nullptr ? kUnusedPoint : *r;
}

void RecordBeamPoint(StageWork& work, SoundSet sounds, int c) {
  PlaySe(sounds, kSoundShot1);
  const int w = RandomUpTo(5);
  const WallPoint p = DrawWallPoint(w);
  const Vector3 d = RandomDirectionInCone(p.inward, 0.0f, kPi / 3.0f);
  const int k = c * 2 / 5;
  SetRecord(work, k, p.point);
  SetRecord(work, k + 1, p.point + d);
}

// The beam stands at the wall point P for 150 ticks, pointing from Q to P's
// far side (2P - Q), and does not revolve (speed 0).
void FireBeam(Actor* actors, StageWork& work, SoundSet sounds, int c) {
  const Actor& boss = actors[1];
  PlaySe(sounds, kSoundLaser);
  const int k = (c * 2 - 300) / 5;
  const Vector3 p = GetRecord(work, k);
  const Vector3 q = GetRecord(work, k + 1);
  const Vector3 far = 2.0f * p - q;
  SpawnBullet(actors, 1,
              {.group = 28,
               .offset = p - boss.position,
               .positionMode = kPositionOffset,
               .distance = 0.0f,
               .axes = {},
               .angles = {},
               .vector = p - q,
               .velocityMode = kVelocityViaPoint,
               .speed = 0.0f,
               .jitter = 0.0f,
               .lifetime = -150.0f,
               .params = {far.x, far.y, far.z, boss.up.x, boss.up.y, boss.up.z},
               .motion = &MotionConstant,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
  SetRecord(work, k, kUnusedPoint);
  SetRecord(work, k + 1, kUnusedPoint);
}

// Four nested double rings and their pole bullets aimed at the player.
void FireKiraRings(Actor* actors, SoundSet sounds) {
  const Actor& boss = actors[1];
  PlaySe(sounds, kSoundKira);
  const Vector3 v = Normalize3(actors[0].position - boss.position);
  const AxisRows axes{{v, BossSide(boss), v}};
  for (int m = 1; m <= 4; ++m) {
    SpawnRingSphere(actors, 1,
                    {.latitudeSteps = 72,
                     .perRing = 8,
                     .rings = 2,
                     .latitudeOffset = 0.0f,
                     .longitudeOffset = 0.0f,
                     .poles = 1,
                     .additive = 0,
                     .size = 1.0f},
                    {.group = 2,
                     .offset = kZero,
                     .distance = 10.0f,
                     .axes = axes,
                     .vector = kZero,
                     .velocityMode = kVelocityRadial,
                     .baseSpeed = static_cast<float>(m) * 1.5f + 5.0f,
                     .jitter = 0.0f,
                     .spread = 0.0f,
                     .lifetime = 100.0f,
                     .params = {},
                     .motion = &MotionConstant});
  }
}

// A bouncer of attacks 5 and 6 one unit from the boss along `direction`.
void FireBouncer(Actor* actors, int group, Vector3 direction, float speed, float damping, BulletMotion motion) {
  SpawnBullet(actors, 1,
              {.group = group,
               .offset = direction,
               .positionMode = kPositionOffset,
               .distance = 0.0f,
               .axes = {},
               .angles = {},
               .vector = kZero,
               .velocityMode = kVelocityRadial,
               .speed = speed,
               .jitter = 0.0f,
               .lifetime = 1.0f,
               .params = {0.0f, damping, 0.0f, 0.0f, 0.0f, 0.0f},
               .motion = motion,
               .additive = 1,
               .subtractive = 0,
               .size = 1.0f});
}

}  // namespace

void PhantasmBossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  if (t % 30 == 0) actors[1].moveTarget = BossMoveTarget(1);
  if (t % 10 == 0) FireConeVolley(actors, sounds, Attack1Volley(t));
}

void PhantasmBossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  if (t % 30 == 0) actors[1].moveTarget = BossMoveTarget(1);
  if (t % 10 == 0) FireConeVolley(actors, sounds, Attack2Volley(t));
}

void PhantasmBossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const Actor& boss = actors[1];
  if (t % 60 == 0) actors[1].moveTarget = BossMoveTarget(1);
  if (!Attack3Fires(t)) return;
  const int group = t % 8 == 0 ? 35 : 6;
  PlaySe(sounds, kSoundShot1);
  const Vector3 d = RandomDirectionInCone(boss.forward, 0.0f, kPi / 12.0f);
  const Vector3 e = RandomDirectionOnCone(d, kPi / 2.0f);
  SpawnMeridianSphere(actors, 1,
                      {.latitudeSteps = 12, .meridians = 12, .latitudeOffset = 0.0f, .longitudeOffset = 0.0f},
                      {.group = group,
                       .offset = kZero,
                       .distance = 10.0f,
                       .axes = {{d, e, kZero}},
                       .vector = kZero,
                       .velocityMode = kVelocityRadial,
                       .baseSpeed = 10.0f,
                       .jitter = 0.0f,
                       .spread = 0.0f,
                       .lifetime = 1.0f,
                       .params = {},
                       .motion = &MotionConstant});
}

void PhantasmBossAttack4(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  // The arena gives way to the night dome, from the lead-in on. The arena is
  // not a decor model: its visibility is the kit's alone, and nothing in play
  // reads it.
  if (IsModelShown(state.arenaModel) != 0) {
    ShowModel(state.arenaModel, 0);
    SetDecorOpacity(state, kNightDomeDecor, 1.0f);
  }
  for (std::int16_t& c : state.spellBackground) c = 0;
  const int t = state.sectionFrame;
  if (t < 0) {
    // A new start of the slot never fires stale points.
    for (int k = 0; k < kBeamRecords; ++k) SetRecord(work, k, kUnusedPoint);
    return;
  }
  const int c = t % kBeamCycle;
  if (t % 60 == 0) actors[1].moveTarget = RandomDirection(130.0f);
  if (c < 150 && t % 5 == 0) RecordBeamPoint(work, sounds, c);
  if (c >= 150 && t % 5 == 0) FireBeam(actors, work, sounds, c);
  if (t % 16 == 0) FireKiraRings(actors, sounds);
}

void PhantasmBossAttack5(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  if (t % 90 == 0) actors[1].moveTarget = RandomDirection(130.0f);
  if (t % 8 != 0) return;
  const int group = RandomUpTo(5) + 2;
  const Vector3 d = RandomDirectionInCone(actors[1].forward, 0.0f, kPi / 4.0f);
  PlaySe(sounds, kSoundShot1);
  // The head bounces without slowing; each follower is chained to the bullet
  // spawned just before it, so the five fly as one snake.
  FireBouncer(actors, group, d, 8.0f, 1.0f, &MotionBounceInBox);
  for (int i = 0; i < 4; ++i) FireBouncer(actors, group, d, 6.0f, 1.0f, &MotionFollowPrevious);
}

void PhantasmBossAttack6(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t % 90 == 0) actors[1].moveTarget = RandomDirection(130.0f);
  if (t < 0 || t % 2 != 0) return;
  const int group = RandomUpTo(5) + 2;
  const Vector3 d = RandomDirection(1.0f);
  if (t % 4 == 0) PlaySe(sounds, kSoundShot1);
  const int speed = RandomUpTo(5) + 5;
  FireBouncer(actors, group, d, static_cast<float>(speed), 0.0f, &MotionBounceInBox);
}

void DrawPhantasmBeamLines(const FigureView& view) { WorkSegmentPairs(view.work, kBeamRecords / 2); }
