// Stage 2's midboss and boss volleys value by value: the random draws of a
// frame replayed in the order the attacks make them (moves, stop times,
// random centres, each bullet's speed and then its jitter), the speed and
// life limit of one bullet of each volley kind, and the shapes a player sees.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/kit_math.h"
#include "scripts/draw_replay.h"
#include "scripts/stage2/stage2_fixture.h"
#include "scripts/stage_routines.h"
#include "scripts/volley_checks.h"

namespace {

using draw_replay::ExpectNear3;
using draw_replay::Of;
using draw_replay::Replay;
using draw_replay::Unit;
using draw_replay::Vec;

using Stage2Volleys = Stage2Field;

// --- Draw order ---------------------------------------------------------

using DrawOrder = DrawOrderCase<Stage2Volleys>;

void Move(Stage2Volleys& f, Replay& r) { ExpectNear3(r.MoveTarget(), f.boss().moveTarget, 1e-3, "move target"); }

// The first bullet of a group: its speed draw (base + draw x spread / 100),
// then its jitter (a direction of that length), which shifts the point the
// velocity leaves from (mode 2) or is added to the forward axis (mode 0).
// Every volley told here has a positive lifetime: no age limit.
void FirstJittered(Stage2Volleys& f, Replay& r, int group, double base, double spread, double jitter,
                   bool alongForward) {
  const std::vector<const Bullet*> got = f.BulletsOf(group);
  ASSERT_FALSE(got.empty());
  const double speed = base + r.UpTo(100) * spread / 100.0;
  const Vec j = r.Direction(jitter);
  const Vec dir = alongForward ? Of(f.boss().forward) + j : Of(got[0]->position) - (Of(f.boss().position) + j);
  ExpectNear3(Unit(dir) * speed, got[0]->velocity, 1e-3, "first bullet's velocity");
  EXPECT_EQ(10000.0f, got[0]->lifeLimit);
}

TEST_F(Stage2Volleys, EachFrameDrawsInTheOrderOfItsSteps) {
  const DrawOrder cases[] = {
      {"boss 1: move, then the spheres", Stage2BossAttack1, 2, 240, Move},
      {"boss 3: move, then speed and jitter", Stage2BossAttack3, 1, 240,
       [](Stage2Volleys& f, Replay& r) {
         Move(f, r);
         FirstJittered(f, r, 0, 5.5, 0.0, 1.0, false);
       }},
      {"boss 3: speed before jitter", Stage2BossAttack3, 3, 250,
       [](Stage2Volleys& f, Replay& r) { FirstJittered(f, r, 0, 6.5, 0.0, 1.0, false); }},
      {"boss 3: the move after the throws", Stage2BossAttack3, 2, 146, Move},
      {"card 5: move, then speed spread and jitter", Stage2BossAttack4, 1, 400,
       [](Stage2Volleys& f, Replay& r) {
         Move(f, r);
         FirstJittered(f, r, 3, 2.5, 4.0, 4.0, false);
       }},
      {"card 5: the flash", Stage2BossAttack4, 2, 345,
       [](Stage2Volleys& f, Replay& r) {
         const Vec v = r.Direction(1.0);
         ASSERT_EQ(1, f.LiveSparks());
         const Bullet& spark = f.sparks[0];
         ExpectNear3(Of(f.boss().position) + v, spark.position, 1e-4, "flash");
         ExpectNear3(v * 0.01, spark.velocity, 1e-5, "flash's drift");
         EXPECT_EQ(12.0f, spark.lifeLimit);
       }},
      {"card 6: move, radius, centre, then speed and jitter", Stage2BossAttack5, 2, 40,
       [](Stage2Volleys& f, Replay& r) {
         Move(f, r);
         const Vec centre = Of(f.boss().position) + r.Direction(r.UpTo(40) + 15);
         const std::vector<const Bullet*> got = f.BulletsOf(1);
         ASSERT_FALSE(got.empty());
         ExpectNear3(centre + Of(f.boss().forward) * 10.0, got.back()->position, 1e-3, "pole about the centre");
         FirstJittered(f, r, 1, 1.0, 4.0, 6.0, true);
       }},
      {"card 6 without a move", Stage2BossAttack5, 0, 45,
       [](Stage2Volleys& f, Replay& r) {
         const Vec centre = Of(f.boss().position) + r.Direction(r.UpTo(40) + 15);
         const std::vector<const Bullet*> got = f.BulletsOf(1);
         ASSERT_FALSE(got.empty());
         ExpectNear3(centre + Of(f.boss().forward) * 10.0, got.back()->position, 1e-3, "pole about the centre");
         FirstJittered(f, r, 1, 1.0, 4.0, 6.0, true);
       }},
  };
  FaceBossObliquely();
  RunDrawOrderCases(*this, cases, 600u, Vector3{8.0f, -6.0f, -125.0f});
}

// --- Speeds and life limits ------------------------------------------------

// How the chosen bullet leaves: outward from the boss (mode 2), outward from
// the point boss + 11 f (mode 3), or not checked (jittered).
enum class Leaves { Radial, FromAhead, Jittered };

struct SpeedCase {
  const char* name;
  StageRoutine routine;
  int d;
  int t;
  int group;
  int index;  // in the group's spawn order; -1 the last
  float speed;
  float lifeLimit;
  Leaves leaves;
};

const SpeedCase kSpeeds[] = {
    // Midboss: sweeps 0.4 d + 5 (lifetime 10: no limit), bursts 0.8 d + 6.
    {"midboss sweep Easy", Stage2MidbossAttack1, 0, 412, 8, 0, 5.0f, 10000.0f, Leaves::Radial},
    {"midboss sweep Lunatic", Stage2MidbossAttack1, 3, 532, 9, 0, 6.2f, 10000.0f, Leaves::Radial},
    {"midboss plain burst Easy", Stage2MidbossAttack1, 0, 652, 7, 0, 6.0f, 10000.0f, Leaves::Radial},
    {"midboss re-aiming burst Lunatic", Stage2MidbossAttack1, 3, 654, 1, 0, 8.4f, 10000.0f, Leaves::Radial},
    // Boss 1: nested spheres 0.8 d + 5.5 - 0.5 n from boss + 11 f; meridians
    // d + 6.5 and 10 (lifetime 100: no limit); phase 2 d + 4.5 and 0.8 d + 6.5.
    {"boss 1 n = 0 Easy", Stage2BossAttack1, 0, 0, 1, 0, 5.5f, 10000.0f, Leaves::FromAhead},
    {"boss 1 n = 4 Lunatic", Stage2BossAttack1, 3, 0, 1, -1, 5.9f, 10000.0f, Leaves::FromAhead},
    {"boss 1 n = 0 Lunatic", Stage2BossAttack1, 3, 40, 1, 0, 7.9f, 10000.0f, Leaves::FromAhead},
    {"boss 1 meridian Hard", Stage2BossAttack1, 2, 0, 0, 0, 8.5f, 10000.0f, Leaves::Radial},
    {"boss 1 second meridian Lunatic", Stage2BossAttack1, 3, 80, 0, -1, 10.0f, 10000.0f, Leaves::Radial},
    {"boss 1 phase 2 meridian", Stage2BossAttack1, 1, 120, 0, 0, 5.5f, 10000.0f, Leaves::Radial},
    {"boss 1 phase 2 re-aiming", Stage2BossAttack1, 3, 130, 1, 0, 8.9f, 10000.0f, Leaves::Radial},
    // Card 4 on Hard and Lunatic: the two speeds of each point (lifetime 200).
    {"card 4 Hard near", Stage2BossAttack2, 2, 0, 1, 0, 4.5f, 10000.0f, Leaves::Radial},
    {"card 4 Hard far", Stage2BossAttack2, 2, 0, 1, 1, 5.3f, 10000.0f, Leaves::Radial},
    {"card 4 Lunatic far", Stage2BossAttack2, 3, 20, 1, 1, 6.2f, 10000.0f, Leaves::Radial},
    // Boss 3: 0.5 d + 5 and 0.5 d + 3 jittered (lifetimes 6 and 10), the
    // meridian pair k + 0.2 d + 2.5, the large balls d + 7.
    {"boss 3 group 0 Easy", Stage2BossAttack3, 0, 10, 0, 0, 5.0f, 10000.0f, Leaves::Jittered},
    {"boss 3 group 4 Lunatic", Stage2BossAttack3, 3, 15, 4, 0, 4.5f, 10000.0f, Leaves::Jittered},
    {"boss 3 meridian k = 0", Stage2BossAttack3, 1, 120, 0, 0, 2.7f, 10000.0f, Leaves::Radial},
    {"boss 3 meridian k = 1", Stage2BossAttack3, 1, 120, 0, -1, 3.7f, 10000.0f, Leaves::Radial},
    {"boss 3 large ball Easy", Stage2BossAttack3, 0, 125, 2, 0, 7.0f, 10000.0f, Leaves::Radial},
    {"boss 3 large ball Lunatic", Stage2BossAttack3, 3, 125, 2, 0, 10.0f, 10000.0f, Leaves::Radial},
    // Card 5's plain spheres: d + 4, jittered (lifetime 80: no limit).
    {"card 5 plain Normal", Stage2BossAttack4, 1, 205, 0, 0, 5.0f, 10000.0f, Leaves::Jittered},
    // Card 3: spokes at 4, the Normal meridian sphere at 5.5.
    {"card 3 spoke", Stage2BossAttack6, 0, 10, 1, 0, 4.0f, 10000.0f, Leaves::Radial},
    {"card 3 meridian Normal", Stage2BossAttack6, 1, 30, 5, 0, 5.5f, 10000.0f, Leaves::Radial},
};

TEST_F(Stage2Volleys, OneBulletOfEachVolleyHasItsSpeedAndLifeLimit) {
  for (const SpeedCase& c : kSpeeds) {
    SCOPED_TRACE(c.name);
    ClearBullets();
    state->difficulty = c.d;
    CallAt(c.routine, c.t);
    const std::vector<const Bullet*> got = BulletsOf(c.group);
    ASSERT_FALSE(got.empty());
    const std::size_t i = c.index < 0 ? got.size() - 1 : static_cast<std::size_t>(c.index);
    ASSERT_LT(i, got.size());
    const Bullet& b = *got[i];
    EXPECT_EQ(c.lifeLimit, b.lifeLimit);
    EXPECT_NEAR(c.speed, Length3(b.velocity), 1e-4f);
    if (c.leaves == Leaves::Jittered) continue;
    const Vector3 from = boss().position + (c.leaves == Leaves::FromAhead ? boss().forward * 11.0f : Vector3{});
    ExpectNear3(Of(Normalize3(b.position - from)), Normalize3(b.velocity), 1e-4, "direction");
  }
}

// --- Layouts ---------------------------------------------------------------

// The boss faces +z with up +y (s = +x) and the player faces +z.
TEST_F(Stage2Volleys, HalfTurnsAndSpokesLieWhereTheirAnglesPutThem) {
  struct Case {
    const char* name;
    StageRoutine routine;
    int d;
    int t;
    int group;
    int index;
    Vec offset;  // from the boss
  };
  const Case cases[] = {
      // Card 4 on Hard (w = pi/6): point (i, j) at angles (j w + w/2 (+ w/2
      // on odd i), pi/2, i w + floor(c / 40) w/3), each doubled at 10 and 20.
      {"card 4 i = 0 j = 0 near", Stage2BossAttack2, 2, 0, 1, 0, {9.6592583, 0.0, 2.5881905}},
      {"card 4 i = 0 j = 0 far", Stage2BossAttack2, 2, 0, 1, 1, {19.318517, 0.0, 5.1763809}},
      {"card 4 i = 1 j = 0", Stage2BossAttack2, 2, 0, 1, 12, {7.5, 4.3301270, 5.0}},
      {"card 4 turned by w/3 at c = 40", Stage2BossAttack2, 2, 40, 1, 0, {9.5125124, 1.6773126, 2.5881905}},
      // Card 3 on Easy: spoke i, radius r at r cos I (cos a0, sin a0, 0)
      // plus r sin I along the player's facing; t = 0: I = pi/10, a0 = 0.
      {"card 3 t = 0 spoke 0 r 10", Stage2BossAttack6, 0, 0, 1, 0, {9.5105652, 0.0, 3.0901699}},
      // t = 10: I = pi/15, spoke 1 at a0 = pi/24 + pi/3, r = 40.
      {"card 3 t = 10 spoke 1 r 40", Stage2BossAttack6, 0, 10, 1, 4, {14.972835, 36.147622, 8.3164676}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBullets();
    state->difficulty = c.d;
    CallAt(c.routine, c.t);
    const std::vector<const Bullet*> got = BulletsOf(c.group);
    ASSERT_GT(got.size(), static_cast<std::size_t>(c.index));
    ExpectNear3(Of(boss().position) + c.offset, got[static_cast<std::size_t>(c.index)]->position, 1e-3, c.name);
  }
}

}  // namespace
