// The order of the Extra routines' random draws: each check seeds the
// generator, calls the routine once, replays the generator in the order the
// routine's draws are meant to come (what each draw is for, written out
// below) and compares the values the routine used.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/direction_helpers.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/extra/extra_common.h"
#include "scripts/extra/extra_fixture.h"
#include "scripts/stage_routines.h"

namespace {

class ExtraDrawOrder : public ExtraField {};

Vector3 Turned(Vector3 v, Vector3 axis, float angle) { return TransformDirection(v, RotationAboutAxis(axis, angle)); }

constexpr std::uint32_t kSeed = 4242;
constexpr int kColour[7] = {4, 1, 17, 16, 3, 15, 0};  // the colour groups by n mod 7

// The sparkles of the cards' openings: for each EffectSprite 2 to 19 its
// size R(20) + base, then its place P1 + RD(300); where a move follows in the
// same call, its two draws come after all eighteen.
TEST_F(ExtraDrawOrder, SparklesDrawEachSizeBeforeItsPlace) {
  struct Case {
    StageRoutine routine;
    int t;
    int sizeBase;
    bool moveAfter;
  };
  const Case cases[] = {
      {ExtraBossAttack10, 0, 10, false},   {ExtraBossAttack11, 0, 10, false}, {ExtraBossAttack12, 0, 20, false},
      {ExtraBossAttack14, 0, 20, false},   {ExtraBossAttack14, 90, 20, true}, {ExtraBossAttack15, 0, 20, false},
      {ExtraBossAttack15, 320, 20, false}, {ExtraBossAttack16, 0, 20, false}, {ExtraBossAttack18, 0, 20, false},
  };
  for (const Case& c : cases) {
    ClearBullets();
    boss().position = Vector3{12.0f, -34.0f, -120.0f};
    SeedRandom(kSeed);
    CallAt(c.routine, c.t);
    SeedRandom(kSeed);
    for (int i = 2; i <= 19; ++i) {
      const float size = ReplayR(20) + static_cast<float>(c.sizeBase);
      const Vector3 at = boss().position + RandomDirection(300.0f);
      EXPECT_EQ(static_cast<int>(size), sprites[i].size) << "t " << c.t << " sprite " << i;
      ExpectNear3(at, sprites[i].position, 1e-3f, "t " + std::to_string(c.t) + " sprite " + std::to_string(i));
    }
    if (c.moveAfter) ExpectNear3(ReplayMoveTarget(), boss().moveTarget, 1e-4f, "move after the sparkles");
  }
}

// The normal attacks: the cone's two draws, the seventh's perpendicular,
// then the spheres' speeds. Each sphere's pole sits 10 along its direction;
// the seventh turns the direction about the perpendicular by pi/96 before
// each sphere.
TEST_F(ExtraDrawOrder, NormalSalvoDrawsItsConeThenItsFanAxis) {
  struct Case {
    StageRoutine routine;
    int t;
    int spheres;
    int perSphere;  // rings x per ring + the pole, the pole last
    int group;
    bool fanned;
  };
  const Case cases[] = {
      {ExtraBossAttack1, 27, 2, 97, 10, false}, {ExtraBossAttack2, 13, 2, 61, 10, false},
      {ExtraBossAttack3, 27, 3, 73, 10, false}, {ExtraBossAttack4, 55, 2, 85, 11, false},
      {ExtraBossAttack5, 13, 2, 61, 11, false}, {ExtraBossAttack6, 13, 2, 85, 11, false},
      {ExtraBossAttack7, 13, 3, 61, 11, true},
  };
  FaceBossObliquely();
  for (const Case& c : cases) {
    ClearBullets();
    SeedRandom(kSeed);
    CallAt(c.routine, c.t);
    SeedRandom(kSeed);
    Vector3 v = RandomDirectionInCone(boss().forward, 0.0f, kPi / 32.0f);
    const Vector3 w = c.fanned ? RandomDirectionOnCone(v, kPi / 2.0f) : Vector3{0.0f, 0.0f, 0.0f};
    const std::vector<const Bullet*> got = BulletsOf(c.group);
    ASSERT_EQ(static_cast<std::size_t>(c.spheres * c.perSphere), got.size()) << "t " << c.t;
    for (int i = 0; i < c.spheres; ++i) {
      if (c.fanned) v = Turned(v, w, kPi / 96.0f);
      const Bullet& pole = *got[static_cast<std::size_t>(i * c.perSphere + c.perSphere - 1)];
      ExpectNear3(boss().position + v * 10.0f, pole.position, 1e-3f, "sphere " + std::to_string(i + 1));
    }
  }
}

// The first midboss card: the spheres' speeds first, then per falling bullet
// x, y, z and its speed; the move, when due, last.
TEST_F(ExtraDrawOrder, RainDrawsItsPointThenItsSpeedAfterTheSpheres) {
  struct Case {
    int t;
    int sphereDraws;
    bool moveAfter;
  };
  // t = 15: one ring of 14 and the pole; t = 120: seven rings, both poles
  // and the straight-ahead bullet; t = 59: no sphere, the move.
  const Case cases[] = {{59, 0, true}, {15, 15, false}, {120, 101, false}};
  for (const Case& c : cases) {
    ClearBullets();
    SeedRandom(kSeed);
    CallAt(ExtraMidbossAttack1, c.t);
    SeedRandom(kSeed);
    SkipDraws(c.sphereDraws);
    const std::vector<const Bullet*> rain = BulletsOf(11);
    ASSERT_EQ(2u, rain.size());
    for (const Bullet* b : rain) {
      const float x = ReplayR(300) - 150.0f;
      const float y = ReplayR(50) + 100.0f;
      const float z = ReplayR(350) - 175.0f;
      const float speed = ReplayR(16) * 0.25f + 1.0f;
      EXPECT_EQ((Vector3{x, y, z}), b->position) << "t " << c.t;
      // Away from a point 100000 above: straight down at the drawn speed.
      EXPECT_NEAR(speed, Length3(b->velocity), 1e-4f) << "t " << c.t;
      EXPECT_NEAR(-speed, b->velocity.y, 1e-4f) << "t " << c.t;
    }
    if (c.moveAfter) ExpectNear3(ReplayMoveTarget(), boss().moveTarget, 1e-4f, "move");
  }
}

// The second midboss card's set-ups: what each RD of the set-up is for, in
// order. The shells' points are the shell's vertices turned by the rotation
// that takes (1, 0, 0) to the drawn direction; the same call then turns them
// by pi/30 about their axis and puts them at the phase's first radius.
enum class Use { A, B, FlightA, FlightB, Unused, AxisA, AxisB, TurnA, TurnB };

TEST_F(ExtraDrawOrder, ShellSetUpsDrawPointsThenAxesInTheirOrder) {
  struct Case {
    int c;
    std::vector<Use> draws;
    float radius;
  };
  const Case cases[] = {
      {0, {Use::A, Use::Unused, Use::Unused, Use::AxisA}, 1.0f},
      {135, {Use::A, Use::B, Use::FlightA, Use::FlightB, Use::AxisA, Use::AxisB}, 1.0f},
      {270, {Use::A, Use::B, Use::Unused, Use::AxisA, Use::AxisB}, 1.0f},
      {360, {Use::A, Use::B, Use::Unused, Use::Unused, Use::AxisA, Use::AxisB, Use::TurnA, Use::TurnB}, 136.0f},
  };
  for (const Case& c : cases) {
    ClearBullets();
    work.records.assign(250, Vector3{0.0f, 0.0f, 0.0f});
    SeedRandom(kSeed);
    CallAt(ExtraMidbossAttack2, c.c);
    SeedRandom(kSeed);
    Vector3 drawn[9]{};
    for (Use u : c.draws) drawn[static_cast<int>(u)] = RandomDirection(1.0f);
    const auto entry = [&](int i) { return work.records[static_cast<std::size_t>(i)]; };
    const std::string at = "c " + std::to_string(c.c);
    ExpectNear3(drawn[static_cast<int>(Use::AxisA)], entry(240), 1e-5f, at + " axis A");
    if (c.c != 0) ExpectNear3(drawn[static_cast<int>(Use::AxisB)], entry(241), 1e-5f, at + " axis B");
    const auto placed = [&](int k, Use u) {
      return TransformDirection(Normalize3(TruncatedIcosahedronVertex(k)),
                                RotationBetween(Vector3{1.0f, 0.0f, 0.0f}, drawn[static_cast<int>(u)]));
    };
    for (int k : {0, 7, 19}) {
      const std::string what = at + " point " + std::to_string(k);
      ExpectNear3(Turned(placed(k, Use::A), entry(240), kPi / 30.0f) * c.radius, entry(k), 1e-3f * c.radius,
                  what + " A");
      if (c.c != 0) {
        ExpectNear3(Turned(placed(k, Use::B), entry(241), kPi / 30.0f) * c.radius, entry(60 + k), 1e-3f * c.radius,
                    what + " B");
      }
      if (c.c == 135) {
        ExpectNear3(Turned(placed(k, Use::A), drawn[static_cast<int>(Use::FlightA)], kPi / 2.0f), entry(120 + k), 1e-4f,
                    what + " flight A");
        ExpectNear3(Turned(placed(k, Use::A), drawn[static_cast<int>(Use::FlightB)], kPi / 2.0f), entry(180 + k), 1e-4f,
                    what + " flight B");
      }
    }
    if (c.c == 360) {
      // Flights 40 on come from shell B's first points, already turned.
      for (int k : {40, 59}) {
        ExpectNear3(Turned(entry(20 + k), drawn[static_cast<int>(Use::TurnA)], kPi / 36.0f), entry(120 + k), 1e-2f,
                    at + " turn A " + std::to_string(k));
        ExpectNear3(Turned(entry(20 + k), drawn[static_cast<int>(Use::TurnB)], kPi / 36.0f), entry(180 + k), 1e-2f,
                    at + " turn B " + std::to_string(k));
      }
    }
  }
}

// Card 55 at the start of a stroke: the move, then the perpendicular.
TEST_F(ExtraDrawOrder, LaserStrokeMovesThenDrawsItsPlane) {
  FaceBossObliquely();
  boss().position = Vector3{10.0f, -20.0f, -120.0f};
  SeedRandom(kSeed);
  CallAt(ExtraBossAttack10, 60);
  SeedRandom(kSeed);
  const Vector3 move = ReplayMoveTarget();
  const Vector3 across = RandomDirectionOnCone(boss().forward, kPi / 2.0f);
  ExpectNear3(move, boss().moveTarget, 1e-4f, "move");
  EXPECT_EQ(boss().position, work.records[0]);
  ExpectNear3(across, work.records[3], 1e-5f, "entry 3");
  ExpectNear3(Cross3(across, boss().forward), work.records[2], 1e-5f, "entry 2");
}

// Card 56: the copies' three moves in turn, then the lock-on's R(3); a copy's
// volley draws its cone, then its move, then the sphere's speeds.
TEST_F(ExtraDrawOrder, CopiesMoveInTurnThenTheLockOnIsDrawn) {
  actors[0].lockTarget = 1;
  SeedRandom(kSeed);
  CallAt(ExtraBossAttack11, 30);
  SeedRandom(kSeed);
  for (int k = 2; k <= 4; ++k)
    ExpectNear3(ReplayMoveTarget(), actors[k].moveTarget, 1e-4f, "copy " + std::to_string(k));
  EXPECT_EQ(static_cast<int>(ReplayR(3)) + 1, actors[0].lockTarget);

  Actor& copy = actors[2];
  copy.position = Vector3{60.0f, 10.0f, -100.0f};
  copy.forward = Normalize3(Vector3{-0.3f, 0.4f, 0.8f});
  copy.up = Normalize3(Cross3(copy.forward, Vector3{1.0f, 0.0f, 0.0f}));
  ClearBullets();
  SeedRandom(kSeed);
  CallAt(ExtraBossAttack11, 60);  // Actor 2's volley alone (60 = 3 x 20)
  SeedRandom(kSeed);
  const Vector3 d = RandomDirectionInCone(copy.forward, 0.0f, kPi / 32.0f);
  ExpectNear3(ReplayMoveTarget(), copy.moveTarget, 1e-4f, "copy move");
  const std::vector<const Bullet*> got = BulletsOf(10);
  ASSERT_EQ(49u, got.size());
  // The boss sphere's pole stands along the first axis row from the copy.
  ExpectNear3(d, Normalize3(got[48]->position - copy.position), 1e-4f, "pole");
  // Its first ring (latitude 7 pi/16, longitude pi/8) about d, second axis
  // U x d, flying outward from the copy at 3.5.
  const Vector3 across = Cross3(copy.up, d);
  const float lat = 7.0f * kPi / 16.0f;
  const float lon = kPi / 8.0f;
  const Vector3 ring =
      (d * std::sin(lat) +
       (Normalize3(across) * std::cos(lon) + Cross3(d, Normalize3(across)) * std::sin(lon)) * std::cos(lat)) *
      (10.0f * Length3(across));
  ExpectNear3(copy.position + ring, got[0]->position, 1e-3f, "first ring bullet");
  ExpectNear3(Normalize3(ring) * 3.5f, got[0]->velocity, 1e-4f, "outward from the copy");
}

// Card 57: the twelve anchor coordinates in their order (each entry's first
// random coordinate first), read back from the first wall bullets.
TEST_F(ExtraDrawOrder, ClosingWallAnchorsAndSweepAnchorsInOrder) {
  SeedRandom(kSeed);
  CallAt(ExtraBossAttack12, 90);
  SeedRandom(kSeed);
  const float y0 = ReplayR(240) - 120.0f, z0 = ReplayR(300) - 150.0f;
  const float x1 = ReplayR(240) - 120.0f, z1 = ReplayR(300) - 150.0f;
  const float y2 = ReplayR(240) - 120.0f, z2 = ReplayR(300) - 150.0f;
  const float x3 = ReplayR(240) - 120.0f, z3 = ReplayR(300) - 150.0f;
  const float x4 = ReplayR(240) - 120.0f, y4 = ReplayR(240) - 120.0f;
  const float x5 = ReplayR(240) - 120.0f, y5 = ReplayR(240) - 120.0f;
  EXPECT_EQ((Vector3{150, y0, z0}), work.records[0]);
  EXPECT_EQ((Vector3{x1, 150, z1}), work.records[1]);
  EXPECT_EQ((Vector3{-150, y2, z2}), work.records[2]);
  EXPECT_EQ((Vector3{x3, -150, z3}), work.records[3]);
  EXPECT_EQ((Vector3{x4, y4, -175}), work.records[4]);
  EXPECT_EQ((Vector3{x5, y5, 175}), work.records[5]);
  const std::vector<const Bullet*> got = BulletsOf(2);
  ASSERT_EQ(98u, got.size());
  const Vector3 want[] = {
      // v = -175 of the first loop.
      {150, y0, -175},
      {-150, y2, -175},
      {x1, 150, -175},
      {x3, -150, -175},
      // v = -150 of the second loop (after 11 x 4).
      {150, -150, z0},
      {-150, -150, z2},
      {-150, 150, z1},
      {-150, -150, z3},
      {x4, -150, -175},
      {-150, y5, 175},
  };
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(want[i], got[static_cast<std::size_t>(i < 4 ? i : 40 + i)]->position) << "bullet " << i;
  }

