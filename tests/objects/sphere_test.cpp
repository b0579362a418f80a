/*
 * Checks the sphere volleys. The ring forms place bullets on latitude rings with optional poles,
 * and the meridian forms place them on meridians. Every bullet must land where BulletSpawnPosition
 * puts an equivalent single BulletSpawn. Each bullet's speed comes from one RandomUpTo(100) draw,
 * as 3 + roll * 2 / 100 with the settings of Volley. The tests count live records in actor 1's or
 * actor 0's group 3 and compare random draw counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "objects/arena.h"
#include "objects/sphere_patterns.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace {

// Uses identity axes at distance 10 with radial velocity mode 2. Base speed 3 and spread 2 set the
// speed formula the speed test checks.
SphereVolley Volley(int group) {
  SphereVolley v{};
  v.group = group;
  v.distance = 10.0f;
  v.axes = AxisRows{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  v.velocityMode = 2;
  v.baseSpeed = 3.0f;
  v.spread = 2.0f;
  v.lifetime = 1.0f;
  return v;
}

int LiveCount(Arena& arena, int actor, int group) {
  int n = 0;
  for (int i = 0; i < arena.actors[actor].groupCapacity[group]; ++i) n += IsBulletLive(arena.At(actor, group, i));
  return n;
}

// a and b feed the ring layout together with count bullets per ring. poles asks for pole bullets:
// one, or both when a - 1 equals b.
struct CountCase {
  const char* name;
  int a;
  int count;
  int b;
  int poles;
  int expected;
};

TEST(SphereTest, RingCounts) {
  const CountCase cases[] = {
      {"five rings of ten", 12, 10, 5, 0, 50},
      {"with a pole: only the first (a - 1 != b)", 12, 10, 5, 1, 51},
      {"whole sphere: both poles", 12, 4, 11, 1, 46},
      {"no rings", 12, 4, 0, 0, 0},
      {"no rings, poles", 4, 3, 0, 1, 1},
      {"six bullets: one ring and both poles", 2, 4, 1, 1, 6},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int boss = 0; boss < 2; ++boss) {
      Arena arena;
      arena.SetGroup(1, 3, 500);
      const uint64_t before = RandomDrawCount();
      // Both the player form (actor 1 given explicitly) and the boss form must give the same
      // count. They must also draw exactly one number per bullet, since no jitter is set. For
      // example a = 2, count 4, b = 1 gives 4 + 2 = 6.
      const RingLayout layout{c.a, c.count, c.b, 0.0f, 0.0f, c.poles, 0, 1.0f};
      if (boss) {
        SpawnBossRingSphere(arena.actors.data(), layout, Volley(3));
      } else {
        SpawnRingSphere(arena.actors.data(), 1, layout, Volley(3));
      }
      EXPECT_EQ(c.expected, LiveCount(arena, 1, 3));
      EXPECT_EQ(before + static_cast<uint64_t>(c.expected), RandomDrawCount());
    }
  }
}

TEST(SphereTest, MeridianCounts) {
  // a - 1 bullets on even meridians, a - 2 on odd ones.
  const struct {
    int a;
    int m;
    int half;
    int full;
  } cases[] = {{8, 8, 52, 104}, {4, 3, 8, 15}, {2, 2, 1, 2}};
  for (const auto& c : cases) {
    Arena arena;
    arena.SetGroup(1, 3, 500);
    arena.SetGroup(0, 3, 500);
    SpawnMeridianSphere(arena.actors.data(), 0, MeridianLayout{c.a, c.m, 0.0f, 0.0f}, Volley(3));
    EXPECT_EQ(c.half, LiveCount(arena, 0, 3)) << c.a << " " << c.m;
    SpawnBossMeridianSphere(arena.actors.data(), MeridianLayout{c.a, c.m, 0.0f, 0.0f}, Volley(3), 2.0f);
    EXPECT_EQ(c.full, LiveCount(arena, 1, 3)) << c.a << " " << c.m;
  }
}

TEST(SphereTest, FullGroupStillDrawsEverySpeed) {
  Arena arena;
  // Only 10 records hold a 50-bullet volley. The speed draw happens for every bullet, placed or
  // not, so the count grows by 50 plus two jitter draws per placed bullet.
  arena.SetGroup(1, 3, 10);
  SphereVolley v = Volley(3);
  v.jitter = 1.0f;
  const uint64_t before = RandomDrawCount();
  SpawnBossRingSphere(arena.actors.data(), RingLayout{12, 10, 5, 0.0f, 0.0f, 0, 0, 1.0f}, v);
  // 50 speeds; jitter only for the 10 bullets that found a record.
  EXPECT_EQ(before + 50 + 2 * 10, RandomDrawCount());
  EXPECT_EQ(10, LiveCount(arena, 1, 3));
}

TEST(SphereTest, SpeedsComeFromOneDrawEach) {
  Arena arena;
  arena.SetGroup(1, 3, 100);
  Actor& boss = arena.actors[1];
  boss.position = Vector3{0, 0, 0};
  SeedRandom(77);
  std::vector<int> rolls;
  // Records the first seven rolls from seed 77, then reseeds so the spawner sees the same sequence
  // in its draw order.
  for (int i = 0; i < 7; ++i) rolls.push_back(RandomUpTo(100));
  SeedRandom(77);
  SphereVolley v = Volley(3);
  v.velocityMode = 0;  // the boss's forward
  SpawnMeridianSphere(arena.actors.data(), 1, MeridianLayout{4, 3, 0.0f, 0.0f}, v);
  for (int i = 0; i < 7; ++i) {
    const float expected = 3.0f + static_cast<float>(rolls[static_cast<size_t>(i)]) * 2.0f / 100.0f;
    EXPECT_FLOAT_EQ(expected, arena.At(1, 3, i).velocity.z) << i;
  }
}

// The ring bullets' places follow from their angles: latitude, a quarter
// turn, longitude with half a spacing on odd rings (negative on ring -1).
TEST(SphereTest, RingAnglesAndOffsets) {
  Arena arena;
  arena.SetGroup(1, 3, 100);
  arena.actors[1].position = Vector3{5, 6, 7};
  SphereVolley v = Volley(3);
  v.offset = Vector3{1, 0, 0};
  v.axes = AxisRows{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
  const int a = 12;
  const int count = 4;
  const float c = 0.1f;
  const float d = 0.2f;
  // The layout has 11 rings (i = 5 down to -5) of 4 bullets, offsets c and d, poles on, flag 1 and
  // size 2. For example ring 3, bullet 1 has angles[0] = 3pi/12 + 0.1 and angles[2] = pi/2 + pi/4
  // + 0.2.
  SpawnBossRingSphere(arena.actors.data(), RingLayout{a, count, 11, c, d, 1, 1, 2.0f}, v);
  int k = 0;
  for (int i = 5; i >= -5; --i) {
    for (int j = 0; j < count; ++j, ++k) {
      BulletSpawn s{};
      s.offset = v.offset;
      s.positionMode = 3;
      s.distance = v.distance;
      s.axes = v.axes;
      s.angles[0] = kPi * static_cast<float>(i) / a + c;
      s.angles[1] = kPi / 2.0f;
      const float o = kPi * static_cast<float>(i % 2) / count;
      s.angles[2] = 2.0f * kPi * static_cast<float>(j) / count + o + d;
      SCOPED_TRACE(k);
      ExpectNear3(BulletSpawnPosition(arena.actors[1], s), arena.At(1, 3, k).position);
      EXPECT_EQ(1, arena.At(1, 3, k).flagA);
      EXPECT_EQ(2.0f, arena.At(1, 3, k).sizeFactor);
    }
  }
  // The poles: angles (pi/2, pi/2, 0) and (-pi/2, pi/2, 0).
  for (int pole = 0; pole < 2; ++pole) {
    BulletSpawn s{};
    s.offset = v.offset;
    s.positionMode = 3;
    s.distance = v.distance;
    s.axes = v.axes;
    s.angles[0] = pole == 0 ? kPi / 2.0f : -kPi / 2.0f;
    s.angles[1] = kPi / 2.0f;
    ExpectNear3(BulletSpawnPosition(arena.actors[1], s), arena.At(1, 3, k + pole).position);
  }
  // The two poles end the volley, so the record after them must still be free: 44 + 2 bullets in
  // total.
  EXPECT_LT(arena.At(1, 3, k + 2).age, 0.0f);
}

TEST(SphereTest, PlayerRingPolesUseTheFirstAxis) {
  Arena arena;
  arena.SetGroup(0, 3, 100);
  arena.actors[0].position = Vector3{0, 0, 100};
  SphereVolley v = Volley(3);
  v.offset = Vector3{0, 1, 0};
  v.axes = AxisRows{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
  // Here a - 1 = b, so both poles are placed, along row 0 (0, 0, 1) at ±10 from P = (0, 1, 100).
  SpawnRingSphere(arena.actors.data(), 0, RingLayout{4, 2, 3, 0.0f, 0.0f, 1, 0, 1.0f}, v);
  // 3 rings of 2, then the poles at P + 10 row 0 and P - 10 row 0 (a - 1 = b).
  ExpectNear3(Vector3{0, 1, 110}, arena.At(0, 3, 6).position);
  ExpectNear3(Vector3{0, 1, 90}, arena.At(0, 3, 7).position);
}

TEST(SphereTest, MeridianAngles) {
  Arena arena;
  arena.SetGroup(1, 3, 100);
  SphereVolley v = Volley(3);
  v.axes = AxisRows{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
  SpawnBossMeridianSphere(arena.actors.data(), MeridianLayout{4, 2, 0.3f, 0.4f}, v, 1.0f);
  int n = 0;
  for (int k = 0; k < 4; ++k) {
    for (int i = 1; i <= 3; ++i) {
      // Odd meridians skip their last latitude. For example k = 1, i = 2 has angles (pi/2 + 0.3,
      // pi/2 + 0.4).
      if (i == 3 && k % 2 == 1) continue;
      BulletSpawn s{};
      s.positionMode = 1;
      s.distance = v.distance;
      s.axes = v.axes;
      s.angles[0] = kPi * static_cast<float>(i) / 4.0f + 0.3f;
      s.angles[1] = kPi * static_cast<float>(k) / 2.0f + 0.4f;
      SCOPED_TRACE(n);
      ExpectNear3(BulletSpawnPosition(arena.actors[1], s), arena.At(1, 3, n).position);
      ++n;
    }
  }
  // There are 3 + 2 + 3 + 2 bullets, and the next record must be free.
  EXPECT_EQ(10, n);
  EXPECT_LT(arena.At(1, 3, n).age, 0.0f);
}

}  // namespace
