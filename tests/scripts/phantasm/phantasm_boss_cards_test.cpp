// What the Phantasm boss's gravity-rain, fan, fountain, bubble and arm cards
// spawn, draw and keep, frame by frame, and each of them played for its
// whole time in the loaded stage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/direction_helpers.h"
#include "objects/actor_update.h"
#include "objects/lock_on.h"
#include "objects/model_visibility.h"
#include "objects/player_control.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/phantasm/phantasm_card_run.h"
#include "scripts/phantasm/phantasm_fixture.h"
#include "scripts/stage_routines.h"
#include "scripts/stage_script.h"
#include "shell/game_tick.h"
#include "stage/stage_fixture.h"

namespace {

using PhantasmBossCards = PhantasmField;
using Frame = Stage6Field::Frame;

constexpr double kPiD = 3.14159265358979323846;

float Length(Vector3 v) { return std::sqrt(LengthSquared3(v)); }
// The angle between two vectors in degrees, worked out in double so that
// small angles come out exactly enough.
float Degrees(Vector3 a, Vector3 b) {
  const double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z;
  const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
  const double angle = std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), ax * bx + ay * by + az * bz);
  return static_cast<float>(angle * 180.0 / kPiD);
}

// The live bullets of a group that move by the given motion.
std::vector<const Bullet*> ByMotion(const std::vector<const Bullet*>& bullets, BulletMotion motion) {
  std::vector<const Bullet*> out;
  for (const Bullet* b : bullets) {
    if (b->motion == motion) out.push_back(b);
  }
  return out;
}

// v turned about the unit axis a, square to v, by the angle: v cos + (a x v) sin.
Vector3 TurnedSquare(Vector3 v, Vector3 a, double angle) {
  return v * static_cast<float>(std::cos(angle)) + Cross3(a, v) * static_cast<float>(std::sin(angle));
}

// A value that should be a whole number of tenths (or sixtieths) apart from
// its base: the mark of a RandomUpTo draw divided as a real number.
bool OnGrid(float value, float base, float step) {
  const float k = (value - base) / step;
  return std::fabs(k - std::round(k)) < 1e-3f && k > -1e-3f;
}

// ------------------------------------------------------------ gravity rain

TEST_F(PhantasmBossCards, RainShedsTwoBulletsEveryFrameOutwardFromTheBoss) {
  state->bossAttackTime[7] = 90;
  CheckFrames(PhantasmBossAttack7, 0, 100, [](int t) {
    Frame f;
    f.bullets[26] = 2;
    f.draws = 8 + (t == 0 || t == 90 ? 2 : 0);  // the boss's velocity at 0 and 90
    return f;
  });
  for (int t = 100; t < 160; ++t) {
    ClearBullets();
    CallAt(PhantasmBossAttack7, t);
    const std::vector<const Bullet*> rain = BulletsOf(26);
    ASSERT_EQ(2u, rain.size());
    EXPECT_FLOAT_EQ(1.0f, rain[0]->sizeFactor);
    EXPECT_FLOAT_EQ(0.6f, rain[1]->sizeFactor);
    for (const Bullet* b : rain) {
      const Vector3 out = b->position - boss().position;
      EXPECT_NEAR(10.0f, Length(out), 1e-3f);
      EXPECT_LT(Degrees(out, b->velocity), 0.1f) << "t " << t;
      const float speed = Length(b->velocity);
      EXPECT_GE(speed, 2.5f - 1e-4f);
      EXPECT_LE(speed, 7.5f + 1e-4f);
      EXPECT_TRUE(OnGrid(speed, 2.5f, 0.1f)) << speed;
      EXPECT_GE(b->params[0], 0.05f - 1e-6f);
      EXPECT_LE(b->params[0], 0.05f + 10.0f / 60.0f + 1e-6f);
      EXPECT_TRUE(OnGrid(b->params[0], 0.05f, 1.0f / 60.0f)) << b->params[0];
      EXPECT_EQ(0.0f, b->params[1]);  // has never rested
      EXPECT_EQ(&MotionFallAndLand, b->motion);
    }
  }
}

// The rain replayed from the generator in the told order, per bullet: the
// pull (0.05 + a sixtieth of 0 to 10), the direction of length 10, then the
// speed (2.5 + a tenth of 0 to 50). Each starts 10 out from the boss and
// flies straight out; the second is 0.6 the size.
TEST_F(PhantasmBossCards, RainDrawsPullThenDirectionThenSpeed) {
  state->bossAttackTime[7] = 90;
  for (int t : {5, 17}) {
    ClearBullets();
    SeedRandom(t);
    CallAt(PhantasmBossAttack7, t);
    SeedRandom(t);
    const std::vector<const Bullet*> got = BulletsOf(26);
    ASSERT_EQ(2u, got.size());
    for (int i = 0; i < 2; ++i) {
      const std::string what = "t " + std::to_string(t) + " #" + std::to_string(i);
      const float pull = static_cast<float>(RandomUpTo(10)) / 60.0f + 0.05f;
      const Vector3 d = RandomDirection(10.0f);
      const float speed = static_cast<float>(RandomUpTo(50)) / 10.0f + 2.5f;
      const Bullet& b = *got[static_cast<std::size_t>(i)];
      EXPECT_FLOAT_EQ(pull, b.params[0]) << what;
      ExpectNear3(boss().position + d, b.position, 1e-4f, what);
      ExpectNear3(d * (speed / 10.0f), b.velocity, 1e-4f, what);
      EXPECT_FLOAT_EQ(i == 0 ? 1.0f : 0.6f, b.sizeFactor) << what;
    }
  }
}

TEST_F(PhantasmBossCards, RainHidesTheBossAndLetsItFlyAtFrame90) {
  WriteQuadModel("boss.mv1");
  GiveActorModel(boss(), ModelLoad("boss.mv1"));
  loadedModels.push_back(boss().model);
  ASSERT_TRUE(ActorModelShown(boss()));
  gTargetHiddenActors = 0;
  state->bossAttackTime[7] = 90;
  CallAt(PhantasmBossAttack7, 0);
  EXPECT_FALSE(ActorModelShown(boss()));
  EXPECT_EQ(1, gTargetHiddenActors);
  EXPECT_EQ(32, boss().behaviourNumber);
  EXPECT_EQ(75, state->currentSpellCard);
  const auto speed = [this] { return Length(Vector3{boss().params[0], boss().params[1], boss().params[2]}); };
  EXPECT_NEAR(0.01f, speed(), 1e-6f);
  CallAt(PhantasmBossAttack7, 89);
  EXPECT_NEAR(0.01f, speed(), 1e-6f);
  CallAt(PhantasmBossAttack7, 90);
  EXPECT_NEAR(8.0f, speed(), 1e-4f);
  gTargetHiddenActors = 0;
}

// Thirteen flips at narrowing gaps, the first one pulling upward, and the
// life emptied five frames before the card's time is up.
TEST_F(PhantasmBossCards, RainFlipsTheGravityThirteenTimesAndEndsItselfEarly) {
  state->bossAttackTime[7] = 90;  // 2700 frames
  gGravityDown = 1;
  std::vector<int> flips;
  std::uint8_t last = gGravityDown;
  float firstPull = 0.0f;
  for (int t = 0; t <= 2699; ++t) {
    CallAt(PhantasmBossAttack7, t);
    if (gGravityDown != last) {
      flips.push_back(t);
      if (flips.size() == 1) firstPull = gGravityDown == 0 ? 1.0f : -1.0f;
      last = gGravityDown;
    }
    if (t == 2694) {
      EXPECT_EQ(100.0f, boss().life);
    }
    if (t == 2695) {
      EXPECT_EQ(0.0f, boss().life);
    }
  }
  EXPECT_EQ((std::vector<int>{360, 600, 840, 1080, 1290, 1500, 1710, 1890, 2070, 2220, 2340, 2430, 2490}), flips);
  EXPECT_EQ(1.0f, firstPull);  // upward
  EXPECT_EQ(0, gGravityDown);
  gGravityDown = 1;
}

