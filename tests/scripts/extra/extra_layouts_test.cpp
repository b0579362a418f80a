// Layouts a player sees in the Extra stage, against values worked out by
// hand: the curtains' wall points and aims, the rings' latitudes and
// longitudes, the laser's start and the spheres along it, the closing planes,
// the burst's ring about its direction, the markers' turn, the emitters'
// corners and the curtains' inward flight.
//
// A ring bullet of a sphere spawner with axis rows (a0, r1, a0), a0 and r1
// unit and at right angles, latitude L and longitude phi, sits at
// distance x (a0 sin L + cos L (r1 cos phi + (a0 x r1) sin phi)) from the
// centre: r1 turned about a0 by L, then about r1 by pi/2, then about a0 by
// phi. A boss-sphere pole (angles pi/2, pi/2) sits at distance x a0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/direction_helpers.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/extra/extra_fixture.h"
#include "scripts/stage_routines.h"

namespace {

class ExtraLayouts : public ExtraField {};

Vector3 RingPoint(Vector3 a0, Vector3 r1, float distance, float lat, float lon) {
  const Vector3 side = Cross3(a0, r1);
  return (a0 * std::sin(lat) + (r1 * std::cos(lon) + side * std::sin(lon)) * std::cos(lat)) * distance;
}

const Vector3 kX{1.0f, 0.0f, 0.0f};
const Vector3 kZ{0.0f, 0.0f, 1.0f};

// Card 54: the first points of each volley kind and where they fly (to the
// origin in group 4, at the player in group 1, both at 1.8). The swing
// depths: 175 cos(pi 22/30) = -117.0979 (t = 222), 175 cos(pi 8/30) =
// 117.0979 (c - c0 = 8), 175 cos(pi 4/30) = 159.8705.
TEST_F(ExtraLayouts, CurtainPointsAndAims) {
  actors[0].position = Vector3{20.0f, -30.0f, 140.0f};
  constexpr float w8 = 117.0979f;
  struct Case {
    int t;
    int group;
    int first;  // record index of the first listed point
    std::vector<Vector3> points;
  };
  // clang-format off
  const Case cases[] = {
      // Volley 1 at t = 0 (w = 175), iteration u = -120.
      {0, 4, 4, {{-120, 150, -175}, {150, -120, -175}, {-120, -150, 175}, {-150, -120, 175}}},
      // Volley 1 at t = 222: eight points per iteration, w = -117.0979.
      {222, 4, 0, {{-150, 150, w8}, {150, -150, w8}, {-150, -150, -w8}, {-150, -150, -w8},
                   {-150, 150, -w8}, {150, -150, -w8}, {-150, -150, w8}, {-150, -150, w8}}},
      // Volley 2 at c = 32 (p = 120), i = 1: A = 135, B = 12.
      {32, 4, 4, {{-147, 123, -175}, {123, -147, -175}, {-123, 147, 175}, {147, -123, 175}}},
      // Volley 3 at c = 48, u = -75.
      {48, 1, 4, {{-75, 150, w8}, {150, -75, w8}, {-75, -150, -w8}, {-150, -75, -w8}}},
      // Volley 4 at c = 72 (p = 120), i = 1: A = 120, B = 24.
      {72, 1, 4, {{-96, 144, -175}, {144, -96, -175}, {-144, 96, 175}, {96, -144, 175}}},
      // Volley 5 at c = 84, u = -150.
      {84, 4, 0, {{-150, 150, -159.8705f}, {-150, -150, -159.8705f}, {-150, -150, 159.8705f}, {150, -150, 159.8705f}}},
      // Volley 6 at c = 112 (p = 120), i = 1.
      {112, 4, 4, {{-147, -123, -175}, {123, 147, -175}, {147, 123, 175}, {-123, -147, 175}}},
      // Volley 7 at c = 108 after volley 5's 44, u = -90.
      {108, 4, 48, {{-90, 150, w8}, {-150, -90, w8}, {-90, -150, -w8}, {150, -90, -w8}}},
      // Volley 8 at c = 168, u = -75: each edge point at both depths.
      {168, 1, 8, {{-75, 150, w8}, {-75, 150, -w8}, {150, -75, w8}, {150, -75, -w8},
                   {-75, -150, -w8}, {-75, -150, w8}, {-150, -75, -w8}, {-150, -75, w8}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    ClearBullets();
    CallAt(ExtraBossAttack9, c.t);
    const std::vector<const Bullet*> got = BulletsOf(c.group);
    ASSERT_GE(got.size(), c.first + c.points.size()) << "t " << c.t;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      const Bullet& b = *got[c.first + i];
      const std::string what = "t " + std::to_string(c.t) + " point " + std::to_string(i);
      ExpectNear3(c.points[i], b.position, 1e-3f, what);
      const Vector3 target = c.group == 1 ? actors[0].position : Vector3{0.0f, 0.0f, 0.0f};
      ExpectNear3(Normalize3(target - c.points[i]) * 1.8f, b.velocity, 1e-4f, what + " aim");
    }
  }
}

// Card 55: the laser starts 30 from the boss along entry 3 turned by -pi/4
// about entry 2, which is (entry 3 - F) / sqrt 2 (entry 2 x entry 3 = F);
// it turns about entry 2 through the boss's point. The spheres' poles stand
// 1 from their centres (60 j along the laser) along Q9 x F9, and their ring
// bullets fly outward from the centres.
TEST_F(ExtraLayouts, LaserStartAndTheSpheresAlongIt) {
  FaceBossObliquely();
  boss().position = Vector3{10.0f, -20.0f, -120.0f};
  CallAt(ExtraBossAttack10, 60);
  const Vector3 e2 = work.records[2];
  const Vector3 e3 = work.records[3];
  const Vector3 f = boss().forward;
  const Vector3 along = (e3 - f) * (1.0f / std::sqrt(2.0f));
  const std::vector<const Bullet*> lasers = BulletsOf(9);
  ASSERT_EQ(1u, lasers.size());
  ExpectNear3(boss().position + along * 30.0f, lasers[0]->position, 1e-3f, "laser start");
  ExpectNear3(along, lasers[0]->forward, 1e-4f, "laser forward");
  ExpectNear3(boss().position, Vector3{lasers[0]->params[0], lasers[0]->params[1], lasers[0]->params[2]}, 1e-5f,
              "pivot");
  ExpectNear3(e2, Vector3{lasers[0]->params[3], lasers[0]->params[4], lasers[0]->params[5]}, 1e-6f, "turn axis");
  const Vector3 side = Cross3(e2, along);
  const std::vector<const Bullet*> spheres = BulletsOf(10);
  ASSERT_EQ(20u, spheres.size());
  for (int j = 1; j <= 5; ++j) {
    const Bullet& pole = *spheres[static_cast<std::size_t>(4 * j - 1)];
    const Vector3 centre = boss().position + along * (60.0f * static_cast<float>(j));
    ExpectNear3(centre + side, pole.position, 1e-3f, "pole " + std::to_string(j));
    // Its ring bullets fly outward from the centre at 4.
    const Bullet& ring = *spheres[static_cast<std::size_t>(4 * j - 4)];
    EXPECT_NEAR(1.0f, Length3(ring.position - centre), 1e-3f) << j;
    ExpectNear3(Normalize3(ring.position - centre) * 4.0f, ring.velocity, 1e-3f, "flight " + std::to_string(j));
  }
}

// Card 56: a copy's heavy spheres and the boss's triple point along their
// forward axes; the copy's fly outward from the copy.
TEST_F(ExtraLayouts, HeavySpheresPointAlongTheShootersForward) {
  CallAt(ExtraBossAttack11, 30);
  Actor& copy = actors[2];
  copy.position = Vector3{60.0f, 10.0f, -100.0f};
  copy.forward = Normalize3(Vector3{0.3f, 0.4f, 0.866f});
  copy.up = Normalize3(Cross3(copy.forward, kX));
  ClearBullets();
  CallAt(ExtraBossAttack11, 270);
  const std::vector<const Bullet*> heavy = BulletsOf(12);
  ASSERT_EQ(190u, heavy.size());
  ExpectNear3(copy.position + copy.forward * 10.0f, heavy[18]->position, 1e-3f, "copy pole");
  ExpectNear3(copy.forward * 2.5f, heavy[18]->velocity, 1e-4f, "copy pole flight");
  // Its first ring: latitude 3 pi/8, longitude pi/6, second axis the copy's
  // own U x F.
  const Vector3 ring = RingPoint(copy.forward, Cross3(copy.up, copy.forward), 10.0f, 3.0f * kPi / 8.0f, kPi / 6.0f);
  ExpectNear3(copy.position + ring, heavy[0]->position, 1e-3f, "copy ring");
  ExpectNear3(ring * 0.25f, heavy[0]->velocity, 1e-4f, "copy ring flight");
  FaceBossObliquely();
  ClearBullets();
  CallAt(ExtraBossAttack11, 390);
  const std::vector<const Bullet*> triple = BulletsOf(14);
  ASSERT_EQ(99u, triple.size());
  ExpectNear3(boss().position + boss().forward * 10.0f, triple[32]->position, 1e-3f, "boss pole");
  ExpectNear3(boss().forward * 2.5f, triple[32]->velocity, 1e-4f, "boss pole flight");
}

// Card 57: five clock values after the walls stand on the arena's walls the
// planes are 25 closer (s = 125) and the depth planes 29.15 (5.83 x 5) in;
// the y-sweep's first step (k = 300) stands on y = +-150 at the depths of
// entries 1 and 3; the x-sweep's sub-waves move in 5 per clock value.
TEST_F(ExtraLayouts, ClosingPlanesMoveInAndTheSweepsUseTheirAnchors) {
  CallAt(ExtraBossAttack12, 90);
  const auto a = [&](int i) { return work.records[static_cast<std::size_t>(i)]; };
  ClearBullets();
  CallAt(ExtraBossAttack12, 95);
  const std::vector<const Bullet*> got = BulletsOf(2);
  ASSERT_EQ(98u, got.size());
  const Vector3 want[] = {{125, a(0).y, -175},      {-125, a(2).y, -175},   {a(1).x, 125, -175}, {a(3).x, -125, -175},
                          {125, -150, a(0).z},      {-125, -150, a(2).z},   {-150, 125, a(1).z}, {-150, -125, a(3).z},
                          {a(4).x, -150, -145.85f}, {-150, a(5).y, 145.85f}};
  for (int i = 0; i < 10; ++i) {
    const Bullet& b = *got[static_cast<std::size_t>(i < 4 ? i : 40 + i)];
    ExpectNear3(want[i], b.position, 1e-3f, "bullet " + std::to_string(i));
    ExpectNear3(Normalize3(want[i] - boss().position) * 4.0f, b.velocity, 1e-4f, "waiting " + std::to_string(i));
  }
  ClearBullets();
  CallAt(ExtraBossAttack12, 390);
  const std::vector<const Bullet*> sweep = BulletsOf(2);
  ASSERT_EQ(26u, sweep.size());
  ExpectNear3(Vector3{-150, 150, a(1).z}, sweep[0]->position, 1e-3f, "y-sweep top");
  ExpectNear3(Vector3{-150, -150, a(3).z}, sweep[1]->position, 1e-3f, "y-sweep bottom");
  ExpectNear3(Vector3{-125, 150, a(1).z}, sweep[2]->position, 1e-3f, "y-sweep next");
  // The x-sweep at k = 225 (t = 315): sub-wave 0, begun at k = 210, is 75 in
  // from the side walls and 75 deeper than its anchors (drawn at t = 300);
  // sub-wave 1 begins on the walls at the depths entries 6 and 8 hold.
  work.records[6].z = 12.0f;
  work.records[8].z = -34.0f;
  ClearBullets();
  CallAt(ExtraBossAttack12, 300);
  ClearBullets();
  CallAt(ExtraBossAttack12, 315);
  const std::vector<const Bullet*> x = BulletsOf(2);
  ASSERT_EQ(52u, x.size());
  ExpectNear3(Vector3{75, -150, 75 + a(0).z}, x[0]->position, 1e-3f, "x-sweep 0 right");
  ExpectNear3(Vector3{-75, -150, 75 + a(2).z}, x[1]->position, 1e-3f, "x-sweep 0 left");
  ExpectNear3(Vector3{75, 150, 75 + a(0).z}, x[24]->position, 1e-3f, "x-sweep 0 top");
  ExpectNear3(Vector3{150, -150, 12}, x[26]->position, 1e-3f, "x-sweep 1 right");
  ExpectNear3(Vector3{-150, -150, -34}, x[27]->position, 1e-3f, "x-sweep 1 left");
}

// Card 58: the burst's fourteen singles ring the direction d behind the
// boss at latitude -7 pi/24 (2 sin(-7 pi/24) = -1.5867 along d), the first at
// longitude -pi/14 from e = unit(1, 1, (-d.x - d.y) / d.z); the big sphere's
// outer ring at latitude 11 pi/24, turned by pi/14.
TEST_F(ExtraLayouts, BurstRingsItsDirection) {
  const Vector3 aim = Normalize3(Vector3{0.2f, 0.3f, -0.9f});
  work.records[0] = aim;
  work.records[1] = Normalize3(Cross3(aim, kX));
  SeedRandom(77);
  CallAt(ExtraBossAttack13, 81);
  SeedRandom(77);
  const Vector3 d = RandomDirectionInCone(aim, 0.0f, kPi / 9.0f);
  const Vector3 e = Normalize3(Vector3{1.0f, 1.0f, (-d.x - d.y) / d.z});
  const std::vector<const Bullet*> singles = BulletsOf(18);
  ASSERT_EQ(14u, singles.size());
  for (int i = 0; i < 14; ++i) {
    const Vector3 off = singles[static_cast<std::size_t>(i)]->position - boss().position;
    EXPECT_NEAR(-1.5867066f, Dot3(off, d), 1e-3f) << i;
    const float lon = 2.0f * kPi * static_cast<float>(i) / 14.0f - kPi / 14.0f;
    ExpectNear3(RingPoint(d, e, 2.0f, -7.0f * kPi / 24.0f, lon), off, 1e-3f, "single " + std::to_string(i));
  }
  const std::vector<const Bullet*> big = BulletsOf(5);
  ASSERT_EQ(253u, big.size());
  ExpectNear3(RingPoint(d, e, 2.0f, 11.0f * kPi / 24.0f, kPi / 14.0f), big[0]->position - boss().position, 1e-3f,
              "big ring");
  ExpectNear3(Normalize3(big[0]->position - boss().position) * 3.0f, big[0]->velocity, 1e-4f, "outward");
}

// Card 59's large ring: radius |140 - 20 (c - 330)|, 60 at c = 340 (past
// zero), 72 bullets at i pi/36 turned about -z, each about its own jiggled
// centre at depth -40 - 3 x 10.
TEST_F(ExtraLayouts, LargeRingRadiusPassesZero) {
  constexpr int kColour[7] = {4, 1, 17, 16, 3, 15, 0};
  SeedRandom(99);
  CallAt(ExtraBossAttack14, 340);
  SeedRandom(99);
  int seen[kGroupCount]{};
  for (int i = 0; i < 72; ++i) {
    const float x = ReplayR(20) - 10.0f;
    const float y = ReplayR(20) - 10.0f;
    ReplayR(8);
    const float a = static_cast<float>(i) * kPi / 36.0f;
    const int g = kColour[i % 7];
    const std::vector<const Bullet*> got = BulletsOf(g);
    const int k = seen[g]++;
    ASSERT_LT(static_cast<std::size_t>(k), got.size());
    ExpectNear3(Vector3{x + 60.0f * std::cos(a), y - 60.0f * std::sin(a), -70.0f},
                got[static_cast<std::size_t>(k)]->position, 1e-3f, "bullet " + std::to_string(i));
  }
  EXPECT_EQ(72, AllLiveBullets());
}

// Card 60: the big salvo's axes ((0, 0, -1), (1, 0, 0)) and the small one's
// ((0, 0, -1), (-1, 0, 0)) at distance 15: the first ring bullet of the
// first sphere, latitude 3 pi/8 and longitude pi/6 or pi/5, and the pole
// 15 towards -z.
TEST_F(ExtraLayouts, SalvoSpheresFaceThePlayerSide) {
  boss().position = Vector3{5.0f, 10.0f, -130.0f};
  struct Case {
    int t;
    Vector3 ring;  // hand-worked: 15 (cos L cos phi, -+cos L sin phi, -sin L)
    int pole;
  };
  const Case cases[] = {{60, {4.971180f, -2.870113f, -13.858192f}, 12}, {200, {-4.643956f, 3.374002f, -13.858192f}, 5}};
  for (const Case& c : cases) {
    ClearBullets();
    CallAt(ExtraBossAttack15, c.t);
    const std::vector<const Bullet*> got = BulletsOf(6);
    ASSERT_EQ(static_cast<std::size_t>(c.pole + 1), got.size()) << c.t;
    ExpectNear3(boss().position + c.ring, got[0]->position, 1e-3f, "ring t " + std::to_string(c.t));
    ExpectNear3(boss().position + Vector3{0.0f, 0.0f, -15.0f}, got[static_cast<std::size_t>(c.pole)]->position, 1e-3f,
                "pole t " + std::to_string(c.t));
    ExpectNear3(Vector3{0.0f, 0.0f, -6.0f}, got[static_cast<std::size_t>(c.pole)]->velocity, 1e-4f, "pole flight");
  }
}

// Card 61: marker q of an emitter stands 10 from it at angle
// t pi/64 + q pi/2 from v about u, pointing away from the emitter; a clock
// value later it has turned by pi/64 about u.
TEST_F(ExtraLayouts, MarkersTurnAboutTheirEmittersAxis) {
  CallAt(ExtraBossAttack16, 60);
  for (int t : {61, 62}) {
    ClearBullets();
    CallAt(ExtraBossAttack16, t);
    const std::vector<const Bullet*> got = BulletsOf(8);
    ASSERT_EQ(16u, got.size());
    for (int e = 0; e < 4; ++e) {
      const Vector3 at = work.records[static_cast<std::size_t>(4 * e)];
      const Vector3 u = work.records[static_cast<std::size_t>(4 * e + 1)];
      const Vector3 v = work.records[static_cast<std::size_t>(4 * e + 2)];
      for (int q = 0; q < 4; ++q) {
        const float a = static_cast<float>(t) * kPi / 64.0f + static_cast<float>(q) * kPi / 2.0f;
        const Vector3 off = (v * std::cos(a) + Cross3(u, v) * std::sin(a)) * 10.0f;
        const Bullet& b = *got[static_cast<std::size_t>(4 * e + q)];
        const std::string what = "t " + std::to_string(t) + " e " + std::to_string(e) + " q " + std::to_string(q);
        ExpectNear3(at + off, b.position, 1e-3f, what);
        ExpectNear3(off * 0.1f, b.forward, 1e-4f, what + " forward");
        ExpectNear3(at, Vector3{b.params[0], b.params[1], b.params[2]}, 1e-5f, what + " pivot");
      }
    }
  }
}

// Card 62: each emitter starts at its corner and steps a fortieth of the way
// to the player in the same call; at s + 45 it first steps, then re-aims
// from where it now is.
TEST_F(ExtraLayouts, EmittersLeaveTheirCornersForThePlayer) {
  actors[0].position = Vector3{30.0f, -40.0f, 140.0f};
  const Vector3 corners[8] = {{150, 150, 175},  {-150, 150, 175},  {150, -150, 175},  {-150, -150, 175},
                              {150, 150, -175}, {-150, 150, -175}, {150, -150, -175}, {-150, -150, -175}};
  for (int e = 0; e < 8; ++e) {
    const int s = 400 + 35 * e;
    work.records.assign(250, Vector3{0.0f, 0.0f, 0.0f});
    CallAt(ExtraBossAttack17, s);
    const Vector3 step = (actors[0].position - corners[e]) * 0.025f;
    const auto entry = [&](int i) { return work.records[static_cast<std::size_t>(4 * e + i)]; };
    ExpectNear3(corners[e] + step, entry(0), 1e-3f, "emitter " + std::to_string(e));
    ExpectNear3(step, entry(3), 1e-4f, "step " + std::to_string(e));
    ExpectNear3(Normalize3(actors[0].position - corners[e]), entry(1), 1e-5f, "dir " + std::to_string(e));
  }
  work.records[0] = Vector3{100.0f, 100.0f, 100.0f};
  work.records[3] = Vector3{-2.0f, -2.0f, -2.0f};
  CallAt(ExtraBossAttack17, 445);
  ExpectNear3(Vector3{98.0f, 98.0f, 98.0f}, work.records[0], 1e-4f, "stepped");
  ExpectNear3(Normalize3(Vector3{-68.0f, -138.0f, 42.0f}), work.records[1], 1e-5f, "re-aimed dir");
  ExpectNear3(Vector3{-1.7f, -3.45f, 1.05f}, work.records[3], 1e-4f, "re-aimed step");
}

// Card 62's curtains: B flies along each wall's inward normal (2, then 3.5
// at the same points), C along the arena's diagonals (3 / sqrt 3 = 1.732 a
// component), A and D at the origin.
TEST_F(ExtraLayouts, CurtainsFlyInward) {
  constexpr float k = 1.7320508f;
  struct Case {
    int t;
    int group;
    int index;
    Vector3 position;
    Vector3 velocity;
  };
  const Case cases[] = {
      {1110, 1, 0, {-150, -150, 175}, {0, 0, -2}},
      {1110, 1, 1, {-150, -150, -175}, {0, 0, 2}},
      {1110, 1, 2, {-150, -150, 175}, {0, 0, -3.5f}},
      {1110, 1, 4, {-150, -110, 175}, {0, 0, -2}},
      {1110, 1, 32, {150, -150, -175}, {-2, 0, 0}},
      {1110, 1, 33, {-150, -150, -175}, {2, 0, 0}},
      {1110, 1, 34, {-150, 150, -175}, {0, -2, 0}},
      {1110, 1, 35, {-150, -150, -175}, {0, 2, 0}},
      {1110, 1, 36, {150, -150, -175}, {-3.5f, 0, 0}},
      {1260, 2, 0, {-150, -150, 175}, {-k, -k, -k}},
      {1260, 2, 1, {-150, -150, -175}, {k, k, k}},
      {1260, 2, 2, {-150, -150, 175}, {k, -k, -k}},
      {1260, 2, 7, {-150, -150, -175}, {-k, -k, k}},
      {1260, 2, 8, {-150, -100, 175}, {-k, -k, -k}},
      {1260, 2, 48, {150, -150, -175}, {-k, -k, -k}},
      {1260, 2, 49, {-150, -150, -175}, {k, k, k}},
      {1260, 2, 50, {-150, 150, -175}, {-k, -k, -k}},
      {1260, 2, 51, {-150, -150, -175}, {k, k, k}},
      {1260, 2, 52, {150, -150, -175}, {-k, -k, k}},
      {1260, 2, 54, {-150, 150, -175}, {k, -k, -k}},
      {1260, 2, 58, {-150, 150, -175}, {-k, -k, k}},
      {960, 0, 16, {150, -150, -175}, Normalize3(Vector3{-150, 150, 175}) * 3.9924738f},
      {1410, 3, 17, {-150, -150, -175}, Normalize3(Vector3{150, 150, 175}) * 4.0f},
  };
  for (const Case& c : cases) {
    ClearBullets();
    CallAt(ExtraBossAttack17, c.t);
    const std::vector<const Bullet*> got = BulletsOf(c.group);
    ASSERT_LT(static_cast<std::size_t>(c.index), got.size());
    const Bullet& b = *got[static_cast<std::size_t>(c.index)];
    const std::string what = "t " + std::to_string(c.t) + " #" + std::to_string(c.index);
    ExpectNear3(c.position, b.position, 1e-3f, what);
    ExpectNear3(c.velocity, b.velocity, 1e-4f, what + " flight");
  }
}

// Midboss card 51: the rings stand behind the boss (axis -F), the first at
// latitude 3 pi/8 and longitude pi/14 (odd ring), and on the frames with t
// mod 5 of 3 or 4 at 3 pi/8 - pi/16 and pi/14 + pi/28; the pole is 10
// behind, the straight-ahead bullet 10 in front.
TEST_F(ExtraLayouts, MidbossRingsTurnOnTwoFramesOfFive) {
  struct Case {
    int t;
    float lat;
    float lon;
  };
  const Vector3 back{0.0f, 0.0f, -1.0f};  // -F; U x F = (1, 0, 0)
  const Case cases[] = {{15, 3.0f * kPi / 8.0f, kPi / 14.0f},
                        {18, 5.0f * kPi / 16.0f, 3.0f * kPi / 28.0f},
                        {21, 3.0f * kPi / 8.0f, kPi / 14.0f},
                        {24, 5.0f * kPi / 16.0f, 3.0f * kPi / 28.0f}};
  for (const Case& c : cases) {
    ClearBullets();
    CallAt(ExtraMidbossAttack1, c.t);
    const std::vector<const Bullet*> got = BulletsOf(5);
    ASSERT_EQ(15u, got.size());
    ExpectNear3(boss().position + RingPoint(back, kX, 10.0f, c.lat, c.lon), got[0]->position, 1e-3f,
                "t " + std::to_string(c.t));
    ExpectNear3(boss().position + back * 10.0f, got[14]->position, 1e-3f, "pole t " + std::to_string(c.t));
    ExpectNear3(back * 6.5f, got[14]->velocity, 1e-4f, "pole flight");
  }
  ClearBullets();
  CallAt(ExtraMidbossAttack1, 120);
  const std::vector<const Bullet*> got = BulletsOf(5);
  ASSERT_EQ(101u, got.size());
  ExpectNear3(boss().position + kZ * 10.0f, got[100]->position, 1e-4f, "straight ahead");
  ExpectNear3(kZ * 6.5f, got[100]->velocity, 1e-4f, "straight ahead flight");
}

// Normal attack 8 at a resting player straight ahead: sphere i's first
// bullet at latitude pi/3 and longitude i pi/8 about +z, with (1, 0, 0) as
// the second axis: (5 cos(i pi/8), 5 sin(i pi/8), 8.6603), flying at 2.5 i + 3.
TEST_F(ExtraLayouts, EighthSpheresStepTheirLongitude) {
  actors[0].position = Vector3{0.0f, 0.0f, 140.0f};
  actors[0].velocity = Vector3{0.0f, 0.0f, 0.0f};
  CallAt(ExtraBossAttack8, 13);
  const std::vector<const Bullet*> got = BulletsOf(11);
  ASSERT_EQ(54u, got.size());
  for (int i = 1; i <= 6; ++i) {
    const float lon = static_cast<float>(i) * kPi / 8.0f;
    const Vector3 off{5.0f * std::cos(lon), 5.0f * std::sin(lon), 8.660254f};
    const Bullet& b = *got[static_cast<std::size_t>(9 * (i - 1))];
    ExpectNear3(boss().position + off, b.position, 1e-3f, "sphere " + std::to_string(i));
    ExpectNear3(off * (0.1f * (2.5f * static_cast<float>(i) + 3.0f)), b.velocity, 1e-3f, "flight " + std::to_string(i));
  }
}

// Spheres the boss fires along its own forward axis (axis rows F, U x F, F,
// outward from the boss): the pole 10 along F, flying along F at the
// sphere's speed, and the first ring at its latitude and longitude.
TEST_F(ExtraLayouts, BossSpheresPointAlongItsForwardAxis) {
  struct Case {
    StageRoutine routine;
    int t;
    int group;
    int first;  // record index of the first ring bullet
    int pole;   // and of the pole
    float speed;
    float lat;  // of the first ring: pi (a/2 - 1) / a
    float lon;  // its half spacing on odd rings: pi / per ring
  };
  const Case cases[] = {
      // After the single shot: (6, 6, 2).
      {ExtraBossAttack12, 270, 7, 1, 13, 8.0f, kPi / 3.0f, 0.0f},
      {ExtraBossAttack16, 90, 0, 0, 120, 4.0f, 13.0f * kPi / 28.0f, kPi / 10.0f},   // (28, 10, 12)
      {ExtraBossAttack16, 290, 0, 0, 100, 8.0f, 11.0f * kPi / 24.0f, kPi / 10.0f},  // (24, 10, 10)
      {ExtraBossAttack17, 60, 1, 0, 8, 1.0f, kPi / 4.0f, kPi / 4.0f},               // (4, 4, 2)
  };
  FaceBossObliquely();
  for (const Case& c : cases) {
    ClearBullets();
    CallAt(c.routine, c.t);
    const std::vector<const Bullet*> got = BulletsOf(c.group);
    ASSERT_EQ(static_cast<std::size_t>(c.pole + 1), got.size()) << "t " << c.t;
    const Bullet& pole = *got[static_cast<std::size_t>(c.pole)];
    const std::string what = "t " + std::to_string(c.t);
    ExpectNear3(boss().position + boss().forward * 10.0f, pole.position, 1e-3f, what);
    ExpectNear3(boss().forward * c.speed, pole.velocity, 1e-4f, what + " flight");
    const Vector3 ring = RingPoint(boss().forward, Cross3(boss().up, boss().forward), 10.0f, c.lat, c.lon);
    const Bullet& first = *got[static_cast<std::size_t>(c.first)];
    ExpectNear3(boss().position + ring, first.position, 1e-3f, what + " ring");
    ExpectNear3(ring * (0.1f * c.speed), first.velocity, 1e-4f, what + " ring flight");
  }
}

}  // namespace