  // t = 300 (k = 210): the x-sweep's first anchors (y then z, entry 0 then
  // entry 2), then the boss's shot along a cone of pi/3.
  FaceBossObliquely();
  ClearBullets();
  SeedRandom(kSeed);
  CallAt(ExtraBossAttack12, 300);
  SeedRandom(kSeed);
  const float sy0 = ReplayR(240) - 120.0f, sz0 = ReplayR(180) - 90.0f;
  const float sy2 = ReplayR(240) - 120.0f, sz2 = ReplayR(180) - 90.0f;
  const Vector3 shot = RandomDirectionInCone(boss().forward, 0.0f, kPi / 3.0f);
  EXPECT_EQ((Vector3{150, sy0, sz0}), work.records[0]);
  EXPECT_EQ((Vector3{-150, sy2, sz2}), work.records[2]);
  const std::vector<const Bullet*> sweep = BulletsOf(2);
  ASSERT_EQ(26u, sweep.size());
  EXPECT_EQ((Vector3{150, -150, sz0}), sweep[0]->position);
  EXPECT_EQ((Vector3{-150, -150, sz2}), sweep[1]->position);
  const std::vector<const Bullet*> shots = BulletsOf(7);
  ASSERT_EQ(1u, shots.size());
  ExpectNear3(shot * 8.0f, shots[0]->velocity, 1e-4f, "shot along its cone");
}