// ------------------------------------------------------------ fans

// Per cycle of 240: the fan on every frame up to k = 210, the twisted fan on
// even frames after it, snakes on even frames below 90, the burst on even
// frames of 180 to 208, and a move (two draws) at 90 and 210.
TEST_F(PhantasmBossCards, FanCardSpawnsItsFourPatternsOnTheirFrames) {
  CheckFrames(PhantasmBossAttack8, 0, 480, [](int t) {
    const int k = t % 240;
    Frame f;
    const bool even = t % 2 == 0;
    int perGroup = 0;
    if (k <= 210 || even) perGroup += 2;
    if (even && k < 90) perGroup += 1;
    if (even && k >= 180 && k < 210) {
      perGroup += 5;
      f.draws += 30 * 6;
    }
    for (int g = 2; g <= 7; ++g) f.bullets[static_cast<std::size_t>(g)] = perGroup;
    if (k == 90 || k == 210) f.draws += 2;
    return f;
  });
}

// Which pair of the fan lands in a group turns with t, and so does its speed
// 8 - 2 (i mod 2) - i / 3 (15 - ... for the twisted fan).
TEST_F(PhantasmBossCards, FanPairsCycleThroughTheGroups) {
  struct Case {
    int t;
    int group;
    float speed;
    float lifeLimit;
    float scale;
  };
  const Case cases[] = {
      {0, 2, 8.0f, 12.0f, 0.9f},
      {0, 3, 8.0f - 2.0f - 1.0f / 3.0f, 12.0f, 0.9f},
      {0, 7, 6.0f - 5.0f / 3.0f, 12.0f, 0.9f},
      {1, 2, 6.0f - 5.0f / 3.0f, 12.0f, 0.9f},
      {1, 3, 8.0f, 12.0f, 0.9f},
      {210, 2, 8.0f, 12.0f, 0.9f},
      {212, 2, 15.0f - 4.0f / 3.0f, 48.0f, 1.0f},
      {212, 4, 15.0f, 48.0f, 1.0f},
      {238, 5, 15.0f - 2.0f - 5.0f / 3.0f, 48.0f, 1.0f},
  };
  for (const Case& c : cases) {
    ClearBullets();
    CallAt(PhantasmBossAttack8, c.t);
    const std::vector<const Bullet*> fan = ByMotion(BulletsOf(c.group), &MotionScaleSpeedAndSize);
    ASSERT_EQ(2u, fan.size()) << "t " << c.t << " group " << c.group;
    for (const Bullet* b : fan) {
      EXPECT_NEAR(c.speed, Length(b->velocity), 1e-4f) << "t " << c.t << " group " << c.group;
      EXPECT_EQ(c.lifeLimit, b->lifeLimit);
      EXPECT_EQ(c.scale, b->params[0]);
      EXPECT_EQ(2.5f, b->sizeFactor);
      EXPECT_EQ(1, b->flagA);
      EXPECT_NEAR(20.0f, Length(b->position - boss().position), 1e-3f);
    }
  }
}

// The plain fan's pairs lie (18 + 3i) pi / 48 either side of the boss's up
// axis tilted by pi / 12 toward its forward axis; the twisted fan's do not.
TEST_F(PhantasmBossCards, PlainFanPairsOpenAboutTheTiltedUpAxis) {
  const Vector3 tilted = TransformDirection(Vector3{0, 1, 0}, RotationAboutAxis(Vector3{1, 0, 0}, kPi / 12.0f));
  CallAt(PhantasmBossAttack8, 0);
  for (int g = 2; g <= 7; ++g) {
    const int i = g - 2;  // at t = 0 pair i is in group i + 2
    const float want = static_cast<float>((18 + 3 * i) * 180.0 / 48.0);
    const std::vector<const Bullet*> fan = BulletsOf(g);
    ASSERT_EQ(3u, fan.size());  // the pair and a snake bullet
    const auto pair = ByMotion(fan, &MotionScaleSpeedAndSize);
    // Seen along the forward axis, each bullet lies `want` from the tilted axis.
    for (const Bullet* b : pair) {
      const Vector3 d = b->position - boss().position;
      EXPECT_NEAR(want, Degrees(Vector3{d.x, d.y, 0.0f}, Vector3{tilted.x, tilted.y, 0.0f}), 0.01f) << g;
    }
    // Mirror images across the plane of the up and forward axes.
    EXPECT_NEAR(pair[0]->position.x - boss().position.x, boss().position.x - pair[1]->position.x, 1e-3f);
  }
}

TEST_F(PhantasmBossCards, SnakesAimAheadOnEveryOtherEvenFrame) {
  for (int t : {0, 2, 4, 6}) {
    ClearBullets();
    CallAt(PhantasmBossAttack8, t);
    const auto leaders = ByMotion(BulletsOf(2), &MotionSlowThenReaim);
    ASSERT_EQ(1u, leaders.size());
    const Bullet& lead = *leaders[0];
    EXPECT_EQ(20.0f, lead.params[0]);
    EXPECT_EQ(15.0f, lead.params[1]);
    EXPECT_EQ(t % 4 == 2 ? 1.0f : 0.0f, lead.params[2]) << t;
    EXPECT_NEAR(12.0f, Length(lead.velocity), 1e-4f);
    // Each follower is chained to the bullet spawned just before it.
    const Bullet* previous = &lead;
    int previousGroup = 2;
    for (int g = 3; g <= 7; ++g) {
      const auto followers = ByMotion(BulletsOf(g), &MotionFollowPrevious);
      ASSERT_EQ(1u, followers.size());
      const Bullet& f = *followers[0];
      EXPECT_EQ(1.0f, f.params[3]);
      EXPECT_EQ(static_cast<float>(previousGroup), f.params[4]);
      EXPECT_EQ(static_cast<float>(previous - boss().groupBullets[previousGroup]), f.params[5]);
      EXPECT_NEAR(8.0f, Length(f.velocity), 1e-4f);
      previous = &f;
      previousGroup = g;
    }
  }
  // At k = 0 the snake starts straight above the boss, the leader one unit
  // behind its followers.
  ClearBullets();
  CallAt(PhantasmBossAttack8, 0);
  const Vector3 p = boss().position;
  const Bullet& lead = *ByMotion(BulletsOf(2), &MotionSlowThenReaim)[0];
  const Bullet& first = *ByMotion(BulletsOf(3), &MotionFollowPrevious)[0];
  EXPECT_NEAR(0.0f, Length(lead.position - (p + Vector3{0, 1, -1})), 1e-4f);
  EXPECT_NEAR(0.0f, Length(first.position - (p + Vector3{0, 1, 0})), 1e-4f);
}

// The burst leaves 60 to 90 degrees off the forward axis and launches at the
// frame k = 210, whatever frame of 180 to 208 spawned it.
// The relaunching burst replayed in the told order, per bullet j: the
// launch speed p1, the launch direction D1 within pi / 5 of F, the way out
// D2 60 to 90 degrees off F, then the speed 2.5 to 11.5 (tenths); bullet j
// goes into group j mod 6 + 2, after that frame's fan bullets.
// The snakes' start, hand-laid for a boss at facing +z with up +y: w is U
// turned about F by k pi / 15, so (-sin, cos, 0) of that angle; the leader
// starts at P1 + w - F and flies away from the boss at 12, each follower at
// P1 + w at 8, one in each of groups 3 to 7.
TEST_F(PhantasmBossCards, SnakesStartOnACircleTurningWithTheClock) {
  struct Case {
    int t;
    Vector3 w;
  };
  const Case cases[] = {{0, {0.0f, 1.0f, 0.0f}}, {10, {-0.866025f, -0.5f, 0.0f}}, {4, {-0.743145f, 0.669131f, 0.0f}}};
  for (const Case& c : cases) {
    ClearBullets();
    CallAt(PhantasmBossAttack8, c.t);
    const std::string what = "t " + std::to_string(c.t);
    const std::vector<const Bullet*> leader = ByMotion(BulletsOf(2), &MotionSlowThenReaim);
    ASSERT_EQ(1u, leader.size()) << what;
    const Vector3 lead = c.w - Vector3{0.0f, 0.0f, 1.0f};
    ExpectNear3(boss().position + lead, leader[0]->position, 1e-4f, what);
    ExpectNear3(Normalize3(lead) * 12.0f, leader[0]->velocity, 1e-4f, what);
    for (int g = 3; g <= 7; ++g) {
      const std::vector<const Bullet*> follower = ByMotion(BulletsOf(g), &MotionFollowPrevious);
      ASSERT_EQ(1u, follower.size()) << what << " group " << g;
      ExpectNear3(boss().position + c.w, follower[0]->position, 1e-4f, what);
      ExpectNear3(c.w * 8.0f, follower[0]->velocity, 1e-4f, what);
    }
  }
}

