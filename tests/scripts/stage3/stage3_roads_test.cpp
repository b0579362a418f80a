/*
 * Checks the two stage-3 road routines against wave tables, frame by frame. ExpectedFrames expands
 * each WaveRow series into a map from frame to enemy counts by kind and random-draw cost, and the
 * first test compares every frame of both roads, on every difficulty, with that map. The other
 * tests check single spawns: stream vectors and roles, formation positions, the wheel and the
 * kind-3 pairs, and the section hand-overs at the roads' ends. Where a spawn draws random numbers,
 * a test saves the random state, replays the expected draws, restores the state and then calls the
 * routine, so both consume the same sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "core/direction_helpers.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/draw_replay.h"
#include "scripts/stage3/stage3_fixture.h"
#include "scripts/stage_routines.h"

namespace {

// Single-precision pi for the expected angles of the wheel and of the last formation's arc.
constexpr float kPiF = 3.14159265358979f;

// One series of a wave as the road's table gives it: the members start,
// start + step, ... (count of them), each spawning `perMember` enemies of
// `kind`, each costing `draws` random numbers (kind-6 enemies cost one on
// Lunatic only).
struct WaveRow {
  int start;
  int step;
  int count;
  int kind;
  int perMember;
  // Ignored for kind 6: ExpectedFrames charges kind-6 members one draw on Lunatic and none
  // otherwise.
  int draws;
};

// Series of the first road. For example {481, 30, 4, 4, 4, 2} yields frames 481, 511, 541 and 571,
// each with four kind-4 enemies costing 4 * 2 = 8 draws.
const WaveRow kRoad1[] = {
    {137, 4, 14, 6, 1, 0}, {1299, 4, 14, 6, 1, 0},                                                 // S1
    {193, 4, 14, 6, 1, 0}, {1377, 4, 14, 6, 1, 0},                                                 // S2
    {249, 4, 12, 6, 1, 0}, {1487, 4, 12, 6, 1, 0},                                                 // S3
    {297, 4, 12, 6, 1, 0}, {1565, 4, 12, 6, 1, 0},                                                 // S4
    {481, 30, 4, 4, 4, 2}, {1621, 4, 4, 4, 4, 2},                                                  // 5
    {653, 10, 3, 4, 4, 2}, {1435, 6, 3, 4, 4, 2},                                                  // 6
    {779, 10, 5, 5, 1, 4}, {865, 10, 5, 5, 1, 4},  {997, 10, 5, 5, 1, 4}, {1083, 10, 5, 5, 1, 4},  // 7
    {1357, 6, 5, 5, 1, 4}, {1543, 6, 5, 5, 1, 4},                                                  // 7
    {819, 6, 7, 3, 2, 0},  {1037, 6, 7, 3, 2, 0},  {905, 6, 7, 3, 2, 0},  {1123, 6, 7, 3, 2, 0},   // 8a-d
};

// Series of the second road. Rows 7 and 8 are identical, so frames 778, 794, ..., 842 each get 16
// kind-4 enemies and 32 draws. The 738 row is the ten-enemy wheel, which costs no draws.
const WaveRow kRoad2[] = {
    {46, 8, 12, 6, 1, 0},  {216, 4, 12, 6, 1, 0}, {430, 4, 12, 6, 1, 0},  // T1
    {492, 4, 12, 6, 1, 0}, {574, 4, 12, 6, 1, 0}, {616, 4, 12, 6, 1, 0},  // T1
    {42, 8, 12, 6, 1, 0},  {214, 4, 12, 6, 1, 0}, {428, 4, 12, 6, 1, 0},  // T2
    {490, 4, 12, 6, 1, 0}, {552, 4, 12, 6, 1, 0}, {614, 4, 12, 6, 1, 0},  // T2
    {94, 14, 3, 4, 8, 2},  {408, 14, 3, 4, 8, 2},                         // 3
    {12, 14, 3, 4, 8, 2},                                                 // 4
    {184, 14, 3, 5, 8, 2}, {324, 14, 3, 5, 8, 2}, {410, 14, 3, 5, 8, 2},  // 5
    {738, 1, 1, 5, 10, 0},                                                // 6
    {778, 16, 5, 4, 8, 2},                                                // 7
    {778, 16, 5, 4, 8, 2},                                                // 8
};

// Expected totals for one frame, zero by default, so a frame missing from the map must spawn
// nothing and draw nothing; byKind is indexed by enemy kind.
struct FrameExpect {
  int byKind[7] = {};
  int draws = 0;
};

// Frames shared by several series add up. For example, at 1381 on the first road, wave 7 (1357 + 4
// * 6) adds one kind-5 enemy costing 4 draws, and S2 (1377 + 4) adds one kind-6 enemy costing 1 on
// Lunatic, for 5 draws.
template <std::size_t N>
std::map<int, FrameExpect> ExpectedFrames(const WaveRow (&rows)[N], int difficulty) {
  std::map<int, FrameExpect> out;
  for (const WaveRow& r : rows) {
    for (int k = 0; k < r.count; ++k) {
      FrameExpect& e = out[r.start + k * r.step];
      e.byKind[r.kind] += r.perMember;
      // Kind 6 uses the difficulty rule rather than r.draws.
      e.draws += r.perMember * (r.kind == 6 ? (difficulty == 3 ? 1 : 0) : r.draws);
    }
  }
  return out;
}

using Stage3Roads = Stage3Field;

// Every frame of both roads spawns the enemies of its waves and costs their
// draws, on every difficulty; frames outside the series spawn nothing.
TEST_F(Stage3Roads, EveryFrameSpawnsItsWavesAndDrawsForThem) {
  struct Road {
    StageRoutine routine;
    int section;
    int lastFrame;
    // Plain function pointer; the captureless lambdas below convert to it.
    std::map<int, FrameExpect> (*expect)(int);
  };
  // lastFrame stops one frame short of each road's switch frame (1767 and 1018, exercised in later
  // tests), so sectionFrame must still equal t on every call.
  const Road roads[] = {
      {Stage3Road1, kSectionFirstRoad, 1766, [](int d) { return ExpectedFrames(kRoad1, d); }},
      {Stage3Road2, kSectionSecondRoad, 1017, [](int d) { return ExpectedFrames(kRoad2, d); }},
  };
  for (const Road& road : roads) {
    for (int d = 0; d <= 3; ++d) {
      state->difficulty = d;
      state->section = road.section;
      const std::map<int, FrameExpect> want = road.expect(d);
      int firstSpawn = -1;
      int lastSpawn = -1;
      for (int t = 1; t <= road.lastFrame; ++t) {
        const std::uint64_t draws = CallAt(road.routine, t);
        // A section switch would reset sectionFrame, so equality shows the routine stayed in its
        // section.
        ASSERT_EQ(t, state->sectionFrame) << "no switch before its frame";
        const std::vector<SpawnedEnemy> got = TakeEnemies();
        int byKind[7] = {};
        for (const SpawnedEnemy& e : got) byKind[e.kind] += 1;
        const auto it = want.find(t);
        const FrameExpect none{};
        const FrameExpect& w = it == want.end() ? none : it->second;
        // Only kinds 3 to 6 are compared, since the tables spawn no other kinds.
        for (int kind = 3; kind <= 6; ++kind) {
          ASSERT_EQ(w.byKind[kind], byKind[kind]) << "d " << d << " t " << t << " kind " << kind;
        }
        ASSERT_EQ(static_cast<std::uint64_t>(w.draws), draws) << "d " << d << " t " << t;
        if (!got.empty()) {
          if (firstSpawn < 0) firstSpawn = t;
          lastSpawn = t;
        }
      }
      // Road 1 first spawns at S1's start, 137, and last at wave 5's second series, 1621 + 3 * 4 =
      // 1633. Road 2 first spawns at wave 4's 12 and last at 842.
      if (road.routine == Stage3Road1) {
        EXPECT_EQ(137, firstSpawn);
        EXPECT_EQ(1633, lastSpawn);
      } else {
        EXPECT_EQ(12, firstSpawn);
        EXPECT_EQ(842, lastSpawn);
      }
    }
  }
}

// The kind-6 streams: unit direction and axis, position, behaviour, variant
// and the role by difficulty (20 for the first road's S1 and S2 on Hard, 10
// for the others, 10000 below Hard).
TEST_F(Stage3Roads, StreamsCarryTheirVectorsAndRoles) {
  struct Case {
    StageRoutine routine;
    int t;
    Vector3 direction;
    Vector3 axis;
    Vector3 position;
    int behaviour;
    int variant;
    int hardRole;
  };
  const Case cases[] = {
      {Stage3Road1, 137, {-1, 0.2f, -0.1f}, {0.2f, -1, -1}, {150, -40, -60}, 11, 1, 20},
      {Stage3Road1, 193, {1, 0.2f, -0.1f}, {0.2f, 1, 1}, {-150, -40, -60}, 11, 0, 20},
      {Stage3Road1, 1487, {-1, -0.5f, -4}, {1, 4, -2}, {150, -120, -20}, 12, 3, 10},
      {Stage3Road1, 297, {1, -0.5f, -4}, {1, -4, 2}, {-150, -120, -20}, 12, 2, 10},
      {Stage3Road2, 46, {-1, -0.5f, -4}, {1, 4, -2}, {150, -120, -20}, 12, 3, 10},
      {Stage3Road2, 42, {1, -0.5f, -4}, {1, -4, 2}, {-150, -120, -20}, 12, 2, 10},
  };
  for (const Case& c : cases) {
    for (int d = 0; d <= 3; ++d) {
      state->difficulty = d;
      // Predicts the Lunatic role by drawing it and then rewinding. On the other difficulties the
      // routine draws nothing for streams, and the prediction goes unused.
      const RandomSnapshot before = SaveRandomState();
      const int lunaticRole = RandomUpTo(60);
      RestoreRandomState(before);
      CallAt(c.routine, c.t);
      const std::vector<SpawnedEnemy> got = TakeEnemies();
      ASSERT_EQ(1u, got.size()) << c.t;
      const SpawnedEnemy& e = got[0];
      EXPECT_EQ(6, e.kind);
      EXPECT_EQ(6.0f, e.life);
      ExpectNear3(c.position, e.position);
      // params 0..2 hold the unit direction and params 3..5 the unit axis, so the expected vectors
      // are normalised with UnitTimes.
      ExpectNear3(UnitTimes(c.direction, 1.0f), Vector3{e.params[0], e.params[1], e.params[2]});
      ExpectNear3(UnitTimes(c.axis, 1.0f), Vector3{e.params[3], e.params[4], e.params[5]});
      EXPECT_EQ(c.behaviour, e.behaviour);
      EXPECT_EQ(c.variant, e.variant);
      EXPECT_EQ(0, e.drop);
      // Below Hard the role is fixed at 10000, Hard uses the case's role, and Lunatic uses the
      // drawn one.
      const int role = d <= 1 ? 10000 : d == 2 ? c.hardRole : lunaticRole;
      EXPECT_EQ(role, e.role) << "t " << c.t << " d " << d;
    }
  }
}

// At t = 1381 on Lunatic stream S2's role is drawn before wave 7's four
// draws (cone angle, twist, x, y).
TEST_F(Stage3Roads, StreamDrawsComeBeforeTheRandomEnemyOfTheSameFrame) {
  state->difficulty = 3;
  // Replays the expected order: the stream's role first, then the random enemy's cone direction
  // and its x and y, before rewinding for the real call.
  const RandomSnapshot before = SaveRandomState();
  const int role = RandomUpTo(60);
  draw_replay::Replay r;
  const Vector3 p = draw_replay::ToFloat(r.InCone({0, 0, 1}, 0.0, draw_replay::kPiD / 4.0));
  const int x = r.UpTo(200) - 100;
  const int y = r.UpTo(200) - 100;
  RestoreRandomState(before);
  // One role draw plus four for the kind-5 enemy gives 5, as ExpectedFrames also predicts for this
  // frame.
  EXPECT_EQ(5u, CallAt(Stage3Road1, 1381));
  const std::vector<SpawnedEnemy> got = TakeEnemies();
  ASSERT_EQ(2u, got.size());
  // Each enemy is picked out by kind, because the test does not rely on the slot order between the
  // two kinds.
  const SpawnedEnemy& random = got[0].kind == 5 ? got[0] : got[1];
  const SpawnedEnemy& stream = got[0].kind == 6 ? got[0] : got[1];
  EXPECT_EQ(role, stream.role);
  ExpectNear3(Vector3{static_cast<float>(x), static_cast<float>(y), -175.0f}, random.position);
  ExpectNear3(p, random.p012, 1e-4f);
  EXPECT_EQ(10, random.behaviour);
  EXPECT_EQ(6, random.variant);
  EXPECT_EQ(1, random.drop);
  EXPECT_EQ(24.0f, random.life);
}

// Quads and crosses: positions in the order (s, h), (s, -h), (-s, h), (-s,
// -h), then (r, 0), (-r, 0), (0, r), (0, -r), each after its own cone draw;
// at t = 842 of the second road the sizes have turned negative.
TEST_F(Stage3Roads, FormationsStandWhereTheirSizesPutThem) {
  struct Case {
    StageRoutine routine;
    int t;
    // s and h are the quad's half-widths on x and y.
    float s, h;  // quad (s = 0: none)
    float r;     // cross (0: none)
    int kind;
    int behaviour;
    int drop;
  };
  const Case cases[] = {
      {Stage3Road1, 541, 60, 60, 0, 4, 9, 1},      // wave 5, k = 2
      {Stage3Road1, 1441, 0, 0, 50, 4, 9, 1},      // wave 6, k = 1
      {Stage3Road2, 422, 70, 80, 55, 4, 13, 1},    // wave 3, second series, k = 1
      {Stage3Road2, 40, 40, 60, 20, 4, 13, 0},     // wave 4, k = 2
      {Stage3Road2, 184, 100, 100, 80, 5, 14, 0},  // wave 5, first series
      {Stage3Road2, 338, 70, 80, 50, 5, 14, 1},    // wave 5, second series
  };
  // Expected positions follow spawn order: the quad's four corners, then the cross's four arms.
  // variant 4 marks quad members and 5 cross members.
  for (const Case& c : cases) {
    std::vector<Vector3> where;
    std::vector<int> variant;
    if (c.s != 0) {
      for (const auto& q :
           {Vector3{c.s, c.h, -175}, Vector3{c.s, -c.h, -175}, Vector3{-c.s, c.h, -175}, Vector3{-c.s, -c.h, -175}}) {
        where.push_back(q);
        variant.push_back(4);
      }
    }
    if (c.r != 0) {
      for (const auto& q :
           {Vector3{c.r, 0, -175}, Vector3{-c.r, 0, -175}, Vector3{0, c.r, -175}, Vector3{0, -c.r, -175}}) {
        where.push_back(q);
        variant.push_back(5);
      }
    }
    const RandomSnapshot before = SaveRandomState();
    std::vector<Vector3> cones;
    draw_replay::Replay r;
    // Each enemy consumes one cone draw within pi/3 of +z, replayed here in spawn order.
    for (std::size_t i = 0; i < where.size(); ++i) {
      cones.push_back(draw_replay::ToFloat(r.InCone({0, 0, 1}, 0.0, draw_replay::kPiD / 3.0)));
    }
    RestoreRandomState(before);
    // Every quad or cross member costs two draws. For example, wave 5 at 541 has four members and
    // so 8 draws, matching kRoad1's row.
    EXPECT_EQ(2 * where.size(), CallAt(c.routine, c.t));
    const std::vector<SpawnedEnemy> got = TakeEnemies();  // one kind: slot order is spawn order
    ASSERT_EQ(where.size(), got.size()) << c.t;
    for (std::size_t i = 0; i < got.size(); ++i) {
      ExpectNear3(where[i], got[i].position);
      ExpectNear3(cones[i], got[i].p012, 1e-4f);
      EXPECT_EQ(variant[i], got[i].variant);
      EXPECT_EQ(c.kind, got[i].kind);
      EXPECT_EQ(c.behaviour, got[i].behaviour);
      EXPECT_EQ(c.drop, got[i].drop);
      EXPECT_EQ(36.0f, got[i].life);
    }
  }
}

// Frame 842 carries the last member of both rows 7 and 8 of kRoad2: a quad and a cross, then eight
// enemies on an arc.
TEST_F(Stage3Roads, LastFormationOfTheSecondRoadLiesOnTheFarSide) {
  CallAt(Stage3Road2, 842);
  const std::vector<SpawnedEnemy> got = TakeEnemies();
  ASSERT_EQ(16u, got.size());
  ExpectNear3(Vector3{-24, 20, -175}, got[0].position);  // quad s = -24, h = 20
  ExpectNear3(Vector3{-34, 0, -175}, got[4].position);   // cross r = -34
  EXPECT_EQ(1, got[0].drop);
  for (int j = 0; j < 8; ++j) {
    // Arc angles run from 45 to 202.5 degrees in 22.5-degree steps, at radius -24. For j = 0 this
    // gives about (-16.97, -16.97).
    const float a = (45.0f + 22.5f * static_cast<float>(j)) * kPiF / 180.0f;
    ExpectNear3(Vector3{-24 * std::cos(a), -24 * std::sin(a), -175}, got[8 + j].position, 1e-3f);
    EXPECT_EQ(5, got[8 + j].variant);
    EXPECT_EQ(0, got[8 + j].drop);
  }
}

// The wheel spawns ten enemies 36 degrees apart at radius 70, each heading along its tangent (sin
// a, -cos a, 0). For j = 0 that is position (70, 0) with direction (0, -1, 0). The wheel costs no
// draws.
TEST_F(Stage3Roads, WheelAndPairsCarryTheirDirections) {
  EXPECT_EQ(0u, CallAt(Stage3Road2, 738));
  std::vector<SpawnedEnemy> got = TakeEnemies();
  ASSERT_EQ(10u, got.size());
  for (int j = 0; j < 10; ++j) {
    const float a = static_cast<float>(j) * kPiF / 5.0f;
    ExpectNear3(Vector3{70 * std::cos(a), 70 * std::sin(a), -175}, got[j].position, 1e-3f);
    ExpectNear3(Vector3{std::sin(a), -std::cos(a), 0}, got[j].p012);
    EXPECT_EQ(15, got[j].behaviour);
    EXPECT_EQ(5, got[j].variant);
    EXPECT_EQ(1, got[j].drop);
  }
  struct Pair {
    int t;
    float x0, x1, y;
    Vector3 p;
    int variant;
  };
  // Frames from kRoad1's waves 8a to 8d: 825 is 819 + 6, 1037 and 905 are series starts, and 1159
  // is 1123 + 6 * 6.
  const Pair pairs[] = {{825, 95, 105, -75, {-1, -1, 0}, 7},
                        {1037, 95, 105, 75, {1, -1, 0}, 7},
                        {905, -105, -95, 75, {1, 1, 0}, 8},
                        {1159, -105, -95, -75, {-1, 1, 0}, 8}};
  for (const Pair& p : pairs) {
    CallAt(Stage3Road1, p.t);
    got = TakeEnemies();
    // Only kind 3 is kept, since other series may spawn on the same frame.
    std::vector<SpawnedEnemy> kind3;
    for (const SpawnedEnemy& e : got) {
      if (e.kind == 3) kind3.push_back(e);
    }
    ASSERT_EQ(2u, kind3.size()) << p.t;
    ExpectNear3(Vector3{p.x0, p.y, -175}, kind3[0].position);
    ExpectNear3(Vector3{p.x1, p.y, -175}, kind3[1].position);
    for (const SpawnedEnemy& e : kind3) {
      ExpectNear3(p.p, e.p012);
      EXPECT_EQ(p.variant, e.variant);
      EXPECT_EQ(8, e.behaviour);
      EXPECT_EQ(8.0f, e.life);
      EXPECT_EQ(0, e.drop);
    }
  }
}

// Frame 1767 is one past lastFrame above, where the first road hands over to the midboss. The 8
// draws are the four replayed sparkle offsets around the entry point (-150, 150, -175).
TEST_F(Stage3Roads, FirstRoadStartsTheMidbossFightWithSparkles) {
  state->midbossAttackLife[1] = 2200;
  state->lifeBarsLeft = 5;
  work.records[0].x = 1.0f;
  const RandomSnapshot before = SaveRandomState();
  Vector3 offsets[4];
  draw_replay::Replay r;
  for (Vector3& o : offsets) o = draw_replay::ToFloat(r.Direction(5.0));
  RestoreRandomState(before);
  EXPECT_EQ(8u, CallAt(Stage3Road1, 1767));
  EXPECT_EQ(kSectionMidboss, state->section);
  EXPECT_EQ(0, boss().role);
  ExpectNear3(Vector3{-150, 150, -175}, boss().position);
  ExpectNear3(Vector3{-75, 0, -130}, boss().moveTarget);
  EXPECT_EQ(2200.0f, boss().life);
  EXPECT_EQ(0, state->lifeBarsLeft);
  EXPECT_EQ(0, state->attackCheckHold);
  EXPECT_EQ(-200, state->sectionFrame);
  EXPECT_EQ(0.0f, work.records[0].x);
  EXPECT_EQ(16, sprites[0].size);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(12, sprites[i].size);
  for (int i = 0; i < 4; ++i) ExpectNear3(Vector3{-150, 150, -175} + offsets[i], sprites[i].position, 1e-4f);
  // Only four sprites are placed; sprites[4] keeps its zero size.
  EXPECT_EQ(0, sprites[4].size);
}

TEST_F(Stage3Roads, SecondRoadTakesTheMidbossAwayThenStartsTheBossFight) {
  boss().position = Vector3{10, 20, -130};
  boss().moveTarget = boss().position;
  for (int i = 0; i < 4; ++i) sprites[i].size = 12;
  // Negative frames continue the midboss's after-defeat scene. -49 leaves the target alone, -59
  // pushes it 175 units down z (from -130 to -305), and -30 resets the midboss to the origin and
  // hides the sprites with size -1.
  CallAt(Stage3Road2, -49);  // from the after-defeat scene: nothing yet
  ExpectNear3(Vector3{10, 20, -130}, boss().moveTarget);
  CallAt(Stage3Road2, -59);
  ExpectNear3(Vector3{10, 20, -305}, boss().moveTarget);
  CallAt(Stage3Road2, -30);
  ExpectNear3(Vector3{0, 0, 0}, boss().position);
  ExpectNear3(Vector3{0, 0, 0}, boss().moveTarget);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(-1, sprites[i].size);
  state->bossDialogue.timer = 9;
  // Frame 1018 is one past the second road's lastFrame, where the boss section starts and the
  // dialogue timer is cleared.
  CallAt(Stage3Road2, 1018);
  EXPECT_EQ(kSectionBoss, state->section);
  EXPECT_EQ(0, boss().role);
  EXPECT_EQ(-1, state->lifeBarsLeft);
  EXPECT_EQ(0, state->sectionFrame);
  EXPECT_EQ(1, state->attackCheckHold);
  EXPECT_EQ(0, state->bossDialogue.timer);
}

}  // namespace
