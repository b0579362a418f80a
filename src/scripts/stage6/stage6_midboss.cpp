// The midboss attacks of stage index 5: a normal attack of ring spheres
// sweeping across the midboss's up axis between fans that turn once at a
// random angle, and a card of ring spheres every other frame.
#include <numbers>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/script_helpers.h"
#include "scripts/spell_cards.h"
#include "scripts/stage6/stage6_common.h"
#include "scripts/stage_routines.h"

namespace {

using stage6::kZero;

// Declared at section frame 0 of Attack 2; the midboss slot 2 row carries the same card 40.
constexpr int kMidbossCard = 40;

// The forward axis turned by theta about the up axis; theta 0 keeps it.
AxisRows TurnedAxes(const Actor& boss, float theta) {
  // The exact comparison lets Attack 2's theta of 0 use the forward axis unturned.
  const Vector3 f = theta == 0.0f ? boss.forward : stage6::Turn(boss.forward, boss.up, theta);
  return stage6::AxesAlong(boss, f);
}

// At d 2 this gives 4 rings of 12 latitude steps with 7 per ring, on axes turned theta about the
// up axis.
void SweepSphere(Actor* actors, int d, float theta, float baseSpeed) {
  stage6::FireRing(actors,
                   {.a = 2 * d + 8,
                    .perRing = d + 5,
                    .rings = d + 2,
                    .group = 8,
                    .baseSpeed = baseSpeed,
                    .jitter = 0.0f,
                    .spread = 0.0f},
                   TurnedAxes(actors[1], theta));
}

// One fan of 2d + 3 bullets on random cone axes; every bullet turns at age
// 34 by one random angle about one random axis.
void Fan(Actor* actors, int d) {
  const Actor& boss = actors[1];
  // c lies within pi/2 of forward and s lies perpendicular to c; the bullets fan by pi/18 each, so
  // d 2 gives 7 bullets spanning ±pi/6.
  const Vector3 c = RandomDirectionInCone(boss.forward, 0.0f, kPi / 2.0f);
  const Vector3 s = RandomDirectionOnCone(c, kPi / 2.0f);
  const Vector3 v = RandomDirection(1.0f);
  const int r = RandomUpTo(65);
  // r 0 gives a turn of pi/4; the axis v, the turn and age 34 go into the params of
  // MotionTurnAboutGivenAxis.
  const float turn = static_cast<float>(r + 25) * kPi / 100.0f;
  const float speed = 4.5f + 0.5f * static_cast<float>(d);
  for (int i = -(d + 1); i <= d + 1; ++i) {
    SpawnBullet(actors, 1,
                {.group = 14,
                 .offset = kZero,
                 .positionMode = kPositionRotated,
                 .distance = 5.0f,
                 .axes = AxisRows{{c, s, c}},
                 .angles = {kPi / 2.0f + static_cast<float>(i) * kPi / 18.0f, kPi / 2.0f, 0.0f},
                 .vector = kZero,
                 .velocityMode = kVelocityViaPoint,
                 .speed = speed,
                 .jitter = 0.0f,
                 .lifetime = 1.0f,
                 .params = {v.x, v.y, v.z, turn, 34.0f, 0.0f},
                 .motion = &MotionTurnAboutGivenAxis,
                 .additive = 0,
                 .subtractive = 0,
                 .size = 1.0f});
  }
}

}  // namespace

// A 60-frame cycle: ten spheres on even c 0 to 18 sweep theta from -pi/2 to 2 pi/5 at speed d + 7,
// one fan per frame on c 20 to 29, ten spheres on even c 30 to 48 sweep back from pi/2 to -2 pi/5
// at speed d + 6, then one fan per frame on c 50 to 59.
void Stage6MidbossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 60;
  const float df = static_cast<float>(d);
  if (c == 20) actors[1].moveTarget = BossMoveTarget(1);
  if (c <= 18 && c % 2 == 0) {
    PlaySe(sounds, kSoundShot1);
    const int k = c / 2;
    SweepSphere(actors, d, static_cast<float>(k - 5) * kPi / 10.0f, df + 7.0f);
  }
  if (c >= 20 && c <= 29) {
    PlaySe(sounds, kSoundShot1);
    Fan(actors, d);
  }
  if (c >= 30 && c <= 48 && c % 2 == 0) {
    PlaySe(sounds, kSoundShot1);
    const int k = (c - 30) / 2;
    SweepSphere(actors, d, static_cast<float>(5 - k) * kPi / 10.0f, df + 6.0f);
  }
  if (c >= 50) {
    PlaySe(sounds, kSoundShot1);
    Fan(actors, d);
  }
}

void Stage6MidbossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  if (t == 0) DeclareSpellCard(sounds, state, kMidbossCard);
  // A sphere fires on every even frame, including frame 0; at d 2 it has 5 rings of 12 steps with
  // 8 per ring, at speed 6.2.
  if (t % 2 != 0) return;
  PlaySe(sounds, kSoundShot1);
  stage6::FireRing(actors,
                   {.a = 2 * d + 8,
                    .perRing = d + 6,
                    .rings = d + 3,
                    .group = 0,
                    .baseSpeed = 5.0f + 0.6f * static_cast<float>(d),
                    .jitter = 5.0f,
                    .spread = 9.0f,
                    .lifetime = 9.0f},
                   TurnedAxes(actors[1], 0.0f));
}