// Card 58 at a new cycle: the turning axis first, then the burst's cone.
TEST_F(ExtraDrawOrder, NewCycleDrawsTheTurningAxisBeforeTheBurst) {
  const Vector3 aim = Normalize3(Vector3{0.2f, 0.3f, -0.9f});
  work.records[0] = aim;
  SeedRandom(kSeed);
  CallAt(ExtraBossAttack13, 648);
  SeedRandom(kSeed);
  const Vector3 turnAxis = RandomDirectionOnCone(aim, kPi / 2.0f);
  const Vector3 d = RandomDirectionInCone(aim, 0.0f, kPi / 9.0f);
  ExpectNear3(turnAxis, work.records[1], 1e-5f, "turning axis");
  const std::vector<const Bullet*> big = BulletsOf(5);
  ASSERT_EQ(253u, big.size());
  ExpectNear3(boss().position + d * 2.0f, big[252]->position, 1e-4f, "pole along d");
  ExpectNear3(Turned(aim, turnAxis, kPi / 6.0f), work.records[0], 1e-5f, "aim turned");
}

// Card 59: per bullet its centre's x, then y, then its speed R(8) + 2 last;
// at the start of a phase the move comes first.
TEST_F(ExtraDrawOrder, ColourBulletsDrawXThenYThenSpeed) {
  struct Want {
    int group;
    Vector3 position;
    float speed;
  };
  const auto check = [&](const std::vector<Want>& want, int t) {
    int seen[kGroupCount]{};
    for (std::size_t n = 0; n < want.size(); ++n) {
      const Want& w = want[n];
      const std::vector<const Bullet*> got = BulletsOf(w.group);
      const int i = seen[w.group]++;
      ASSERT_LT(static_cast<std::size_t>(i), got.size()) << "t " << t << " bullet " << n;
      const Bullet& b = *got[static_cast<std::size_t>(i)];
      ExpectNear3(w.position, b.position, 1e-3f, "t " + std::to_string(t) + " bullet " + std::to_string(n));
      EXPECT_NEAR(w.speed, Length3(b.velocity), 1e-4f) << "t " << t << " bullet " << n;
    }
    EXPECT_EQ(static_cast<int>(want.size()), AllLiveBullets()) << "t " << t;
  };
  // The walls: the right one at c = 150 (the move first) and c = 160, the
  // left one at c = 240 (the move first) and c = 256; seven rows of eleven
  // on the plane x = X (jiggled) at depth Z - 10 m, Z = 550 - 3 c on the
  // right and 820 - 3 c on the left.
  struct Wall {
    int t;
    bool move;
    float x;
    float z;
  };
  for (const Wall& c :
       {Wall{150, true, 150, 100}, Wall{160, false, 0, 70}, Wall{240, true, -150, 100}, Wall{256, false, 90, 52}}) {
    ClearBullets();
    boss().moveTarget = Vector3{0.0f, 300.0f, -130.0f};
    SeedRandom(kSeed);
    CallAt(ExtraBossAttack14, c.t);
    SeedRandom(kSeed);
    if (c.move) {
      ExpectNear3(ReplayMoveTarget(), boss().moveTarget, 1e-4f, "move");
    } else {
      EXPECT_EQ((Vector3{0.0f, 300.0f, -130.0f}), boss().moveTarget);
    }
    std::vector<Want> wall;
    for (int m = 0; m <= 6; ++m) {
      for (int v = -150; v <= 150; v += 30) {
        const float x = c.x + ReplayR(20) - 10.0f;
        const float y = static_cast<float>(v) + ReplayR(20) - 10.0f;
        const float speed = ReplayR(8) + 2.0f;
        wall.push_back({kColour[m], {x, y, c.z - 10.0f * static_cast<float>(m)}, speed});
      }
    }
    check(wall, c.t);
  }
  // The rings at c = 92: radius 22 about a jiggled centre at depth -40 - 2 m,
  // bullet i at angle i pi/18 turned about -z: (cos, -sin) in x and y.
  ClearBullets();
  SeedRandom(kSeed);
  CallAt(ExtraBossAttack14, 92);
  SeedRandom(kSeed);
  std::vector<Want> rings;
  for (int m = 0; m < 3; ++m) {
    for (int i = 0; i < 36; ++i) {
      const float x = ReplayR(20) - 10.0f;
      const float y = ReplayR(20) - 10.0f;
      const float speed = ReplayR(8) + 2.0f;
      const float a = static_cast<float>(i) * kPi / 18.0f;
      rings.push_back({kColour[i % 7],
                       {x + 22.0f * std::cos(a), y - 22.0f * std::sin(a), -40.0f - 2.0f * static_cast<float>(m)},
                       speed});
    }
  }
  check(rings, 92);
}

