// What a player of stage index 4 sees of one volley, worked out by hand from
// the routines' rules: the order of every routine's random draws (the
// generator replayed draw by draw, each draw named for what it decides), the
// speed and life limit of one bullet of each volley kind, and the layouts of
// the patterns whose shape shows (fan and arc sweeps, the tilting circle, the
// turning meridians, the tilted sets).
//
// Hand rules used below (the bullets' own rules, not the routines'):
// - RandomDirection(len) from draws i, j: len (cos a cos b, sin a cos b, sin b)
//   with a = i 2pi / 1000, b = j 2pi / 1000; BossMoveTarget(1) is the home
//   point (0, 0, -130) plus RandomDirection(30) with x and y scaled by 4.
// - A ring bullet of latitude L and longitude phi, laid about axis rows
//   (F, R, F) at distance r from the centre C, sits at
//   C + r (cos L cos phi R + cos L sin phi (F x R) + sin L F); the pole at
//   C + r F. The first ring is i = a / 2 - 1, its latitude pi i / a + the
//   latitude offset, its first longitude pi (i mod 2) / count + the longitude
//   offset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "objects/bullet_motions.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/draw_replay.h"
#include "scripts/stage5/stage5_fixture.h"
#include "scripts/stage_routines.h"

namespace {

constexpr float kPiF = 3.14159265358979f;
constexpr float kDeg = kPiF / 180.0f;

using Stage5Volleys = Stage5Field;

float Speed(const Bullet& b) { return Length3(b.velocity); }

Vector3 DirectionFromDraws(int i, int j, float length) {
  return draw_replay::ToFloat(draw_replay::DirectionFromDraws(i, j, length));
}

Vector3 MoveTargetFromDraws(int i, int j) { return draw_replay::ToFloat(draw_replay::MoveTargetFromDraws(i, j)); }

Vector3 RingPoint(Vector3 f, Vector3 r, float distance, float latitude, float longitude) {
  return (r * (std::cos(latitude) * std::cos(longitude)) + Cross3(f, r) * (std::cos(latitude) * std::sin(longitude)) +
          f * std::sin(latitude)) *
         distance;
}

// The generator's sequence from `seed`, replayed on a copy of its own: each
// draw taken as RandomUpTo(max) with the max the routine uses for it, while
// the generator itself is left as it was (unlike draw_replay::Replay, which
// draws from the generator itself, so these tests can take the draws
// before or while the routine draws from the same seed).
struct Draws {
  explicit Draws(int seed) {
    const RandomSnapshot keep = SaveRandomState();
    SeedRandom(seed);
    own = SaveRandomState();
    RestoreRandomState(keep);
  }
  int Next(int max) {
    const RandomSnapshot keep = SaveRandomState();
    RestoreRandomState(own);
    const int value = RandomUpTo(max);
    own = SaveRandomState();
    RestoreRandomState(keep);
    return value;
  }
  RandomSnapshot own{};
};

// Where the boss moves comes first in every routine that moves and then
// fires: the move target is made of the frame's first two draws.
TEST_F(Stage5Volleys, MovesDrawBeforeTheVolleysOfTheirFrame) {
  struct Case {
    StageRoutine routine;
    int d;
    int t;
    const char* what;
  };
  const Case cases[] = {
      {Stage5MidbossAttack1, 1, 50, "midboss fans: move, last fan, arcs"},
      {Stage5BossAttack1, 1, 0, "rings: sound, move, ring, servants"},
      {Stage5BossAttack2, 2, 30, "rings of the second attack"},
      {Stage5BossAttack3, 3, 40, "meridians: move, then the sphere"},
      {Stage5BossAttack4, 1, 150, "time stop: move, then the closing sphere"},
      {Stage5BossAttack8, 0, 30, "short stop"},
  };
  for (const Case& c : cases) {
    state->difficulty = c.d;
    ClearBullets();
    for (int i = 2; i < kActorCount; ++i) actors[static_cast<std::size_t>(i)].life = 0.0f;
    Draws replay(777);
    const int i = replay.Next(1000);
    const int j = replay.Next(1000);
    SeedRandom(777);
    const std::uint64_t draws = CallAt(c.routine, c.t);
    EXPECT_GT(draws, 1u) << c.what;
    ExpectNear3(MoveTargetFromDraws(i, j), boss().moveTarget, 1e-3f, c.what);
  }
}

// The charge-up: for each sprite from 5 to 19, its size R(20) + 10 first,
// then its place, the boss's position + RandomDirection(300).
TEST_F(Stage5Volleys, ChargeUpDrawsEachSpritesSizeThenItsPlace) {
  boss().position = Vector3{10.0f, -20.0f, -130.0f};
  for (StageRoutine routine : {Stage5BossAttack4, Stage5BossAttack5, Stage5BossAttack6, Stage5BossAttack7}) {
    Draws replay(91);
    SeedRandom(91);
    EXPECT_EQ(45u, CallAt(routine, 240));
    for (int s = 5; s <= 19; ++s) {
      const int size = replay.Next(20) + 10;
      const int i = replay.Next(1000);
      const int j = replay.Next(1000);
      EXPECT_EQ(size, sprites[s].size) << s;
      ExpectNear3(boss().position + DirectionFromDraws(i, j, 300.0f), sprites[s].position, 2e-3f, "sprite");
    }
  }
}

// The spheres of the time stop. A closing sphere with the random turn draws
// the cone's tilt and twist, then the longitude offset, then the latitude
// offset (each (R(100) - 50) pi / 600), then one speed per bullet; a far
// sphere the same without the stop's move. The centre Q lies at the drawn
// tilt from its axis (D - 30 h unit(D) for a closing sphere, 30 (c / 10) -
// 270 along unit(B - P) for a far one); the first ring bullet sits at the
// drawn offsets; closing bullets head for the player, far ones away from Q.
TEST_F(Stage5Volleys, TimeStopSpheresDrawConeThenLongitudeThenLatitude) {
  struct Case {
    StageRoutine routine;
    int d;
    int t;
    int leading;  // draws before the sphere's (the stop's move)
    bool closing;
    bool turn;
    int h;  // closing: the sphere's step toward the player
    int a;
    int perRing;
    int rings;
    float speed;
  };
  const Case cases[] = {
      {Stage5BossAttack4, 1, 150, 2, true, true, 1, 6, 6, 2, 6.0f},
      {Stage5BossAttack4, 1, 155, 0, false, true, 0, 18, 12, 6, 5.5f},
      {Stage5BossAttack6, 0, 160, 0, true, true, 2, 6, 6, 3, 5.0f},
      {Stage5BossAttack6, 0, 165, 0, false, true, 0, 16, 10, 5, 5.0f},
      {Stage5BossAttack5, 2, 150, 2, true, false, 2, 4, 4, 2, 5.0f},
      {Stage5BossAttack7, 3, 160, 0, true, false, 2, 6, 6, 3, 6.0f},
  };
  const Vector3 b{10.0f, -20.0f, -130.0f};
  const Vector3 p{30.0f, 40.0f, 150.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    state->difficulty = c.d;
    ClearBullets();
    boss().position = b;
    actors[0].position = p;
    Draws replay(2024);
    for (int k = 0; k < c.leading; ++k) replay.Next(1000);
    float tilt = 0.0f;
    float longitude = 0.0f;
    float latitude = 0.0f;
    if (c.turn) {
      tilt = (kPiF / 6.0f) * static_cast<float>(replay.Next(1000)) / 1000.0f;
      replay.Next(1000);  // the twist
      longitude = static_cast<float>(replay.Next(100) - 50) * kPiF / 600.0f;
      latitude = static_cast<float>(replay.Next(100) - 50) * kPiF / 600.0f;
    }
    SeedRandom(2024);
    CallAt(c.routine, c.t);
    const std::vector<const Bullet*> got = BulletsOf(0);
    ASSERT_FALSE(got.empty());
    const float distance = c.closing ? 150.0f : 300.0f;
    // The player's axes (Fp, Fp x Up, Fp) for the closing sphere, the boss's
    // (F, U x F, F) for the far one; both face +z, up +y here.
    const Vector3 f{0.0f, 0.0f, 1.0f};
    const Vector3 r = c.closing ? Vector3{-1.0f, 0.0f, 0.0f} : Vector3{1.0f, 0.0f, 0.0f};
    // The pole follows the rings (one pole: a - 1 is above the rings here).
    const std::size_t pole = static_cast<std::size_t>(c.rings * c.perRing);
    ASSERT_GT(got.size(), pole);
    const Vector3 centre = got[pole]->position - f * distance;
    const Vector3 d = p - b;
    const float dl = std::sqrt(Dot3(d, d));
    const Vector3 axis = c.closing ? d - d * (30.0f * static_cast<float>(c.h) / dl)
                                   : (b - p) * ((30.0f * static_cast<float>(c.t % 240 / 10) - 270.0f) / dl);
    const Vector3 q = centre - b;
    EXPECT_NEAR(std::sqrt(Dot3(axis, axis)), std::sqrt(Dot3(q, q)), 2e-2f);
    const float cosTilt = Dot3(q, axis) / std::sqrt(Dot3(q, q) * Dot3(axis, axis));
    EXPECT_NEAR(tilt, std::acos(std::fmin(1.0f, cosTilt)), 3e-3f);
    const int i = c.a / 2 - 1;
    const float l = kPiF * static_cast<float>(i) / static_cast<float>(c.a) + latitude;
    const float phi = kPiF * static_cast<float>(i % 2) / static_cast<float>(c.perRing) + longitude;
    const Bullet& first = *got[0];
    ExpectNear3(centre + RingPoint(f, r, distance, l, phi), first.position, 2e-2f, "first ring bullet");
    const Vector3 heading = c.closing ? p - first.position : first.position - centre;
    EXPECT_NEAR(1.0f, Dot3(Normalize3(heading), Normalize3(first.velocity)), 1e-5f);
    EXPECT_NEAR(c.speed, Speed(first), 1e-4f);
  }
}

// The bursts with a jitter: per bullet its speed (base + R(100) spread / 100),
// then the jitter's two draws; the release bursts of the second bar's second
// card first draw their centre, B + RandomDirection(80), and the stop's end
// moves the boss with the two draws after the last burst.
TEST_F(Stage5Volleys, JitteredBurstsDrawSpeedThenJitterPerBullet) {
  struct Case {
    StageRoutine routine;
    int d;
    int t;
    int group;
    int bursts;     // spheres of the frame drawn from here
    bool centred;   // each sphere first draws its centre
    int perSphere;  // bullets
    int a;
    int perRing;
    float distance;
    float base;
    float baseStep;  // from one sphere of the frame to the next
    float spread;
    float jitter;
  };
  const Case cases[] = {
      {Stage5BossAttack4, 1, 130, 3, 2, false, 6 * 12 + 1, 12, 12, 15.0f, 5.5f, -2.0f, 4.0f, 5.0f},
      {Stage5BossAttack5, 2, 130, 7, 1, false, 5 * 10 + 1, 10, 10, 15.0f, 4.8f, 0.0f, 4.0f, 5.0f},
      {Stage5BossAttack7, 2, 239, 8, 8, true, 2 * 6 + 1, 6, 6, 15.0f, 5.6f, 0.0f, 7.0f, 10.0f},
  };
  const Vector3 b{10.0f, -20.0f, -130.0f};
  const Vector3 f{0.0f, 0.0f, 1.0f};
  const Vector3 r{1.0f, 0.0f, 0.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    state->difficulty = c.d;
    ClearBullets();
    boss().position = b;
    state->freeze = c.centred ? 1 : 0;  // the release bursts come at the stop's last frame
    Draws replay(55);
    SeedRandom(55);
    CallAt(c.routine, c.t);
    const std::vector<const Bullet*> got = BulletsOf(c.group);
    ASSERT_EQ(static_cast<std::size_t>(c.bursts * c.perSphere), got.size());
    const int i = c.a / 2 - 1;
    const float l = kPiF * static_cast<float>(i) / static_cast<float>(c.a);
    const float phi = kPiF * static_cast<float>(i % 2) / static_cast<float>(c.perRing);
    for (int s = 0; s < c.bursts; ++s) {
      Vector3 centre = b;
      if (c.centred) {
        const int u = replay.Next(1000);
        const int v = replay.Next(1000);
        centre = b + DirectionFromDraws(u, v, 80.0f);
      }
      for (int k = 0; k < c.perSphere; ++k) {
        const float base = c.base + c.baseStep * static_cast<float>(s);
        const float speed = base + static_cast<float>(replay.Next(100)) * c.spread / 100.0f;
        const int u = replay.Next(1000);
        const int v = replay.Next(1000);
        if (k != 0 || (s != 0 && s != c.bursts - 1)) continue;
        const Bullet& first = *got[static_cast<std::size_t>(s * c.perSphere)];
        const Vector3 at = centre + RingPoint(f, r, c.distance, l, phi);
        ExpectNear3(at, first.position, 2e-3f, "first bullet");
        EXPECT_NEAR(speed, Speed(first), 1e-4f) << "sphere " << s;
        // Outward from the sphere's centre moved by the jitter.
        const Vector3 away = at - (centre + DirectionFromDraws(u, v, c.jitter));
        EXPECT_NEAR(1.0f, Dot3(Normalize3(away), Normalize3(first.velocity)), 1e-5f) << "sphere " << s;
      }
    }
    if (c.centred) {
      const int u = replay.Next(1000);
      const int v = replay.Next(1000);
      ExpectNear3(MoveTargetFromDraws(u, v), boss().moveTarget, 1e-3f, "the release's move");
      EXPECT_EQ(0, state->freeze);
    }
  }
}

// The conversions: index by index, each live source bullet draws R(3) and,
// on 0, its new direction (two draws); where a card converts two groups, the
// second group's bullet of an index comes after the first group's.
TEST_F(Stage5Volleys, ConversionsDrawIndexByIndexFirstGroupFirst) {
  struct Case {
    StageRoutine routine;
    int d;
    int t;
    int from[2];
    int to[2];  // -1: one group only
    float speed;
  };
  const Case cases[] = {
      {Stage5BossAttack6, 1, 205, {0, -1}, {1, -1}, 6.0f},
      {Stage5BossAttack7, 2, 210, {0, 8}, {1, 2}, 5.0f},
      {Stage5BossAttack8, 0, 35, {0, 2}, {1, 5}, 5.0f},
      {Stage5BossAttack9, 3, 180, {0, 2}, {1, 5}, 8.0f},
  };
  constexpr int kLive = 24;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    state->difficulty = c.d;
    ClearBullets();
    for (int g = 0; g < 2; ++g) {
      if (c.from[g] < 0) continue;
      for (int i = 0; i < kLive; ++i) {
        Bullet& src = boss().groupBullets[c.from[g]][i];
        src.age = 5.0f;
        src.lifeLimit = 10000.0f;
        src.position = Vector3{static_cast<float>(i), static_cast<float>(10 * g), -100.0f};
      }
    }
    dirty = true;
    Draws replay(303);
    SeedRandom(303);
    const std::uint64_t draws = CallAt(c.routine, c.t);
    std::uint64_t want = 0;
    int converted = 0;
    for (int i = 0; i < kLive; ++i) {
      for (int g = 0; g < 2; ++g) {
        if (c.from[g] < 0) continue;
        const Bullet& src = boss().groupBullets[c.from[g]][i];
        const Bullet& dst = boss().groupBullets[c.to[g]][i];
        ++want;
        if (replay.Next(3) != 0) {
          EXPECT_TRUE(IsBulletLive(src)) << "group " << c.from[g] << " index " << i;
          EXPECT_FALSE(IsBulletLive(dst)) << "group " << c.to[g] << " index " << i;
          continue;
        }
        want += 2;
        ++converted;
        const int u = replay.Next(1000);
        const int v = replay.Next(1000);
        EXPECT_FALSE(IsBulletLive(src)) << "group " << c.from[g] << " index " << i;
        ASSERT_TRUE(IsBulletLive(dst)) << "group " << c.to[g] << " index " << i;
        ExpectNear3(DirectionFromDraws(u, v, c.speed), dst.velocity, 1e-3f, "converted velocity");
        ExpectNear3(Vector3{static_cast<float>(i), static_cast<float>(10 * g), -100.0f}, dst.position, 0.0f,
                    "converted position");
      }
    }
    EXPECT_EQ(want, draws);
    EXPECT_GT(converted, 2);
  }
}

