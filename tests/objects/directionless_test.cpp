// Bullets that leave their spawn with no direction: which spawns mark them,
// that they are never drawn, grazed or hit, and how they leave.
#include <gtest/gtest.h>

#include <cmath>

#include "objects/actor_steering.h"
#include "objects/arena.h"
#include "objects/bullet_spawn.h"
#include "objects/bullets.h"
#include "objects/collision_arena.h"
#include "objects/enemy_defeat.h"
#include "objects/play_stage.h"
#include "objects/player_bombs.h"
#include "objects/player_shots.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace {

constexpr int kGroup = 13;  // no item group of the player

// Shooter S = (10, 0, 0) facing +z; Actor 2 stands at `target` with
// `targetVelocity`.
struct HeadingCase {
  const char* name;
  int velocityMode;
  int positionMode;
  Vector3 offset;  // P
  Vector3 vector;  // V
  Vector3 forward;
  int16_t lockTarget;
  Vector3 target;
  Vector3 targetVelocity;
  float jitter;
  bool marked;
};

// With P = (0, 5, 0) and position mode 0 the bullet starts at b = (10, 5, 0).
const HeadingCase kHeadingCases[] = {
    {"0 no forward axis", 0, 0, {0, 5, 0}, {0, 0, 7}, {0, 0, 0}, 2, {10, 0, 50}, {}, 0.0f, true},
    {"0 forward axis", 0, 0, {0, 5, 0}, {0, 0, 7}, {0, 0, 1}, 2, {10, 0, 50}, {}, 0.0f, false},
    {"1 target on the bullet", 1, 0, {0, 5, 0}, {0, 0, 7}, {0, 0, 1}, 2, {10, 5, 0}, {}, 0.0f, true},
    {"1 no lock, no forward axis", 1, 0, {0, 5, 0}, {0, 0, 7}, {0, 0, 0}, -1, {10, 0, 50}, {}, 0.0f, true},
    {"1 target ahead", 1, 0, {0, 5, 0}, {0, 0, 7}, {0, 0, 1}, 2, {10, 0, 50}, {}, 0.0f, false},
    {"2 bullet on the shooter", 2, 0, {0, 0, 0}, {0, 0, 7}, {0, 0, 1}, 2, {10, 0, 50}, {}, 0.0f, true},
    {"2 bullet off the shooter", 2, 0, {0, 5, 0}, {0, 0, 7}, {0, 0, 1}, 2, {10, 0, 50}, {}, 0.0f, false},
    {"3 no vector", 3, 0, {0, 5, 0}, {0, 0, 0}, {0, 0, 1}, 2, {10, 0, 50}, {}, 0.0f, true},
    {"3 vector below the guard", 3, 0, {0, 5, 0}, {0, 0, 1e-7f}, {0, 0, 1}, 2, {10, 0, 50}, {}, 0.0f, true},
    {"3 short vector", 3, 0, {0, 5, 0}, {0, 0, 1e-5f}, {0, 0, 1}, 2, {10, 0, 50}, {}, 0.0f, false},
    {"3 no vector, jitter", 3, 0, {0, 5, 0}, {0, 0, 0}, {0, 0, 1}, 2, {10, 0, 50}, {}, 1.0f, false},
    {"4 bullet on the vector", 4, 0, {0, 5, 0}, {10, 5, 0}, {0, 0, 1}, 2, {10, 0, 50}, {}, 0.0f, true},
    {"5 no vector", 5, 0, {0, 5, 0}, {0, 0, 0}, {0, 0, 1}, 2, {10, 0, 50}, {}, 0.0f, true},
    {"6 still target on the bullet", 6, 0, {0, 5, 0}, {0, 0, 7}, {0, 0, 1}, 2, {10, 5, 0}, {}, 0.0f, true},
    {"6 moving target on the bullet", 6, 0, {0, 5, 0}, {0, 0, 7}, {0, 0, 1}, 2, {10, 5, 0}, {1, 0, 0}, 0.0f, true},
    {"6 target ahead", 6, 0, {0, 5, 0}, {0, 0, 7}, {0, 0, 1}, 2, {10, 0, 50}, {1, 0, 0}, 0.0f, false},
    {"7 vector on the offset", 7, 0, {0, 5, 0}, {0, 5, 0}, {0, 0, 1}, 2, {10, 0, 50}, {}, 0.0f, true},
    {"8 offset on the vector", 8, 0, {0, 5, 0}, {0, 5, 0}, {0, 0, 1}, 2, {10, 0, 50}, {}, 0.0f, true},
    {"9 point on the bullet", 9, 2, {0, 5, 0}, {0, 0, 0}, {0, 0, 1}, 2, {10, 0, 50}, {}, 0.0f, true},
    {"9 point off the bullet", 9, 2, {0, 5, 0}, {0, 0, 7}, {0, 0, 1}, 2, {10, 0, 50}, {}, 0.0f, false},
};

