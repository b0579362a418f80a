#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/bullet_motions.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage3/stage3_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using Stage3Midboss = Stage3Field;

float Speed(const Bullet& b) { return std::sqrt(LengthSquared3(b.velocity)); }

// The arrival mark: once per move, also in the lead-in, only near the target.
TEST_F(Stage3Midboss, ArrivalIsMarkedOnceNearTheTarget) {
  work.records[0].x = 0.0f;
  boss().moveTarget = kBossHome + Vector3{0.0f, 23.0f, 0.0f};  // 529: not yet
  EXPECT_EQ(0u, CallAt(Stage3MidbossAttack1, -40));
  EXPECT_EQ(0, LiveSparks());
  boss().moveTarget = kBossHome + Vector3{0.0f, 22.0f, 0.0f};  // 484: arrived
  EXPECT_EQ(2u, CallAt(Stage3MidbossAttack1, -39));
  EXPECT_EQ(1.0f, work.records[0].x);
  ASSERT_EQ(1, LiveSparks());
  const Bullet& spark = sparks[0];
  EXPECT_EQ(4.0f, spark.lifeLimit);
  EXPECT_NEAR(1.0f, std::sqrt(LengthSquared3(spark.position - kBossHome)), 1e-4f);
  EXPECT_NEAR(0.01f, Speed(spark), 1e-6f);
  EXPECT_EQ(0u, CallAt(Stage3MidbossAttack1, -38));  // flag is 1: no second mark
  EXPECT_EQ(1, LiveSparks());
  // The move at c = 78 clears the flag; the next call near the target marks again.
  CallAt(Stage3MidbossAttack1, 78);
  EXPECT_EQ(0.0f, work.records[0].x);
  boss().moveTarget = boss().position;
  EXPECT_EQ(2u, CallAt(Stage3MidbossAttack1, 79));
  EXPECT_EQ(2, LiveSparks());
}

// Per difficulty: the spray at c = 0 .. 42 every 6 frames, the aimed pair
// (Hard: c = 84, 132; Lunatic also 96, 144), the move at 78 and 126 and the
// burst at 126; nothing else in the cycle.
TEST_F(Stage3Midboss, NormalAttackCycleByDifficulty) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    const int spray = RingSphereCount(2 * d + 12, 2 * d + 8, d + 6);
    const int aimed = RingSphereCount(2 * d + 12, 2 * d + 8, 2 * d + 11);
    const int burst = RingSphereCount(6 * d + 36, 3 * d + 18, 3 * d + 18);
    for (int t = 193; t < 2 * 193; ++t) {  // the second cycle
      const int c = t % 193;
      ClearBullets();
      work.records[0].x = 1.0f;
      const std::uint64_t draws = CallAt(Stage3MidbossAttack1, t);
      int want5 = 0, want0 = 0, want7 = 0, wantDraws = 0;
      if (c < 48 && c % 6 == 0) {
        want5 = spray;
        wantDraws += 2 + SphereDraws(spray, 3.0f);
      }
      const bool pair = (d >= 2 && (c == 84 || c == 132)) || (d == 3 && (c == 96 || c == 144));
      if (pair) {
        want0 = 2 * aimed;
        wantDraws += 2 * (2 + SphereDraws(aimed, 0.0f));
      }
      if (c == 78 || c == 126) wantDraws += 2;
      if (c == 126) {
        want7 = burst;
        wantDraws += SphereDraws(burst, 0.0f);
      }
      ASSERT_EQ(want5, LiveBullets(5)) << "d " << d << " c " << c;
      ASSERT_EQ(want0, LiveBullets(0)) << "d " << d << " c " << c;
      ASSERT_EQ(want7, LiveBullets(7)) << "d " << d << " c " << c;
      ASSERT_EQ(want5 + want0 + want7, AllLiveBullets()) << "d " << d << " c " << c;
      ASSERT_EQ(static_cast<std::uint64_t>(wantDraws), draws) << "d " << d << " c " << c;
      ASSERT_EQ(c == 78 || c == 126 ? 0.0f : 1.0f, work.records[0].x) << c;
    }
  }
}

TEST_F(Stage3Midboss, SpraysMoveAlongWorldZAndPairsGetTheirSpeeds) {
  state->difficulty = 3;
  // The spray at c = 42 is centred 84 units along world z from the midboss.
  CallAt(Stage3MidbossAttack1, 42);
  const std::vector<const Bullet*> spray = BulletsOf(5);
  ASSERT_FALSE(spray.empty());
  Vector3 centre{0, 0, 0};
  for (const Bullet* b : spray) centre = centre + b->position;
  centre = centre * (1.0f / static_cast<float>(spray.size()));
  EXPECT_NEAR(84.0f, centre.z - kBossHome.z, 14.5f);  // within the jitter and the radius
  for (const Bullet* b : spray) EXPECT_GE(Speed(*b), 3.6f - 1e-4f);
  for (const Bullet* b : spray) EXPECT_LE(Speed(*b), 3.6f + 3.0f + 1e-4f);
  ClearBullets();
  CallAt(Stage3MidbossAttack1, 84);
  const std::vector<const Bullet*> pair = BulletsOf(0);
  const int aimed = RingSphereCount(18, 14, 17);
  ASSERT_EQ(static_cast<std::size_t>(2 * aimed), pair.size());
  EXPECT_NEAR(4.9f, Speed(*pair[0]), 1e-4f);
  EXPECT_NEAR(5.7f, Speed(*pair[static_cast<std::size_t>(aimed)]), 1e-4f);
}