TEST_F(PhantasmBossCards, BurstDrawsLaunchThenWayOutThenSpeed) {
  FaceBossObliquely();
  const int t = 190;  // k = 190: the fans (no draws), then the burst
  SeedRandom(t);
  CallAt(PhantasmBossAttack8, t);
  SeedRandom(t);
  std::vector<std::vector<const Bullet*>> byGroup(8);
  for (int g = 2; g <= 7; ++g) byGroup[static_cast<std::size_t>(g)] = ByMotion(BulletsOf(g), &MotionSlowThenLaunch);
  for (int j = 0; j < 30; ++j) {
    const std::string what = "j " + std::to_string(j);
    const float p1 = static_cast<float>(RandomUpTo(55)) / 10.0f + 0.2f;
    const Vector3 d1 = RandomDirectionInCone(boss().forward, 0.0f, kPi / 5.0f);
    const Vector3 d2 = RandomDirectionInCone(boss().forward, kPi / 3.0f, kPi / 2.0f);
    const float speed = static_cast<float>(RandomUpTo(90)) / 10.0f + 2.5f;
    const std::vector<const Bullet*>& group = byGroup[static_cast<std::size_t>(j % 6 + 2)];
    ASSERT_LT(static_cast<std::size_t>(j / 6), group.size()) << what;
    const Bullet& b = *group[static_cast<std::size_t>(j / 6)];
    EXPECT_EQ(20.0f, b.params[0]) << what;
    EXPECT_FLOAT_EQ(p1, b.params[1]) << what;
    ExpectNear3(d1, Vector3{b.params[3], b.params[4], b.params[5]}, 1e-6f, what);
    ExpectNear3(boss().position + d2, b.position, 1e-4f, what);
    ExpectNear3(d2 * speed, b.velocity, 1e-4f, what);
  }
}

TEST_F(PhantasmBossCards, BurstLaunchesAllTogetherAtFrame210) {
  const Vector3 forward = boss().forward;
  for (int t : {180, 194, 208, 420}) {
    ClearBullets();
    CallAt(PhantasmBossAttack8, t);
    int n = 0;
    for (int g = 2; g <= 7; ++g) {
      for (const Bullet* b : ByMotion(BulletsOf(g), &MotionSlowThenLaunch)) {
        ++n;
        EXPECT_EQ(static_cast<float>(210 - t % 240), b->params[0]);
        EXPECT_TRUE(OnGrid(b->params[1], 0.2f, 0.1f));
        EXPECT_LE(b->params[1], 5.7f + 1e-4f);
        const Vector3 launch{b->params[3], b->params[4], b->params[5]};
        EXPECT_NEAR(1.0f, Length(launch), 1e-4f);
        EXPECT_LE(Degrees(launch, forward), 36.0f + 0.01f);
        const float off = Degrees(b->position - boss().position, forward);
        EXPECT_GE(off, 60.0f - 0.01f);
        EXPECT_LE(off, 90.0f + 0.01f);
        const float speed = Length(b->velocity);
        EXPECT_TRUE(OnGrid(speed, 2.5f, 0.1f));
        EXPECT_LE(speed, 11.5f + 1e-4f);
        EXPECT_EQ(0, b->flagA);
      }
    }
    EXPECT_EQ(30, n) << t;
  }
}

// ------------------------------------------------------------ fountains

class FountainCard : public PhantasmField {
 protected:
  void SetUp() override {
    PhantasmField::SetUp();
    state->bossAttackLife[9] = 2000;
    state->bossAttackTime[9] = 144;
    state->attackTimeLeft = 144;
    boss().life = 2000.0f;
  }

  // Fountain heads and tails spawned by one call (size 1.5, groups 2 to 7).
  int Heads() const {
    int n = 0;
    for (int g = 2; g <= 7; ++g) {
      for (const Bullet* b : BulletsOf(g)) n += b->sizeFactor == 1.5f ? 1 : 0;
    }
    return n;
  }
  int BurstBullets() const {
    int n = 0;
    for (int g = 2; g <= 7; ++g) n += static_cast<int>(ByMotion(BulletsOf(g), &MotionClearFlagAtAge).size());
    return n;
  }
};

TEST_F(FountainCard, ShootersStandInFourRingsOnTheFloor) {
  for (int t = 0; t <= 80; ++t) {
    CallAt(PhantasmBossAttack9, t);
    if (t == 0) {
      EXPECT_EQ(0.0f, Length(boss().moveTarget - Vector3{0, -150, 0}));
    }
  }
  EXPECT_EQ(76, state->currentSpellCard);
  EXPECT_EQ(64.0f, boss().thrust);
  EXPECT_EQ(0.0f, Length(boss().moveTarget - Vector3{0, 400, 0}));
  int byRing[5] = {};
  int live = 0;
  for (int k = 6; k <= 36; ++k) {
    const Actor& a = actors[static_cast<std::size_t>(k)];
    if (!IsActorLive(a)) continue;
    ++live;
    EXPECT_EQ(99999.0f, a.life);
    EXPECT_EQ(6, a.role);
    EXPECT_EQ(34, a.behaviourNumber);
    EXPECT_EQ(-150.0f, a.position.y);
    EXPECT_EQ(1.0f, a.params[4]);
    EXPECT_EQ(0.0f, Length(a.moveTarget - Vector3{0, 0, 1}));
    const float r = std::hypot(a.position.x, a.position.z);
    const int ring = static_cast<int>(std::lround(r / 50.0f));
    ASSERT_GE(ring, 1);
    ASSERT_LE(ring, 4);
    ++byRing[ring];
    if (ring == 4) {  // only 60, 120, 240 and 300 degrees fit the box
      EXPECT_NEAR(100.0f, std::fabs(a.position.x), 1e-3f);
      EXPECT_NEAR(173.205f, std::fabs(a.position.z), 1e-2f);
    }
  }
  EXPECT_EQ(22, live);
  EXPECT_EQ(6, byRing[1]);
  EXPECT_EQ(6, byRing[2]);
  EXPECT_EQ(6, byRing[3]);
  EXPECT_EQ(4, byRing[4]);
  // Ring 1 is turned by 30 degrees: a shooter at (0, 50) on the z axis.
  bool onAxis = false;
  for (int k = 6; k <= 36; ++k) {
    const Actor& a = actors[static_cast<std::size_t>(k)];
    if (IsActorLive(a) && std::fabs(a.position.x) < 1e-3f && std::fabs(a.position.z - 50.0f) < 1e-3f) onAxis = true;
  }
  EXPECT_TRUE(onAxis);
}

