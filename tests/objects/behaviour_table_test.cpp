// Every BehaviourRoutine driven for a number of ticks: the bullets it puts
// into Actor 1's groups, its random draws, its shot sounds, the ticks at
// which it fires and the tick at which it ends itself. The expected values
// are counted from the volleys' shapes: a ring sphere (a, n, b) with its
// poles on puts out b x n bullets plus one pole, plus a second pole when
// a - 1 == b; each bullet draws once for its speed and twice more for a
// jitter.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "objects/behaviour_driver.h"

namespace {

using behaviour_test::Driver;
using behaviour_test::Record;
using behaviour_test::Spawn;

// One row of the table. Rows are written positionally, so the fields must keep this order (name,
// spawn, ticks, bullets, draws, shots, endTick, fireTicks, capacity, shot2, laser); reordering
// them would silently shift every row's values into other fields. The trailing fields have
// defaults, so a row only lists them up to the last one it needs.
struct Case {
  const char* name;
  Spawn spawn;
  int ticks;
  // Expected live bullets per group index of Actor 1; a group that gets no bullets is left out,
  // because the whole map is compared for equality.
  std::map<int, int> bullets;
  // Total random draws over the run; rows with jitter show three draws per bullet, e.g. 18 bullets
  // and 54 draws.
  uint64_t draws;
  // Compared with sound slot 8 of the record, counted over the whole run.
  int shots;
  // -1 means the routine must still be running after the last tick.
  int endTick = -1;
  std::vector<int> fireTicks = {};  // empty: not checked
  // Handed to the Driver; rows that put out many bullets raise it, e.g. 665 bullets with capacity
  // 700.
  int capacity = 400;
  // Compared with sound slot 9.
  int shot2 = 0;
  // Compared with sound slot 10.
  int laser = 0;
};

// Inclusive arithmetic series from `from` to `to`: Steps(32, 48, 4) gives {32, 36, 40, 44, 48},
// five ticks to match five shot sounds, and Steps(14, 170, 26) gives seven ticks ending at 170. If
// from > to the result is empty, which the test reads as "not checked". step must be positive, or
// the loop never ends.
std::vector<int> Steps(int from, int to, int step) {
  std::vector<int> out;
  for (int t = from; t <= to; t += step) out.push_back(t);
  return out;
}

// Takes the Spawn by value and returns it with params[0] set, so a row can give p0 while still
// using designated initializers for the other fields.
Spawn WithP0(Spawn s, float p0) {
  s.params[0] = p0;
  return s;
}

// Built once, on first call, as a function-local static and returned by reference. The bullet
// counts follow the ring-sphere rule: "2 role 1 on Hard" fires (8, 8, 4), 4 x 8 = 32 bullets plus
// one pole gives 33. No second pole, since 8 - 1 is not 4. "30 role 0" fires (16, 12, 14) three
// times: 14 x 12 + 1 = 169, and 3 x 169 = 507. Rows without jitter expect one draw per bullet, so
// draws equal bullets there.
const std::vector<Case>& Cases() {
  // clang-format off
  static const std::vector<Case> cases = {
      // Part one: stages 1 to 3.
      {"1 Lunatic swings and fires one bullet under the stagger", {.number = 1, .difficulty = 3}, 100,
       {{7, 3}}, 3, 0, -1, {0, 40, 80}},
      {"1 below Lunatic never fires", {.number = 1, .difficulty = 2}, 100, {}, 0, 0, -1, {}},
      {"2 role 1 on Hard: ring (8, 8, 4) at t = 30", {.number = 2, .role = 1, .difficulty = 2}, 60, {{2, 33}},
       33, 0, -1, {30}},
      {"2 role 0 on Lunatic: two rings (12, 10, 5)", {.number = 2, .role = 0, .difficulty = 3}, 60, {{2, 102}},
       102, 0, -1, {30}},
      {"2 role 1 on Normal never fires", {.number = 2, .role = 1, .difficulty = 1}, 60, {}, 0, 0},
      {"3 Lunatic in slot 3: ring and pole at 15, 55, 95", {.number = 3, .difficulty = 3, .slot = 3}, 100,
       {{4, 15}}, 15, 0, -1, {15, 55, 95}},
      {"3 Hard: one pole bullet per volley", {.number = 3, .difficulty = 2, .slot = 3}, 100, {{4, 3}}, 3, 0, -1,
       {15, 55, 95}},
      {"3 Normal never fires", {.number = 3, .difficulty = 1, .slot = 3}, 100, {}, 0, 0},
      {"4 Lunatic: five rings (12, 7, 5)", {.number = 4, .difficulty = 3}, 60, {{6, 180}}, 180, 0, -1, {30}},
      {"4 Easy: one ring (6, 4, 2)", {.number = 4, .difficulty = 0}, 60, {{6, 9}}, 9, 0, -1, {30}},
      {"5 Normal: cone direction, ring of 4 and both poles", {.number = 5, .role = 30, .difficulty = 1}, 100,
       {{8, 6}}, 8, 1, -1, {30}},
      {"5 Lunatic: ring (6, 4, 3)", {.number = 5, .role = 30, .difficulty = 3}, 100, {{8, 13}}, 13, 1, -1, {30}},
      {"5 Easy never fires", {.number = 5, .role = 30, .difficulty = 0}, 100, {}, 0, 0},
      {"5 with an unreachable tick never fires", {.number = 5, .role = -1, .difficulty = 2}, 100, {}, 0, 0},
      {"6 only flies", {.number = 6, .difficulty = 3}, 50, {}, 0, 0},
      {"7 only flies", {.number = 7, .difficulty = 3}, 50, {}, 0, 0},
      {"8 Easy: the pole alone", {.number = 8, .difficulty = 0}, 100, {{11, 3}}, 3, 0, -1, {0, 40, 80}},
      {"8 Hard: ring (48, 6, 2)", {.number = 8, .difficulty = 2}, 100, {{11, 39}}, 39, 0, -1, {0, 40, 80}},
      {"9 Lunatic: (6, 5, 2) five times, (8, 4, 4) once", {.number = 9, .difficulty = 3}, 60, {{5, 17}, {6, 55}},
       72, 5, -1, Steps(32, 48, 4)},
      {"9 Easy: one bullet per volley", {.number = 9, .difficulty = 0}, 60, {{6, 5}}, 5, 5, -1, Steps(32, 48, 4)},
      {"10 Lunatic: five rings (14, 12, 11)", {.number = 10, .difficulty = 3}, 60, {{7, 665}}, 665, 1, -1, {30},
       700},
      {"10 Easy: ring (8, 6, 8)", {.number = 10, .difficulty = 0}, 60, {{7, 49}}, 49, 1, -1, {30}},
      {"11 Hard fires one bullet at its tick", {.number = 11, .role = 20, .difficulty = 2}, 60, {{6, 1}}, 1, 1, -1,
       {20}},
      {"11 Normal never fires", {.number = 11, .role = 20, .difficulty = 1}, 60, {}, 0, 0},
      {"11 Lunatic: ring (12, 8, 3)", {.number = 11, .role = 20, .difficulty = 3}, 60, {{6, 25}}, 25, 1, -1, {20}},
      {"12 Hard fires at t = 20 whatever its role", {.number = 12, .role = 50, .difficulty = 2}, 60, {{6, 1}}, 1, 1,
       -1, {20}},
      {"12 Lunatic fires at its role", {.number = 12, .role = 25, .difficulty = 3}, 60, {{6, 25}}, 25, 1, -1, {25}},
      {"13 Hard: ring (8, 6, 1) five times", {.number = 13, .difficulty = 2}, 60, {{6, 35}}, 35, 5, -1,
       Steps(32, 48, 4)},
      {"14 Normal: meridian sphere (5, 5) with jitter", {.number = 14, .difficulty = 1}, 50, {{12, 18}}, 54, 1, -1,
       {30}},
      {"15 Normal: the same burst", {.number = 15, .difficulty = 1}, 50, {{12, 18}}, 54, 1, -1, {30}},
      {"16 Lunatic: (8, 8, 2) five times, (18, 8, 6) once", {.number = 16, .difficulty = 3}, 60,
       {{5, 49}, {6, 85}}, 134, 5, -1, Steps(32, 48, 4)},
      {"16 Easy: one bullet per volley", {.number = 16, .difficulty = 0}, 60, {{6, 5}}, 5, 5, -1, Steps(32, 48, 4)},
      {"31 never fires", {.number = 31, .role = 1, .difficulty = 3}, 250, {}, 0, 0},
      // Part two: stages 4 to 6.
      {"17 Normal: two rings (8, 3, 2) every 4 ticks from 32", {.number = 17, .difficulty = 1}, 100, {{13, 238}},
       238, 17, -1, Steps(32, 96, 4)},
      {"17 Hard: three rings (10, 5, 3)", {.number = 17, .difficulty = 2}, 60, {{13, 336}}, 336, 7, -1,
       Steps(32, 56, 4)},
      {"19 even role: two rings (24, 6, d)", {.number = 19, .role = 2, .difficulty = 1}, 100, {{13, 42}}, 42, 3, -1,
       {0, 40, 80}},
      {"19 odd role: three single bullets", {.number = 19, .role = 1, .difficulty = 1}, 100, {{13, 9}}, 9, 3, -1,
       {0, 40, 80}},
      {"19 negative role never fires", {.number = 19, .role = -4, .difficulty = 3}, 100, {}, 0, 0},
      {"20 role 0: two interleaved sets every 26 ticks", {.number = 20, .role = 0, .difficulty = 1}, 100,
       {{14, 100}, {15, 100}}, 208, 4, -1, {14, 40, 66, 92}},
      {"20 role -1 ends at 172", {.number = 20, .role = -1, .difficulty = 1}, 200, {{14, 175}, {15, 175}}, 364, 7,
       172, Steps(14, 170, 26)},
      {"20 role 1 Lunatic: two rings every 24 ticks, ends at 216", {.number = 20, .role = 1, .difficulty = 3}, 240,
       {{0, 1152}}, 1170, 9, 216, Steps(12, 204, 24), 1200},
      {"21 burst familiar on Normal: ten bursts", {.number = 21, .role = 0, .difficulty = 1}, 60, {{12, 70}}, 130,
       10, 50, Steps(12, 39, 3)},
      {"21 burst familiar on Hard: fifteen bursts", {.number = 21, .role = 0, .difficulty = 2}, 60, {{12, 45}},
       135, 15, 50, Steps(10, 38, 2)},
      {"21 beam familiar: one beam at 78, ends at 168", {.number = 21, .role = 1, .difficulty = 1}, 200, {{17, 1}},
       0, 0, 168, {78}, 400, 0, 1},
      {"22 role 0: ring (16, 8, 6) with jitter", {.number = 22, .role = 0, .difficulty = 1}, 100, {{3, 147}}, 441,
       3, -1, {0, 40, 80}},
      {"22 role 1: ring (8, 6, 8) with jitter", {.number = 22, .role = 1, .difficulty = 0}, 100, {{12, 147}}, 441,
       3, -1, {0, 40, 80}},
      {"22 role 2 only flies", {.number = 22, .role = 2, .difficulty = 3}, 100, {}, 0, 0},
      {"23 role 0: even ticks 26 to 38 into the group in p0", WithP0({.number = 23, .role = 0, .difficulty = 1}, 5.0f),
       70, {{5, 448}}, 448, 7, -1, Steps(26, 38, 2), 500},
      {"23 role 2: and once more at 64", WithP0({.number = 23, .role = 2, .difficulty = 0}, 5.0f), 70,
       {{5, 343}, {15, 49}}, 392, 7, -1, {26, 28, 30, 32, 34, 36, 38, 64}},
      {"23 role 1: even ticks 44 to 52", {.number = 23, .role = 1, .difficulty = 0}, 70, {{11, 245}}, 245, 5, -1,
       Steps(44, 52, 2)},
      {"23 role 3: two fans of three every tick 25 to 60", {.number = 23, .role = 3, .difficulty = 0}, 70,
       {{11, 216}}, 216, 36, -1, Steps(25, 60, 1)},
      {"23 role 4 Lunatic: every 15 ticks at phase 10", {.number = 23, .role = 4, .difficulty = 3}, 100, {{10, 306}},
       306, 6, -1, Steps(10, 85, 15)},
      {"23 role 6: even ticks 26 to 34", WithP0({.number = 23, .role = 6, .difficulty = 0}, 7.0f), 70, {{7, 155}},
       155, 5, -1, Steps(26, 34, 2)},
      {"24 role 0 Lunatic: rows every 10 ticks from t = 0, ends at 120", {.number = 24, .role = 0, .difficulty = 3},
       130, {{3, 65}}, 13, 0, 120, Steps(0, 120, 10)},
      {"24 role 1 Easy in an odd slot: bouncing rows every 13 ticks",
       {.number = 24, .role = 1, .difficulty = 0, .slot = 9}, 130, {{10, 50}}, 10, 0, 120, Steps(0, 117, 13)},
      {"25 Normal: ring (28, 11, 11) at 15, then a new course", {.number = 25, .difficulty = 1}, 30, {{13, 122}},
       124, 1, -1, {15}},
      {"26 positive role: group 13 at t == role", {.number = 26, .role = 5, .difficulty = 1}, 60, {{13, 41}}, 123, 1,
       -1, {5}},
      {"26 role 0 fires at t = 0 into group 2", {.number = 26, .role = 0, .difficulty = 1}, 60, {{2, 41}}, 123, 1,
       -1, {0}},
      {"26 negative role fires at |role| into group 2", {.number = 26, .role = -5, .difficulty = 1}, 60, {{2, 41}},
       123, 1, -1, {5}},
      // Part three: the Extra and Phantasm stages.
      {"27 role 0 in slot 3: one bullet at 15, 55, 95", {.number = 27, .role = 0, .slot = 3}, 100, {{19, 3}}, 3, 0,
       -1, {15, 55, 95}},
      {"27 role 0 in slot 16: the phase of slot 0 again", {.number = 27, .role = 0, .slot = 16}, 100, {{19, 3}}, 3,
       0, -1, {0, 40, 80}},
      {"27 role 1 in slot 8: ring of 6 and the pole", {.number = 27, .role = 1, .slot = 8}, 100, {{19, 21}}, 21, 0,
       -1, {0, 40, 80}},
      {"28 role 0: three rings (14, 7, 3) at 25", {.number = 28, .role = 0}, 60, {{0, 66}}, 66, 1, -1, {25}},
      {"28 role 2: three cones of 3 rings, four of 4", {.number = 28, .role = 2}, 60, {{0, 204}}, 204, 1, -1, {15}},
      {"28 role 1: single rings, then pairs", {.number = 28, .role = 1}, 60, {{0, 92}}, 92, 1, -1, {15}},
      {"29 role 0: two rings every tick 35 to 42", {.number = 29, .role = 0}, 60, {{1, 912}}, 912, 8, -1,
       Steps(35, 42, 1), 1000},
      {"29 role 1: four phases of even ticks", {.number = 29, .role = 1}, 120, {{1, 992}}, 992, 32, -1,
       Steps(36, 98, 2), 1000},
      {"29 role 3: six phases of two patterns", {.number = 29, .role = 3}, 270, {{10, 2772}, {11, 864}}, 3636, 132,
       -1, {}, 2800},
      {"30 role 0: ring (16, 12, 14) at 22, 56, 90", {.number = 30, .role = 0}, 100, {{21, 507}}, 507, 3, -1,
       {22, 56, 90}, 600},
      {"30 role 2: never ends by itself", {.number = 30, .role = 2}, 300, {{11, 793}}, 793, 13, -1,
       Steps(21, 285, 22), 800},
      {"30 role 3: shot2, accelerating ring with jitter", {.number = 30, .role = 3}, 100, {{23, 342}}, 1026, 0, -1,
       Steps(10, 90, 16), 400, 6},
      {"30 role 4: six draws, then a ring with jitter", {.number = 30, .role = 4}, 100, {{22, 246}}, 774, 6, -1,
       Steps(10, 90, 16)},
      {"30 role 5: fires from 18 and vanishes at 66", {.number = 30, .role = 5}, 100, {{20, 873}}, 873, 9, 66,
       Steps(18, 66, 6), 900},
      {"30 role 8: four single bullets per volley", {.number = 30, .role = 8}, 100, {{19, 36}}, 36, 9, 66,
       Steps(18, 66, 6)},
      {"33 does nothing", {.number = 33}, 50, {}, 0, 0},
      {"34 role 0: ring of 6 and pole under the stagger", {.number = 34, .role = 0}, 100, {{24, 21}}, 21, 3, -1,
       {0, 40, 80}},
      {"34 role 2: one bullet under the stagger", {.number = 34, .role = 2}, 100, {{24, 3}}, 3, 3, -1, {0, 40, 80}},
      {"34 role 5: one twist draw, ends at 60", {.number = 34, .role = 5}, 100, {}, 1, 0, 60},
      {"34 role 6 stays", {.number = 34, .role = 6}, 100, {}, 0, 0},
      {"34 role 8: throws one bullet at 30 and ends", {.number = 34, .role = 8}, 100, {{37, 1}}, 3, 1, 30, {30}},
      {"35 role 3: three rings (8, 6, 1) at 30", {.number = 35, .role = 3}, 50, {{2, 21}}, 21, 1, -1, {30}},
  };
  // clang-format on
  return cases;
}

// Runs every row in one test. EXPECT_* keeps going after a mismatch, so one bad row does not hide
// the others.
TEST(BehaviourTable, SpawnsDrawsSoundsAndEnds) {
  for (const Case& c : Cases()) {
    // Tags every failure below with the row's name, because the loop alone would not show which
    // case failed.
    SCOPED_TRACE(c.name);
    // A fresh Driver per row, so no bullets, sounds or draw counts carry over from the row before.
    Driver driver(c.spawn, c.capacity);
    // Starts in the spawn's own slot; rows 27 show that the slot shifts the firing phase (slot 3
    // fires at 15, 55, 95; slot 16 at 0, 40, 80).
    const Record r = driver.Run(c.spawn.slot, c.ticks);
    EXPECT_EQ(c.bullets, r.bullets);
    EXPECT_EQ(c.draws, r.draws);
    EXPECT_EQ(c.shots, r.sounds[8]);
    EXPECT_EQ(c.shot2, r.sounds[9]);
    EXPECT_EQ(c.laser, r.sounds[10]);
    EXPECT_EQ(c.endTick, r.endTick);
    // An empty fireTicks is a wildcard, used where the ticks are too many to list (29 role 3) or
    // where nothing fires.
    if (!c.fireTicks.empty()) {
      EXPECT_EQ(c.fireTicks, r.fireTicks);
    }
    // A row with no bullets must also record no fire tick, so the empty fireTicks in those rows is
    // still checked here. Row 34 role 5 keeps one draw but must not fire.
    if (c.bullets.empty()) {
      EXPECT_TRUE(r.fireTicks.empty());
    }
  }
}

}  // namespace
