// The stage 4 boss's normal attacks: the sweeping beams, the aimed clusters
// and bursts of the second cycle on, the nested ring spheres, the second
// attack's meridian sphere and the moves.
#include <cmath>
#include <map>

#include "platform/kit_math.h"
#include "scripts/draw_replay.h"
#include "scripts/stage4/stage4_fixture.h"
#include "scripts/stage_routines.h"

namespace {

struct VolleyCase {
  StageRoutine routine;
  const char* name;
  int d;
  int t;
  std::map<int, int> groups;  // live bullets per group after the call
  unsigned draws;
};

// Each case sets only the difficulty before the call, so it relies on the fixture's other state
// staying as the previous case left it. ClearBullets at the end of each pass empties the groups,
// so the next case's counts hold only its own bullets.
void RunVolleyCases(Stage4Field& f, const VolleyCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const VolleyCase& c = cases[i];
    f.state->difficulty = c.d;
    // CallAt returns how many random draws the call took, so a volley whose shape or count changes
    // also shows up here.
    EXPECT_EQ(c.draws, f.CallAt(c.routine, c.t)) << c.name << " d " << c.d << " t " << c.t;
    int total = 0;
    for (const auto& [group, n] : c.groups) {
      EXPECT_EQ(n, f.LiveBullets(group)) << c.name << " d " << c.d << " t " << c.t << " group " << group;
      total += n;
    }
    // The sum over the listed groups must equal every live bullet, so a bullet in any group
    // missing from the map fails the case. An empty map demands that nothing fired at all.
    EXPECT_EQ(total, f.AllLiveBullets()) << c.name << " d " << c.d << " t " << c.t;
    f.ClearBullets();
  }
}

const int kClusterEasy = RingSphereCount(6, 4, 1) + 1;  // the second call fires its pole only
// On Hard each of the eight clusters at t 540 is two full ring spheres, against one sphere plus a
// pole on Easy.
const int kClusterHard = 2 * RingSphereCount(6, 4, 1);

TEST_F(Stage4Field, NormalAttacksFireTheirVolleysAtTheirCycleFrames) {
  // Rows with an empty map but two draws (t 75, 105, 225) fire nothing yet still draw. At t 75 on
  // attack 2 those draws are the move target that the last test replays. Clock -1 neither fires
  // nor draws.
  const VolleyCase cases[] = {
      {&Stage4BossAttack1, "attack 1", 0, 0, {{2, 10}}, 0},
      {&Stage4BossAttack1, "attack 1", 0, 30, {}, 0},
      {&Stage4BossAttack1, "attack 1", 1, 40, {{2, 10}}, 0},
      {&Stage4BossAttack1, "attack 1", 0, 100, {}, 0},
      {&Stage4BossAttack1, "attack 1", 0, 120, {{1, 4 * RingSphereCount(8, 6, 3)}}, 4 * 19},
      {&Stage4BossAttack1, "attack 1", 3, 220, {{1, 4 * RingSphereCount(14, 9, 6)}}, 4 * 55},
      {&Stage4BossAttack1, "attack 1", 0, 230, {}, 0},
      {&Stage4BossAttack1, "attack 1", 0, 240, {{2, 10}, {1, 4 * RingSphereCount(8, 6, 2)}}, 52},
      {&Stage4BossAttack1, "attack 1", 3, 300, {{1, 8 * 2 * RingSphereCount(12, 8, 3)}}, 400},
      {&Stage4BossAttack1, "attack 1", 2, 270, {{1, 4 * 2 * RingSphereCount(10, 7, 2)}}, 120},
      {&Stage4BossAttack1, "attack 1", 0, 480, {{2, 10}, {1, 4 * kClusterEasy}}, 4 * 6},
      {&Stage4BossAttack1, "attack 1", 3, 540, {{1, 8 * kClusterHard}}, 80},
      {&Stage4BossAttack1, "attack 1", 0, 75, {}, 2},
      {&Stage4BossAttack1, "attack 1", 0, 105, {}, 2},
      {&Stage4BossAttack1, "attack 1", 0, 225, {}, 2},
      {&Stage4BossAttack1, "attack 1", 0, -1, {}, 0},
      {&Stage4BossAttack2, "attack 2", 0, 0, {{3, 10}}, 0},
      {&Stage4BossAttack2, "attack 2", 0, 30, {{0, MeridianSphereCount(10, 10)}}, 85},
      {&Stage4BossAttack2, "attack 2", 3, 30, {{0, MeridianSphereCount(16, 16)}}, 232},
      {&Stage4BossAttack2, "attack 2", 1, 120, {{0, 4 * RingSphereCount(8, 6, 3)}}, 76},
      {&Stage4BossAttack2, "attack 2", 0, 270, {{0, 85}, {1, 4 * RingSphereCount(6, 6, 2)}}, 85 + 52},
      {&Stage4BossAttack2, "attack 2", 3, 720, {{3, 10}, {1, 4 * 2 * RingSphereCount(10, 8, 3)}}, 200},
      {&Stage4BossAttack2, "attack 2", 3, 480, {{3, 10}, {1, 4 * kClusterHard}}, 40},
      {&Stage4BossAttack2, "attack 2", 0, 105, {}, 2},
  };
  RunVolleyCases(*this, cases, std::size(cases));
}

