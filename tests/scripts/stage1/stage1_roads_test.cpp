/*
 * Checks the enemy spawning of stage 1's two road routines and their handovers to the midboss and
 * boss sections. Fixed waves are compared field by field against tables listed in spawn order.
 * Random spawns are checked by seeding the generator and replaying the same seed through
 * draw_replay::Replay, so each expected value comes from the draw made in the same order. CallAt's
 * return value is used as the number of random draws a call makes. One test drives a full StageRun
 * to see the controller take over after the midboss switch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/draw_replay.h"
#include "scripts/stage1/stage1_fixture.h"
#include "scripts/stage_routines.h"
#include "stage/stage_fixture.h"

namespace {

using draw_replay::ExpectNear3;
using draw_replay::Replay;
using draw_replay::Vec;

using Stage1Roads = Stage1Field;

// The expected per-wave values of a fixed fairy: spawn place, direction in p012, and variant.
struct Want {
  Vector3 position;
  Vector3 p012;
  int variant;
};

// Every fixed-place fairy: kind 3, life 5, behaviour 1, role 0, no drop.
void ExpectFairy(const Want& w, const SpawnedEnemy& e, int t) {
  EXPECT_EQ(3, e.kind) << "t " << t;
  EXPECT_EQ(w.position, e.position) << "t " << t;
  EXPECT_EQ(w.p012, e.p012) << "t " << t;
  EXPECT_EQ(5.0f, e.life) << "t " << t;
  EXPECT_EQ(1, e.behaviour) << "t " << t;
  EXPECT_EQ(0, e.role) << "t " << t;
  EXPECT_EQ(w.variant, e.variant) << "t " << t;
  EXPECT_EQ(0, e.drop) << "t " << t;
}

struct FixedCase {
  int t;
  std::vector<Want> want;  // in spawn order
};

// Each case calls the road once at frame t and requires zero draws, since fixed waves use no
// randomness. An empty want list asserts that nothing spawns on that frame.
void ExpectFixedWaves(Stage1Field& field, StageRoutine road, const std::vector<FixedCase>& cases) {
  for (const FixedCase& c : cases) {
    EXPECT_EQ(0u, field.CallAt(road, c.t)) << "t " << c.t;
    const std::vector<SpawnedEnemy> got = field.TakeEnemies();
    ASSERT_EQ(c.want.size(), got.size()) << "t " << c.t;
    for (std::size_t i = 0; i < got.size(); ++i) ExpectFairy(c.want[i], got[i], c.t);
  }
}

// The four diagonal headings lie in the xy plane with z 0 and are not normalized.
constexpr Vector3 kDL{-1, -1, 0};
constexpr Vector3 kUR{1, 1, 0};
constexpr Vector3 kDR{1, -1, 0};
constexpr Vector3 kUL{-1, 1, 0};

TEST_F(Stage1Roads, FirstRoadFixedWavesAppearAtTheirFramesAndPlaces) {
  ExpectFixedWaves(*this, Stage1Road1,
                   {
                       {80, {{{100, -75, -175}, kDL, 1}}},
                       {120, {{{20, -75, -175}, kDL, 1}}},
                       {157, {{{-100, 75, -175}, kUR, 2}}},
                       {213, {{{-30, 75, -175}, kUR, 2}}},
                       // Two a frame, the one at y 75 first.
                       {250, {{{100, 75, -175}, kDR, 3}, {{-100, -75, -175}, kUL, 3}}},
                       {322, {{{10, 75, -175}, kDR, 3}, {{80, -75, -175}, kUL, 3}}},
                       {885, {{{100, -75, -175}, kDL, 9}, {{110, -75, -175}, kDL, 9}}},
                       {935, {{{0, -75, -175}, kDL, 9}, {{10, -75, -175}, kDL, 9}}},
                       {941, {{{-100, 75, -175}, kUR, 10}, {{-90, 75, -175}, kUR, 10}}},
                       {997, {{{-30, 75, -175}, kUR, 10}, {{-20, 75, -175}, kUR, 10}}},
                       // Between members and past the last one.
                       {81, {}},
                       {130, {}},
                       {221, {}},
                       {330, {}},
                       {945, {}},
                       {1005, {}},
                   });
}

TEST_F(Stage1Roads, SecondRoadFixedWavesAppearAtTheirFramesAndPlaces) {
  ExpectFixedWaves(*this, Stage1Road2,
                   {
                       {324, {{{100, -75, -175}, kDL, 12}, {{110, -75, -175}, kDL, 12}}},
                       {372, {{{40, -75, -175}, kDL, 12}, {{50, -75, -175}, kDL, 12}}},
                       {380, {{{-100, 75, -175}, kUR, 13}, {{-90, 75, -175}, kUR, 13}}},
                       {444, {{{100, 75, -175}, kDR, 14}, {{110, 75, -175}, kDR, 14}}},
                       {500, {{{30, 75, -175}, kDR, 14}, {{40, 75, -175}, kDR, 14}}},
                       {508, {{{-100, -75, -175}, kUL, 15}, {{-90, -75, -175}, kUL, 15}}},
                       {564, {{{-30, -75, -175}, kUL, 15}, {{-20, -75, -175}, kUL, 15}}},
                       {380 + 64, {{{100, 75, -175}, kDR, 14}, {{110, 75, -175}, kDR, 14}}},
                       {572, {}},
                       {691, {}},
                   });
}

// A random spawn: the direction across z (one draw), then x, then y, each
// from the generator in that order; the rest from the wave.
struct RandomCase {
  // Each case gives only the fields that come from the wave; position and direction come from the
  // replayed draws.
  StageRoutine road;
  int t;
  int kind;
  float life;
  int behaviour;
  int role;
  int variant;
  int drop;
};

TEST_F(Stage1Roads, RandomSpawnsDrawDirectionThenXThenY) {
  const RandomCase cases[] = {
      {Stage1Road1, 361, 4, 8, 2, 0, 5, 2}, {Stage1Road1, 391, 4, 8, 2, 1, 5, 2},  {Stage1Road1, 451, 4, 8, 2, 0, 5, 2},
      {Stage1Road1, 541, 4, 8, 2, 0, 6, 2}, {Stage1Road1, 556, 4, 8, 2, 1, 6, 2},  {Stage1Road1, 601, 4, 8, 2, 0, 7, 2},
      {Stage1Road1, 611, 4, 8, 2, 1, 7, 2}, {Stage1Road1, 651, 4, 8, 2, 1, 7, 2},  {Stage1Road1, 670, 3, 5, 1, 0, 8, 0},
      {Stage1Road1, 765, 3, 5, 1, 0, 8, 0}, {Stage1Road2, 0, 4, 8, 2, 1, 11, 0},   {Stage1Road2, 12, 4, 8, 2, 0, 11, 0},
      {Stage1Road2, 24, 4, 8, 2, 1, 11, 0}, {Stage1Road2, 312, 4, 8, 2, 1, 11, 0},
  };
  for (const RandomCase& c : cases) {
    // A different seed per frame (t + 7) keeps the cases apart; Replay with the same seed
    // reproduces the generator's sequence.
    const std::uint32_t seed = static_cast<std::uint32_t>(c.t + 7);
    SeedRandom(seed);
    // Exactly three draws are expected: one for the direction, one for x and one for y.
    EXPECT_EQ(3u, CallAt(c.road, c.t)) << "t " << c.t;
    Replay replay(seed);
    // The replay must consume draws in the same order as the road; the z and length checks below
    // confirm the direction is flat and unit length.
    const Vec p = replay.OnCone(Vec{0.0, 0.0, -1.0}, 1.5707964);
    // The value from UpTo(200) is shifted down by 100; a draw of 150, for example, gives x 50.
    const int x = replay.UpTo(200) - 100;
    const int y = replay.UpTo(200) - 100;
    const std::vector<SpawnedEnemy> got = TakeEnemies();
    ASSERT_EQ(1u, got.size()) << "t " << c.t;
    const SpawnedEnemy& e = got[0];
    EXPECT_EQ((Vector3{static_cast<float>(x), static_cast<float>(y), -175.0f}), e.position) << "t " << c.t;
    ExpectNear3(p, e.p012, 1e-5, "direction at t " + std::to_string(c.t));
    EXPECT_NEAR(0.0f, e.p012.z, 1e-6f) << "t " << c.t;
    EXPECT_NEAR(1.0f, Length3(e.p012), 1e-5f) << "t " << c.t;
    EXPECT_EQ(c.kind, e.kind) << "t " << c.t;
    EXPECT_EQ(c.life, e.life) << "t " << c.t;
    EXPECT_EQ(c.behaviour, e.behaviour) << "t " << c.t;
    EXPECT_EQ(c.role, e.role) << "t " << c.t;
    EXPECT_EQ(c.variant, e.variant) << "t " << c.t;
    EXPECT_EQ(c.drop, e.drop) << "t " << c.t;
  }
}

// Each road from its first call to its switch: how many enemies and draws.
TEST_F(Stage1Roads, RoadsSpawnTheirWholeTablesAndNothingBeforeTheFirstWave) {
  int enemies = 0;
  std::uint64_t draws = 0;
  int first = -1;
  // Clock 1129 is the midboss switch, tested on its own, so the loop stops at 1128 and the section
  // must stay on the first road.
  for (int t = 1; t < 1129; ++t) {
    draws += CallAt(Stage1Road1, t);
    const int n = static_cast<int>(TakeEnemies().size());
    if (n > 0 && first < 0) first = t;
    enemies += n;
  }
  EXPECT_EQ(80, first);
  // The total is 97 enemies, of which 6 + 4 + 6 + 20 = 36 are random spawns at three draws each,
  // giving 108 draws.
  EXPECT_EQ(5 + 8 + 20 + 6 + 4 + 6 + 20 + 12 + 16, enemies);
  EXPECT_EQ(3u * (6 + 4 + 6 + 20), draws);
  EXPECT_EQ(kSectionFirstRoad, state->section);

  enemies = 0;
  draws = 0;
  state->section = kSectionSecondRoad;
  // The second road is run from -59 to 691; 692 is the boss switch, tested separately.
  for (int t = -59; t < 692; ++t) {
    draws += CallAt(Stage1Road2, t);
    enemies += static_cast<int>(TakeEnemies().size());
  }
  // 27 random spawns at three draws each account for all 81 draws among the 89 enemies.
  EXPECT_EQ(27 + 14 + 16 + 16 + 16, enemies);
  EXPECT_EQ(3u * 27, draws);
  EXPECT_EQ(kSectionSecondRoad, state->section);
}

TEST_F(Stage1Roads, MidbossSwitchPlacesTheMidbossAndItsSparkles) {
  for (int d : {0, 3}) {
    state->difficulty = d;
    state->section = kSectionFirstRoad;
    // The midboss's life comes from midbossAttackLife[1], and the switch uses up the one remaining
    // life bar.
    state->midbossAttackLife[1] = 650;
    state->lifeBarsLeft = 1;
    boss().role = 5;
    boss().life = 0.0f;
    constexpr std::uint32_t kSeed = 1129;
    SeedRandom(kSeed);
    // The switch frame makes eight draws and moves the section to the midboss with its clock at
    // -200.
    EXPECT_EQ(8u, CallAt(Stage1Road1, 1129));
    EXPECT_EQ(kSectionMidboss, state->section);
    EXPECT_EQ(0, boss().role);
    EXPECT_EQ((Vector3{-150, 150, -175}), boss().position);
    EXPECT_EQ((Vector3{-75, 0, -130}), boss().moveTarget);
    EXPECT_EQ(650.0f, boss().life);
    EXPECT_EQ(0, state->lifeBarsLeft);
    EXPECT_EQ(-200, state->sectionFrame);
    // Sparkles 0 to 3 in turn, each a direction of length 5 about the midboss.
    Replay replay(kSeed);
    // Sparkle 0 is size 16 and the other three are size 12.
    const int sizes[4] = {16, 12, 12, 12};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(sizes[i], sprites[i].size) << "sprite " << i;
      // Each expected position is the spawn point plus the next replayed length-5 direction, so
      // the sparkles must draw in index order 0 to 3.
      ExpectNear3(Vec{-150.0, 150.0, -175.0} + replay.Direction(5.0), sprites[i].position, 1e-3,
                  "sprite " + std::to_string(i));
    }
  }
}

// The controller takes the switch over in the next frame: the attack clock
// restarts at -50 and the midboss heads home, from where the road put it.
class Stage1RoadRun : public TempWorkingDirTest {};

TEST_F(Stage1RoadRun, MidbossHeadsHomeFromTheFrameAfterTheSwitch) {
  StageRun run(0, 0, 1);
  // With sectionFrame at 1128, the first Frame performs the road's midboss switch, as the
  // assertions that follow show.
  run.state().sectionFrame = 1128;
  run.Frame();
  ASSERT_EQ(kSectionMidboss, run.state().section);
  EXPECT_EQ(-200, run.state().sectionFrame);
  EXPECT_EQ((Vector3{-75, 0, -130}), run.boss().moveTarget);
  // On the next frame the controller sets role 1, restarts the clock at -50 and retargets home,
  // while the position stays where the road placed it.
  run.Frame();
  EXPECT_EQ(1, run.boss().role);
  EXPECT_EQ(-50, run.state().sectionFrame);
  EXPECT_EQ((Vector3{0, 0, -130}), run.boss().moveTarget);
  EXPECT_EQ((Vector3{-150, 150, -175}), run.boss().position);
  EXPECT_EQ(16, run.stage.sprites[0].size);
}

TEST_F(Stage1Roads, SecondRoadTakesTheMidbossAwayThenStartsTheBossFight) {
  boss().position = Vector3{20, -10, -130};
  for (int i = 0; i < 4; ++i) sprites[i].size = 12;
  // At -59 the move target pushes the midboss 175 further along -z and keeps its x and y.
  CallAt(Stage1Road2, -59);
  EXPECT_EQ((Vector3{20, -10, -305}), boss().moveTarget);
  // At -31 the sparkles are still there; at -30 the boss is reset to the origin and sparkles 0 to
  // 3 are cleared to size -1, while sprite 4 is left at 0.
  CallAt(Stage1Road2, -31);
  EXPECT_EQ(12, sprites[3].size);
  CallAt(Stage1Road2, -30);
  EXPECT_EQ((Vector3{0, 0, 0}), boss().position);
  EXPECT_EQ((Vector3{0, 0, 0}), boss().moveTarget);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(-1, sprites[i].size) << "sprite " << i;
  EXPECT_EQ(0, sprites[4].size);

  state->section = kSectionSecondRoad;
  // These values are set so the boss switch at 692 can be seen resetting each of them: timer 0,
  // lifeBarsLeft -1, clock 0 and attackCheckHold 1.
  state->bossDialogue.timer = 40;
  state->lifeBarsLeft = 3;
  boss().role = -1;
  CallAt(Stage1Road2, 691);
  EXPECT_EQ(kSectionSecondRoad, state->section);
  CallAt(Stage1Road2, 692);
  EXPECT_EQ(kSectionBoss, state->section);
  EXPECT_EQ(0, boss().role);
  EXPECT_EQ(-1, state->lifeBarsLeft);
  EXPECT_EQ(0, state->sectionFrame);
  EXPECT_EQ(1, state->attackCheckHold);
  EXPECT_EQ(0, state->bossDialogue.timer);
}

}  // namespace
