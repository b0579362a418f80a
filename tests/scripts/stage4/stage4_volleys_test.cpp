// Stage 4's routines against the values their bullets and enemies should
// carry: the order of their random draws (replayed from the seed, each draw
// named by what it is for), the speed and life limit of one bullet of each
// volley kind, and the shapes a player sees, against hand-worked numbers.
// The boss stands at the home point facing +z with up +y, so S = U x F = +x.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/draw_replay.h"
#include "scripts/stage4/stage4_fixture.h"
#include "scripts/stage_routines.h"
#include "scripts/volley_checks.h"

namespace {

using draw_replay::kPiD;
using draw_replay::Replay;
using draw_replay::ToFloat;
using draw_replay::Vec;

// Every draw case seeds with kSeed plus its own clock t, so two cases at different times replay
// different streams. The speed table seeds with kSeed alone.
constexpr int kSeed = 8765;
// Serves as U, the boss's up, in the draw checks: the pause-and-turn cone is tilted about it. The
// card 20 check also uses it for its cone.
constexpr Vec kY{0.0, 1.0, 0.0};
// Serves as F, the boss's facing. The pause-and-turn volleys roll their cone about it.
constexpr Vec kZ{0.0, 0.0, 1.0};

using Stage4Volleys = Stage4Field;

// Only the magnitude is compared, so a bullet aimed the wrong way with the right speed still
// passes the speed checks.
float Speed(const Bullet& b) { return Length3(b.velocity); }

// One call of a routine at clock t with the given difficulty and player. Its check reads the
// call's results while it pulls the same draws, in order, from a Replay built on the same seed.
struct DrawCase {
  std::string name;
  StageRoutine routine;
  int d;
  int player;
  // Passed to CallAt as the routine's clock and also added to kSeed. A case at t = 20 therefore
  // replays from kSeed + 20.
  int t;
  // Checks what the call left against the replayed draws; the replay's
  // count is then compared with the call's draws.
  std::function<void(Stage4Field&, Replay&)> check;
};

// Runs each case on the same fixture. State left from earlier cases is cleared first, so BulletsOf
// and TakeEnemies see only what this one call made.
void RunDrawCases(Stage4Field& f, const std::vector<DrawCase>& cases) {
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name + " t " + std::to_string(c.t));
    // Without these two clears, bullets and enemies from the previous case would shift the indices
    // and counts the checks rely on.
    f.ClearBullets();
    f.TakeEnemies();
    f.state->difficulty = c.d;
    f.state->playerIndex = c.player;
    // The routine and the Replay below start from the same seed. The nth draw the check takes
    // therefore equals the nth draw the routine made.
    SeedRandom(kSeed + c.t);
    const std::uint64_t draws = f.CallAt(c.routine, c.t);
    Replay replay(kSeed + c.t);
    c.check(f, replay);
    // The check must consume every draw the call made, even ones it only skips, which is why
    // SkipSphere and Replay::Skip exist. A routine that adds or drops one draw fails here even
    // when every checked value still matches.
    EXPECT_EQ(static_cast<std::uint64_t>(replay.count()), draws);
  }
}

// Draws the rest of a sphere volley: one speed per bullet, two more each for a jitter.
void SkipSphere(Replay& r, int bullets, bool jitter) {
  // The values are thrown away; only the replay's position moves. With a zero base and range, each
  // bullet still takes its speed draw, plus the two jitter draws when jitter is set.
  for (int i = 0; i < bullets; ++i) r.SphereSpeed(0.0, 0.0, jitter);
}

TEST_F(Stage4Volleys, RoadDrawsComeInTheirOrder) {
  const std::vector<DrawCase> cases = {
      {"row A9: x, then y, then z", Stage4Road1, 0, 0, 1600,
       [](Stage4Field& f, Replay& r) {
         // The draws come x, then y, then z, and the routine must take them in that order. A draw
         // of 0 for x places the enemy at x = -120.
         const int x = r.UpTo(240) - 120;
         const int y = r.UpTo(240) - 120;
         // Unlike x and y, z is shifted by -150 rather than by half its range, so a draw of 0 puts
         // the enemy at z = -150.
         const int z = r.UpTo(100) - 150;
         const std::vector<SpawnedEnemy> got = f.TakeEnemies();
         ASSERT_EQ(1u, got.size());
         EXPECT_EQ(5, got[0].kind);
         ExpectNear3(Vector3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}, got[0].position);
       }},
      {"switch to the midboss: four sparkles about the home point", Stage4Road1, 0, 0, 1926,
       [](Stage4Field& f, Replay& r) {
         for (int i = 0; i < 4; ++i) {
           // Sprite i takes the ith drawn direction, so the sprites must be filled in draw order.
           ExpectNear3(kBossHome + ToFloat(r.Direction(5.0)), f.sprites[i].position, 1e-4f);
         }
       }},
  };
  RunDrawCases(*this, cases);
}

