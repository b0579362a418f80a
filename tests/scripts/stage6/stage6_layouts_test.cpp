// The shapes a player sees in the stage 6 attacks, against directions and
// points worked out by hand for a boss at its place facing +z with +y up
// (its side axis U x F is then +x): the midboss's sweep about the up axis,
// the spiral fans, the sweeping eight-way bursts, the meridian offsets, the
// figure and its markers, the twisting layers and the trails' release point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage6/stage6_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using s6::kPiD;
using Stage6Layouts = Stage6Field;

std::string At(int t, int d) { return "t " + std::to_string(t) + " d " + std::to_string(d); }

// A bullet placed by angles (alpha, beta) on the axes (F0, side, 0 or F0)
// with a third angle of 0 flies along (cos a, sin a cos b, sin a sin b).
Vector3 OnFlatAxes(double alpha, double beta) {
  return Vector3{static_cast<float>(std::cos(alpha)), static_cast<float>(std::sin(alpha) * std::cos(beta)),
                 static_cast<float>(std::sin(alpha) * std::sin(beta))};
}

// A bullet placed by angles (alpha, pi / 2, spin) on the axes (F0, side,
// F0) flies along (cos a cos s, cos a sin s, sin a): alpha lifts it toward
// the front, spin turns it about the forward axis.
Vector3 Spun(double alpha, double spin) {
  return Vector3{static_cast<float>(std::cos(alpha) * std::cos(spin)),
                 static_cast<float>(std::cos(alpha) * std::sin(spin)), static_cast<float>(std::sin(alpha))};
}

Vector3 DirectionOf(const Bullet& b) { return s6::Unit(b.velocity); }

// The midboss's ring spheres point their pole along the forward axis turned
// by theta about the up axis: (sin theta, 0, cos theta). Out from -pi / 2 by
// pi / 10 every 2 frames, back from pi / 2.
TEST_F(Stage6Layouts, MidbossSweepTurnsAboutTheUpAxis) {
  struct Case {
    int t;
    int d;
    Vector3 pole;
  };
  const Case cases[] = {
      {0, 0, {-1.0f, 0.0f, 0.0f}}, {10, 2, {0.0f, 0.0f, 1.0f}},           {18, 0, {0.951057f, 0.0f, 0.309017f}},
      {30, 2, {1.0f, 0.0f, 0.0f}}, {38, 0, {0.309017f, 0.0f, 0.951057f}}, {48, 2, {-0.951057f, 0.0f, 0.309017f}},
  };
  for (const Case& k : cases) {
    state->difficulty = k.d;
    ClearBullets();
    CallAt(Stage6MidbossAttack1, k.t);
    const auto sphere = BulletsOf(8);
    const std::size_t pole = static_cast<std::size_t>((k.d + 2) * (k.d + 5));  // after the rings
    ASSERT_EQ(pole + 1, sphere.size()) << At(k.t, k.d);
    s6::ExpectNear(k.pole, DirectionOf(*sphere[pole]), 1e-5, At(k.t, k.d) + " pole");
    s6::ExpectNear(boss().position + k.pole * 10.0f, sphere[pole]->position, 1e-4, At(k.t, k.d) + " pole place");
    if (k.t == 0) {
      // The first ring bullet (latitude 3 pi / 8, longitude pi / 5) with the
      // side row (0, 0, 1) of the turned frame.
      s6::ExpectNear({-0.923880f, 0.224936f, 0.309597f}, DirectionOf(*sphere[0]), 1e-5, "first ring bullet");
    }
  }
}

