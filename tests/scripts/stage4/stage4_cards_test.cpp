// The stage 4 boss's eighteen spell cards: what each fires at given clock
// values per difficulty and player (bullets per group, random draws), the
// declaration at clock 0, the side-step signs, the wall streams' points and
// the random turn's parameters.
#include <cmath>
#include <set>
#include <string>

#include "core/direction_helpers.h"
#include "platform/kit_math.h"
#include "scripts/draw_replay.h"
#include "scripts/stage4/stage4_fixture.h"
#include "scripts/stage_routines.h"

namespace {

// Slot only labels the trace. Player goes into playerIndex, since some volleys change with the
// player (slot 18 at d 2, t 30: group 18 for player 5, group 6 for player 4).
struct CardCase {
  StageRoutine routine;
  int slot;
  int d;
  int player;
  int t;
  std::vector<std::pair<int, int>> groups;  // (group, live bullets)
  unsigned draws;
};

const int kBm44 = BossMeridianSphereCount(4, 4);  // 20
const int kBm55 = BossMeridianSphereCount(5, 5);  // 35

TEST_F(Stage4Field, CardsFireTheirVolleysAtTheirCycleFrames) {
  // Rows with no live bullets but nonzero draws fired and drew all the same. Wall streams draw
  // four times per repeat (u, w and the cone's two draws), so d + 2 repeats give 12 at d 1 and 20
  // at d 3.
  const CardCase cases[] = {
      // Side-step grids.
      {&Stage4BossAttack3, 3, 0, 0, 0, {{4, kBm44}}, 20},
      {&Stage4BossAttack3, 3, 1, 5, 5, {{5, kBm55}}, 35},
      {&Stage4BossAttack3, 3, 2, 0, 0, {}, 0},
      {&Stage4BossAttack3, 3, 0, 0, 45, {}, 0},
      {&Stage4BossAttack3, 3, 0, 0, 75, {}, 2},
      {&Stage4BossAttack4, 4, 0, 0, 0, {}, 0},
      {&Stage4BossAttack4, 4, 1, 0, 10, {{4, 2 * kBm44}}, 40},
      {&Stage4BossAttack4, 4, 3, 5, 40, {{5, BossMeridianSphereCount(4, 5) + BossMeridianSphereCount(5, 4)}}, 53},
      {&Stage4BossAttack5, 5, 0, 5, 30, {{4, 2 * kBm55}, {11, RingSphereCount(5, 5, 2)}}, 70 + 33},
      {&Stage4BossAttack5, 5, 3, 0, 85, {{4, 2 * kBm55}}, 70},
      {&Stage4BossAttack5, 5, 1, 0, 45, {}, 0},
      // Laser fans.
      {&Stage4BossAttack6, 6, 0, 0, 0, {{11, RingSphereCount(12, 6, 1)}}, 7},
      {&Stage4BossAttack6, 6, 1, 0, 5, {{11, RingSphereCount(16, 8, 1)}}, 9},
      {&Stage4BossAttack6, 6, 0, 0, 60, {{4, RingSphereCount(10, 8, 3)}, {0, RingSphereCount(10, 8, 3)}}, 25 + 75 + 2},
      {&Stage4BossAttack6, 6, 2, 0, 185, {{4, RingSphereCount(12, 10, 4)}, {0, RingSphereCount(12, 10, 3)}}, 41 + 93},
      {&Stage4BossAttack6, 6, 0, 0, 3, {}, 0},
      {&Stage4BossAttack6, 6, 0, 0, 100, {}, 0},
      {&Stage4BossAttack6, 6, 0, 0, 110, {}, 2},
      {&Stage4BossAttack7, 7, 2, 0, 0, {{11, 6}, {0, 2 * MeridianSphereCount(10, 10)}}, 170},
      {&Stage4BossAttack7, 7, 0, 0, 60, {{11, 6}, {0, 2 * MeridianSphereCount(12, 12)}}, 254},
      {&Stage4BossAttack7, 7, 3, 0, 5, {{11, 6}}, 0},
      {&Stage4BossAttack7, 7, 2, 0, 66, {{4, 2 * RingSphereCount(6, 6, 2)}}, 26},
      {&Stage4BossAttack7, 7, 3, 0, 66, {{4, 2 * RingSphereCount(8, 8, 2)}}, 34},
      {&Stage4BossAttack7, 7, 0, 0, 66, {}, 0},
      // Wall streams.
      {&Stage4BossAttack8, 8, 1, 0, 1, {{5, 3}}, 12},
      {&Stage4BossAttack8, 8, 2, 0, 1, {}, 16},
      {&Stage4BossAttack8, 8, 0, 0, 0, {{5, 2 + RingSphereCount(10, 6, 3)}}, 8 + 57},
      {&Stage4BossAttack8, 8, 1, 0, 20, {{5, 3 + RingSphereCount(14, 8, 4)}}, 12 + 99},
      {&Stage4BossAttack8, 8, 3, 0, 20, {}, 20},
      {&Stage4BossAttack9, 9, 0, 0, 1, {}, 8},
      {&Stage4BossAttack9, 9, 0, 0, 0, {}, 8 + 3},
      {&Stage4BossAttack9, 9, 1, 0, 0, {{5, 3 + BossMeridianSphereCount(7, 7)}}, 12 + 3 + 231},
      {&Stage4BossAttack9, 9, 3, 0, 20, {{5, 5 + BossMeridianSphereCount(9, 9)}}, 20 + 3 + 405},
      {&Stage4BossAttack10, 10, 0, 0, 1, {}, 0},
      {&Stage4BossAttack10, 10, 3, 0, 1, {{5, 6}}, 24},
      {&Stage4BossAttack10, 10, 0, 0, 0, {{5, RingSphereCount(8, 6, 3)}}, 57},
      {&Stage4BossAttack17, 17, 0, 0, 1, {{6, 2}}, 8},
      {&Stage4BossAttack17, 17, 0, 0, 0, {{6, 2}, {4, kBm55}}, 8 + 105},
      {&Stage4BossAttack17, 17, 3, 5, 0, {{6, 5}, {5, BossMeridianSphereCount(8, 8)}}, 20 + 312},
      // Set-velocity spheres.
      {&Stage4BossAttack11, 11, 0, 0, 0, {{11, 9 * RingSphereCount(6, 6, 1)}}, 63 + 2},
      {&Stage4BossAttack11, 11, 3, 0, 15, {{11, 63}}, 63},
      {&Stage4BossAttack11, 11, 1, 0, 1, {}, 0},
      {&Stage4BossAttack12, 12, 0, 0, 0, {{11, 3 * BossMeridianSphereCount(8, 8)}}, 1 + 312},
      {&Stage4BossAttack12, 12, 2, 0, 10, {}, 0},
      // Pause-and-turn spheres: six draws for the turn (cone two, roll, pause, turn age, turn), then the sphere.
      {&Stage4BossAttack13, 13, 0, 0, 0, {{5, RingSphereCount(10, 7, 5)}}, 6 + 108},
      {&Stage4BossAttack13, 13, 1, 0, 5, {{5, RingSphereCount(12, 8, 6)}}, 6 + 147},
      {&Stage4BossAttack13, 13, 1, 0, 3, {}, 0},
      {&Stage4BossAttack14, 14, 0, 0, 0, {{5, RingSphereCount(16, 10, 8)}}, 6 + 243},
      {&Stage4BossAttack14, 14, 1, 0, 5, {{5, RingSphereCount(14, 9, 7)}}, 6 + 192},
      {&Stage4BossAttack14, 14, 2, 0, 5, {{5, 64}}, 6 + 192},
      {&Stage4BossAttack14, 14, 3, 0, 5, {{5, 81}}, 6 + 243},
      {&Stage4BossAttack15,
       15,
       0,
       0,
       0,
       {{5, RingSphereCount(14, 9, 6)}, {10, RingSphereCount(6, 5, 2)}},
       6 + 165 + 33},
      {&Stage4BossAttack15, 15, 2, 0, 5, {{5, 55}}, 6 + 165},
      {&Stage4BossAttack16, 16, 0, 0, 0, {{5, RingSphereCount(8, 8, 4)}}, 6 + 99 + 2},
      {&Stage4BossAttack16, 16, 0, 2, 5, {{7, 33}}, 6 + 99},
      {&Stage4BossAttack16, 16, 3, 4, 20, {{7, RingSphereCount(14, 14, 7)}}, 6 + 3 * 99},
      {&Stage4BossAttack16, 16, 0, 0, 25, {{4, RingSphereCount(6, 5, 2)}}, 33},
      {&Stage4BossAttack16, 16, 3, 0, 40, {{4, RingSphereCount(12, 6, 4)}}, 75},
      {&Stage4BossAttack16, 16, 0, 0, 65, {{4, 11}}, 33},
      {&Stage4BossAttack16, 16, 0, 0, 70, {}, 0},
      {&Stage4BossAttack16, 16, 0, 0, 75, {}, 0},
      // The last cards.
      {&Stage4BossAttack18, 18, 0, 0, 0, {{9, 2 * RingSphereCount(12, 8, 4)}}, 66 + 2},
      {&Stage4BossAttack18, 18, 3, 0, 15, {{9, 2 * RingSphereCount(18, 11, 7)}}, 156},
      {&Stage4BossAttack18, 18, 2, 5, 30, {{7, 2 * RingSphereCount(18, 10, 6)}, {18, RingSphereCount(8, 5, 2)}}, 133},
      {&Stage4BossAttack18, 18, 2, 4, 30, {{7, 122}, {6, 11}}, 133},
      {&Stage4BossAttack18, 18, 0, 0, 30, {{7, 2 * RingSphereCount(14, 8, 4)}, {4, RingSphereCount(10, 5, 3)}}, 82},
      {&Stage4BossAttack18, 18, 0, 0, 45, {}, 0},
      {&Stage4BossAttack19, 19, 0, 0, 0, {{7, 2 * BossMeridianSphereCount(6, 6)}}, 108 + 2},
      {&Stage4BossAttack19, 19, 0, 0, 10, {{8, 108}}, 108},
      {&Stage4BossAttack19, 19, 3, 0, 20, {{7, 2 * BossMeridianSphereCount(9, 9)}}, 270},
      {&Stage4BossAttack19, 19, 0, 0, 160, {}, 0},
      {&Stage4BossAttack19, 19, 0, 0, 190, {}, 0},
      {&Stage4BossAttack20, 20, 0, 0, 0, {{10, 1}, {9, RingSphereCount(6, 6, 3)}}, 3 + 1 + 57 + 2},
      {&Stage4BossAttack20, 20, 1, 0, 10, {{10, 1}, {9, RingSphereCount(8, 8, 4)}}, 3 + 3 + 99},
      {&Stage4BossAttack20,
       20,
       3,
       0,
       10,
       {{10, RingSphereCount(8, 3, 1)}, {9, RingSphereCount(12, 12, 6)}},
       3 + 4 + 219},
      {&Stage4BossAttack20, 20, 3, 0, 5, {}, 0},
  };
  for (const CardCase& c : cases) {
    const std::string at = "slot " + std::to_string(c.slot) + " d " + std::to_string(c.d) + " player " +
                           std::to_string(c.player) + " t " + std::to_string(c.t);
    state->difficulty = c.d;
    state->playerIndex = c.player;
    // Clock-0 cases declare a card. Resetting to -1 keeps each case from starting with the last
    // one's declaration.
    state->currentSpellCard = -1;
    EXPECT_EQ(c.draws, CallAt(c.routine, c.t)) << at;
    int total = 0;
    for (const auto& [group, n] : c.groups) {
      EXPECT_EQ(n, LiveBullets(group)) << at << " group " << group;
      total += n;
    }
    // As in the normal attacks, any bullet outside the listed groups breaks this sum.
    EXPECT_EQ(total, AllLiveBullets()) << at;
    ClearBullets();
  }
}

// Card numbers do not follow slot order: slot 3 declares 14, slot 4 declares 19.
TEST_F(Stage4Field, EachCardDeclaresItsSpellCardAtClockZeroOnly) {
  const struct {
    StageRoutine routine;
    int card;
  } cards[] = {
      {&Stage4BossAttack3, 14},  {&Stage4BossAttack4, 19},  {&Stage4BossAttack5, 22},  {&Stage4BossAttack6, 15},
      {&Stage4BossAttack7, 23},  {&Stage4BossAttack8, 16},  {&Stage4BossAttack9, 20},  {&Stage4BossAttack10, 24},
      {&Stage4BossAttack11, 18}, {&Stage4BossAttack12, 26}, {&Stage4BossAttack13, 17}, {&Stage4BossAttack14, 21},
      {&Stage4BossAttack15, 25}, {&Stage4BossAttack16, 27}, {&Stage4BossAttack17, 28}, {&Stage4BossAttack18, 29},
      {&Stage4BossAttack19, 30}, {&Stage4BossAttack20, 31},
  };
  for (const auto& c : cards) {
    state->currentSpellCard = -1;
    state->spellBannerTimer = 0;
    // Clock -1 must neither declare nor fire.
    CallAt(c.routine, -1);
    EXPECT_EQ(-1, state->currentSpellCard) << c.card;
    EXPECT_EQ(0, state->spellBannerTimer) << c.card;
    EXPECT_EQ(0, AllLiveBullets()) << c.card;
    CallAt(c.routine, 0);
    EXPECT_EQ(c.card, state->currentSpellCard);
    // The banner timer starts at 40 on declaration.
    EXPECT_EQ(40, state->spellBannerTimer) << c.card;
    // Clearing the card first shows that clock 40 does not declare again, rather than merely
    // leaving the old value in place.
    state->currentSpellCard = -1;
    CallAt(c.routine, 40);
    EXPECT_EQ(-1, state->currentSpellCard) << c.card;
    ClearBullets();
  }
  // A normal attack declares nothing.
  state->currentSpellCard = -1;
  state->spellBannerTimer = 0;
  // Attack 2 at clock 0 fires its volley but leaves both the card and the banner untouched.
  CallAt(&Stage4BossAttack2, 0);
  EXPECT_EQ(-1, state->currentSpellCard);
  EXPECT_EQ(0, state->spellBannerTimer);
  ClearBullets();
}

// The grid's side step turns one way or the other by the 15-frame band and
// the half of the 160 cycle.
TEST_F(Stage4Field, FirstGridChoosesItsSideStepBySegmentAndHalfCycle) {
  const struct {
    int t;
    float s;
  } cases[] = {{0, 1.0f}, {15, -1.0f}, {30, 1.0f}, {80, -1.0f}, {95, 1.0f}, {110, -1.0f}};
  state->difficulty = 0;
  for (const auto& c : cases) {
    CallAt(&Stage4BossAttack3, c.t);
    const auto grid = BulletsOf(4);
    ASSERT_EQ(std::size_t(kBm44), grid.size());
    for (const Bullet* b : grid) {
      // Only params[4] depends on t. The other five are the same for every grid bullet at every
      // frame checked.
      const float want[6] = {1.0f, 1.0f, 0.0f, 60.0f, c.s, kPi / 60.0f};
      for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(want[k], b->params[k]) << "t " << c.t;
    }
    ClearBullets();
  }
}

TEST_F(Stage4Field, LaserFanBeamsAllStandAheadOfTheBoss) {
  boss().position = Vector3{20.0f, 10.0f, -120.0f};
  // Six beams stand 20 ahead of the boss along +z, at z -100. Params[2] keeps the boss's z.
  CallAt(&Stage4BossAttack7, 35);
  const auto beams = BulletsOf(11);
  ASSERT_EQ(6u, beams.size());
  for (const Bullet* b : beams) {
    EXPECT_NEAR(20.0f, b->position.x, 1e-4f);
    EXPECT_NEAR(10.0f, b->position.y, 1e-4f);
    EXPECT_NEAR(-100.0f, b->position.z, 1e-4f);
    EXPECT_FLOAT_EQ(20.0f, b->lifeLimit);
    EXPECT_FLOAT_EQ(-120.0f, b->params[2]);
  }
}

// Each stream repetition draws u, w and a cone direction; u >= 300 puts the
// point on the side wall, below on the far wall.
TEST_F(Stage4Field, WallStreamPointsFollowTheirDraws) {
  const struct {
    StageRoutine routine;
    int d;
    int group;
    float side;  // x of the side wall; 0: the alternating side walls
  } cases[] = {{&Stage4BossAttack8, 1, 5, -150.0f},
               {&Stage4BossAttack9, 3, 5, 150.0f},
               {&Stage4BossAttack17, 2, 6, -150.0f},
               {&Stage4BossAttack10, 2, 5, 0.0f}};
  for (const auto& c : cases) {
    state->difficulty = c.d;
    for (int t = 1; t < 40; ++t) {
      // Multiples of 20 also fire a sphere into the same group and draw for it (slot 8 at t 20 in
      // the table above), so only pure stream frames are checked.
      if (t % 20 == 0) continue;
      const RandomSnapshot before = SaveRandomState();
      CallAt(c.routine, t);
      RestoreRandomState(before);
      draw_replay::Replay r;
      const auto bullets = BulletsOf(c.group);
      // Alternating walls fire 2d repeats, the others d + 2. For example, slot 8 on d 1 gives
      // three.
      const int repeats = c.side == 0.0f ? 2 * c.d : c.d + 2;
      ASSERT_EQ(std::size_t(repeats), bullets.size());
      for (int i = 0; i < repeats; ++i) {
        Vector3 p{};
        Vector3 axis{};
        if (c.side == 0.0f) {
          const int u = r.UpTo(350);
          const int w = r.UpTo(300);
          p = Vector3{float((i % 2) * 300 - 150), float(w - 150), float(u - 175)};
          axis = Vector3{float((i % 2) * 20 - 10), 0.0f, -10.0f};
        } else {
          const int u = r.UpTo(650);
          const int w = r.UpTo(300);
          // For example, u = 400 puts the point on the side wall at z -75, while u = 100 puts it
          // on the far wall at x 50, z -175.
          p = u >= 300 ? Vector3{c.side, float(w - 150), float(u - 475)}
                       : Vector3{float(150 - u), float(w - 150), -175.0f};
          // Each axis points back toward z -10 and is tilted toward the bullet's own side wall.
          axis = Vector3{c.side / 15.0f, 0.0f, -10.0f};
        }
        const Vector3 dir = draw_replay::ToFloat(r.InCone(draw_replay::Of(axis), 0.0, draw_replay::kPiD / 8.0));
        EXPECT_NEAR(p.x, bullets[i]->position.x, 1e-3f);
        EXPECT_NEAR(p.y, bullets[i]->position.y, 1e-3f);
        EXPECT_NEAR(p.z, bullets[i]->position.z, 1e-3f);
        // It flies along -D, into the arena.
        EXPECT_GT(Dot3(Normalize3(bullets[i]->velocity), -Normalize3(dir)), 0.999f);
      }
      ClearBullets();
    }
  }
}

// The random turn: cone direction (two draws), its roll R(359) degrees, the
// pause age R(30) + 20, the turn age p0 + 5 + R(20), the turn k pi / 12 for
// k = R(12) - 6, doubled below pi / 6. One set for the whole volley.
TEST_F(Stage4Field, PauseAndTurnVolleysShareOneRandomTurn) {
  std::set<int> turns;
  state->difficulty = 0;
  for (int volley = 0; volley < 80; ++volley) {
    const RandomSnapshot before = SaveRandomState();
    // Eighty volleys at t 5, 10, ... 400, each replayed from its own saved state.
    CallAt(&Stage4BossAttack13, 5 * (volley + 1));
    RestoreRandomState(before);
    draw_replay::Replay r;
    const draw_replay::Vec cone = r.InCone({0, 1, 0}, 0.0, draw_replay::kPiD / 8.0);
    const double roll = r.UpTo(359) * draw_replay::kPiD / 180.0;
    const Vector3 g = draw_replay::ToFloat(draw_replay::Turn(cone, {0, 0, 1}, roll));
    const int p0 = r.UpTo(30) + 20;
    const int p1 = p0 + 5 + r.UpTo(20);
    const int k = r.UpTo(12) - 6;
    // The table is indexed by k + 6. At k = -1 and k = 1, k pi / 12 is below pi / 6 and so doubles
    // to ∓pi / 6. That is why pi / 6 appears twice on each side, while k = 0 stays 0.
    const float p2Table[13] = {
        -kPi / 2.0f, -5.0f * kPi / 12.0f, -kPi / 3.0f, -kPi / 4.0f, -kPi / 6.0f,        -kPi / 6.0f, 0.0f,
        kPi / 6.0f,  kPi / 6.0f,          kPi / 4.0f,  kPi / 3.0f,  5.0f * kPi / 12.0f, kPi / 2.0f};
    const auto bullets = BulletsOf(5);
    ASSERT_EQ(std::size_t(RingSphereCount(10, 7, 5)), bullets.size());
    for (const Bullet* b : bullets) {
      // Every bullet of the volley carries the same p0, p1, turn and axis g, so the draws happen
      // once per volley, not per bullet.
      EXPECT_FLOAT_EQ(float(p0), b->params[0]);
      EXPECT_FLOAT_EQ(float(p1), b->params[1]);
      EXPECT_NEAR(p2Table[k + 6], b->params[2], 1e-6f) << "k " << k;
      EXPECT_NEAR(g.x, b->params[3], 1e-4f);
      EXPECT_NEAR(g.y, b->params[4], 1e-4f);
      EXPECT_NEAR(g.z, b->params[5], 1e-4f);
    }
    turns.insert(k);
    ClearBullets();
  }
  // Requiring at least ten distinct k over the volleys makes most of the table's thirteen entries
  // actually get compared.
  EXPECT_GE(turns.size(), 10u);
}

TEST_F(Stage4Field, SetVelocityCardsCarryTheirCommonVelocity) {
  // Slot 11: sphere (i, j) takes 4 S turned by i pi / 3 about F, then by
  // j pi / 3 about S, at age 35; the longitude offset alternates 0, pi / 12.
  CallAt(&Stage4BossAttack11, 15);
  const auto bullets = BulletsOf(11);
  ASSERT_EQ(63u, bullets.size());
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // F = +z, S = +x: 4 (cos a, sin a cos b, sin a sin b) for a = i pi / 3, b = j pi / 3.
      const double a = i * draw_replay::kPiD / 3.0;
      const double bj = j * draw_replay::kPiD / 3.0;
      const Vector3 v{float(4 * std::cos(a)), float(4 * std::sin(a) * std::cos(bj)),
                      float(4 * std::sin(a) * std::sin(bj))};
      // Record (i * 3 + j) * 7 is the first bullet of sphere (i, j), nine spheres of seven making
      // 63. For example, i = 1, j = 0 gives (2, 3.4641, 0).
      const Bullet* b = bullets[std::size_t((i * 3 + j) * 7)];
      EXPECT_NEAR(v.x, b->params[0], 1e-4f);
      EXPECT_NEAR(v.y, b->params[1], 1e-4f);
      EXPECT_NEAR(v.z, b->params[2], 1e-4f);
      EXPECT_FLOAT_EQ(35.0f, b->params[3]);
    }
  }
  ClearBullets();
  // Slot 12: one draw m = R(6) / 2 + 1, the velocity m F at age 30.
  const RandomSnapshot before = SaveRandomState();
  CallAt(&Stage4BossAttack12, 20);
  RestoreRandomState(before);
  // Restoring the state makes this RandomUpTo(6) the call's one draw. A draw of 3, for instance,
  // gives m = 2.5.
  const float m = float(RandomUpTo(6)) * 0.5f + 1.0f;
  for (const Bullet* b : BulletsOf(11)) {
    EXPECT_FLOAT_EQ(0.0f, b->params[0]);
    EXPECT_FLOAT_EQ(m, b->params[2]);
    EXPECT_FLOAT_EQ(30.0f, b->params[3]);
  }
}

TEST_F(Stage4Field, LastSideStepCardAlternatesGroupAndDirection) {
  state->difficulty = 1;
  // Multiples of 20 fill group 7 with s = +1. The others, t 10 and 150 (150 mod 20 = 10), fill
  // group 8 with s = -1.
  for (int t : {0, 10, 20, 150}) {
    CallAt(&Stage4BossAttack19, t);
    const bool even = t % 20 == 0;
    const auto bullets = BulletsOf(even ? 7 : 8);
    ASSERT_EQ(std::size_t(2 * BossMeridianSphereCount(7, 7)), bullets.size()) << t;
    const float s = even ? 1.0f : -1.0f;
    for (const Bullet* b : bullets) {
      // Params 0 and 1 take -s and params[4] takes s, so each step turns opposite to its group's
      // side.
      EXPECT_FLOAT_EQ(-s, b->params[0]);
      EXPECT_FLOAT_EQ(-s, b->params[1]);
      EXPECT_FLOAT_EQ(70.0f, b->params[3]);
      EXPECT_FLOAT_EQ(s, b->params[4]);
      EXPECT_FLOAT_EQ(kPi / 120.0f, b->params[5]);
    }
    ClearBullets();
  }
}

}  // namespace