// Ten beams per call. Velocity.x carries the sweep's angular step, whose sign flips between
// frames: +pi / 300 at t 0 on Easy, -pi / 290 at t 40.
TEST_F(Stage4Field, BeamsSweepAboutTheBossOneWayThenTheOther) {
  boss().groupType[2] = kGroupModelBeams;
  boss().groupType[3] = kGroupModelBeams;
  // The boss is moved off its home, so the 30-unit radius and params 0 to 2 are checked against
  // this point rather than a fixed one.
  boss().position = Vector3{10.0f, -20.0f, -100.0f};
  const struct {
    StageRoutine routine;
    int group;
    int d;
    int t;
    float w;
  } cases[] = {
      {&Stage4BossAttack1, 2, 0, 0, kPi / 300.0f},   {&Stage4BossAttack1, 2, 3, 0, kPi / 225.0f},
      {&Stage4BossAttack1, 2, 0, 40, -kPi / 290.0f}, {&Stage4BossAttack1, 2, 3, 280, -kPi / 260.0f},
      {&Stage4BossAttack2, 3, 1, 0, -kPi / 275.0f},  {&Stage4BossAttack2, 3, 2, 40, kPi / 270.0f},
  };
  for (const auto& c : cases) {
    state->difficulty = c.d;
    CallAt(c.routine, c.t);
    const auto beams = BulletsOf(c.group);
    ASSERT_EQ(10u, beams.size());
    for (const Bullet* b : beams) {
      EXPECT_FLOAT_EQ(c.w, b->velocity.x) << c.t;
      EXPECT_FLOAT_EQ(80.0f, b->lifeLimit);
      EXPECT_NEAR(30.0f, Length3(b->position - boss().position), 1e-3f);
      // Params 0 to 2 repeat the boss position and params 3 to 5 hold +y, for every beam.
      const float want[6] = {10.0f, -20.0f, -100.0f, 0.0f, 1.0f, 0.0f};
      for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(want[k], b->params[k]);
    }
    ClearBullets();
  }
}

// The clusters stand about the boss: around 50 S (S = +x here) while t mod
// 480 < 240, around 30 U otherwise, the first one turned by pi / 4 about F.
// Step 2 starts at t = 240, so the first cycle with clusters bursts.
TEST_F(Stage4Field, ClustersStandAroundTheBossAndAimThenBurst) {
  state->difficulty = 0;
  CallAt(&Stage4BossAttack1, 480);
  auto cluster = BulletsOf(1);
  ASSERT_EQ(std::size_t(4 * kClusterEasy), cluster.size());
  // 50 S turned by pi / 4 about F gives x = y = 50 sqrt(0.5), about 35.355.
  const float h = 50.0f * std::sqrt(0.5f);
  // Record 4 is the first call's pole: the point plus 10 F.
  EXPECT_NEAR(h, cluster[4]->position.x, 1e-3f);
  EXPECT_NEAR(h, cluster[4]->position.y, 1e-3f);
  // With F = +z, the pole at z -120 puts the cluster's point at z -130.
  EXPECT_NEAR(-120.0f, cluster[4]->position.z, 1e-3f);
  // Aimed at the player, down the arena.
  for (const Bullet* b : cluster) EXPECT_GT(b->velocity.z, 0.0f);
  ClearBullets();

  // At t 240 the second half of the 480 cycle uses the 30 U point. 30 U turned by pi / 4 about +z
  // lands at (-21.213, 21.213).
  CallAt(&Stage4BossAttack1, 240);
  cluster = BulletsOf(1);
  // Thirteen bullets per burst: records 0 to 11 are the first burst's ring, checked below, and
  // record 12 stands at its centre plus 10 along z.
  ASSERT_EQ(std::size_t(4 * 13), cluster.size());
  const float u = 30.0f * std::sqrt(0.5f);
  EXPECT_NEAR(-u, cluster[12]->position.x, 1e-3f);
  EXPECT_NEAR(u, cluster[12]->position.y, 1e-3f);
  EXPECT_NEAR(-120.0f, cluster[12]->position.z, 1e-3f);
  // A burst's ring bullets fly outward from its own centre.
  const Vector3 centre = boss().position + Vector3{-u, u, 0.0f};
  for (int i = 0; i < 12; ++i) {
    const Vector3 out = Normalize3(cluster[i]->position - centre);
    EXPECT_NEAR(1.0f, Dot3(out, Normalize3(cluster[i]->velocity)), 1e-4f) << i;
  }
}

TEST_F(Stage4Field, SecondAttackRingsAreFasterSteps) {
  state->difficulty = 0;
  CallAt(&Stage4BossAttack2, 140);
  std::map<int, int> bySpeed;
  // Speeds are scaled by ten and rounded, so float noise cannot split one speed step into two
  // keys. For example, 5.4999 and 5.5001 both count as 55.
  for (const Bullet* b : BulletsOf(0)) ++bySpeed[int(std::lround(Length3(b->velocity) * 10.0f))];
  // Four speeds 1.5 apart, 4.0 to 8.5, with 11 bullets at each.
  const std::map<int, int> want{{40, 11}, {55, 11}, {70, 11}, {85, 11}};
  EXPECT_EQ(want, bySpeed);
}

TEST_F(Stage4Field, NormalAttacksMoveTheBossToARandomPointNearHome) {
  // Restoring the saved state lets the replay start where the call began drawing. This only
  // matches because the move's draws come first in the call at t 75.
  const RandomSnapshot before = SaveRandomState();
  CallAt(&Stage4BossAttack2, 75);
  RestoreRandomState(before);
  draw_replay::Replay r;
  const Vector3 want = draw_replay::ToFloat(r.MoveTarget());
  EXPECT_NEAR(want.x, boss().moveTarget.x, 1e-3f);
  EXPECT_NEAR(want.y, boss().moveTarget.y, 1e-3f);
  EXPECT_NEAR(want.z, boss().moveTarget.z, 1e-3f);
}

}  // namespace
