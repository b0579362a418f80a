#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/bullet_motions.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage5/stage5_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using Stage5Midboss = Stage5Field;

float Speed(const Bullet& b) { return std::sqrt(LengthSquared3(b.velocity)); }

// Per cycle frame of the normal attack: the fans (a ring sphere in group 0)
// at c = 14 .. 50 and 96 .. 132 by 4, the arcs in group 10 at c = 50 .. 59
// ((d + 1) arcs of 4d + 5) and 132 .. 141 ((d + 1) arcs of 4d + 7), and the
// move (two draws) at c = 50.
TEST_F(Stage5Midboss, Attack1FansArcsAndMovePerCycleFrame) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    const int fan = RingSphereCount(2 * d + 12, d + 6, d + 3);
    EachFrame(Stage5MidbossAttack1, 158, 2 * 158 - 1, [&](int t, std::uint64_t draws) {
      const int c = t % 158;
      const bool fanFrame = (c >= 14 && c <= 50 && (c - 14) % 4 == 0) || (c >= 96 && c <= 132 && (c - 96) % 4 == 0);
      int arcs = 0;
      if (c >= 50 && c <= 59) arcs = (d + 1) * (4 * d + 5);
      if (c >= 132 && c <= 141) arcs = (d + 1) * (4 * d + 7);
      ASSERT_EQ(fanFrame ? fan : 0, LiveBullets(0)) << "d " << d << " t " << t;
      ASSERT_EQ(arcs, LiveBullets(10)) << "d " << d << " t " << t;
      const int wantDraws = (fanFrame ? fan : 0) + (c == 50 ? 2 : 0);
      ASSERT_EQ(static_cast<std::uint64_t>(wantDraws), draws) << "d " << d << " t " << t;
    });
  }
  state->difficulty = 0;
  ClearBullets();
  CallAt(Stage5MidbossAttack1, 50);
  EXPECT_EQ(5, LiveBullets(10));
  state->difficulty = 3;
  ClearBullets();
  CallAt(Stage5MidbossAttack1, 59);
  EXPECT_EQ(68, LiveBullets(10));
}

TEST_F(Stage5Midboss, Attack1ArcsSpeedUpPerArcAndTheFansSweep) {
  state->difficulty = 2;
  CallAt(Stage5MidbossAttack1, 55);
  const std::vector<const Bullet*> arcs = BulletsOf(10);
  ASSERT_EQ(3 * 13, static_cast<int>(arcs.size()));
  for (int u = 0; u <= 2; ++u) {
    for (int i = 0; i < 13; ++i) {
      EXPECT_NEAR(0.5f * 2 + 3.0f + 1.2f * u, Speed(*arcs[static_cast<std::size_t>(u * 13 + i)]), 1e-4f);
    }
  }
  // The first fan at c = 14 is turned by -pi/2 about the boss's up axis
  // (its pole points along -x), the first of the return sweep at c = 96 by
  // +pi/2 and its last one at c = 132 (k = 9) by -2pi/5.
  struct Case {
    int t;
    float poleX;
  };
  for (const Case& c : {Case{14, -1.0f}, Case{96, 1.0f}, Case{132, -0.9510565f}, Case{34, 0.0f}}) {
    ClearBullets();
    CallAt(Stage5MidbossAttack1, c.t);
    // The pole bullet is spawned after the rings: the last live one of the
    // sphere (a - 1 > rings, so no south pole).
    const std::vector<const Bullet*> fan = BulletsOf(0);
    ASSERT_FALSE(fan.empty());
    const Vector3 pole = Normalize3(fan.back()->position - boss().position);
    EXPECT_NEAR(c.poleX, pole.x, 1e-4f) << "t " << c.t;
  }
}

struct CardCase {
  StageRoutine routine;
  int card;
  int burst[3];  // a, per ring, rings at d = 2
  float burstSpeed;
  int volley[3];  // at d = 2
  int volleySpheres;
  float volleySpeed;  // the n = 0 speed at d = 2
};

const CardCase kCards[] = {
    {Stage5MidbossAttack2, 32, {14, 8, 7}, 7.0f, {24, 12, 8}, 2, 7.0f},
    {Stage5MidbossAttack3, 33, {18, 8, 9}, 6.0f, {16, 8, 7}, 4, 6.0f},
};

