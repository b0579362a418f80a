// The Phantasm boss's six normal attacks frame by frame: volley counts,
// groups and draws at their beats, the beams fired half a cycle after their
// wall points were drawn, the arena swapped for the night dome, and the
// chained snakes and single bouncers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/direction_helpers.h"
#include "objects/bullet_motions.h"
#include "objects/model_visibility.h"
#include "platform/kit_call_log.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/phantasm/phantasm_fixture.h"
#include "scripts/stage_routines.h"
#include "scripts/stage_script.h"

namespace {

constexpr int kShot1 = 8;
constexpr int kLaser = 10;
constexpr int kKira = 17;

class PhantasmBossNormal : public PhantasmField {
 public:
  void SetUp() override {
    PhantasmField::SetUp();
    for (int i = 0; i < kSoundSetSize; ++i) sounds.entries[i] = 100 + i;  // named in the call log
  }
  // Calls the routine at t with the call log on and answers the sound entries it started.
  std::vector<int> SoundsAt(StageRoutine routine, int t) {
    EnableKitCallLog(true);
    ClearKitCallLog();
    CallAt(routine, t);
    EnableKitCallLog(false);
    std::vector<int> out;
    for (const std::string& line : KitCallLog()) {
      int handle = 0;
      if (std::sscanf(line.c_str(), "StartSound %d", &handle) == 1) out.push_back(handle - 100);
    }
    return out;
  }
};

// Ring spheres (12, 8, 4) of attacks 1 and 2 and their pole bullet.
const int kConeSphere = RingSphereCount(12, 8, 4);

// Replays draws that only need consuming (a volley's speed rolls).
void Skip(int n) {
  for (int i = 0; i < n; ++i) RandomUpTo(100);
}
// A spawn's jitter vector as the spawner draws it: two draws when above 0.
Vector3 Jitter(float jitter) { return jitter > 0.0f ? RandomDirection(jitter) : Vector3{0.0f, 0.0f, 0.0f}; }

void ExpectNear(Vector3 want, Vector3 got, float tolerance, const std::string& what) {
  EXPECT_NEAR(want.x, got.x, tolerance) << what;
  EXPECT_NEAR(want.y, got.y, tolerance) << what;
  EXPECT_NEAR(want.z, got.z, tolerance) << what;
}

// The volleys of attacks 1 and 2 replayed from the generator in the order
// they are told: the move (on multiples of 30), the cone D within pi / 12 of
// F (tilt, then twist), then per bullet its speed roll and, with a jitter,
// its jitter vector. Each sphere's pole stands 10 along D and flies outward
// from the boss, turned by its jitter, at the sphere's speed.
TEST_F(PhantasmBossNormal, ConeVolleysDrawTheMoveThenTheConeThenEachBullet) {
  struct Case {
    StageRoutine routine;
    int t;
    int group;
    std::vector<float> speeds;  // one per sphere
    float jitter;
    float slowAge;
  };
  const Case cases[] = {
      {PhantasmBossAttack1, 10, 2, {10.0f, 11.6f, 13.2f, 14.8f, 16.4f}, 0.0f, 20.0f},
      {PhantasmBossAttack1, 60, 6, {10.0f, 11.6f, 13.2f, 14.8f, 16.4f}, 0.0f, 20.0f},
      {PhantasmBossAttack2, 20, 5, {6.0f, 7.5f, 9.0f}, 4.0f, 15.0f},
      {PhantasmBossAttack2, 30, 4, {12.0f, 13.5f, 15.0f, 16.5f, 18.0f}, 0.0f, 15.0f},
  };
  for (const Case& c : cases) {
    ClearBullets();
    FaceBossObliquely();
    const std::string what = "t " + std::to_string(c.t);
    SeedRandom(c.t);
    CallAt(c.routine, c.t);
    const std::vector<const Bullet*> got = BulletsOf(c.group);
    ASSERT_EQ(c.speeds.size() * static_cast<std::size_t>(kConeSphere), got.size()) << what;
    SeedRandom(c.t);
    if (c.t % 30 == 0) {
      EXPECT_EQ(BossMoveTarget(1), boss().moveTarget) << what;
    }
    const Vector3 d = RandomDirectionInCone(boss().forward, 0.0f, kPi / 12.0f);
    for (std::size_t k = 0; k < c.speeds.size(); ++k) {
      Vector3 poleJitter{};
      for (int i = 0; i < kConeSphere; ++i) {
        Skip(1);
        poleJitter = Jitter(c.jitter);
      }
      const Bullet& pole = *got[(k + 1) * static_cast<std::size_t>(kConeSphere) - 1];
      ExpectNear(boss().position + 10.0f * d, pole.position, 1e-3f, what + " pole position");
      ExpectNear(Normalize3(10.0f * d - poleJitter) * c.speeds[k], pole.velocity, 1e-3f, what + " pole velocity");
      EXPECT_EQ(c.slowAge, pole.params[0]) << what;
      EXPECT_EQ(&MotionSlowDownUntil, pole.motion) << what;
      EXPECT_GT(pole.lifeLimit, 9999.0f) << what;
    }
  }
}

// Attack 3's meridian sphere about the axes (D, E): D drawn within pi / 12
// of F (two draws), then E square to D (one draw). The first bullet of the
// first meridian is 10 x E turned about D by pi / 12, the sixth 10 x (D x E);
// both fly outward at 10.
TEST_F(PhantasmBossNormal, Attack3DrawsItsConeThenTheTwistAndLaysTheMeridiansOnThem) {
  struct Case {
    int t;
    int group;
  };
  const Case cases[] = {{60, 6}, {72, 35}, {112, 35}};
  for (const Case& c : cases) {
    ClearBullets();
    FaceBossObliquely();
    const std::string what = "t " + std::to_string(c.t);
    SeedRandom(c.t);
    CallAt(PhantasmBossAttack3, c.t);
    const std::vector<const Bullet*> got = BulletsOf(c.group);
    ASSERT_EQ(static_cast<std::size_t>(MeridianSphereCount(12, 12)), got.size()) << what;
    SeedRandom(c.t);
    if (c.t % 60 == 0) {
      EXPECT_EQ(BossMoveTarget(1), boss().moveTarget) << what;
    }
    const Vector3 d = RandomDirectionInCone(boss().forward, 0.0f, kPi / 12.0f);
    const Vector3 e = RandomDirectionOnCone(d, kPi / 2.0f);
    const double a = kPi / 12.0;
    const Vector3 de = Cross3(d, e);
    const Vector3 first = e * static_cast<float>(std::cos(a)) + de * static_cast<float>(std::sin(a));
    ExpectNear(boss().position + 10.0f * first, got[0]->position, 1e-3f, what + " first");
    ExpectNear(first * 10.0f, got[0]->velocity, 1e-3f, what + " first");
    ExpectNear(boss().position + 10.0f * de, got[5]->position, 1e-3f, what + " sixth");
    ExpectNear(de * 10.0f, got[5]->velocity, 1e-3f, what + " sixth");
  }
}

TEST_F(PhantasmBossNormal, Attack1FiresFiveSpheresEveryTenFramesInAlternatingGroups) {
  CheckFrames(PhantasmBossAttack1, -3, 62, [](int t) {
    Frame f;
    if (t < 0) return f;
    if (t % 30 == 0) f.draws += 2;
    if (t % 10 == 0) {
      f.draws += 2 + SphereDraws(5 * kConeSphere, 0.0f);
      f.bullets[t % 20 == 0 ? 6 : 2] = 5 * kConeSphere;
    }
    return f;
  });
}

// The five speeds are 10, 11.6, 13.2, 14.8 and 16.4, slowing until age 20.
TEST_F(PhantasmBossNormal, Attack1SpheresNestAtTheirSpeeds) {
  CallAt(PhantasmBossAttack1, 10);
  const std::vector<const Bullet*> got = BulletsOf(2);
  ASSERT_EQ(static_cast<std::size_t>(5 * kConeSphere), got.size());
  const float speeds[5] = {10.0f, 11.6f, 13.2f, 14.8f, 16.4f};
  for (int k = 0; k < 5; ++k) {
    const Bullet& b = *got[static_cast<std::size_t>(k * kConeSphere)];
    EXPECT_NEAR(speeds[k], Length3(b.velocity), 1e-4f) << k;
    EXPECT_EQ(20.0f, b.params[0]);
    EXPECT_EQ(&MotionSlowDownUntil, b.motion);
  }
  // Each sphere's last bullet is its pole, 10 along the drawn direction D:
  // one D for the volley, within pi / 12 of the boss's forward axis.
  const Vector3 pole = got[static_cast<std::size_t>(kConeSphere - 1)]->position;
  const Vector3 offset = pole - boss().position;
  EXPECT_NEAR(10.0f, Length3(offset), 1e-3f);
  const Vector3 d = Normalize3(offset);
  EXPECT_LE(std::acos(std::fmin(1.0f, Dot3(d, boss().forward))), kPi / 12.0f + 1e-3f);
  for (int k = 1; k < 5; ++k) EXPECT_EQ(pole, got[static_cast<std::size_t>((k + 1) * kConeSphere - 1)]->position);
}

TEST_F(PhantasmBossNormal, Attack2AlternatesThreeJitteredAndFiveCleanSpheres) {
  CheckFrames(PhantasmBossAttack2, -3, 62, [](int t) {
    Frame f;
    if (t < 0) return f;
    if (t % 30 == 0) f.draws += 2;
    if (t % 10 == 0) {
      const bool odd = t % 20 == 10;
      const int bullets = (odd ? 5 : 3) * kConeSphere;
      f.draws += 2 + SphereDraws(bullets, odd ? 0.0f : 4.0f);
      f.bullets[odd ? 4 : 5] = bullets;
    }
    return f;
  });
  // The odd volley's speeds are 12 + 1.5k, slowing until age 15.
  CallAt(PhantasmBossAttack2, 30);
  const std::vector<const Bullet*> got = BulletsOf(4);
  ASSERT_EQ(static_cast<std::size_t>(5 * kConeSphere), got.size());
  for (int k = 0; k < 5; ++k) {
    const Bullet& b = *got[static_cast<std::size_t>(k * kConeSphere)];
    EXPECT_NEAR(12.0f + 1.5f * static_cast<float>(k), Length3(b.velocity), 1e-4f) << k;
    EXPECT_EQ(15.0f, b.params[0]);
  }
}

// Volleys at 0, 20, 40, 60, 72, 84, 96, then every 4 frames from 108; group
// 35 on multiples of 8, else 6.
TEST_F(PhantasmBossNormal, Attack3QuickensItsBeatAndAlternatesGroups) {
  const int sphere = MeridianSphereCount(12, 12);
  const std::set<int> early = {0, 20, 40, 60, 72, 84, 96};
  CheckFrames(PhantasmBossAttack3, -3, 180, [&](int t) {
    Frame f;
    if (t < 0) return f;
    if (t % 60 == 0) f.draws += 2;
    if (early.count(t) != 0 || (t >= 108 && t % 4 == 0)) {
      f.draws += 3 + SphereDraws(sphere, 0.0f);
      f.bullets[t % 8 == 0 ? 35 : 6] = sphere;
    }
    return f;
  });
  EXPECT_EQ(std::vector<int>{}, SoundsAt(PhantasmBossAttack3, 64));
  EXPECT_EQ(std::vector<int>{kShot1}, SoundsAt(PhantasmBossAttack3, 72));
}

// The lead-in swaps the arena for the night dome, blackens the spell
// background and clears the 60 beam records; only those records.
TEST_F(PhantasmBossNormal, Attack4LeadInSwapsTheArenaAndClearsTheBeamRecords) {
  LoadStandInScenery();
  SetDecorOpacity(*state, kNightDomeDecor, 0.2f);
  for (std::int16_t& c : state->spellBackground) c = 77;
  for (Vector3& r : work.records) r = Vector3{1.0f, 2.0f, 3.0f};
  EXPECT_EQ(0u, CallAt(PhantasmBossAttack4, -49));
  EXPECT_EQ(0, IsModelShown(state->arenaModel));
  EXPECT_FLOAT_EQ(1.0f, DecorOpacity(*state, kNightDomeDecor));
  for (std::int16_t c : state->spellBackground) EXPECT_EQ(0, c);
  for (int k = 0; k < 60; ++k) EXPECT_EQ((Vector3{500, 500, 500}), work.records[static_cast<std::size_t>(k)]) << k;
  EXPECT_EQ((Vector3{1, 2, 3}), work.records[60]);
  EXPECT_EQ(0, AllLiveBullets());
  // With the arena already hidden the dome's opacity is left alone.
  SetDecorOpacity(*state, kNightDomeDecor, 0.4f);
  CallAt(PhantasmBossAttack4, -48);
  EXPECT_FLOAT_EQ(0.4f, DecorOpacity(*state, kNightDomeDecor));
}

// One cycle and the start of the next: a move every 60 frames, a wall point
// (five draws) every 5 frames of the first half, a beam every 5 frames of
// the second, the kira rings every 16 frames.
TEST_F(PhantasmBossNormal, Attack4RecordsThenFiresAndRingsThePlayer) {
  const int rings = 4 * RingSphereCount(72, 8, 2);
  CallAt(PhantasmBossAttack4, -1);
  CheckFrames(PhantasmBossAttack4, 0, 320, [&](int t) {
    Frame f;
    const int c = t % 300;
    if (t % 60 == 0) f.draws += 2;
    if (c < 150 && t % 5 == 0) f.draws += 5;
    if (c >= 150 && t % 5 == 0) f.bullets[28] = 1;
    if (t % 16 == 0) {
      f.draws += static_cast<std::uint64_t>(SphereDraws(rings, 0.0f));
      f.bullets[2] = rings;
    }
    return f;
  });
}

// Every wall point lies on its wall, its aim point 400 units inward within a
// third of a turn of the wall's normal, and the beam spawned 150 frames later
// stands there and frees both records.
TEST_F(PhantasmBossNormal, Attack4BeamsStandAtTheWallPointsDrawnHalfACycleBefore) {
  CallAt(PhantasmBossAttack4, -1);
  std::vector<Vector3> points;
  std::vector<Vector3> aims;
  std::set<int> walls;
  for (int t = 0; t < 150; ++t) {
    CallAt(PhantasmBossAttack4, t);
    ClearBullets();
    if (t % 5 != 0) continue;
    const int k = t * 2 / 5;
    const Vector3 p = work.records[static_cast<std::size_t>(k)];
    const Vector3 q = work.records[static_cast<std::size_t>(k + 1)];
    points.push_back(p);
    aims.push_back(q);
    struct Wall {
      float Vector3::*axis;
      float at;
      Vector3 inward;
    };
    const Wall kWalls[] = {{&Vector3::z, 175, {0, 0, -1}}, {&Vector3::z, -175, {0, 0, 1}},
                           {&Vector3::x, 175, {-1, 0, 0}}, {&Vector3::x, -175, {1, 0, 0}},
                           {&Vector3::y, 150, {0, -1, 0}}, {&Vector3::y, -150, {0, 1, 0}}};
    int wall = -1;
    for (int w = 0; w < 6; ++w) {
      if (p.*kWalls[w].axis == kWalls[w].at) wall = w;
    }
    ASSERT_GE(wall, 0) << "t " << t;
    walls.insert(wall);
    EXPECT_LE(std::fabs(p.x), 175.0f);
    EXPECT_LE(std::fabs(p.y), 150.0f);
    EXPECT_LE(std::fabs(p.z), 175.0f);
    const Vector3 d = q - p;
    EXPECT_NEAR(400.0f, Length3(d), 1e-2f) << "t " << t;  // the inward axis's length
    EXPECT_GE(Dot3(d, kWalls[wall].inward) / 400.0f, std::cos(kPi / 3.0f) - 1e-4f) << "t " << t;
  }
  EXPECT_EQ(6u, walls.size());  // every wall is drawn in a cycle
  ASSERT_EQ(30u, points.size());
  for (int t = 150; t < 300; ++t) {
    const int c = t;
    CallAt(PhantasmBossAttack4, t);
    if (t % 5 == 0) {
      const std::size_t i = static_cast<std::size_t>((c * 2 - 300) / 5 / 2);
      const std::vector<const Bullet*> beams = BulletsOf(28);
      ASSERT_EQ(1u, beams.size()) << "t " << t;
      const Bullet& b = *beams[0];
      EXPECT_NEAR(points[i].x, b.position.x, 1e-3f) << "t " << t;
      EXPECT_NEAR(points[i].y, b.position.y, 1e-3f) << "t " << t;
      EXPECT_NEAR(points[i].z, b.position.z, 1e-3f) << "t " << t;
      const Vector3 far = 2.0f * points[i] - aims[i];
      EXPECT_EQ(far.x, b.params[0]) << "t " << t;
      EXPECT_EQ(far.z, b.params[2]) << "t " << t;
      EXPECT_FLOAT_EQ(150.0f, b.lifeLimit) << "t " << t;
      EXPECT_EQ((Vector3{500, 500, 500}), work.records[2 * i]) << "t " << t;
      EXPECT_EQ((Vector3{500, 500, 500}), work.records[2 * i + 1]) << "t " << t;
    }
    ClearBullets();
  }
  for (int k = 0; k < 60; ++k) EXPECT_EQ((Vector3{500, 500, 500}), work.records[static_cast<std::size_t>(k)]) << k;
}

// A whole recording half replayed from the generator in the order told:
// on multiples of 60 the move (two draws), then on every fifth frame the
// wall w, the wall point's coordinates in the table's order and the cone
// within pi / 3 of the wall's inward axis (tilt, then twist), and on
// multiples of 16 the kira rings' 68 speed rolls.
TEST_F(PhantasmBossNormal, Attack4RecordsWallPointsDrawnInTheTableOrder) {
  struct Wall {
    Vector3 point;  // with NAN where a coordinate is drawn
    int first;      // 0 x, 1 y, 2 z: drawn first
    int second;
    Vector3 inward;
  };
  const float n = NAN;
  const Wall walls[6] = {
      {{n, n, 175}, 0, 1, {0, 0, -400}}, {{n, n, -175}, 0, 1, {0, 0, 400}}, {{175, n, n}, 1, 2, {-400, 0, 0}},
      {{-175, n, n}, 1, 2, {400, 0, 0}}, {{n, 150, n}, 0, 2, {0, -400, 0}}, {{n, -150, n}, 0, 2, {0, 400, 0}},
  };
  CallAt(PhantasmBossAttack4, -1);
  SeedRandom(99);
  for (int t = 0; t < 150; ++t) {
    CallAt(PhantasmBossAttack4, t);
    ClearBullets();
  }
  std::set<int> seen;
  SeedRandom(99);
  for (int t = 0; t < 150; ++t) {
    if (t % 60 == 0) RandomDirection(130.0f);  // the move
    if (t % 5 == 0) {
      const int w = RandomUpTo(5);
      ASSERT_GE(w, 0);
      ASSERT_LE(w, 5);
      seen.insert(w);
      Vector3 p = walls[w].point;
      float* coords[3] = {&p.x, &p.y, &p.z};
      const int bounds[3] = {350, 300, 350};
      for (int axis : {walls[w].first, walls[w].second}) {
        *coords[axis] = static_cast<float>(RandomUpTo(bounds[axis]) - bounds[axis] / 2);
      }
      const Vector3 d = RandomDirectionInCone(walls[w].inward, 0.0f, kPi / 3.0f);
      const int k = t * 2 / 5;
      EXPECT_EQ(p, work.records[static_cast<std::size_t>(k)]) << "t " << t << " wall " << w;
      EXPECT_EQ(p + d, work.records[static_cast<std::size_t>(k + 1)]) << "t " << t << " wall " << w;
    }
    if (t % 16 == 0) Skip(4 * RingSphereCount(72, 8, 2));
  }
  EXPECT_EQ(6u, seen.size());  // the seed reaches every wall
}

// The four rings' poles sit 10 toward the player; the speeds 6.5 to 11.
TEST_F(PhantasmBossNormal, Attack4KiraRingsAimAtThePlayer) {
  actors[0].position = Vector3{100.0f, 50.0f, 0.0f};
  CallAt(PhantasmBossAttack4, -1);
  ClearBullets();
  CallAt(PhantasmBossAttack4, 16);
  const int ring = RingSphereCount(72, 8, 2);
  const std::vector<const Bullet*> got = BulletsOf(2);
  ASSERT_EQ(static_cast<std::size_t>(4 * ring), got.size());
  const Vector3 toPlayer = Normalize3(actors[0].position - boss().position);
  for (int m = 0; m < 4; ++m) {
    const Bullet& pole = *got[static_cast<std::size_t>((m + 1) * ring - 1)];
    const Vector3 d = (pole.position - boss().position) * 0.1f;
    EXPECT_NEAR(toPlayer.x, d.x, 1e-4f) << m;
    EXPECT_NEAR(toPlayer.y, d.y, 1e-4f) << m;
    EXPECT_NEAR(toPlayer.z, d.z, 1e-4f) << m;
    EXPECT_NEAR(static_cast<float>(m + 1) * 1.5f + 5.0f, Length3(pole.velocity), 1e-4f) << m;
    EXPECT_GT(pole.lifeLimit, 9999.0f) << m;  // a positive lifetime: no limit
  }
}

TEST_F(PhantasmBossNormal, Attack4SoundsAtItsBeats) {
  CallAt(PhantasmBossAttack4, -1);
  struct Case {
    int t;
    std::vector<int> sounds;
  };
  const Case cases[] = {{0, {kShot1, kKira}}, {1, {}},         {5, {kShot1}},
                        {16, {kKira}},        {150, {kLaser}}, {160, {kLaser, kKira}}};
  for (const Case& c : cases) EXPECT_EQ(c.sounds, SoundsAt(PhantasmBossAttack4, c.t)) << "t " << c.t;
}

// Every 8 frames a snake of five additive bullets in one group 2-7: a
// bouncing head at speed 8 and four followers at speed 6, each chained to
// the one before it.
TEST_F(PhantasmBossNormal, Attack5FiresChainedSnakes) {
  std::set<int> groups;
  for (int t = -2; t < 200; ++t) {
    ClearBullets();
    const std::uint64_t draws = CallAt(PhantasmBossAttack5, t);
    std::uint64_t want = 0;
    if (t >= 0 && t % 90 == 0) want += 2;
    if (t >= 0 && t % 8 == 0) want += 3;
    ASSERT_EQ(want, draws) << "t " << t;
    if (t < 0 || t % 8 != 0) {
      ASSERT_EQ(0, AllLiveBullets()) << "t " << t;
      continue;
    }
    int group = -1;
    for (int g = 0; g < kGroupCount; ++g) {
      if (LiveBullets(g) > 0) group = g;
    }
    ASSERT_GE(group, 2);
    ASSERT_LE(group, 7);
    groups.insert(group);
    const std::vector<const Bullet*> snake = BulletsOf(group);
    ASSERT_EQ(5u, snake.size());
    ASSERT_EQ(5, AllLiveBullets());
    for (std::size_t i = 0; i < 5; ++i) {
      const Bullet& b = *snake[i];
      EXPECT_EQ(1, b.flagA);
      EXPECT_EQ(0, b.flagB);
      EXPECT_EQ(i == 0 ? &MotionBounceInBox : &MotionFollowPrevious, b.motion);
      EXPECT_NEAR(i == 0 ? 8.0f : 6.0f, Length3(b.velocity), 1e-4f);
      EXPECT_EQ(0.0f, b.params[0]);
      EXPECT_EQ(1.0f, b.params[1]);
      if (i > 0) {
        EXPECT_EQ(1.0f, b.params[3]);
        EXPECT_EQ(static_cast<float>(group), b.params[4]);
        const Bullet* base = &storage[static_cast<std::size_t>(group) * kStage3GroupCapacity];
        EXPECT_EQ(static_cast<float>(snake[i - 1] - base), b.params[5]);
      }
    }
  }
  EXPECT_GE(groups.size(), 4u);  // the group is drawn anew for each snake
}

// The bouncers replayed from the generator in the order told: attack 5
// draws the group (2 to 7), then the cone within pi / 4 of F (tilt, then
// twist) and puts its snake one unit along it; attack 6 draws the group,
// the direction (two draws), then the speed 5 to 10.
TEST_F(PhantasmBossNormal, BouncersDrawTheirGroupThenTheirDirectionThenTheirSpeed) {
  for (int t : {8, 16, 96, 184}) {
    ClearBullets();
    FaceBossObliquely();
    SeedRandom(t);
    CallAt(PhantasmBossAttack5, t);
    SeedRandom(t);
    if (t % 90 == 0) RandomDirection(130.0f);  // the move
    const int group = RandomUpTo(5) + 2;
    const Vector3 d = RandomDirectionInCone(boss().forward, 0.0f, kPi / 4.0f);
    const std::vector<const Bullet*> snake = BulletsOf(group);
    ASSERT_EQ(5u, snake.size()) << "attack 5 t " << t;
    for (std::size_t i = 0; i < 5; ++i) {
      const float speed = i == 0 ? 8.0f : 6.0f;
      ExpectNear(boss().position + d, snake[i]->position, 1e-4f, "attack 5 t " + std::to_string(t));
      ExpectNear(d * speed, snake[i]->velocity, 1e-4f, "attack 5 t " + std::to_string(t));
    }
  }
  for (int t : {2, 4, 90, 176}) {
    ClearBullets();
    SeedRandom(t);
    CallAt(PhantasmBossAttack6, t);
    SeedRandom(t);
    if (t % 90 == 0) RandomDirection(130.0f);  // the move
    const int group = RandomUpTo(5) + 2;
    const Vector3 d = RandomDirection(1.0f);
    const float speed = static_cast<float>(RandomUpTo(5) + 5);
    const std::vector<const Bullet*> got = BulletsOf(group);
    ASSERT_EQ(1u, got.size()) << "attack 6 t " << t;
    ExpectNear(boss().position + d, got[0]->position, 1e-4f, "attack 6 t " + std::to_string(t));
    ExpectNear(d * speed, got[0]->velocity, 1e-4f, "attack 6 t " + std::to_string(t));
  }
}

// A bullet every second frame from t = 0 (four draws), shot1 on every second
// of them, the move at t = 0 (two draws); nothing before 0.
TEST_F(PhantasmBossNormal, Attack6FiresSingleBouncersAndSoundsOnEverySecond) {
  std::set<int> speeds;
  for (int t = -4; t < 200; ++t) {
    ClearBullets();
    const std::uint64_t draws = CallAt(PhantasmBossAttack6, t);
    std::uint64_t want = 0;
    if (t % 90 == 0) want += 2;
    if (t >= 0 && t % 2 == 0) want += 4;
    ASSERT_EQ(want, draws) << "t " << t;
    ASSERT_EQ(t >= 0 && t % 2 == 0 ? 1 : 0, AllLiveBullets()) << "t " << t;
    if (AllLiveBullets() == 0) continue;
    for (int g = 0; g < kGroupCount; ++g) {
      for (const Bullet* b : BulletsOf(g)) {
        EXPECT_GE(g, 2);
        EXPECT_LE(g, 7);
        EXPECT_EQ(&MotionBounceInBox, b->motion);
        EXPECT_EQ(0.0f, b->params[1]);  // slows as it flies
        EXPECT_EQ(1, b->flagA);
        const float speed = Length3(b->velocity);
        speeds.insert(static_cast<int>(std::lround(speed)));
        EXPECT_NEAR(1.0f, Length3(b->position - boss().position), 1e-4f);
      }
    }
  }
  EXPECT_EQ((std::set<int>{5, 6, 7, 8, 9, 10}), speeds);
  Vector3 before = boss().moveTarget;
  CallAt(PhantasmBossAttack6, 90);
  EXPECT_NE(before, boss().moveTarget);
  EXPECT_NEAR(130.0f, Length3(boss().moveTarget), 1e-3f);
  EXPECT_EQ(std::vector<int>{kShot1}, SoundsAt(PhantasmBossAttack6, 4));
  EXPECT_EQ(std::vector<int>{}, SoundsAt(PhantasmBossAttack6, 6));
}

}  // namespace
