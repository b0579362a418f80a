#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "objects/bullet_motions.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_call_log.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/draw_replay.h"
#include "scripts/stage2/stage2_fixture.h"
#include "scripts/stage_routines.h"
#include "scripts/stage_script.h"

namespace {

using draw_replay::ExpectNear3;
using draw_replay::Replay;

using Stage2Boss = Stage2Field;

constexpr int kCycle = 240;
constexpr Vector3 kZero3{0.0f, 0.0f, 0.0f};

float Speed(const Bullet& b) { return std::sqrt(Dot3(b.velocity, b.velocity)); }

// The first normal attack over one cycle on every difficulty: three nested
// volleys with a move in phase 1 (meridian spheres with them on Hard and
// Lunatic, two on Lunatic), then six meridian volleys with a move and three
// re-aiming boss meridian spheres in phase 2.
TEST_F(Stage2Boss, Attack1FiresEachVolleyOfTheCycle) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    int nested = 0;
    for (int n = 0; n <= 4; ++n) nested += RingSphereCount(128 - 20 * n, 2 * d + 6, n / 4 + 1);
    CheckFrames(Stage2BossAttack1, kCycle, 2 * kCycle, [&](int t) {
      Frame f;
      const int c = t % kCycle;
      if (c <= 80 && c % 40 == 0) {
        f.bullets[1] = nested;
        if (d >= 2) f.bullets[0] += MeridianSphereCount(2 * d + 10, 2 * d + 10);
        if (d == 3) f.bullets[0] += MeridianSphereCount(16, 16);
        f.draws = 2 + static_cast<std::uint64_t>(f.bullets[0] + f.bullets[1]);
      }
      if (c >= 120 && c % 20 == 0) {
        f.bullets[0] = MeridianSphereCount(2 * d + 8, 2 * d + 8);
        f.draws = 2 + static_cast<std::uint64_t>(f.bullets[0]);
      }
      if (c >= 120 && c % 40 == 10) {
        f.bullets[1] = MeridianSphereCount(8, 16);  // both halves of the turn
        f.draws = static_cast<std::uint64_t>(f.bullets[1]);
      }
      return f;
    });
  }
}

// On Easy the first volley is five spheres of 6 per ring at base speeds 5.5
// down to 3.5, the last with two rings; nothing else.
TEST_F(Stage2Boss, Attack1EasyFirstVolleyIsFiveNestedSpheres) {
  state->difficulty = 0;
  CallAt(Stage2BossAttack1, 0);
  std::map<float, int> bySpeed;
  for (const Bullet* b : BulletsOf(1)) bySpeed[std::round(Speed(*b) * 1000.0f) / 1000.0f] += 1;
  const std::map<float, int> want{{5.5f, 7}, {5.0f, 7}, {4.5f, 7}, {4.0f, 7}, {3.5f, 13}};
  EXPECT_EQ(want, bySpeed);
  EXPECT_EQ(0, LiveBullets(0));
  // The re-aiming spheres of phase 2 turn toward the player at age 10.
  ClearBullets();
  CallAt(Stage2BossAttack1, 130);
  const auto aiming = BulletsOf(1);
  ASSERT_FALSE(aiming.empty());
  for (const Bullet* b : aiming) {
    EXPECT_EQ(&MotionReaimAtAge, b->motion);
    EXPECT_EQ(10.0f, b->params[0]);
    EXPECT_NEAR(6.5f, Speed(*b), 1e-4f);
  }
}

TEST_F(Stage2Boss, Attack1SetsTheNeutralMotionOnlyInPhase1) {
  for (const auto& [t, want] : {std::pair{-1, 5}, std::pair{0, 13}, std::pair{57, 13}, std::pair{80, 13},
                                std::pair{81, 5}, std::pair{200, 5}, std::pair{320, 13}}) {
    boss().motionCode = 5;
    CallAt(Stage2BossAttack1, t);
    EXPECT_EQ(want, boss().motionCode) << "t " << t;
  }
}

// The second normal attack: two layers of jittered ring spheres every 5
// frames with a move at c = 0; then six large balls (group 2) at 5-frame
// steps from a standing boss, the laser and on Normal and above two meridian
// spheres at each c mod 40 = 0, and a move at c mod 40 = 26.
TEST_F(Stage2Boss, Attack3FiresEachVolleyOfTheCycle) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    CheckFrames(Stage2BossAttack3, kCycle, 2 * kCycle, [&](int t) {
      Frame f;
      const int c = t % kCycle;
      if (c < 120) {
        if (c == 0) f.draws += 2;
        if (c % 10 == 0) f.bullets[0] = RingSphereCount(2 * d + 12, d + 7, d + 2);
        if (c % 10 == 5) f.bullets[4] = RingSphereCount(2 * d + 8, d + 5, d + 2);
        f.draws += static_cast<std::uint64_t>(SphereDraws(f.bullets[0] + f.bullets[4], 1.0f));
        return f;
      }
      const int m = c % 40;
      if (m == 0 && d >= 1) f.bullets[0] = 2 * MeridianSphereCount(2 * d + 10, 2 * d + 10);
      if (m <= 25 && m % 5 == 0) f.bullets[2] = RingSphereCount(2 * d + 12, d + 4, d / 2 + 1);
      f.draws = static_cast<std::uint64_t>(f.bullets[0] + f.bullets[2]);
      if (m == 26) f.draws = 2;
      return f;
    });
  }
}

