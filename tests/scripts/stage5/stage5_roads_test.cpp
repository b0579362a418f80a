/*
 * Checks the two road routines of stage index 4, frame by frame. Each test calls a routine at a
 * chosen frame t with CallAt, which returns the number of random draws the call made, and reads
 * that frame's spawns back with TakeEnemies. Road1 lays fixed pairs, singles and streams, then
 * hands over to the midboss section at 1562. Road2 first takes the midboss away on negative
 * frames, then spawns random wall crossings and fixed waves, and switches to the boss section at
 * 762.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage5/stage5_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using Stage5Roads = Stage5Field;

// The expected fields of one spawned enemy; p012 is compared against the enemy's first three
// params.
struct Want {
  int kind;
  Vector3 position;
  Vector3 p012;
  float life;
  int behaviour;
  int role;
  int variant;
  int drop;
};

// Compares every field of the enemy, with life allowed float tolerance, and requires params 3 to 5
// to be zero. Each failure is tagged with the frame.
void ExpectEnemy(const Want& w, const SpawnedEnemy& e, int t) {
  EXPECT_EQ(w.kind, e.kind) << "t " << t;
  EXPECT_EQ(w.position, e.position) << "t " << t;
  EXPECT_EQ(w.p012, e.p012) << "t " << t;
  EXPECT_FLOAT_EQ(w.life, e.life) << "t " << t;
  EXPECT_EQ(w.behaviour, e.behaviour) << "t " << t;
  EXPECT_EQ(w.role, e.role) << "t " << t;
  EXPECT_EQ(w.variant, e.variant) << "t " << t;
  EXPECT_EQ(w.drop, e.drop) << "t " << t;
  for (int k = 3; k < 6; ++k) EXPECT_EQ(0.0f, e.params[k]) << "t " << t;
}

// The first road's waves and streams at chosen frames, worked out from their
// tables (slot order: kind 3 slots come before kind 4 slots).
TEST_F(Stage5Roads, Road1SpawnsItsWavesAndStreamsAtTheirFrames) {
  struct Case {
    int t;
    std::vector<Want> want;
  };
  // Enemies are compared in TakeEnemies order, which puts the +x member of a pair before its -x
  // twin. A single stream enemy stands for its run, which spawns every 10 frames from its first
  // frame (812 here).
  const Case cases[] = {
      {162, {{4, {40, 0, -175}, {11, 0, 0}, 160, 23, 0, 1, 3}, {4, {-40, 0, -175}, {11, 0, 0}, 160, 23, 0, 1, 3}}},
      {358, {{4, {120, 0, -175}, {11, 0, 0}, 160, 23, 1, 2, 4}, {4, {-120, 0, -175}, {11, 0, 0}, 160, 23, 1, 2, 4}}},
      {804, {{4, {120, 0, -175}, {11, 0, 0}, 160, 23, 1, 2, 4}, {4, {-120, 0, -175}, {11, 0, 0}, 160, 23, 1, 2, 4}}},
      {1122, {{4, {80, 0, -175}, {12, 0, 0}, 160, 23, 2, 3, 5}, {4, {-80, 0, -175}, {12, 0, 0}, 160, 23, 2, 3, 5}}},
      {1166, {{4, {40, 0, -175}, {13, 0, 0}, 160, 23, 2, 3, 5}, {4, {-40, 0, -175}, {13, 0, 0}, 160, 23, 2, 3, 5}}},
      {1276, {{4, {100, 65, -175}, {11, 0, 0}, 220, 23, 3, 4, 3}}},
      {1330, {{4, {-100, -65, -175}, {11, 0, 0}, 220, 23, 3, 4, 3}}},
      {278, {{3, {150, 60, -120}, {-1, 0, 0}, 12, 22, 0, 6, 1}}},
      {348, {{3, {150, -45, -50}, {-1, 0, 0}, 12, 22, 0, 6, 1}}},
      {668, {{3, {150, 30, -100}, {-1, 0, 0}, 12, 22, 0, 6, 1}}},
      {442, {{3, {-150, -60, -120}, {1, 0, 0}, 12, 22, 0, 7, 1}}},
      {954, {{3, {-150, 45, -50}, {1, 0, 0}, 12, 22, 0, 7, 1}}},
      {750, {{3, {-15, -105, -120}, {0, 1, 0}, 12, 22, 0, 8, 1}}},
      {882, {{3, {-45, 255, -80}, {0, -1, 0}, 12, 22, 0, 9, 1}}},
      // 812 + 10k and 804: the stream's first enemy and the side pair.
      {812, {{3, {60, 150, -150}, {0, -1, 0}, 12, 22, 0, 9, 1}}},
  };
  for (const Case& c : cases) {
    const std::uint64_t draws = CallAt(Stage5Road1, c.t);
    // Road1 spawns only from fixed tables, so none of its frames draws.
    EXPECT_EQ(0u, draws) << "t " << c.t;
    const std::vector<SpawnedEnemy> got = TakeEnemies();
    ASSERT_EQ(c.want.size(), got.size()) << "t " << c.t;
    for (std::size_t i = 0; i < got.size(); ++i) ExpectEnemy(c.want[i], got[i], c.t);
    EXPECT_EQ(0, state->section) << "t " << c.t;
  }
}

TEST_F(Stage5Roads, Road1IsQuietBetweenItsRowsAndAfterTheLastStream) {
  // Frames just beside a row, such as 161 and 163 around the row at 162, must spawn nothing, as
  // must the frames after the last stream.
  for (int t : {1, 161, 163, 277, 288 + 71, 358 + 1, 728 + 71, 962, 1379, 1561}) {
    CallAt(Stage5Road1, t);
    EXPECT_TRUE(TakeEnemies().empty()) << "t " << t;
  }
  // Across the whole road: seven fixed pairs, four singles and
  // six stream runs of eight.
  int total = 0;
  // Counting over frames 1 to 1561 gives 2 x 7 + 4 + 6 x 8 = 66 enemies.
  for (int t = 1; t < 1562; ++t) {
    CallAt(Stage5Road1, t);
    total += static_cast<int>(TakeEnemies().size());
  }
  EXPECT_EQ(2 * 7 + 4 + 6 * 8, total);
}

TEST_F(Stage5Roads, Road1HandsOverToTheMidbossSceneAt1562) {
  // Non-default values are set first so that each reset the handover makes can be seen: life taken
  // from midbossAttackLife[1], bars and the dialogue timer cleared, role and records[0].x zeroed.
  state->midbossAttackLife[1] = 2000;
  state->lifeBarsLeft = 5;
  state->midbossDialogue.timer = 7;
  work.records[0].x = 3.0f;
  boss().role = 4;
  const std::uint64_t draws = CallAt(Stage5Road1, 1562);
  EXPECT_EQ(0u, draws);
  EXPECT_TRUE(TakeEnemies().empty());
  EXPECT_EQ(kSectionMidboss, state->section);
  EXPECT_EQ((Vector3{-150, 150, -175}), boss().position);
  EXPECT_EQ(0, boss().role);
  EXPECT_EQ(2000.0f, boss().life);
  EXPECT_EQ(0, state->lifeBarsLeft);
  EXPECT_EQ(1, state->attackCheckHold);
  EXPECT_EQ(0, state->midbossDialogue.timer);
  EXPECT_EQ((Vector3{0, 0, -130}), boss().moveTarget);
  EXPECT_EQ(0.0f, work.records[0].x);
  EXPECT_EQ(0, state->sectionFrame);
}

TEST_F(Stage5Roads, Road2TakesTheMidbossAwayOnItsNegativeClock) {
  boss().position = Vector3{10, 20, -130};
  // At -59 the move target keeps x and y and is pushed from z = -130 to -305.
  CallAt(Stage5Road2, -59);
  EXPECT_EQ((Vector3{10, 20, -305}), boss().moveTarget);
  // Sprite sizes are set to 12 so the clear shows. Frame -31 leaves them alone; frame -30 sets
  // sprites 0 to 4 to -1, leaves sprite 5, and puts the boss and its target at the origin.
  for (int i = 0; i < kEffectSpriteCount; ++i) sprites[i].size = 12;
  CallAt(Stage5Road2, -31);
  EXPECT_EQ(12, sprites[0].size);
  CallAt(Stage5Road2, -30);
  EXPECT_EQ((Vector3{0, 0, 0}), boss().position);
  EXPECT_EQ((Vector3{0, 0, 0}), boss().moveTarget);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(-1, sprites[i].size) << i;
  EXPECT_EQ(12, sprites[5].size);
}

// The random crossings: one enemy at c = 0, 8, 15 and 23 of each 30 frames
// from 0 to 239, three draws each (along the wall, depth, role).
TEST_F(Stage5Roads, Road2CrossingsComeFromTheFourWallsWithThreeDrawsEach) {
  int spawned = 0;
  // A crossing comes four times in each 30-frame cycle over 0 to 239, which is eight cycles, so 32
  // enemies in all.
  for (int t = 0; t <= 300; ++t) {
    const std::uint64_t draws = CallAt(Stage5Road2, t);
    const std::vector<SpawnedEnemy> got = TakeEnemies();
    const int c = t % 30;
    const bool want = t <= 239 && (c == 0 || c == 8 || c == 15 || c == 23);
    ASSERT_EQ(want ? 1u : 0u, got.size()) << "t " << t;
    EXPECT_EQ(want ? 3u : 0u, draws) << "t " << t;
    if (!want) continue;
    ++spawned;
    const SpawnedEnemy& e = got[0];
    EXPECT_EQ(4, e.kind);
    EXPECT_EQ(12.0f, e.life);
    EXPECT_EQ(0, e.drop);
    EXPECT_GE(e.position.z, -150.0f);
    EXPECT_LE(e.position.z, -100.0f);
    // At c = 0 and 8 the enemy sits on an x wall and at c = 15 and 23 on a y wall; c = 0 and 15
    // use the -150 wall. The direction points away from its wall, so at c = 0 the enemy is at x =
    // -150 with p012 = (1, 0, 0).
    const bool side = c == 0 || c == 8;
    const float along = side ? e.position.y : e.position.x;
    const float wall = side ? e.position.x : e.position.y;
    EXPECT_GE(along, -130.0f);
    EXPECT_LE(along, 130.0f);
    const float sign = (c == 0 || c == 15) ? -1.0f : 1.0f;
    EXPECT_EQ(150.0f * sign, wall) << "t " << t;
    const Vector3 dir = side ? Vector3{-sign, 0, 0} : Vector3{0, -sign, 0};
    EXPECT_EQ(dir, e.p012) << "t " << t;
    const int variant = c == 0 ? 1 : c == 8 ? 2 : c == 15 ? 3 : 4;
    EXPECT_EQ(variant, e.variant);
    // The straight crossings (c = 8 and 23) use behaviour 23 with role 4 or 5; the others use
    // behaviour 22 with role 0 or 1.
    const bool straight = c == 8 || c == 23;
    EXPECT_EQ(straight ? 23 : 22, e.behaviour);
    const int roleBase = straight ? 4 : 0;
    EXPECT_TRUE(e.role == roleBase || e.role == roleBase + 1) << "t " << t << " role " << e.role;
  }
  EXPECT_EQ(32, spawned);
}

TEST_F(Stage5Roads, Road2DrawsInWallDepthRoleOrder) {
  // The test takes the three draws from seed 77, then reseeds so the routine repeats them. At c =
  // 8 the wall is x = +150, y = along - 130 and z = depth - 150, so an along draw of 0 gives y =
  // -130.
  SeedRandom(77);
  const int along = RandomUpTo(260);
  const int depth = RandomUpTo(50);
  const int role = RandomUpTo(1);
  SeedRandom(77);
  CallAt(Stage5Road2, 8);
  const std::vector<SpawnedEnemy> got = TakeEnemies();
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ((Vector3{150.0f, static_cast<float>(along - 130), static_cast<float>(depth - 150)}), got[0].position);
  EXPECT_EQ(role + 4, got[0].role);
}

TEST_F(Stage5Roads, Road2FixedWavesAndTheSwitchToTheBoss) {
  struct Case {
    int t;
    std::vector<Vector3> positions;
    int variant;
    int drop;
  };
  // Every fixed-wave enemy shares kind 4, p012 (11, 0, 0), life 120, behaviour 23 and role 6;
  // frames 561 and 761 spawn nothing.
  const Case cases[] = {
      {352, {{130, 0, -120}, {-130, 0, -120}}, 5, 4},
      {396, {{100, 0, -140}, {-100, 0, -140}}, 6, 4},
      {440, {{70, 0, -160}, {-70, 0, -160}}, 7, 4},
      {534, {{120, 0, -90}}, 8, 6},
      {544, {{90, 0, -130}}, 8, 6},
      {554, {{60, 0, -170}}, 8, 6},
      {540, {{-120, 0, -90}}, 9, 6},
      {560, {{-60, 0, -170}}, 9, 6},
      {561, {}, 0, 0},
      {761, {}, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(0u, CallAt(Stage5Road2, c.t)) << "t " << c.t;
    const std::vector<SpawnedEnemy> got = TakeEnemies();
    ASSERT_EQ(c.positions.size(), got.size()) << "t " << c.t;
    for (std::size_t i = 0; i < got.size(); ++i) {
      ExpectEnemy({4, c.positions[i], {11, 0, 0}, 120, 23, 6, c.variant, c.drop}, got[i], c.t);
    }
  }
  EXPECT_EQ(0, state->section);
  // The state is put in the second-road section, with role and timer set to values the switch at
  // 762 must overwrite: boss section, role 0, lifeBarsLeft -1, section frame and timer 0.
  state->section = kSectionSecondRoad;
  boss().role = -1;
  state->bossDialogue.timer = 9;
  CallAt(Stage5Road2, 762);
  EXPECT_EQ(kSectionBoss, state->section);
  EXPECT_EQ(0, boss().role);
  EXPECT_EQ(-1, state->lifeBarsLeft);
  EXPECT_EQ(0, state->sectionFrame);
  EXPECT_EQ(1, state->attackCheckHold);
  EXPECT_EQ(0, state->bossDialogue.timer);
}

}  // namespace