// Card 60 at c = 120: the direction across the arena, then per bullet its
// speed (base + R(100) x spread / 100) before its jitter's two draws.
TEST_F(ExtraDrawOrder, CrossSalvoDrawsItsAxisThenSpeedsBeforeJitter) {
  boss().position = Vector3{5.0f, 10.0f, -130.0f};
  SeedRandom(kSeed);
  CallAt(ExtraBossAttack15, 120);
  SeedRandom(kSeed);
  const Vector3 d = RandomDirectionOnCone(Vector3{0.0f, 0.0f, 1.0f}, kPi / 2.0f);
  EXPECT_NEAR(0.0f, d.z, 1e-5f);
  const std::vector<const Bullet*> first = BulletsOf(6);
  ASSERT_EQ(13u, first.size());
  ExpectNear3(boss().position + d * 15.0f, first[12]->position, 1e-3f, "pole along d");
  // Its first ring bullet: latitude 3 pi/8, longitude pi/6 (half a spacing),
  // from (0, 0, -1) turned about d: 15 (d sin L + cos L ((0, 0, -1) cos phi +
  // (d x (0, 0, -1)) sin phi)).
  const Vector3 in{0.0f, 0.0f, -1.0f};
  const float lat = 3.0f * kPi / 8.0f;
  const float lon = kPi / 6.0f;
  const Vector3 ring =
      (d * std::sin(lat) + (in * std::cos(lon) + Cross3(d, in) * std::sin(lon)) * std::cos(lat)) * 15.0f;
  ExpectNear3(boss().position + ring, first[0]->position, 1e-3f, "first ring bullet");
  SkipDraws(13);
  const std::vector<const Bullet*> second = BulletsOf(14);
  ASSERT_EQ(61u, second.size());
  for (int i = 0; i < 3; ++i) {
    const float speed = 4.5f + ReplayR(100) * 3.0f / 100.0f;
    const Vector3 jitter = RandomDirection(2.0f);
    const Bullet& b = *second[static_cast<std::size_t>(i)];
    EXPECT_NEAR(speed, Length3(b.velocity), 1e-4f) << i;
    ExpectNear3(Normalize3(b.position - (boss().position + jitter)) * speed, b.velocity, 1e-3f, "jittered");
  }
}

