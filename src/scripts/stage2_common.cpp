/*
 * Builds the stage's default sphere volley and wraps the ring, meridian, boss-move and flash
 * spawns, so a call site passes only its layout numbers. Callers take the volley from Volley,
 * override fields one by one, then hand it to Ring, BossRing, Meridian or BossMeridian.
 */
#include "scripts/stage2_common.h"

#include "platform/kit_math.h"
#include "scripts/stage_script.h"
#include "core/direction_helpers.h"

namespace stage2 {

AxisRows FlatAxes(const Actor& boss) {
  return AxisRows{{boss.forward, Cross3(boss.up, boss.forward), kZero}};
}

SphereVolley Volley(int group, const AxisRows& axes, float baseSpeed, float lifetime) {
  // Value-initialising first leaves every field not assigned below at zero.
  SphereVolley v{};
  v.group = group;
  v.offset = kZero;
  v.distance = 10.0f;
  v.axes = axes;
  v.vector = kZero;
  v.velocityMode = kVelocityRadial;
  v.baseSpeed = baseSpeed;
  v.jitter = 0.0f;
  v.spread = 0.0f;
  v.lifetime = lifetime;
  v.motion = &MotionConstant;
  return v;
}

void Ring(Actor* actors, int a, int perRing, int rings, float latitude, float longitude, const SphereVolley& volley) {
  // Ring fires from Actor 1 with the fixed trailing layout values 1, 0 and 1.0. BossRing below
  // passes the same values to the boss spawner, which takes no actor index.
  SpawnRingSphere(actors, 1, RingLayout{a, perRing, rings, latitude, longitude, 1, 0, 1.0f}, volley);
}

void BossRing(Actor* actors, int a, int perRing, int rings, float latitude, float longitude,
              const SphereVolley& volley) {
  SpawnBossRingSphere(actors, RingLayout{a, perRing, rings, latitude, longitude, 1, 0, 1.0f}, volley);
}

void Meridian(Actor* actors, int a, int b, float latitude, float longitude, const SphereVolley& volley) {
  SpawnMeridianSphere(actors, 1, MeridianLayout{a, b, latitude, longitude}, volley);
}

void BossMeridian(Actor* actors, int a, int b, float latitude, float longitude, const SphereVolley& volley) {
  SpawnBossMeridianSphere(actors, MeridianLayout{a, b, latitude, longitude}, volley, 1.0f);
}

void MoveBoss(Actor* actors) { actors[1].moveTarget = BossMoveTarget(1); }

void Flash(Actor* actors, int ticks) { SpawnFlash(actors, actors[1].position, -static_cast<float>(ticks)); }

}  // namespace stage2