// The wall streams: each repetition draws u, then w, then the cone's tilt
// and twist; the bullet starts on the wall point and flies along -D.
TEST_F(Stage4Volleys, WallStreamsDrawThePointThenTheDirection) {
  // The pair of walls a stream's points are spread over.
  enum Walls { kLeftAndFar, kRightAndFar, kLeftAndRight };
  struct StreamCase {
    const char* name;
    StageRoutine routine;
    int d;
    Walls walls;
    int repeats;
    int group;
    // A zero speed means the routine still makes its draws but spawns no bullet. The check then
    // only consumes those draws and expects an empty group.
    float speed;  // 0: nothing spawned
  };
  const StreamCase cases[] = {
      {"card 16", Stage4BossAttack8, 1, kLeftAndFar, 3, 5, 3.5f},
      {"card 16 on Hard", Stage4BossAttack8, 2, kLeftAndFar, 4, 5, 0.0f},
      {"card 20", Stage4BossAttack9, 2, kRightAndFar, 4, 5, 3.5f},
      {"card 20 on Lunatic", Stage4BossAttack9, 3, kRightAndFar, 5, 5, 4.0f},
      {"card 20 on Easy", Stage4BossAttack9, 0, kRightAndFar, 2, 5, 0.0f},
      {"card 24", Stage4BossAttack10, 3, kLeftAndRight, 6, 5, 3.5f},
      {"card 28", Stage4BossAttack17, 0, kLeftAndFar, 2, 6, 3.0f},
  };
  for (const StreamCase& c : cases) {
    std::vector<DrawCase> frames;
    // Frames 1 to 19 are each checked as a separate call, with the fixture cleared between them.
    for (int t = 1; t < 20; ++t) {
      frames.push_back({c.name, c.routine, c.d, 0, t, [c](Stage4Field& f, Replay& r) {
                          const std::vector<const Bullet*> b = f.BulletsOf(c.group);
                          // Either one bullet per repetition or, when the case spawns nothing,
                          // none at all.
                          ASSERT_EQ(static_cast<std::size_t>(c.speed > 0.0f ? c.repeats : 0), b.size());
                          for (int i = 0; i < c.repeats; ++i) {
                            Vector3 p{};
                            Vec axis{};
                            // The two side walls: repetition parity picks the wall. Even i gives x
                            // = -150 with axis (-10, 0, -10); odd i gives x = 150 with axis (10,
                            // 0, -10). The draw u runs along z as u - 175.
                            if (c.walls == kLeftAndRight) {
                              const int u = r.UpTo(350);
                              const int w = r.UpTo(300);
                              p = Vector3{static_cast<float>((i % 2) * 300 - 150), static_cast<float>(w - 150),
                                          static_cast<float>(u - 175)};
                              axis = Vec{(i % 2) * 20.0 - 10.0, 0.0, -10.0};
                            } else {
                              // A side wall plus the far wall share one draw u. For u >= 300 the
                              // point is on the side wall at z = u - 475, so u = 300 gives z =
                              // -175. Below 300 it is on the far wall z = -175 at x = 150 - u, so
                              // u = 0 gives x = 150.
                              const int u = r.UpTo(650);
                              const int w = r.UpTo(300);
                              const float side = c.walls == kLeftAndFar ? -150.0f : 150.0f;
                              p = u >= 300 ? Vector3{side, static_cast<float>(w - 150), static_cast<float>(u - 475)}
                                           : Vector3{static_cast<float>(150 - u), static_cast<float>(w - 150), -175.0f};
                              // side / 15 is ±10, so the cone axis leans 45 degrees from -z toward
                              // the chosen side wall.
                              axis = Vec{side / 15.0f, 0.0, -10.0};
                            }
                            // The tilt and twist are drawn before the zero-speed skip below,
                            // because the routine makes them whether or not a bullet is spawned.
                            const Vec D = r.InCone(axis, 0.0, kPiD / 8.0);
                            if (c.speed == 0.0f) continue;
                            const Bullet& bullet = *b[static_cast<std::size_t>(i)];
                            ExpectNear3(p, bullet.position, 1e-3f);
                            // The bullet flies along -D, the unit cone direction reversed, at the
                            // case's speed.
                            ExpectNear3(ToFloat(draw_replay::Unit(D)) * -c.speed, bullet.velocity, 1e-4f);
                            EXPECT_EQ(10000.0f, bullet.lifeLimit);
                          }
                        }});
    }
    // Each stream case runs its 19 frames as one batch.
    RunDrawCases(*this, frames);
  }
}

