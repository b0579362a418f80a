// The BehaviourRoutines with behaviour of their own: where their volleys
// start and what their bullets carry, the familiar carrier, the bouncing
// boss, the Phantasm familiars and divers; and finiteness and repeatability
// over long runs with random inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/actor_update.h"
#include "objects/behaviour_driver.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace {

using behaviour_test::Driver;
using behaviour_test::Record;
using behaviour_test::Spawn;
using behaviour_test::TestModel;

constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};

Vector3 P012Of(const Actor& a) { return Vector3{a.params[0], a.params[1], a.params[2]}; }
Vector3 P345Of(const Actor& a) { return Vector3{a.params[3], a.params[4], a.params[5]}; }

std::vector<const Bullet*> LiveOf(Driver& d, int group) {
  std::vector<const Bullet*> out;
  const Actor& boss = d.arena.actors[1];
  for (int i = 0; i < boss.groupCapacity[group]; ++i) {
    if (IsBulletLive(boss.groupBullets[group][i])) out.push_back(&boss.groupBullets[group][i]);
  }
  return out;
}

// Every bullet at `distance` from the centre, flying straight away from it
// at `speed`.
void ExpectOutwardFrom(const std::vector<const Bullet*>& bullets, Vector3 centre, float distance, float speed) {
  ASSERT_FALSE(bullets.empty());
  for (const Bullet* b : bullets) {
    const Vector3 r = b->position - centre;
    EXPECT_NEAR(distance, Length3(r), 1e-3f);
    ExpectNear3(Normalize3(r) * speed, b->velocity, 1e-3f);
  }
}

TEST(BehaviourVolleys, RoadEnemiesFireFromThemselves) {
  // Actor 1 stands at the origin on the road: P = the enemy's position.
  Driver d({.number = 2, .role = 0, .difficulty = 0, .position = {20, -30, -50}});
  d.Run(8, 31);
  const Vector3 at = d.arena.actors[8].position;  // still since t = 20
  const auto bullets = LiveOf(d, 2);
  EXPECT_EQ(9u, bullets.size());  // ring (6, 4, 2) and one pole
  ExpectOutwardFrom(bullets, at, 10.0f, 3.5f);
  for (const Bullet* b : bullets) {
    EXPECT_EQ(&MotionSlowDownUntil, b->motion);
    EXPECT_FLOAT_EQ(10.0f, b->params[0]);
    EXPECT_EQ(kUnlimitedLife, b->lifeLimit);
  }
}

TEST(BehaviourVolleys, AttendantsFireFromTheirPlaceWhileTheBossMoves) {
  // Numbers 16 and 30 (roles 0 to 4) subtract Actor 1's position.
  const struct {
    Spawn spawn;
    int ticks;
    int group;
  } cases[] = {
      {{.number = 16, .difficulty = 0, .position = {10, 20, 30}}, 33, 6},
      {{.number = 30, .role = 2, .position = {10, 20, 30}}, 22, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spawn.number);
    Driver d(c.spawn);
    d.arena.actors[1].position = Vector3{50, -40, 0};
    d.Run(c.spawn.slot, c.ticks);
    ExpectOutwardFrom(LiveOf(d, c.group), d.arena.actors[c.spawn.slot].position, 10.0f,
                      c.spawn.number == 16 ? 3.0f : 5.0f);
  }
  // Roles 5 to 9 pass their own position: the volley's centre is Actor 1's
  // position plus theirs.
  Driver d({.number = 30, .role = 7, .position = {10, 20, 30}});
  d.arena.actors[1].position = Vector3{50, -40, 0};
  d.Run(8, 19);
  ExpectOutwardFrom(LiveOf(d, 19), Vector3{60, -20, 30}, 10.0f, 7.0f);
}