Arena HeadingArena(const HeadingCase& c, int groupType = kGroupImages) {
  Arena arena;
  arena.SetGroup(1, kGroup, 4, groupType);
  Actor& shooter = arena.actors[1];
  shooter.position = Vector3{10, 0, 0};
  shooter.forward = c.forward;
  shooter.lockTarget = c.lockTarget;
  arena.actors[2].life = 10.0f;
  arena.actors[2].position = c.target;
  arena.actors[2].velocity = c.targetVelocity;
  return arena;
}

BulletSpawn HeadingSpawn(const HeadingCase& c) {
  BulletSpawn s{};
  s.group = kGroup;
  s.offset = c.offset;
  s.positionMode = c.positionMode;
  s.vector = c.vector;
  s.velocityMode = c.velocityMode;
  s.speed = 4.0f;
  s.jitter = c.jitter;
  s.lifetime = 1.0f;
  s.size = 1.0f;
  return s;
}

// Velocity mode 3 with no vector: outward from the bullet's own spawn point.
const HeadingCase& NoVector() {
  static const HeadingCase c{"3 no vector", 3, 0, {0, 5, 0}, {0, 0, 0}, {0, 0, 1}, 2, {10, 0, 50}, {}, 0.0f, true};
  return c;
}

// Velocity mode 2 from 5 units above the shooter: straight up.
const HeadingCase& Radial() {
  static const HeadingCase c{"2 radial", 2, 0, {0, 5, 0}, {0, 0, 7}, {0, 0, 1}, 2, {10, 0, 50}, {}, 0.0f, false};
  return c;
}

TEST(DirectionlessTest, EveryVelocityModeMarksABulletWithNoDirection) {
  for (const HeadingCase& c : kHeadingCases) {
    SCOPED_TRACE(c.name);
    Arena arena = HeadingArena(c);
    const std::uint64_t before = RandomDrawCount();
    SpawnBullet(arena.actors.data(), 1, HeadingSpawn(c));
    const Bullet& b = arena.At(1, kGroup, 0);
    EXPECT_EQ(c.marked ? 1 : 0, b.directionless);
    EXPECT_EQ(0.0f, b.age);  // the record is filled either way
    EXPECT_EQ(c.jitter > 0.0f ? 2u : 0u, RandomDrawCount() - before);
    if (c.marked) ExpectNear3(Vector3{0, 0, 0}, b.velocity, 0.0f);
    EXPECT_NEAR(c.marked ? 0.0f : 4.0f, Length3(b.velocity), 1e-4f);
  }
}