// The spheres' own draws: card 20's turn axis and window, card 26's speed
// factor, card 31's distance then direction; each before the sphere's speeds.
TEST_F(Stage4Volleys, SphereCardsDrawTheirParametersFirst) {
  // Copied so the card 31 lambdas can capture it by value.
  const Vector3 home = kBossHome;
  const std::vector<DrawCase> cases = {
      {"card 20 on Normal: stream, then G's tilt and twist, then p1", Stage4BossAttack9, 1, 0, 20,
       [](Stage4Field& f, Replay& r) {
         // The stream goes first: three repetitions on Normal, each taking four draws (u, w, tilt
         // and twist). The asserted count of 3 + sphere below agrees.
         r.Skip(3 * 4);
         const Vec g = r.InCone(kY, 0.0, kPiD / 8.0);
         // p1 is 20 plus a draw and is stored as the sphere's second parameter.
         const int p1 = r.UpTo(30) + 20;
         const int sphere = BossMeridianSphereCount(7, 7);
         // Only the sphere's first bullet has its speed checked; SkipSphere consumes the rest.
         const double speed = r.SphereSpeed(2.0, 3.0, true);
         SkipSphere(r, sphere - 1, true);
         const std::vector<const Bullet*> b = f.BulletsOf(5);
         // The three stream bullets hold the first records of group 5, so b[3] is the sphere's
         // first bullet.
         ASSERT_EQ(static_cast<std::size_t>(3 + sphere), b.size());
         const Bullet& first = *b[3];
         // The sphere's parameter layout: a fixed 10, then p1, a turn of -pi/100, then G's three
         // components.
         const float want[6] = {10.0f,
                                static_cast<float>(p1),
                                -kPi / 100.0f,
                                static_cast<float>(g.x),
                                static_cast<float>(g.y),
                                static_cast<float>(g.z)};
         for (int k = 0; k < 6; ++k) EXPECT_NEAR(want[k], first.params[k], 1e-5f) << k;
         EXPECT_NEAR(speed, Speed(first), 1e-4);
       }},
      {"card 20 on Easy: the three draws without a sphere", Stage4BossAttack9, 0, 0, 40,
       [](Stage4Field& f, Replay& r) {
         // Easy has two stream repetitions of four draws, then G's tilt, twist and p1 with no
         // sphere spawned. The count check still proves those three draws happen.
         r.Skip(2 * 4 + 3);
         EXPECT_EQ(0, f.AllLiveBullets());
       }},
      {"card 27 at c = 0: the turning volley, then the move", Stage4BossAttack16, 0, 0, 80,
       [](Stage4Field& f, Replay& r) {
         // The six turn draws that PauseAndTurnVolleysDrawOneTurnBeforeTheirSphere checks one by
         // one: tilt, twist, roll, p0, p1's spread and k.
         r.Skip(6);
         SkipSphere(r, RingSphereCount(8, 8, 4), true);
         // The move target is drawn after the whole volley, so moving this draw ahead of the
         // sphere would fail here.
         ExpectNear3(ToFloat(r.MoveTarget()), f.boss().moveTarget, 1e-3f);
       }},
      {"card 29 at c = 0: the two spheres, then the move", Stage4BossAttack18, 1, 0, 100,
       [](Stage4Field& f, Replay& r) {
         // Both spheres draw without jitter, so each bullet takes only its speed draw.
         SkipSphere(r, 2 * RingSphereCount(14, 9, 5), false);
         ExpectNear3(ToFloat(r.MoveTarget()), f.boss().moveTarget, 1e-3f);
       }},
      {"midboss at r = 80: the move", Stage4MidbossAttack1, 2, 0, 200,
       [](Stage4Field& f, Replay& r) {
         ExpectNear3(ToFloat(r.MoveTarget()), f.boss().moveTarget, 1e-3f);
         // The call also spawns one enemy. Since only the move is replayed, the count check shows
         // that spawn takes no draw.
         EXPECT_EQ(1u, f.TakeEnemies().size());
       }},
      {"card 26: m, then three grids", Stage4BossAttack12, 2, 0, 20,
       [](Stage4Field& f, Replay& r) {
         // m is drawn first as a half-step factor from 1.0 up; a draw of 2 gives m = 2.0. The
         // exact ASSERT_EQ below holds because halves are exact in float.
         const float m = static_cast<float>(r.UpTo(6)) * 0.5f + 1.0f;
         SkipSphere(r, 3 * BossMeridianSphereCount(8, 8), false);
         for (const Bullet* b : f.BulletsOf(11)) {
           ASSERT_EQ(0.0f, b->params[0]);
           ASSERT_EQ(0.0f, b->params[1]);
           ASSERT_EQ(m, b->params[2]);
           ASSERT_EQ(30.0f, b->params[3]);
         }
       }},
      {"card 31 on Easy: length, direction, then the two spheres", Stage4BossAttack20, 0, 0, 10,
       [home](Stage4Field& f, Replay& r) {
         // The offset's length is 50 plus a draw, then a direction of that length is drawn. Its z
         // is scaled by 0.2 before it is added to the boss's home point.
         const int length = r.UpTo(150) + 50;
         const Vec p = r.Direction(length);
         const Vector3 o{static_cast<float>(p.x), static_cast<float>(p.y), 0.2f * static_cast<float>(p.z)};
         const double pole = r.SphereSpeed(2.0, 4.0, false);
         // On Easy the ring speed is a direct draw times 0.03 added to 2.0, with no SphereSpeed
         // call. One jitter direction follows for the first ring bullet.
         const double ring = 2.0 + r.UpTo(100) * 0.03;
         const Vec jitter = r.Direction(5.0);
         SkipSphere(r, RingSphereCount(6, 6, 3) - 1, true);
         const std::vector<const Bullet*> first = f.BulletsOf(10);
         ASSERT_EQ(1u, first.size());
         // The pole bullet sits 10 along F from the sphere's centre, nudged by 0.001 on x and y.
         ExpectNear3(home + o + Vector3{0.001f, 0.001f, 10.0f}, first[0]->position, 1e-3f);
         // With no jitter on Easy, the pole leaves straight along +z at its drawn speed.
         ExpectNear3(Vector3{0.0f, 0.0f, static_cast<float>(pole)}, first[0]->velocity, 1e-3f);
         const std::vector<const Bullet*> second = f.BulletsOf(9);
         ASSERT_EQ(static_cast<std::size_t>(RingSphereCount(6, 6, 3)), second.size());
         // First ring i = 2 of a = 6: latitude pi / 3, longitude 0.
         ExpectNear3(home + o + Vector3{5.0f, 0.0f, 8.6603f}, second[0]->position, 1e-2f);
         EXPECT_NEAR(ring, Speed(*second[0]), 1e-4);
         // Out from the sphere's centre (the offset) moved by the jitter.
         const Vector3 out = Vector3{5.0f, 0.0f, 8.6603f} - ToFloat(jitter);
         ExpectNear3(Normalize3(out), Normalize3(second[0]->velocity), 2e-3f);
       }},
      {"card 31 on Normal: the first sphere's pole draws its jitter", Stage4BossAttack20, 1, 0, 20,
       [home](Stage4Field& f, Replay& r) {
         const int length = r.UpTo(150) + 50;
         const Vec p = r.Direction(length);
         const Vector3 o{static_cast<float>(p.x), static_cast<float>(p.y), 0.2f * static_cast<float>(p.z)};
         // On Normal the pole's speed call takes the jitter draws too, which moves every later
         // draw by two.
         const double pole = r.SphereSpeed(2.5, 4.0, true);
         const double ring = r.SphereSpeed(2.5, 3.0, true);
         SkipSphere(r, RingSphereCount(8, 8, 4) - 1, true);
         const std::vector<const Bullet*> first = f.BulletsOf(10);
         ASSERT_EQ(1u, first.size());
         ExpectNear3(home + o + Vector3{0.001f, 0.001f, 10.0f}, first[0]->position, 1e-3f);
         EXPECT_NEAR(pole, Speed(*first[0]), 1e-4);
         // The pole keeps the same life limit as the other volleys in these tables.
         EXPECT_EQ(10000.0f, first[0]->lifeLimit);
         EXPECT_NEAR(ring, Speed(*f.BulletsOf(9)[0]), 1e-4);
       }},
  };
  RunDrawCases(*this, cases);
}

