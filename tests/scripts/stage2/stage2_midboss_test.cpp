#include <gtest/gtest.h>

#include <cmath>

#include "objects/bullet_motions.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/draw_replay.h"
#include "scripts/stage2/stage2_fixture.h"
#include "scripts/stage_routines.h"
#include "scripts/stage_script.h"

namespace {

using draw_replay::ExpectNear3;
using draw_replay::Of;
using draw_replay::Replay;
using draw_replay::Vec;

using Stage2Midboss = Stage2Field;

constexpr int kCycle = 412;

// One cycle frame by frame on every difficulty: the sweeps (groups 8 and 9),
// the flashes and jumps (a spark, four draws) and the alternating bursts
// (groups 7 and 1); each sphere bullet draws its speed.
TEST_F(Stage2Midboss, EachFrameOfTheCycleFiresWhatItShould) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    const int sweep = RingSphereCount(2 * d + 10, d + 6, d + 4);
    const int burst = RingSphereCount(4 * d + 8, 10, d);
    CheckFrames(Stage2MidbossAttack1, kCycle, 2 * kCycle, [&](int t) {
      Frame f;
      const int c = t % kCycle;
      if (c == 31 || c == 151 || c == 319) {
        f.sparks = 1;
        f.draws = 4;
      }
      int* group = nullptr;
      int n = 0;
      if (c < 30 && c % 2 == 0) group = &f.bullets[8], n = sweep;
      if (c >= 120 && c < 150 && c % 2 == 0) group = &f.bullets[9], n = sweep;
      if (c >= 240 && c < 318 && c % 4 == 0) group = &f.bullets[7], n = burst;
      if (c >= 240 && c < 318 && c % 4 == 2) group = &f.bullets[1], n = burst;
      if (group != nullptr) {
        *group = n;
        f.draws = static_cast<std::uint64_t>(n);
      }
      return f;
    });
  }
}

TEST_F(Stage2Midboss, WaitsThroughItsLeadIn) {
  for (int t = -50; t < 0; ++t) {
    EXPECT_EQ(0u, CallAt(Stage2MidbossAttack1, t)) << t;
    EXPECT_EQ(0, AllLiveBullets()) << t;
  }
}

// Each sweep volley's axis is f turned about u by (30 - c) pi/15 (first
// sweep) or (150 - c) pi/15: the pole bullet, the last of the volley, lies
// 10 units out along it. With f = +z and u = +y the axis is (sin e, 0, cos e).
TEST_F(Stage2Midboss, SweepsTurnTheirAxisAboutTheUpAxis) {
  struct Case {
    int c;
    int group;
    int steps;
  };
  const Case cases[] = {{0, 8, 30}, {2, 8, 28}, {14, 8, 16}, {28, 8, 2}, {120, 9, 30}, {136, 9, 14}, {148, 9, 2}};
  for (const Case& c : cases) {
    ClearBullets();
    CallAt(Stage2MidbossAttack1, kCycle + c.c);
    const auto bullets = BulletsOf(c.group);
    ASSERT_FALSE(bullets.empty()) << c.c;
    const float e = static_cast<float>(c.steps) * 3.14159265f / 15.0f;
    const Vector3 want = kBossHome + Vector3{std::sin(e), 0.0f, std::cos(e)} * 10.0f;
    const Vector3 got = bullets.back()->position;
    EXPECT_NEAR(want.x, got.x, 1e-3f) << c.c;
    EXPECT_NEAR(want.y, got.y, 1e-3f) << c.c;
    EXPECT_NEAR(want.z, got.z, 1e-3f) << c.c;
    const float speed = std::sqrt(Dot3(bullets.back()->velocity, bullets.back()->velocity));
    EXPECT_NEAR(0.4f * static_cast<float>(state->difficulty) + 5.0f, speed, 1e-4f);
  }
}

// The bursts: on Easy one pole bullet along f; the second of each pair
// re-aims at age 20 - 2d.
TEST_F(Stage2Midboss, BurstsAlternatePlainAndReaimingVolleys) {
  for (int d : {0, 3}) {
    state->difficulty = d;
    ClearBullets();
    CallAt(Stage2MidbossAttack1, kCycle + 240);
    const auto plain = BulletsOf(7);
    ASSERT_EQ(static_cast<std::size_t>(RingSphereCount(4 * d + 8, 10, d)), plain.size());
    EXPECT_EQ(&MotionConstant, plain[0]->motion);
    const Vector3 v = plain.back()->velocity;
    const float speed = 0.8f * static_cast<float>(d) + 6.0f;
    EXPECT_NEAR(0.0f, v.x, 1e-4f);
    EXPECT_NEAR(0.0f, v.y, 1e-4f);
    EXPECT_NEAR(speed, v.z, 1e-4f);
    ClearBullets();
    CallAt(Stage2MidbossAttack1, kCycle + 242);
    const auto aiming = BulletsOf(1);
    ASSERT_FALSE(aiming.empty());
    for (const Bullet* b : aiming) {
      EXPECT_EQ(&MotionReaimAtAge, b->motion);
      EXPECT_EQ(static_cast<float>(20 - 2 * d), b->params[0]);
    }
  }
}

// The jumps: a flash at the old place drifting along v for six ticks, then
// position and move target at one random point; the lock target is -1 from
// c = 0 and c = 120 until the next jump.
TEST_F(Stage2Midboss, JumpsFlashAtTheOldPlaceAndLandAtOnce) {
  struct Case {
    int c;
    int lockBefore;
  };
  for (const Case& c : {Case{31, -1}, Case{151, -1}, Case{319, 0}}) {
    for (int t = kCycle; t < kCycle + c.c; ++t) CallAt(Stage2MidbossAttack1, t);
    EXPECT_EQ(c.lockBefore, boss().lockTarget) << c.c;
    ClearBullets();
    const Vector3 old{12.0f, -7.0f, -140.0f};
    boss().position = old;
    boss().moveTarget = Vector3{0.0f, 300.0f, -130.0f};
    SeedRandom(c.c);
    EXPECT_EQ(4u, CallAt(Stage2MidbossAttack1, kCycle + c.c));
    // The flash's direction first, then the boss move.
    Replay replay(c.c);
    const Vec v = replay.Direction(1.0);
    const Vec p = replay.MoveTarget();
    ExpectNear3(p, boss().position, 1e-3, "jump");
    EXPECT_EQ(boss().position, boss().moveTarget) << c.c;
    EXPECT_EQ(0, boss().lockTarget) << c.c;
    ASSERT_EQ(1, LiveSparks());
    const Bullet& spark = sparks[0];
    ExpectNear3(Of(old) + v, spark.position, 1e-4, "flash");
    EXPECT_EQ(6.0f, spark.lifeLimit);
    ExpectNear3(v * 0.01, spark.velocity, 1e-5, "flash's drift");
  }
}

}  // namespace
