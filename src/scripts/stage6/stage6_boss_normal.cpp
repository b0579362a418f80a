// The boss's normal attacks of stage index 5: turning fans with meridian
// pairs, sweeping eight-way bursts from a held position, rising and falling
// meridian series, and the vanishing act behind EffectSprite 5.
#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/lock_on.h"
#include "objects/model_visibility.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/script_helpers.h"
#include "scripts/stage6/stage6_common.h"
#include "scripts/stage_routines.h"

namespace {

using stage6::Flash;
using stage6::FlashOff;
using stage6::kNoParams;
using stage6::kZero;
using stage6::StraightShot;

// EffectSprite index that Attack 4 sets to size 80 at h 30, when ShowActorModel gets 0 for the
// boss, and back to -1 at h 95, when it gets 1.
constexpr int kStandIn = 5;

// Attack 2 fires on difficulty 1, 2, 3 every first, second or third period.
bool FiresOn(int t, int d, const int (&periods)[3]) { return d >= 1 && d <= 3 && t % periods[d - 1] == 0; }

// Periods in frames, indexed by difficulty - 1: in the middle half of Attack 2's 400-frame cycle,
// difficulty 1 fires every 6th frame and difficulty 3 every 3rd; FiresOn is false for any
// difficulty outside 1 to 3.
constexpr int kMiddlePeriods[3] = {6, 4, 3};
constexpr int kOuterPeriods[3] = {10, 7, 5};

// Eight directions fanned about the side axis Cross3(boss.up, f1), each with one straight shot and
// two ring spheres on AxesAlong that direction, so one call spawns 8 shots and 16 spheres; at d 2,
// dq is 0.8, so the shots fly at 9.8 and the rings at 4.8 and 3.3.
void EightWayBurst(Actor* actors, int d, int h, int c) {
  const Actor& boss = actors[1];
  const float dq = 0.4f * static_cast<float>(d);
  // h runs 50 to 99 here, so for c below 200, s rises from 8 - 13 = -5 to 16 - 13 = 3, and from c
  // 200 it falls from 5 to -3; the fan turns one way across the first middle quarter and back
  // across the second, in pi/8 steps about the reversed forward axis.
  const int s = c < 200 ? h / 6 - 13 : 13 - h / 6;
  const Vector3 f1 = stage6::Turn(boss.forward, boss.up, static_cast<float>(s) * kPi / 8.0f + kPi);
  for (int j = 0; j <= 7; ++j) {
    const Vector3 f2 = stage6::Turn(f1, Cross3(boss.up, f1), 4.0f - static_cast<float>(j) * kPi / 8.0f);
    StraightShot(actors, f2, dq + 9.0f);
    const AxisRows axes = stage6::AxesAlong(boss, f2);
    stage6::FireRing(
        actors,
        {.a = 24, .perRing = 4, .rings = d + 1, .group = 4, .baseSpeed = dq + 4.0f, .jitter = 1.0f, .spread = 5.0f},
        axes);
    stage6::FireRing(
        actors, {.a = 16, .perRing = 2, .rings = d, .group = 1, .baseSpeed = dq + 2.5f, .jitter = 3.0f, .spread = 6.0f},
        axes);
  }
}

void StraightVolley(Actor* actors, int d) {
  const Actor& boss = actors[1];
  const float dq = 0.4f * static_cast<float>(d);
  StraightShot(actors, boss.forward, dq + 9.0f);
  const AxisRows axes = BossAxes(boss);
  stage6::FireRing(actors,
                   {.a = 2 * d + 16,
                    .perRing = 8,
                    .rings = d + 2,
                    .group = 4,
                    .baseSpeed = dq + 4.0f,
                    .jitter = 2.0f,
                    .spread = 5.0f},
                   axes);
  stage6::FireRing(actors,
                   {.a = 2 * d + 8,
                    .perRing = 8,
                    .rings = d + 2,
                    .group = 1,
                    .baseSpeed = dq + 2.5f,
                    .jitter = 3.0f,
                    .spread = 6.0f},
                   axes);
}

// Attack 3's sphere: latitudes and offset in the first half, meridians and
// offset in the second.
void HalfSphere(Actor* actors, int d, bool firstHalf, float g, int group) {
  // At d 2 this is 14, so the first half fires 14 latitude steps on 8 meridians and the second
  // fires 8 on 14, both at speed d + 10.
  const int many = 2 * d + 10;
  stage6::Meridian m{.a = firstHalf ? many : 8,
                     .b = firstHalf ? 8 : many,
                     .latitudeOffset = firstHalf ? g : 0.0f,
                     .longitudeOffset = firstHalf ? 0.0f : g,
                     .group = group,
                     .baseSpeed = static_cast<float>(d) + 10.0f,
                     .jitter = 0.0f,
                     .spread = 0.0f};
  stage6::FireMeridian(actors, m, stage6::FlatAxes(actors[1]), kNoParams, &MotionConstant);
}

}  // namespace