// Card 61: per emitter the length R(80) + 50 first, its point, its turning
// axis u, the perpendicular v, then its drift w; the same call drifts it once.
TEST_F(ExtraDrawOrder, EmittersDrawLengthPointAxisPerpendicularDrift) {
  SeedRandom(kSeed);
  CallAt(ExtraBossAttack16, 60);
  SeedRandom(kSeed);
  for (int e = 0; e < 4; ++e) {
    const float length = ReplayR(80) + 50.0f;
    const Vector3 point = RandomDirection(length) - Vector3{0.0f, 0.0f, 50.0f};
    const Vector3 u = RandomDirection(1.0f);
    const Vector3 v = RandomDirectionOnCone(u, kPi / 2.0f);
    const Vector3 w = RandomDirectionInCone(Vector3{0.0f, 0.0f, 2.0f}, 0.0f, kPi / 2.0f);
    const std::string what = "emitter " + std::to_string(e);
    const auto entry = [&](int i) { return work.records[static_cast<std::size_t>(4 * e + i)]; };
    ExpectNear3(point + w, entry(0), 1e-3f, what + " point");
    ExpectNear3(u, entry(1), 1e-5f, what + " u");
    ExpectNear3(v, entry(2), 1e-5f, what + " v");
    ExpectNear3(w, entry(3), 1e-5f, what + " w");
  }
}

