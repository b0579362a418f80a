/*
 * Tests the stage 6 road routines one frame at a time through CallAt, whose result the tests add
 * up as the frame's random draws, with TakeEnemies emptying what each frame spawned. The first
 * road spawns stream members whose roles come from draws, and fixed kind-3 waves that draw
 * nothing. A sweep over every first-road clock checks that spawns and draws happen only at the
 * listed clocks. Separate tests check the switch to the midboss at 1174, and the second road's
 * withdrawal and its switch to the boss at 202.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/kit_call_log.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage6/stage6_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using Stage6Roads = Stage6Field;

// Normalises the components, so expected directions can be written as plain, unscaled triples.
Vector3 Unit(float x, float y, float z) { return Normalize3(Vector3{x, y, z}); }

// Compares each component within 1e-5 and labels any failure with `what`.
void ExpectVec(Vector3 want, Vector3 got, const char* what) {
  EXPECT_NEAR(want.x, got.x, 1e-5f) << what;
  EXPECT_NEAR(want.y, got.y, 1e-5f) << what;
  EXPECT_NEAR(want.z, got.z, 1e-5f) << what;
}

// The stream's four enemies of member k = 1 (clocks 173 and 179): positions,
// directions, turn axes, roles drawn just before each spawn, variants and
// the drop kind 2 of an odd member.
TEST_F(Stage6Roads, StreamMembersSpawnInOrderWithTheirDrawnRoles) {
  struct Want {
    Vector3 position;
    Vector3 dir;
    Vector3 axis;
    bool positive;
    int variant;
  };
  // The clock-173 pair and the clock-179 pair mirror each other's x positions and swap which
  // member has a positive role.
  const Want first[2] = {
      {{-150.0f, -40.0f, -60.0f}, Unit(1.0f, 0.2f, -0.1f), Unit(0.2f, 1.0f, 1.0f), true, 0},
      {{150.0f, -120.0f, -20.0f}, Unit(-1.0f, -0.5f, -4.0f), Unit(1.0f, 4.0f, -2.0f), false, 3},
  };
  const Want second[2] = {
      {{-150.0f, -120.0f, -20.0f}, Unit(1.0f, -0.5f, -4.0f), Unit(1.0f, -4.0f, 2.0f), false, 1},
      {{150.0f, -40.0f, -60.0f}, Unit(-1.0f, 0.2f, -0.1f), Unit(0.2f, -1.0f, -1.0f), true, 2},
  };
  for (const auto& [t, wants] : {std::pair{173, first}, std::pair{179, second}}) {
    // Reads the first two RandomUpTo(60) draws after seed 77, then reseeds so the routine meets
    // the same sequence; member i's role comes from draw i.
    SeedRandom(77);
    const int r0 = RandomUpTo(60);
    const int r1 = RandomUpTo(60);
    SeedRandom(77);
    EXPECT_EQ(2u, CallAt(Stage6Road1, t));
    const std::vector<SpawnedEnemy> got = TakeEnemies();
    ASSERT_EQ(2u, got.size()) << t;
    const int draws[2] = {r0, r1};
    for (int i = 0; i < 2; ++i) {
      const Want& w = wants[i];
      const SpawnedEnemy& e = got[static_cast<std::size_t>(i)];
      EXPECT_EQ(4, e.kind);
      EXPECT_EQ(6.0f, e.life);
      EXPECT_EQ(26, e.behaviour);
      EXPECT_EQ(w.variant, e.variant);
      EXPECT_EQ(2, e.drop);
      // A positive member's role is draw + 5 and a negative one's is -5 - draw, so a draw of 12
      // gives 17 or -17.
      EXPECT_EQ(w.positive ? draws[i] + 5 : -5 - draws[i], e.role) << t << " " << i;
      ExpectVec(w.position, e.position, "position");
      ExpectVec(w.dir, Vector3{e.params[0], e.params[1], e.params[2]}, "direction");
      ExpectVec(w.axis, Vector3{e.params[3], e.params[4], e.params[5]}, "axis");
    }
  }
}

// The fixed waves: two kind-3 enemies at each listed clock, no draws.
TEST_F(Stage6Roads, FixedWavesSpawnTheirPairs) {
  struct Wave {
    int t;
    Vector3 p0, d0, p1, d1;
  };
  const Wave waves[] = {
      {690, {150, 0, -140}, {-1, 0, 0}, {-150, 0, -140}, {1, 0, 0}},
      {746, {50, 0, -175}, {0, 0, 1}, {-50, 0, -175}, {0, 0, 1}},
      {806, {150, 0, -80}, {-1, 0, 0}, {-150, 0, -80}, {1, 0, 0}},
      {948, {150, 100, -100}, {-1, 0, 0}, {-150, -100, -100}, {1, 0, 0}},
      {958, {150, -100, -80}, {-1, 0, 0}, {-150, 100, -80}, {1, 0, 0}},
      {968, {100, 150, -100}, {0, -1, 0}, {-100, -150, -100}, {0, 1, 0}},
      {978, {-100, 150, -120}, {0, -1, 0}, {100, -150, -120}, {0, 1, 0}},
      {988, {150, 0, -140}, {-1, 0, 0}, {-150, 0, -140}, {1, 0, 0}},
  };
  for (const Wave& w : waves) {
    // Waves make no draws, so CallAt must report 0.
    EXPECT_EQ(0u, CallAt(Stage6Road1, w.t));
    const std::vector<SpawnedEnemy> got = TakeEnemies();
    ASSERT_EQ(2u, got.size()) << w.t;
    for (const SpawnedEnemy& e : got) {
      EXPECT_EQ(3, e.kind);
      EXPECT_EQ(80.0f, e.life);
      EXPECT_EQ(25, e.behaviour);
      EXPECT_EQ(0, e.role);
      EXPECT_EQ(4, e.variant);
      EXPECT_EQ(6, e.drop);
    }
    ExpectVec(w.p0, got[0].position, "first");
    // Wave directions are read from p012 rather than from params.
    ExpectVec(w.d0, got[0].p012, "first dir");
    ExpectVec(w.p1, got[1].position, "second");
    ExpectVec(w.d1, got[1].p012, "second dir");
  }
}

// Over the whole road: stream clocks 158 + 15k and 164 + 15k for k = 0..25
// spawn two each (one draw each), the waves two each; nothing else.
TEST_F(Stage6Roads, OnlyTheListedClocksSpawn) {
  int enemies = 0;
  std::uint64_t draws = 0;
  for (int t = 0; t < 1174; ++t) {
    const std::uint64_t n = CallAt(Stage6Road1, t);
    const int spawned = static_cast<int>(TakeEnemies().size());
    // The 158 series runs 158, 173, …, 533 and the 164 series 164, …, 539, giving 26 clocks each;
    // every stream clock spawns two enemies and makes two draws.
    const bool stream = t >= 158 && t <= 539 && ((t - 158) % 15 == 0 || (t - 164) % 15 == 0);
    // The waves fall at 690, 746, 806 and at 948, 958, 968, 978 and 988, eight clocks in all.
    const bool wave = t == 690 || t == 746 || t == 806 || (t >= 948 && t <= 988 && t % 10 == 8);
    EXPECT_EQ(stream || wave ? 2 : 0, spawned) << t;
    EXPECT_EQ(stream ? 2u : 0u, n) << t;
    enemies += spawned;
    draws += n;
  }
  // 52 stream clocks with 2 enemies each gives 104, and 8 waves with 2 each gives 16.
  EXPECT_EQ(26 * 4 + 16, enemies);
  EXPECT_EQ(104u, draws);
  // The section switch must not happen before clock 1174.
  EXPECT_EQ(kSectionFirstRoad, state->section);
}

TEST_F(Stage6Roads, SwitchToTheMidbossAt1174) {
  // Stale values are set here, so each expectation below shows the switch overwriting them.
  state->midbossAttackLife[1] = 3300;
  boss().role = 5;
  boss().lockTarget = -1;
  actors[199].lockTarget = -1;
  state->lifeBarsLeft = 3;
  state->midbossDialogue.timer = 9;
  EXPECT_EQ(0u, CallAt(Stage6Road1, 1174));
  EXPECT_EQ(kSectionMidboss, state->section);
  EXPECT_EQ(0, boss().role);
  // The boss is placed at a fixed point and then heads for kBossHome through moveTarget.
  ExpectVec({-150.0f, 150.0f, -175.0f}, boss().position, "position");
  EXPECT_EQ(3300.0f, boss().life);
  EXPECT_EQ(0, boss().lockTarget);
  EXPECT_EQ(0, actors[199].lockTarget);
  EXPECT_EQ(0, state->lifeBarsLeft);
  ExpectVec(kBossHome, boss().moveTarget, "target");
  EXPECT_EQ(1, state->attackCheckHold);
  EXPECT_EQ(0, state->midbossDialogue.timer);
  EXPECT_EQ(0, state->sectionFrame);
  EXPECT_TRUE(TakeEnemies().empty());
}

// The second road: the withdrawal at -59 and -30, the boss switch at 202
// with the spell background and the new portrait; no draws, no enemies.
TEST_F(Stage6Roads, SecondRoadWithdrawsAndSwitchesToTheBoss) {
  state->section = kSectionSecondRoad;
  // A boss position and sprite sizes of 12 are set first, so that the resets at -30 can be seen.
  boss().position = Vector3{10.0f, 20.0f, -130.0f};
  for (int i = 0; i < 5; ++i) sprites[i].size = 12;
  // Records kit calls, so the portrait load at the boss switch can be found in the log.
  EnableKitCallLog(true);
  ClearKitCallLog();
  std::uint64_t draws = CallAt(Stage6Road2, -60);
  // At -60 moveTarget still holds its value from the fixture.
  ExpectVec({0.0f, 300.0f, -130.0f}, boss().moveTarget, "untouched at -60");
  draws += CallAt(Stage6Road2, -59);
  // The withdrawal keeps the boss's x and y and sends it back to z = -305.
  ExpectVec({10.0f, 20.0f, -305.0f}, boss().moveTarget, "withdrawal");
  for (int t = -58; t <= 201; ++t) {
    draws += CallAt(Stage6Road2, t);
    if (t == -30) {
      ExpectVec({0.0f, 0.0f, 0.0f}, boss().position, "position");
      ExpectVec({0.0f, 0.0f, 0.0f}, boss().moveTarget, "target");
      for (int i = 0; i < 5; ++i) EXPECT_EQ(-1, sprites[i].size);
    }
    // Every frame before 202 must leave the section on the second road.
    ASSERT_EQ(kSectionSecondRoad, state->section) << t;
  }
  boss().portraitImage = 1234;  // a stale handle: releasing it does nothing
  draws += CallAt(Stage6Road2, 202);
  EXPECT_EQ(0u, draws);
  EXPECT_TRUE(TakeEnemies().empty());
  EXPECT_EQ(180, state->spellBackground[0]);
  EXPECT_EQ(56, state->spellBackground[1]);
  EXPECT_EQ(0, state->spellBackground[2]);
  EXPECT_EQ(kSectionBoss, state->section);
  EXPECT_EQ(0, boss().role);
  EXPECT_EQ(-1, state->lifeBarsLeft);
  EXPECT_EQ(0, state->sectionFrame);
  EXPECT_EQ(1, state->attackCheckHold);
  EXPECT_EQ(0, state->bossDialogue.timer);
  EXPECT_EQ(-1, boss().portraitImage);  // no image file here: the failure handle
  bool loaded = false;
  // Searches the recorded calls for the load of the new portrait image.
  for (const std::string& line : KitCallLog()) loaded = loaded || line == "LoadImageFile image/morvyn.png";
  EXPECT_TRUE(loaded);
  EnableKitCallLog(false);
}

}  // namespace