// A 370-frame cycle: frames 0 to 149 spin one way, 155 to 304 the other way, and the remaining
// frames fire nothing.
void Stage6BossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const float df = static_cast<float>(d);
  const int c = t % 370;
  if ((c < 150 || (c >= 155 && c <= 304)) && t % 3 == 0) {
    const float sigma = c < 150 ? 1.0f : -1.0f;
    const int r = RandomUpTo(23 - d);
    const AxisRows axes = BossAxes(actors[1]);
    // r shifts the whole fan of d + 2 bullets along the latitude angle, and spin turns it by pi/6
    // every 3 frames: at c 30, spin is 10 pi/6, and sigma reverses it in the second window.
    const float spin = sigma * static_cast<float>(c / 3) * kPi / 6.0f;
    for (int i = 0; i <= d + 1; ++i) {
      SpawnBullet(actors, 1,
                  {.group = 0,
                   .offset = kZero,
                   .positionMode = kPositionRotated,
                   .distance = 5.0f,
                   .axes = axes,
                   .angles = {static_cast<float>(i + r + 15) * kPi / 60.0f, kPi / 2.0f, spin},
                   .vector = kZero,
                   .velocityMode = kVelocityViaPoint,
                   .speed = df + 7.0f,
                   .jitter = 0.0f,
                   .lifetime = 10.0f,
                   .params = {},
                   .motion = &MotionConstant,
                   .additive = 0,
                   .subtractive = 0,
                   .size = 1.0f});
    }
    if (t % 6 == 0) {
      PlaySe(sounds, kSoundShot1);
      const float g = sigma * static_cast<float>(c / 6) * kPi / 6.0f;
      // c / -6 truncates toward zero, so minusG is exactly -g; at c 66 with sigma 1, g is 11 pi/6
      // and minusG is -11 pi/6, so the second sphere turns against the first.
      const float minusG = sigma * static_cast<float>(c / -6) * kPi / 6.0f;
      const AxisRows flat = stage6::FlatAxes(actors[1]);
      stage6::FireMeridian(actors,
                           {.a = 2 * d + 2,
                            .b = 4,
                            .latitudeOffset = g,
                            .longitudeOffset = g,
                            .group = 5,
                            .baseSpeed = df + 8.5f,
                            .jitter = 0.0f,
                            .spread = 0.0f},
                           flat, kNoParams, &MotionConstant);
      stage6::FireMeridian(actors,
                           {.a = 2 * d + 2,
                            .b = 2 * d + 4,
                            .latitudeOffset = minusG,
                            .longitudeOffset = minusG,
                            .group = 3,
                            .baseSpeed = df + 7.0f,
                            .jitter = 0.0f,
                            .spread = 0.0f},
                           flat, kNoParams, &MotionConstant);
    }
  }
  if (c == 150) actors[1].moveTarget = BossMoveTarget(1);
}

// Four 100-frame quarters, each opening with a flash of radius 300 that stays for 50 frames;
// firing happens only on h 50 to 99.
void Stage6BossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int h = t % 100;
  const int c = t % 400;
  Actor& boss = actors[1];
  if (h == 0) Flash(boss, sprites, 300.0f);
  // Chosen at h 99 of every quarter; in a middle quarter the h 50 step replaces it with the boss's
  // own position while lockTarget is -1, which holds the boss in place.
  if (h == 99) boss.moveTarget = BossMoveTarget(1);
  if (h < 50) return;
  FlashOff(sprites);
  if (c >= 100 && c < 300) {
    if (h == 50) {
      boss.lockTarget = -1;
      boss.moveTarget = boss.position;
    }
    if (h == 99) boss.lockTarget = 0;
    if (FiresOn(t, d, kMiddlePeriods)) {
      PlaySe(sounds, kSoundShot1);
      EightWayBurst(actors, d, h, c);
    }
  } else if (FiresOn(t, d, kOuterPeriods)) {
    PlaySe(sounds, kSoundShot1);
    StraightVolley(actors, d);
  }
}

