// The stage 4 midboss's attack: the fans of arcs per volley, their turn with
// the clock, the speeds and counts per difficulty, the move and the two
// familiars of each half cycle.
#include <cmath>

#include "platform/kit_math.h"
#include "scripts/draw_replay.h"
#include "scripts/stage4/stage4_fixture.h"
#include "scripts/stage_routines.h"

namespace {

TEST_F(Stage4Field, MidbossWaitsThroughItsLeadIn) {
  for (int t = -49; t < 0; ++t) EXPECT_EQ(0u, CallAt(&Stage4MidbossAttack1, t));
  EXPECT_EQ(0, AllLiveBullets());
  EXPECT_TRUE(TakeEnemies().empty());
  EXPECT_EQ(0, boss().lockTarget);
}

// Facing +z with up +y, the fan's arcs k point at g + k pi/4 from +z; those
// within 120 degrees fire: five arcs at g = 0 and pi/16, six at pi/8.
TEST_F(Stage4Field, MidbossFansFireTheirArcsWithin120DegreesOfForward) {
  struct Case {
    int t;
    int d;
    int arcs;
  };
  const Case cases[] = {{0, 0, 5}, {10, 0, 5}, {20, 0, 6}, {0, 3, 5}, {20, 3, 6}, {130, 1, 5}, {140, 2, 6}};
  for (const Case& c : cases) {
    state->difficulty = c.d;
    EXPECT_EQ(0u, CallAt(&Stage4MidbossAttack1, c.t));
    const int n = 2 * c.d + 8;
    const auto bullets = BulletsOf(16);
    ASSERT_EQ(std::size_t(c.arcs * n), bullets.size()) << "t " << c.t << " d " << c.d;
    for (const Bullet* b : bullets) {
      EXPECT_NEAR(float(c.d + 7), Length3(b->velocity), 1e-4f);
      // Each bullet starts 1 unit out along its own direction.
      const Vector3 out = b->position - boss().position;
      EXPECT_NEAR(1.0f, Length3(out), 1e-4f);
      EXPECT_NEAR(float(c.d + 7), Dot3(out, b->velocity), 1e-3f);
    }
    EXPECT_EQ(AllLiveBullets(), LiveBullets(16));
    ClearBullets();
  }
}

// The middle bullet of the first arc flies along the fan's forward
// direction, turned by g = s pi / 320 about up: +pi/16 at t = 10, -pi/16 at
// t = 130 (second half of the 240 cycle).
TEST_F(Stage4Field, MidbossFanTurnsOneWayThenTheOther) {
  const struct {
    int t;
    float g;
  } cases[] = {{0, 0.0f}, {10, kPi / 16.0f}, {70, 7.0f * kPi / 16.0f}, {130, -kPi / 16.0f}, {190, -7.0f * kPi / 16.0f}};
  for (const auto& c : cases) {
    state->difficulty = 0;
    CallAt(&Stage4MidbossAttack1, c.t);
    const auto bullets = BulletsOf(16);
    ASSERT_GE(bullets.size(), 8u);
    const Vector3 v = Normalize3(bullets[4]->velocity);  // m = n / 2 of arc k = 0
    EXPECT_NEAR(std::sin(c.g), v.x, 1e-4f) << c.t;
    EXPECT_NEAR(0.0f, v.y, 1e-4f) << c.t;
    EXPECT_NEAR(std::cos(c.g), v.z, 1e-4f) << c.t;
    ClearBullets();
  }
}

TEST_F(Stage4Field, MidbossHoldsItsLockWhileFiringThenMovesAndCallsFamiliars) {
  boss().lockTarget = 0;
  actors[199].lockTarget = 0;
  CallAt(&Stage4MidbossAttack1, 0);
  EXPECT_EQ(-1, boss().lockTarget);
  EXPECT_EQ(-1, actors[199].lockTarget);
  ClearBullets();
  for (int t = 71; t < 80; ++t) EXPECT_EQ(0u, CallAt(&Stage4MidbossAttack1, t));
  EXPECT_EQ(0, AllLiveBullets());

  boss().position = Vector3{5.0f, 6.0f, -120.0f};
  const RandomSnapshot before = SaveRandomState();
  EXPECT_EQ(2u, CallAt(&Stage4MidbossAttack1, 80));
  RestoreRandomState(before);
  draw_replay::Replay r;
  const Vector3 want = draw_replay::ToFloat(r.MoveTarget());
  EXPECT_NEAR(want.x, boss().moveTarget.x, 1e-3f);
  EXPECT_NEAR(want.y, boss().moveTarget.y, 1e-3f);
  EXPECT_NEAR(want.z, boss().moveTarget.z, 1e-3f);
  EXPECT_EQ(0, boss().lockTarget);
  EXPECT_EQ(0, actors[199].lockTarget);
  EXPECT_EQ(0, AllLiveBullets());
  auto familiars = TakeEnemies();
  ASSERT_EQ(1u, familiars.size());
  EXPECT_EQ(7, familiars[0].kind);
  EXPECT_EQ(82, familiars[0].slot);
  EXPECT_TRUE(familiars[0].position == boss().position);
  EXPECT_FLOAT_EQ(800.0f, familiars[0].life);
  EXPECT_EQ(21, familiars[0].behaviour);
  EXPECT_EQ(0, familiars[0].role);
  EXPECT_EQ(10, familiars[0].variant);
  EXPECT_EQ(0, familiars[0].drop);

  EXPECT_EQ(0u, CallAt(&Stage4MidbossAttack1, 90));
  EXPECT_TRUE(TakeEnemies().empty());
  EXPECT_EQ(0u, CallAt(&Stage4MidbossAttack1, 100));
  EXPECT_EQ(1u, TakeEnemies().size());
  EXPECT_EQ(0u, CallAt(&Stage4MidbossAttack1, 220));
  EXPECT_EQ(1u, TakeEnemies().size());
  EXPECT_EQ(0, AllLiveBullets());
}

}  // namespace
