/*
 * Lays bullets on a sphere around the volley's offset: SpawnRings fires rings of latitude,
 * SpawnMeridians fires bullets along meridians, and the public spawners choose the shooter,
 * position mode, meridian count and pole bullets. SpawnFor builds each bullet from the shared
 * SphereVolley plus its own angles, speed and look. DrawSpeed runs just before each SpawnBullet,
 * so the order of the loops fixes the order of the random draws.
 */
#include "objects/sphere_patterns.h"

#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace {

// One roll scales the spread: base 2, spread 1 and a roll of 50 give 2.5.
float DrawSpeed(const SphereVolley& v) {
  const int roll = RandomUpTo(100);
  return v.baseSpeed + static_cast<float>(roll) * v.spread / 100.0f;
}

BulletSpawn SpawnFor(const SphereVolley& v, int positionMode, Vector3 offset, const float (&angles)[3], float speed,
                     uint8_t additive, float size) {
  BulletSpawn s{};
  s.group = v.group;
  s.offset = offset;
  s.positionMode = positionMode;
  s.distance = v.distance;
  s.axes = v.axes;
  for (int k = 0; k < 3; ++k) s.angles[k] = angles[k];
  s.vector = v.vector;
  s.velocityMode = v.velocityMode;
  s.speed = speed;
  s.jitter = v.jitter;
  s.lifetime = v.lifetime;
  for (int k = 0; k < 6; ++k) s.params[k] = v.params[k];
  s.motion = v.motion;
  s.additive = additive;
  s.subtractive = 0;
  s.size = size;
  return s;
}

// The rings shared by both ring spawners; leaves the angles as the last ring
// left them.
void SpawnRings(Actor* actors, int shooter, int positionMode, const RingLayout& l, const SphereVolley& v,
                float (&angles)[3]) {
  // latitudeSteps 8 and rings 3 give i = 3, 2, 1, at latitudes 3pi/8, pi/4 and pi/8 plus the
  // offset.
  const int h = l.latitudeSteps / 2;
  // A count of 0 or less spawns no rings and keeps perRing out of the divisions below.
  if (l.perRing <= 0) return;
  for (int i = h - 1; i >= h - l.rings; --i) {
    const float latitude = kPi * static_cast<float>(i) / static_cast<float>(l.latitudeSteps) + l.latitudeOffset;
    // i % 2 keeps the sign of i: ring -1 is turned the other way.
    const float ringOffset = kPi * static_cast<float>(i % 2) / static_cast<float>(l.perRing);
    for (int j = 0; j < l.perRing; ++j) {
      angles[0] = latitude;
      angles[1] = kPi / 2.0f;
      // The spacing is 2pi / perRing, so the ring offset is half a spacing.
      angles[2] = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(l.perRing) + ringOffset + l.longitudeOffset;
      const float speed = DrawSpeed(v);
      SpawnBullet(actors, shooter, SpawnFor(v, positionMode, v.offset, angles, speed, l.additive, l.size));
    }
  }
}

void SpawnMeridians(Actor* actors, int shooter, int meridianCount, const MeridianLayout& l, const SphereVolley& v,
                    float size) {
  float angles[3] = {0.0f, 0.0f, 0.0f};
  for (int k = 0; k < meridianCount; ++k) {
    for (int i = 1; i <= l.latitudeSteps - 1; ++i) {
      // latitudeSteps 4 with 2 meridians gives i = 1, 2, 3 on meridian 0 and i = 1, 2 on meridian
      // 1, five bullets in all.
      if (i == l.latitudeSteps - 1 && k % 2 == 1) continue;
      angles[0] = kPi * static_cast<float>(i) / static_cast<float>(l.latitudeSteps) + l.latitudeOffset;
      angles[1] = kPi * static_cast<float>(k) / static_cast<float>(l.meridians) + l.longitudeOffset;
      angles[2] = 0.0f;
      const float speed = DrawSpeed(v);
      SpawnBullet(actors, shooter, SpawnFor(v, kPositionRotated, v.offset, angles, speed, 0, size));
    }
  }
}

}  // namespace

void SpawnRingSphere(Actor* actors, int shooter, const RingLayout& l, const SphereVolley& v) {
  float angles[3] = {0.0f, kPi / 2.0f, 0.0f};
  SpawnRings(actors, shooter, kPositionRotated, l, v, angles);
  // The pole reuses the angles the last ring left (the initial ones if no ring ran) and sits along
  // the first axis row at the volley distance.
  if (l.poles == 0) return;
  const Vector3 axis0 = v.axes.row[0];
  float speed = DrawSpeed(v);
  SpawnBullet(actors, shooter,
              SpawnFor(v, kPositionOffset, v.offset + axis0 * v.distance, angles, speed, l.additive, l.size));
  // The second pole fires only when the rings cover every index: latitudeSteps 8 with rings 7 runs
  // i = 3 down to -3.
  if (l.latitudeSteps - 1 == l.rings) {
    speed = DrawSpeed(v);
    SpawnBullet(actors, shooter,
                SpawnFor(v, kPositionOffset, v.offset - axis0 * v.distance, angles, speed, l.additive, l.size));
  }
}

void SpawnBossRingSphere(Actor* actors, const RingLayout& l, const SphereVolley& v) {
  float angles[3] = {0.0f, kPi / 2.0f, 0.0f};
  SpawnRings(actors, 1, kPositionRotated3, l, v, angles);
  // Here the poles stay at the volley offset and get latitudes of plus and minus pi/2 instead.
  if (l.poles == 0) return;
  const float north[3] = {kPi / 2.0f, kPi / 2.0f, 0.0f};
  float speed = DrawSpeed(v);
  SpawnBullet(actors, 1, SpawnFor(v, kPositionRotated3, v.offset, north, speed, l.additive, l.size));
  if (l.latitudeSteps - 1 == l.rings) {
    const float south[3] = {-kPi / 2.0f, kPi / 2.0f, 0.0f};
    speed = DrawSpeed(v);
    SpawnBullet(actors, 1, SpawnFor(v, kPositionRotated3, v.offset, south, speed, l.additive, l.size));
  }
}

void SpawnMeridianSphere(Actor* actors, int shooter, const MeridianLayout& l, const SphereVolley& v) {
  SpawnMeridians(actors, shooter, l.meridians, l, v, 1.0f);
}

void SpawnBossMeridianSphere(Actor* actors, const MeridianLayout& l, const SphereVolley& v, float size) {
  SpawnMeridians(actors, 1, 2 * l.meridians, l, v, size);
}
