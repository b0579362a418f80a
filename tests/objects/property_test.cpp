// Ten thousand ticks of random spawns across every motion, position mode,
// velocity mode and group type: every live bullet stays finite and the
// DrawList holds only finite depths.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "objects/arena.h"
#include "objects/bullet_spawn.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace {

// With 3 spawns per tick over 10000 ticks, 30000 bullets are requested in total, into groups of 6
// records each.
constexpr int kTicks = 10000;
constexpr int kCapacity = 6;

// Parameter values a stage script might hand over: ages, angles, factors,
// axis components.
constexpr float kValues[] = {0.0f, 1.0f, -1.0f, 0.5f, 5.0f, 10.0f, 30.0f, 0.39f, -0.2f, 0.95f, 60.0f, 3.0f};

// Motions whose factor compounds every tick get factors near 1, as the
// scripts give them (a bullet may live all 10000 ticks); anything larger
// runs away by design, not by fault.
void TameCompoundingFactors(BulletMotion motion, float (&p)[6], std::mt19937& rng) {
  // Even the largest factor stays finite: 1.005 compounded 10000 times is about exp(49.9), roughly
  // 4.6e21, well below float's limit near 3.4e38.
  std::uniform_real_distribution<float> nearOne(0.9f, 1.005f);
  std::uniform_real_distribution<float> gain(0.0f, 0.01f);
  if (motion == &MotionScaleSpeedAndSize) p[0] = nearOne(rng);
  if (motion == &MotionSlowDownThenScale) p[1] = nearOne(rng);
  if (motion == &MotionPullToPoint) p[2] = gain(rng);
}

// Covers every vector field and sizeFactor. Age and params are not checked.
bool Finite(const Bullet& b) {
  return IsFinite3(b.position) && IsFinite3(b.velocity) && IsFinite3(b.step) && IsFinite3(b.forward) &&
         IsFinite3(b.up) && std::isfinite(b.sizeFactor);
}

TEST(PropertyTest, RandomSpawnsKeepEveryBulletFinite) {
  Arena arena;
  Actor* a = arena.actors.data();
  // SeedRandom seeds the game's own random source, while rng separately drives the test's choices,
  // so each run repeats the same spawns.
  SeedRandom(20261214);
  std::mt19937 rng(12345);
  auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  std::uniform_real_distribution<float> coord(-120.0f, 120.0f);

  // Actor 1 gets every group, with type g % 5 and radius 4, 5 or 6. Actor 0 gets only groups 0 to
  // 12, where type 2 becomes 0; for example, group 7 gives 7 % 5 = 2, so its type is 0.
  for (int g = 0; g < kGroupCount; ++g) arena.SetGroup(1, g, kCapacity, g % 5, 4.0f + static_cast<float>(g % 3));
  for (int g = 0; g < 13; ++g) arena.SetGroup(0, g, kCapacity, g % 5 == 2 ? 0 : g % 5, 3.0f);
  // Actors 2 to 7 are live targets at random positions, all with the same drift velocity.
  for (int i = 2; i < 8; ++i) {
    a[i].life = 10.0f;
    a[i].position = Vector3{coord(rng), coord(rng), coord(rng)};
    a[i].velocity = Vector3{0.5f, -0.25f, 0.0f};
  }
  a[1].life = 100.0f;
  a[1].lockTarget = 0;

  std::array<int, kBulletMotionCount> spawnedPerMotion{};
  int worstTick = -1;
  // Stops after the first tick that finds a non-finite bullet, so the failure is reported once
  // with its full state.
  for (int tick = 0; tick < kTicks && worstTick < 0; ++tick) {
    for (int n = 0; n < 3; ++n) {
      // Actor 0 shoots one spawn in four, and it only picks groups below 13 because only those
      // were given records.
      const int shooter = pick(4) == 0 ? 0 : 1;
      const int motionIndex = pick(kBulletMotionCount);
      BulletSpawn s{};
      s.group = pick(shooter == 0 ? 13 : kGroupCount);
      s.offset = Vector3{coord(rng), coord(rng), coord(rng)};
      s.positionMode = pick(4);
      s.distance = kValues[pick(12)];
      for (Vector3& row : s.axes.row) row = Vector3{kValues[pick(12)], kValues[pick(12)], kValues[pick(12)]};
      for (float& angle : s.angles) angle = kValues[pick(12)];
      if (pick(8) == 0) s.angles[2] = kTagIsShooterMarker;
      s.vector = Vector3{coord(rng), coord(rng), coord(rng)};
      s.velocityMode = pick(10);
      s.speed = kValues[pick(12)] * 0.2f;
      s.jitter = pick(3) == 0 ? 1.5f : 0.0f;
      // One spawn in ten gets lifetime 1. The rest get a negative value from -20 down to -219.
      s.lifetime = pick(10) == 0 ? 1.0f : -static_cast<float>(20 + pick(200));
      for (float& p : s.params) p = kValues[pick(12)];
      s.motion = kBulletMotions[motionIndex].motion;
      TameCompoundingFactors(s.motion, s.params, rng);
      s.size = 1.0f;
      SpawnBullet(a, shooter, s);
      ++spawnedPerMotion[static_cast<size_t>(motionIndex)];
    }
    // One tick in three locks actor 0 onto one of actors 2 to 7. Otherwise lockTarget is -1.
    a[0].lockTarget = static_cast<int16_t>(pick(3) == 0 ? 2 + pick(6) : -1);
    // A player that darts about: aims ahead of it meet targets too fast to catch.
    a[0].position = Vector3{coord(rng), coord(rng), coord(rng)};
    a[0].velocity = Vector3{coord(rng), coord(rng), coord(rng)} * 0.5f;
    // Freezes ticks 3000 to 3499 of every 3500: for tick 3200, 3200 / 500 = 6 and 6 % 7 = 6.
    arena.state->freeze = (tick / 500) % 7 == 6;
    arena.Tick();

    for (int actor = 0; actor < 2 && worstTick < 0; ++actor) {
      for (int g = 0; g < kGroupCount; ++g) {
        // Only records below each group's capacity are read, since the rest lie outside the array.
        for (int i = 0; i < a[actor].groupCapacity[g]; ++i) {
          const Bullet& b = a[actor].groupBullets[g][i];
          if (IsBulletLive(b) && !Finite(b)) {
            const char* name = "?";
            for (const NamedBulletMotion& m : kBulletMotions) {
              if (m.motion == b.motion) name = m.name;
            }
            ADD_FAILURE() << "tick " << tick << " actor " << actor << " group " << g << " record " << i << " " << name
                          << " age " << b.age << " params " << b.params[0] << " " << b.params[1] << " " << b.params[2]
                          << " " << b.params[3] << " " << b.params[4] << " " << b.params[5] << " position "
                          << b.position.x << " " << b.position.y << " " << b.position.z << " velocity " << b.velocity.x
                          << " " << b.velocity.y << " " << b.velocity.z << " step " << b.step.x << " " << b.step.y
                          << " " << b.step.z << " size " << b.sizeFactor;
            worstTick = tick;
          }
        }
      }
    }
    // ASSERT ends the test at the first bad depth or overfull draw list.
    for (int e = 0; e < arena.drawList->count; ++e) ASSERT_TRUE(std::isfinite(arena.drawList->entries[e].depth));
    ASSERT_LE(arena.drawList->count, kDrawListCapacity);
  }
  // Each motion must have been spawned more than 100 times, so every motion was really exercised.
  for (int m = 0; m < kBulletMotionCount; ++m) EXPECT_GT(spawnedPerMotion[static_cast<size_t>(m)], 100) << m;
}

}  // namespace
