/*
 * Turns a Ring or Meridian description into the kit's layout and volley structs, builds spawn axes
 * from the boss's forward and up axes, and drives the flash sprites. FireRing and FireMeridian
 * both spawn from Actor 1. FireRing fixes poles to 1, both offsets to 0 and the motion to
 * MotionConstant. FireMeridian fixes distance 10 and radial velocity but passes the caller's
 * params and motion through. Flash and FlashOff cover the same inclusive sprite range, so a
 * FlashOff clears every sprite a Flash placed.
 */
#include "scripts/stage6/stage6_common.h"

#include "core/direction_helpers.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace stage6 {

namespace {

// Inclusive bounds: fourteen sprites.
constexpr int kFirstFlash = 6;
constexpr int kLastFlash = 19;

}  // namespace

// Unlike FlatAxes, the third row repeats f instead of being zero.
AxisRows AxesAlong(const Actor& boss, Vector3 f) { return AxisRows{{f, Cross3(boss.up, f), f}}; }

AxisRows FlatAxes(const Actor& boss) { return AxisRows{{boss.forward, Cross3(boss.up, boss.forward), kZero}}; }

Vector3 Turn(Vector3 v, Vector3 axis, float angle) { return TransformDirection(v, RotationAboutAxis(axis, angle)); }

// Only the ring's counts, group, speeds, offset, distance, velocity mode and lifetime vary;
// everything else is fixed here, and the volley's params stay empty.
void FireRing(Actor* actors, const Ring& ring, const AxisRows& axes) {
  const RingLayout layout{.latitudeSteps = ring.a,
                          .perRing = ring.perRing,
                          .rings = ring.rings,
                          .latitudeOffset = 0.0f,
                          .longitudeOffset = 0.0f,
                          .poles = 1,
                          .additive = 0,
                          .size = 1.0f};
  const SphereVolley volley{.group = ring.group,
                            .offset = ring.offset,
                            .distance = ring.distance,
                            .axes = axes,
                            .vector = kZero,
                            .velocityMode = ring.velocityMode,
                            .baseSpeed = ring.baseSpeed,
                            .jitter = ring.jitter,
                            .spread = ring.spread,
                            .lifetime = ring.lifetime,
                            .params = {},
                            .motion = &MotionConstant};
  SpawnRingSphere(actors, 1, layout, volley);
}

void FireMeridian(Actor* actors, const Meridian& m, const AxisRows& axes, const float (&params)[6],
                  BulletMotion motion) {
  const MeridianLayout layout{
      .latitudeSteps = m.a, .meridians = m.b, .latitudeOffset = m.latitudeOffset, .longitudeOffset = m.longitudeOffset};
  // Distance, offset and velocity mode are fixed here, so a Meridian cannot change them; the six
  // params are copied into the volley in order.
  const SphereVolley volley{.group = m.group,
                            .offset = kZero,
                            .distance = 10.0f,
                            .axes = axes,
                            .vector = kZero,
                            .velocityMode = kVelocityRadial,
                            .baseSpeed = m.baseSpeed,
                            .jitter = m.jitter,
                            .spread = m.spread,
                            .lifetime = m.lifetime,
                            .params = {params[0], params[1], params[2], params[3], params[4], params[5]},
                            .motion = motion};
  SpawnBossMeridianSphere(actors, layout, volley, 1.0f);
}

// Sprites 6 to 19 flash at random points `radius` away from the boss.
void Flash(const Actor& boss, EffectSprite* sprites, float radius) {
  for (int k = kFirstFlash; k <= kLastFlash; ++k) {
    const int size = RandomUpTo(20) + 10;
    sprites[k].size = static_cast<int16_t>(size);
    sprites[k].position = boss.position + RandomDirection(radius);
  }
}

void FlashOff(EffectSprite* sprites) {
  for (int k = kFirstFlash; k <= kLastFlash; ++k) sprites[k].size = -1;
}

// One bullet one unit from the boss along `direction`, flying straight out.
void StraightShot(Actor* actors, Vector3 direction, float speed) {
  // With distance 0 the start point is the offset itself, so the bullet begins one unit out only
  // when direction has unit length.
  SpawnBullet(actors, 1,
              {.group = 5,
               .offset = direction,
               .positionMode = kPositionOffset,
               .distance = 0.0f,
               .axes = {},
               .angles = {0.0f, 0.0f, 0.0f},
               .vector = kZero,
               .velocityMode = kVelocityRadial,
               .speed = speed,
               .jitter = 0.0f,
               .lifetime = 10.0f,
               .params = {},
               .motion = &MotionConstant,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
}

}  // namespace stage6