// A 240-frame cycle: the first 120 frames fire latitude-shifted spheres, the next 120
// longitude-shifted ones, each in two bursts of nine spheres, at h 0 to 40 and h 60 to 100.
void Stage6BossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int h = t % 120;
  const bool firstHalf = t % 240 < 120;
  if (h == 40) actors[1].moveTarget = BossMoveTarget(1);
  // 120 is a multiple of 5, so t % 5 == 0 picks h 0, 5, ..., 40, and g grows by pi/32 per sphere
  // up to pi/4.
  if (h <= 40 && t % 5 == 0) {
    PlaySe(sounds, kSoundShot1);
    HalfSphere(actors, d, firstHalf, static_cast<float>(h / 5) * kPi / 32.0f, 9);
  }
  if (h >= 60 && h <= 100 && t % 5 == 0) {
    PlaySe(sounds, kSoundShot1);
    // h / -5 truncates toward zero, so the offset falls from pi/8 at h 60 to -pi/8 at h 100, and
    // these spheres use group 8 instead of 9.
    HalfSphere(actors, d, firstHalf, static_cast<float>(h / -5) * kPi / 32.0f + kPi / 2.0f, 8);
  }
}

void Stage6BossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int h = t % 100;
  const int c = t % 300;
  Actor& boss = actors[1];
  if (t == 0) {
    gTargetHiddenActors = 1;
    boss.thrust = 72.0f;
  }
  if (h == 0) Flash(boss, sprites, 100.0f);
  if (h >= 30 && h <= 40) {
    if (h == 30) {
      FlashOff(sprites);
      ShowActorModel(boss, 0);
      sprites[kStandIn].size = 80;
    }
    if (h % 2 == 0) {
      stage6::FireRing(
          actors, {.a = 8, .perRing = 8, .rings = 3, .group = 11, .baseSpeed = 5.0f, .jitter = 4.0f, .spread = 10.0f},
          BossAxes(boss));
    }
  }
  if (t % 5 == 0 && h >= 45 && h <= 95) {
    if (c < 100) {
      PlaySe(sounds, kSoundKira);
      // At d 3 the divisor is 4, so the params passed to MotionAccelerate hold a quarter of the
      // forward axis.
      const float divisor = static_cast<float>(7 - d);
      const float drift[6] = {
          boss.forward.x / divisor, boss.forward.y / divisor, boss.forward.z / divisor, 0.0f, 0.0f, 0.0f};
      stage6::FireMeridian(actors,
                           {.a = 2 * d + 8,
                            .b = 2 * d + 8,
                            .latitudeOffset = 0.0f,
                            .longitudeOffset = 0.0f,
                            .group = 2,
                            .baseSpeed = static_cast<float>(d) + 3.0f,
                            .jitter = 4.0f,
                            .spread = 4.0f},
                           stage6::FlatAxes(boss), drift, &MotionAccelerate);
    } else if (c < 200) {
      // Within h 45 to 95 this keeps only h 50, 60, 70, 80 and 90; d / 2 is integer division, so d
      // 3 gives 10 steps and 8 per ring, the same as d 2.
      if (t % 10 == 0) {
        PlaySe(sounds, kSoundKira);
        stage6::FireRing(actors,
                         {.a = 2 * (d / 2) + 8,
                          .perRing = 2 * (d / 2) + 6,
                          .rings = 2,
                          .group = 5,
                          .baseSpeed = 3.0f * static_cast<float>(d) + 10.0f,
                          .jitter = 0.0f,
                          .spread = 0.0f},
                         BossAxes(boss));
      }
    } else {
      PlaySe(sounds, kSoundKira);
      stage6::FireRing(actors,
                       {.a = 2 * d + 8,
                        .perRing = 2 * d + 8,
                        .rings = 3,
                        .group = 12,
                        .baseSpeed = 2.0f * static_cast<float>(d) + 8.0f,
                        .jitter = 0.0f,
                        .spread = 0.0f},
                       BossAxes(boss));
    }
    if (h == 95) {
      ShowActorModel(boss, 1);
      sprites[kStandIn].size = -1;
    }
  }
  // From h 30 on, t % 20 == 0 hits h 40, 60 and 80, so the boss gets three move targets per
  // quarter.
  if (t % 20 == 0 && h >= 30) boss.moveTarget = BossMoveTarget(1);
}