TEST_F(FountainCard, EveryLivingShooterThrowsOneBulletUpFrom120) {
  for (int t = 0; t < 120; ++t) CallAt(PhantasmBossAttack9, t);
  actors[10].life = 0.0f;  // one shooter gone
  ClearBullets();
  const std::uint64_t draws = CallAt(PhantasmBossAttack9, 120);
  EXPECT_EQ(21u * 3u, draws);
  EXPECT_EQ(0, LiveBullets(28));
  int n = 0;
  for (int g : {26, 27, 29, 30}) {
    for (const Bullet* b : BulletsOf(g)) {
      ++n;
      EXPECT_LE(Degrees(b->velocity, Vector3{0, 1, 0}), 30.0f + 0.01f);
      const float speed = Length(b->velocity);
      EXPECT_GE(speed, 6.0f - 1e-4f);  // full life: s = 6
      EXPECT_LE(speed, 10.0f + 1e-4f);
      EXPECT_EQ(-0.5f, b->params[1]);
      EXPECT_EQ(-150.0f, b->position.y);
    }
  }
  EXPECT_EQ(21, n);
  ClearBullets();
  EXPECT_EQ(21u * 3u, CallAt(PhantasmBossAttack9, 121));
}

// The boss's life sets how often a head goes up (every N + 1 frames) and how
// many rings its bursts have (14 - trunc(s)); the last quarter of the life or
// of the time holds N = 8 and s = 9.
TEST_F(FountainCard, PaceFollowsTheBossLife) {
  struct Case {
    float life;
    int timeLeft;
    int interval;
    int burst;  // bullets of each of the two spheres
  };
  const Case cases[] = {
      {2000.0f, 144, 54, RingSphereCount(22, 8, 8)},  // full life: N 53, s 6
      {1000.0f, 144, 24, RingSphereCount(18, 8, 6)},  // half: N 23, s 8
      {500.0f, 144, 9, RingSphereCount(16, 8, 5)},    // exactly a quarter: N 8, s 9
      {499.0f, 144, 9, RingSphereCount(16, 8, 5)},    // below it: the same fixed pace
      {2000.0f, 35, 9, RingSphereCount(16, 8, 5)},    // the last quarter of the time
  };
  for (const Case& c : cases) {
    work.records.assign(400, Vector3{0, 0, 0});
    boss().life = c.life;
    state->attackTimeLeft = c.timeLeft;
    std::vector<int> launches;
    std::vector<int> bursts;
    int firstRise = -1;
    for (int t = 0; t < 200 + c.interval + 45; ++t) {
      ClearBullets();
      CallAt(PhantasmBossAttack9, t);
      const int heads = Heads();
      if (heads > 0) {
        EXPECT_EQ(6, heads) << "t " << t;
        launches.push_back(t);
        if (firstRise < 0) firstRise = static_cast<int>(work.records[1].z);
      }
      const int burst = BurstBullets();
      if (burst > 0) {
        EXPECT_EQ(2 * c.burst, burst) << "life " << c.life;
        bursts.push_back(t);
      }
    }
    ASSERT_GE(launches.size(), 2u) << "life " << c.life;
    EXPECT_EQ(200, launches[0]);
    EXPECT_EQ(200 + c.interval, launches[1]) << "life " << c.life;
    ASSERT_FALSE(bursts.empty());
    EXPECT_GE(firstRise, 30);
    EXPECT_LE(firstRise, 40);
    EXPECT_EQ(200 + firstRise, bursts[0]);
    for (Actor& a : actors) {
      if (&a != &actors[0] && &a != &actors[1]) a.life = 0.0f;
    }
  }
}

// The first head at t = 200: its foot on the floor, rising at 30 and slowing
// by 30 / Wz; its burst placed 15 Wz above the foot.
TEST_F(FountainCard, FirstHeadRisesFromItsFootAndBurstsAboveIt) {
  for (int t = 0; t < 200; ++t) {
    CallAt(PhantasmBossAttack9, t);
    EXPECT_EQ(static_cast<float>(t + 1), work.records[60].x) << t;  // the counter runs from the start
  }
  ClearBullets();
  const std::uint64_t draws = CallAt(PhantasmBossAttack9, 200);
  EXPECT_EQ(0.0f, work.records[60].x);
  const Vector3 slot = work.records[1];
  const Vector3 foot = work.records[0];
  // 22 shooters of three draws; the rise time, the foot's choice, its two
  // coordinates unless it is under the player (at z = 150), the group, and
  // two jitter draws for each of the five tail bullets.
  const bool underPlayer = foot.z == actors[0].position.z;
  EXPECT_EQ(22u * 3u + 3u + (underPlayer ? 0u : 2u) + 10u, draws);
  EXPECT_EQ(1.0f, slot.x);
  EXPECT_EQ(1.0f, slot.y);  // counted once in its launch frame
  const float rise = slot.z;
  EXPECT_EQ(-150.0f, foot.y);
  std::vector<const Bullet*> head;
  for (int g = 2; g <= 7; ++g) {
    for (const Bullet* b : BulletsOf(g)) {
      if (b->sizeFactor == 1.5f) head.push_back(b);
    }
  }
  ASSERT_EQ(6u, head.size());
  const Bullet& h = *head[0];
  EXPECT_EQ(&MotionAccelerate, h.motion);
  EXPECT_NEAR(0.0f, Length(h.position - foot), 1e-3f);
  EXPECT_NEAR(0.0f, Length(h.velocity - Vector3{0, 30, 0}), 1e-4f);
  EXPECT_FLOAT_EQ(-30.0f / rise, h.params[1]);
  EXPECT_EQ(rise + 1.0f, h.lifeLimit);
  for (std::size_t i = 1; i < head.size(); ++i) EXPECT_EQ(&MotionFollowPrevious, head[i]->motion);
  const Vector3 apex = foot + Vector3{0, 15.0f * rise, 0};
  for (int t = 201; t <= 200 + static_cast<int>(rise); ++t) {
    ClearBullets();
    CallAt(PhantasmBossAttack9, t);
  }
  EXPECT_EQ(0.0f, work.records[1].x);
  int n = 0;
  for (int g = 2; g <= 7; ++g) {
    for (const Bullet* b : ByMotion(BulletsOf(g), &MotionClearFlagAtAge)) {
      ++n;
      EXPECT_NEAR(10.0f, Length(b->position - apex), 1e-3f);
      EXPECT_EQ(20.0f, b->params[0]);
      EXPECT_EQ(1, b->flagA);
    }
  }
  EXPECT_EQ(2 * RingSphereCount(22, 8, 8), n);
}

// A launch replayed in the told order: the rise time Wz (30 to 40), the
// foot's choice r (under the player when 0), the foot's x then z (each -100
// to 100) unless r = 0, then the head's group (2 to 7); the head starts on
// its foot in that group and the slot keeps Wz.
TEST_F(FountainCard, LaunchDrawsRiseTimeFootThenGroup) {
  int underPlayer = 0;
  for (int seed = 1; seed <= 12; ++seed) {
    ClearBullets();
    for (int k = 0; k < 30; ++k) work.records[static_cast<std::size_t>(2 * k + 1)] = Vector3{0, 0, 0};
    work.records[60].x = 100.0f;  // past every N: the next call launches
    SeedRandom(seed);
    CallAt(PhantasmBossAttack9, 250);
    SeedRandom(seed);
    const std::string what = "seed " + std::to_string(seed);
    const float rise = static_cast<float>(30 + RandomUpTo(10));
    const int r = RandomUpTo(5);
    Vector3 foot{actors[0].position.x, -150.0f, actors[0].position.z};
    if (r != 0) {
      const float x = static_cast<float>(RandomUpTo(200) - 100);
      const float z = static_cast<float>(RandomUpTo(200) - 100);
      foot = Vector3{x, -150.0f, z};
    } else {
      ++underPlayer;
    }
    const int group = RandomUpTo(5) + 2;
    EXPECT_EQ(rise, work.records[1].z) << what;
    EXPECT_EQ(foot, work.records[0]) << what;
    const std::vector<const Bullet*> heads = BulletsOf(group);
    ASSERT_EQ(6u, heads.size()) << what;
    ExpectNear3(foot, heads[0]->position, 1e-4f, what);
    EXPECT_EQ(1.5f, heads[0]->sizeFactor) << what;
  }
  EXPECT_GT(underPlayer, 0);  // the seeds reach the foot under the player too
}

