#include "objects/actor_steering.h"

#include <gtest/gtest.h>

#include <cmath>

#include "objects/bullet_motions.h"
#include "objects/play_stage.h"
#include "platform/kit_math.h"

namespace {

void ExpectNear3(Vector3 want, Vector3 got, float tolerance = 1e-5f) {
  EXPECT_NEAR(want.x, got.x, tolerance);
  EXPECT_NEAR(want.y, got.y, tolerance);
  EXPECT_NEAR(want.z, got.z, tolerance);
}

// An Actor with the player's starting axes: forward (0, 0, -1), up (0, 1, 0),
// so right = up x forward = (-1, 0, 0).
Actor AxesActor() {
  Actor a{};
  a.forward = Vector3{0, 0, -1};
  a.up = Vector3{0, 1, 0};
  return a;
}

TEST(ActorSteeringTest, ForceFromEveryMotionCodeAndItsLimit) {
  const Vector3 forward{0, 0, -1};
  const Vector3 up{0, 1, 0};
  const Vector3 right{-1, 0, 0};
  // For each of the 27 codes, the expected force adds an axis for part 0, subtracts it for part 2
  // and leaves it out for part 1, counting how many axes move.
  for (int code = 0; code < 27; ++code) {
    Actor a = AxesActor();
    a.motionCode = static_cast<int16_t>(code);
    AddMotionForce(a);
    const int parts[3] = {ForwardPart(code), VerticalPart(code), SidePart(code)};
    const Vector3 axes[3] = {forward, up, right};
    Vector3 want{0, 0, 0};
    int moving = 0;
    for (int k = 0; k < 3; ++k) {
      if (parts[k] == 0) want = want + axes[k];
      if (parts[k] == 2) want = want - axes[k];
      if (parts[k] != 1) ++moving;
    }
    ExpectNear3(want, a.force);
    LimitForce(a);
    // One axis keeps length 1; two and three axes (squared lengths 2 and 3)
    // both get 0.5776, never 0.7071.
    const float factor = moving >= 2 ? 0.5776f : 1.0f;
    ExpectNear3(want * factor, a.force);
  }
}

TEST(ActorSteeringTest, ForceLimitBands) {
  const struct {
    float x;
    float factor;
  } cases[] = {{1.0f, 1.0f}, {1.04f, 1.0f}, {1.05f, 0.7071f}, {1.2f, 0.7071f}, {1.22f, 0.7071f}, {1.23f, 0.5776f}};
  for (const auto& c : cases) {
    Actor a{};
    a.force = Vector3{c.x, 0, 0};
    LimitForce(a);
    EXPECT_FLOAT_EQ(c.x * c.factor, a.force.x) << c.x;
  }
}

TEST(ActorSteeringTest, MoveTargetCodes) {
  const struct {
    Vector3 offset;
    int code;
  } cases[] = {
      {{0, 0, -30}, 4},     // ahead: forward
      {{0, 0, 30}, 22},     // behind: back
      {{0, 30, 0}, 10},     // above: up
      {{0, -30, 0}, 16},    // below: down
      {{-30, 0, 0}, 12},    // right of an Actor facing -z
      {{30, 0, 0}, 14},     // left
      {{-30, 30, -30}, 0},  // ahead, above, right
      {{20, 0, 12}, 23},    // back and left
      {{20, 0, 10}, 13},    // exactly sqrt(500) away: no code
      {{22, 0, 0}, 13},     // within sqrt(500): no code
      {{0, 0, 0}, 13},
  };
  // The expected codes fit code = 9 * forward + 3 * vertical + side, where each part is 0 for the
  // positive axis, 1 for none and 2 for the negative. For example, back and left is 18 + 3 + 2 =
  // 23. Any offset with squared length 500 or less, such as 20² + 10² = 500, gives 13.
  for (const auto& c : cases) {
    Actor a = AxesActor();
    a.position = Vector3{5, 5, 5};
    EXPECT_EQ(c.code, MoveTargetCode(a, a.position + c.offset)) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
  }
}

TEST(ActorSteeringTest, MoveTargetCodesSelectTheirSlots) {
  PlayStage stage;
  Actor* a = stage.a();
  stage.player().moveTarget = Vector3{0, 0, 100};                         // ahead of the player
  stage.PlaceEnemy(2, Vector3{0, 0, 0}).moveTarget = Vector3{0, 0, 100};  // behind (it faces +z): ahead
  stage.PlaceEnemy(3, Vector3{0, 0, 0}).moveTarget = Vector3{0, 0, 100};
  a[3].behaviourNumber = 5;  // a routine steers itself
  stage.PlaceEnemy(4, Vector3{0, 0, 0}).moveTarget = Vector3{0, 0, 100};
  a[4].life = 0.0f;  // free slot
  stage.PlaceEnemy(5, Vector3{0, 0, 0}).moveTarget = Vector3{0, 0, 100};
  a[5].behaviourNumber = 32;

  gTutorialLevel = 7;  // outside the tutorial the player is steered by its input only
  SetMoveTargetCodes(a);
  EXPECT_EQ(13, a[0].motionCode);
  EXPECT_EQ(4, a[2].motionCode);
  EXPECT_EQ(13, a[3].motionCode);
  EXPECT_EQ(13, a[4].motionCode);
  EXPECT_EQ(4, a[5].motionCode);
  gTutorialLevel = 0;
  SetMoveTargetCodes(a);
  EXPECT_EQ(4, a[0].motionCode);
  // gTutorialLevel is global, so it is set back for the tests that follow.
  gTutorialLevel = kTutorialLevelAll;
}

TEST(ActorSteeringTest, BlendTargetsTiltAndWeights) {
  const struct {
    int code;
    float side, forward;
  } targets[] = {{4, 0, 1.0f}, {1, 0, 1.0f},   {7, 0, 1.0f},  {22, 0, -1.0f}, {25, 0, -1.0f},
                 {3, 0, 0.5f}, {21, 0, -0.5f}, {12, 0.5f, 0}, {14, -0.5f, 0}, {13, 0, 0},
                 {9, 0.5f, 0}, {17, -0.5f, 0}, {0, 0, 0.5f},  {10, 0, 0}};
  for (const auto& t : targets) {
    // In this table, only codes without a forward or back part get a side target. Codes with such
    // a part get forward 0.5 when they also move sideways and 1 when they do not.
    const BlendTargets b = BlendTargetsOf(t.code);
    EXPECT_FLOAT_EQ(t.side, b.side) << t.code;
    EXPECT_FLOAT_EQ(t.forward, b.forward) << t.code;
  }

  Actor a{};
  StepBlends(a, BlendTargets{0.5f, 1.0f});  // a step of length 0.2 toward the target
  EXPECT_NEAR(0.2f, std::sqrt(a.sideBlend * a.sideBlend + a.forwardBlend * a.forwardBlend), 1e-6f);
  // The step points along the target direction: (0.5, 1) scaled to length 0.2 is about (0.0894,
  // 0.1789), which gives the ratio of 2.
  EXPECT_NEAR(2.0f, a.forwardBlend / a.sideBlend, 1e-5f);
  for (int i = 0; i < 10; ++i) StepBlends(a, BlendTargets{0.5f, 1.0f});
  // Ten more steps of 0.2 would cover 2.0, more than the remaining distance to the target, so both
  // blends land exactly on it.
  EXPECT_FLOAT_EQ(0.5f, a.sideBlend);
  EXPECT_FLOAT_EQ(1.0f, a.forwardBlend);

  float w[5];
  AnimationWeightsOf(0.3f, -0.2f, w);
  // For these inputs the five weights sum to 1: 0.5 + 0.3 + 0.2.
  EXPECT_FLOAT_EQ(0.5f, w[0]);
  EXPECT_FLOAT_EQ(0.3f, w[1]);
  EXPECT_FLOAT_EQ(0.0f, w[2]);
  EXPECT_FLOAT_EQ(0.0f, w[3]);
  EXPECT_FLOAT_EQ(0.2f, w[4]);

  Actor t{};
  t.motionCode = 10;  // up
  for (int i = 0; i < 8; ++i) StepTilt(t);
  // Eight steps at code 10 reach exactly pi/2. Eight steps at code 13 then bring the tilt back to
  // within pi/32 of level.
  EXPECT_NEAR(kPi / 2.0f, t.tilt, 1e-5f);
  t.motionCode = 13;
  for (int i = 0; i < 8; ++i) StepTilt(t);
  EXPECT_LE(std::fabs(t.tilt), kPi / 32.0f + 1e-5f);
}

TEST(ActorSteeringTest, SlotsWithoutModelKeepTheirFullDiagonalForce) {
  PlayStage stage;
  stage.PlaceEnemy(2, Vector3{0, 0, 0}, -1);   // no model handle: no animation, no limit
  stage.PlaceEnemy(3, Vector3{0, 0, 20}, -2);  // a sprite enemy: limited
  stage.PlaceEnemy(4, Vector3{0, 0, 40}, -1);
  stage.actors[4].behaviourNumber = 3;  // steered by its routine, not by its code
  stage.ResetSteering();
  for (int slot = 2; slot <= 4; ++slot) stage.actors[slot].motionCode = 0;
  stage.state->padWord = stage.state->extraWord = 0;
  // Every slot has code 0, so an unlimited force is the sum of the three unit axes, of length
  // sqrt(3), times 24.
  PlayerControl(stage.camera, stage.a(), *stage.state, stage.config, stage.sounds);
  const float diagonal = std::sqrt(3.0f);
  EXPECT_NEAR(diagonal * 24.0f, Length3(stage.actors[2].force), 1e-3f);
  EXPECT_NEAR(diagonal * 0.5776f * 24.0f, Length3(stage.actors[3].force), 1e-3f);
  EXPECT_NEAR(0.0f, Length3(stage.actors[4].force), 1e-6f);
}

TEST(ActorSteeringTest, BossIsSteeredWhileDeadAndFrozen) {
  PlayStage stage;
  Actor& boss = stage.actors[1];
  // A fresh PlayStage starts slot 1 dead. Even so, with freeze set, the boss is pushed 24 along +z
  // while the enemy in slot 2 gets no force.
  ASSERT_LE(boss.life, 0.0f);
  stage.state->freeze = 1;
  stage.PlaceEnemy(2, Vector3{0, 0, 0});
  stage.ResetSteering();
  boss.motionCode = 4;  // forward (+z for the boss)
  stage.actors[2].motionCode = 4;
  PlayerControl(stage.camera, stage.a(), *stage.state, stage.config, stage.sounds);
  ExpectNear3(Vector3{0, 0, 24}, boss.force, 1e-4f);
  ExpectNear3(Vector3{0, 0, 0}, stage.actors[2].force);  // a frozen enemy is not steered
  // One StepBlends toward a forward target of 1 moves forwardBlend by the step length of 0.2.
  EXPECT_NEAR(0.2f, boss.forwardBlend, 1e-6f);
}

// One live bullet of slot 1's group 1 at `p`.
Bullet& PutBullet(PlayStage& stage, Vector3 p, int slot = 1, int group = 1) {
  // Uses bullet 0 of the owner's group. Its age of 3 marks it live, and the tests read a negative
  // age as freed.
  Actor& owner = stage.actors[slot];
  Bullet& b = owner.groupBullets[group][0];
  b.age = 3.0f;
  b.lifeLimit = kUnlimitedLife;
  b.position = p;
  return b;
}

TEST(ActorSteeringTest, BulletsAreCulledBeyondEachWall) {
  const Vector3 h{150, 150, 175};
  const struct {
    Vector3 p;
    bool freed;
  } cases[] = {
      {{h.x + 81, 0, 0}, true}, {{-(h.x + 81), 0, 0}, true}, {{h.x + 79, 0, 0}, false},
      {{0, h.y + 81, 0}, true}, {{0, -(h.y + 81), 0}, true}, {{0, h.y + 79, 0}, false},
      {{0, 0, h.z + 81}, true}, {{0, 0, -(h.z + 81)}, true}, {{0, 0, -(h.z + 79)}, false},
  };
  // In every direction, a bullet 81 past the half extent is freed and one 79 past is kept. Freeing
  // also sets lifeLimit to kFreedAge.
  for (const auto& c : cases) {
    PlayStage stage;
    Bullet& b = PutBullet(stage, c.p);
    KeepBulletsInBox(stage.a(), *stage.state, h);
    EXPECT_EQ(c.freed, b.age < 0.0f) << c.p.x << " " << c.p.y << " " << c.p.z;
    if (c.freed) {
      EXPECT_EQ(kFreedAge, b.lifeLimit);
    }
  }
}

TEST(ActorSteeringTest, BulletsThatStayOutside) {
  const Vector3 h{150, 150, 175};
  {
    PlayStage stage;
    Bullet& b = PutBullet(stage, Vector3{1000, 0, 0});
    b.motion = &MotionPeriodicTurn;
    KeepBulletsInBox(stage.a(), *stage.state, h);
    EXPECT_FALSE(b.age < 0.0f);
  }
  {
    PlayStage stage;
    Bullet& b = PutBullet(stage, Vector3{0, h.y + 200, 0});
    b.motion = &MotionFallAndBounce;  // may rise above the ceiling
    KeepBulletsInBox(stage.a(), *stage.state, h);
    EXPECT_FALSE(b.age < 0.0f);
  }
  {
    PlayStage stage;
    Bullet& b = PutBullet(stage, Vector3{0, 0, 390});
    b.motion = &MotionSetZSpeedAtAge;
    // A MotionSetZSpeedAtAge bullet is kept at z = 390, well past the usual limit of h.z + 81 =
    // 256, but it is freed at 401.
    KeepBulletsInBox(stage.a(), *stage.state, h);
    EXPECT_FALSE(b.age < 0.0f);
    b.position.z = 401.0f;
    KeepBulletsInBox(stage.a(), *stage.state, h);
    EXPECT_TRUE(b.age < 0.0f);
  }
  {
    // PlayStage(0, 7) gives a box with half x of 175. With section -2 and slot 1 in role 9, a
    // bullet 300 above the top stays until it is 381 above, and a group-20 bullet at z = 1000
    // stays.
    PlayStage stage(0, 7);
    const Vector3 ph = PlayBoxHalfExtents(*stage.state);
    EXPECT_EQ(175.0f, ph.x);
    stage.state->section = -2;
    stage.actors[1].role = 9;
    Bullet& high = PutBullet(stage, Vector3{0, ph.y + 300, 0});
    Bullet& twenty = PutBullet(stage, Vector3{0, 0, 1000}, 1, 20);
    KeepBulletsInBox(stage.a(), *stage.state, ph);
    EXPECT_FALSE(high.age < 0.0f);
    EXPECT_FALSE(twenty.age < 0.0f);
    high.position.y = ph.y + 381;
    KeepBulletsInBox(stage.a(), *stage.state, ph);
    EXPECT_TRUE(high.age < 0.0f);
  }
}

TEST(ActorSteeringTest, BouncingBulletsReflectAtTheWalls) {
  const Vector3 h{150, 150, 175};
  const struct {
    Vector3 p;
    Vector3 reflected;
  } walls[] = {
      {{h.x + 1, 0, 0}, {-1, 2, 3}},    {{-(h.x + 1), 0, 0}, {-1, 2, 3}},
      {{0, h.y + 1, 0}, {1, -2, 3}},    {{0, -(h.y + 1), 0}, {1, -2, 3}},
      {{0, 0, -(h.z + 1)}, {1, 2, -3}}, {{0, 0, h.z + 1}, {1, 2, 3}},  // behind the player: no wall
  };
  for (const auto& w : walls) {
    PlayStage stage;
    Bullet& b = PutBullet(stage, w.p);
    b.velocity = Vector3{1, 2, 3};
    // A value of -20001 in params[5] marks a bouncing bullet. Crossing a wall negates the velocity
    // component normal to that wall and sets the mark to -20000, so the next call reflects
    // nothing. Past +h.z, nothing is reflected and the mark stays -20001.
    b.params[5] = -20001.0f;
    KeepBulletsInBox(stage.a(), *stage.state, h);
    ExpectNear3(w.reflected, b.velocity);
    const bool wall = w.p.z <= h.z;
    EXPECT_EQ(wall ? -20000.0f : -20001.0f, b.params[5]);
    KeepBulletsInBox(stage.a(), *stage.state, h);  // no longer a bouncing bullet
    ExpectNear3(w.reflected, b.velocity);
  }

  // -20004 reflects at once, counts while outside and reflects again at -20001.
  PlayStage stage;
  Bullet& b = PutBullet(stage, Vector3{h.x + 1, 0, 0});
  b.velocity = Vector3{1, 0, 0};
  b.params[5] = -20004.0f;
  // The bullet stays 1 past the wall throughout, so it is reflected but never freed.
  const float expected[] = {-1, -1, -1, 1};
  for (int tick = 0; tick < 4; ++tick) {
    KeepBulletsInBox(stage.a(), *stage.state, h);
    EXPECT_EQ(expected[tick], b.velocity.x) << tick;
  }
  EXPECT_EQ(-20000.0f, b.params[5]);
  EXPECT_FALSE(b.age < 0.0f);
}

TEST(ActorSteeringTest, EnemiesThatLeaveTheBoxEnd) {
  const Vector3 h{150, 150, 175};
  const struct {
    Vector3 p;
    int16_t kind;
    int16_t behaviour;
    int16_t role;
    bool ends;
  } cases[] = {
      {{h.x + 21, 0, 0}, 3, 0, 0, true},  {{h.x + 19, 0, 0}, 3, 0, 0, false}, {{0, -(h.y + 21), 0}, 5, 0, 0, true},
      {{0, 0, h.z + 21}, 7, 0, 0, true},  {{0, 0, h.z + 21}, 2, 0, 0, false}, {{0, 0, h.z + 21}, 7, 34, 8, false},
      {{0, 0, h.z + 21}, 7, 34, 4, true},
  };
  // Kinds 3, 5 and 7 end 21 past a wall but not 19 past. Kind 2 survives past +z, and kind 7 with
  // behaviour 34 survives in role 8 but not in role 4. Ending drops life from 10 to 0.
  for (const auto& c : cases) {
    PlayStage stage;
    Actor& e = stage.PlaceEnemy(5, c.p, -2, c.kind);
    e.behaviourNumber = c.behaviour;
    e.role = c.role;
    RemoveIfLeftBox(stage.a(), 5, *stage.state, h);
    EXPECT_EQ(c.ends ? 0.0f : 10.0f, e.life) << c.p.x << " " << c.p.y << " " << c.p.z << " kind " << c.kind;
  }
  // Slot 199 stands in for the midboss; in the boss fight it is removed too.
  PlayStage stage;
  Actor& standIn = stage.PlaceEnemy(199, Vector3{0, 0, h.z + 30}, -1, -1);
  RemoveIfLeftBox(stage.a(), 199, *stage.state, h);
  EXPECT_EQ(10.0f, standIn.life);
  // Section -2 is what makes the same call remove slot 199.
  stage.state->section = -2;
  RemoveIfLeftBox(stage.a(), 199, *stage.state, h);
  EXPECT_EQ(0.0f, standIn.life);
}

}  // namespace