// Card 62: the boss's own sphere's speeds come first; the jump draws its
// length, then its direction; an emitter's perpendicular is drawn at its
// start, before its sphere.
TEST_F(ExtraDrawOrder, HiddenBossJumpAndEmitterAim) {
  SeedRandom(kSeed);
  CallAt(ExtraBossAttack17, 360);
  SeedRandom(kSeed);
  SkipDraws(9);
  const float length = ReplayR(100) + 20.0f;
  const Vector3 jump = RandomDirection(length);
  ExpectNear3(jump, boss().position, 1e-4f, "jump");
  EXPECT_EQ(boss().position, boss().moveTarget);

  actors[0].position = Vector3{30.0f, -40.0f, 140.0f};
  boss().position = Vector3{0.0f, 0.0f, -130.0f};
  ClearBullets();
  SeedRandom(kSeed);
  CallAt(ExtraBossAttack17, 400);
  SeedRandom(kSeed);
  SkipDraws(9);
  const Vector3 corner{150.0f, 150.0f, 175.0f};
  const Vector3 gap = actors[0].position - corner;
  const Vector3 dir = Normalize3(gap);
  const Vector3 perp = RandomDirectionOnCone(dir, kPi / 2.0f);
  ExpectNear3(dir, work.records[1], 1e-5f, "dir");
  ExpectNear3(perp, work.records[2], 1e-5f, "perp");
  const std::vector<const Bullet*> got = BulletsOf(1);
  ASSERT_EQ(18u, got.size());
  // The emitter's sphere (the second nine) has its pole 10 along dir.
  ExpectNear3(work.records[0] + dir * 10.0f, got[17]->position, 1e-3f, "emitter pole");
  // Its first ring (latitude pi/4, longitude pi/4) about dir with perp as
  // the second axis, flying outward from the emitter at 1.
  const float q = kPi / 4.0f;
  const Vector3 ring =
      (dir * std::sin(q) + (perp * std::cos(q) + Cross3(dir, perp) * std::sin(q)) * std::cos(q)) * 10.0f;
  ExpectNear3(work.records[0] + ring, got[9]->position, 1e-3f, "emitter ring");
  ExpectNear3(ring * 0.1f, got[9]->velocity, 1e-4f, "outward from the emitter");
}