// Attack 1's fans: bullet i at (i + r + 15) pi / 60 from the side toward the
// front, turned about the forward axis by sigma (c / 3) pi / 6; the meridian
// pair turned by g = sigma (c / 6) pi / 6 in latitude and longitude, the
// second by -g.
TEST_F(Stage6Layouts, AttackOneSpiralsAboutTheForwardAxis) {
  struct Case {
    int t;
    int d;
    double spin;
    double g;  // meaningful when t mod 6 = 0
  };
  const Case cases[] = {
      {3, 0, kPiD / 6.0, 0.0},
      {6, 1, 2.0 * kPiD / 6.0, kPiD / 6.0},
      {300, 3, -100.0 * kPiD / 6.0, -50.0 * kPiD / 6.0},
      {372, 2, 0.0, 0.0},
  };
  for (const Case& k : cases) {
    state->difficulty = k.d;
    ClearBullets();
    SeedRandom(s6::kSeed);
    const int r = RandomUpTo(23 - k.d);
    SeedRandom(s6::kSeed);
    CallAt(Stage6BossAttack1, k.t);
    const auto fan = BulletsOf(0);
    ASSERT_EQ(static_cast<std::size_t>(k.d + 2), fan.size()) << At(k.t, k.d);
    for (int i = 0; i <= k.d + 1; ++i) {
      const Vector3 dir = Spun((i + r + 15) * kPiD / 60.0, k.spin);
      const Bullet& b = *fan[static_cast<std::size_t>(i)];
      s6::ExpectNear(dir, DirectionOf(b), 1e-4, At(k.t, k.d) + " fan " + std::to_string(i));
      s6::ExpectNear(boss().position + dir * 5.0f, b.position, 1e-3, At(k.t, k.d) + " fan place");
    }
    if (k.t % 6 != 0) continue;
    const double a = kPiD / (2 * k.d + 2);
    s6::ExpectNear(OnFlatAxes(a + k.g, k.g), DirectionOf(*BulletsOf(5)[0]), 1e-4, At(k.t, k.d) + " meridian 5");
    s6::ExpectNear(OnFlatAxes(a - k.g, -k.g), DirectionOf(*BulletsOf(3)[0]), 1e-4, At(k.t, k.d) + " meridian 3");
  }
}

// The meridian spheres' first bullets: latitude pi / a plus the offset,
// longitude the offset. Attack 3's series rise by pi / 32 from h = 0 and
// fall from pi / 8 at h = 60, on the latitudes in the first half and on the
// meridians in the second; the figure card's pairs at pi / 2 + n pi / 12 and
// its negative; the carriers' second spheres.
TEST_F(Stage6Layouts, MeridianOffsets) {
  struct Case {
    StageRoutine routine;
    int d;
    int t;
    int group;
    int index;
    double alpha;
    double beta;
  };
  const Case cases[] = {
      {Stage6BossAttack3, 1, 40, 9, 0, kPiD / 3.0, 0.0},           // pi / 12 + pi / 4
      {Stage6BossAttack3, 1, 60, 8, 0, 5.0 * kPiD / 24.0, 0.0},    // pi / 12 + pi / 8
      {Stage6BossAttack3, 2, 125, 9, 0, kPiD / 8.0, kPiD / 32.0},  // second half
      {Stage6BossAttack3, 0, 220, 8, 0, kPiD / 8.0, -kPiD / 8.0},  // second half, h = 100
      {Stage6BossAttack6, 0, 30, 6, 0, kPiD / 5.0, kPiD / 2.0},    // a = 5, n = 0
      {Stage6BossAttack6, 0, 30, 3, 0, 3.0 * kPiD / 10.0, -kPiD / 2.0},
      {Stage6BossAttack6, 3, 50, 6, 0, kPiD / 11.0, 5.0 * kPiD / 6.0},  // a = 11, n = 4
      {Stage6BossAttack6, 3, 50, 3, 0, 3.0 * kPiD / 22.0, -5.0 * kPiD / 6.0},
      {Stage6BossAttack7, 1, 0, 2, 72, kPiD / 5.0, 0.0},             // the first pulled sphere
      {Stage6BossAttack8, 0, 0, 2, 0, kPiD / 8.0, 0.0},              // a = 8
      {Stage6BossAttack13, 1, 540, 7, 54, kPiD / 4.0, kPiD / 12.0},  // pi / 6 + pi / 12
      {Stage6BossAttack14, 0, 0, 7, 54, kPiD / 6.0 + kPiD / 32.0, -kPiD / 32.0},
  };
  for (const Case& k : cases) {
    state->difficulty = k.d;
    ClearBullets();
    CallAt(k.routine, k.t);
    const auto bullets = BulletsOf(k.group);
    ASSERT_LT(static_cast<std::size_t>(k.index), bullets.size()) << At(k.t, k.d);
    const Bullet& b = *bullets[static_cast<std::size_t>(k.index)];
    const std::string what = At(k.t, k.d) + " group " + std::to_string(k.group);
    s6::ExpectNear(OnFlatAxes(k.alpha, k.beta), DirectionOf(b), 1e-4, what);
    s6::ExpectNear(boss().position + OnFlatAxes(k.alpha, k.beta) * 10.0f, b.position, 1e-3, At(k.t, k.d) + " place");
  }
}