// Speed and life limit of the first and the last bullet a volley lays into
// its group on an empty field, from each step's speed rule (bullets of a
// positive lifetime have no age limit: 10000; the flash lives 6 ticks).
TEST_F(Stage5Volleys, FirstAndLastBulletSpeedsAndLifeLimitsPerVolleyKind) {
  struct Case {
    StageRoutine routine;
    int d;
    int t;
    int group;
    float first;
    float last;
    float lifeLimit;
    const char* what;
  };
  const Case cases[] = {
      {Stage5MidbossAttack1, 0, 14, 0, 6.0f, 6.0f, 10000, "fan: d + 6"},
      {Stage5MidbossAttack1, 3, 14, 0, 9.0f, 9.0f, 10000, "fan: d + 6"},
      {Stage5MidbossAttack1, 0, 51, 10, 3.0f, 3.0f, 10000, "arcs: 0.5 d + 3 + 1.2 u"},
      {Stage5MidbossAttack1, 3, 51, 10, 4.5f, 8.1f, 10000, "arcs: 0.5 d + 3 + 1.2 u"},
      {Stage5MidbossAttack1, 2, 133, 10, 4.0f, 6.4f, 10000, "second arcs"},
      {Stage5MidbossAttack2, 1, 12, 10, 7.6f, 7.6f, 10000, "burst: 5 + d + 0.8 (h / 6)"},
      {Stage5MidbossAttack2, 0, 28, 10, 8.2f, 8.2f, 10000, "burst: 5 + d + 0.8 (h / 6)"},
      {Stage5MidbossAttack2, 2, 40, 0, 7.0f, 9.0f, 10000, "volley: d + 5 + n, n = 0, 2"},
      {Stage5MidbossAttack3, 2, 12, 10, 7.6f, 7.6f, 10000, "burst: 4 + d + 0.8 (h / 6)"},
      {Stage5MidbossAttack3, 3, 48, 0, 7.0f, 10.0f, 10000, "volley: d + 4 + n, n = 0 to 3"},
      {Stage5BossAttack1, 0, 30, 0, 6.0f, 6.0f, 10000, "ring table"},
      {Stage5BossAttack1, 1, 30, 0, 6.5f, 6.5f, 10000, "ring table"},
      {Stage5BossAttack2, 2, 60, 0, 7.0f, 7.0f, 10000, "ring table"},
      {Stage5BossAttack2, 3, 90, 0, 7.5f, 7.5f, 10000, "ring table"},
      {Stage5BossAttack1, 2, 124, 2, 5.0f, 6.0f, 10000, "circles: 0.5 d + 4 + n"},
      {Stage5BossAttack3, 1, 14, 0, 4.9f, 4.9f, 10000, "meridians: 0.4 d + 4.5"},
      {Stage5BossAttack3, 3, 60, 2, 5.7f, 5.7f, 10000, "meridians: 0.4 d + 4.5"},
      {Stage5BossAttack4, 1, 150, 0, 6.0f, 6.0f, 10000, "closing: d + 5"},
      // A far sphere's pole is spawned at its own offset, the point it would
      // fly away from: it stays where it is.
      {Stage5BossAttack4, 0, 175, 0, 5.0f, 0.0f, 10000, "far: 0.5 d + 5"},
      {Stage5BossAttack4, 1, 175, 0, 5.5f, 0.0f, 10000, "far: 0.5 d + 5"},
      {Stage5BossAttack5, 2, 150, 0, 5.0f, 4.3f, 10000, "closing d + 3, turned 0.4 d + 3.5"},
      {Stage5BossAttack5, 3, 155, 0, 6.0f, 4.7f, 10000, "offset d + 3, turned 0.4 d + 3.5"},
      {Stage5BossAttack6, 1, 130, 3, 5.0f, 9.8f, 10000, "burst: d + 4 + 1.6 n"},
      {Stage5BossAttack6, 0, 160, 0, 5.0f, 5.0f, 10000, "closing: d + 5"},
      {Stage5BossAttack6, 1, 165, 0, 6.0f, 0.0f, 10000, "far: d + 5"},
      {Stage5BossAttack7, 2, 135, 8, 5.1f, 11.1f, 10000, "fire: 0.8 d + 3.5 + e"},
      {Stage5BossAttack7, 2, 150, 0, 5.0f, 4.6f, 10000, "closing d + 3, turned 0.8 d + 3"},
      {Stage5BossAttack7, 3, 155, 0, 6.0f, 5.4f, 10000, "offset d + 3, turned 0.8 d + 3"},
      {Stage5BossAttack8, 1, 140, 0, 3.4f, 5.4f, 10000, "salvo: 0.4 d + 3 + 0.5 n"},
      {Stage5BossAttack8, 0, 15, 2, 5.0f, 7.0f, 10000, "second salvo: 0.4 d + 5 + 0.5 n"},
      {Stage5BossAttack9, 3, 2, 0, 7.4f, 7.4f, 10000, "spheres: 0.8 d + 5"},
      {Stage5BossAttack9, 2, 15, 2, 5.8f, 7.8f, 10000, "tilted salvos: 0.4 d + 5 + 0.5 n"},
  };
  for (const Case& c : cases) {
    state->difficulty = c.d;
    ClearBullets();
    CallAt(c.routine, c.t);
    const std::vector<const Bullet*> got = BulletsOf(c.group);
    ASSERT_FALSE(got.empty()) << c.what << " d " << c.d;
    EXPECT_NEAR(c.first, Speed(*got.front()), 1e-4f) << c.what << " d " << c.d;
    EXPECT_NEAR(c.last, Speed(*got.back()), 1e-4f) << c.what << " d " << c.d;
    EXPECT_EQ(c.lifeLimit, got.front()->lifeLimit) << c.what << " d " << c.d;
    EXPECT_EQ(c.lifeLimit, got.back()->lifeLimit) << c.what << " d " << c.d;
  }
  // The midboss card's flash, in the player's group 10: speed 0.01, six ticks.
  state->difficulty = 1;
  ClearBullets();
  CallAt(Stage5MidbossAttack2, 30);
  ASSERT_EQ(1, LiveSparks());
  EXPECT_NEAR(0.01f, Speed(sparks[0]), 1e-6f);
  EXPECT_EQ(6.0f, sparks[0].lifeLimit);
}