TEST_F(Stage5Midboss, CardsDeclareMoveAndFireTheirSpheres) {
  state->difficulty = 2;
  for (const CardCase& k : kCards) {
    state->currentSpellCard = -1;
    ClearBullets();
    const std::uint64_t draws = CallAt(k.routine, 0);
    EXPECT_EQ(k.card, state->currentSpellCard);
    EXPECT_EQ((Vector3{-140, 0, -130}), boss().moveTarget);
    const int burst = RingSphereCount(k.burst[0], k.burst[1], k.burst[2]);
    EXPECT_EQ(burst, LiveBullets(10));
    EXPECT_EQ(static_cast<std::uint64_t>(burst), draws);
    for (const Bullet* b : BulletsOf(10)) EXPECT_NEAR(k.burstSpeed, Speed(*b), 1e-4f);
    // h = 12: base speed + 0.8 x 2.
    ClearBullets();
    CallAt(k.routine, 12);
    for (const Bullet* b : BulletsOf(10)) EXPECT_NEAR(k.burstSpeed + 1.6f, Speed(*b), 1e-4f);
    // Odd frames and h = 30 .. 39 fire nothing.
    for (int t : {1, 29, 31, 39, 41, 57, 119}) {
      ClearBullets();
      CallAt(k.routine, t);
      EXPECT_EQ(0, AllLiveBullets()) << "t " << t;
    }
    // The volleys at h = 40, 48 and 56: spheres sharing directions, n apart
    // in speed.
    for (int h : {40, 48, 56}) {
      ClearBullets();
      CallAt(k.routine, 121 + h);
      const int one = RingSphereCount(k.volley[0], k.volley[1], k.volley[2]);
      ASSERT_EQ(one * k.volleySpheres, LiveBullets(0)) << "card " << k.card << " h " << h;
      const std::vector<const Bullet*> v = BulletsOf(0);
      EXPECT_NEAR(k.volleySpeed, Speed(*v.front()), 1e-4f);
      const float lastN = k.volleySpheres == 2 ? 2.0f : 3.0f;
      EXPECT_NEAR(k.volleySpeed + lastN, Speed(*v.back()), 1e-4f);
    }
  }
}

// At h = 30 the midboss flashes where it stood and jumps to the side opposite
// its heading; at h = 120 it flashes and jumps home. The second half-cycle
// mirrors the first.
TEST_F(Stage5Midboss, CardsJumpAtHalfCycleFramesWithAFlashWhereTheBossWas) {
  for (const CardCase& k : kCards) {
    struct Jump {
      int t;
      Vector3 to;
    };
    for (const Jump& j : {Jump{30, {140, 0, -130}}, Jump{120, {0, 0, -130}}, Jump{151, {-140, 0, -130}},
                          Jump{241, {0, 0, -130}}, Jump{272, {140, 0, -130}}}) {
      ClearBullets();
      for (Bullet& b : sparks) b.age = b.lifeLimit = kFreedAge;
      const Vector3 before{7, 8, -90};
      boss().position = before;
      const std::uint64_t draws = CallAt(k.routine, j.t);
      EXPECT_EQ(2u, draws) << "t " << j.t;
      EXPECT_EQ(j.to, boss().position) << "t " << j.t;
      EXPECT_EQ(j.to, boss().moveTarget) << "t " << j.t;
      ASSERT_EQ(1, LiveSparks()) << "t " << j.t;
      EXPECT_LE(Length3(sparks[0].position - before), 1.0001f);
      EXPECT_EQ(6.0f, sparks[0].lifeLimit);
    }
    CallAt(k.routine, 121);
    EXPECT_EQ((Vector3{140, 0, -130}), boss().moveTarget);
  }
}

TEST_F(Stage5Midboss, AttacksWaitThroughTheLeadIn) {
  for (StageRoutine r : {Stage5MidbossAttack1, Stage5MidbossAttack2, Stage5MidbossAttack3}) {
    state->currentSpellCard = -1;
    const Vector3 target = boss().moveTarget;
    for (int t = -49; t < 0; ++t) EXPECT_EQ(0u, CallAt(r, t));
    EXPECT_EQ(0, AllLiveBullets());
    EXPECT_EQ(target, boss().moveTarget);
    EXPECT_EQ(-1, state->currentSpellCard);
  }
}

}  // namespace
