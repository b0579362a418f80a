/*
 * Shared helpers that the stage-1 attacks use to shoot figures from the boss, actors[1].
 * FireMeridian packs a Meridian into a layout and a volley for SpawnMeridianSphere. FireLopsided
 * spawns its rings one bullet at a time through SpawnBullet and then adds one last bullet at the
 * pole. FlatAxes builds axes from the boss's facing, and RePick changes the boss's role.
 */
#include "scripts/stage1/stage1_common.h"

#include <cmath>
#include <numbers>

#include "core/direction_helpers.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace stage1 {

// Computes in double and rounds to float once, so a fraction such as 5/6 pi is not built from an
// already rounded pi.
float PiFraction(double num, double den) { return static_cast<float>(num * std::numbers::pi / den); }

AxisRows FlatAxes(const Actor& boss) {
  const Vector3 f = boss.forward;
  return AxisRows{{f, Cross3(boss.up, f), kZero}};
}

void FireMeridian(Actor* actors, const Meridian& m) {
  const MeridianLayout layout{
      .latitudeSteps = m.a, .meridians = m.b, .latitudeOffset = m.offset, .longitudeOffset = m.offset};
  const SphereVolley volley{.group = m.group,
                            .offset = kZero,
                            .distance = 10.0f,
                            .axes = m.axes,
                            .vector = kZero,
                            .velocityMode = kVelocityRadial,
                            .baseSpeed = m.baseSpeed,
                            .jitter = 0.0f,
                            .spread = 0.0f,
                            .lifetime = m.lifetime,
                            .params = {0, 0, 0, 0, 0, 0},
                            .motion = &MotionConstant};
  SpawnMeridianSphere(actors, 1, layout, volley);
}

void FireLopsided(Actor* actors, int d, const Lopsided& fig) {
  const Actor& boss = actors[1];
  const AxisRows axes = BossAxes(boss);
  BulletSpawn s{.group = fig.group,
                .offset = kZero,
                .positionMode = kPositionRotated,
                .distance = 10.0f,
                .axes = axes,
                .angles = {0.0f, kPi / 2.0f, 0.0f},
                .vector = kZero,
                .velocityMode = kVelocityRadial,
                .speed = 0.0f,
                .jitter = 0.0f,
                .lifetime = 1.0f,
                .params = {0, 0, 0, 0, 0, 0},
                .motion = fig.motion,
                .additive = 0,
                .subtractive = 0,
                .size = 1.0f};
  const int half = fig.a / 2;  // truncates: a is even for every figure
  // With a = 10 and b = 3, this gives i = 4, 3, 2 and latitudes 0.4, 0.3 and 0.2 pi.
  for (int i = half - 1; i >= half - fig.b; --i) {
    const float lat = kPi * static_cast<float>(i) / static_cast<float>(fig.a);
    // Odd rings shift by pi / n, half the bullet spacing, so neighbouring rings interleave.
    const float ringTurn = kPi * static_cast<float>(i % 2) / static_cast<float>(fig.n);
    for (int j = 0; j < fig.n; ++j) {
      const float lon0 = kTwoPi * static_cast<float>(j) / static_cast<float>(fig.n);
      s.angles[0] = lat;
      s.angles[1] = kPi / 2.0f;
      s.angles[2] = lon0 + ringTurn;
      // sigma picks which side, lon0 near 0 or near pi, is the slow one.
      s.speed = fig.speed - fig.sigma * fig.amplitude * std::cos(lat) * std::cos(lon0);
      if (fig.params != nullptr) fig.params(lat, lon0, d, s.params);
      SpawnBullet(actors, 1, s);
    }
  }
  // The pole bullet keeps the parameters of the last ring bullet.
  s.offset = boss.forward * 10.0f;
  // The pole bullet is placed 10 units along the boss's forward axis and moves at poleSpeed.
  s.positionMode = kPositionOffset;
  s.speed = fig.poleSpeed;
  SpawnBullet(actors, 1, s);
}

void RePick(Actor* actors, const int (&next)[3]) {
  // The one draw indexes next, and the new role is the slot the fight moves to.
  const int r = RandomUpTo(2);
  actors[1].role = static_cast<int16_t>(next[r]);
}

}  // namespace stage1