// Layouts: one or two bullets per pattern at the places the rules give, the
// boss at the home point facing +z with up +y (so its axes rows are F = +z,
// U x F = +x), worked out with the ring rule of the file's head.
TEST_F(Stage5Volleys, PatternsLieWhereTheirAnglesPutThem) {
  const Vector3 home{0.0f, 0.0f, -130.0f};
  struct Case {
    StageRoutine routine;
    int d;
    int t;
    int group;
    int index;          // in record order; -1 the last
    Vector3 offset;     // from the boss
    Vector3 direction;  // of the velocity
    const char* what;
  };
  // Numbers below: cos/sin of the angles written beside them.
  const float c75 = 0.258819f, s75 = 0.965926f, c30 = 0.866025f;
  const Case cases[] = {
      // Fans of the midboss: the first of step 2 turned by -pi/2 about up
      // (F = -x), the first of step 4 by +pi/2 (F = +x): their poles.
      {Stage5MidbossAttack1, 0, 14, 0, -1, {-10, 0, 0}, {-1, 0, 0}, "fan sweep, step 2"},
      {Stage5MidbossAttack1, 0, 96, 0, -1, {10, 0, 0}, {1, 0, 0}, "fan sweep, step 4"},
      // The middle fan (k = 5, unturned): first ring i = 5 of a = 12 at 75
      // degrees, turned half a spacing (30 degrees) of 6.
      {Stage5MidbossAttack1,
       0,
       34,
       0,
       0,
       {10 * c75 * c30, 10 * c75 * 0.5f, 10 * s75},
       {c75 * c30, c75 * 0.5f, s75},
       "middle fan's first bullet"},
      // The tilting circle at c = 130: latitude 15 pi / 32 + 5 pi / 32 =
      // 112.5 degrees, turned pi / 10 (d = 1: 10 a ring).
      {Stage5BossAttack1,
       1,
       130,
       2,
       0,
       {10 * -0.382683f * 0.951057f, 10 * -0.382683f * 0.309017f, 10 * 0.923880f},
       {-0.382683f * 0.951057f, -0.382683f * 0.309017f, 0.923880f},
       "tilting circle"},
      // Meridians (d = 1, a = 8, axes F, U): the first bullet, up turned by
      // pi / 8 - pi / 4 about F, then by the longitude about U: c = 0
      // unturned; c = 70 (step 3) by -70 pi / 160.
      {Stage5BossAttack3, 1, 0, 0, 0, {3.82683f, 9.23880f, 0}, {0.382683f, 0.923880f, 0}, "meridian, step 2"},
      {Stage5BossAttack3,
       1,
       70,
       2,
       0,
       {0.746578f, 9.23880f, 3.75330f},
       {0.0746578f, 0.923880f, 0.375330f},
       "meridian, step 3 turns the other way"},
      // The last card's turning spheres (d = 0: a = 6, 8 a ring, distance 15):
      // at c = 10 the longitude offset is 10 pi / 8 / 20 = 11.25 degrees; the
      // first ring i = 2 at 60 degrees.
      {Stage5BossAttack9,
       0,
       10,
       0,
       0,
       {7.35589f, 1.46318f, 12.99038f},
       {0.490393f, 0.0975451f, 0.866025f},
       "turning sphere"},
  };
  for (const Case& c : cases) {
    state->difficulty = c.d;
    ClearBullets();
    boss().position = home;
    CallAt(c.routine, c.t);
    const std::vector<const Bullet*> got = BulletsOf(c.group);
    ASSERT_FALSE(got.empty()) << c.what;
    const Bullet& b = c.index < 0 ? *got.back() : *got[static_cast<std::size_t>(c.index)];
    ExpectNear3(home + c.offset, b.position, 1e-3f, c.what);
    ExpectNear3(c.direction, Normalize3(b.velocity), 1e-4f, c.what);
  }
}