TEST_F(Stage2Boss, Attack3StandsTheBossWhileItThrowsThenMovesIt) {
  state->difficulty = 1;
  const Vector3 moving{1.0f, 2.0f, 3.0f};
  for (int c : {120, 125, 145, 160, 185, 200, 225}) {
    boss().velocity = boss().acceleration = boss().force = moving;
    boss().position = Vector3{5.0f, 6.0f, -120.0f};
    boss().moveTarget = Vector3{0.0f, 300.0f, -130.0f};
    boss().lockTarget = 0;
    CallAt(Stage2BossAttack3, c);
    EXPECT_EQ(kZero3, boss().velocity) << c;
    EXPECT_EQ(kZero3, boss().acceleration) << c;
    EXPECT_EQ(kZero3, boss().force) << c;
    EXPECT_EQ(boss().position, boss().moveTarget) << c;
    EXPECT_EQ(-1, boss().lockTarget) << c;
  }
  boss().velocity = moving;
  SeedRandom(8);
  CallAt(Stage2BossAttack3, 146);
  ExpectNear3(Replay(8).MoveTarget(), boss().moveTarget, 1e-3, "move target");
  const Vector3 target = boss().moveTarget;
  EXPECT_EQ(0, boss().lockTarget);
  EXPECT_EQ(moving, boss().velocity);
  // Between the throws nothing changes the boss.
  boss().lockTarget = -1;
  CallAt(Stage2BossAttack3, 153);
  EXPECT_EQ(-1, boss().lockTarget);
  EXPECT_EQ(target, boss().moveTarget);
}

// The meridian spheres of each c mod 40 = 0: on Hard 14 meridians of 14
// steps, the second turned by pi/36 in latitude and longitude (half a step
// of its 18 per half turn) and one unit faster.
TEST_F(Stage2Boss, Attack3MeridianPairOffsetsAndSpeeds) {
  state->difficulty = 2;
  CallAt(Stage2BossAttack3, 160);
  std::vector<Vector3> got;
  for (const Bullet* b : BulletsOf(0)) got.push_back(b->position);
  const auto bullets = BulletsOf(0);
  const int one = MeridianSphereCount(14, 14);
  ASSERT_EQ(static_cast<std::size_t>(2 * one), bullets.size());
  EXPECT_NEAR(2.9f, Speed(*bullets[0]), 1e-4f);
  EXPECT_NEAR(3.9f, Speed(*bullets[static_cast<std::size_t>(one)]), 1e-4f);
  // The same two spheres laid out directly with offsets 0 and pi/36.
  ClearBullets();
  const Vector3 f = boss().forward;
  SphereVolley volley{};
  volley.group = 0;
  volley.distance = 10.0f;
  volley.axes = AxisRows{{f, Cross3(boss().up, f), kZero3}};
  volley.velocityMode = 2;
  volley.baseSpeed = 1.0f;
  volley.lifetime = 100.0f;
  const float halfStep = 3.14159265f / 36.0f;
  for (float offset : {0.0f, halfStep}) {
    SpawnMeridianSphere(a(), 1, MeridianLayout{14, 14, offset, offset}, volley);
  }
  gLastSpawnedRef = BulletRef{1, 0, 0};
  dirty = true;
  const auto want = BulletsOf(0);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(want[i]->position.x, got[i].x, 1e-4f) << i;
    EXPECT_NEAR(want[i]->position.y, got[i].y, 1e-4f) << i;
    EXPECT_NEAR(want[i]->position.z, got[i].z, 1e-4f) << i;
  }
}

// The sounds of single frames: shot1 before each volley that has one (the
// large balls and the second meridian spheres have none), laser alone on
// Easy at the standing phase, and the sound without bullets where a card's
// difficulty spawns nothing.
TEST_F(Stage2Boss, VolleysPlayTheirSounds) {
  constexpr KitHandle kShot1 = 808;
  constexpr KitHandle kLaser = 1010;
  sounds.entries[8] = kShot1;
  sounds.entries[10] = kLaser;
  struct Case {
    StageRoutine routine;
    int d;
    int t;
    int shot1;
    int laser;
  };
  const Case cases[] = {
      {Stage2BossAttack3, 0, 120, 0, 1},  {Stage2BossAttack3, 0, 125, 0, 0},   {Stage2BossAttack3, 2, 10, 1, 0},
      {Stage2BossAttack3, 2, 15, 1, 0},   {Stage2BossAttack1, 1, 120, 1, 0},   {Stage2BossAttack1, 1, 130, 0, 0},
      {Stage2BossAttack1, 3, 40, 1, 0},   {Stage2MidbossAttack1, 1, 31, 1, 0}, {Stage2MidbossAttack1, 1, 2, 1, 0},
      {Stage2MidbossAttack1, 1, 3, 0, 0}, {Stage2BossAttack6, 3, 10, 1, 0},    {Stage2BossAttack2, 0, 20, 1, 0},
      {Stage2BossAttack4, 1, 345, 0, 0},  {Stage2BossAttack4, 3, 10, 1, 0},    {Stage2BossAttack4, 1, 10, 0, 0},
      {Stage2BossAttack5, 2, 5, 1, 0},
  };
  EnableKitCallLog(true);
  for (const Case& c : cases) {
    state->difficulty = c.d;
    ClearBullets();
    ClearKitCallLog();
    CallAt(c.routine, c.t);
    int shot1 = 0;
    int laser = 0;
    for (const std::string& line : KitCallLog()) {
      shot1 += line == "StartSound 808 1 1" ? 1 : 0;
      laser += line == "StartSound 1010 1 1" ? 1 : 0;
    }
    EXPECT_EQ(c.shot1, shot1) << "d " << c.d << " t " << c.t;
    EXPECT_EQ(c.laser, laser) << "d " << c.d << " t " << c.t;
  }
  EnableKitCallLog(false);
}

}  // namespace