// A head at its apex, at full life (s = 6, n = 6), replayed in the told
// order, per sphere i = 0, 1: its group (2 to 7), the horizontal A (one
// draw), then per bullet the speed roll and the jitter of 7. Sphere i's
// speeds are 8 - 1.5 i plus a hundredth of the roll: the first bullet of
// each checked; 65 bullets a sphere (eight rings of eight and one pole).
TEST_F(FountainCard, ApexBurstDrawsGroupThenPlaneThenEachBullet) {
  work.records[0] = Vector3{20.0f, -150.0f, -40.0f};
  work.records[1] = Vector3{1.0f, 35.0f, 35.0f};  // rising, at its apex now
  SeedRandom(9);
  CallAt(PhantasmBossAttack9, 300);
  SeedRandom(9);
  EXPECT_EQ(0.0f, work.records[1].x);
  const int bullets = RingSphereCount(22, 8, 8);
  ASSERT_EQ(65, bullets);
  std::vector<const Bullet*> spheres[2];
  int groups[2] = {-1, -1};
  for (int i = 0; i < 2; ++i) {
    groups[i] = RandomUpTo(5) + 2;
    RandomDirectionOnCone(Vector3{0.0f, -1.0f, 0.0f}, kPi / 2.0f);
    const int roll = RandomUpTo(100);
    for (int k = 0; k < 2 + 3 * (bullets - 1); ++k) RandomUpTo(100);
    std::vector<const Bullet*> got = ByMotion(BulletsOf(groups[i]), &MotionClearFlagAtAge);
    ASSERT_GE(got.size(), static_cast<std::size_t>(bullets)) << "sphere " << i;
    // The first sphere's bullets come first where both share a group.
    const Bullet& first = *got[i == 1 && groups[0] == groups[1] ? static_cast<std::size_t>(bullets) : 0];
    EXPECT_NEAR(8.0f - 1.5f * static_cast<float>(i) + static_cast<float>(roll) / 100.0f, Length(first.velocity), 1e-4f)
        << "sphere " << i;
  }
}

TEST_F(FountainCard, NoFreeSlotSkipsTheLaunchAndRestartsTheCounter) {
  for (int k = 0; k < 30; ++k) work.records[static_cast<std::size_t>(2 * k + 1)] = Vector3{1, 0, 1000};
  work.records[60].x = 100.0f;
  ClearBullets();
  EXPECT_EQ(0u, CallAt(PhantasmBossAttack9, 250));
  EXPECT_EQ(0, Heads());
  EXPECT_EQ(0.0f, work.records[60].x);
  for (int k = 0; k < 30; ++k) EXPECT_EQ(1.0f, work.records[static_cast<std::size_t>(2 * k + 1)].y);
  // One slot freed: the next launch takes it once the counter passes N again.
  work.records[17].x = 0.0f;
  for (int t = 251; t <= 304; ++t) {
    ClearBullets();
    CallAt(PhantasmBossAttack9, t);
    EXPECT_EQ(t == 304 ? 6 : 0, Heads()) << t;
  }
  EXPECT_EQ(1.0f, work.records[17].x);
}

// ------------------------------------------------------------ bubbles

// A bubble replayed in the told order: its size A, the place D along the
// back wall, then the cone V about straight down (rising) or up (sinking);
// then the companion's speed roll and jitter. The bubble starts A beyond
// the floor or ceiling at x = D and flies along -V at 48; the companion,
// 10 from (D, -150 or 150, -175) along (0, +-sin 22.5, cos 22.5), flies
// away from that point turned by its jitter, at 1.5 + roll / 50.
TEST_F(PhantasmBossCards, BubblesDrawSizePlaceThenConeThenTheCompanion) {
  const double s8 = std::sin(kPi / 8.0);
  const double c8 = std::cos(kPi / 8.0);
  for (int t : {20, 21}) {
    ClearBullets();
    const bool rising = t % 2 == 0;
    const std::string what = "t " + std::to_string(t);
    SeedRandom(t);
    CallAt(PhantasmBossAttack10, t);
    SeedRandom(t);
    const int a = RandomUpTo(200) + (rising ? 20 : 100);
    const float d = static_cast<float>(RandomUpTo(350) - 175);
    const Vector3 v = RandomDirectionInCone(Vector3{0.0f, rising ? -1.0f : 1.0f, 0.0f}, 0.0f, kPi / 5.0f);
    const int group = (rising ? t / 2 : (t - 1) / 2) % 3 + 8;
    const std::vector<const Bullet*> bubble = BulletsOf(group);
    ASSERT_EQ(1u, bubble.size()) << what;
    const float af = static_cast<float>(a);
    ExpectNear3(Vector3{d, rising ? -150.0f - af : af + 150.0f, -175.0f}, bubble[0]->position, 1e-4f, what);
    ExpectNear3(v * -48.0f, bubble[0]->velocity, 1e-3f, what);
    EXPECT_EQ(af, bubble[0]->sizeFactor) << what;
    EXPECT_EQ(static_cast<float>(a / 48), bubble[0]->params[1]) << what;
    const int roll = RandomUpTo(100);
    const Vector3 jitter = RandomDirection(4.0f);
    const Vector3 out{0.0f, static_cast<float>(rising ? s8 : -s8), static_cast<float>(c8)};
    const std::vector<const Bullet*> companion = BulletsOf(4);
    ASSERT_EQ(1u, companion.size()) << what;
    ExpectNear3(Vector3{d, rising ? -150.0f : 150.0f, -175.0f} + out * 10.0f, companion[0]->position, 1e-3f, what);
    const float speed = 1.5f + static_cast<float>(roll) * 2.0f / 100.0f;
    ExpectNear3(Normalize3(out * 10.0f - jitter) * speed, companion[0]->velocity, 1e-3f, what);
  }
}

TEST_F(PhantasmBossCards, BubblesAlternateRisingAndSinkingWithACompanion) {
  constexpr int kGroupOf[8] = {8, 8, 9, 9, 10, 10, 8, 8};
  CheckFrames(PhantasmBossAttack10, 0, 8, [&](int t) {
    Frame f;
    f.bullets[static_cast<std::size_t>(kGroupOf[t])] = 1;
    f.bullets[4] = 1;
    f.draws = 7 + (t == 0 ? 2 : 0);
    return f;
  });
  EXPECT_EQ(74, state->currentSpellCard);
  const float s8 = std::sin(kPi / 8.0f);
  const float c8 = std::cos(kPi / 8.0f);
  for (int t = 8; t < 208; ++t) {
    ClearBullets();
    CallAt(PhantasmBossAttack10, t);
    const bool rising = t % 2 == 0;
    std::vector<const Bullet*> bubble;
    for (int g = 8; g <= 10; ++g) {
      for (const Bullet* b : BulletsOf(g)) bubble.push_back(b);
    }
    ASSERT_EQ(1u, bubble.size());
    const Bullet& b = *bubble[0];
    const float a = b.sizeFactor;
    EXPECT_EQ(a, b.params[0]);
    EXPECT_EQ(std::trunc(a / 48.0f), b.params[1]);
    EXPECT_EQ(4.0f, b.params[2]);
    EXPECT_EQ(-175.0f, b.position.z);
    EXPECT_NEAR(48.0f, Length(b.velocity), 1e-3f);
    if (rising) {
      EXPECT_GE(a, 20.0f);
      EXPECT_LE(a, 220.0f);
      EXPECT_LE(b.params[1], 4.0f);
      EXPECT_EQ(-150.0f - a, b.position.y);
      EXPECT_LE(Degrees(b.velocity, Vector3{0, 1, 0}), 36.0f + 0.01f);
    } else {
      EXPECT_GE(a, 100.0f);
      EXPECT_LE(a, 300.0f);
      EXPECT_GE(b.params[1], 2.0f);
      EXPECT_LE(b.params[1], 6.0f);
      EXPECT_EQ(150.0f + a, b.position.y);
      EXPECT_LE(Degrees(b.velocity, Vector3{0, -1, 0}), 36.0f + 0.01f);
    }
    const std::vector<const Bullet*> companion = BulletsOf(4);
    ASSERT_EQ(1u, companion.size());
    const Vector3 wall{b.position.x, rising ? -150.0f : 150.0f, -175.0f};
    const Vector3 along = rising ? Vector3{0, s8, c8} : Vector3{0, -s8, c8};
    EXPECT_NEAR(0.0f, Length(companion[0]->position - (wall + along * 10.0f)), 1e-3f) << t;
    const float speed = Length(companion[0]->velocity);
    EXPECT_GE(speed, 1.5f - 1e-4f);
    EXPECT_LE(speed, 3.5f + 1e-4f);
    EXPECT_GT(companion[0]->velocity.z, 0.0f);
  }
}

