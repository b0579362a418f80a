// The Extra boss's cards 58 and 59: the turning bursts and their aim axis,
// and the colour rings and walls by clock with their draws and aims.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/extra/extra_fixture.h"
#include "scripts/stage_routines.h"

namespace {

class ExtraCards3 : public ExtraField {};

float AngleOf(Vector3 a, Vector3 b) { return std::acos(std::clamp(Dot3(Normalize3(a), Normalize3(b)), -1.0f, 1.0f)); }

// Per burst: a (24, 14, 18) sphere of 253, fourteen singles, three
// (16, 8, 12) spheres of 97; one speed draw per sphere bullet, two for d.
constexpr int kBig = 18 * 14 + 1;
constexpr int kSmall = 3 * (12 * 8 + 1);
constexpr std::uint64_t kBurstDraws = 2 + kBig + kSmall;

TEST_F(ExtraCards3, BurstsFireEvery27FromT81AndTurnTheAim) {
  boss().moveTarget = Vector3{5, 5, 5};
  EXPECT_EQ(1u, CallAt(ExtraBossAttack13, 0));
  EXPECT_EQ(58, state->currentSpellCard);
  EXPECT_EQ((Vector3{0, 0, 0}), boss().moveTarget);
  EXPECT_EQ((Vector3{0, 0, -1}), work.records[0]);
  EXPECT_NEAR(0.0f, Dot3(work.records[0], work.records[1]), 1e-4f);
  for (int t : {27, 54, 80}) {
    EXPECT_EQ(0u, CallAt(ExtraBossAttack13, t)) << t;
    EXPECT_EQ(0, AllLiveBullets()) << t;
  }
  struct Case {
    int t;
    int big, singles, small;  // groups
    float turn;               // about the turning axis
  };
  const Case cases[] = {{81, 5, 18, 1, kPi / 6.0f},
                        {378, 5, 18, 1, kPi / 6.0f},
                        {405, 18, 5, 0, -kPi / 6.0f},
                        {621, 18, 5, 0, -kPi / 6.0f}};
  for (const Case& c : cases) {
    ClearBullets();
    const Vector3 before = work.records[0];
    const Vector3 axis = work.records[1];
    EXPECT_EQ(kBurstDraws, CallAt(ExtraBossAttack13, c.t)) << c.t;
    EXPECT_EQ(kBig, LiveBullets(c.big)) << c.t;
    EXPECT_EQ(14, LiveBullets(c.singles)) << c.t;
    EXPECT_EQ(kSmall, LiveBullets(c.small)) << c.t;
    const Vector3 want = TransformDirection(before, RotationAboutAxis(axis, c.turn));
    EXPECT_NEAR(0.0f, Length3(want - work.records[0]), 1e-4f) << c.t;
    EXPECT_NEAR(kPi / 6.0f, AngleOf(before, work.records[0]), 1e-3f) << c.t;
    // Every bullet starts 2 from the boss and flies at 3 or more.
    for (const Bullet* b : BulletsOf(c.singles)) {
      EXPECT_NEAR(2.0f, Length3(b->position - boss().position), 1e-3f);
      EXPECT_NEAR(3.0f, Length3(b->velocity), 1e-3f);
    }
  }
  // A new cycle draws its axis first, then bursts.
  ClearBullets();
  EXPECT_EQ(1u + kBurstDraws, CallAt(ExtraBossAttack13, 648));
  EXPECT_EQ(kBig, LiveBullets(5));
}

TEST_F(ExtraCards3, ColourPhasesByClockWithTheirDraws) {
  struct Case {
    int t;
    int bullets;
    std::uint64_t draws;
  };
  const Case cases[] = {
      {0, 0, 54},        {90, 108, 54 + 2 + 108 * 3},  // sparkles, move, three rings of 36
      {91, 0, 0},        {108, 108, 324},
      {110, 0, 0},       {150, 77, 2 + 77 * 3},  // the right wall
      {168, 77, 231},    {170, 0, 0},
      {240, 77, 233},    {259, 0, 0},
      {330, 72, 72 * 3},  // the large ring; the home move draws nothing
      {337, 0, 0},       {348, 72, 216},
      {350, 0, 54},  // the next cycle's sparkles
  };
  for (const Case& c : cases) {
    ClearBullets();
    EXPECT_EQ(c.draws, CallAt(ExtraBossAttack14, c.t)) << "t " << c.t;
    EXPECT_EQ(c.bullets, AllLiveBullets()) << "t " << c.t;
    for (int g = 0; g < kGroupCount; ++g) {
      for (const Bullet* b : BulletsOf(g)) {
        const float speed = Length3(b->velocity);
        EXPECT_GE(speed, 2.0f - 1e-3f);
        EXPECT_LE(speed, 10.0f + 1e-3f);
        EXPECT_GT(b->velocity.z, 0.99f * speed);  // along +z
        EXPECT_EQ(-1.0f, b->params[1]);
      }
    }
  }
  EXPECT_EQ(59, state->currentSpellCard);
  EXPECT_EQ(kBossHome, boss().moveTarget);
  for (int i = 2; i <= 19; ++i) EXPECT_GE(sprites[i].size, 20);
  CallAt(ExtraBossAttack14, 500);  // c = 150
  for (int i = 2; i <= 19; ++i) EXPECT_EQ(-1, sprites[i].size);
}

TEST_F(ExtraCards3, ColourWallsStandOnTheirPlanes) {
  struct Case {
    int t;
    float x;
  };
  for (const Case& c : {Case{150, 150.0f}, Case{160, 0.0f}, Case{240, -150.0f}, Case{256, 90.0f}}) {
    ClearBullets();
    CallAt(ExtraBossAttack14, c.t);
    int n = 0;
    for (int g = 0; g < kGroupCount; ++g) {
      for (const Bullet* b : BulletsOf(g)) {
        EXPECT_NEAR(c.x, b->position.x, 10.0f + 1e-3f) << "t " << c.t;
        ++n;
      }
    }
    EXPECT_EQ(77, n);
  }
  // Rings: 36 bullets on a circle of radius 10 (c - 90) + 2 about a
  // jiggled centre; at c = 100 the radius is 102.
  ClearBullets();
  CallAt(ExtraBossAttack14, 100);
  for (int g = 0; g < kGroupCount; ++g) {
    for (const Bullet* b : BulletsOf(g)) {
      const float r = std::hypot(b->position.x, b->position.y);
      EXPECT_NEAR(102.0f, r, 15.0f);
    }
  }
}

}  // namespace