TEST(BehaviourVolleys, MeridianBurstAccelerates) {
  Driver d({.number = 14, .difficulty = 1});
  d.Run(8, 31);
  const auto bullets = LiveOf(d, 12);
  ASSERT_EQ(18u, bullets.size());
  for (const Bullet* b : bullets) {
    EXPECT_EQ(&MotionAccelerate, b->motion);
    EXPECT_FLOAT_EQ(0.1f, b->params[2]);
    EXPECT_FLOAT_EQ(30.0f, b->params[3]);
    // Base 2, spread 2.5: 2 to 4.5.
    EXPECT_GE(Length3(b->velocity), 2.0f - 1e-4f);
    EXPECT_LE(Length3(b->velocity), 4.5f + 1e-4f);
  }
}

TEST(BehaviourVolleys, BurstFamiliarFiresAroundARandomPoint) {
  // Number 21: the ring's centre (its position + v, 5 to 15 away) is
  // carried in the bullets' parameters.
  Driver d({.number = 21, .role = 0, .difficulty = 0, .position = {0, 0, -80}});
  d.Run(8, 13);  // one burst, at t = 12
  const auto bullets = LiveOf(d, 12);
  ASSERT_EQ(3u, bullets.size());  // ring (4, 2, 1) and one pole
  const Vector3 centre{bullets[0]->params[0], bullets[0]->params[1], bullets[0]->params[2]};
  const float away = Length3(centre - Vector3{0, 0, -80});
  EXPECT_GE(away, 5.0f - 1e-3f);
  EXPECT_LE(away, 15.0f + 1e-3f);
  ExpectOutwardFrom(bullets, centre, 10.0f, 2.5f);
}

TEST(BehaviourVolleys, BeamFamiliarBeam) {
  Driver d({.number = 21, .role = 1, .position = {30, 0, -60}});
  d.arena.SetGroup(1, 17, 4, kGroupModelBeams, 5.0f);
  d.arena.actors[1].position = Vector3{0, 10, 0};
  const Record r = d.Run(8, 79);
  EXPECT_EQ(3, d.arena.actors[8].role);
  const auto beams = LiveOf(d, 17);
  ASSERT_EQ(1u, beams.size());
  const Bullet& b = *beams[0];
  ExpectNear3(Vector3{30, 10, -60}, b.position);
  ExpectNear3(Vector3{30, 10, -70}, Vector3{b.params[0], b.params[1], b.params[2]});
  ExpectNear3(Vector3{0, 1, 0}, Vector3{b.params[3], b.params[4], b.params[5]});
  EXPECT_FLOAT_EQ(80.0f, b.lifeLimit);
  EXPECT_FLOAT_EQ(0.0001f, b.velocity.x);
  EXPECT_EQ(1, r.sounds[10]);
}

TEST(BehaviourVolleys, AttendantRowsAndBouncingBullets) {
  for (int role = 0; role < 2; ++role) {
    SCOPED_TRACE(role);
    Driver d({.number = 24, .role = role, .difficulty = 1, .slot = 8});
    d.Run(8, 1);
    const auto row = LiveOf(d, role == 0 ? 3 : 9);
    ASSERT_EQ(5u, row.size());
    for (const Bullet* b : row) {
      EXPECT_FLOAT_EQ(role == 0 ? 0.0f : -20001.0f, b->params[5]);
      EXPECT_NEAR(role == 0 ? 4.0f : 3.5f, Length3(b->velocity), 1e-4f);
      EXPECT_NEAR(5.0f, Length3(b->position - d.arena.actors[8].position + d.arena.actors[8].velocity), 1e-3f);
    }
  }
}

// The rows of number-24 attendants, as offsets from the attendant, fired
// from the same generator state.
std::vector<Vector3> AttendantRow(int slot, int difficulty, int ticks) {
  SeedRandom(5);
  Driver d({.number = 24, .role = 0, .difficulty = difficulty, .slot = slot, .params = {0, 0, 0, 0, 0, -100}});
  d.Run(slot, ticks);
  std::vector<Vector3> row;
  const auto bullets = LiveOf(d, 3 + slot % 2);
  for (size_t k = bullets.size() - 5; k < bullets.size(); ++k)
    row.push_back(bullets[k]->position - Vector3{0, 0, -100});
  return row;
}