// ------------------------------------------------------------ arm and fuses

Vector3 FuseState(const StageWork& w, int i) { return w.records[static_cast<std::size_t>(14 + 3 * i)]; }

TEST_F(PhantasmBossCards, ArmCardLaysTenFusesOnTheWalls) {
  const std::uint64_t draws = CallAt(PhantasmBossAttack11, 0);
  EXPECT_EQ(10u * 5u + 10u * 2u, draws);  // ten placements, then ten first bullets
  EXPECT_EQ(72, state->currentSpellCard);
  EXPECT_EQ(12.0f, boss().thrust);
  EXPECT_EQ(-59.0f, work.records[10].y);
  EXPECT_EQ(9.0f, work.records[10].z);
  EXPECT_EQ(10, LiveBullets(29));
  for (int i = 0; i < 20; ++i) {
    const Vector3 s = FuseState(work, i);
    if (i >= 10) {
      EXPECT_EQ(-1.0f, s.x) << i;
      continue;
    }
    // The first bullet lies on the wall itself and does not finish the fuse.
    EXPECT_EQ(0.0f, s.x) << i;
    EXPECT_EQ(1.0f, s.y) << i;
    const Vector3 p = work.records[static_cast<std::size_t>(12 + 3 * i)];
    const Vector3 n = work.records[static_cast<std::size_t>(13 + 3 * i)];
    Vector3 inward{0, 0, 0};
    int onWalls = 0;
    if (std::fabs(p.x) == 175.0f) {
      inward = Vector3{-p.x / 175.0f, 0, 0};
      ++onWalls;
    }
    if (std::fabs(p.y) == 150.0f) {
      inward = Vector3{0, -p.y / 150.0f, 0};
      ++onWalls;
    }
    if (std::fabs(p.z) == 175.0f) {
      inward = Vector3{0, 0, -p.z / 175.0f};
      ++onWalls;
    }
    EXPECT_EQ(1, onWalls) << i;
    EXPECT_NEAR(1.0f, Length(n), 1e-4f);
    EXPECT_LE(Degrees(n, inward), 45.0f + 0.01f) << i;
    const Bullet* first = nullptr;
    for (const Bullet* b : BulletsOf(29)) {
      if (b->params[0] == static_cast<float>(i)) first = b;
    }
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0.0f, first->params[1]);
    EXPECT_NEAR(0.0f, Length(first->position - p), 1e-3f);
  }
}

// The sweeps: the first arm at t = 61, segments drawn on 62-74, shots on
// 62-73, the quick repeat at 80, the long gap to 160, and the boss heading
// for the player at each restart.
// The ten fuses of t = 0 replayed in the told order, per fuse: the wall f,
// its start point's two coordinates in the table's order, then the
// direction within a quarter turn of the wall's inward normal.
TEST_F(PhantasmBossCards, FusesDrawWallPointThenDirection) {
  struct Wall {
    Vector3 point;  // NAN where a coordinate is drawn
    int first;
    int second;
    Vector3 inward;
  };
  const float n = NAN;
  const Wall walls[6] = {
      {{n, n, 175}, 0, 1, {0, 0, -1}}, {{n, n, -175}, 0, 1, {0, 0, 1}}, {{175, n, n}, 1, 2, {-1, 0, 0}},
      {{-175, n, n}, 1, 2, {1, 0, 0}}, {{n, 150, n}, 0, 2, {0, -1, 0}}, {{n, -150, n}, 0, 2, {0, 1, 0}},
  };
  const int bounds[3] = {300, 250, 300};
  std::set<int> seen;
  for (int seed : {3, 4, 5}) {
    SeedRandom(seed);
    CallAt(PhantasmBossAttack11, 0);
    SeedRandom(seed);
    for (int i = 0; i < 10; ++i) {
      const int f = RandomUpTo(5);
      seen.insert(f);
      Vector3 p = walls[f].point;
      float* coords[3] = {&p.x, &p.y, &p.z};
      for (int axis : {walls[f].first, walls[f].second}) {
        *coords[axis] = static_cast<float>(RandomUpTo(bounds[axis]) - bounds[axis] / 2);
      }
      const Vector3 dir = RandomDirectionInCone(walls[f].inward, 0.0f, kPi / 4.0f);
      EXPECT_EQ(p, work.records[static_cast<std::size_t>(12 + 3 * i)]) << "seed " << seed << " fuse " << i;
      EXPECT_EQ(dir, work.records[static_cast<std::size_t>(13 + 3 * i)]) << "seed " << seed << " fuse " << i;
    }
    ClearBullets();
  }
  EXPECT_EQ(6u, seen.size());
}

// A sweep replayed: its one draw places Wp0 50 from the boss square to F;
// A = unit(Wp0 x F); Wd0 is Wp0 turned by -pi / 2 about A, that is Wp0 x A.
// The next call swings Wp0 by pi / 13 and Wd0 by 3 pi / 26 about A.
TEST_F(PhantasmBossCards, SweepDrawsItsStartAndSwingsInTheSenseOfItsAxis) {
  FaceBossObliquely();
  for (int i = 0; i < 20; ++i) work.records[static_cast<std::size_t>(14 + 3 * i)].x = -1.0f;  // no fuses
  work.records[10].y = 1.0f;                                                                  // Y = 1: a new sweep
  SeedRandom(11);
  CallAt(PhantasmBossAttack11, 100);
  SeedRandom(11);
  const Vector3 wp = RandomDirectionOnCone(boss().forward * 50.0f, kPi / 2.0f);
  const Vector3 axis = Normalize3(Cross3(wp, boss().forward));
  ExpectNear3(wp, work.records[0], 1e-4f, "Wp0");
  ExpectNear3(axis, work.records[11], 1e-5f, "A");
  const Vector3 wd = Cross3(wp, axis);
  ExpectNear3(wd, work.records[1], 1e-3f, "Wd0");
  ClearBullets();
  CallAt(PhantasmBossAttack11, 101);
  ExpectNear3(TurnedSquare(wp, axis, kPi / 13.0), work.records[0], 1e-3f, "Wp0 swung");
  ExpectNear3(TurnedSquare(wd, axis, 3.0 * kPi / 26.0), work.records[1], 1e-3f, "Wd0 swung");
}

TEST_F(PhantasmBossCards, ArmSweepsOnItsSchedule) {
  CallAt(PhantasmBossAttack11, 0);
  std::vector<int> segmentFrames;
  std::vector<int> shotFrames;
  std::vector<int> restarts;
  for (int t = 1; t < 180; ++t) {
    actors[0].position = Vector3{static_cast<float>(t), 0.0f, 150.0f};
    ClearBullets();
    CallAt(PhantasmBossAttack11, t);
    const int segments = LiveBullets(25);
    const int shots = LiveBullets(2);
    if (segments > 0) {
      EXPECT_EQ(5, segments);
      segmentFrames.push_back(t);
    }
    if (shots > 0) {
      EXPECT_EQ(5, shots);
      shotFrames.push_back(t);
    }
    if (boss().moveTarget.x == static_cast<float>(t) && boss().moveTarget.z == 150.0f) restarts.push_back(t);
  }
  std::vector<int> wantSegments;
  std::vector<int> wantShots;
  for (int start : {62, 82, 162}) {
    for (int t = start; t <= start + 12; ++t) wantSegments.push_back(t);
    for (int t = start; t <= start + 11; ++t) wantShots.push_back(t);
  }
  EXPECT_EQ(wantSegments, segmentFrames);
  EXPECT_EQ(wantShots, shotFrames);
  EXPECT_EQ((std::vector<int>{80, 160}), restarts);
  // The restart at 80 reloads one or two quick repeats.
  const float repeats = work.records[72].x;
  EXPECT_TRUE(repeats == 1.0f || repeats == 2.0f) << repeats;
}