// The eight-way bursts: F1 is the forward axis turned by phi about the up
// axis, (sin phi, 0, cos phi); shot j flies along F1 turned by 4 - j pi / 8
// about U x F1, which gives (sin phi cos psi, -sin psi, cos phi cos psi).
// Attack 2's rings are laid on each shot's axes (the pole of the first ring
// along shot 0), card 12's on F1's.
TEST_F(Stage6Layouts, EightWayBurstsSweepAcrossTheFront) {
  struct Case {
    StageRoutine routine;
    int d;
    int t;
    double phi;
    int ringPole;     // the first large ring's pole in group 4
    bool ringOnShot;  // that ring is laid on shot 0's axes, else on F1's
  };
  const Case cases[] = {
      {Stage6BossAttack2, 2, 152, 3.0 * kPiD / 8.0, 12, true},             // s = -5: -5 pi / 8 + pi
      {Stage6BossAttack2, 2, 252, 13.0 * kPiD / 8.0, 12, true},            // s = 5
      {Stage6BossAttack2, 1, 288, 7.0 * kPiD / 8.0, 8, true},              // s = -1, c >= 200
      {Stage6BossAttack12, 2, 64, 46.0 * kPiD / 25.0 + kPiD, 8, false},    // s = 110 - 64
      {Stage6BossAttack12, 3, 156, -34.0 * kPiD / 25.0 + kPiD, 8, false},  // s = 156 - 190
  };
  for (const Case& k : cases) {
    state->difficulty = k.d;
    ClearBullets();
    CallAt(k.routine, k.t);
    const auto shots = BulletsOf(5);
    ASSERT_EQ(8u, shots.size()) << At(k.t, k.d);
    const float speed = 9.0f + 0.4f * static_cast<float>(k.d);
    for (int j = 0; j < 8; ++j) {
      const double psi = 4.0 - j * kPiD / 8.0;
      const Vector3 dir{static_cast<float>(std::sin(k.phi) * std::cos(psi)), static_cast<float>(-std::sin(psi)),
                        static_cast<float>(std::cos(k.phi) * std::cos(psi))};
      const Bullet& b = *shots[static_cast<std::size_t>(j)];
      s6::ExpectNear(boss().position + dir, b.position, 1e-4, At(k.t, k.d) + " shot " + std::to_string(j));
      s6::ExpectNear(dir * speed, b.velocity, 1e-3, At(k.t, k.d) + " shot velocity");
    }
    const Vector3 f1{static_cast<float>(std::sin(k.phi)), 0.0f, static_cast<float>(std::cos(k.phi))};
    const Vector3 shot0{static_cast<float>(std::sin(k.phi) * std::cos(4.0)), static_cast<float>(-std::sin(4.0)),
                        static_cast<float>(std::cos(k.phi) * std::cos(4.0))};
    const auto rings = BulletsOf(4);
    ASSERT_LT(static_cast<std::size_t>(k.ringPole), rings.size());
    s6::ExpectNear(boss().position + (k.ringOnShot ? shot0 : f1) * 10.0f,
                   rings[static_cast<std::size_t>(k.ringPole)]->position, 1e-3, At(k.t, k.d) + " ring pole");
  }
}