// Card 63: u, then v perpendicular to it, then the centre C; the great
// sphere's poles stand at C +- 10 u, and the first bullet of its outer ring
// at latitude 17 pi/36 from the equator, turned by half a spacing (pi/20).
TEST_F(ExtraDrawOrder, GreatSphereDrawsItsAxesThenItsCentre) {
  state->bossAttackLife[17] = 700;
  state->attackTimeLeft = 100;
  boss().life = 100.0f;  // r below 20: the first sphere at t = 60
  CallAt(ExtraBossAttack18, 0);
  SeedRandom(kSeed);
  CallAt(ExtraBossAttack18, 60);
  SeedRandom(kSeed);
  const Vector3 u = RandomDirection(1.0f);
  const Vector3 v = RandomDirectionOnCone(u, kPi / 2.0f);
  const Vector3 centre = ReplayMoveTarget();
  const std::vector<const Bullet*> got = BulletsOf(11);
  ASSERT_EQ(702u, got.size());
  ExpectNear3(centre + u * 10.0f, got[700]->position, 1e-3f, "north pole");
  ExpectNear3(centre - u * 10.0f, got[701]->position, 1e-3f, "south pole");
  // Outward from C at 4.
  ExpectNear3(Normalize3(got[0]->position - centre) * 4.0f, got[0]->velocity, 1e-3f, "outward from C");
  const Vector3 first = got[0]->position - centre;
  const float lat = 17.0f * kPi / 36.0f;
  EXPECT_NEAR(10.0f * std::sin(lat), Dot3(first, u), 1e-3f);
  EXPECT_NEAR(10.0f * std::cos(lat) * std::cos(kPi / 20.0f), Dot3(first, v), 1e-3f);
  EXPECT_NEAR(10.0f * std::cos(lat) * std::sin(kPi / 20.0f), Dot3(first, Cross3(u, v)), 1e-3f);
  EXPECT_EQ((Vector3{0.0f, 300.0f, -130.0f}), boss().moveTarget);  // the boss's own target stays
}

}  // namespace
