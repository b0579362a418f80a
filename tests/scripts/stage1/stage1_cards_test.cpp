#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage1/stage1_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using Stage1Cards = Stage1Field;
using Frame = Stage1Field::Frame;

int LopsidedCount(int n, int b) { return n * b + 1; }

Frame Card1Frame(int d, int t) {
  Frame f;
  if (t < 0) return f;
  const int c = t % 100;
  if (c == 70) f.draws += 2;
  const int groups[4] = {16, 1, 0, 17};
  if (c <= 70 && t % 10 == 0) Stage1Field::Add(f, groups[(t % 40) / 10], LopsidedCount(2 * d + 8, 3 * d + 3), false);
  return f;
}

Frame Card2Frame(int d, int t) {
  Frame f;
  if (t < 0) return f;
  const int c = t % 150;
  if (c == 0 || c == 60) f.draws += 2;
  if (c <= 60 && c % 30 == 0) Stage1Field::Add(f, c / 30 + 3, 3 * RingSphereCount(2 * d + 8, 2 * d + 10, d + 4), true);
  if (c >= 90 && c <= 135 && c % 15 == 0) Stage1Field::Add(f, 0, LopsidedCount(2 * d + 8, 3 * d + 3), false);
  return f;
}

TEST_F(Stage1Cards, BothCardsVolleysAndDrawsFrameByFrame) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    CheckFrames(Stage1BossAttack5, -49, 200, [d](int t) { return Card1Frame(d, t); });
    CheckFrames(Stage1BossAttack10, -49, 300, [d](int t) { return Card2Frame(d, t); });
  }
}

TEST_F(Stage1Cards, EachCardDeclaresItselfAtClockZero) {
  CallAt(Stage1BossAttack5, -1);
  EXPECT_EQ(-1, state->currentSpellCard);
  CallAt(Stage1BossAttack5, 0);
  EXPECT_EQ(1, state->currentSpellCard);
  state->currentSpellCard = -1;
  CallAt(Stage1BossAttack5, 100);
  EXPECT_EQ(-1, state->currentSpellCard);
  CallAt(Stage1BossAttack10, 0);
  EXPECT_EQ(2, state->currentSpellCard);
}

// The lopsided figure: ring bullet j of the top ring (latitude pi (a/2 - 1) / a)
// flies at V - sigma A cos(lat) cos(2 pi j / n); the pole bullet at V0.
struct FigureCase {
  StageRoutine routine;
  int d;
  int t;
  int group;
  int a;
  int n;
  double v;
  double amplitude;
  double sigma;
  double v0;
};

TEST_F(Stage1Cards, LopsidedSpeedsLeanToOneSideAndSwapWithSigma) {
  const FigureCase cases[] = {
      {Stage1BossAttack5, 0, 0, 16, 8, 8, 3, 2.0, 1, 3},     {Stage1BossAttack5, 0, 10, 1, 8, 8, 3, 2.0, -1, 3},
      {Stage1BossAttack5, 3, 20, 0, 26, 14, 6, 3.5, 1, 6},   {Stage1BossAttack5, 3, 30, 17, 26, 14, 6, 3.5, -1, 6},
      {Stage1BossAttack2, 1, 10, 1, 16, 10, 4, 2.5, 1, 4},   {Stage1BossAttack9, 2, 5, 1, 22, 12, 5, 3.0, 1, 5},
      {Stage1BossAttack10, 0, 90, 0, 8, 8, 5, 2.0, 1, 3},    {Stage1BossAttack10, 0, 105, 0, 8, 8, 5, 2.0, -1, 3},
      {Stage1BossAttack10, 3, 120, 0, 26, 14, 8, 2.9, 1, 6}, {Stage1BossAttack10, 3, 135, 0, 26, 14, 8, 2.9, -1, 6},
  };
  for (const FigureCase& c : cases) {
    ClearBullets();
    state->difficulty = c.d;
    CallAt(c.routine, c.t);
    const std::vector<const Bullet*> got = BulletsOf(c.group);
    ASSERT_FALSE(got.empty()) << "t " << c.t;
    const double lat = std::numbers::pi * (c.a / 2 - 1) / c.a;
    for (int j = 0; j < c.n; ++j) {
      const double lon = 2.0 * std::numbers::pi * j / c.n;
      const double want = c.v - c.sigma * c.amplitude * std::cos(lat) * std::cos(lon);
      EXPECT_NEAR(want, Length3(got[static_cast<std::size_t>(j)]->velocity), 1e-4) << "t " << c.t << " j " << j;
    }
    EXPECT_NEAR(c.v0, Length3(got.back()->velocity), 1e-5) << "t " << c.t;
    // The pole bullet flies along the boss's forward axis, 10 units out.
    EXPECT_EQ(boss().position + boss().forward * 10.0f, got.back()->position) << "t " << c.t;
  }
}