// The random turn of the pause-and-turn cards: the cone's tilt and twist,
// the roll in whole degrees, the pause age, the turn age and the turn step,
// one set for every bullet of the volley, drawn before the sphere's speeds.
TEST_F(Stage4Volleys, PauseAndTurnVolleysDrawOneTurnBeforeTheirSphere) {
  // p2 for k = R(12) - 6 = -6 .. 6: k pi / 12, doubled while below pi / 6.
  const double kTurn[13] = {-kPiD / 2, -5 * kPiD / 12, -kPiD / 3, -kPiD / 4, -kPiD / 6,     -kPiD / 6, 0,
                            kPiD / 6,  kPiD / 6,       kPiD / 4,  kPiD / 3,  5 * kPiD / 12, kPiD / 2};
  // One pause-and-turn card, checked over four volleys.
  struct TurnCase {
    const char* name;
    StageRoutine routine;
    int d;
    int player;
    int t;
    int group;
    int bullets;
    int extra;  // bullets of the plain sphere after, with jitter
  };
  const TurnCase cases[] = {
      {"card 17", Stage4BossAttack13, 0, 0, 5, 5, RingSphereCount(10, 7, 5), 0},
      {"card 21", Stage4BossAttack14, 1, 0, 10, 5, RingSphereCount(14, 9, 7), 0},
      {"card 25", Stage4BossAttack15, 2, 0, 20, 5, RingSphereCount(14, 9, 6), RingSphereCount(6, 5, 2)},
      {"card 27", Stage4BossAttack16, 3, 2, 85, 7, RingSphereCount(14, 14, 7), 0},
  };
  for (const TurnCase& c : cases) {
    std::vector<DrawCase> volleys;
    // The four volleys fall 5 frames apart for card 27 and 20 apart for the others. Card 17 is
    // called at t = 5, 25, 45 and 65.
    for (int v = 0; v < 4; ++v) {
      volleys.push_back(
          {c.name, c.routine, c.d, c.player, c.t + 5 * v * (c.routine == Stage4BossAttack16 ? 1 : 4),
           [c, &kTurn](Stage4Field& f, Replay& r) {
             // G is tilted within pi/8 of U, then rolled about F by a whole number of degrees.
             Vec g = r.InCone(kY, 0.0, kPiD / 8.0);
             const int degrees = r.UpTo(359);
             g = draw_replay::Turn(g, kZ, degrees * kPiD / 180.0);
             const int p0 = r.UpTo(30) + 20;
             const int p1 = p0 + 5 + r.UpTo(20);
             // k picks the turn from kTurn through k + 6. A draw giving k = 1 reads kTurn[7],
             // which is pi/12 doubled to pi/6.
             const int k = r.UpTo(12) - 6;
             // The extra plain sphere's bullets also draw jitter, and they come after the turning
             // sphere's.
             SkipSphere(r, c.bullets + c.extra, true);
             const std::vector<const Bullet*> b = f.BulletsOf(c.group);
             // Only the turning sphere's bullets are in this group; the extra plain sphere's go
             // elsewhere.
             ASSERT_EQ(static_cast<std::size_t>(c.bullets), b.size());
             for (const Bullet* bullet : b) {
               ASSERT_EQ(static_cast<float>(p0), bullet->params[0]);
               ASSERT_EQ(static_cast<float>(p1), bullet->params[1]);
               ASSERT_NEAR(kTurn[k + 6], bullet->params[2], 1e-6) << "k " << k;
               // Every bullet of the volley carries the same p0, p1, turn and rolled G, since the
               // turn is drawn once per volley.
               ExpectNear3(ToFloat(g), Vector3{bullet->params[3], bullet->params[4], bullet->params[5]}, 1e-4f);
             }
           }});
    }
    RunDrawCases(*this, volleys);
  }
}

// One bullet of each volley kind: its speed (base, plus the draw at
// `drawIndex` of the call times `step` when `spread` > 0) and its life limit.
struct SpeedRow {
  const char* name;
  StageRoutine routine;
  int d;
  int t;
  int group;
  int index;  // record in the group
  float base;
  float spread;  // 0: the speed is the base
  // The position, counted from the call's first draw, of the draw whose value scales the spread.
  // For "grid 19, second" it is draw 20, and a value of 50 there would give 3.0 + 50 × 3 / 100 =
  // 4.5.
  int drawIndex;
  float lifeLimit;
};