// The figure, laid out at c = 30 around a boss at P: pt(R, a, g) is
// R (cos a cos g, cos a sin g, sin a) from P. The markers point from p toward q.
TEST_F(Stage6Layouts, FigurePointsAndMarkers) {
  const Vector3 p{20.0f, -10.0f, -120.0f};
  boss().position = p;
  CallAt(Stage6BossAttack5, 30);
  const auto& w = work.records;
  struct Point {
    int entry;
    Vector3 at;  // from P
  };
  const Point points[] = {
      {0, {39.881912f, -3.928025f, 91.618796f}},       // pt(100, 2 pi / 5 - pi / 32, -pi / 32)
      {4, {79.763824f, -7.856051f, 183.237591f}},      // its double
      {8, {92.705098f, 0.0f, 285.316955f}},            // pt(300, 2 pi / 5, 0)
      {62, {152.711088f, 88.167788f, 242.705098f}},    // pt(300, 3 pi / 10, pi / 6)
      {107, {152.711088f, -88.167788f, 242.705098f}},  // pt(300, 3 pi / 10, 11 pi / 6)
      {163, {9.754516f, 16.895317f, 98.078528f}},      // C(1) = pt(100, 7 pi / 16, pi / 3)
      {169, {19.509032f, 33.790635f, 196.157056f}},    // D(1)
      {198, {0.0f, 0.0f, 300.0f}},
      {199, {0.0f, 0.0f, 0.0f}},
  };
  for (const Point& q : points) {
    s6::ExpectNear(p + q.at, w[static_cast<std::size_t>(q.entry)], 2e-3, std::to_string(q.entry));
  }

  CallAt(Stage6BossAttack5, 45);
  const auto rays = BulletsOf(10);
  ASSERT_EQ(66u, rays.size());
  s6::ExpectNear(p, rays[60]->position, 1e-3, "ray to C(0) starts at the centre");
  s6::ExpectNear({0.195090f, 0.0f, 0.980785f}, DirectionOf(*rays[60]), 1e-5, "ray to C(0)");
  ClearBullets();
  CallAt(Stage6BossAttack5, 60);
  const auto chords = BulletsOf(10);
  s6::ExpectNear(p + points[0].at, chords[0]->position, 2e-3, "chord from G(0, 0, 0)");
  s6::ExpectNear({0.026646f, 0.078098f, 0.996590f}, DirectionOf(*chords[0]), 1e-4, "chord to G(0, 0, 7)");
  ClearBullets();
  SeedRandom(s6::kSeed);
  RandomUpTo(100);  // the first burst bullet's speed (its spread is 0)
  const int jitterI = RandomUpTo(1000);
  const int jitterJ = RandomUpTo(1000);
  SeedRandom(s6::kSeed);
  CallAt(Stage6BossAttack5, 75);
  const auto stars = BulletsOf(6);
  ASSERT_EQ(66u, stars.size());
  // The lines that wrap round the groups: for j = 0 the fourth starts at
  // G(1, 5, 7), entry 106; for j = 5 the seventh at G(2, 0, 6), entry 114.
  s6::ExpectNear(w[106], stars[3]->position, 1e-3, "j = 0, G(1, j - 1, 7)");
  s6::ExpectNear(w[114], stars[5 * 11 + 6]->position, 1e-3, "j = 5, G(2, j + 1, 6)");
  // The bursts fly outward from their own point: the first bullet of the
  // sphere at entry 0 sits 10 along the side axis from it and leaves
  // along (10, 0, 0) minus its jitter of length 3.
  const auto bursts = BulletsOf(3);
  ASSERT_EQ(144u * 4u, bursts.size());
  const Vector3 side{10.0f, 0.0f, 0.0f};
  s6::ExpectNear(w[0] + side, bursts[0]->position, 1e-3, "first burst bullet");
  s6::ExpectNear(s6::Unit(side - s6::Direction(jitterI, jitterJ, 3.0)) * 2.5f, bursts[0]->velocity, 1e-4,
                 "first burst bullet leaves its point");
  s6::ExpectNear({-0.377200f, 0.037151f, 0.925386f}, DirectionOf(*stars[0]), 1e-4, "G(0, 0, 6) toward A");
  // The sixth line of j = 5 wraps: G(0, 0, 4) toward G(1, 5, 8).
  s6::ExpectNear(p + points[1].at, stars[60]->position, 2e-3, "wrapped line start");
  s6::ExpectNear({0.589596f, -0.649119f, 0.480646f}, DirectionOf(*stars[60]), 1e-4, "wrapped line");
}

