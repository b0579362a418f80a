// The Extra boss's cards 56 and 57: the copies and their volleys, the
// closing walls and sweeps of waiting bullets, and their release.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/extra/extra_fixture.h"
#include "scripts/stage_routines.h"

namespace {

class ExtraCards2 : public ExtraField {};

TEST_F(ExtraCards2, CopiesAppearAtThirtyAndMayTakeTheLockOn) {
  EXPECT_EQ(54u, CallAt(ExtraBossAttack11, 0));
  EXPECT_EQ(56, state->currentSpellCard);
  actors[0].lockTarget = 1;
  EXPECT_EQ(7u, CallAt(ExtraBossAttack11, 30));  // three moves, then R(3)
  EXPECT_GE(actors[0].lockTarget, 1);
  EXPECT_LE(actors[0].lockTarget, 4);
  for (int k = 2; k <= 4; ++k) {
    EXPECT_EQ(boss().position, actors[k].position);
    EXPECT_FLOAT_EQ(500.0f, actors[k].life);
    EXPECT_EQ(0, actors[k].lockTarget);
  }
  for (int i = 2; i <= 19; ++i) EXPECT_EQ(-1, sprites[i].size);
  actors[0].lockTarget = 3;
  EXPECT_EQ(6u, CallAt(ExtraBossAttack11, 30));
  EXPECT_EQ(3, actors[0].lockTarget);
}

TEST_F(ExtraCards2, CopyVolleysAndHeavyVolleysByClock) {
  CallAt(ExtraBossAttack11, 30);
  actors[2].position = Vector3{60.0f, 0.0f, -100.0f};
  actors[3].position = Vector3{-60.0f, 0.0f, -100.0f};
  actors[4].position = Vector3{0.0f, 60.0f, -100.0f};
  struct Case {
    int t;
    int group;
    int bullets;
    std::uint64_t draws;
  };
  // A (16, 8, 6) sphere is 49 bullets; (8, 6, 3) 19; (12, 8, 4) 33.
  const Case cases[] = {
      {60, 10, 49, 4 + 49},     {66, 10, 49, 53}, {72, 10, 49, 53},
      {64, 10, 49, 53},         {61, 10, 0, 0},   {120, 10, 49, 53},  // 120: Actor 2 only (22 and 18 miss)
      {270, 12, 190, 53 + 190},  // Actor 2's heavy; 270 also fires Actor 3's sphere
      {300, 13, 165, 165 + 53},  // 300: Actor 2 (20) with Actor 3's heavy
      {330, 14, 99, 99 + 53},    // 330: with the boss's own sphere (22)
      {390, 14, 99, 99},         // 390: the boss's triple
  };
  for (const Case& c : cases) {
    ClearBullets();
    EXPECT_EQ(c.draws, CallAt(ExtraBossAttack11, c.t)) << "t " << c.t;
    EXPECT_EQ(c.bullets, LiveBullets(c.group)) << "t " << c.t;
  }
  // Actor 2's sphere starts 10 from the copy.
  ClearBullets();
  CallAt(ExtraBossAttack11, 80);
  const std::vector<const Bullet*> got = BulletsOf(10);
  ASSERT_EQ(49u, got.size());
  for (const Bullet* b : got) EXPECT_NEAR(10.0f, Length3(b->position - actors[2].position), 1e-3f);
  // A fallen copy stops firing.
  actors[2].life = 0.0f;
  ClearBullets();
  EXPECT_EQ(0u, CallAt(ExtraBossAttack11, 80));
  EXPECT_EQ(0, AllLiveBullets());
}

TEST_F(ExtraCards2, ClosingWallsAndSweepsByClock) {
  EXPECT_EQ(54u, CallAt(ExtraBossAttack12, 0));
  EXPECT_EQ(57, state->currentSpellCard);
  struct Case {
    int t;
    int waiting;  // group 2
    int shots;    // group 7
    std::uint64_t draws;
  };
  const Case cases[] = {
      {90, 98, 0, 12},     {95, 98, 0, 0},   {91, 0, 0, 0},           {145, 98, 0, 0}, {150, 0, 1, 2},
      {151, 0, 0, 0},      {270, 0, 14, 15},  // the six-by-two sphere and a shot
      {300, 26, 1, 4 + 2}, {315, 52, 0, 0},  {360, 52, 1, 4 + 2 + 2}, {390, 26, 1, 2},  // k = 300: the y-sweep's first
                                                                                        // sub-wave alone (the x-sweep
                                                                                        // ends at 299)
      {480, 98, 0, 12},  // the next cycle's walls; no shot while k < 60
  };
  for (const Case& c : cases) {
    ClearBullets();
    EXPECT_EQ(c.draws, CallAt(ExtraBossAttack12, c.t)) << "t " << c.t;
    EXPECT_EQ(c.waiting, LiveBullets(2)) << "t " << c.t;
    EXPECT_EQ(c.shots, LiveBullets(7)) << "t " << c.t;
  }
  // At k = 0 the planes stand on the walls themselves.
  ClearBullets();
  CallAt(ExtraBossAttack12, 90);
  for (const Bullet* b : BulletsOf(2)) {
    const Vector3 p = b->position;
    const bool onWall = std::fabs(std::fabs(p.x) - 150.0f) < 1e-3f || std::fabs(std::fabs(p.y) - 150.0f) < 1e-3f ||
                        std::fabs(std::fabs(p.z) - 175.0f) < 1e-3f;
    EXPECT_TRUE(onWall) << p.x << " " << p.y << " " << p.z;
    EXPECT_EQ(-1.0f, b->params[0]);
  }
}

TEST_F(ExtraCards2, ShotsReleaseWaitingBulletsStrictlyWithinSixty) {
  Actor& b = boss();
  auto place = [](Bullet& r, Vector3 at, float age, float signal) {
    r = Bullet{};
    r.position = at;
    r.age = age;
    r.lifeLimit = 10000.0f;
    r.params[0] = signal;
    r.params[1] = 0.0001f;
  };
  place(b.groupBullets[7][3], {0, 0, 0}, 1.0f, 0.0f);
  place(b.groupBullets[2][0], {0, 30, 0}, 1.0f, -1.0f);  // released, away from the shot
  place(b.groupBullets[2][1], {60, 0, 0}, 1.0f, -1.0f);  // exactly 60: stays
  place(b.groupBullets[2][2], {10, 0, 0}, 0.0f, -1.0f);  // age 0: stays
  place(b.groupBullets[2][3], {0, 0, 20}, 1.0f, 1.0f);   // already moving: untouched
  b.groupBullets[2][3].velocity = Vector3{1, 2, 3};
  CallAt(ExtraBossAttack12, 151);
  EXPECT_EQ(1.0f, b.groupBullets[2][0].params[0]);
  EXPECT_EQ((Vector3{0, 1, 0}), b.groupBullets[2][0].forward);
  EXPECT_EQ((Vector3{0, 4, 0}), b.groupBullets[2][0].velocity);
  EXPECT_EQ(-1.0f, b.groupBullets[2][1].params[0]);
  EXPECT_EQ(-1.0f, b.groupBullets[2][2].params[0]);
  EXPECT_EQ((Vector3{1, 2, 3}), b.groupBullets[2][3].velocity);
  // Before t = 150 nothing is released.
  place(b.groupBullets[2][1], {0, 10, 0}, 1.0f, -1.0f);
  CallAt(ExtraBossAttack12, 149);
  EXPECT_EQ(-1.0f, b.groupBullets[2][1].params[0]);
}

}  // namespace
