/*
 * Checks SpawnBullet, which claims the lowest free record in one of a shooter's bullet groups and
 * fills it from a BulletSpawn: a position by mode, a velocity by mode with optional jitter, a life
 * limit, a tag and a leader link for chained bullets. Each test builds an Arena, sizes one group
 * with SetGroup, starts from Basic and reads the record back through At. The tests compare
 * RandomDrawCount before and after a spawn, so a change in how many numbers a path draws fails a
 * test. gLastSpawnedRef is the global through which the spawner names the record it filled, and
 * followers read it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/direction_helpers.h"
#include "objects/arena.h"
#include "objects/bullet_spawn.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace {

constexpr float kHalfPi = kPi / 2.0f;

// This is the smallest spawn the tests start from. Speed 2 makes every expected velocity
// UnitTimes(direction, 2), and lifetime 1 maps to a limit of 10000. All other fields are zero, so
// position and velocity mode are both 0.
BulletSpawn Basic(int group) {
  BulletSpawn s{};
  s.group = group;
  s.speed = 2.0f;
  s.lifetime = 1.0f;
  s.size = 1.0f;
  return s;
}

// One row of PositionModes holds the position mode, the three axis rows, the turn angle about each
// row, and the point where the bullet must start.
struct PositionCase {
  const char* name;
  int mode;
  AxisRows axes;
  float angles[3];
  Vector3 expected;
};

TEST(SpawnBulletTest, PositionModes) {
  // Shooter at (10, 20, 30), offset (1, 2, 3), distance 10.
  const PositionCase cases[] = {
      {"offset", 0, {}, {0, 0, 0}, {11, 22, 33}},
      {"absolute", 2, {}, {0, 0, 0}, {1, 2, 3}},
      // distance x row 1 = (0, 10, 0), turned a quarter about x: (0, 0, 10); row 2 zero is skipped.
      {"rotated about row 0", 1, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}}, {kHalfPi, 0, 0}, {11, 22, 43}},
      // row 0 zero is skipped; (0, 10, 0) about row 1 stays, then a quarter about z: (-10, 0, 0).
      {"rotated about row 2", 1, {{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {5.0f, 1.0f, kHalfPi}, {1, 22, 33}},
      {"mode 3 is mode 1", 3, {{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {5.0f, 1.0f, kHalfPi}, {1, 22, 33}},
      // The turns apply in row order: (0, 10, 0) about x to (0, 0, 10), then about y to (10, 0, 0).
      {"two turns in order", 1, {{{1, 0, 0}, {0, 1, 0}, {0, 1, 0}}}, {kHalfPi, 0, kHalfPi}, {21, 22, 33}},
  };
  // Each case gets a fresh arena in which actor 1 owns group 3 with four records, so the bullet
  // always lands in record 0.
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Arena arena;
    arena.SetGroup(1, 3, 4);
    arena.actors[1].position = Vector3{10, 20, 30};
    BulletSpawn s = Basic(3);
    s.offset = Vector3{1, 2, 3};
    s.positionMode = c.mode;
    s.distance = 10.0f;
    s.axes = c.axes;
    for (int k = 0; k < 3; ++k) s.angles[k] = c.angles[k];
    SpawnBullet(arena.actors.data(), 1, s);
    ExpectNear3(c.expected, arena.At(1, 3, 0).position);
  }
}

// lockTarget is set on the shooter, and modes 1 and 6 aim at the actor it names. targetVelocity
// goes to actor 2, and only the lead aim of mode 6 reacts to it. For example e = (0, -5, 50) gives
// 2525 / 20 = 126.25, whose root is 11.2361, added along x.
struct VelocityCase {
  const char* name;
  int mode;
  int16_t lockTarget;
  Vector3 targetVelocity;
  Vector3 direction;  // expected direction before normalising
};

// Shooter at S = (10, 0, 0) facing +z, offset P = (0, 5, 0) so the bullet
// starts at b = (10, 5, 0), vector V = (0, 0, 7), Actor 2 at (10, 0, 50).
const VelocityCase kVelocityCases[] = {
    {"0 forward", 0, 2, {0, 0, 0}, {0, 0, 1}},
    {"1 at lock target", 1, 2, {0, 0, 0}, {0, -5, 50}},
    {"1 without lock uses forward", 1, -1, {0, 0, 0}, {0, 0, 1}},
    {"2 radial", 2, 2, {0, 0, 0}, {0, 5, 0}},
    {"3 via point", 3, 2, {0, 0, 0}, {0, 0, -7}},
    {"4 from vector", 4, 2, {0, 0, 0}, {10, 5, -7}},
    {"5 via point inward", 5, 2, {0, 0, 0}, {0, 0, 7}},
    {"6 still target", 6, 2, {0, 0, 0}, {0, -5, 50}},
    // e = (0, -5, 50), s = sqrt(2525 / 20), d = e + (1, 0, 0) s.
    {"6 leads a moving target", 6, 2, {1, 0, 0}, {11.2361f, -5, 50}},
    {"7 vector to offset", 7, 2, {0, 0, 0}, {0, 5, -7}},
    {"8 offset to vector", 8, 2, {0, 0, 0}, {0, -5, 7}},
    {"9 toward offset plus vector", 9, 2, {0, 0, 0}, {-10, 0, 7}},
};

// The setup is shared by all velocity tests. Actor 1 stands at (10, 0, 0), faces +z and owns group
// 5 with four records of the given type. Actor 2 has life 10 and stands at (10, 0, 50), which
// lockTarget 2 points at.
Arena VelocityArena(const VelocityCase& c, int groupType) {
  Arena arena;
  arena.SetGroup(1, 5, 4, groupType);
  Actor& shooter = arena.actors[1];
  shooter.position = Vector3{10, 0, 0};
  shooter.forward = Vector3{0, 0, 1};
  shooter.lockTarget = c.lockTarget;
  arena.actors[2].life = 10.0f;
  arena.actors[2].position = Vector3{10, 0, 50};
  arena.actors[2].velocity = c.targetVelocity;
  return arena;
}

// Offset (0, 5, 0) puts the bullet at b = (10, 5, 0), and V = (0, 0, 7) is the reference vector.
// For example mode 4 expects b - V = (10, 5, -7).
BulletSpawn VelocitySpawn(int mode, float jitter) {
  BulletSpawn s = Basic(5);
  s.offset = Vector3{0, 5, 0};
  s.vector = Vector3{0, 0, 7};
  s.velocityMode = mode;
  s.jitter = jitter;
  return s;
}

TEST(SpawnBulletTest, VelocityModesWithoutJitterDrawNothing) {
  for (const VelocityCase& c : kVelocityCases) {
    SCOPED_TRACE(c.name);
    Arena arena = VelocityArena(c, kGroupImages);
    // With jitter zero no mode may draw a number, so the count must not move. The velocity is the
    // case's direction scaled to the speed 2 from Basic.
    const uint64_t before = RandomDrawCount();
    SpawnBullet(arena.actors.data(), 1, VelocitySpawn(c.mode, 0.0f));
    EXPECT_EQ(before, RandomDrawCount());
    ExpectNear3(UnitTimes(c.direction, 2.0f), arena.At(1, 5, 0).velocity);
  }
}

TEST(SpawnBulletTest, JitterDrawsTwoNumbersAndPerturbsTheReference) {
  for (const VelocityCase& c : kVelocityCases) {
    SCOPED_TRACE(c.name);
    Arena arena = VelocityArena(c, kGroupImages);
    // Seeding 1234 before taking j and again before the spawn makes the spawner's two jitter draws
    // yield this same vector of length 3.
    SeedRandom(1234);
    const Vector3 j = RandomDirection(3.0f);
    SeedRandom(1234);
    const uint64_t before = RandomDrawCount();
    SpawnBullet(arena.actors.data(), 1, VelocitySpawn(c.mode, 3.0f));
    const Vector3 got = arena.At(1, 5, 0).velocity;
    if (c.mode == 6) {
      // The lead aim takes no jitter.
      EXPECT_EQ(before, RandomDrawCount());
      ExpectNear3(UnitTimes(c.direction, 2.0f), got);
      continue;
    }
    EXPECT_EQ(before + 2, RandomDrawCount());
    // Modes whose reference point is subtracted get -J, the others +J.
    const bool minus = c.mode == 2 || c.mode == 3 || c.mode == 4 || c.mode == 8;
    const Vector3 d = minus ? c.direction - j : c.direction + j;
    ExpectNear3(UnitTimes(d, 2.0f), got);
  }
}

TEST(SpawnBulletTest, BeamGroupsGetUnitDirections) {
  for (const VelocityCase& c : kVelocityCases) {
    SCOPED_TRACE(c.name);
    // Image beams: the velocity is the unit direction (mode 6 keeps its speed).
    Arena images = VelocityArena(c, kGroupImageBeams);
    SpawnBullet(images.actors.data(), 1, VelocitySpawn(c.mode, 0.0f));
    ExpectNear3(UnitTimes(c.direction, c.mode == 6 ? 2.0f : 1.0f), images.At(1, 5, 0).velocity);

    // Model beams: the speed goes into velocity x only, the direction into forward.
    Arena beams = VelocityArena(c, kGroupModelBeams);
    // The record is filled with (9, 8, 7) first. This shows that a model beam spawn writes the
    // speed into velocity x only and leaves y and z alone.
    beams.At(1, 5, 0).velocity = Vector3{9, 8, 7};
    SpawnBullet(beams.actors.data(), 1, VelocitySpawn(c.mode, 0.0f));
    const Bullet& b = beams.At(1, 5, 0);
    EXPECT_EQ(2.0f, b.velocity.x);
    EXPECT_EQ(8.0f, b.velocity.y);
    EXPECT_EQ(7.0f, b.velocity.z);
    ExpectNear3(UnitTimes(c.direction, c.mode == 6 ? 2.0f : 1.0f), b.forward);
  }
}

// Two records are filled first. The third spawn must find no free record, draw nothing despite
// jitter 1, leave gLastSpawnedRef at the marker {7, 8, 9}, and not move either bullet to the new
// offset.
TEST(SpawnBulletTest, FullGroupSpawnsNothingAndDrawsNothing) {
  Arena arena;
  arena.SetGroup(1, 2, 2);
  Actor* actors = arena.actors.data();
  BulletSpawn s = Basic(2);
  s.jitter = 1.0f;
  SpawnBullet(actors, 1, s);
  SpawnBullet(actors, 1, s);
  EXPECT_EQ(1, gLastSpawnedRef.index);
  gLastSpawnedRef = BulletRef{7, 8, 9};
  const uint64_t before = RandomDrawCount();
  s.offset = Vector3{1, 1, 1};
  SpawnBullet(actors, 1, s);
  EXPECT_EQ(before, RandomDrawCount());
  EXPECT_EQ(7, gLastSpawnedRef.actor);
  EXPECT_EQ(9, gLastSpawnedRef.index);
  ExpectNear3(Vector3{0, 0, 0}, arena.At(1, 2, 0).position);
  ExpectNear3(Vector3{0, 0, 0}, arena.At(1, 2, 1).position);
}

// All four records are filled, then records 2 and 1 are freed with kFreedAge. The next spawn must
// take index 1 rather than 2 and reset its age to 0. Because age 0 counts as live, the spawn after
// that takes index 2.
TEST(SpawnBulletTest, TakesTheLowestFreeRecord) {
  Arena arena;
  arena.SetGroup(1, 2, 4);
  Actor* actors = arena.actors.data();
  for (int i = 0; i < 4; ++i) SpawnBullet(actors, 1, Basic(2));
  arena.At(1, 2, 2).age = kFreedAge;
  arena.At(1, 2, 1).age = kFreedAge;
  SpawnBullet(actors, 1, Basic(2));
  EXPECT_EQ(1, gLastSpawnedRef.index);
  EXPECT_EQ(0.0f, arena.At(1, 2, 1).age);
  EXPECT_LT(arena.At(1, 2, 2).age, 0.0f);
  // Age exactly 0 is in use.
  SpawnBullet(actors, 1, Basic(2));
  EXPECT_EQ(2, gLastSpawnedRef.index);
}

// The table expects a positive lifetime (1 or 0.5) to give a limit of 10000. A negative one gives
// its magnitude, so -60 gives 60, and zero gives zero.
TEST(SpawnBulletTest, LifetimeGivesTheLifeLimit) {
  const struct {
    float lifetime;
    float limit;
  } cases[] = {{1.0f, 10000.0f}, {0.5f, 10000.0f}, {-60.0f, 60.0f}, {0.0f, 0.0f}};
  for (const auto& c : cases) {
    Arena arena;
    arena.SetGroup(1, 0, 1);
    BulletSpawn s = Basic(0);
    s.lifetime = c.lifetime;
    SpawnBullet(arena.actors.data(), 1, s);
    EXPECT_EQ(c.limit, arena.At(1, 0, 0).lifeLimit) << c.lifetime;
  }
}

TEST(SpawnBulletTest, FillsTheRecord) {
  Arena arena;
  arena.SetGroup(1, 0, 1);
  Bullet& b = arena.At(1, 0, 0);
  // The preset step of (4, 4, 4) proves that spawning clears step to zero.
  b.step = Vector3{4, 4, 4};
  BulletSpawn s = Basic(0);
  for (int k = 0; k < 6; ++k) s.params[k] = static_cast<float>(k + 1);
  s.motion = &MotionFastStart;
  s.additive = 1;
  s.subtractive = 2;
  s.size = 3.5f;
  SpawnBullet(arena.actors.data(), 1, s);
  EXPECT_EQ(0.0f, b.age);
  EXPECT_EQ(&MotionFastStart, b.motion);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(static_cast<float>(k + 1), b.params[k]);
  EXPECT_EQ(1, b.flagA);
  EXPECT_EQ(2, b.flagB);
  EXPECT_EQ(3.5f, b.sizeFactor);
  ExpectNear3(Vector3{0, 0, 0}, b.step);
}

// shooterLock is the shooter's own lock and playerLock is actor 0's. angle2 goes into angles[2],
// where kTagIsShooterMarker asks for the shooter's own index as the tag. param4 goes into
// params[4], which an unlocked player shot takes as its tag: 3.7 becomes 3.
struct TagCase {
  const char* name;
  int shooter;
  int group;
  int16_t shooterLock;
  int16_t playerLock;
  float angle2;
  float param4;
  int16_t expected;
};

TEST(SpawnBulletTest, Tags) {
  const TagCase cases[] = {
      {"boss aims at the player", 1, 0, 5, -1, 0.0f, 9.0f, 0},
      {"marker: boss tags itself", 1, 0, 5, -1, kTagIsShooterMarker, 9.0f, 1},
      {"marker: player tags itself", 0, 0, 5, 5, kTagIsShooterMarker, 9.0f, 0},
      {"player item", 0, 4, -1, 7, 0.0f, 9.0f, 0},
      {"player item group 12", 0, 12, -1, 7, 0.0f, 9.0f, 0},
      {"player shot, no lock", 0, 0, -1, -1, 0.0f, 3.7f, 3},
      {"player shot, locked", 0, 0, 7, 7, 0.0f, 3.7f, 7},
      {"other shooter: its lock", 2, 0, 9, -1, 0.0f, 3.7f, 9},
  };
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.name);
    Arena arena;
    arena.SetGroup(c.shooter, c.group, 1);
    arena.actors[0].lockTarget = c.playerLock;
    // Actor 0's lock is the player's lock, so for player shooters the case's shooterLock is not
    // applied.
    if (c.shooter != 0) arena.actors[c.shooter].lockTarget = c.shooterLock;
    BulletSpawn s = Basic(c.group);
    s.angles[2] = c.angle2;
    s.params[4] = c.param4;
    SpawnBullet(arena.actors.data(), c.shooter, s);
    EXPECT_EQ(c.expected, arena.At(c.shooter, c.group, 0).tag);
  }
}

// The first spawn in group 6 leaves gLastSpawnedRef at (1, 6, 0). Each MotionFollowPrevious bullet
// then stores the previous record's actor, group and index in params[3..5]. This overwrites the
// 42, so the third bullet holds index 1.
TEST(SpawnBulletTest, ChainedBulletsRecordTheirLeader) {
  Arena arena;
  arena.SetGroup(1, 6, 4);
  Actor* actors = arena.actors.data();
  SpawnBullet(actors, 1, Basic(6));
  EXPECT_EQ(1, gLastSpawnedRef.actor);
  EXPECT_EQ(6, gLastSpawnedRef.group);
  EXPECT_EQ(0, gLastSpawnedRef.index);
  BulletSpawn s = Basic(6);
  s.motion = &MotionFollowPrevious;
  s.params[3] = 42.0f;
  SpawnBullet(actors, 1, s);
  SpawnBullet(actors, 1, s);
  const Bullet& second = arena.At(1, 6, 1);
  const Bullet& third = arena.At(1, 6, 2);
  EXPECT_EQ(1.0f, second.params[3]);
  EXPECT_EQ(6.0f, second.params[4]);
  EXPECT_EQ(0.0f, second.params[5]);
  EXPECT_EQ(1.0f, third.params[5]);
}

TEST(SpawnBulletTest, ModelGroupOrientsAlongItsVelocity) {
  Arena arena;
  // In a model group the bullet's forward must follow its velocity (+z here), and its up must be
  // the unit form of (1, 1, 0).
  arena.SetGroup(1, 4, 1, kGroupModels, 25.0f);
  BulletSpawn s = Basic(4);
  s.velocityMode = kVelocityForward;
  arena.actors[1].forward = Vector3{0, 0, 1};
  SpawnBullet(arena.actors.data(), 1, s);
  const Bullet& b = arena.At(1, 4, 0);
  ExpectNear3(Vector3{0, 0, 1}, b.forward);
  ExpectNear3(UnitTimes(Vector3{1, 1, 0}, 1.0f), b.up);
}

TEST(SpawnBulletTest, UpAxisRule) {
  // Each expected up is perpendicular, or almost so, to its forward. For example (1, 1, -2) ·
  // (0.5, 0.5, 0.5) = 0.5 + 0.5 - 1 = 0.
  ExpectNear3(UnitTimes(Vector3{1, 1, -2}, 1.0f), UpAxisForForward(Vector3{0.5f, 0.5f, 0.5f}));
  ExpectNear3(Vector3{0, 0, 1}, UpAxisForForward(Vector3{1, 0.5f, 0.0005f}));
  ExpectNear3(Vector3{0, 1, 0}, UpAxisForForward(Vector3{1, 0, 0}));
}

// Group 40, group -1 and shooter 200 must each spawn nothing. gLastSpawnedRef keeps its preset
// value, and the only valid record stays free with a negative age.
TEST(SpawnBulletTest, BadGroupOrShooterSpawnsNothing) {
  Arena arena;
  arena.SetGroup(1, 0, 2);
  gLastSpawnedRef = BulletRef{0, 0, 0};
  BulletSpawn s = Basic(40);
  SpawnBullet(arena.actors.data(), 1, s);
  s.group = -1;
  SpawnBullet(arena.actors.data(), 1, s);
  s.group = 0;
  SpawnBullet(arena.actors.data(), 200, s);
  EXPECT_EQ(0, gLastSpawnedRef.actor);
  EXPECT_LT(arena.At(1, 0, 0).age, 0.0f);
}

}  // namespace
