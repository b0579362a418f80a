// The Extra boss's normal attacks: the move every 52 frames, the salvo at
// the end of each period with its spheres, group, speeds and draws, the fan
// of the seventh and the lead of the eighth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/extra/extra_fixture.h"
#include "scripts/stage_routines.h"

namespace {

class ExtraBossAttacks : public ExtraField {};

struct Row {
  StageRoutine routine;
  int period;
  int group;
  int perSphere;              // rings x per ring + the pole
  std::vector<float> speeds;  // sphere 1 .. m
  int ownDraws;               // the direction's draws per salvo
};

const Row kRows[] = {
    {ExtraBossAttack1, 28, 10, 8 * 12 + 1, {4, 6}, 2},
    {ExtraBossAttack2, 14, 10, 6 * 10 + 1, {4, 6}, 2},
    {ExtraBossAttack3, 28, 10, 6 * 12 + 1, {4, 6, 8}, 2},
    {ExtraBossAttack4, 28, 11, 7 * 12 + 1, {6, 9}, 2},
    {ExtraBossAttack5, 14, 11, 6 * 10 + 1, {6, 9}, 2},
    {ExtraBossAttack6, 14, 11, 7 * 12 + 1, {8, 11}, 2},
    {ExtraBossAttack7, 14, 11, 6 * 10 + 1, {6, 9, 12}, 3},
    {ExtraBossAttack8, 14, 11, 2 * 4 + 1, {5.5f, 8, 10.5f, 13, 15.5f, 18}, 0},
};

TEST_F(ExtraBossAttacks, SalvoAtTheEndOfEachPeriodWithItsSpheresAndSpeeds) {
  for (std::size_t r = 0; r < std::size(kRows); ++r) {
    const Row& row = kRows[r];
    const int m = static_cast<int>(row.speeds.size());
    const int bullets = m * row.perSphere;
    for (int t : {row.period - 1, 3 * row.period - 1}) {
      ClearBullets();
      EXPECT_EQ(static_cast<std::uint64_t>(row.ownDraws + bullets), CallAt(row.routine, t)) << "slot " << r + 1;
      const std::vector<const Bullet*> got = BulletsOf(row.group);
      ASSERT_EQ(static_cast<std::size_t>(bullets), got.size()) << "slot " << r + 1 << " t " << t;
      EXPECT_EQ(bullets, AllLiveBullets()) << "slot " << r + 1;
      // Record order is spawn order: sphere i's bullets all fly at its speed.
      for (int i = 0; i < m; ++i) {
        for (int b = 0; b < row.perSphere; ++b) {
          const Bullet& bullet = *got[static_cast<std::size_t>(i * row.perSphere + b)];
          EXPECT_NEAR(row.speeds[static_cast<std::size_t>(i)], Length3(bullet.velocity), 1e-3f)
              << "slot " << r + 1 << " sphere " << i + 1;
          EXPECT_EQ(10000.0f, bullet.lifeLimit) << "slot " << r + 1;  // lifetime 1: no limit
        }
      }
    }
    // Frames off the period neither fire nor draw (none is a move frame).
    for (int t : {-49, -1, 1, row.period - 2, row.period}) {
      ClearBullets();
      EXPECT_EQ(0u, CallAt(row.routine, t)) << "slot " << r + 1 << " t " << t;
      EXPECT_EQ(0, AllLiveBullets()) << "slot " << r + 1 << " t " << t;
    }
  }
}

TEST_F(ExtraBossAttacks, BossMovesEvery52Frames) {
  for (const Row& row : kRows) {
    for (int t : {0, 52, 104, 520}) {
      boss().moveTarget = Vector3{0.0f, 300.0f, -130.0f};
      SeedRandom(static_cast<std::uint32_t>(t + 9));
      EXPECT_EQ(2u, CallAt(row.routine, t)) << "t " << t;
      EXPECT_EQ(0, AllLiveBullets());
      SeedRandom(static_cast<std::uint32_t>(t + 9));
      EXPECT_EQ(BossMoveTarget(1), boss().moveTarget) << "t " << t;
    }
    boss().moveTarget = Vector3{0.0f, 300.0f, -130.0f};
    CallAt(row.routine, 26);
    EXPECT_EQ((Vector3{0.0f, 300.0f, -130.0f}), boss().moveTarget);
  }
}

// The pole bullet of each sphere (the last of its block) sits 10 along the
// salvo's direction from the boss.
Vector3 PoleDirection(const std::vector<const Bullet*>& got, int sphere, int perSphere, Vector3 boss) {
  const Bullet& pole = *got[static_cast<std::size_t>(sphere * perSphere + perSphere - 1)];
  return (pole.position - boss) * 0.1f;
}

float AngleOf(Vector3 a, Vector3 b) { return std::acos(std::clamp(Dot3(Normalize3(a), Normalize3(b)), -1.0f, 1.0f)); }

TEST_F(ExtraBossAttacks, ConeSalvosStayWithinAThirtySecondTurnOfForward) {
  for (int seed = 1; seed <= 20; ++seed) {
    ClearBullets();
    SeedRandom(static_cast<std::uint32_t>(seed));
    CallAt(ExtraBossAttack1, 27);
    const std::vector<const Bullet*> got = BulletsOf(10);
    ASSERT_EQ(194u, got.size());
    const Vector3 v0 = PoleDirection(got, 0, 97, boss().position);
    EXPECT_NEAR(1.0f, Length3(v0), 1e-3f);
    EXPECT_LE(AngleOf(v0, boss().forward), kPi / 32.0f + 1e-3f);
    EXPECT_EQ(v0, PoleDirection(got, 1, 97, boss().position));
  }
}

TEST_F(ExtraBossAttacks, SeventhFansItsSpheresByA96thTurnEach) {
  for (int seed = 1; seed <= 10; ++seed) {
    ClearBullets();
    SeedRandom(static_cast<std::uint32_t>(seed));
    CallAt(ExtraBossAttack7, 13);
    const std::vector<const Bullet*> got = BulletsOf(11);
    ASSERT_EQ(183u, got.size());
    const Vector3 p1 = PoleDirection(got, 0, 61, boss().position);
    const Vector3 p2 = PoleDirection(got, 1, 61, boss().position);
    const Vector3 p3 = PoleDirection(got, 2, 61, boss().position);
    EXPECT_NEAR(kPi / 96.0f, AngleOf(p1, p2), 2e-3f);
    EXPECT_NEAR(kPi / 96.0f, AngleOf(p2, p3), 2e-3f);
    EXPECT_NEAR(2.0f * kPi / 96.0f, AngleOf(p1, p3), 2e-3f);  // one plane
    // The first is already turned once from the drawn direction, which lies
    // within the cone: the first sphere at most pi/32 + pi/96 from forward.
    EXPECT_LE(AngleOf(p1, boss().forward), kPi / 32.0f + kPi / 96.0f + 1e-3f);
  }
}

TEST_F(ExtraBossAttacks, EighthAimsAheadOfThePlayer) {
  struct Case {
    Vector3 player;
    Vector3 velocity;
    Vector3 aim;  // where the salvo points
  };
  // Boss at (0, 0, -130). Distance 270: fifteen ticks of lead.
  const Case cases[] = {
      {{0, 0, 140}, {0, 0, 0}, {0, 0, 140}},
      {{0, 0, 140}, {2, 0, 0}, {30, 0, 140}},
      {{90, 0, -130}, {0, 1, 0}, {90, 5, -130}},
  };
  for (const Case& c : cases) {
    ClearBullets();
    actors[0].position = c.player;
    actors[0].velocity = c.velocity;
    EXPECT_EQ(54u, CallAt(ExtraBossAttack8, 13));
    const std::vector<const Bullet*> got = BulletsOf(11);
    ASSERT_EQ(54u, got.size());
    const Vector3 want = Normalize3(c.aim - boss().position);
    for (int i = 0; i < 6; ++i) {
      const Vector3 v = PoleDirection(got, i, 9, boss().position);
      EXPECT_NEAR(want.x, v.x, 1e-4f);
      EXPECT_NEAR(want.y, v.y, 1e-4f);
      EXPECT_NEAR(want.z, v.z, 1e-4f);
    }
  }
}

}  // namespace
