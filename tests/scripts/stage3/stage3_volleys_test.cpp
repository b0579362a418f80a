// Stage 3's routines against the values their bullets and enemies should
// carry: the order of their random draws (replayed from the seed, each draw
// named by what it is for), the speed and life limit of one bullet of each
// volley kind, and the shapes a player sees, against hand-worked numbers.
// The boss faces +z with up +y, so its side axis u x f is +x.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/draw_replay.h"
#include "scripts/stage3/stage3_fixture.h"
#include "scripts/stage_routines.h"
#include "scripts/volley_checks.h"

namespace {

using draw_replay::kPiD;
using draw_replay::Replay;
using draw_replay::ToFloat;
using draw_replay::Vec;

constexpr int kSeed = 4321;
constexpr Vec kZ{0.0, 0.0, 1.0};

using Stage3Volleys = Stage3Field;

float Speed(const Bullet& b) { return std::sqrt(LengthSquared3(b.velocity)); }

// Enemies of a call in spawn order (kinds in their slot runs: kind 3 before
// 4, 5 and 6, so a call of one kind keeps its order).
struct DrawCase {
  std::string name;
  StageRoutine routine;
  int d;
  int t;
  // Checks what the call left against the replayed draws; the replay's
  // count is then compared with the call's draws.
  std::function<void(Stage3Field&, Replay&)> check;
  bool arrival = false;  // the flag down and the boss at its target: the mark fires first
};

void RunDrawCases(Stage3Field& f, const std::vector<DrawCase>& cases) {
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    f.ClearBullets();
    f.TakeEnemies();
    f.state->difficulty = c.d;
    f.work.records[0].x = c.arrival ? 0.0f : 1.0f;
    f.boss().moveTarget = f.boss().position;
    SeedRandom(kSeed);
    const std::uint64_t draws = f.CallAt(c.routine, c.t);
    Replay replay(kSeed);
    c.check(f, replay);
    EXPECT_EQ(static_cast<std::uint64_t>(replay.count()), draws);
  }
}

// The roads' enemies and sparkles: each enemy's draws come just before its
// own spawn, in the order of its formation.
TEST_F(Stage3Volleys, RoadEnemiesTakeTheirDrawsInOrder) {
  const std::vector<DrawCase> cases = {
      {"first road t 1381: S2's role, then wave 7's cone tilt, twist, x, y", Stage3Road1, 3, 1381,
       [](Stage3Field& f, Replay& r) {
         const int role = r.UpTo(60);
         const Vec cone = r.InCone(kZ, 0.0, kPiD / 4.0);
         const int x = r.UpTo(200) - 100;
         const int y = r.UpTo(200) - 100;
         const std::vector<SpawnedEnemy> got = f.TakeEnemies();
         ASSERT_EQ(2u, got.size());
         EXPECT_EQ(5, got[0].kind);
         EXPECT_EQ(6, got[1].kind);
         EXPECT_EQ(role, got[1].role);
         ExpectNear3(Vector3{static_cast<float>(x), static_cast<float>(y), -175.0f}, got[0].position);
         ExpectNear3(ToFloat(cone), got[0].p012, 1e-4f);
       }},
      {"first road t 481: wave 5's quad, one cone each in quad order", Stage3Road1, 0, 481,
       [](Stage3Field& f, Replay& r) {
         const Vector3 where[4] = {{100, 100, -175}, {100, -100, -175}, {-100, 100, -175}, {-100, -100, -175}};
         const std::vector<SpawnedEnemy> got = f.TakeEnemies();
         ASSERT_EQ(4u, got.size());
         for (int i = 0; i < 4; ++i) {
           const Vec cone = r.InCone(kZ, 0.0, kPiD / 3.0);
           ExpectNear3(where[i], got[i].position);
           ExpectNear3(ToFloat(cone), got[i].p012, 1e-4f);
         }
       }},
      {"second road t 94 on Lunatic: T1's role, then wave 3's quad and cross", Stage3Road2, 3, 94,
       [](Stage3Field& f, Replay& r) {
         const int role = r.UpTo(60);
         const Vector3 where[8] = {{90, 100, -175}, {90, -100, -175}, {-90, 100, -175}, {-90, -100, -175},
                                   {75, 0, -175},   {-75, 0, -175},   {0, 75, -175},    {0, -75, -175}};
         const std::vector<SpawnedEnemy> got = f.TakeEnemies();
         ASSERT_EQ(9u, got.size());
         for (int i = 0; i < 8; ++i) {
           const Vec cone = r.InCone(kZ, 0.0, kPiD / 3.0);
           ExpectNear3(where[i], got[i].position);
           ExpectNear3(ToFloat(cone), got[i].p012, 1e-4f);
         }
         EXPECT_EQ(6, got[8].kind);
         EXPECT_EQ(role, got[8].role);
       }},
      {"switch to the midboss: four sparkles, two draws each", Stage3Road1, 1, 1767,
       [](Stage3Field& f, Replay& r) {
         for (int i = 0; i < 4; ++i) {
           const Vec v = r.Direction(5.0);
           ExpectNear3(Vector3{-150, 150, -175} + ToFloat(v), f.sprites[i].position, 1e-4f);
         }
       }},
      {"boss attack 3 at c = 0: the four enemies' cones, then the meridian sphere", Stage3BossAttack3, 0, 240,
       [](Stage3Field& f, Replay& r) {
         const std::vector<SpawnedEnemy> got = f.TakeEnemies();
         ASSERT_EQ(4u, got.size());
         for (int i = 0; i < 4; ++i) ExpectNear3(ToFloat(r.InCone(kZ, 0.0, kPiD / 3.0)), got[i].p012, 1e-4f);
         const int sphere = MeridianSphereCount(6, 6);
         for (int i = 0; i < sphere; ++i) r.SphereSpeed(5.0, 0.0, true);
         EXPECT_EQ(sphere, f.LiveBullets(5));
       }},
  };
  RunDrawCases(*this, cases);
}