// Each row is an independent call at one clock and difficulty. Rows with a zero spread ignore
// their draw index.
const SpeedRow kSpeeds[] = {
    {"midboss arc", Stage4MidbossAttack1, 0, 0, 16, 0, 7.0f, 0, 0, 10000},
    {"midboss arc", Stage4MidbossAttack1, 3, 10, 16, 0, 10.0f, 0, 0, 10000},
    {"attack 1 beams", Stage4BossAttack1, 0, 0, 2, 0, 0.0104720f, 0, 0, 80},
    {"attack 1 rings k 0", Stage4BossAttack1, 0, 120, 1, 0, 3.5f, 0, 0, 10000},
    {"attack 1 rings k 1", Stage4BossAttack1, 0, 120, 1, 19, 4.5f, 0, 0, 10000},
    {"attack 1 rings k 0", Stage4BossAttack1, 1, 120, 1, 0, 4.0f, 0, 0, 10000},
    {"attack 1 rings k 0", Stage4BossAttack1, 2, 160, 1, 0, 4.5f, 0, 0, 10000},
    {"attack 1 rings k 0", Stage4BossAttack1, 3, 140, 1, 0, 5.0f, 0, 0, 10000},
    {"attack 1 rings k 1", Stage4BossAttack1, 3, 140, 1, 55, 6.0f, 0, 0, 10000},
    {"attack 1 aimed, first call", Stage4BossAttack1, 0, 480, 1, 0, 4.0f, 0, 0, 10000},
    {"attack 1 aimed, second call", Stage4BossAttack1, 0, 480, 1, 5, 6.0f, 0, 0, 10000},
    {"attack 1 aimed, first call", Stage4BossAttack1, 1, 480, 1, 0, 5.0f, 0, 0, 10000},
    {"attack 1 aimed, second call", Stage4BossAttack1, 1, 480, 1, 5, 7.0f, 0, 0, 10000},
    {"attack 1 aimed, first call", Stage4BossAttack1, 2, 480, 1, 0, 6.0f, 0, 0, 10000},
    {"attack 1 aimed, second call", Stage4BossAttack1, 2, 480, 1, 5, 8.0f, 0, 0, 10000},
    {"attack 1 aimed, first call", Stage4BossAttack1, 3, 510, 1, 0, 7.0f, 0, 0, 10000},
    {"attack 1 aimed, second call", Stage4BossAttack1, 3, 510, 1, 5, 9.0f, 0, 0, 10000},
    {"attack 1 burst", Stage4BossAttack1, 0, 270, 1, 0, 4.0f, 0, 0, 10000},
    {"attack 1 burst", Stage4BossAttack1, 1, 270, 1, 0, 4.5f, 0, 0, 10000},
    {"attack 1 burst, first call", Stage4BossAttack1, 3, 270, 1, 0, 4.5f, 0, 0, 10000},
    {"attack 1 burst, second call", Stage4BossAttack1, 3, 270, 1, 25, 5.5f, 0, 0, 10000},
    {"attack 1 burst, second call", Stage4BossAttack1, 2, 270, 1, 15, 5.0f, 0, 0, 10000},
    {"attack 2 beams", Stage4BossAttack2, 0, 40, 3, 0, 0.0108331f, 0, 0, 80},
    {"attack 2 meridian", Stage4BossAttack2, 0, 30, 0, 0, 4.0f, 0, 0, 10000},
    {"attack 2 meridian", Stage4BossAttack2, 1, 30, 0, 0, 4.5f, 0, 0, 10000},
    {"attack 2 meridian", Stage4BossAttack2, 2, 30, 0, 0, 5.0f, 0, 0, 10000},
    {"attack 2 meridian", Stage4BossAttack2, 3, 270, 0, 0, 5.5f, 0, 0, 10000},
    {"attack 2 rings k 0", Stage4BossAttack2, 1, 120, 0, 0, 6.0f, 0, 0, 10000},
    {"attack 2 rings k 0", Stage4BossAttack2, 2, 120, 0, 0, 8.0f, 0, 0, 10000},
    {"attack 2 rings k 1", Stage4BossAttack2, 0, 120, 0, 11, 5.5f, 0, 0, 10000},
    {"attack 2 rings k 1", Stage4BossAttack2, 3, 160, 0, 41, 11.5f, 0, 0, 10000},
    {"attack 2 burst", Stage4BossAttack2, 0, 240, 1, 0, 4.0f, 0, 0, 10000},
    {"attack 2 burst", Stage4BossAttack2, 1, 240, 1, 0, 4.5f, 0, 0, 10000},
    {"attack 2 burst, second call", Stage4BossAttack2, 2, 240, 1, 15, 5.0f, 0, 0, 10000},
    {"attack 2 burst, first call", Stage4BossAttack2, 3, 240, 1, 0, 4.5f, 0, 0, 10000},
    {"attack 2 burst, second call", Stage4BossAttack2, 3, 240, 1, 25, 5.5f, 0, 0, 10000},
    {"grid 14", Stage4BossAttack3, 0, 5, 4, 0, 3.0f, 3, 0, 10000},
    {"grid 14", Stage4BossAttack3, 1, 5, 4, 0, 4.0f, 3, 0, 10000},
    {"grid 19, first", Stage4BossAttack4, 1, 10, 4, 0, 3.5f, 1, 0, 10000},
    {"grid 19, second", Stage4BossAttack4, 2, 10, 4, 20, 3.0f, 3, 20, 10000},
    {"grid 19, first", Stage4BossAttack4, 3, 10, 4, 0, 4.5f, 1, 0, 10000},
    {"grid 19, second", Stage4BossAttack4, 3, 10, 4, 25, 4.0f, 3, 25, 10000},
    {"grid 22, first", Stage4BossAttack5, 0, 5, 4, 0, 4.5f, 1, 0, 10000},
    {"grid 22, second", Stage4BossAttack5, 0, 5, 4, 35, 4.0f, 3, 35, 10000},
    {"grid 22, ring", Stage4BossAttack5, 0, 30, 11, 0, 3.0f, 6, 70, 10000},
    {"fan 15 ring", Stage4BossAttack6, 0, 5, 11, 0, 8.0f, 0, 0, 10000},
    {"fan 15 ring", Stage4BossAttack6, 1, 5, 11, 0, 10.0f, 0, 0, 10000},
    {"fan 15 fast sphere", Stage4BossAttack6, 0, 65, 4, 0, 6.0f, 0, 0, 10000},
    {"fan 15 slow sphere", Stage4BossAttack6, 0, 65, 0, 0, 1.7f, 0, 0, 10000},
    {"fan 15 fast sphere", Stage4BossAttack6, 2, 95, 4, 0, 8.0f, 0, 0, 10000},
    {"fan 15 slow sphere", Stage4BossAttack6, 2, 95, 0, 0, 4.1f, 0, 0, 10000},
    {"fan 15 slow sphere", Stage4BossAttack6, 1, 65, 0, 0, 2.3f, 0, 0, 10000},
    {"fan 15 ring", Stage4BossAttack6, 3, 5, 11, 0, 10.0f, 0, 0, 10000},
    {"fan 23 beams", Stage4BossAttack7, 2, 5, 11, 0, 0.0f, 0, 0, 20},
    {"fan 23 meridian k 0", Stage4BossAttack7, 2, 15, 0, 0, 5.5f, 0, 0, 10000},
    {"fan 23 meridian k 1", Stage4BossAttack7, 0, 15, 0, 126, 7.5f, 0, 0, 10000},
    {"fan 23 meridian k 1", Stage4BossAttack7, 2, 15, 0, 85, 6.5f, 0, 0, 10000},
    {"fan 23 meridian k 0", Stage4BossAttack7, 3, 15, 0, 0, 6.5f, 0, 0, 10000},
    {"fan 23 doubled ring", Stage4BossAttack7, 2, 66, 4, 0, 7.0f, 0, 0, 10000},
    {"fan 23 doubled ring", Stage4BossAttack7, 3, 66, 4, 17, 8.0f, 0, 0, 10000},
    {"stream 16 sphere", Stage4BossAttack8, 0, 0, 5, 2, 3.5f, 3, 8, 10000},
    {"stream 16 sphere", Stage4BossAttack8, 1, 20, 5, 3, 4.5f, 3, 12, 10000},
    {"stream 20 sphere", Stage4BossAttack9, 3, 20, 5, 5, 3.5f, 3, 23, 10000},
    {"stream 24 sphere", Stage4BossAttack10, 0, 20, 5, 0, 4.5f, 3, 0, 10000},
    {"stream 28 sphere", Stage4BossAttack17, 0, 20, 4, 0, 1.5f, 3, 8, 10000},
    {"stream 28 sphere", Stage4BossAttack17, 3, 20, 4, 0, 3.0f, 3, 20, 10000},
    {"set velocity 18", Stage4BossAttack11, 1, 15, 11, 0, 4.0f, 0, 0, 10000},
    {"set velocity 26, k 1", Stage4BossAttack12, 0, 20, 11, 104, 4.5f, 0, 0, 10000},
    {"set velocity 26, k 2", Stage4BossAttack12, 0, 20, 11, 208, 7.0f, 0, 0, 10000},
    {"turn 17", Stage4BossAttack13, 2, 5, 5, 0, 3.0f, 0, 0, 10000},
    {"turn 21", Stage4BossAttack14, 0, 5, 5, 0, 3.5f, 0, 0, 10000},
    {"turn 25", Stage4BossAttack15, 0, 5, 5, 0, 5.0f, 0, 0, 10000},
    {"turn 25 plain", Stage4BossAttack15, 0, 20, 10, 0, 7.0f, 0, 0, 10000},
    {"turn 27", Stage4BossAttack16, 0, 5, 5, 0, 4.5f, 0, 0, 10000},
    {"turn 27", Stage4BossAttack16, 1, 5, 5, 0, 5.0f, 0, 0, 10000},
    {"turn 27", Stage4BossAttack16, 2, 5, 5, 0, 5.5f, 0, 0, 10000},
    {"turn 27", Stage4BossAttack16, 3, 5, 5, 0, 6.5f, 0, 0, 10000},
    {"turn 27 outer rings q 12", Stage4BossAttack16, 3, 60, 4, 0, 7.1f, 5, 0, 10000},
    {"turn 27 inner rings q 9", Stage4BossAttack16, 1, 45, 4, 0, 5.2f, 1, 0, 10000},
    {"turn 27 inner rings q 10", Stage4BossAttack16, 2, 50, 4, 0, 7.0f, 1, 0, 10000},
    {"turn 27 outer rings q 13", Stage4BossAttack16, 0, 65, 4, 0, 1.4f, 5, 0, 10000},
    {"turn 27 outer rings q 5", Stage4BossAttack16, 1, 25, 4, 0, 3.5f, 5, 0, 10000},
    {"turn 27 outer rings q 11", Stage4BossAttack16, 2, 55, 4, 0, 6.3f, 5, 0, 10000},
    {"turn 27 inner rings q 9", Stage4BossAttack16, 3, 45, 4, 0, 7.1f, 1, 0, 10000},
    {"turn 27 inner rings q 8", Stage4BossAttack16, 0, 40, 4, 0, 4.4f, 1, 0, 10000},
    {"last 29, k 0", Stage4BossAttack18, 0, 50, 9, 33, 5.0f, 0, 0, 10000},
    {"last 29, k 1", Stage4BossAttack18, 3, 15, 9, 78, 7.5f, 0, 0, 10000},
    {"last 29, k 0", Stage4BossAttack18, 1, 0, 9, 0, 3.5f, 0, 0, 10000},
    {"last 29, k 0", Stage4BossAttack18, 1, 0, 9, 46, 5.5f, 0, 0, 10000},
    {"last 29, k 1", Stage4BossAttack18, 2, 15, 9, 0, 5.0f, 0, 0, 10000},
    {"last 29, k 1", Stage4BossAttack18, 2, 15, 9, 61, 7.0f, 0, 0, 10000},
    {"last 29, trio first", Stage4BossAttack18, 1, 30, 7, 0, 5.0f, 0, 0, 10000},
    {"last 29, trio second", Stage4BossAttack18, 0, 30, 7, 33, 6.0f, 0, 0, 10000},
    {"last 29, trio second", Stage4BossAttack18, 1, 30, 7, 46, 7.0f, 0, 0, 10000},
    {"last 29, trio third", Stage4BossAttack18, 1, 30, 4, 0, 6.0f, 0, 0, 10000},
    {"last 29, trio first", Stage4BossAttack18, 2, 30, 7, 0, 5.0f, 0, 0, 10000},
    {"last 29, trio second", Stage4BossAttack18, 2, 30, 7, 61, 7.0f, 0, 0, 10000},
    {"last 29, trio first", Stage4BossAttack18, 3, 30, 7, 0, 7.0f, 0, 0, 10000},
    {"last 29, trio third", Stage4BossAttack18, 3, 30, 6, 0, 7.0f, 0, 0, 10000},
    {"last 29, trio second", Stage4BossAttack18, 3, 30, 7, 78, 8.0f, 0, 0, 10000},
    {"last 29, trio third", Stage4BossAttack18, 0, 30, 4, 0, 5.0f, 0, 0, 10000},
    {"last 29, trio third", Stage4BossAttack18, 2, 30, 6, 0, 6.0f, 0, 0, 10000},
    {"last 30, first", Stage4BossAttack19, 0, 10, 8, 0, 3.0f, 0, 0, 10000},
    {"last 30, second", Stage4BossAttack19, 0, 10, 8, 54, 4.0f, 0, 0, 10000},
    {"last 30, first", Stage4BossAttack19, 1, 0, 7, 0, 4.0f, 0, 0, 10000},
    {"last 30, second", Stage4BossAttack19, 1, 0, 7, 77, 5.0f, 0, 0, 10000},
    {"last 30, first", Stage4BossAttack19, 2, 0, 7, 0, 5.0f, 0, 0, 10000},
    {"last 30, second", Stage4BossAttack19, 2, 0, 7, 104, 6.0f, 0, 0, 10000},
    {"last 30, second", Stage4BossAttack19, 3, 20, 7, 135, 7.0f, 0, 0, 10000},
    {"last 31, first", Stage4BossAttack20, 0, 10, 10, 0, 2.0f, 4, 3, 10000},
    {"last 31, first", Stage4BossAttack20, 1, 10, 10, 0, 2.5f, 4, 3, 10000},
    {"last 31, first", Stage4BossAttack20, 2, 10, 10, 0, 3.0f, 4, 3, 10000},
    {"last 31, first", Stage4BossAttack20, 3, 10, 10, 0, 3.5f, 4, 3, 10000},
    {"last 31, second", Stage4BossAttack20, 0, 10, 9, 0, 2.0f, 3, 4, 10000},
    {"last 31, second", Stage4BossAttack20, 1, 10, 9, 0, 2.5f, 3, 6, 10000},
    {"last 31, second", Stage4BossAttack20, 3, 10, 9, 0, 3.5f, 3, 7, 10000},
    {"last 31, second", Stage4BossAttack20, 2, 10, 9, 0, 3.0f, 3, 3 + RingSphereCount(8, 3, 1), 10000},
};

