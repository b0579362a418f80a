// The two roads of stage 4: which enemies each clock value spawns (position,
// parameters, kind, life, behaviour, role, variant, drop kind), the random
// books, the switch to the midboss with its clear-out and the switch to the
// boss.
#include <cmath>
#include <vector>

#include "core/direction_helpers.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "scripts/draw_replay.h"
#include "scripts/stage4/stage4_fixture.h"
#include "scripts/stage_routines.h"

namespace {

// Divides (a, b, c) by its length to give the unit vector the routines store as spawn parameters;
// (0, 0, 0) divides by zero. Example: Unit(4, 1, 1) divides by sqrt(18) ≈ 4.243 to give about
// (0.943, 0.236, 0.236).
Vector3 Unit(float a, float b, float c) {
  const float n = std::sqrt(a * a + b * b + c * c);
  return Vector3{a / n, b / n, c / n};
}

// The expected record of one spawned enemy, matched field by field against a SpawnedEnemy; p012
// and p345 carry params 0 to 2 and 3 to 5 as two vectors so each table row stays one brace list.
struct Want {
  int kind;
  Vector3 position;
  Vector3 p012;
  Vector3 p345;
  float life;
  int behaviour;
  int role;
  int variant;
  int drop;
};

// One clock value of one road and the enemies it must spawn, listed in slot order because
// TakeEnemies reports them that way; road serves only the failure messages.
struct RoadCase {
  int road;  // 1 or 2
  int clock;
  std::vector<Want> enemies;
};

// The count is checked with ASSERT so a wrong number ends this helper before any out-of-range
// index; the failure still marks the test and the caller's loop goes on to its next case.
void ExpectEnemies(const RoadCase& c, const std::vector<SpawnedEnemy>& got) {
  ASSERT_EQ(c.enemies.size(), got.size()) << "road " << c.road << " clock " << c.clock;
  for (std::size_t i = 0; i < got.size(); ++i) {
    const Want& w = c.enemies[i];
    const SpawnedEnemy& e = got[i];
    // Labels every failure with road, clock and enemy index, since one table row can hold many
    // enemies.
    const std::string at =
        "road " + std::to_string(c.road) + " clock " + std::to_string(c.clock) + " enemy " + std::to_string(i);
    EXPECT_EQ(w.kind, e.kind) << at;
    EXPECT_NEAR(w.position.x, e.position.x, 1e-3f) << at;
    EXPECT_NEAR(w.position.y, e.position.y, 1e-3f) << at;
    EXPECT_NEAR(w.position.z, e.position.z, 1e-3f) << at;
    const float p[6] = {w.p012.x, w.p012.y, w.p012.z, w.p345.x, w.p345.y, w.p345.z};
    // Parameters and life use EXPECT_FLOAT_EQ, a match within four ulps, so a value such as
    // Unit(4, 1, 1) must come out of the routine as nearly the same float; positions get the
    // looser 1e-3.
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(p[k], e.params[k]) << at << " p" << k;
    EXPECT_FLOAT_EQ(w.life, e.life) << at;
    EXPECT_EQ(w.behaviour, e.behaviour) << at;
    EXPECT_EQ(w.role, e.role) << at;
    EXPECT_EQ(w.variant, e.variant) << at;
    EXPECT_EQ(w.drop, e.drop) << at;
  }
}

// kZ fills the parameter halves a spawn leaves at zero; kUp is +z, (0, 0, 1), not the fixture's up
// +y.
const Vector3 kZ{0.0f, 0.0f, 0.0f};
const Vector3 kUp{0.0f, 0.0f, 1.0f};

// A fur ball of the streams (kind 8, life 6, behaviour 19).
Want Fur(Vector3 pos, Vector3 p012, Vector3 p345, int role, int variant, int drop) {
  // Only position, parameters, role, variant and drop vary between fur balls; kind, life and
  // behaviour are fixed here.
  return Want{8, pos, p012, p345, 6.0f, 19, role, variant, drop};
}

// Each case calls the road once at one clock, then TakeEnemies frees what it spawned, so cases
// need not be in clock order and the pool starts empty each time; clocks 161, 198 and 1430 sit
// next to spawning clocks and must spawn nothing.
TEST_F(Stage4Field, FirstRoadSpawnsItsWavesAtTheirClockValues) {
  const Vector3 lowLeft{-150.0f, -120.0f, -20.0f};
  const Vector3 lowRight{150.0f, -120.0f, -20.0f};
  const Vector3 backLeft{-150.0f, -80.0f, -120.0f};
  const Vector3 backRight{150.0f, -80.0f, -120.0f};
  // Four fairies on mirrored corners, with drop kinds 1, 2, 2, 1 going round the square; clock 186
  // repeats the pattern at 60 instead of 100.
  const RoadCase cases[] = {
      {1, 161, {}},
      {1,
       162,
       {{3, {100, 100, -175}, kUp, kZ, 65, 18, 0, 0, 1},
        {3, {100, -100, -175}, kUp, kZ, 65, 18, 0, 0, 2},
        {3, {-100, 100, -175}, kUp, kZ, 65, 18, 0, 0, 2},
        {3, {-100, -100, -175}, kUp, kZ, 65, 18, 0, 0, 1}}},
      {1,
       186,
       {{3, {60, 60, -175}, kUp, kZ, 65, 18, 0, 0, 1},
        {3, {60, -60, -175}, kUp, kZ, 65, 18, 0, 0, 2},
        {3, {-60, 60, -175}, kUp, kZ, 65, 18, 0, 0, 2},
        {3, {-60, -60, -175}, kUp, kZ, 65, 18, 0, 0, 1}}},
      {1, 198, {}},
      {1, 430, {Fur(lowLeft, Unit(4, 1, 1), Unit(1, 3, 1), 0, 1, 0)}},
      {1, 960, {Fur(lowLeft, Unit(4, 1, 1), Unit(1, 3, 1), 0, 1, 1)}},
      {1, 970, {Fur(lowLeft, Unit(4, 1, 1), Unit(1, 3, 1), 0, 1, 2)}},
      {1, 1360, {Fur(lowLeft, Unit(4, 1, 1), Unit(1, 3, 1), 1, 1, 1)}},
      {1, 1420, {Fur(lowLeft, Unit(4, 1, 1), Unit(1, 3, 1), 1, 1, 1)}},
      {1, 1430, {}},
      {1, 426, {Fur(lowRight, Unit(-4, 1, 1), Unit(1, -3, -1), 0, 2, 0)}},
      {1, 1366, {Fur(lowRight, Unit(-4, 1, 1), Unit(1, -3, -1), 1, 2, 2)}},
      {1, 544, {Fur(backLeft, Unit(1, 5, 0), {0, 0, -1}, 2, 3, 0)}},
      {1, 854, {Fur(backLeft, Unit(1, 5, 0), {0, 0, -1}, 2, 3, 1)}},
      {1, 1254, {Fur(backLeft, Unit(1, 5, 0), {0, 0, -1}, 3, 3, 1)}},
      {1, 1264, {Fur(backLeft, Unit(1, 5, 0), {0, 0, -1}, 3, 3, 2)}},
      {1, 1474, {Fur(backLeft, Unit(1, 5, 0), {0, 0, -1}, 2, 3, 1)}},
      {1, 540, {Fur(backRight, Unit(-1, 5, 0), {0, 0, 1}, 2, 4, 0)}},
      {1, 1250, {Fur(backRight, Unit(-1, 5, 0), {0, 0, 1}, 3, 4, 1)}},
      {1,
       690,
       {{3, {-150, 70, -175}, {1.5f, 0, 0}, kZ, 65, 18, 0, 5, 2},
        {3, {-150, -70, -175}, {1.5f, 0, 0}, kZ, 65, 18, 0, 5, 2},
        {3, {150, 70, -175}, {-1.5f, 0, 0}, kZ, 65, 18, 0, 5, 2},
        {3, {150, -70, -175}, {-1.5f, 0, 0}, kZ, 65, 18, 0, 5, 2}}},
      {1, 1094, {{3, {-100, 20, -175}, kUp, kZ, 180, 17, 0, 6, 4}, {3, {100, 20, -175}, kUp, kZ, 180, 17, 0, 6, 4}}},
      {1,
       1106,
       {{3, {-150, -20, -140}, {1, 0, 0}, kZ, 180, 17, 0, 7, 4},
        {3, {150, -20, -140}, {-1, 0, 0}, kZ, 180, 17, 0, 7, 4}}},
  };
  for (const RoadCase& c : cases) {
    // Every fixed wave here makes zero random draws; only the books below draw.
    EXPECT_EQ(0u, CallAt(&Stage4Road1, c.clock)) << "clock " << c.clock;
    ExpectEnemies(c, TakeEnemies());
    // Spawning must leave the section alone and the clock at the value CallAt set.
    EXPECT_EQ(kSectionFirstRoad, state->section);
    EXPECT_EQ(c.clock, state->sectionFrame);
  }
}

// The books of the first road stand at random points: x, y and z drawn in
// this order from 0..240, 0..240 and 0..100.
TEST_F(Stage4Field, FirstRoadBooksDrawTheirPointXThenYThenZ) {
  // Snapshot, call, restore and draw again replays the same three numbers, so the test rebuilds
  // the point the routine used; x = draw - 120 spans -120..120 and z = draw - 150 spans -150..-50,
  // e.g. a z draw of 30 gives -120.
  for (int clock : {1600, 1618, 1636, 1662, 1684, 1714}) {
    const RandomSnapshot before = SaveRandomState();
    EXPECT_EQ(3u, CallAt(&Stage4Road1, clock));
    RestoreRandomState(before);
    const int x = RandomUpTo(240) - 120;
    const int y = RandomUpTo(240) - 120;
    const int z = RandomUpTo(100) - 150;
    const RoadCase c{1, clock, {{5, {float(x), float(y), float(z)}, kZ, kZ, 600, 20, 0, 8, 1}}};
    ExpectEnemies(c, TakeEnemies());
  }
  // A clock one past a book clock must neither draw nor spawn.
  EXPECT_EQ(0u, CallAt(&Stage4Road1, 1601));
}

TEST_F(Stage4Field, MidbossSwitchClearsTheArenaAndTurnsBulletsIntoScoreItems) {
  // Fills slots of kinds 3 and 8 and seven group-3 bullets with unlimited life, so the switch has
  // enemies to clear and bullets to turn into items.
  CallAt(&Stage4Road1, 1094);  // two fairies
  CallAt(&Stage4Road1, 430);   // a fur ball
  for (int i = 0; i < 7; ++i) {
    At(3, i).age = 5.0f;
    At(3, i).lifeLimit = kUnlimitedLife;
    At(3, i).position = Vector3{float(i), 0.0f, 0.0f};
  }
  boss().position = Vector3{40.0f, 50.0f, 60.0f};
  boss().lockTarget = -1;
  actors[199].lockTarget = -1;
  state->lifeBarsLeft = 3;

  const RandomSnapshot before = SaveRandomState();
  // The count of 8 pins down the draws of the switch, which the replay below retraces.
  EXPECT_EQ(8u, CallAt(&Stage4Road1, 1926));

  EXPECT_EQ(kSectionMidboss, state->section);
  // The midboss section starts at -14, so some of the midboss routine's lead-in still runs.
  EXPECT_EQ(-14, state->sectionFrame);
  EXPECT_EQ(0, boss().role);
  EXPECT_EQ(0, boss().lockTarget);
  EXPECT_EQ(0, actors[199].lockTarget);
  EXPECT_EQ(0, state->lifeBarsLeft);
  EXPECT_FLOAT_EQ(2000.0f, boss().life);
  EXPECT_TRUE(boss().position == kBossHome);
  EXPECT_TRUE(boss().moveTarget == kBossHome);
  EXPECT_EQ(0, state->attackCheckHold);
  // Slots 2 to 198 must be dead; slot 199 is left unchecked.
  for (int i = 2; i <= 198; ++i) EXPECT_LE(actors[i].life, 0.0f) << "slot " << i;
  EXPECT_EQ(0, AllLiveBullets());
  EXPECT_EQ(7, LiveItems());
  // Each bullet becomes one item in the player's group 4 in the same order, keeping its x of i and
  // taking params[1] of 100.
  for (int i = 0; i < 7; ++i) {
    EXPECT_FLOAT_EQ(100.0f, items[i].params[1]);
    EXPECT_FLOAT_EQ(float(i), items[i].position.x);
  }
  // The four sparkles about the midboss, each at its own random offset of
  // length 5.
  RestoreRandomState(before);
  // Sprite 0 is size 16 and sprites 1 to 3 size 12; sprite 4 must stay 0, so exactly four are lit.
  const int sizes[4] = {16, 12, 12, 12};
  draw_replay::Replay r;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sizes[i], sprites[i].size);
    const Vector3 v = draw_replay::ToFloat(r.Direction(5.0));
    ExpectNear3(kBossHome + v, sprites[i].position, 1e-4f);
  }
  EXPECT_EQ(0, sprites[4].size);
}