// The volleys with draws of their own: the spray's shift and the pairs'
// cones before their spheres, the grid's and the rays' speeds each before
// the bullet's jitter, the swirl's twist, then a, then b.
TEST_F(Stage3Volleys, VolleysTakeTheirDrawsInOrder) {
  const Vector3 home = kBossHome;
  const std::vector<DrawCase> cases = {
      {"midboss spray at c = 6 after the arrival mark: spark, shift, then speed and jitter per bullet",
       Stage3MidbossAttack1, 0, 6,
       [home](Stage3Field& f, Replay& r) {
         const Vec spark = r.Direction(1.0);
         const Vec w = r.Direction(4.0);
         const double first = 2.4 + r.UpTo(100) * 0.03;
         const Vec jitter = r.Direction(3.0);
         const double second = r.SphereSpeed(2.4, 3.0, true);
         const int sphere = RingSphereCount(12, 8, 6);
         for (int i = 2; i < sphere; ++i) r.SphereSpeed(2.4, 3.0, true);
         ASSERT_EQ(1, f.LiveSparks());
         ExpectNear3(home + ToFloat(spark), f.sparks[0].position);
         const std::vector<const Bullet*> b = f.BulletsOf(5);
         ASSERT_EQ(static_cast<std::size_t>(sphere), b.size());
         // First ring i = 5 of a = 12: latitude 5 pi / 12, longitude pi / 8;
         // the sphere stands 12 units along world z, shifted by w.
         ExpectNear3(home + ToFloat(w) + Vector3{2.3912f, 0.9905f, 12.0f + 9.6593f}, b[0]->position, 1e-3f);
         EXPECT_NEAR(first, Speed(*b[0]), 1e-4);
         // Out from the sphere's centre moved by the jitter, not from the midboss.
         const Vector3 out = Vector3{2.3912f, 0.9905f, 9.6593f} - ToFloat(jitter);
         ExpectNear3(Normalize3(out), Normalize3(b[0]->velocity), 1e-3f);
         EXPECT_NEAR(second, Speed(*b[1]), 1e-4);
       },
       true},
      {"midboss aimed pair on Hard at c = 84: cone, sphere, cone, sphere", Stage3MidbossAttack1, 2, 84,
       [home](Stage3Field& f, Replay& r) {
         const int sphere = RingSphereCount(16, 12, 15);
         Vec cones[2];
         for (Vec& cone : cones) {
           cone = r.InCone(kZ, 0.0, kPiD / 6.0);
           for (int i = 0; i < sphere; ++i) r.SphereSpeed(0.0, 0.0, false);
         }
         const std::vector<const Bullet*> b = f.BulletsOf(0);
         ASSERT_EQ(static_cast<std::size_t>(2 * sphere), b.size());
         for (int k = 0; k < 2; ++k) {
           // First ring i = 7 of a = 16: latitude 7 pi / 16, longitude pi / 12.
           const Bullet& first = *b[static_cast<std::size_t>(k * sphere)];
           ExpectNear3(home + ToFloat(cones[k]) * 50.0f + Vector3{1.8844f, 0.5049f, 9.8079f}, first.position, 1e-3f);
         }
       }},
      {"boss attack 3's grid on Normal: speed draw then jitter, per bullet", Stage3BossAttack3, 1, 360,
       [](Stage3Field& f, Replay& r) {
         const std::vector<const Bullet*> b = f.BulletsOf(5);
         ASSERT_EQ(64u, b.size());
         for (int i = 0; i < 64; ++i) {
           const int speed = r.UpTo(30);
           r.Skip(2);  // the jitter of 10
           EXPECT_NEAR(static_cast<float>(speed) / 15.0f + 1.5f, Speed(*b[static_cast<std::size_t>(i)]), 1e-4f) << i;
         }
       }},
      {"boss attack 3 at c = 200: the grid's draws, then the move", Stage3BossAttack3, 0, 440,
       [](Stage3Field& f, Replay& r) {
         for (int i = 0; i < 36; ++i) {
           r.UpTo(30);
           r.Skip(2);
         }
         ExpectNear3(ToFloat(r.MoveTarget()), f.boss().moveTarget, 1e-3f);
         EXPECT_EQ(0.0f, f.work.records[0].x);
       }},
      {"midboss at c = 126: the move, then the burst", Stage3MidbossAttack1, 1, 126,
       [](Stage3Field& f, Replay& r) {
         ExpectNear3(ToFloat(r.MoveTarget()), f.boss().moveTarget, 1e-3f);
         r.Skip(RingSphereCount(42, 21, 21));
         EXPECT_EQ(RingSphereCount(42, 21, 21), f.LiveBullets(7));
       }},
      {"boss attack 8's rays on Easy: speed draw then jitter, per bullet", Stage3BossAttack8, 0, 5,
       [](Stage3Field& f, Replay& r) {
         // j = 0 fills group 9 first: five bullets i = 1 .. 5.
         const std::vector<const Bullet*> b = f.BulletsOf(9);
         ASSERT_GE(b.size(), 5u);
         for (int i = 0; i < 5; ++i) {
           const int speed = r.UpTo(30);
           r.Skip(2);  // the jitter of 5
           EXPECT_NEAR(2.0f + static_cast<float>(speed) / 15.0f, Speed(*b[static_cast<std::size_t>(i)]), 1e-4f) << i;
         }
         r.Skip(3 * (27 - 5));
       }},
      {"boss attack 8's swirl on Easy at t = 100: twist, a, b, then the jitter, per bullet", Stage3BossAttack8, 0, 100,
       [](Stage3Field& f, Replay& r) {
         // Column G = 0, rows i = 2, 3, 4 fall in groups 0, 3 and 4.
         const int groups[3] = {0, 3, 4};
         for (int k = 0; k < 3; ++k) {
           const int i = k + 2;
           const Vec K = r.OnCone(kZ, kPiD / 2.0);
           const int a = 10 + r.UpTo(20);
           const int b = 10 + r.UpTo(40);
           r.Skip(2);
           const double A = i * kPiD / 12.0;
           const Vec w = draw_replay::Turn(draw_replay::Turn(K, kZ, A), Vec{1, 0, 0}, kPiD / 2.0);
           const std::vector<const Bullet*> got = f.BulletsOf(groups[k]);
           ASSERT_FALSE(got.empty());
           const Bullet& bullet = *got[0];
           EXPECT_EQ(static_cast<float>(a), bullet.params[0]) << i;
           EXPECT_EQ(static_cast<float>(a + b), bullet.params[1]) << i;
           ExpectNear3(ToFloat(w), Vector3{bullet.params[3], bullet.params[4], bullet.params[5]}, 1e-4f);
         }
         r.Skip(5 * (96 - 3));
       }},
  };
  RunDrawCases(*this, cases);
}

