// The Extra stage's two roads frame by frame: the pair, line and single
// waves, the flashers and their draws, the withdrawal of the midboss, the
// switches into both fights and the skip key.
#include <gtest/gtest.h>

#include <vector>

#include "core/direction_helpers.h"
#include "platform/kit_keys.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "platform/null/null_backend.h"
#include "scripts/extra/extra_fixture.h"
#include "scripts/stage_routines.h"

namespace {

// Fixture for the two roads: the null backend is reset after the base setup and before the base
// teardown, so input a test sets, such as the held P key, starts and ends each test cleared.
class ExtraRoads : public ExtraField {
 public:
  void SetUp() override {
    ExtraField::SetUp();
    ResetNullBackend();
  }
  void TearDown() override {
    ResetNullBackend();
    ExtraField::TearDown();
  }
};

// One expected spawned enemy; ExpectEnemy compares each field with the same field of a
// SpawnedEnemy.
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

// Compares life with float tolerance and every other field exactly; t is only printed, to tell
// which frame failed.
void ExpectEnemy(const Want& w, const SpawnedEnemy& e, int t) {
  EXPECT_EQ(w.kind, e.kind) << "t " << t;
  EXPECT_EQ(w.position, e.position) << "t " << t;
  EXPECT_EQ(w.p012, e.p012) << "t " << t;
  EXPECT_FLOAT_EQ(w.life, e.life) << "t " << t;
  EXPECT_EQ(w.behaviour, e.behaviour) << "t " << t;
  EXPECT_EQ(w.role, e.role) << "t " << t;
  EXPECT_EQ(w.variant, e.variant) << "t " << t;
  EXPECT_EQ(w.drop, e.drop) << "t " << t;
}

// A clock value and the enemies one call at that clock must spawn, in the order TakeEnemies
// returns them.
struct Case {
  int t;
  std::vector<Want> want;
};

// Each case makes one call at its clock and drains the spawned enemies; the size check is an
// ASSERT, so a count mismatch stops the test before the loop indexes want past its end.
void ExpectFrames(ExtraRoads& f, StageRoutine routine, const Case* cases, std::size_t n) {
  for (std::size_t c = 0; c < n; ++c) {
    f.CallAt(routine, cases[c].t);
    const std::vector<SpawnedEnemy> got = f.TakeEnemies();
    ASSERT_EQ(cases[c].want.size(), got.size()) << "t " << cases[c].t;
    // Slots fill by kind: within one kind the order is the spawn order.
    for (std::size_t i = 0; i < got.size(); ++i) ExpectEnemy(cases[c].want[i], got[i], cases[c].t);
  }
}

// Each row pins kind, start, direction, life, behaviour, role, variant and drop; pairs differ only
// in x, 10 apart, as at 163 with x = 100 and 110.
TEST_F(ExtraRoads, Road1SpawnsItsPairsLinesAndSinglesAtTheirFrames) {
  const Case cases[] = {
      // First pair series: variants v(k), w(k); k = 0 and k = 8.
      {163, {{4, {100, -75, -175}, {-1, -1, 0}, 5, 27, 0, 2, 0}, {4, {110, -75, -175}, {-1, -1, 0}, 5, 27, 0, 2, 0}}},
      {173, {{4, {100, -75, -175}, {-1, -1, 0}, 5, 27, 0, 1, 0}, {4, {110, -75, -175}, {-1, -1, 0}, 5, 27, 0, 1, 0}}},
      {243, {{4, {100, -75, -175}, {-1, -1, 0}, 5, 27, 0, 3, 0}, {4, {110, -75, -175}, {-1, -1, 0}, 5, 27, 0, 1, 0}}},
      // Third and fourth series together, third first.
      {259,
       {{4, {-100, 75, -175}, {1, 1, 0}, 5, 27, 0, 1, 2},
        {4, {-90, 75, -175}, {1, 1, 0}, 5, 27, 0, 1, 2},
        {4, {-100, -75, -175}, {-1, 1, 0}, 5, 27, 0, 1, 2},
        {4, {-90, -75, -175}, {-1, 1, 0}, 5, 27, 0, 1, 2}}},
      // Second series (drops v, w) at k = 8.
      {435, {{4, {100, 75, -175}, {1, -1, 0}, 5, 27, 0, 0, 3}, {4, {110, 75, -175}, {1, -1, 0}, 5, 27, 0, 0, 1}}},
      // The fourth series' second run alone, k = 8.
      {531, {{4, {-20, -75, -175}, {-1, 1, 0}, 5, 27, 0, 1, 3}, {4, {-10, -75, -175}, {-1, 1, 0}, 5, 27, 0, 1, 1}}},
      // Lines: k = 0, 2 and 11 of the four diagonals.
      {603, {{5, {-150, 150, -175}, {1, -1, 0}, 15, 28, 0, 2, 1}}},
      {623, {{5, {-100, 100, -175}, {1, -1, 0}, 15, 28, 0, 2, 3}}},
      {843, {{5, {125, 125, -175}, {1, 1, 0}, 15, 28, 0, 2, 3}}},
      {895 + 2, {{5, {125, 125, -175}, {-1, -1, 0}, 15, 28, 0, 2, 1}}},
      {1127, {{5, {-125, 125, -175}, {-1, 1, 0}, 15, 28, 0, 2, 3}}},
      // Singles.
      {1285, {{6, {-80, 0, -175}, {-1, 1, 0}, 200, 29, 0, 3, 6}, {6, {80, 0, -175}, {-1, 1, 0}, 200, 29, 0, 3, 6}}},
      {1401, {{6, {80, 0, -175}, {-1, 1, 0}, 400, 29, 2, 3, 6}}},
      {1738, {{6, {0, 0, -175}, {-1, 1, 0}, 900, 29, 3, 4, 6}}},
  };
  // std::size gives the array's row count, so adding a row needs no other change.
  ExpectFrames(*this, ExtraRoad1, cases, std::size(cases));
}

TEST_F(ExtraRoads, Road1TotalsAndQuietFrames) {
  // Frames right beside spawn frames, such as 162 and 164 around the pair at 163, must spawn
  // nothing and draw nothing.
  for (int t : {0, 162, 164, 252, 541, 714, 1128, 1229, 1739, 2218}) {
    EXPECT_EQ(0u, CallAt(ExtraRoad1, t)) << "t " << t;
    EXPECT_TRUE(TakeEnemies().empty()) << "t " << t;
  }
  // Five pair runs of nine, four lines of twelve, eight singles; no draws.
  int total = 0;
  // Every clock up to 2218, the last before the switch, draws nothing; the spawns add up to 90 +
  // 48 + 8 = 146, and the section stays 0.
  for (int t = 0; t < 2219; ++t) {
    EXPECT_EQ(0u, CallAt(ExtraRoad1, t));
    total += static_cast<int>(TakeEnemies().size());
  }
  EXPECT_EQ(5 * 9 * 2 + 4 * 12 + 8, total);
  EXPECT_EQ(0, state->section);
}

TEST_F(ExtraRoads, Road1SwitchesToTheMidbossAt2219) {
  // Plants values the switch must use or clear: attack life 1234 must become the boss's life, and
  // role 5 and dialogue timer 9 must drop to 0.
  state->midbossAttackLife[1] = 1234;
  boss().position = Vector3{50, 60, 70};
  boss().role = 5;
  state->midbossDialogue.timer = 9;
  state->section = kSectionFirstRoad;
  // Clock 2218 must leave the road running; only 2219 switches.
  CallAt(ExtraRoad1, 2218);
  EXPECT_EQ(kSectionFirstRoad, state->section) << "one frame early";
  CallAt(ExtraRoad1, 2219);
  EXPECT_EQ(kSectionMidboss, state->section);
  EXPECT_EQ(0, boss().role);
  EXPECT_EQ(kBossHome, boss().position);
  EXPECT_FLOAT_EQ(1234.0f, boss().life);
  EXPECT_EQ(3, state->lifeBarsLeft);
  EXPECT_EQ(1, state->attackCheckHold);
  EXPECT_EQ(0, state->midbossDialogue.timer);
  EXPECT_EQ(0, state->sectionFrame);
  EXPECT_TRUE(TakeEnemies().empty());
}

// Line enemies carry life 60, role 1 or 2 and variant 3; pair enemies carry life 5 and role 1.
TEST_F(ExtraRoads, Road2FixedWavesAndPairsAtTheirFrames) {
  const Case cases[] = {
      // Lines of table E: k = 0, 1, 7 of the first, k = 6 of the second.
      {271, {{5, {15, 0, -175}, {0, 0, 1}, 60, 28, 1, 3, 3}}},
      {273, {{5, {-15, 0, -175}, {0, 0, 1}, 60, 28, 1, 3, 3}}},
      {285, {{5, {-105, 0, -175}, {0, 0, 1}, 60, 28, 1, 3, 3}}},
      {311, {{5, {150, -40, -175}, {0, 0, 1}, 60, 28, 2, 3, 3}}},
      // Pairs of table F.
      {381, {{4, {100, -75, -175}, {-1, -1, 0}, 5, 27, 1, 0, 2}, {4, {110, -75, -175}, {-1, -1, 0}, 5, 27, 1, 0, 2}}},
      {1561, {{4, {-90, 75, -175}, {1, 1, 0}, 5, 27, 1, 2, 1}, {4, {-80, 75, -175}, {1, 1, 0}, 5, 27, 1, 2, 1}}},
      {1645, {{4, {100, 75, -175}, {1, -1, 0}, 5, 27, 1, 1, 2}, {4, {110, 75, -175}, {1, -1, 0}, 5, 27, 1, 1, 2}}},
      {1649, {{4, {-100, -75, -175}, {-1, 1, 0}, 5, 27, 1, 3, 2}, {4, {-90, -75, -175}, {-1, 1, 0}, 5, 27, 1, 3, 2}}},
      {1681, {{4, {-20, -75, -175}, {-1, 1, 0}, 5, 27, 1, 3, 3}, {4, {-10, -75, -175}, {-1, 1, 0}, 5, 27, 1, 3, 1}}},
  };
  ExpectFrames(*this, ExtraRoad2, cases, std::size(cases));
  // The lines' exit directions.
  CallAt(ExtraRoad2, 273);
  const std::vector<SpawnedEnemy> e = TakeEnemies();
  ASSERT_EQ(1u, e.size());
  EXPECT_FLOAT_EQ(-0.7f, e[0].params[3]);
  EXPECT_FLOAT_EQ(0.0f, e[0].params[4]);
  EXPECT_FLOAT_EQ(0.7f, e[0].params[5]);
}

TEST_F(ExtraRoads, Road2RandomExitsAreDrawnPerEnemyInOrder) {
  // Clock 101: the far-wall enemy first, then the side one; two draws each.
  SeedRandom(77);
  EXPECT_EQ(4u, CallAt(ExtraRoad2, 101));
  const std::vector<SpawnedEnemy> got = TakeEnemies();
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ((Vector3{-80, -80, -175}), got[0].position);
  EXPECT_EQ((Vector3{-150, 0, -130}), got[1].position);
  EXPECT_EQ(2, got[1].role);
  // Reseeding with 77 replays the same stream, so the first RandomDirection must match the first
  // enemy's exit and the second the next; EXPECT_NE rules out both exits coming from one draw.
  SeedRandom(77);
  const Vector3 first = RandomDirection(1.0f);
  const Vector3 second = RandomDirection(1.0f);
  EXPECT_EQ(first, (Vector3{got[0].params[3], got[0].params[4], got[0].params[5]}));
  EXPECT_EQ(second, (Vector3{got[1].params[3], got[1].params[4], got[1].params[5]}));
  EXPECT_NE(first, second);
}

TEST_F(ExtraRoads, Road2FlashersRunThroughTheFiveRoles) {
  // Each run is a start clock and a spacing; five flashers each, so the first run spawns at 771,
  // 801, 831, 861 and 891 with roles 5 to 9.
  const int runs[5][2] = {{771, 30}, {915, 24}, {1047, 20}, {1157, 15}, {1310, 5}};
  for (const auto& run : runs) {
    for (int j = 0; j < 5; ++j) {
      const int t = run[0] + run[1] * j;
      // Seeding before each call fixes the two draws, and seeding again before BossMoveTarget(1)
      // replays them, so the flasher's position must equal that result.
      SeedRandom(5);
      EXPECT_EQ(2u, CallAt(ExtraRoad2, t)) << "t " << t;
      const std::vector<SpawnedEnemy> got = TakeEnemies();
      ASSERT_EQ(1u, got.size()) << "t " << t;
      EXPECT_EQ(8, got[0].kind);
      EXPECT_EQ(30, got[0].behaviour);
      EXPECT_EQ(5 + j, got[0].role);
      EXPECT_EQ(5, got[0].variant);
      EXPECT_FLOAT_EQ(150.0f, got[0].life);
      SeedRandom(5);
      EXPECT_EQ(BossMoveTarget(1), got[0].position);
    }
  }
}

TEST_F(ExtraRoads, Road2TotalsAndDraws) {
  // Thirteen singles (26 draws), sixteen line enemies, pairs: 9 + 9 + 9 + 5
  // + 9 + 9 + 9 + 9 runs, 25 flashers (50 draws).
  state->section = 1;
  int total = 0;
  std::uint64_t draws = 0;
  // Sweeps from -60, the road's first clock, through 1869, so section 1 must hold on every frame
  // and the switch at 1870 is never reached.
  for (int t = -60; t < 1870; ++t) {
    draws += CallAt(ExtraRoad2, t);
    total += static_cast<int>(TakeEnemies().size());
    ASSERT_EQ(1, state->section) << "t " << t;
  }
  // 13 + 16 + 2 * 68 + 25 = 190 enemies; draws are two per single and two per flasher, 26 + 50 =
  // 76.
  EXPECT_EQ(13 + 16 + 2 * (9 * 7 + 5) + 25, total);
  EXPECT_EQ(26u + 50u, draws);
}

TEST_F(ExtraRoads, Road2WithdrawsTheMidbossAndSwitchesToTheBoss) {
  boss().position = Vector3{10, 20, -130};
  for (int i = 0; i <= 5; ++i) sprites[i].size = 8;
  // At -60 the target is (0, 300, -130); at -59 it keeps the boss's x and y (10, 20) and moves z
  // to -305; by -30 position and target are zeroed and sprites 0 to 4 are hidden while sprite 5
  // keeps its size.
  CallAt(ExtraRoad2, -60);
  EXPECT_EQ((Vector3{0, 300, -130}), boss().moveTarget);
  CallAt(ExtraRoad2, -59);
  EXPECT_EQ((Vector3{10, 20, -305}), boss().moveTarget);
  CallAt(ExtraRoad2, -30);
  EXPECT_EQ((Vector3{0, 0, 0}), boss().position);
  EXPECT_EQ((Vector3{0, 0, 0}), boss().moveTarget);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(-1, sprites[i].size);
  EXPECT_EQ(8, sprites[5].size);

  // Values the switch into the boss fight must clear: role 7, lock target 3 and dialogue timer 4
  // all drop to 0.
  boss().role = 7;
  boss().lockTarget = 3;
  state->bossDialogue.timer = 4;
  CallAt(ExtraRoad2, 1870);
  EXPECT_EQ(kSectionBoss, state->section);
  EXPECT_EQ(0, boss().role);
  EXPECT_EQ(0, boss().lockTarget);
  EXPECT_FLOAT_EQ(10.0f, boss().groupRadius[5]);
  EXPECT_FLOAT_EQ(10.0f, boss().groupRadius[18]);
  EXPECT_EQ(-1, state->lifeBarsLeft);
  EXPECT_EQ(0, state->sectionFrame);
  EXPECT_EQ(1, state->attackCheckHold);
  EXPECT_EQ(0, state->bossDialogue.timer);
  // No such file in the test directory: the failure handle.
  EXPECT_EQ(-1, boss().portraitImage);
}

TEST_F(ExtraRoads, SkipKeyHoldsTheClockBeforeTheSwitchUntilReleased) {
  state->section = 1;
  NullBackendInput().keys[kKeyP] = true;
  // Holding P at clock 5 jumps the clock to 1869, one frame before the switch, without changing
  // the section.
  CallAt(ExtraRoad2, 5);
  EXPECT_EQ(1869, state->sectionFrame);
  EXPECT_EQ(1, state->section);
  // Held: the tick brings 1870, the road sets it back before the switch.
  CallAt(ExtraRoad2, 1870);
  EXPECT_EQ(1869, state->sectionFrame);
  EXPECT_EQ(1, state->section);
  NullBackendInput().keys[kKeyP] = false;
  // Once P is released, the call at 1870 switches to the boss and restarts the section clock at 0.
  CallAt(ExtraRoad2, 1870);
  EXPECT_EQ(kSectionBoss, state->section);
  EXPECT_EQ(0, state->sectionFrame);
}

TEST_F(ExtraRoads, SkipKeyDoesNothingOnTheFirstRoad) {
  NullBackendInput().keys[kKeyP] = true;
  // On the first road P has no effect: the clock stays at 5 and the section at 0.
  CallAt(ExtraRoad1, 5);
  EXPECT_EQ(5, state->sectionFrame);
  EXPECT_EQ(0, state->section);
}

}  // namespace
