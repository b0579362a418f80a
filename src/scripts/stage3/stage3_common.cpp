/*
 * Keeps an arrival flag in the x of StageWork record 0. MoveBoss clears it when it gives the boss
 * a new move target, and ArrivalMark sets it with a sound and a flash once the boss comes within
 * the arrival distance. Routines call ArrivalMark before their own steps, so the mark fires once
 * per move. SpawnSwirlVolley builds one bullet per column and row from three random draws each,
 * turning the swirl axis the same way the spawn turns the position.
 */
#include "scripts/stage3/stage3_common.h"

#include "core/direction_helpers.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace stage3 {

namespace {

constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};
// The boss counts as arrived within this squared distance of its target.
constexpr float kArrivalDistanceSquared = 500.0f;

}  // namespace

void SetArrivalFlag(StageWork& work, float value) {
  // Without record 0 the write is dropped.
  if (Vector3* flag = StageWorkRecord(work, 0)) flag->x = value;
}

void ArrivalMark(Actor* actors, const SoundSet& sounds, StageWork& work) {
  Vector3* flag = StageWorkRecord(work, 0);
  // A missing record or a flag already at 1.0 stops the mark, so it plays once until MoveBoss or
  // SetArrivalFlag clears the flag.
  if (flag == nullptr || flag->x == 1.0f) return;
  const Actor& boss = actors[1];
  // Written as a negated less-than, so a NaN distance also returns without marking.
  if (!(LengthSquared3(boss.position - boss.moveTarget) < kArrivalDistanceSquared)) return;
  PlaySe(sounds, kSoundShot1);
  flag->x = 1.0f;
  SpawnFlash(actors, boss.position, -4.0f);
}

void MoveBoss(Actor* actors, const SoundSet& sounds, StageWork& work) {
  actors[1].moveTarget = BossMoveTarget(1);
  SetArrivalFlag(work, 0.0f);
  PlaySe(sounds, kSoundKira);
}

void SpawnSwirlVolley(Actor* actors, const SwirlVolley& v) {
  const Actor& boss = actors[1];
  const AxisRows axes = BossAxes(boss);
  const Vector3 f = axes.row[0];
  const Vector3 side = axes.row[1];
  const float n = static_cast<float>(v.columns);
  // Draws come per bullet in the order K, a, b. Reordering them would change every later random
  // value.
  for (int G = 0; G < v.columns; ++G) {
    for (int i = 2; i <= v.lastRow; ++i) {
      const Vector3 K = RandomDirectionOnCone(f, kPi / 2.0f);
      const int a = 10 + RandomUpTo(20);
      const int b = 10 + RandomUpTo(40);
      const float A =
          static_cast<float>(i) * kPi / n + static_cast<float>(G % 2) * v.p1 + static_cast<float>(G % 4) * v.p2;
      const float B = static_cast<float>(G) * kPi / n;
      // The swirl axis takes the turns the spawn gives the position.
      Vector3 w = TransformDirection(K, RotationAboutAxis(f, A));
      w = TransformDirection(w, RotationAboutAxis(side, kPi / 2.0f));
      w = TransformDirection(w, RotationAboutAxis(f, B));
      SpawnBullet(actors, 1,
                  {.group = v.groupOfRow(i),
                   .offset = kZero,
                   .positionMode = kPositionRotated,
                   .distance = 20.0f,
                   .axes = axes,
                   .angles = {A, kPi / 2.0f, B},
                   .vector = kZero,
                   .velocityMode = kVelocityViaPoint,
                   .speed = v.speed,
                   .jitter = v.jitter,
                   .lifetime = 150.0f,
                   .params = {static_cast<float>(a), static_cast<float>(a + b), kPi / 60.0f, w.x, w.y, w.z},
                   .motion = &MotionSwirlEase,
                   .additive = 0,
                   .subtractive = 0,
                   .size = 1.0f});
    }
  }
}

}  // namespace stage3
