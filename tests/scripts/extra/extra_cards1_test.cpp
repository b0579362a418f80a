// The Extra boss's first two cards: the wall curtains' volleys by clock,
// their aims, and the laser strokes with their spheres.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/extra/extra_fixture.h"
#include "scripts/stage_routines.h"

namespace {

class ExtraCards1 : public ExtraField {};

TEST_F(ExtraCards1, CurtainVolleysByClock) {
  struct Case {
    int t;
    int toOrigin;  // group 4
    int atPlayer;  // group 1
    std::uint64_t draws;
  };
  const Case cases[] = {
      {0, 44, 0, 2},                                     // volley 1, the move
      {3, 0, 0, 0},                                      // t mod 6 = 3 needs t > 30
      {6, 44, 0, 0},   {18, 44, 0, 0},                   // t mod 4 = 2 but t <= 60
      {201, 44, 0, 0},                                   // second cycle: every 3
      {222, 88, 0, 0},                                   // eight points per iteration
      {228, 44, 0, 0}, {231, 0, 0, 0},  {32, 44, 0, 0},  // volley 2: 11 steps of 4
      {48, 44, 20, 0},                                   // volleys 2 and 3
      {72, 0, 24, 0},                                    // volley 4: 6 steps of 4
      {84, 44, 0, 0},                                    // volley 5
      {108, 68, 0, 0},                                   // volleys 5 and 7
      {120, 68, 0, 0},                                   // volleys 6 and 7
      {104, 0, 0, 2},                                    // the second move; volley 5 needs t mod 6 = 0
      {140, 0, 0, 0},  {168, 0, 40, 0},                  // volley 8: 5 x 8
      {170, 0, 0, 0},  {192, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ClearBullets();
    EXPECT_EQ(c.draws, CallAt(ExtraBossAttack9, c.t)) << "t " << c.t;
    EXPECT_EQ(c.toOrigin, LiveBullets(4)) << "t " << c.t;
    EXPECT_EQ(c.atPlayer, LiveBullets(1)) << "t " << c.t;
    EXPECT_EQ(c.toOrigin + c.atPlayer, AllLiveBullets()) << "t " << c.t;
  }
  EXPECT_EQ(54, state->currentSpellCard);
}

TEST_F(ExtraCards1, CurtainBulletsStartOnTheWallsAndAimAtOriginOrPlayer) {
  actors[0].position = Vector3{20.0f, -30.0f, 140.0f};
  for (int t : {0, 48, 72, 168}) {
    ClearBullets();
    CallAt(ExtraBossAttack9, t);
    for (int g : {1, 4}) {
      for (const Bullet* b : BulletsOf(g)) {
        const Vector3 p = b->position;
        const float edge = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
        EXPECT_GE(edge, 149.0f) << "t " << t;  // on a wall (beside the first step's move)
        EXPECT_LE(edge, 176.0f + 1.8f) << "t " << t;
        const Vector3 target = g == 1 ? actors[0].position : Vector3{0.0f, 0.0f, 0.0f};
        if (Length3(target - p) < 1.0f) continue;
        EXPECT_NEAR(0.0f, Length3(Normalize3(b->velocity) - Normalize3(target - p)), 1e-2f) << "t " << t;
        EXPECT_NEAR(1.8f, Length3(b->velocity), 1e-3f);
      }
    }
  }
}

TEST_F(ExtraCards1, LaserCardSparklesThenStrokes) {
  SeedRandom(3);
  EXPECT_EQ(18u * 3u, CallAt(ExtraBossAttack10, 0));
  EXPECT_EQ(55, state->currentSpellCard);
  for (int i = 2; i <= 19; ++i) {
    EXPECT_GE(sprites[i].size, 10);
    EXPECT_LE(sprites[i].size, 30);
    EXPECT_NEAR(300.0f, Length3(sprites[i].position - boss().position), 0.1f);
  }
  EXPECT_EQ(0, AllLiveBullets());
  EXPECT_EQ(0u, CallAt(ExtraBossAttack10, 59));
  EXPECT_EQ(0, AllLiveBullets());

  // t = 60: sprites off, the first laser (cone 1, move 2) and five spheres of
  // four bullets (three rings of one and the pole; one speed draw each).
  EXPECT_EQ(3u + 20u, CallAt(ExtraBossAttack10, 60));
  for (int i = 2; i <= 19; ++i) EXPECT_EQ(-1, sprites[i].size);
  EXPECT_EQ(1, LiveBullets(9));
  EXPECT_EQ(20, LiveBullets(10));
  const Vector3 start = work.records[0];
  EXPECT_EQ(boss().position, start);
  EXPECT_NEAR(0.0f, Dot3(work.records[3], boss().forward), 1e-4f);
  EXPECT_EQ(Cross3(work.records[3], boss().forward), work.records[2]);
  // The laser starts 30 from the boss and turns about entry 2.
  const Bullet& laser = boss().groupBullets[9][0];
  EXPECT_NEAR(30.0f, Length3(laser.position - boss().position), 1e-3f);
  EXPECT_EQ(work.records[2], (Vector3{laser.params[3], laser.params[4], laser.params[5]}));
  EXPECT_EQ(0u, CallAt(ExtraBossAttack10, 62));  // laser only
  EXPECT_EQ(2, LiveBullets(9));
  EXPECT_EQ(20, LiveBullets(10));
  // The bullet update gives the laser its forward axis (away from the point
  // it turns about); the spheres follow that record's axis.
  const Vector3 f9 = Normalize3(laser.position - start);
  boss().groupBullets[9][0].forward = f9;
  EXPECT_EQ(20u, CallAt(ExtraBossAttack10, 63));  // laser and spheres
  EXPECT_EQ(3, LiveBullets(9));
  const std::vector<const Bullet*> spheres = BulletsOf(10);
  ASSERT_EQ(40u, spheres.size());
  // Each new sphere bullet lies 1 from a point 60 j along the laser's axis.
  for (std::size_t i = 20; i < spheres.size(); ++i) {
    float best = 1e9f;
    for (int j = 1; j <= 5; ++j) {
      best = std::min(best, Length3(spheres[i]->position - (start + f9 * (60.0f * static_cast<float>(j)))));
    }
    EXPECT_NEAR(1.0f, best, 1e-2f) << i;
  }
  ClearBullets();
  for (int t = 65; t < 105; ++t) {
    const int k = (t - 60) % 45;
    const std::uint64_t draws = CallAt(ExtraBossAttack10, t);
    EXPECT_EQ(k < 40 && t % 3 == 0 ? 20u : 0u, draws) << "t " << t;
  }
  EXPECT_EQ(0, LiveBullets(9));
  EXPECT_EQ(3u + 20u, CallAt(ExtraBossAttack10, 105));  // the second stroke
  EXPECT_EQ(1, LiveBullets(9));
}

}  // namespace
