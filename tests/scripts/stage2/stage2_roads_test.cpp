/*
 * Tests the stage's two road routines and the switches out of them. Each random check seeds the
 * generator, runs a routine through `CallAt` at one section frame, then replays the same seed with
 * `Replay` in the routine's own draw order to rebuild the delay, direction and position it must
 * have given. `TakeEnemies` collects the enemies spawned since the last call, so each call is
 * checked alone. `Stage2Switches` instead loads a whole stage through `StageRun` in a temporary
 * working directory, writing the low model files first so actors 1 and 199 get real models to show
 * and hide.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "objects/model_visibility.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/draw_replay.h"
#include "scripts/stage2/stage2_fixture.h"
#include "scripts/stage_routines.h"
#include "stage/content_test_support.h"
#include "stage/stage_fixture.h"

namespace {

using draw_replay::ExpectNear3;
using draw_replay::Replay;
using draw_replay::Vec;

using Stage2Roads = Stage2Field;

// Half-angle of the spawn cone, fed to `InCone` as its upper bound.
constexpr double kQuarterPi = 0.78539819;

// What a random spawn draws, replayed from the same seed: the delay (when
// `delayRange` is above 0), the direction in the cone of pi/4 about +z
// (tilt, then twist), then x and y.
struct RandomSpawn {
  // Stays 0 from the value-initialised `s{}` when no delay is drawn.
  int delay;
  Vec p;
  Vector3 position;
};

// The draws must come in the routine's order: with no delay a spawn takes four draws (tilt, twist,
// x, y) and with one it takes five, which is what the tests count.
RandomSpawn ReplayRandomSpawn(std::uint32_t seed, int delayRange) {
  Replay replay(seed);
  RandomSpawn s{};
  if (delayRange > 0) s.delay = replay.UpTo(delayRange);
  s.p = replay.InCone(Vec{0.0, 0.0, 1.0}, 0.0, kQuarterPi);
  // Subtracting 100 centres the drawn offsets on 0; z is fixed at -175, the same depth the line
  // members spawn at.
  const int x = replay.UpTo(200) - 100;
  const int y = replay.UpTo(200) - 100;
  s.position = Vector3{static_cast<float>(x), static_cast<float>(y), -175.0f};
  return s;
}

// Variant is the frame mod 10, so t = 83 gives variant 3.
void ExpectRandomSpawn(const SpawnedEnemy& e, const RandomSpawn& want, int role, int t) {
  EXPECT_EQ(want.position, e.position) << "t " << t;
  ExpectNear3(want.p, e.p012, 1e-5, "direction at t " + std::to_string(t));
  EXPECT_EQ(role, e.role) << "t " << t;
  EXPECT_EQ(t % 10, e.variant) << "t " << t;
}

// The swarm: kind 5 every 3 frames from 80 to 257, its delay fixed on Easy
// (no draw) and drawn from 0 to 150 otherwise.
TEST_F(Stage2Roads, Road1SwarmDrawsItsDelayOnlyAboveEasy) {
  // The checks must hold for all four difficulties, since only Easy skips the delay draw.
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    for (int t : {80, 83, 173, 257}) {
      SeedRandom(500 + t);
      const std::uint64_t draws = CallAt(Stage2Road1, t);
      // A range of 0 makes the replay skip the delay draw, matching Easy.
      const RandomSpawn want = ReplayRandomSpawn(500 + t, d == 0 ? 0 : 150);
      EXPECT_EQ(d == 0 ? 4u : 5u, draws) << "d " << d << " t " << t;
      const std::vector<SpawnedEnemy> got = TakeEnemies();
      ASSERT_EQ(1u, got.size()) << "d " << d << " t " << t;
      // On Easy the role is the fixed 10000; above it, the drawn delay.
      ExpectRandomSpawn(got[0], want, d == 0 ? 10000 : want.delay, t);
      EXPECT_EQ(5, got[0].kind);
      EXPECT_EQ(6.0f, got[0].life);
      EXPECT_EQ(5, got[0].behaviour);
      EXPECT_EQ(0, got[0].drop);
    }
    // 81 and 82 fall off the 3-frame grid, 79 comes before it starts, and 258 and 260 come after
    // it ends (260 = 80 + 60 x 3 would be on the grid).
    for (int t : {1, 79, 81, 82, 258, 260, 393}) {
      EXPECT_EQ(0u, CallAt(Stage2Road1, t)) << "t " << t;
      EXPECT_TRUE(TakeEnemies().empty()) << "t " << t;
    }
  }
}

// The four lines: member k of each at its frame and place, aimed at the
// player; the escort of members 1, 5, 11, 13, 14 and 15 in the same frame.
TEST_F(Stage2Roads, Road1LinesAimAtThePlayerWithEscortsOnTheirMembers) {
  struct Case {
    int t;
    Vector3 position;
    int variant;
    bool escort;
  };
  const Case cases[] = {
      {394, {100, -100, -175}, 21, false},  {402, {88, -88, -175}, 21, true},  {522, {-92, 92, -175}, 21, false},
      {566, {-100, -100, -175}, 20, false}, {574, {-88, -88, -175}, 20, true}, {606, {-40, -40, -175}, 20, true},
      {614, {-28, -28, -175}, 20, false},   {654, {32, 32, -175}, 20, true},   {670, {56, 56, -175}, 20, true},
      {678, {68, 68, -175}, 20, true},      {686, {80, 80, -175}, 20, true},   {694, {92, 92, -175}, 20, false},
      {736, {100, 100, -175}, 23, false},   {824, {-32, -32, -175}, 23, true}, {864, {-92, -92, -175}, 23, false},
      {908, {-100, 100, -175}, 22, false},  {1012, {56, -56, -175}, 22, true}, {1036, {92, -92, -175}, 22, false},
  };
  // The player's place, which each line member aims at.
  actors[0].position = Vector3{10.0f, -20.0f, 150.0f};
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    // The escort delay range narrows with difficulty: 300 on Easy, 210 on Lunatic.
    const int range = 300 - 30 * d;
    for (const Case& c : cases) {
      SeedRandom(900 + c.t);
      const std::uint64_t draws = CallAt(Stage2Road1, c.t);
      // Frames without an escort make no draws, so nothing is replayed for them.
      const RandomSpawn want = c.escort ? ReplayRandomSpawn(900 + c.t, d == 0 ? 0 : range) : RandomSpawn{};
      const std::vector<SpawnedEnemy> got = TakeEnemies();
      ASSERT_EQ(c.escort ? 2u : 1u, got.size()) << "d " << d << " t " << c.t;
      EXPECT_EQ(c.escort ? (d == 0 ? 4u : 5u) : 0u, draws) << "d " << d << " t " << c.t;
      // Kind 3 fills pool slots 2 to 35, ahead of kind 5's slots, so the member comes back first.
      const SpawnedEnemy& member = got[0];  // kind 3 slots come first
      EXPECT_EQ(3, member.kind);
      EXPECT_EQ(c.position, member.position) << "t " << c.t;
      // Exact equality: the member's direction must be this very normalisation of player minus
      // spawn point.
      EXPECT_EQ(Normalize3(actors[0].position - c.position), member.p012) << "t " << c.t;
      EXPECT_EQ(8.0f, member.life);
      EXPECT_EQ(3, member.behaviour);
      EXPECT_EQ(0, member.role);
      EXPECT_EQ(c.variant, member.variant) << "t " << c.t;
      EXPECT_EQ(0, member.drop);
      if (!c.escort) continue;
      const SpawnedEnemy& escort = got[1];
      EXPECT_EQ(5, escort.kind);
      EXPECT_EQ(6.0f, escort.life);
      EXPECT_EQ(5, escort.behaviour);
      EXPECT_EQ(1, escort.drop);
      ExpectRandomSpawn(escort, want, d == 0 ? 10000 : want.delay, c.t);
      if (d > 0) {
        // The drawn delay must not exceed the range given to the draw.
        EXPECT_LE(escort.role, range);
      }
    }
  }
}

// Over the whole first road: 60 swarm enemies, 4 lines of 17 and 24 escorts,
// with the draws of 84 random spawns (one more each above Easy).
TEST_F(Stage2Roads, Road1SpawnsEveryWaveOnceBeforeTheSwitch) {
  // Easy and one difficulty above it cover both draw counts.
  for (int d : {0, 2}) {
    state->difficulty = d;
    int enemies = 0;
    int escorts = 0;
    std::uint64_t draws = 0;
    // Stops at 1131, one frame short of the switch, so the section must still be the first road.
    for (int t = 1; t < 1132; ++t) {
      draws += CallAt(Stage2Road1, t);
      for (const SpawnedEnemy& e : TakeEnemies()) {
        ++enemies;
        if (e.drop == 1) ++escorts;
      }
    }
    // 60 + 68 + 24 = 152 enemies.
    EXPECT_EQ(60 + 4 * 17 + 24, enemies) << "d " << d;
    EXPECT_EQ(24, escorts) << "d " << d;
    // 60 swarm spawns plus 24 escorts make 84 random spawns: 336 draws on Easy, 420 on Hard.
    EXPECT_EQ(84u * (d == 0 ? 4u : 5u), draws) << "d " << d;
    EXPECT_EQ(kSectionFirstRoad, state->section);
  }
}

// The switch and the road's end take the loaded stage: Actor 199 holds the
// midboss's model, Actor 1 the boss's, both hidden by the loader or the
// fixture.
class Stage2Switches : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    // Reset so score left by an earlier test does not leak into this run.
    gGlobalScoreBlock = ScoreBlock{};
    // The files the loader opens when model quality is 1.
    content_test::WriteModels({"Model/Pellu/low/md.mv1", "Model/Glacin/low/md.mv1"});
  }

  // The stage loaded again with the low models, the ones written above.
  static void LoadLowModels(StageRun& run) {
    // Quality 1 selects the low models written in `SetUp`.
    run.state().modelQuality = 1;
    StageContentLoader(run.state(), run.actors());
    // Restart after loading so the run starts from the freshly loaded actors.
    run.Restart();
  }
};

TEST_F(Stage2Switches, Road1StartsTheMidbossFightAt1132) {
  StageRun run(1, 0, 2);
  LoadLowModels(run);
  Actor* a = run.actors();
  // A positive handle shows the loader found each model file.
  ASSERT_GT(a[199].model, 0);
  ASSERT_GT(a[1].model, 0);
  // Hidden first, so showing them must be the switch's doing.
  ShowActorModel(a[199], 0);
  ShowActorModel(a[1], 0);
  GameState& s = run.state();
  // One frame before the switch at 1132.
  s.sectionFrame = 1131;
  // Slot 1's life must reach actor 1 (2200 below).
  s.midbossAttackLife[1] = 2200;
  // Nonzero so that the switch's reset to 0 can be seen.
  s.lifeBarsLeft = 3;
  a[1].role = 5;
  SeedRandom(31);
  // Counted as a difference, since the generator's count keeps running across tests.
  const std::uint64_t before = RandomDrawCount();
  run.Frame();
  EXPECT_EQ(8u, RandomDrawCount() - before);  // four sparkles, two draws each
  EXPECT_EQ(kSectionMidboss, s.section);
  EXPECT_EQ(-200, s.sectionFrame);
  EXPECT_EQ((Vector3{-150, 150, -175}), a[1].position);
  EXPECT_EQ((Vector3{-75, 0, -130}), a[1].moveTarget);
  EXPECT_EQ(0, a[1].role);
  EXPECT_EQ(2200.0f, a[1].life);
  EXPECT_EQ(0, s.lifeBarsLeft);
  EXPECT_TRUE(ActorModelShown(a[199]));
  EXPECT_TRUE(ActorModelShown(a[1]));
  // Sparkles 0 to 3 in turn, a direction of length 5 each about the midboss.
  Replay replay(31);
  // The first sparkle is larger than the other three.
  const int sizes[] = {16, 12, 12, 12};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sizes[i], run.stage.sprites[i].size) << i;
    ExpectNear3(Vec{-150.0, 150.0, -175.0} + replay.Direction(5.0), run.stage.sprites[i].position, 1e-3,
                "sprite " + std::to_string(i));
  }
  // The next frame loads midboss slot 1: its clock restarts at -50 and it
  // heads home; the place and the sparkles stay.
  run.Frame();
  // The midboss clock jumps from -200 to -50 once slot 1 loads.
  EXPECT_EQ(-50, s.sectionFrame);
  EXPECT_EQ(1, a[1].role);
  EXPECT_EQ((Vector3{0, 0, -130}), a[1].moveTarget);
  EXPECT_EQ((Vector3{-150, 150, -175}), a[1].position);
  EXPECT_EQ(16, run.stage.sprites[0].size);
}

TEST_F(Stage2Switches, Road2TakesTheMidbossAwayAndHidesBothModels) {
  StageRun run(1, 0, 1);
  LoadLowModels(run);
  Actor* a = run.actors();
  GameState& s = run.state();
  // Shown here so that the switch at -30 has to hide both.
  ShowActorModel(a[199], 1);
  ShowActorModel(a[1], 1);
  s.section = kSectionSecondRoad;
  a[1].position = Vector3{30, -40, -130};
  a[1].lockTarget = -1;
  // Five sprites marked so the test can tell which ones the switch clears.
  for (int i = 0; i < 5; ++i) run.stage.sprites[i].size = 12;
  StageWork work;
  // Calls the routine directly with the run's sprites and sounds, so sprite changes land where the
  // test reads them.
  auto call = [&](int t) {
    s.sectionFrame = t;
    Stage2Road2(s, a, run.stage.sprites, run.stage.sounds, work);
  };
  // At -59 the move target is the boss's place pushed 175 further along -z: -40 -> wait, -130
  // becomes -305.
  call(-59);
  EXPECT_EQ((Vector3{30, -40, -305}), a[1].moveTarget);
  // One frame before the switch, nothing has been taken away yet.
  call(-31);
  EXPECT_TRUE(ActorModelShown(a[199]));
  EXPECT_EQ(-1, a[1].lockTarget);
  // At -30 the boss is returned to the origin, both models are hidden and the lock is cleared.
  call(-30);
  EXPECT_EQ((Vector3{0, 0, 0}), a[1].position);
  EXPECT_EQ((Vector3{0, 0, 0}), a[1].moveTarget);
  EXPECT_FALSE(ActorModelShown(a[199]));
  EXPECT_FALSE(ActorModelShown(a[1]));
  EXPECT_EQ(0, a[1].lockTarget);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(-1, run.stage.sprites[i].size) << i;
  // Only the first four sprites are cleared; the fifth keeps its size.
  EXPECT_EQ(12, run.stage.sprites[4].size);
}

// The second road's swarms: kind 6 every 3 frames from 0 to 207, kind 7
// every 4 frames from 224 to 408 and from 508 to 692, four draws each and no
// delay.
TEST_F(Stage2Roads, Road2SwarmsComeAtTheirFramesWithoutDelay) {
  struct Case {
    int t;
    int kind;  // 0: nothing
    float life;
  };
  const Case cases[] = {{0, 6, 8},   {3, 6, 8},   {207, 6, 8}, {208, 0, 0}, {210, 0, 0}, {224, 7, 7},
                        {228, 7, 7}, {408, 7, 7}, {412, 0, 0}, {504, 0, 0}, {508, 7, 7}, {692, 7, 7},
                        {696, 0, 0}, {869, 0, 0}, {1, 0, 0},   {226, 0, 0}};
  // Lunatic on purpose: even there the second road draws no delay.
  state->difficulty = 3;
  state->section = kSectionSecondRoad;
  for (const Case& c : cases) {
    SeedRandom(70 + c.t);
    const std::uint64_t draws = CallAt(Stage2Road2, c.t);
    // Replayed with range 0, so no delay draw is expected.
    const RandomSpawn want = ReplayRandomSpawn(70 + c.t, 0);
    const std::vector<SpawnedEnemy> got = TakeEnemies();
    if (c.kind == 0) {
      EXPECT_TRUE(got.empty()) << "t " << c.t;
      EXPECT_EQ(0u, draws) << "t " << c.t;
      continue;
    }
    ASSERT_EQ(1u, got.size()) << "t " << c.t;
    EXPECT_EQ(4u, draws) << "t " << c.t;
    EXPECT_EQ(c.kind, got[0].kind) << "t " << c.t;
    EXPECT_EQ(c.kind, got[0].behaviour) << "t " << c.t;
    EXPECT_EQ(c.life, got[0].life) << "t " << c.t;
    EXPECT_EQ(0, got[0].drop);
    // No delay, so the role is 0.
    ExpectRandomSpawn(got[0], want, 0, c.t);
  }
}

TEST_F(Stage2Roads, Road2LinesAndTheSwitchToTheBossEntry) {
  struct Case {
    int t;
    Vector3 position;
    int variant;
  };
  // The line members take fixed places and directions, so no random draws are involved.
  const Case cases[] = {{258, {100, -100, -175}, 51}, {278, {81, -81, -175}, 51}, {458, {-90, 90, -175}, 51},
                        {542, {-100, 100, -175}, 50}, {642, {-5, 5, -175}, 50},   {742, {90, -90, -175}, 50}};
  state->section = kSectionSecondRoad;
  for (const Case& c : cases) {
    // Line spawns make no random draws.
    EXPECT_EQ(0u, CallAt(Stage2Road2, c.t)) << "t " << c.t;
    const std::vector<SpawnedEnemy> got = TakeEnemies();
    ASSERT_EQ(1u, got.size()) << "t " << c.t;
    EXPECT_EQ(4, got[0].kind);
    EXPECT_EQ(c.position, got[0].position) << "t " << c.t;
    EXPECT_EQ((Vector3{1, -1, 0}), got[0].p012);
    EXPECT_EQ(9.5f, got[0].life);
    EXPECT_EQ(4, got[0].behaviour);
    EXPECT_EQ(0, got[0].role);
    EXPECT_EQ(c.variant, got[0].variant) << "t " << c.t;
  }
  // Frames between line members spawn nothing.
  for (int t : {238, 478, 762}) {
    CallAt(Stage2Road2, t);
    EXPECT_TRUE(TakeEnemies().empty()) << "t " << t;
  }
  // Whole road: 70 + 47 + 47 swarm enemies and 22 in the lines.
  int enemies = 0;
  // From the road's first frame at -59 up to the frame before the switch at 870.
  for (int t = -59; t < 870; ++t) {
    CallAt(Stage2Road2, t);
    enemies += static_cast<int>(TakeEnemies().size());
  }
  // 186 enemies in all.
  EXPECT_EQ(70 + 47 + 47 + 22, enemies);
  EXPECT_EQ(kSectionSecondRoad, state->section);
  // Set to values the switch must overwrite: role -1 becomes 0, lifeBarsLeft 0 becomes -1, and the
  // dialogue timer 9 becomes 0.
  boss().role = -1;
  state->lifeBarsLeft = 0;
  state->bossDialogue.timer = 9;
  EXPECT_EQ(0u, CallAt(Stage2Road2, 870));
  EXPECT_EQ(kSectionBoss, state->section);
  EXPECT_EQ(0, boss().role);
  EXPECT_EQ(-1, state->lifeBarsLeft);
  EXPECT_EQ(0, state->sectionFrame);
  EXPECT_EQ(1, state->attackCheckHold);
  EXPECT_EQ(0, state->bossDialogue.timer);
}

}  // namespace