// One bullet of each volley kind: its speed (base, plus the draw at
// `drawIndex` of the call times `step` when `bound` > 0) and its life limit.
struct SpeedRow {
  const char* name;
  StageRoutine routine;
  int d;
  int t;
  int group;
  int index;  // record in the group
  float base;
  int bound;  // 0: the speed is the base
  float step;
  int drawIndex;
  float lifeLimit;
};

const SpeedRow kSpeeds[] = {
    {"midboss spray", Stage3MidbossAttack1, 0, 0, 5, 0, 2.4f, 100, 0.03f, 2, 10000},
    {"midboss spray", Stage3MidbossAttack1, 1, 0, 5, 0, 2.8f, 100, 0.03f, 2, 10000},
    {"midboss spray", Stage3MidbossAttack1, 2, 0, 5, 0, 3.2f, 100, 0.03f, 2, 10000},
    {"midboss spray", Stage3MidbossAttack1, 3, 0, 5, 0, 3.6f, 100, 0.03f, 2, 10000},
    {"midboss pair, first", Stage3MidbossAttack1, 2, 84, 0, 0, 4.5f, 0, 0, 0, 10000},
    {"midboss pair, second", Stage3MidbossAttack1, 2, 84, 0, RingSphereCount(16, 12, 15), 5.3f, 0, 0, 0, 10000},
    {"midboss pair, first", Stage3MidbossAttack1, 3, 144, 0, 0, 4.9f, 0, 0, 0, 10000},
    {"midboss pair, second", Stage3MidbossAttack1, 3, 144, 0, RingSphereCount(18, 14, 17), 5.7f, 0, 0, 0, 10000},
    {"midboss burst", Stage3MidbossAttack1, 1, 126, 7, 0, 3.0f, 0, 0, 0, 10000},
    {"flower 7, first of pair", Stage3MidbossAttack2, 0, 6, 1, 0, 4.0f, 0, 0, 0, 10000},
    {"flower 7, second of pair", Stage3MidbossAttack2, 1, 6, 1, 1, 5.0f, 0, 0, 0, 10000},
    {"flower 8, first of pair", Stage3MidbossAttack3, 2, 6, 1, 0, 5.5f, 0, 0, 0, 10000},
    {"flower 8, second of pair", Stage3MidbossAttack3, 3, 6, 1, 1, 5.2f, 0, 0, 0, 10000},
    {"flower 7 ring sphere", Stage3MidbossAttack2, 0, 39, 0, 0, 3.0f, 0, 0, 0, 10000},
    {"flower 7 ring sphere", Stage3MidbossAttack2, 1, 39, 0, 0, 3.5f, 0, 0, 0, 10000},
    {"flower 8 ring sphere", Stage3MidbossAttack3, 2, 79, 0, 0, 4.0f, 0, 0, 0, 10000},
    {"flower 8 ring sphere", Stage3MidbossAttack3, 3, 79, 0, 0, 4.5f, 0, 0, 0, 10000},
    {"boss 1 meridian c = 0", Stage3BossAttack1, 2, 100, 0, 0, 5.0f, 0, 0, 0, 10000},
    {"boss 1 meridian c = 35", Stage3BossAttack1, 0, 135, 0, 0, 6.5f, 0, 0, 0, 10000},
    {"boss 1 meridian c = 50", Stage3BossAttack1, 1, 150, 0, 0, 9.0f, 0, 0, 0, 10000},
    {"boss 1 meridian c = 10", Stage3BossAttack1, 3, 110, 0, 0, 7.0f, 0, 0, 0, 10000},
    {"boss 1 ring", Stage3BossAttack1, 0, 155, 0, 0, 8.0f, 0, 0, 0, 10000},
    {"boss 1 ring", Stage3BossAttack1, 1, 155, 0, 0, 9.0f, 0, 0, 0, 10000},
    {"boss 1 ring", Stage3BossAttack1, 2, 155, 0, 0, 10.0f, 0, 0, 0, 10000},
    {"boss 1 ring", Stage3BossAttack1, 3, 155, 0, 0, 11.0f, 0, 0, 0, 10000},
    {"boss 2 fan A", Stage3BossAttack2, 0, 10, 0, 0, 6.5f, 0, 0, 0, 10000},
    {"boss 2 fan B", Stage3BossAttack2, 0, 10, 2, 3, 3.25f, 0, 0, 0, 10000},
    {"boss 3 meridian", Stage3BossAttack3, 0, 245, 5, 0, 5.0f, 0, 0, 0, 10000},
    {"boss 3 meridian", Stage3BossAttack3, 1, 245, 5, 0, 5.5f, 0, 0, 0, 10000},
    {"boss 3 meridian", Stage3BossAttack3, 2, 245, 5, 0, 6.0f, 0, 0, 0, 10000},
    {"boss 3 meridian", Stage3BossAttack3, 3, 245, 5, 0, 6.5f, 0, 0, 0, 10000},
    {"boss 3 grid", Stage3BossAttack3, 1, 400, 5, 0, 1.5f, 30, 1.0f / 15.0f, 0, 10000},
    {"boss 3 grid", Stage3BossAttack3, 2, 400, 5, 0, 2.0f, 30, 1.0f / 15.0f, 0, 10000},
    {"boss 3 grid", Stage3BossAttack3, 0, 400, 5, 0, 1.0f, 30, 1.0f / 15.0f, 0, 10000},
    {"boss 3 grid", Stage3BossAttack3, 3, 400, 5, 0, 2.5f, 30, 1.0f / 15.0f, 0, 10000},
    {"boss 4 pentagon, first half", Stage3BossAttack4, 2, 15, 5, 0, 5.0f, 0, 0, 0, 10000},
    {"boss 4 pentagon, second half", Stage3BossAttack4, 3, 45, 5, 0, 5.0f, 0, 0, 0, 10000},
    {"boss 4 pentagon, first half", Stage3BossAttack4, 3, 75, 5, 0, 6.0f, 0, 0, 0, 10000},
    {"boss 4 pentagon, second half", Stage3BossAttack4, 2, 30, 5, 0, 4.0f, 0, 0, 0, 10000},
    {"boss 5 fan shell k = 0", Stage3BossAttack5, 0, 0, 6, 0, 2.0f, 0, 0, 0, 10000},
    {"boss 5 fan shell k = 1", Stage3BossAttack5, 1, 0, 6, 54, 4.5f, 0, 0, 0, 10000},
    {"boss 5 fan shell k = 2", Stage3BossAttack5, 2, 30, 10, 154, 7.0f, 0, 0, 0, 10000},
    {"boss 5 fan shell k = 3", Stage3BossAttack5, 3, 30, 10, 312, 9.5f, 0, 0, 0, 10000},
    {"boss 5 burst", Stage3BossAttack5, 1, 60, 8, 0, 2.0f, 100, 0.03f, 0, 10000},
    {"boss 6 stream", Stage3BossAttack6, 3, 5, 9, 0, 2.0f, 0, 0, 0, 10000},
    {"boss 6 swirl", Stage3BossAttack6, 2, 100, 0, 0, 5.0f, 0, 0, 0, 10000},
    {"boss 7 swirl", Stage3BossAttack7, 1, 15, 2, 0, 5.0f, 0, 0, 0, 10000},
    {"boss 8 rays", Stage3BossAttack8, 1, 45, 9, 0, 2.0f, 30, 1.0f / 15.0f, 0, 10000},
    {"boss 8 swirl", Stage3BossAttack8, 0, 100, 0, 0, 4.0f, 0, 0, 0, 10000},
    {"boss 8 swirl", Stage3BossAttack8, 1, 100, 0, 0, 5.0f, 0, 0, 0, 10000},
};