// Card 7's layers: bullet (i, k) at angles ((i mod 2) pi / 12 + k pi / 6,
// pi / 2, i pi / 6 + (t mod 200) pi / 120), gaining F0 / 10 per tick; the
// pulled spheres swing by 0, 2 pi / 3 and 4 pi / 3.
TEST_F(Stage6Layouts, PullCardLayersTwist) {
  struct Case {
    int t;
    int i;
    int k;
    double alpha;
    double spin;
  };
  const Case cases[] = {
      {120, 1, 0, kPiD / 12.0, 7.0 * kPiD / 6.0},  // pi / 6 + pi
      {240, 0, 1, kPiD / 6.0, kPiD / 3.0},         // t mod 200 = 40
      {15, 5, 11, kPiD / 12.0 + 11.0 * kPiD / 6.0, 5.0 * kPiD / 6.0 + kPiD / 8.0},
  };
  for (const Case& k : cases) {
    ClearBullets();
    CallAt(Stage6BossAttack7, k.t);
    const auto bullets = BulletsOf(2);
    ASSERT_EQ(72u + 3u * 35u, bullets.size()) << k.t;
    const Bullet& b = *bullets[static_cast<std::size_t>(12 * k.i + k.k)];
    const Vector3 dir = Spun(k.alpha, k.spin);
    s6::ExpectNear(dir * 2.0f, b.velocity, 1e-4, "layer t " + std::to_string(k.t));
    s6::ExpectNear(boss().position + dir * 20.0f, b.position, 1e-3, "layer place");
    s6::ExpectNear({0.0f, 0.0f, 0.1f}, Vector3{b.params[0], b.params[1], b.params[2]}, 1e-7, "layer gain");
    for (int n = 0; n < 3; ++n) {
      EXPECT_NEAR(2.0 * n * kPiD / 3.0, bullets[static_cast<std::size_t>(72 + 35 * n)]->params[0], 1e-5) << n;
    }
  }
}

// Trails fly from the release point T = W turned by theta about A, through
// their carrier; W = (0, 0, -300) and A = +x give T = (0, 300 sin, -300 cos).
// p0 is what is left of the period; p2 the base or the distance factor of a
// carrier 22500 (squared) from W: "A" half 30 + 225 / 30, "B" half 225 / 50 + 40.
TEST_F(Stage6Layouts, TrailsLeaveFromTheSwungReleasePoint) {
  struct Case {
    StageRoutine routine;
    int carrierGroup;
    int t;
    double theta;
    float p0;
    float p2;
  };
  const Case cases[] = {
      {Stage6BossAttack9, 8, 19, kPiD / 10.0 + 0.25, 81.0f, 40.0f},  // plus record 197's x
      {Stage6BossAttack9, 8, 59, kPiD / 2.0 + 0.25, 41.0f, 40.0f},
      {Stage6BossAttack9, 8, 119, kPiD / 10.0 + 0.25, 81.0f, 37.5f},  // "A" half from t = 101
      {Stage6BossAttack9, 8, 219, kPiD / 10.0 + 0.25, 81.0f, 44.5f},  // "B" half
      {Stage6BossAttack10, 7, 35, kPiD / 4.0, 25.0f, 60.0f},          // t mod 120 = 35
      {Stage6BossAttack10, 7, 119, 11.0 * kPiD / 12.0, 1.0f, 60.0f},
      {Stage6BossAttack13, 7, 229, 10.0 * kPiD / 12.0, 11.0f, 37.5f},  // c = 109, "A" half
      {Stage6BossAttack13, 7, 359, 11.0 * kPiD / 12.0, 1.0f, 44.5f},   // c = 119, "B" half
      {Stage6BossAttack14, 7, 119, 11.0 * kPiD / 12.0, 81.0f, 37.5f},
  };
  const Vector3 carrier{150.0f, 0.0f, -300.0f};
  for (const Case& k : cases) {
    ClearBullets();
    Bullet& c = boss().groupBullets[k.carrierGroup][3];
    c.age = 1.0f;
    c.lifeLimit = 10000.0f;
    c.position = carrier;
    dirty = true;
    work.records[199] = Vector3{0.0f, 0.0f, -300.0f};
    work.records[198] = Vector3{1.0f, 0.0f, 0.0f};
    work.records[197].x = 0.25f;
    EXPECT_EQ(0u, CallAt(k.routine, k.t)) << k.t;
    const auto trails = BulletsOf(1);
    ASSERT_EQ(1u, trails.size()) << k.t;
    const Vector3 release{0.0f, static_cast<float>(300.0 * std::sin(k.theta)),
                          static_cast<float>(-300.0 * std::cos(k.theta))};
    const std::string what = "t " + std::to_string(k.t);
    s6::ExpectNear(carrier, trails[0]->position, 1e-3, what + " place");
    s6::ExpectNear(s6::Unit(carrier - release) * 0.1f, trails[0]->velocity, 1e-5, what + " direction");
    EXPECT_EQ(k.p0, trails[0]->params[0]) << what;
    EXPECT_FLOAT_EQ(k.p2, trails[0]->params[2]) << what;
  }
}

}  // namespace