// The group type and the motion decide whether the missing direction would
// have moved the bullet: a model beam takes it as an axis only, and a few
// motions step by something else than the spawned velocity.
TEST(DirectionlessTest, OnlyBulletsThatStepByTheirVelocityAreMarked) {
  struct Case {
    const char* name;
    int groupType;
    BulletMotion motion;
    float params[6];
    int shooter;
    bool marked;
  };
  const Case cases[] = {
      {"images", kGroupImages, &MotionConstant, {}, 1, true},
      {"long images", kGroupLongImages, &MotionConstant, {}, 1, true},
      {"image beam", kGroupImageBeams, &MotionConstant, {}, 1, true},
      {"models", kGroupModels, &MotionConstant, {}, 1, true},
      {"model beam", kGroupModelBeams, &MotionConstant, {}, 1, false},
      {"speeding up", kGroupImages, &MotionSpeedUpLinear, {0.5f}, 1, true},
      {"turning once", kGroupImages, &MotionTurnOnceAtAge, {10, 1}, 1, true},
      {"homing on an Actor", kGroupImages, &MotionHomeToTag, {}, 1, false},
      // A player bullet without a lock takes trunc(params[4]) = -1: no Actor.
      {"homing on no Actor", kGroupImages, &MotionHomeToTag, {0, 0, 0, 0, -1}, 0, true},
      {"orbit from the first tick", kGroupImages, &MotionOrbitOrigin, {0.1f, 30, 2}, 1, false},
      {"orbit that is over", kGroupImages, &MotionOrbitOrigin, {0.1f, 0.5f, 2}, 1, true},
      {"stopped on its first tick", kGroupImages, &MotionStopThenRandom, {1, 20, 3}, 1, false},
      {"stopped later", kGroupImages, &MotionStopThenRandom, {10, 20, 3}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena arena = HeadingArena(NoVector(), c.groupType);
    arena.SetGroup(0, kGroup, 4, c.groupType);
    arena.actors[0].position = Vector3{10, 0, 0};
    BulletSpawn s = HeadingSpawn(NoVector());
    s.motion = c.motion;
    for (int k = 0; k < 6; ++k) s.params[k] = c.params[k];
    SpawnBullet(arena.actors.data(), c.shooter, s);
    const Bullet& b = arena.At(c.shooter, kGroup, 0);
    EXPECT_EQ(c.marked ? 1 : 0, b.directionless);
    if (c.groupType == kGroupModelBeams) {
      EXPECT_EQ(4.0f, b.velocity.x);  // its angular speed
    }
  }
}

// A model beam revolves about the axis (p3, p4, p5) through (p0, p1, p2)
// at its spawn speed. Turned about an axis with no length it is marked at
// its first turn (the tick after its spawn, when its motion first gives it
// its step) and from then on is never listed; it stays where it stood, with
// finite numbers. Spawned from S = (10, 0, 0), 5 units above it.
TEST(DirectionlessTest, AModelBeamTurnedAboutNoAxisIsMarkedAtItsFirstTurn) {
  struct Case {
    const char* name;
    Vector3 axis;
    float speed;
    bool marked;
  };
  const Case cases[] = {
      {"no axis", {0, 0, 0}, kPi / 300.0f, true},
      {"no axis, turning back", {0, 0, 0}, -kPi / 300.0f, true},
      {"axis below the guard", {1e-7f, 0, 0}, kPi / 300.0f, true},
      {"short axis", {1e-5f, 0, 0}, kPi / 300.0f, false},
      {"axis", {0, 0, 1}, kPi / 300.0f, false},
      {"no axis, standing still", {0, 0, 0}, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena arena = HeadingArena(Radial(), kGroupModelBeams);
    BulletSpawn s = HeadingSpawn(Radial());
    s.speed = c.speed;
    s.lifetime = -80.0f;
    s.params[3] = c.axis.x;
    s.params[4] = c.axis.y;
    s.params[5] = c.axis.z;
    SpawnBullet(arena.actors.data(), 1, s);
    const Bullet& beam = arena.At(1, kGroup, 0);
    for (int tick = 0; tick < 4; ++tick) {
      arena.drawList->count = 0;
      if (tick == 0) {
        arena.Update();  // the spawn's frame: no step yet
      } else {
        arena.Tick();
      }
      const bool gone = c.marked && tick >= 1;
      EXPECT_EQ(gone ? 1 : 0, beam.directionless) << "tick " << tick;
      bool listed = false;
      for (int e = 0; e < arena.drawList->count; ++e) listed = listed || arena.drawList->entries[e].record == &beam;
      EXPECT_EQ(!gone, listed) << "tick " << tick;
      EXPECT_TRUE(IsFinite3(beam.position)) << "tick " << tick;
      if (c.marked) ExpectNear3(Vector3{10, 5, 0}, beam.position, 0.0f);
    }
    if (!c.marked && c.speed != 0.0f && c.axis.z == 1.0f) {
      // Three turns by pi/300 about +z through the origin.
      const float a = 3.0f * kPi / 300.0f;
      ExpectNear3(Vector3{10 * std::cos(a) - 5 * std::sin(a), 10 * std::sin(a) + 5 * std::cos(a), 0}, beam.position,
                  1e-3f);
    }
  }
}

TEST(DirectionlessTest, AChainedBulletTakesItsLeadersMarker) {
  Arena arena = HeadingArena(NoVector());
  Actor* actors = arena.actors.data();
  SpawnBullet(actors, 1, HeadingSpawn(NoVector()));  // leader without a direction
  BulletSpawn follower = HeadingSpawn(Radial());     // radial, with a direction
  follower.motion = &MotionFollowPrevious;
  SpawnBullet(actors, 1, follower);
  EXPECT_EQ(1, arena.At(1, kGroup, 1).directionless);

  BulletSpawn leader = HeadingSpawn(Radial());
  SpawnBullet(actors, 1, leader);  // record 2, with a direction
  BulletSpawn still = HeadingSpawn(NoVector());
  still.motion = &MotionFollowPrevious;
  SpawnBullet(actors, 1, still);
  EXPECT_EQ(0, arena.At(1, kGroup, 3).directionless);
}

TEST(DirectionlessTest, AReusedRecordTakesTheNewBulletsMarker) {
  Arena arena = HeadingArena(NoVector());
  SpawnBullet(arena.actors.data(), 1, HeadingSpawn(NoVector()));
  Bullet& b = arena.At(1, kGroup, 0);
  ASSERT_EQ(1, b.directionless);
  FreeBullet(b, kGroupImages);
  SpawnBullet(arena.actors.data(), 1, HeadingSpawn(Radial()));
  EXPECT_EQ(0.0f, b.age);
  EXPECT_EQ(0, b.directionless);
}

// A bullet without a direction next to one with, both in view, for as long
// as they live; the always-listed motions and groups included.
TEST(DirectionlessTest, NeverInTheDrawList) {
  struct Case {
    const char* name;
    int groupType;
    BulletMotion motion;
  };
  const Case cases[] = {
      {"images", kGroupImages, &MotionConstant},
      {"image beam", kGroupImageBeams, &MotionConstant},
      {"models", kGroupModels, &MotionConstant},
      {"always listed motion", kGroupImages, &MotionSetZSpeedAtAge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena arena = HeadingArena(NoVector(), c.groupType);
    arena.actors[1].position = Vector3{0, 0, 0};
    BulletSpawn s = HeadingSpawn(NoVector());
    s.motion = c.motion;
    s.params[1] = 1000.0f;  // MotionSetZSpeedAtAge keeps its velocity
    SpawnBullet(arena.actors.data(), 1, s);
    s.vector = Vector3{0, 0, 7};  // this one flies toward the camera
    SpawnBullet(arena.actors.data(), 1, s);
    const Bullet* still = &arena.At(1, kGroup, 0);
    const Bullet* flying = &arena.At(1, kGroup, 1);
    ASSERT_EQ(1, still->directionless);
    ASSERT_EQ(0, flying->directionless);
    for (int tick = 0; tick < 5; ++tick) {
      arena.drawList->count = 0;
      if (tick == 0) {
        arena.Update();  // the spawn's frame
      } else {
        arena.Tick();
      }
      bool stillListed = false;
      bool flyingListed = false;
      for (int e = 0; e < arena.drawList->count; ++e) {
        stillListed = stillListed || arena.drawList->entries[e].record == still;
        flyingListed = flyingListed || arena.drawList->entries[e].record == flying;
      }
      EXPECT_FALSE(stillListed) << "tick " << tick;
      EXPECT_TRUE(flyingListed) << "tick " << tick;
    }
  }
}

// On the player: a bullet without a direction neither hits nor grazes, and
// a player's item without one is not picked up.
TEST(DirectionlessTest, NeverHitsGrazesOrIsPickedUp) {
  for (const bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "without a direction" : "with a direction");
    {
      CollisionArena arena;
      arena.Put(1, 0, 0, Vector3{0, 0, 0}).directionless = marked ? 1 : 0;
      CollisionPass(arena.sounds, arena.work, *arena.state, arena.actors.data());
      EXPECT_EQ(marked ? kPlayerStateNormal : 1, arena.actors[0].role) << "hit";
    }
    {
      CollisionArena arena;
      arena.state->sectionFrame = 3;                                         // a graze frame
      arena.Put(1, 0, 0, Vector3{0, 0, 14}).directionless = marked ? 1 : 0;  // beyond 6, within 6 + 12
      CollisionPass(arena.sounds, arena.work, *arena.state, arena.actors.data());
      EXPECT_EQ(marked ? 0 : 1, arena.state->graze);
      EXPECT_EQ(marked ? 0 : 1, arena.Live(0, 3)) << "graze spark";
    }
    {
      CollisionArena arena;
      Bullet& item = arena.Put(0, kScoreItemGroup, 0, Vector3{0, 0, 1});
      item.params[1] = 1000.0f;
      item.directionless = marked ? 1 : 0;
      CollisionPass(arena.sounds, arena.work, *arena.state, arena.actors.data());
      EXPECT_EQ(marked ? 0 : 1000, arena.state->score);
      EXPECT_EQ(marked, IsBulletLive(item));
    }
  }
}

// Two live boss bullets, record 0 without a direction and record 1 with one.
void PutPair(CollisionArena& arena, int group, Vector3 at) {
  arena.Put(1, group, 0, at).directionless = 1;
  arena.Put(1, group, 1, at);
}

// Record 2: a bullet without a direction on its first aged tick, still at
// its spawn point for the passes before the actor update.
void PutFirstTick(CollisionArena& arena, int group, Vector3 at) { arena.Put(1, group, 2, at, 1.0f).directionless = 1; }

TEST(DirectionlessTest, LeavesAtItsLifeLimitAsItsVolleyDoes) {
  CollisionArena arena;
  PutPair(arena, 0, Vector3{0, 0, -50});
  for (int r = 0; r < 2; ++r) {
    arena.At(1, 0, r).age = 0.0f;
    arena.At(1, 0, r).lifeLimit = 3.0f;
  }
  for (int tick = 1; tick <= 4; ++tick) {
    AgeAndMoveBullets(*arena.state, arena.actors.data(), arena.motionClock);
    EXPECT_EQ(tick <= 3 ? 2 : 0, arena.Live(1, 0)) << "tick " << tick;
  }
}

TEST(DirectionlessTest, TheMissClearsIt) {
  CollisionArena arena;
  PutPair(arena, 0, Vector3{0, 0, -50});
  ClearBossBulletsOnMiss(arena.actors.data(), KeptGroups{});
  EXPECT_EQ(0, arena.Live(1, 0));
}

// The cancel frees all three and counts each toward its bonus (200 + 201 +
// 202), but the bullet without a direction past its first tick yields no
// item; neither does it in a conversion.
TEST(DirectionlessTest, CancelAndConversionFreeItWithoutAnItem) {
  {
    CollisionArena arena;
    arena.state->section = kSectionBoss;
    PutPair(arena, 0, Vector3{0, 0, -50});
    PutFirstTick(arena, 0, Vector3{0, 0, -40});
    EXPECT_EQ(603, BulletCancel(arena.actors.data(), *arena.state, 12, 0));
    EXPECT_EQ(0, arena.Live(1, 0));
    EXPECT_EQ(2, arena.Live(0, kScoreItemGroup));
    ExpectNear3(Vector3{0, 0, -50}, arena.At(0, kScoreItemGroup, 0).position);
    ExpectNear3(Vector3{0, 0, -40}, arena.At(0, kScoreItemGroup, 1).position);
  }
  {
    CollisionArena arena;
    PutPair(arena, 0, Vector3{0, 0, -50});
    PutFirstTick(arena, 0, Vector3{0, 0, -40});
    ConvertAllEnemyBullets(arena.actors.data(), nullptr, *arena.state);
    EXPECT_EQ(0, arena.Live(1, 0));
    EXPECT_EQ(2, arena.Live(0, kScoreItemGroup));
  }
}

// A bomb reaches bullets by where they are; a bullet without a direction is
// nowhere it could reach, so it stays while its neighbour becomes an item.
TEST(DirectionlessTest, ABombLeavesIt) {
  PlayStage stage(2);
  stage.state->bombOrigin = Vector3{0, 0, 0};
  // Record 0 without a direction, 1 with one, 2 without one on its first tick.
  for (int r = 0; r < 3; ++r) {
    Bullet& b = stage.actors[1].groupBullets[1][r];
    b.position = Vector3{0, 0, 0};
    b.age = r == 2 ? 1.0f : 5.0f;
    b.lifeLimit = kUnlimitedLife;
    b.directionless = r == 1 ? 0 : 1;
  }
  // The star shell's band at t = 1 reaches everything within 34 units.
  stage.player().role = kPlayerStateBomb;
  stage.player().timer = 0.0f;
  stage.state->bombBannerTimer = 1;
  stage.state->shotFlag = 0;
  PlayerShotAndBomb(stage.camera, stage.sprites, *stage.state, stage.sounds, stage.config, stage.a(), KeptGroups{});
  EXPECT_TRUE(IsBulletLive(stage.actors[1].groupBullets[1][0]));
  EXPECT_FALSE(IsBulletLive(stage.actors[1].groupBullets[1][1]));
  EXPECT_FALSE(IsBulletLive(stage.actors[1].groupBullets[1][2]));
  int items = 0;
  for (int r = 0; r < stage.player().groupCapacity[kScoreItemGroup]; ++r) {
    items += IsBulletLive(stage.player().groupBullets[kScoreItemGroup][r]) ? 1 : 0;
  }
  EXPECT_EQ(2, items);
}

// Far outside the box: the bullet with a direction is removed, and so is
// one without on its first tick, at its spawn point; past that a bullet
// without a direction stays (it neither leaves nor bounces).
TEST(DirectionlessTest, TheBoxNeitherRemovesNorBouncesIt) {
  CollisionArena arena;
  PutPair(arena, 0, Vector3{1000, 0, 0});
  PutFirstTick(arena, 0, Vector3{1000, 0, 0});
  KeepBulletsInBox(arena.actors.data(), *arena.state, Vector3{150, 150, 175});
  EXPECT_TRUE(IsBulletLive(arena.At(1, 0, 0)));
  EXPECT_FALSE(IsBulletLive(arena.At(1, 0, 1)));
  EXPECT_FALSE(IsBulletLive(arena.At(1, 0, 2)));

  PutPair(arena, 1, Vector3{200, 0, 0});
  for (int r = 0; r < 2; ++r) {
    arena.At(1, 1, r).velocity = Vector3{3, 0, 0};
    arena.At(1, 1, r).params[5] = -20001.0f;  // a bouncing bullet at its first reflection
  }
  KeepBulletsInBox(arena.actors.data(), *arena.state, Vector3{150, 150, 175});
  EXPECT_EQ(-3.0f, arena.At(1, 1, 1).velocity.x);
  EXPECT_EQ(3.0f, arena.At(1, 1, 0).velocity.x);
  EXPECT_EQ(-20001.0f, arena.At(1, 1, 0).params[5]);
}

}  // namespace