// Segment 0 swings by pi / 13 a frame; the others trail it by 0.2, 2/3, 0.6
// and 0.8 of that in position and 0.3, 0.6, 0.9 and 1.2 in direction.
TEST_F(PhantasmBossCards, ArmSegmentsTrailTheLeadAtTheirLags) {
  for (int t = 0; t <= 61; ++t) CallAt(PhantasmBossAttack11, t);
  const auto& w = work.records;
  const Vector3 start = w[0];
  EXPECT_NEAR(50.0f, Length(start), 1e-3f);
  EXPECT_NEAR(90.0f, Degrees(start, boss().forward), 0.01f);
  EXPECT_NEAR(90.0f, Degrees(start, w[1]), 0.01f);
  for (int k = 1; k < 5; ++k) EXPECT_EQ(0.0f, Length(w[static_cast<std::size_t>(2 * k)] - start));
  const std::vector<Vector3> before(w.begin(), w.begin() + 10);
  ClearBullets();
  CallAt(PhantasmBossAttack11, 62);
  const float step = 180.0f / 13.0f;
  EXPECT_NEAR(step, Degrees(start, w[0]), 0.01f);
  const float positionLag[5] = {0.0f, 0.2f, 2.0f / 3.0f, 0.6f, 0.8f};
  const float directionLag[5] = {0.0f, 0.3f, 0.6f, 0.9f, 1.2f};
  for (int k = 1; k < 5; ++k) {
    const Vector3 p = w[static_cast<std::size_t>(2 * k)];
    const Vector3 d = w[static_cast<std::size_t>(2 * k + 1)];
    EXPECT_NEAR(50.0f, Length(p), 1e-3f);
    EXPECT_NEAR(positionLag[k] * step, Degrees(w[0], p), 0.01f) << k;
    EXPECT_NEAR(directionLag[k] * step, Degrees(w[1], d), 0.01f) << k;
  }
  EXPECT_GT(Degrees(w[0], w[4]), Degrees(w[0], w[6]));  // segment 2 lags behind segment 3
  // The shots leave from each swung segment straight away from the boss;
  // the segments are drawn before the swing, where the last frame left them.
  const std::vector<const Bullet*> shots = BulletsOf(2);
  const std::vector<const Bullet*> segments = BulletsOf(25);
  ASSERT_EQ(5u, shots.size());
  ASSERT_EQ(5u, segments.size());
  for (int k = 0; k < 5; ++k) {
    const Vector3 p = w[static_cast<std::size_t>(2 * k)];
    EXPECT_NEAR(0.0f, Length(shots[k]->position - (boss().position + p)), 1e-3f);
    EXPECT_LT(Degrees(shots[k]->velocity, p), 0.1f);
    EXPECT_NEAR(11.0f, Length(shots[k]->velocity), 1e-4f);
    const Vector3 drawnAt = before[static_cast<std::size_t>(2 * k)];
    EXPECT_NEAR(0.0f, Length(segments[k]->position - (boss().position + drawnAt)), 1e-3f);
    EXPECT_LT(Degrees(segments[k]->velocity, before[static_cast<std::size_t>(2 * k + 1)]), 0.1f);
    EXPECT_EQ(1.0f, segments[k]->lifeLimit);
    EXPECT_EQ(100.0f, segments[k]->sizeFactor);
  }
}

// A field with the arm idle and only fuse 0 in use, laid along +z from
// (0, 0, -100), with bullets of our own at chosen steps.
class FuseField : public PhantasmField {
 protected:
  void SetUp() override {
    PhantasmField::SetUp();
    Prepare();
  }
  // Fresh records and empty groups for each case.
  void Prepare() {
    work.records.assign(400, Vector3{0.0f, 0.0f, 0.0f});
    dirty = true;
    ClearBullets();
    // Records of group 29 that never held a bullet carry index 0, which
    // would make them candidates for fuse 0: mark them as burnt instead.
    for (int r = 0; r < boss().groupCapacity[29]; ++r) Record(29, r).params[0] = -1.0f;
    work.records[10] = Vector3{0.0f, -1000.0f, 9.0f};  // the arm waits
    for (int i = 0; i < 20; ++i) work.records[static_cast<std::size_t>(14 + 3 * i)].x = -1.0f;
    work.records[12] = Vector3{0.0f, 0.0f, -100.0f};
    work.records[13] = Vector3{0.0f, 0.0f, 1.0f};
    dirty = true;
  }
  Bullet& Record(int group, int index) { return boss().groupBullets[group][index]; }
  void PutFuseBullet(int index, float fuse, float step, bool live = true) {
    Bullet& b = Record(29, index);
    b = Bullet{};
    b.position = Vector3{0.0f, 0.0f, -100.0f + 15.0f * step};
    b.velocity = Vector3{0.002f, 0.0f, 0.0f};
    b.params[0] = fuse;
    b.params[1] = step;
    b.age = live ? 3.0f : kFreedAge;
    b.lifeLimit = live ? 10000.0f : kFreedAge;
    b.motion = &MotionConstant;
  }
  void PutShot(int index, Vector3 at, float age = 2.0f) {
    Bullet& b = Record(2, index);
    b = Bullet{};
    b.position = at;
    b.age = age;
    b.lifeLimit = 10000.0f;
    b.motion = &MotionConstant;
  }
  void SetFuse(float state, float steps, float hit) { work.records[14] = Vector3{state, steps, hit}; }
};

// Only a finished fuse can be hit; the hit step is that of the fuse's record
// nearest to the touching shot, the last touching shot deciding.
TEST_F(FuseField, ShotsIgniteOnlyFinishedFuses) {
  struct Shot {
    Vector3 at;
    float age;
  };
  struct Case {
    const char* name;
    float state;
    std::vector<Shot> shots;
    bool onlyFreedRecords;
    float wantState;
    float wantHit;
  };
  const Case cases[] = {
      {"touch near step 9", 1.0f, {{{3, 0, 30}, 2}}, false, 2.0f, 9.0f},
      {"growing fuse", 0.0f, {{{3, 0, 30}, 2}}, false, 0.0f, 0.0f},
      {"10 away is no touch", 1.0f, {{{10, 0, 30}, 2}}, false, 1.0f, 0.0f},
      {"a shot of age 0", 1.0f, {{{3, 0, 30}, 0}}, false, 1.0f, 0.0f},
      {"the last shot decides", 1.0f, {{{0, 2, 30}, 2}, {{0, 2, -84}, 2}}, false, 2.0f, 1.0f},
      {"the last shot decides, reversed", 1.0f, {{{0, 2, -84}, 2}, {{0, 2, 30}, 2}}, false, 2.0f, 9.0f},
      {"freed records still count", 1.0f, {{{3, 0, 30}, 2}}, true, 2.0f, 9.0f},
  };
  for (const Case& c : cases) {
    Prepare();
    SetFuse(c.state, 10.0f, 0.0f);
    for (int s = 0; s < 10; ++s) PutFuseBullet(s, 0.0f, static_cast<float>(s), !c.onlyFreedRecords);
    for (std::size_t k = 0; k < c.shots.size(); ++k) PutShot(static_cast<int>(k), c.shots[k].at, c.shots[k].age);
    CallAt(PhantasmBossAttack11, 3);
    EXPECT_EQ(c.wantState, work.records[14].x) << c.name;
    EXPECT_EQ(c.wantHit, work.records[14].z) << c.name;
  }
}