// The midboss's arcs: bullet i of arc u at c = 50 + m lies 5 from the boss
// along (cos A cos B) R + (cos A sin B) U + (sin A) F, with F the forward axis
// turned by theta about up, R = U x F, A = (35 - 10 d + 5 i) pi / 90 and B =
// 3 pi / 8 (the second arcs: (30 - 10 d + 5 i) pi / 90 and -3 pi / 8), and
// flies outward from the boss.
TEST_F(Stage5Volleys, MidbossArcsLieAtTheirLatitudesAndRoll) {
  struct Case {
    int d;
    int t;
    float theta;  // of arc 0
    float a0;     // the latitude of bullet 0, degrees; bullet 1 is 10 more
    float roll;   // degrees
  };
  const Case cases[] = {
      {0, 50, 99.0f, 70.0f, 67.5f},     // 5 pi / 10 + pi / 20
      {1, 52, 63.0f, 50.0f, 67.5f},     // 3 pi / 10 + pi / 20
      {0, 132, -99.0f, 60.0f, -67.5f},  // -5 pi / 10 - pi / 20
  };
  const Vector3 home{0.0f, 0.0f, -130.0f};
  const Vector3 u{0.0f, 1.0f, 0.0f};
  for (const Case& c : cases) {
    state->difficulty = c.d;
    ClearBullets();
    boss().position = home;
    CallAt(Stage5MidbossAttack1, c.t);
    const std::vector<const Bullet*> got = BulletsOf(10);
    ASSERT_GE(got.size(), 2u);
    const Vector3 f{std::sin(c.theta * kDeg), 0.0f, std::cos(c.theta * kDeg)};
    const Vector3 r = Cross3(u, f);
    for (int i = 0; i < 2; ++i) {
      const float a = (c.a0 + 10.0f * static_cast<float>(i)) * kDeg;
      const float b = c.roll * kDeg;
      const Vector3 dir = r * (std::cos(a) * std::cos(b)) + u * (std::cos(a) * std::sin(b)) + f * std::sin(a);
      ExpectNear3(home + dir * 5.0f, got[static_cast<std::size_t>(i)]->position, 1e-3f, "arc bullet");
      ExpectNear3(dir, Normalize3(got[static_cast<std::size_t>(i)]->velocity), 1e-4f, "arc direction");
    }
  }
}