// Card 2's re-aim ages: 15 - floor(cos(lon0) cos(lat) (2d + 8)); where cos
// (lon0) is zero in exact arithmetic the float angle leans it to 16 (j = n/4)
// and 15 (j = 3n/4).
TEST_F(Stage1Cards, ReaimAgesOfCardTwoFollowEachBulletsPlace) {
  for (int d : {0, 1, 2}) {
    ClearBullets();
    state->difficulty = d;
    CallAt(Stage1BossAttack10, 90);
    const std::vector<const Bullet*> got = BulletsOf(0);
    const int n = 2 * d + 8;
    const int b = 3 * d + 3;
    ASSERT_EQ(static_cast<std::size_t>(LopsidedCount(n, b)), got.size());
    const int a = 6 * d + 8;
    const double lat = std::numbers::pi * (a / 2 - 1) / a;
    const double lean = std::cos(lat) * (2 * d + 8);
    EXPECT_EQ(static_cast<float>(15 - std::floor(lean)), got[0]->params[0]) << "d " << d;
    if (n % 4 == 0) {  // Easy and Hard have bullets at a quarter and three quarters of the turn
      EXPECT_EQ(16.0f, got[static_cast<std::size_t>(n / 4)]->params[0]) << "d " << d;
      EXPECT_EQ(15.0f, got[static_cast<std::size_t>(3 * n / 4)]->params[0]) << "d " << d;
    }
    EXPECT_EQ(static_cast<float>(15 - std::floor(-lean)), got[static_cast<std::size_t>(n / 2)]->params[0]) << "d " << d;
    for (const Bullet* bullet : got) EXPECT_EQ(3.0f, bullet->params[1]);
    // The pole bullet re-aims with the last ring bullet.
    EXPECT_EQ(got[got.size() - 2]->params[0], got.back()->params[0]) << "d " << d;
  }
}

// Card 2's turning spheres: three per volley, turned at age 30 by pi/6,
// 5 pi/6 and 3 pi/2, the group stepping 3, 4, 5 with the volley.
TEST_F(Stage1Cards, TurningSpheresOfCardTwoCarryTheirTurns) {
  state->difficulty = 1;
  const int perSphere = RingSphereCount(10, 12, 5);
  const float turns[3] = {static_cast<float>(std::numbers::pi / 6), static_cast<float>(5 * std::numbers::pi / 6),
                          static_cast<float>(3 * std::numbers::pi / 2)};
  for (int c : {0, 30, 60}) {
    ClearBullets();
    CallAt(Stage1BossAttack10, 150 + c);
    const std::vector<const Bullet*> got = BulletsOf(c / 30 + 3);
    ASSERT_EQ(static_cast<std::size_t>(3 * perSphere), got.size()) << "c " << c;
    for (int k = 0; k < 3; ++k) {
      const Bullet& first = *got[static_cast<std::size_t>(k * perSphere)];
      EXPECT_EQ(30.0f, first.params[0]);
      EXPECT_EQ(turns[k], first.params[1]) << "k " << k;
      EXPECT_NEAR(20.0f, Length3(first.position - boss().position), 1e-3f);
      EXPECT_NEAR(3.0f, Length3(first.velocity), 1e-5f);
    }
  }
}

}  // namespace