// When no record of group 29 carries the fuse's index, the touch finds no
// step and the fuse stays finished, to be hit again later.
TEST_F(FuseField, TouchWithoutRecordsLeavesTheFuseFinished) {
  SetFuse(1.0f, 10.0f, 0.0f);
  for (int s = 0; s < 10; ++s) PutFuseBullet(s, 5.0f, static_cast<float>(s));
  PutShot(0, Vector3{3, 0, 30});
  CallAt(PhantasmBossAttack11, 3);
  EXPECT_EQ(1.0f, work.records[14].x);
  EXPECT_EQ(0, LiveBullets(7));
}

// A fuse burns from the hit step outward by one step each third frame, two
// records of one step together; burnt bullets flash and fly off at 2.
TEST_F(FuseField, FuseBurnsOutwardFromTheHitStep) {
  SetFuse(2.0f, 10.0f, 5.0f);
  for (int s = 0; s < 10; ++s) PutFuseBullet(s, 0.0f, static_cast<float>(s));
  PutFuseBullet(10, 0.0f, 5.0f);  // a second record at the hit step
  PutFuseBullet(11, 3.0f, 4.0f);  // another fuse's bullet is left alone
  const int wantFlashes[] = {2, 2, 2, 2, 2, 1};
  int total = 0;
  for (int call = 0; call < 6; ++call) {
    CallAt(PhantasmBossAttack11, 3 * (call + 1));
    total += wantFlashes[call];
    EXPECT_EQ(total, LiveBullets(7)) << "call " << call;
    EXPECT_EQ(3.0f + static_cast<float>(call), work.records[14].x);
  }
  for (int r = 0; r <= 10; ++r) {
    const Bullet& b = Record(29, r);
    EXPECT_EQ(-1.0f, b.params[0]) << r;
    EXPECT_EQ(-1.0f, b.params[1]) << r;
    EXPECT_NEAR(2.0f, Length(b.velocity), 1e-4f) << r;
  }
  EXPECT_EQ(3.0f, Record(29, 11).params[0]);
  for (const Bullet* flash : BulletsOf(7)) {
    EXPECT_EQ(20.0f, flash->lifeLimit);
    EXPECT_EQ(3.0f, flash->sizeFactor);
  }
}

// A fuse with nothing left to burn is laid anew and brings one more fuse
// into play, until twenty are in use.
TEST_F(FuseField, BurntOutFuseIsLaidAnewAndAddsAnother) {
  struct Case {
    float lastInUse;
    float wantLastInUse;
    std::uint64_t wantDraws;  // placements of 5 draws; the added fuse's first bullet 2
  };
  const Case cases[] = {{9.0f, 10.0f, 12u}, {18.0f, 19.0f, 12u}, {19.0f, 19.0f, 5u}};
  for (const Case& c : cases) {
    Prepare();
    work.records[10].z = c.lastInUse;
    SetFuse(4.0f, 10.0f, 5.0f);  // nothing left at steps 3 and 7
    PutFuseBullet(0, 0.0f, 1.0f);
    EXPECT_EQ(c.wantDraws, CallAt(PhantasmBossAttack11, 3)) << c.lastInUse;
    EXPECT_EQ(c.wantLastInUse, work.records[10].z);
    EXPECT_EQ(0.0f, Length(work.records[14]));  // laid anew, not yet grown
    const int added = static_cast<int>(c.wantLastInUse);
    if (c.wantLastInUse != c.lastInUse) {
      EXPECT_EQ(0.0f, FuseState(work, added).x);
      EXPECT_EQ(1.0f, FuseState(work, added).y);  // grew its first bullet in the same call
    }
    EXPECT_EQ(0, LiveBullets(7));
  }
}

// A fuse's end test is strict: a bullet on the wall does not finish it, the
// first one past the wall does.
TEST_F(FuseField, FuseFinishesOnlyOnceItsEndIsPastTheWall) {
  struct Case {
    Vector3 start;
    Vector3 direction;
    float steps;
    float wantState;
  };
  const Case cases[] = {
      {{175, 0, 0}, {-1, 0, 0}, 0, 0.0f}, {{0, -150, 0}, {0, 1, 0}, 0, 0.0f}, {{0, 0, 160}, {0, 0, 1}, 1, 0.0f},
      {{0, 0, 160}, {0, 0, 1}, 2, 1.0f},  {{0, 140, 0}, {0, 1, 0}, 1, 1.0f},  {{-170, 0, 0}, {-1, 0, 0}, 0, 0.0f},
  };
  for (const Case& c : cases) {
    Prepare();
    work.records[12] = c.start;
    work.records[13] = c.direction;
    SetFuse(0.0f, c.steps, 0.0f);
    CallAt(PhantasmBossAttack11, 3);
    EXPECT_EQ(c.wantState, work.records[14].x) << c.start.x << " " << c.start.y << " " << c.start.z << " " << c.steps;
    EXPECT_EQ(c.steps + 1.0f, work.records[14].y);
  }
}

// ------------------------------------------------------------ whole cards

// Gravity bullets seen past the side opposite to the one they rested on.
struct RestedBulletsSeen {
  bool roseFromFloorPastCeiling = false;
  bool fellFromCeilingPastFloor = false;
};

CardObserver WatchRestedBullets(RestedBulletsSeen& seen) {
  return [&seen](const GameState&, const Actor* actors, const StageWork&) {
    const Actor& boss = actors[1];
    for (int g = 0; g < kGroupCount; ++g) {
      for (int i = 0; i < boss.groupCapacity[g]; ++i) {
        const Bullet& b = boss.groupBullets[g][i];
        if (!IsBulletLive(b) || b.motion != &MotionFallAndLand) continue;
        if (b.params[1] == -1.0f && b.position.y > 150.0f) seen.roseFromFloorPastCeiling = true;
        if (b.params[1] == 1.0f && b.position.y < -150.0f) seen.fellFromCeilingPastFloor = true;
      }
    }
  };
}

class PhantasmBossCardRuns : public TempWorkingDirTest {};

TEST_F(PhantasmBossCardRuns, EachCardPlaysItsWholeTimeWithinItsGroups) {
  struct Case {
    int slot;
    StageRoutine routine;
    std::set<int> groups;
  };
  // The rain card's bouncing boss sheds meridian spheres into group 4.
  const Case cases[] = {
      {7, PhantasmBossAttack7, {4, 26}},
      {8, PhantasmBossAttack8, {2, 3, 4, 5, 6, 7}},
      {9, PhantasmBossAttack9, {2, 3, 4, 5, 6, 7, 26, 27, 29, 30}},
      {10, PhantasmBossAttack10, {4, 8, 9, 10}},
      {11, PhantasmBossAttack11, {2, 7, 25, 29}},
  };
  for (const Case& c : cases) {
    RestedBulletsSeen rested;
    const CardRun r =
        PlayCard(c.slot, c.routine, {.observe = c.slot == 7 ? WatchRestedBullets(rested) : CardObserver{}});
    const int time = r.time;
    EXPECT_TRUE(r.finite) << "slot " << c.slot;
    EXPECT_GT(r.maxBullets, 0) << "slot " << c.slot;
    for (int g : r.groups) EXPECT_TRUE(c.groups.count(g) == 1) << "slot " << c.slot << " group " << g;
    if (c.slot == 7) {
      EXPECT_EQ(30 * time - 5, r.lifeEndedAt);  // ends itself by life
      EXPECT_EQ(30 * time - 4, r.frames);
      // A rested bullet leaves the box on the far side once the pull turns.
      EXPECT_TRUE(rested.roseFromFloorPastCeiling);
      EXPECT_TRUE(rested.fellFromCeilingPastFloor);
    } else {
      EXPECT_EQ(-1, r.lifeEndedAt) << "slot " << c.slot;
      EXPECT_EQ(30 * time + 1, r.frames) << "slot " << c.slot;
    }
  }
}

}  // namespace