TEST_F(Stage4Volleys, OneBulletOfEachVolleyKindHasItsSpeedAndLifeLimit) {
  // Every row restarts from kSeed, so DrawAt can find a row's draw without replaying the rows
  // before it.
  for (const SpeedRow& row : kSpeeds) {
    const std::string at = std::string(row.name) + " d " + std::to_string(row.d) + " t " + std::to_string(row.t);
    ClearBullets();
    state->difficulty = row.d;
    state->playerIndex = 0;
    SeedRandom(kSeed);
    CallAt(row.routine, row.t);
    const std::vector<const Bullet*> b = BulletsOf(row.group);
    // Guards the indexing below: a volley with fewer records than the row's index fails here
    // rather than reading past the group.
    ASSERT_GT(b.size(), static_cast<std::size_t>(row.index)) << at;
    const Bullet& bullet = *b[static_cast<std::size_t>(row.index)];
    float want = row.base;
    if (row.spread > 0.0f) {
      // The draw is taken with a bound of 100 and divided by 100 before the spread is applied.
      want += static_cast<float>(draw_replay::DrawAt(kSeed, row.drawIndex, 100)) * row.spread / 100.0f;
    }
    // Only the magnitude is checked here; directions belong to the shape tests.
    EXPECT_NEAR(want, Speed(bullet), 1e-4f) << at;
    EXPECT_EQ(row.lifeLimit, bullet.lifeLimit) << at;
  }
}