TEST(BehaviourVolleys, AttendantRowsTurnBySlotAndTime) {
  // The third angle s t pi / 36 + i step turns the row about F = (0, 0, 1):
  // slots two apart differ by 2 step (pi/4 on Easy and Normal, pi/8 on Hard
  // and Lunatic); an odd slot turns the other way as t grows.
  const Vector3 f{0, 0, 1};
  const struct {
    int difficulty;
    int otherSlot;
    int ticks;
    float turn;
  } cases[] = {
      {0, 10, 1, 2.0f * kPi / 4.0f},
      {2, 10, 1, 2.0f * kPi / 8.0f},
      {1, 9, 13, (-12.0f * kPi / 36.0f + 9.0f * kPi / 4.0f) - (12.0f * kPi / 36.0f + 8.0f * kPi / 4.0f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.otherSlot);
    const std::vector<Vector3> base = AttendantRow(8, c.difficulty, c.ticks);
    const std::vector<Vector3> other = AttendantRow(c.otherSlot, c.difficulty, c.ticks);
    ASSERT_EQ(5u, base.size());
    ASSERT_EQ(5u, other.size());
    for (size_t k = 0; k < 5; ++k) ExpectNear3(TurnVector(base[k], f, c.turn), other[k], 1e-3f);
  }
}

TEST(BehaviourVolleys, FansOfRoad23) {
  Driver d({.number = 23, .role = 3, .difficulty = 1});
  d.Run(8, 26);  // t = 25: two fans of 2d + 3 = 5
  const auto fans = LiveOf(d, 11);
  ASSERT_EQ(10u, fans.size());
  // One speed per fan: 2 + 0.5 d + s with s from 0 to 5.
  for (int f = 0; f < 2; ++f) {
    const float speed = Length3(fans[static_cast<size_t>(5 * f)]->velocity);
    EXPECT_NEAR(speed - 2.5f, std::round(speed - 2.5f), 1e-3f) << speed;
    EXPECT_GE(speed, 2.5f - 1e-4f);
    EXPECT_LE(speed, 7.5f + 1e-4f);
    for (int k = 0; k < 5; ++k) {
      EXPECT_NEAR(speed, Length3(fans[static_cast<size_t>(5 * f + k)]->velocity), 1e-4f);
    }
  }
}

TEST(BehaviourVolleys, PauseThenTurnParameters) {
  Driver d({.number = 30, .role = 4});
  d.Run(8, 11);  // one volley at t = 10
  const auto bullets = LiveOf(d, 22);
  ASSERT_EQ(41u, bullets.size());
  const float* p = bullets[0]->params;
  EXPECT_GE(p[0], 20.0f);
  EXPECT_LE(p[0], 50.0f);
  EXPECT_GE(p[1], p[0] + 5.0f);
  EXPECT_LE(p[1], p[0] + 25.0f);
  EXPECT_TRUE(p[2] == 0.0f || (std::fabs(p[2]) >= kPi / 6.0f - 1e-5f && std::fabs(p[2]) <= kPi / 2.0f + 1e-5f));
  EXPECT_NEAR(1.0f, Length3(Vector3{p[3], p[4], p[5]}), 1e-4f);
  // Within pi/8 of +y before the turn about z keeps it within pi/8 of the
  // x-y plane.
  EXPECT_LE(std::fabs(p[5]), std::sin(kPi / 8.0f) + 1e-4f);
  for (const Bullet* b : bullets) {
    EXPECT_EQ(&MotionPauseThenTurn, b->motion);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(p[k], b->params[k]);
  }
  const Actor& a = d.arena.actors[8];
  for (int k = 0; k < 6; ++k) EXPECT_EQ(p[k], a.params[k]);
}

TEST(BehaviourCarrier, SpawnsAFamiliarWhereItStands) {
  for (int role = 0; role < 2; ++role) {
    SCOPED_TRACE(role);
    Driver d({.number = 18, .role = role, .params = {0, 0, 1, 0, 0, 0}});
    Actor* a = d.arena.actors.data();
    for (int s = 2; s < 20; ++s) {
      a[s].kind = 3;
      a[s].life = s == 8 ? a[s].life : 1.0f;
    }
    a[20].kind = 7;
    a[20].life = -1.0f;
    const Record r = d.Run(8, 41);
    EXPECT_EQ(2u, r.draws);
    EXPECT_FLOAT_EQ(100000.0f, a[20].life);
    EXPECT_EQ(21, a[20].behaviourNumber);
    EXPECT_EQ(role, a[20].role);
    EXPECT_EQ(0, a[20].variant);
    EXPECT_EQ(0, a[20].dropKind);
    EXPECT_FLOAT_EQ(0.0f, a[20].timer);
    ExpectNear3(Vector3{0, 0, -100 + 20 * 3}, a[20].position);
    ExpectNear3(kZero, Vector3{a[20].params[0], a[20].params[1], a[20].params[2]});
  }
}

TEST(BehaviourCarrier, WithoutAFreeSlotItFliesOn) {
  Driver d({.number = 18, .role = 1, .params = {0, 0, 1, 0, 0, 0}});
  Actor* a = d.arena.actors.data();
  for (int s = 2; s < 20; ++s) {
    a[s].kind = 3;
    a[s].life = s == 8 ? a[s].life : 1.0f;
  }
  a[20].kind = 7;
  a[20].life = 5.0f;  // busy; slot 21 ends the list
  const Record r = d.Run(8, 41);
  EXPECT_FLOAT_EQ(5.0f, a[20].life);
  EXPECT_EQ(0, a[20].behaviourNumber);
  EXPECT_NEAR(3.0f, Length3(r.velocity[40]), 1e-4f);
}

struct Boss32 {
  Driver d{Spawn{.number = 33}};
  Actor& boss = d.arena.actors[1];
  Boss32() {
    d.arena.SetGroup(1, 4, 600);
    boss.behaviourNumber = 32;
    boss.life = 1000.0f;
    boss.position = Vector3{180, 180, 180};
    boss.params[0] = boss.params[1] = boss.params[2] = 0.01f;
  }
  Record Tick() { return d.Run(1, 1); }
};

TEST(BehaviourBounce, TestsXThenZThenY) {
  Boss32 b;
  // A corner crossing reflects only x in this tick.
  Record r = b.Tick();
  EXPECT_LT(b.boss.params[0], 0.0f);
  EXPECT_GT(b.boss.params[1], 0.0f);
  EXPECT_GT(b.boss.params[2], 0.0f);
  EXPECT_NEAR(8.0f, Length3(P012Of(b.boss)), 1e-4f);
  // Two cone draws, then one speed draw per bullet: 12 meridians of 11 and
  // 12 of 10.
  EXPECT_EQ(4u + 252u, r.draws);
  EXPECT_EQ(1, r.sounds[8]);
  // The volley leaves Actor 1 radially at speed 8, 10 away.
  ExpectOutwardFrom(LiveOf(b.d, 4), Vector3{180, 180, 180}, 10.0f, 8.0f);
  // Then z, then y.
  b.boss.position = Vector3{180, 180, 180};
  b.Tick();
  EXPECT_LT(b.boss.params[0], 0.0f);
  EXPECT_GT(b.boss.params[1], 0.0f);
  EXPECT_LT(b.boss.params[2], 0.0f);
  b.boss.position = Vector3{180, 180, 180};
  b.Tick();
  EXPECT_LT(b.boss.params[1], 0.0f);
  // Travelling inward: no bounce, no draw, the velocity is the travel vector.
  b.boss.position = Vector3{180, 180, 180};
  const Vector3 travel = P012Of(b.boss);
  r = b.Tick();
  EXPECT_EQ(0u, r.draws);
  ExpectNear3(travel, b.boss.velocity);
}

TEST(BehaviourBounce, WhichWallReflects) {
  // Travel of equal parts: a cone of pi/12 about the reflection keeps every
  // component's sign, so the signs show which component was negated.
  const struct {
    Vector3 position;
    Vector3 travel;
    int flipped;  // -1 none
  } cases[] = {
      {{180, 180, 180}, {1, 1, 1}, 0}, {{0, 180, 180}, {1, 1, 1}, 2},     {{0, 180, 0}, {1, 1, 1}, 1},
      {{-180, 0, 0}, {-1, 1, 1}, 0},   {{-180, 0, 0}, {1, 1, 1}, -1},     {{0, 0, -180}, {1, 1, -1}, 2},
      {{0, -180, 0}, {1, -1, 1}, 1},   {{0, -180, -180}, {1, -1, -1}, 2}, {{175, 175, 175}, {1, 1, 1}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position.x << " " << c.position.y << " " << c.position.z);
    Boss32 b;
    b.boss.position = c.position;
    const float in[3] = {c.travel.x * 0.01f, c.travel.y * 0.01f, c.travel.z * 0.01f};
    for (int k = 0; k < 3; ++k) b.boss.params[k] = in[k];
    const Record r = b.Tick();
    EXPECT_EQ(c.flipped < 0 ? 0u : 256u, r.draws);
    for (int k = 0; k < 3; ++k) {
      const bool sameSign = (b.boss.params[k] > 0.0f) == (in[k] > 0.0f);
      EXPECT_EQ(k != c.flipped, sameSign) << k;
    }
  }
}

TEST(BehaviourBounce, InsideTheWallsItOnlyTravels) {
  Boss32 b;
  b.boss.position = Vector3{0, 0, 0};
  b.boss.params[0] = 3.0f;
  const Record r = b.Tick();
  EXPECT_EQ(0u, r.draws);
  ExpectNear3(Vector3{3.0f, 0.01f, 0.01f}, b.boss.velocity);
  ExpectNear3(Vector3{3.0f, 0.01f, 0.01f}, b.boss.position);
}

TEST(BehaviourPhantasm, SteeredFamiliarMarksItsTrackAndVanishesAt260) {
  const KitHandle model = TestModel();
  ASSERT_GE(model, 0);
  Driver d({.number = 34, .role = 4, .params = {1, 0, 0, 0, 0, 1}, .position = {0, 0, -50}, .model = model});
  d.arena.SetGroup(1, 28, 300);
  Actor& a = d.arena.actors[8];
  a.moveTarget = Vector3{0, 1, 0};
  d.arena.actors[1].params[3] = 0.001f;
  d.arena.actors[1].params[5] = 260.0f;
  d.arena.actors[1].position = Vector3{5, 5, 5};
  const Record r = d.Run(8, 300);
  EXPECT_EQ(260, r.endTick);
  EXPECT_EQ(1, r.sounds[10]);
  EXPECT_EQ(0u, r.draws);
  EXPECT_NEAR(0.5f, r.opacity[5], 1e-5f);
  EXPECT_NEAR(1.0f, r.opacity[100], 1e-5f);
  EXPECT_NEAR(0.5f, r.opacity[255], 1e-4f);
  EXPECT_NEAR(0.0f, r.opacity[260], 1e-4f);
  const auto marks = LiveOf(d, 28);
  ASSERT_EQ(261u, marks.size());
  // The first mark: one above the familiar's starting point, carrying it and
  // the up axis; two ticks of life.
  ExpectNear3(Vector3{0, 0, -49}, marks[0]->position);
  ExpectNear3(Vector3{0, 0, -50}, Vector3{marks[0]->params[0], marks[0]->params[1], marks[0]->params[2]});
  ExpectNear3(Vector3{0, 1, 0}, Vector3{marks[0]->params[3], marks[0]->params[4], marks[0]->params[5]});
  EXPECT_FLOAT_EQ(2.0f, marks[0]->lifeLimit);
  // Marks follow the track one tick apart.
  ExpectNear3(Vector3{1, 0, -49}, marks[1]->position);
  // The heading turns about the move target by 0.001 per tick.
  ExpectNear3(Vector3{std::sin(261 * 0.001f), 0, std::cos(261 * 0.001f)}, P345Of(a), 1e-3f);
  DestroyModel(model);
}

TEST(BehaviourPhantasm, ThrowingFamiliar) {
  Driver d({.number = 34, .role = 8, .params = {0, 0, 0, 0, 0, 1}, .position = {0, 0, 0}});
  d.arena.SetGroup(1, 37, 4);
  const Record r = d.Run(8, 40);
  EXPECT_EQ(30, r.endTick);
  const auto thrown = LiveOf(d, 37);
  ASSERT_EQ(1u, thrown.size());
  const Bullet& b = *thrown[0];
  const float speed = Length3(b.velocity);
  EXPECT_GE(speed, 4.0f - 1e-4f);
  EXPECT_LE(speed, 4.4f + 1e-4f);
  // Thrown against E, which lies within pi/5 of -z: toward +z.
  EXPECT_GE(b.velocity.z / speed, std::cos(kPi / 5.0f) - 1e-4f);
  EXPECT_EQ(&MotionFallAndBounce, b.motion);
  EXPECT_FLOAT_EQ(-0.2f, b.params[0]);
}

TEST(BehaviourPhantasm, DiverBottomsOutThenSweeps) {
  for (int variant : {-1, 4}) {
    SCOPED_TRACE(variant);
    Driver d({.number = 35, .role = 0, .params = {0, -1, 0, 0, 0, 1}, .variant = variant, .position = {10, -120, 0}});
    d.arena.SetGroup(1, 18, 100);
    d.arena.actors[0].position = Vector3{40, 0, 30};
    Actor& a = d.arena.actors[8];
    // t = 0..3 dive to y = -132; at t = 4 it sees y < -130 and turns to
    // role 1 with the timer back at 0.
    d.Run(8, 5);
    EXPECT_EQ(1, a.role);
    EXPECT_FLOAT_EQ(1.0f, a.timer);  // 0, then the tick's step
    const Vector3 sweep = variant == -1 ? Normalize3(Vector3{30, 0, 30}) : Vector3{0, 0, 1};
    ExpectNear3(sweep, P345Of(a));
    const Vector3 stand = a.position;
    const Record r = d.Run(8, 80);  // t = 1..80
    EXPECT_EQ(2, a.role);
    EXPECT_FLOAT_EQ(1.0f, a.params[1]);
    EXPECT_EQ(20, r.sounds[8]);  // t = 4, 8, ..., 80
    const auto bullets = LiveOf(d, 18);
    ASSERT_EQ(40u, bullets.size());  // t = 2, 4, ..., 80
    for (size_t k = 0; k < bullets.size(); ++k) {
      const float t = 2.0f * static_cast<float>(k + 1);
      ExpectNear3(stand + sweep * (10.0f * t), bullets[k]->position, 1e-3f);
      ExpectNear3(Vector3{0, 7, 0}, bullets[k]->velocity);
    }
    // Role 2 climbs as steeply as it dived.
    const Record climb = d.Run(8, 1);
    ExpectNear3(Vector3{0, 3, 0}, climb.velocity[0]);
  }
}

TEST(BehaviourDispatch, ActorUpdateRunsTheRoutineThenMoves) {
  Driver d({.number = 7, .params = {0.6f, 0, 0.8f, 0, 0, 0}, .position = {0, 0, 0}});
  d.arena.Update();
  ExpectNear3(Vector3{6, 0, 8}, d.arena.actors[8].velocity);
  ExpectNear3(Vector3{6, 0, 8}, d.arena.actors[8].position);
}

// Random spawns for every routine over a long run: every velocity, position
// and parameter stays finite, and the same seed gives the same run.
struct Fingerprint {
  std::vector<float> values;
  uint64_t draws = 0;
};

Fingerprint RandomRun(int number, uint32_t seed) {
  SeedRandom(static_cast<int>(seed));
  // The spawn itself from the generator: role, difficulty, slot, params.
  const int roles[] = {-4, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20};
  Spawn s{.number = number};
  s.role = roles[RandomUpTo(12)];
  s.difficulty = RandomUpTo(3);
  s.slot = 2 + RandomUpTo(40);
  s.variant = RandomUpTo(1) == 0 ? -1 : 4;
  for (float& p : s.params) {
    const int raw = RandomUpTo(400);
    p = (static_cast<float>(raw) - 200.0f) / 100.0f;
  }
  if (RandomUpTo(3) == 0) s.params[3] = s.params[4] = s.params[5] = 0.0f;  // a zero axis
  const int x = RandomUpTo(300);
  const int y = RandomUpTo(300);
  s.position = Vector3{static_cast<float>(x) - 150.0f, static_cast<float>(y) - 150.0f, -100.0f};
  Driver d(s, 60);
  d.arena.actors[1].params[3] = 0.001f;
  d.arena.actors[1].params[5] = 260.0f;
  d.arena.actors[s.slot].moveTarget = Vector3{0, 1, 0};
  Fingerprint f;
  const Record r = d.Run(s.slot, 300);
  f.draws = r.draws;
  const Actor& a = d.arena.actors[s.slot];
  for (const Vector3& v : r.velocity) f.values.insert(f.values.end(), {v.x, v.y, v.z});
  f.values.insert(f.values.end(), {a.position.x, a.position.y, a.position.z, a.forward.x, a.forward.y, a.forward.z,
                                   a.up.x, a.up.y, a.up.z});
  f.values.insert(f.values.end(), a.params, a.params + 6);
  for (int g = 0; g < kGroupCount; ++g) {
    for (const Bullet* b : LiveOf(d, g)) {
      f.values.insert(f.values.end(),
                      {b->position.x, b->position.y, b->position.z, b->velocity.x, b->velocity.y, b->velocity.z});
      f.values.insert(f.values.end(), b->params, b->params + 6);
    }
  }
  return f;
}

TEST(BehaviourRandomRuns, FiniteAndRepeatable) {
  for (int number = 1; number <= kBehaviourCount; ++number) {
    if (number == 32) continue;  // Actor 1's routine: the bounce tests cover it
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(testing::Message() << "routine " << number << " seed " << seed);
      const Fingerprint first = RandomRun(number, seed * 7919u + static_cast<uint32_t>(number));
      for (float v : first.values) ASSERT_TRUE(std::isfinite(v));
      const Fingerprint again = RandomRun(number, seed * 7919u + static_cast<uint32_t>(number));
      EXPECT_EQ(first.draws, again.draws);
      EXPECT_EQ(first.values, again.values);
    }
  }
}

TEST(BehaviourRandomRuns, BouncingBossStaysFinite) {
  SeedRandom(77);
  Boss32 b;
  b.boss.position = Vector3{0, 0, 0};
  b.boss.params[0] = 8.0f;
  b.boss.params[1] = -0.2f;
  b.boss.params[2] = 0.1f;
  int bounces = 0;
  for (int tick = 0; tick < 400; ++tick) {
    const Record r = b.Tick();
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(std::isfinite(b.boss.params[k]));
    ASSERT_TRUE(IsFinite3(b.boss.position));
    if (r.draws > 0) {
      ++bounces;
      EXPECT_NEAR(8.0f, Length3(P012Of(b.boss)), 1e-4f);
    }
    // Free the volley's records for the next bounce.
    for (int i = 0; i < 300; ++i) b.d.arena.At(1, 4, i).age = kFreedAge;
  }
  // 400 ticks at speed 8 across a box 350 wide: about nine crossings.
  EXPECT_GE(bounces, 5);
}

}  // namespace