TEST_F(Stage3Volleys, OneBulletOfEachVolleyKindHasItsSpeedAndLifeLimit) {
  for (const SpeedRow& row : kSpeeds) {
    const std::string at = std::string(row.name) + " d " + std::to_string(row.d) + " t " + std::to_string(row.t);
    ClearBullets();
    work.records[0].x = 1.0f;
    state->difficulty = row.d;
    SeedRandom(kSeed);
    CallAt(row.routine, row.t);
    const std::vector<const Bullet*> b = BulletsOf(row.group);
    ASSERT_GT(b.size(), static_cast<std::size_t>(row.index)) << at;
    const Bullet& bullet = *b[static_cast<std::size_t>(row.index)];
    float want = row.base;
    if (row.bound > 0) want += static_cast<float>(draw_replay::DrawAt(kSeed, row.drawIndex, row.bound)) * row.step;
    EXPECT_NEAR(want, Speed(bullet), 1e-4f) << at;
    EXPECT_EQ(row.lifeLimit, bullet.lifeLimit) << at;
  }
}

// Accelerating volleys gain the forward axis (+z here) divided by their own
// number per tick: 9 - d for card 12's stream, 11 for card 11's rays, 10 - d
// for the kunai burst.
TEST_F(Stage3Volleys, AcceleratingVolleysGainTheirShareOfTheForwardAxis) {
  const struct {
    StageRoutine routine;
    int d;
    int t;
    int group;
    float divisor;
  } rows[] = {{Stage3BossAttack6, 2, 5, 9, 7.0f},   {Stage3BossAttack6, 3, 5, 9, 6.0f},
              {Stage3BossAttack8, 0, 5, 9, 11.0f},  {Stage3BossAttack8, 1, 5, 9, 11.0f},
              {Stage3BossAttack5, 0, 60, 8, 10.0f}, {Stage3BossAttack5, 3, 60, 8, 7.0f}};
  for (const auto& row : rows) {
    ClearBullets();
    work.records[0].x = 1.0f;
    state->difficulty = row.d;
    CallAt(row.routine, row.t);
    const std::vector<const Bullet*> b = BulletsOf(row.group);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(0.0f, b[0]->params[0]);
    EXPECT_EQ(0.0f, b[0]->params[1]);
    EXPECT_FLOAT_EQ(1.0f / row.divisor, b[0]->params[2]) << "d " << row.d << " t " << row.t;
  }
}

