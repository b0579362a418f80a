#include "objects/bullets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "objects/arena.h"
#include "objects/behaviour_driver.h"
#include "objects/bullet_live_range.h"
#include "objects/test_support.h"
#include "platform/kit_model.h"

namespace {

struct OrientCase {
  Vector3 step;
  Vector3 forward;
  Vector3 up;
};

// forward = step / |step|; up = unit(1, 1, -(fx + fy) / fz) when |fz| > 0.001,
// else (0, 0, 1) when |fy| > 0.001, else (0, 1, 0).
// (3, 0, 4): forward (0.6, 0, 0.8); up (1, 1, -0.75) / 1.6007810.
// (0, 0, -5): forward (0, 0, -1); up (1, 1, 0) / 1.4142136.
const OrientCase kOrientCases[] = {
    {{3.0f, 0.0f, 4.0f}, {0.6f, 0.0f, 0.8f}, {0.6246950f, 0.6246950f, -0.4685213f}},
    {{0.0f, 2.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {{0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, -1.0f}, {0.7071068f, 0.7071068f, 0.0f}},
    {{-2.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
};

// Each step in turn, then each again with forward and up scribbled over in
// between (as a script may do): the axes always follow the step, whether
// they are worked out or copied from the last time.
TEST(OrientAlongStep, AxesFollowTheStepWhetherWorkedOutOrKept) {
  Bullet b{};
  for (int pass = 0; pass < 2; ++pass) {
    for (const OrientCase& c : kOrientCases) {
      for (int repeat = 0; repeat < 2; ++repeat) {
        const std::string what = "step (" + std::to_string(c.step.x) + ", " + std::to_string(c.step.y) + ", " +
                                 std::to_string(c.step.z) + ") pass " + std::to_string(pass) + " repeat " +
                                 std::to_string(repeat);
        b.step = c.step;
        b.forward = Vector3{9.0f, 9.0f, 9.0f};
        b.up = Vector3{-9.0f, -9.0f, -9.0f};
        OrientAlongStep(b);
        ExpectNear3(c.forward, b.forward, 1e-6f, what);
        ExpectNear3(c.up, b.up, 1e-6f, what);
      }
    }
  }
}

// A step of -0 in x after one of +0 is a new step: forward.x keeps the sign
// of the step's x, as working it out gives.
TEST(OrientAlongStep, NegativeZeroIsANewStep) {
  Bullet b{};
  b.step = Vector3{0.0f, 0.0f, 5.0f};
  OrientAlongStep(b);
  EXPECT_FALSE(std::signbit(b.forward.x));
  b.step = Vector3{-0.0f, 0.0f, 5.0f};
  OrientAlongStep(b);
  EXPECT_TRUE(std::signbit(b.forward.x));
  EXPECT_EQ(1.0f, b.forward.z);
}

// Freeing sets age and life limit to -100 and hides the model of the model
// groups (types 2 and 4) only.
TEST(FreeBullet, FreesTheRecordAndHidesTheModelOfModelGroups) {
  const struct {
    int type;
    int shownAfter;
  } cases[] = {
      {kGroupImages, 1}, {kGroupLongImages, 1}, {kGroupModelBeams, 0}, {kGroupImageBeams, 1}, {kGroupModels, 0}};
  for (const auto& c : cases) {
    Bullet b{};
    b.handle = behaviour_test::TestModel();
    ASSERT_GT(b.handle, 0);
    ShowModel(b.handle, 1);
    b.age = 12.0f;
    b.lifeLimit = 300.0f;
    b.position = Vector3{1.0f, 2.0f, 3.0f};
    FreeBullet(b, c.type);
    EXPECT_EQ(-100.0f, b.age) << "type " << c.type;
    EXPECT_EQ(-100.0f, b.lifeLimit) << "type " << c.type;
    EXPECT_EQ(c.shownAfter, IsModelShown(b.handle)) << "type " << c.type;
    EXPECT_EQ(3.0f, b.position.z) << "type " << c.type;
    DestroyModel(b.handle);
  }
}

// Ages of a group of 8 whose top 2 records are known free (the walked end is
// 6). Live means an age of 0 or more.
Arena GroupWithAges() {
  Arena arena;
  arena.SetGroup(1, 5, 8);
  const float ages[8] = {-100.0f, 0.0f, 3.0f, -100.0f, -1.0f, 7.0f, 2.0f, -100.0f};
  for (int i = 0; i < 8; ++i) arena.At(1, 5, i).age = ages[i];
  arena.actors[1].groupFreeTail[5] = 2;
  return arena;
}

TEST(ForEachLiveBullet, VisitsTheLiveRecordsBelowTheEndInOrder) {
  Arena arena = GroupWithAges();
  std::vector<int> visited;
  ForEachLiveBullet(arena.actors[1], 5, [&](Bullet& b, int i) {
    EXPECT_EQ(&arena.At(1, 5, i), &b);
    visited.push_back(i);
  });
  EXPECT_EQ((std::vector<int>{1, 2, 5}), visited);
}

// A visit that fills record 7 raises the end: records 6 and 7 are visited in
// the same loop.
TEST(ForEachLiveBullet, ARecordFilledAboveTheEndIsVisitedToo) {
  Arena arena = GroupWithAges();
  Actor& owner = arena.actors[1];
  std::vector<int> visited;
  ForEachLiveBullet(owner, 5, [&](Bullet&, int i) {
    visited.push_back(i);
    if (i == 2) {
      arena.At(1, 5, 7).age = 0.0f;
      NoteRecordUsed(owner, 5, 7);
    }
  });
  EXPECT_EQ((std::vector<int>{1, 2, 5, 6, 7}), visited);
}

// Record 0 lives on (velocity (0, 0, -2)); record 1 (age 9, limit 10,
// velocity (1, 2, 3)) reaches age 10 and lives, then age 11 and is freed,
// which lowers the walked end to 1. While time is frozen nothing ages, but
// the step is still taken.
TEST(AgeAndMoveBullets, AgesStepsAndFreesPastTheLifeLimit) {
  Arena arena;
  arena.SetGroup(1, 3, 2);
  Bullet& a = arena.At(1, 3, 0);
  a.age = 0.0f;
  a.lifeLimit = kUnlimitedLife;
  a.velocity = Vector3{0.0f, 0.0f, -2.0f};
  Bullet& b = arena.At(1, 3, 1);
  b.age = 9.0f;
  b.lifeLimit = 10.0f;
  b.velocity = Vector3{1.0f, 2.0f, 3.0f};
  float clock = 0.0f;

  AgeAndMoveBullets(*arena.state, arena.actors.data(), clock);
  EXPECT_EQ(1.0f, a.age);
  ExpectNear3(Vector3{0.0f, 0.0f, -2.0f}, a.step, 0.0f);
  EXPECT_EQ(10.0f, b.age);
  ExpectNear3(Vector3{1.0f, 2.0f, 3.0f}, b.step, 0.0f);
  EXPECT_EQ(2, GroupLiveEnd(arena.actors[1], 3));

  AgeAndMoveBullets(*arena.state, arena.actors.data(), clock);
  EXPECT_EQ(2.0f, a.age);
  EXPECT_EQ(-100.0f, b.age);
  EXPECT_EQ(-100.0f, b.lifeLimit);
  EXPECT_EQ(1, GroupLiveEnd(arena.actors[1], 3));

  arena.state->freeze = 1;
  a.velocity = Vector3{5.0f, 0.0f, 0.0f};
  AgeAndMoveBullets(*arena.state, arena.actors.data(), clock);
  EXPECT_EQ(2.0f, a.age);
  ExpectNear3(Vector3{5.0f, 0.0f, 0.0f}, a.step, 0.0f);
}

// A model bullet in its fade (age above 10000) of a group of radius 200: at
// age 10005 (limit 10005) its scale is 2 x (10005 - 10005) / 5 = 0; at age
// 10006 it is freed with its full scale 200 / 100 = 2 back and its model
// hidden.
TEST(AgeAndMoveBullets, AFadingModelShrinksThenIsFreedAtFullScaleAndHidden) {
  Arena arena;
  arena.SetGroup(1, 9, 1, kGroupModels, 200.0f);
  Bullet& b = arena.At(1, 9, 0);
  b.handle = behaviour_test::TestModel();
  ASSERT_GT(b.handle, 0);
  ShowModel(b.handle, 1);
  b.age = 10004.0f;
  b.lifeLimit = 10005.0f;
  float clock = 0.0f;

  AgeAndMoveBullets(*arena.state, arena.actors.data(), clock);
  EXPECT_EQ(10005.0f, b.age);
  ExpectNear3(Vector3{0.0f, 0.0f, 0.0f}, ModelScale(b.handle), 0.0f);
  EXPECT_EQ(1, IsModelShown(b.handle));

  AgeAndMoveBullets(*arena.state, arena.actors.data(), clock);
  EXPECT_EQ(-100.0f, b.age);
  ExpectNear3(Vector3{2.0f, 2.0f, 2.0f}, ModelScale(b.handle), 0.0f);
  EXPECT_EQ(0, IsModelShown(b.handle));
  DestroyModel(b.handle);
}

// One live bullet in each of Actor 1's groups 0, 15 and 20 and one of the
// player's: the miss frees the boss's, but a list as the Phantasm stage's
// keeps group 20, and group 15 while the boss's role is 14. The player's
// stays; with no list every boss group goes.
TEST(ClearBossBulletsOnMiss, FreesTheBossBulletsButTheKeptGroups) {
  const struct {
    bool keptList;
    int role;
    bool kept15, kept20;
  } cases[] = {
      {true, 14, true, true},
      {true, 3, false, true},
      {false, 14, false, false},
      {false, 0, false, false},
  };
  for (const auto& c : cases) {
    Arena arena;
    arena.actors[1].role = static_cast<int16_t>(c.role);
    arena.SetGroup(0, 0, 1);
    for (int g : {0, 15, 20}) arena.SetGroup(1, g, 1);
    for (Bullet* b : {&arena.At(0, 0, 0), &arena.At(1, 0, 0), &arena.At(1, 15, 0), &arena.At(1, 20, 0)}) {
      b->age = 4.0f;
      b->lifeLimit = 100.0f;
    }
    const KeptGroup kept[] = {{20, kAnySlot}, {15, 14}};
    ClearBossBulletsOnMiss(arena.actors.data(), c.keptList ? KeptGroups{kept, 2} : KeptGroups{});
    const std::string what = std::string(c.keptList ? "kept list" : "no list") + " role " + std::to_string(c.role);
    EXPECT_EQ(4.0f, arena.At(0, 0, 0).age) << what;
    EXPECT_EQ(-100.0f, arena.At(1, 0, 0).age) << what;
    EXPECT_EQ(c.kept15 ? 4.0f : -100.0f, arena.At(1, 15, 0).age) << what;
    EXPECT_EQ(c.kept20 ? 4.0f : -100.0f, arena.At(1, 20, 0).age) << what;
    EXPECT_EQ(c.kept20 ? 100.0f : -100.0f, arena.At(1, 20, 0).lifeLimit) << what;
  }
}

}  // namespace
