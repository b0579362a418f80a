// The Extra midboss's cards: the growing ring spheres and the rain of the
// first, the two shells of the second through their four phases, and the
// five shooters of the third.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/extra/extra_common.h"
#include "scripts/extra/extra_fixture.h"
#include "scripts/stage_routines.h"

namespace {

// Reuses ExtraField unchanged, so each test starts with the Extra pool, difficulty 4 and a zeroed
// 250-entry work area.
class ExtraMidboss : public ExtraField {};

// Every one of the 60 shell vertices lies on a sphere of radius 1.652, and vertices 0, 15 and 59
// pin down the table's order.
TEST_F(ExtraMidboss, ShellVerticesLieOnOneSphereInTheirOrder) {
  for (int k = 0; k < 60; ++k) EXPECT_NEAR(1.652f, Length3(TruncatedIcosahedronVertex(k)), 1e-3f) << k;
  EXPECT_EQ((Vector3{0.0f, 0.3333333f, 1.618034f}), TruncatedIcosahedronVertex(0));
  EXPECT_EQ((Vector3{1.618034f, 0.0f, 0.3333333f}), TruncatedIcosahedronVertex(15));
  EXPECT_EQ((Vector3{0.0f, -0.3333333f, -1.618034f}), TruncatedIcosahedronVertex(59));
  // All distinct; out-of-range indexes give a vertex, not garbage.
  for (int i = 0; i < 60; ++i) {
    for (int j = i + 1; j < 60; ++j) {
      // Each pair is checked, 1770 in all, with no two vertices closer than 0.5.
      EXPECT_GT(Length3(TruncatedIcosahedronVertex(i) - TruncatedIcosahedronVertex(j)), 0.5f) << i << " " << j;
    }
  }
  // Index 60 and index -1 both give vertex 0, so an out-of-range index still yields a vertex from
  // the table.
  EXPECT_EQ(TruncatedIcosahedronVertex(0), TruncatedIcosahedronVertex(60));
  EXPECT_EQ(TruncatedIcosahedronVertex(0), TruncatedIcosahedronVertex(-1));
}

TEST_F(ExtraMidboss, FirstCardRingsGrowOverTheRain) {
  struct Case {
    int t;
    int group5;  // ring bullets (rings x 14), poles, the straight-ahead one
    std::uint64_t draws;
  };
  // In most rows the draws are one per group-5 bullet plus 8 for the rain. At t = 59 there is no
  // ring, yet 10 draws are spent. Rows 15 and 30 add one 14-bullet ring plus a pole each time (15,
  // then 29).
  const Case cases[] = {
      {0, 1, 1 + 8},
      {1, 0, 8},
      {3, 1, 1 + 8},
      {12, 1, 1 + 8},
      {15, 15, 15 + 8},
      {30, 29, 29 + 8},
      {59, 0, 8 + 2},
      {90, 85, 85 + 8},
      // Seven rings: both poles.
      {105, 100, 100 + 8},
      {117, 100, 100 + 8},
      {120, 101, 101 + 8},
      {300, 101, 101 + 8},
  };
  for (const Case& c : cases) {
    ClearBullets();
    // CallAt returns how many generator draws the routine made at that clock value, so a wrong
    // count means a later draw has shifted.
    EXPECT_EQ(c.draws, CallAt(ExtraMidbossAttack1, c.t)) << "t " << c.t;
    EXPECT_EQ(c.group5, LiveBullets(5)) << "t " << c.t;
    const std::vector<const Bullet*> rain = BulletsOf(11);
    ASSERT_EQ(2u, rain.size()) << "t " << c.t;
    // Both rain bullets start inside the top band of the arena (y 100 to 150) and fall at a speed
    // between 1 and 5.
    for (const Bullet* b : rain) {
      EXPECT_GE(b->position.x, -150.0f);
      EXPECT_LE(b->position.x, 150.0f);
      EXPECT_GE(b->position.y, 100.0f);
      EXPECT_LE(b->position.y, 150.0f);
      EXPECT_GE(b->position.z, -175.0f);
      EXPECT_LE(b->position.z, 175.0f);
      // Away from a point 100000 above: down, leaning by the boss's offset
      // from the origin over that height.
      EXPECT_NEAR(0.0f, b->velocity.x, 1e-2f);
      EXPECT_NEAR(0.0f, b->velocity.z, 1e-2f);
      EXPECT_LE(b->velocity.y, -1.0f + 1e-3f);
      EXPECT_GE(b->velocity.y, -5.0f - 1e-3f);
    }
  }
  // The card number set at clock 0 is still 51 after every later call.
  EXPECT_EQ(51, state->currentSpellCard);
}

TEST_F(ExtraMidboss, EachCardDeclaresItselfAtClockZeroAndUnlocks) {
  const StageRoutine cards[3] = {ExtraMidbossAttack1, ExtraMidbossAttack2, ExtraMidbossAttack3};
  for (int i = 0; i < 3; ++i) {
    state->currentSpellCard = -1;
    boss().lockTarget = 0;
    actors[199].lockTarget = 0;
    // A negative clock must leave the card undeclared.
    CallAt(cards[i], -1);
    EXPECT_EQ(-1, state->currentSpellCard);
    CallAt(cards[i], 0);
    EXPECT_EQ(51 + i, state->currentSpellCard);
    if (i < 2) {
      EXPECT_EQ(-1, boss().lockTarget);
      EXPECT_EQ(-1, actors[199].lockTarget);
    }
    ClearBullets();
    // Draining spawned enemies keeps one card's shooters from showing up in the next card's check.
    TakeEnemies();
  }
}

// The shells of card 52 through one cycle: radius, count, speed and draws at
// the set-ups and spawn steps.
TEST_F(ExtraMidboss, SecondCardShellsTurnAndGrowThroughTheirPhases) {
  struct Step {
    int t;
    float radius;  // of every bullet
    float speed;
    std::uint64_t draws;
  };
  // Rows must be in increasing t, because next only moves forward when a row's t is reached.
  const Step steps[] = {
      {0, 1.0f, 5.0f, 8},     {5, 8.5f, 5.0f, 0},    {130, 196.0f, 5.0f, 0}, {135, 1.0f, 5.0f, 12},
      {140, 8.5f, 4.975f, 0}, {270, 1.0f, 2.5f, 10}, {300, 46.0f, 3.1f, 0},  {360, 136.0f, 3.5f, 16},
      {475, 308.5f, 3.5f, 0}, {480, 1.0f, 5.0f, 8},
  };
  std::size_t next = 0;
  for (int t = 0; t <= 480; ++t) {
    ClearBullets();
    const std::uint64_t draws = CallAt(ExtraMidbossAttack2, t);
    const std::vector<const Bullet*> got = BulletsOf(0);
    // Each shell volley of 120 bullets fires only on clock values divisible by 5.
    EXPECT_EQ(t % 5 == 0 ? 120u : 0u, got.size()) << "t " << t;
    if (next >= std::size(steps) || steps[next].t != t) {
      // Between the listed steps, only the set-up clocks (multiples of 135, and 270 or 360 modulo
      // 480) may draw from the generator.
      if (t % 135 != 0 && t % 480 != 270 && t % 480 != 360) {
        EXPECT_EQ(0u, draws) << "t " << t;
      }
      continue;
    }
    const Step& s = steps[next++];
    EXPECT_EQ(s.draws, draws) << "t " << t;
    for (const Bullet* b : got) {
      EXPECT_NEAR(s.radius, Length3(b->position), 1e-2f * s.radius) << "t " << t;
      EXPECT_NEAR(s.speed, Length3(b->velocity), 1e-3f) << "t " << t;
      EXPECT_EQ(10000.0f, b->lifeLimit) << "t " << t;  // lifetime 1: no limit
    }
    // Before the first turn at 135, paired bullets share a vertex and fly along its own direction.
    if (t % 480 < 135) {
      // Phase 1: both bullets of a vertex fly straight outward together.
      for (std::size_t k = 0; k + 1 < got.size(); k += 2) {
        EXPECT_EQ(got[k]->position, got[k + 1]->position);
        EXPECT_NEAR(0.0f, Length3(Normalize3(got[k]->velocity) - Normalize3(got[k]->position)), 1e-3f);
      }
    }
  }
  // Every listed step must have been reached exactly once.
  EXPECT_EQ(std::size(steps), next);
}

TEST_F(ExtraMidboss, SecondCardReplacesOnlyTwentyPointsAt270) {
  // Running every clock value from 0 builds up the rotated points that clock 270 starts from.
  for (int t = 0; t < 270; ++t) {
    ClearBullets();
    CallAt(ExtraMidbossAttack2, t);
  }
  std::vector<Vector3> before(work.records.begin(), work.records.begin() + 120);
  ClearBullets();
  CallAt(ExtraMidbossAttack2, 270);
  for (int k = 0; k < 60; ++k) {
    EXPECT_NEAR(1.0f, Length3(work.records[static_cast<std::size_t>(k)]), 1e-4f) << k;
    // Points 20 to 59 keep their direction but one turn of pi/30.
    const float turn = std::acos(std::clamp(
        Dot3(Normalize3(before[static_cast<std::size_t>(k)]), work.records[static_cast<std::size_t>(k)]), -1.0f, 1.0f));
    // Points 20 to 59 have only their usual per-step turn; the first 20 may be replaced with any
    // direction.
    if (k >= 20) {
      EXPECT_LE(turn, kPi / 30.0f + 1e-3f) << k;
    }
  }
}

TEST_F(ExtraMidboss, SecondCardWithoutItsWorkAreaDeclaresButFiresNothing) {
  // With only 5 work entries the card still declares itself but draws and fires nothing.
  work.records.assign(5, Vector3{0.0f, 0.0f, 0.0f});
  EXPECT_EQ(0u, CallAt(ExtraMidbossAttack2, 0));
  EXPECT_EQ(52, state->currentSpellCard);
  EXPECT_EQ(0, AllLiveBullets());
}

TEST_F(ExtraMidboss, ThirdCardSetsFiveShootersOnlyAtClockZero) {
  // Clock zero spawns five kind-7 shooters evenly on a radius-100 circle at depth -100, with roles
  // 0 to 4, without drawing from the generator.
  EXPECT_EQ(0u, CallAt(ExtraMidbossAttack3, 0));
  const std::vector<SpawnedEnemy> got = TakeEnemies();
  ASSERT_EQ(5u, got.size());
  for (int i = 0; i < 5; ++i) {
    const SpawnedEnemy& e = got[static_cast<std::size_t>(i)];
    const float a = 2.0f * kPi * static_cast<float>(i) / 5.0f;
    EXPECT_EQ(7, e.kind);
    EXPECT_NEAR(100.0f * std::cos(a), e.position.x, 1e-3f);
    EXPECT_NEAR(100.0f * std::sin(a), e.position.y, 1e-3f);
    EXPECT_EQ(-100.0f, e.position.z);
    EXPECT_FLOAT_EQ(100000.0f, e.life);
    EXPECT_EQ(30, e.behaviour);
    EXPECT_EQ(i, e.role);
    EXPECT_EQ(10, e.variant);
    EXPECT_EQ(0, e.drop);
  }
  // Later clock values spawn nothing and do not declare the card again.
  for (int t : {1, 2, 60, 1000}) {
    state->currentSpellCard = -1;
    CallAt(ExtraMidbossAttack3, t);
    EXPECT_TRUE(TakeEnemies().empty());
    EXPECT_EQ(-1, state->currentSpellCard);
  }
  EXPECT_EQ(0, AllLiveBullets());
}

}  // namespace