// At c = 126 the burst leaves from where the midboss stands, after the move.
TEST_F(Stage3Midboss, BurstFollowsTheMoveFromTheCurrentPosition) {
  boss().position = Vector3{30, -20, -130};
  CallAt(Stage3MidbossAttack1, 126);
  EXPECT_NE(boss().position.x, boss().moveTarget.x);
  const std::vector<const Bullet*> burst = BulletsOf(7);
  ASSERT_EQ(static_cast<std::size_t>(RingSphereCount(36, 18, 18)), burst.size());
  for (const Bullet* b : burst) {
    EXPECT_NEAR(10.0f, std::sqrt(LengthSquared3(b->position - boss().position)), 1e-3f);
    EXPECT_NEAR(3.0f, Speed(*b), 1e-4f);
  }
}

// Both flower cards: the declaration at t = 0, flowers every 6 frames (32, 40
// bullets for card 7 on Easy, Normal; 24, 30 for card 8 on Hard, Lunatic),
// the ring sphere at t mod 40 = 39, no draws but the sphere's speeds.
TEST_F(Stage3Midboss, FlowerCardsByDifficulty) {
  struct Case {
    StageRoutine routine;
    int card;
    int d;
    int flower;
    float fast;
    float slow;
    int sphereA, perRing, rings;
  };
  const Case cases[] = {
      {Stage3MidbossAttack2, 7, 0, 32, 4.0f, 4.0f, 20, 12, 5},
      {Stage3MidbossAttack2, 7, 1, 40, 5.0f, 5.0f, 24, 14, 6},
      {Stage3MidbossAttack3, 8, 2, 24, 5.5f, 4.3f, 24, 14, 7},
      {Stage3MidbossAttack3, 8, 3, 30, 7.0f, 5.2f, 28, 16, 8},
  };
  for (const Case& c : cases) {
    state->difficulty = c.d;
    state->spellBannerTimer = 0;
    EXPECT_EQ(0u, CallAt(c.routine, -1));
    EXPECT_EQ(0, AllLiveBullets());
    EXPECT_EQ(0u, CallAt(c.routine, 0));
    EXPECT_EQ(40, state->spellBannerTimer);
    EXPECT_EQ(c.card, state->currentSpellCard);
    std::vector<const Bullet*> flower = BulletsOf(1);
    ASSERT_EQ(static_cast<std::size_t>(c.flower), flower.size()) << c.card << " d " << c.d;
    for (std::size_t i = 0; i < flower.size(); ++i) {
      EXPECT_NEAR(i % 2 == 0 ? c.fast : c.slow, Speed(*flower[i]), 1e-4f);
      EXPECT_NEAR(10.0f, std::sqrt(LengthSquared3(flower[i]->position - kBossHome)), 1e-3f);
    }
    if (c.card == 8) {
      EXPECT_EQ(40.0f, flower[0]->params[0]);
      EXPECT_EQ(20.0f, flower[0]->params[1]);
      EXPECT_EQ(&MotionTurnTwice, flower[0]->motion);
    } else {
      EXPECT_EQ(&MotionConstant, flower[0]->motion);
    }
    for (int t = 1; t <= 80; ++t) {
      ClearBullets();
      const int sphere = RingSphereCount(c.sphereA, c.perRing, c.rings);
      const std::uint64_t draws = CallAt(c.routine, t);
      ASSERT_EQ(t % 6 == 0 ? c.flower : 0, LiveBullets(1)) << t;
      ASSERT_EQ(t % 40 == 39 ? sphere : 0, LiveBullets(0)) << t;
      ASSERT_EQ(static_cast<std::uint64_t>(t % 40 == 39 ? sphere : 0), draws) << t;
    }
    EXPECT_EQ(c.card, state->currentSpellCard);
    ClearBullets();
  }
}

// The flower's rings swing in latitude with the clock: at t = 0 ring i sits
// at latitude i pi / R; the pair of each longitude turns apart with t.
TEST_F(Stage3Midboss, FlowerPairsTurnApartWithTheClock) {
  state->difficulty = 1;
  CallAt(Stage3MidbossAttack2, 0);
  std::vector<const Bullet*> at0 = BulletsOf(1);
  ASSERT_EQ(40u, at0.size());
  // At t = 0 both bullets of a pair coincide.
  for (std::size_t i = 0; i + 1 < at0.size(); i += 2) ExpectNear3(at0[i]->position, at0[i + 1]->position);
  ClearBullets();
  CallAt(Stage3MidbossAttack2, 6);
  std::vector<const Bullet*> at6 = BulletsOf(1);
  ASSERT_EQ(40u, at6.size());
  const float apart = std::sqrt(LengthSquared3(at6[0]->position - at6[1]->position));
  EXPECT_GT(apart, 0.5f);
}

}  // namespace