// Shapes against hand-worked offsets from the boss at the home point and,
// where the bullet flies straight out from the boss, its direction.
TEST_F(Stage4Volleys, ShapesStandWhereTheAnglesPutThem) {
  // One bullet's offset from the boss. When radial is set, its velocity is also checked to point
  // straight out along that offset.
  struct Layout {
    const char* name;
    StageRoutine routine;
    int d;
    int t;
    int group;
    int index;
    Vector3 offset;
    bool radial;
  };
  // Offsets follow latitude toward F and longitude from S toward U. At latitude 5pi/12 and
  // longitude pi/12 on radius 10: z = 10 sin(5pi/12) = 9.6593, x = 10 cos(5pi/12) cos(pi/12) =
  // 2.5, y = 0.6699. The beams lie at radius 30, the rest at 10.
  const Layout rows[] = {
      // Beams: i = 0, j = -2 at latitude pi / 4 tilted to 3 pi / 8; i = 1, j = 2
      // (attack 2 turns the other way: its speed is negative).
      {"beam i 0 j -2", Stage4BossAttack1, 0, 0, 2, 0, {21.2132f, 8.1179f, 19.5984f}, true},
      {"beam i 1 j 2", Stage4BossAttack2, 0, 0, 3, 9, {-21.2132f, -8.1179f, 19.5984f}, false},
      // Grid 14 on Easy at c = 5: offsets pi / 32 on both angles.
      {"grid 14 c 5", Stage4BossAttack3, 0, 5, 4, 0, {6.3439f, 7.6929f, 0.7577f}, true},
      // Fan 15's ring at c = 5: ring i = 5, longitude pi / 6 + pi / 12.
      {"fan 15 ring c 5", Stage4BossAttack6, 0, 5, 11, 0, {1.8301f, 1.8301f, 9.6593f}, true},
      // Set velocity 18 at t = 15: latitude 5 pi / 12, longitude pi / 12.
      {"set velocity 18 t 15", Stage4BossAttack11, 0, 15, 11, 0, {2.5f, 0.6699f, 9.6593f}, true},
      // Card 27's rings: outer q = 5 on Easy (longitude 5 pi / 12), inner q = 8
      // on Normal (longitude pi / 5 + 8 pi / 7).
      {"card 27 outer", Stage4BossAttack16, 0, 25, 4, 0, {1.2941f, 4.8296f, 8.6603f}, false},
      {"card 27 inner", Stage4BossAttack16, 1, 40, 4, 0, {-1.8134f, -3.3699f, 9.2388f}, false},
      // Card 30: latitude about -F, so the first bullet lies below the side axis.
      {"card 30 t 0", Stage4BossAttack19, 0, 0, 7, 0, {8.6603f, -5.0f, 0.0f}, true},
      {"card 30 t 10", Stage4BossAttack19, 0, 10, 8, 0, {7.5184f, -6.5935f, 0.0f}, true},
  };
  for (const Layout& row : rows) {
    ClearBullets();
    state->difficulty = row.d;
    state->playerIndex = 0;
    CallAt(row.routine, row.t);
    // ExpectStandsAt takes the group, the record index and the boss's home point. The row's name
    // labels any failure.
    ExpectStandsAt(BulletsOf(row.group), row.index, kBossHome, row.offset, row.radial, row.name);
  }
}