TEST_F(Stage4Field, SecondRoadTakesTheMidbossAwayFirst) {
  boss().position = Vector3{10.0f, 20.0f, -120.0f};
  sprites[0].size = 16;
  sprites[3].size = 12;
  // At -60 the midboss has not started to leave, so its target is still home.
  EXPECT_EQ(0u, CallAt(&Stage4Road2, -60));
  EXPECT_TRUE(boss().moveTarget == kBossHome);
  CallAt(&Stage4Road2, -59);
  // At -59 the target is the midboss's own point pushed 175 further back: -120 - 175 = -295.
  EXPECT_TRUE(boss().moveTarget == (Vector3{10.0f, 20.0f, -295.0f}));
  CallAt(&Stage4Road2, -31);
  EXPECT_EQ(16, sprites[0].size);
  CallAt(&Stage4Road2, -30);
  // At -30 the midboss is put at the origin and its four sparkles are set to -1; at -31 they were
  // still untouched.
  EXPECT_TRUE(boss().position == (Vector3{0.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(boss().moveTarget == (Vector3{0.0f, 0.0f, 0.0f}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(-1, sprites[i].size);
  EXPECT_TRUE(TakeEnemies().empty());
}

// Builds count fairies spaced pi/divisor apart on an ellipse of radii rx, ry at depth z; divisor
// is count / 2, so 7 with 3.5 steps by 2pi/7 round a full turn. The angle is formed in float
// before std::cos and std::sin run in double.
std::vector<Want> Polygon(int count, float divisor, float rx, float ry, float z, int drop) {
  std::vector<Want> out;
  for (int i = 0; i < count; ++i) {
    const double angle = double(float(i) * kPi / divisor);
    out.push_back({4, {float(rx * std::cos(angle)), float(ry * std::sin(angle)), z}, kUp, kZ, 50, 18, 1, 10, drop});
  }
  return out;
}

TEST_F(Stage4Field, SecondRoadSpawnsItsWavesAtTheirClockValues) {
  const Vector3 lowLeft{-150.0f, -120.0f, -20.0f};
  const Vector3 lowRight{150.0f, -120.0f, -20.0f};
  const Vector3 backLeft{-150.0f, -80.0f, -120.0f};
  const Vector3 backRight{150.0f, -80.0f, -120.0f};
  // Two books mirrored about x = 0, told apart by variant 8 and 9.
  const Want bookL{5, {-80, 0, -120}, kZ, kZ, 800, 20, 1, 8, 2};
  const Want bookR{5, {80, 0, -120}, kZ, kZ, 800, 20, 1, 9, 2};
  // In slot order: the fairies' slots (kind 4) come before the books' (kind 5).
  std::vector<Want> at896 = Polygon(7, 3.5f, 130, 130, -175, 1);
  at896.push_back(bookL);
  at896.push_back(bookR);
  // Clocks 1472 and 2586 border spawning clocks and must spawn nothing.
  const RoadCase cases[] = {
      {2, 108, {Fur(lowLeft, Unit(4, 1, 1), Unit(1, 3, 1), -1, 0, 1)}},
      {2, 252, {Fur(lowLeft, Unit(4, 1, 1), Unit(1, 3, 1), -1, 0, 2)}},
      {2, 104, {Fur(lowRight, Unit(-4, 1, 1), Unit(1, -3, -1), -1, 1, 1)}},
      {2, 534, {Fur(backLeft, Unit(1, 5, 0), {0, 0, -1}, 2, 2, 2)}},
      {2, 380, {Fur(backRight, Unit(-1, 5, 0), {0, 0, 1}, -4, 7, 1)}},
      {2, 984, {Fur(backRight, Unit(-1, 5, 0), {0, 0, 1}, -4, 7, 1)}},
      {2, 376, {Fur(backLeft, Unit(1, 5, 0), {0, 0, -1}, -4, 8, 1)}},
      {2, 510, {Fur(backRight, Unit(-1, 5, 0), {0, 0, 1}, 2, 3, 1)}},
      {2, 1408, {Fur(backLeft, Unit(1, 5, 0), {0, 0, -1}, 2, 4, 1)}},
      {2, 1412, {Fur(backLeft, Unit(1, 5, 0), {0, 0, -1}, 2, 4, 2)}},
      {2, 1468, {Fur(backLeft, Unit(1, 5, 0), {0, 0, -1}, 2, 4, 2)}},
      {2, 1472, {}},
      {2, 1600, {Fur(backRight, Unit(-1, 5, 0), {0, 0, 1}, 2, 5, 1)}},
      {2, 598, {bookL, bookR}},
      {2, 896, at896},
      {2, 636, Polygon(7, 3.5f, 130, 130, -175, 1)},
      {2, 646, Polygon(6, 3.0f, 100, 90, -155, 2)},
      {2, 1068, Polygon(5, 2.5f, 70, 80, -135, 3)},
      {2, 906, Polygon(4, 2.0f, 70, 70, -135, 2)},
      {2, 916, Polygon(3, 1.5f, 40, 40, -115, 1)},
      {2, 1336, {{3, {60, 0, -175}, kUp, kZ, 500, 17, 0, 11, 4}}},
      {2, 1332, {{5, {-70, -10, -140}, kZ, kZ, 650, 20, -1, 12, 0}, {5, {-50, 10, -140}, kZ, kZ, 650, 20, -1, 12, 0}}},
      {2, 1532, {{3, {-60, 0, -175}, kUp, kZ, 500, 17, -1, 13, 4}}},
      {2, 1528, {{5, {70, -10, -140}, kZ, kZ, 650, 20, -1, 14, 0}, {5, {50, 10, -140}, kZ, kZ, 650, 20, -1, 14, 0}}},
      {2, 1774, {Fur({60, 60, -175}, kUp, kZ, 6, 15, 1)}},
      {2, 1852, {Fur({0, 0, -175}, kUp, kZ, 6, 16, 1)}},
      {2, 1934, {Fur({150, 30, -100}, {-1, 0, 0}, kZ, 6, 17, 2)}},
      {2, 2006, {Fur({-150, -30, -80}, {1, 0, 0}, kZ, 6, 18, 1)}},
      {2, 2082, {Fur({-60, -60, -175}, kUp, kZ, 6, 19, 1)}},
      {2, 2236, {Fur({-60, -150, -100}, {0, 1, 0}, kZ, 6, 21, 1)}},
      {2, 2378, {Fur({60, 150, -100}, {0, -1, 0}, kZ, 6, 22, 2)}},
      {2, 2464, {{3, {0, 0, -130}, kUp, kZ, 240, 17, -1, 23, 4}}},
      {2, 2468, {{3, {-80, 0, -150}, kUp, kZ, 240, 17, -1, 23, 4}}},
      {2, 2472, {{3, {80, 0, -150}, kUp, kZ, 240, 17, -1, 23, 4}}},
      {2, 2512, {Fur({-150, 0, -150}, {1, 0, 0}, kZ, 6, 24, 1)}},
      {2, 2516, {Fur({150, 0, -150}, {-1, 0, 0}, kZ, 6, 24, 1)}},
      {2, 2522, {Fur({150, 0, -150}, {-1, 0, 0}, kZ, 6, 24, 2)}},
      {2, 2582, {Fur({150, 0, -150}, {-1, 0, 0}, kZ, 6, 24, 2)}},
      {2, 2586, {}},
  };
  for (const RoadCase& c : cases) {
    EXPECT_EQ(0u, CallAt(&Stage4Road2, c.clock)) << "clock " << c.clock;
    ExpectEnemies(c, TakeEnemies());
    // Road 2 does not change state->section at these clocks; it stays kSectionFirstRoad.
    EXPECT_EQ(kSectionFirstRoad, state->section);
  }
}

TEST_F(Stage4Field, BossSwitchHoldsTheControllerForTheEntryScene) {
  state->section = kSectionSecondRoad;
  boss().role = -1;
  boss().lockTarget = 5;
  state->bossDialogue.timer = 40;
  // One frame before the switch the section must not change yet.
  CallAt(&Stage4Road2, 2867);
  EXPECT_EQ(kSectionSecondRoad, state->section);
  // The switch at 2868 makes no draws; it resets role, lock target, life bars, clock and dialogue
  // timer and sets attackCheckHold to 1.
  EXPECT_EQ(0u, CallAt(&Stage4Road2, 2868));
  EXPECT_EQ(kSectionBoss, state->section);
  EXPECT_EQ(0, boss().role);
  EXPECT_EQ(0, boss().lockTarget);
  EXPECT_EQ(-1, state->lifeBarsLeft);
  EXPECT_EQ(0, state->sectionFrame);
  EXPECT_EQ(1, state->attackCheckHold);
  EXPECT_EQ(0, state->bossDialogue.timer);
}

// Enemies alive at the boss switch stay; a full pool skips a spawn and the
// road goes on.
TEST_F(Stage4Field, FullPoolSkipsTheSpawnAndTheRoadGoesOn) {
  // All twenty kind-3 slots are taken, so the four fairies of clock 162 find no free slot and the
  // count stays 20.
  for (int i = 2; i <= 21; ++i) actors[i].life = 1.0f;  // every kind-3 slot taken
  CallAt(&Stage4Road1, 162);
  int live3 = 0;
  for (int i = 2; i < kActorCount; ++i) live3 += IsActorLive(actors[i]) && actors[i].kind == 3 ? 1 : 0;
  EXPECT_EQ(20, live3);
  CallAt(&Stage4Road1, 430);
  // The next wave, a kind-8 fur ball, still spawns, in slot 122, the first slot of kind 8.
  EXPECT_TRUE(IsActorLive(actors[122]));
}

}  // namespace