// Boss attack 5's fan shells turn at ages 35 - 5d - 2k.
TEST_F(Stage3Volleys, FanShellsTurnAtTheirAges) {
  const struct {
    int d;
    int index;  // first bullet of shell k
    float age;
  } rows[] = {{0, 0, 35}, {0, 105, 29}, {2, 0, 25}, {2, 77, 23}, {3, 312, 14}};
  for (const auto& row : rows) {
    ClearBullets();
    state->difficulty = row.d;
    CallAt(Stage3BossAttack5, 0);
    const std::vector<const Bullet*> b = BulletsOf(6);
    ASSERT_GT(b.size(), static_cast<std::size_t>(row.index));
    EXPECT_EQ(row.age, b[static_cast<std::size_t>(row.index)]->params[0]) << "d " << row.d << " " << row.index;
  }
}

// Shapes against hand-worked offsets from the boss and, for radial bullets,
// their direction.
TEST_F(Stage3Volleys, ShapesStandWhereTheAnglesPutThem) {
  struct Layout {
    const char* name;
    StageRoutine routine;
    int d;
    int t;
    int group;
    int index;
    Vector3 offset;  // from the boss at the home point
    bool radial;     // flies straight out from the boss
  };
  const Layout rows[] = {
      // Fan A: h = 0, i = 0, latitude 3 pi / 4, longitude +pi / 10 at t = 10
      // and the other way at t = 210.
      {"fan A t 10", Stage3BossAttack2, 0, 10, 0, 1, {-13.4500f, -4.3702f, 14.1421f}, true},
      {"fan A t 210", Stage3BossAttack2, 0, 210, 0, 1, {-13.4500f, 4.3702f, 14.1421f}, true},
      // Fan B: h = 0, i = 2 (after fan A's three bullets of h = 1 in group 1),
      // turning against fan A.
      {"fan B t 10", Stage3BossAttack2, 0, 10, 1, 3, {13.4500f, -4.3702f, 14.1421f}, true},
      {"fan B t 210", Stage3BossAttack2, 0, 210, 1, 3, {13.4500f, 4.3702f, 14.1421f}, true},
      // Fan B's odd h sit half a step further out: h = 1, i = 2 at latitude
      // 5 pi / 16, longitude pi / 8 - pi / 10 (after fan A's h = 2 in group 2).
      {"fan B h 1", Stage3BossAttack2, 0, 10, 2, 3, {11.0772f, 0.8718f, 16.6294f}, true},
      // The kunai burst turns about -f: ring i = 9 of a = 20, longitude pi / 8,
      // lies behind the boss; its pole 20 units behind.
      {"kunai burst ring", Stage3BossAttack5, 0, 60, 8, 0, {2.8905f, -1.1973f, -19.7538f}, false},
      {"kunai burst pole", Stage3BossAttack5, 0, 60, 8, 48, {0.0f, 0.0f, -20.0f}, false},
      // Kunai fans: m = 1, i = 1, the spoke tilted by -pi / 10 about the side axis.
      {"kunai fan near pole", Stage3BossAttack5, 0, 30, 10, 4, {19.0211f, 5.8779f, -1.9098f}, true},
      {"kunai fan far pole", Stage3BossAttack5, 0, 0, 6, 4, {-19.0211f, 5.8779f, -1.9098f}, true},
      // Drifting grid on Easy: i = 1 of column 0, tilted by -pi / 2; i = 0 of column 1.
      {"grid i 1", Stage3BossAttack3, 0, 360, 5, 1, {17.3205f, 0.0f, -10.0f}, false},
      {"grid column 1", Stage3BossAttack3, 0, 360, 5, 6, {16.7303f, 9.6593f, -5.1764f}, false},
      // Pentagon on Hard: sphere k = 2's pole, R = 70 at t = 15 and 40 at t = 30.
      {"pentagon R 70", Stage3BossAttack4, 2, 15, 5, 49, {-66.5740f, 21.6312f, 10.0f}, false},
      {"pentagon R 40", Stage3BossAttack4, 2, 30, 5, 49, {-38.0423f, 12.3607f, 10.0f}, false},
      // Card 12's stream: longitudes turned by (t mod 200) pi / 120.
      {"stream t 5", Stage3BossAttack6, 2, 5, 9, 0, {19.8289f, 2.6105f, 0.0f}, true},
      {"stream t 105", Stage3BossAttack6, 2, 105, 9, 0, {-18.4776f, 7.6537f, 0.0f}, true},
      // Card 11's rays: j = 0, i = 1 in group 9; j = 1, i = 1 in group 1.
      {"rays j 0", Stage3BossAttack8, 0, 5, 9, 0, {8.6603f, 5.0f, 0.0f}, false},
      {"rays j 1", Stage3BossAttack8, 0, 5, 1, 0, {8.6603f, 4.3301f, 2.5f}, false},
      // The swirl's first bullet: G = 0, i = 2, latitude pi / 6.
      {"swirl", Stage3BossAttack8, 0, 100, 0, 0, {17.3205f, 0.0f, 10.0f}, false},
  };
  for (const Layout& row : rows) {
    ClearBullets();
    work.records[0].x = 1.0f;
    state->difficulty = row.d;
    CallAt(row.routine, row.t);
    ExpectStandsAt(BulletsOf(row.group), row.index, kBossHome, row.offset, row.radial, row.name);
  }
}

// The flower's first pair at t = 6 (card 7, Normal): ring 1 at latitude
// (pi / 12) sin(2 pi 6 / 30) + pi / 10, longitudes pi / 5 + 12 pi / 150 and
// pi / 5 - 12 pi / 150; both fly out from the point 12 units behind the
// midboss.
TEST_F(Stage3Volleys, FlowerPairOpensAboutThePointBehindTheMidboss) {
  state->difficulty = 1;
  CallAt(Stage3MidbossAttack2, 6);
  const std::vector<const Bullet*> b = BulletsOf(1);
  ASSERT_EQ(40u, b.size());
  ExpectNear3(kBossHome + Vector3{5.3899f, 6.5153f, 5.3385f}, b[0]->position, 2e-3f);
  ExpectNear3(kBossHome + Vector3{7.8620f, 3.1128f, 5.3385f}, b[1]->position, 2e-3f);
  ExpectNear3(Vector3{0.2794f, 0.3377f, 0.8988f} * 5.0f, b[0]->velocity, 2e-3f);
  ExpectNear3(Vector3{0.4076f, 0.1614f, 0.8988f} * 5.0f, b[1]->velocity, 2e-3f);
}

}  // namespace