// The midboss's arcs sweep from a quarter turn below the direction D: the
// first bullet of arc k = 0 flies straight down (-U), the second at 3 pi / 8
// from D toward it, each starting 1 unit out.
TEST_F(Stage4Volleys, MidbossArcsSweepUpFromBelow) {
  // Easy, where the arc's speed is 7, matching the midboss row of the speed table.
  state->difficulty = 0;
  CallAt(Stage4MidbossAttack1, 0);
  const std::vector<const Bullet*> b = BulletsOf(16);
  ASSERT_GE(b.size(), 8u);
  // The first bullet starts one unit below the boss and flies straight down at speed 7.
  ExpectNear3(kBossHome + Vector3{0.0f, -1.0f, 0.0f}, b[0]->position);
  ExpectNear3(Vector3{0.0f, -7.0f, 0.0f}, b[0]->velocity);
  // A pi/8 step up from -U gives (0, -cos(pi/8), sin(pi/8)) = (0, -0.9239, 0.3827), times 7.
  ExpectNear3(Vector3{0.0f, -0.9239f, 0.3827f} * 7.0f, b[1]->velocity, 1e-3f);
}

// Set velocity 18: sphere (i, j) takes 4 S turned by i pi / 3 about F, then
// by j pi / 3 about S.
TEST_F(Stage4Volleys, SetVelocitySpheresTakeTheirNineDirections) {
  CallAt(Stage4BossAttack11, 0);
  const std::vector<const Bullet*> b = BulletsOf(11);
  // Nine spheres of seven bullets. 7 × sphere indexes each sphere's first record.
  ASSERT_EQ(63u, b.size());
  const struct {
    int sphere;  // 3 i + j
    Vector3 v;
  } rows[] = {{0, {4, 0, 0}}, {1, {4, 0, 0}}, {3, {2, 3.4641f, 0}}, {4, {2, 1.7321f, 3}}, {8, {-2, -1.7321f, 3}}};
  for (const auto& row : rows) {
    const Bullet& first = *b[static_cast<std::size_t>(7 * row.sphere)];
    // The first three parameters hold the sphere's set velocity; the fourth is a fixed 35.
    ExpectNear3(row.v, Vector3{first.params[0], first.params[1], first.params[2]}, 1e-3f);
    EXPECT_EQ(35.0f, first.params[3]);
  }
}

}  // namespace