// The last card's tilted sets: the first sphere's pole of each set points
// along F tilted by pi / 6 away from +z toward (1, 1, 0) turned back a right
// angle ((0.354, -0.354, 0.866) untwisted), then twisted by g about F: 0,
// 2 pi / 3, 4 pi / 3 in the first cycle, pi / 6, 5 pi / 6, 3 pi / 2 in the
// second (xy at angle -45 + g degrees, radius 0.5).
TEST_F(Stage5Volleys, LastCardsTiltedSetsTurnByTheirTwist) {
  state->difficulty = 0;
  const Vector3 home{0.0f, 0.0f, -130.0f};
  const int one = 2 * 8 + 1;  // a = 8, per ring 8, rings 2, one pole
  struct Case {
    int t;
    float twist[3];  // degrees
  };
  for (const Case& c : {Case{15, {0.0f, 120.0f, 240.0f}}, Case{155, {30.0f, 150.0f, 270.0f}}}) {
    ClearBullets();
    boss().position = home;
    CallAt(Stage5BossAttack9, c.t);
    const std::vector<const Bullet*> got = BulletsOf(2);
    ASSERT_EQ(static_cast<std::size_t>(20 * one), got.size());
    for (int set = 1; set <= 3; ++set) {
      const float g = (c.twist[set - 1] - 45.0f) * kDeg;
      const Vector3 want{0.5f * std::cos(g), 0.5f * std::sin(g), 0.866025f};
      const Bullet& pole = *got[static_cast<std::size_t>(set * 5 * one + one - 1)];
      ExpectNear3(home + want * 15.0f, pole.position, 1e-3f, "tilted pole");
    }
  }
}

}  // namespace
