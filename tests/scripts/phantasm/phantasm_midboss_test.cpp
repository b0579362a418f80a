// The Phantasm midboss's five cards, frame by frame: the volleys and draws of
// each card at its frames, the mirror shift, the side walls and their timer,
// the leash, the scenery each card changes and gives back, and the last
// card's phases, wells and end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/direction_helpers.h"
#include "objects/bullet_motions.h"
#include "objects/lock_on.h"
#include "objects/model_visibility.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/phantasm/phantasm_fixture.h"
#include "scripts/stage_routines.h"
#include "scripts/stage_script.h"

namespace {

constexpr int kCap = kStage3GroupCapacity;

class PhantasmMidboss : public PhantasmField {
 public:
  void TearDown() override {
    gTargetHiddenActors = 0;
    PhantasmField::TearDown();
  }

  Bullet& Rec(int group, int index) { return storage[static_cast<std::size_t>(group) * kCap + index]; }

  // Puts a live bullet into a record, as earlier frames would have left it.
  Bullet& Place(int group, int index, Vector3 position, Vector3 velocity, float age) {
    Bullet& b = Rec(group, index);
    b = Bullet{};
    b.position = position;
    b.velocity = velocity;
    b.age = age;
    b.lifeLimit = kUnlimitedLife;
    b.sizeFactor = 1.0f;
    b.motion = &MotionConstant;
    dirty = true;
    return b;
  }

  KitHandle StandInModel() {
    const KitHandle h = ModelLoad("standin.mv1");
    EXPECT_GT(h, 0);
    loadedModels.push_back(h);
    return h;
  }
};

// Replays draws that only need consuming (speed rolls and jitter vectors).
void Skip(int n) {
  for (int i = 0; i < n; ++i) RandomUpTo(100);
}
// The wall point of a disc about W in the plane x = -175 sigma, drawn in
// the told order: the radius r, the angle a, the push q along z.
Vector3 WallSpotReplay(Vector3 w, float sigma) {
  const int r = RandomUpTo(100);
  const int a = RandomUpTo(200);
  const int q = RandomUpTo(50);
  const double angle = -a * 3.14159265358979323846 / 100.0;
  return Vector3{-175.0f * sigma, w.y + static_cast<float>(r * std::sin(angle)),
                 w.z + static_cast<float>(r * std::cos(angle)) + static_cast<float>(q)};
}

// --- Card 64.

TEST_F(PhantasmMidboss, FirstCardVolleysAndDrawsThroughTwoCycles) {
  CheckFrames(PhantasmMidbossAttack1, 0, 212, [](int t) {
    Stage6Field::Frame f;
    const int c = t % 105;
    if (c == 0) {
      f.bullets[18] = 2;  // two markers
      f.draws = 2 + 2;    // the move target, then one speed per marker
    }
    if (c == 30) {
      f.bullets[15] = 13 * RingSphereCount(8, 12, 3);
      f.draws += static_cast<std::uint64_t>(13 * RingSphereCount(8, 12, 3));
    }
    if (c >= 30 && c < 40) {
      f.bullets[13] = 8;
      f.draws += 8;
    }
    return f;
  });
  EXPECT_EQ(481, 13 * RingSphereCount(8, 12, 3));
  EXPECT_EQ(64, state->currentSpellCard);
}

// The lattice is laid about marker h and the ring stream about the other
// one, h flipping every 105 frames; both read the markers' stored positions.
TEST_F(PhantasmMidboss, FirstCardLatticeAndStreamSurroundTheirMarkers) {
  const Vector3 m0{-60.0f, 20.0f, -100.0f};
  const Vector3 m1{70.0f, -30.0f, -90.0f};
  struct Case {
    int t;
    Vector3 latticeMarker;
    Vector3 streamMarker;
  };
  const Case cases[] = {{30, m0, m1}, {135, m1, m0}, {240, m0, m1}};
  const Vector3 r{1.0f, 0.0f, 0.0f};  // U x F for a boss facing +z, up +y
  const Vector3 u{0.0f, 1.0f, 0.0f};
  for (const Case& c : cases) {
    ClearBullets();
    Place(18, 0, m0, {0, 0, 0}, -5.0f);  // expired markers keep their place
    Place(18, 1, m1, {0, 0, 0}, -5.0f);
    CallAt(PhantasmMidbossAttack1, c.t);
    const std::vector<const Bullet*> lattice = BulletsOf(15);
    ASSERT_EQ(481u, lattice.size()) << c.t;
    // Sphere k of the thirteen sits 10 from its centre, in the given order.
    const float ab[13][2] = {{0, 0}, {0, -1}, {-1, 0}, {-1, -1}, {-1, 1},      {-0.5f, -0.5f}, {-0.5f, 0.5f},
                             {0, 1}, {1, 0},  {1, 1},  {1, -1},  {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (int k = 0; k < 13; ++k) {
      const Vector3 centre = c.latticeMarker + r * (25.0f * ab[k][0]) + u * (25.0f * ab[k][1]);
      for (int i = 0; i < 37; ++i) {
        const Bullet& b = *lattice[static_cast<std::size_t>(37 * k + i)];
        EXPECT_NEAR(10.0f, Length3(b.position - centre), 1e-3f) << "t " << c.t << " sphere " << k;
        // The pole, last, is spawned at its own reference point: it stands still.
        EXPECT_NEAR(i < 36 ? 5.0f : 0.0f, Length3(b.velocity), 1e-4f);
      }
    }
    const std::vector<const Bullet*> stream = BulletsOf(13);
    ASSERT_EQ(8u, stream.size());
    for (const Bullet* b : stream) {
      EXPECT_NEAR(10.0f, Length3(b->position - c.streamMarker), 1e-3f) << "t " << c.t;
      EXPECT_NEAR(8.0f, Length3(b->velocity), 1e-4f);
      EXPECT_EQ(&MotionReaimAtAge, b->motion);
      EXPECT_EQ(10.0f, b->params[0]);
    }
  }
}

// The ring stream's first bullet, hand-laid for a boss facing +z with up +y
// (F = +z, R = +x): 10 R turned about F by the first ring's latitude 5 pi / 12,
// about R by pi / 2, then about F by the odd ring's half spacing pi / 4 plus
// the call's longitude (c - 30) pi / 12: (10 cos 75 cos phi, 10 cos 75 sin phi,
// 10 sin 75) from its marker.
TEST_F(PhantasmMidboss, FirstCardStreamTurnsByAPiTwelfthPerCall) {
  const Vector3 m1{70.0f, -30.0f, -90.0f};
  struct Case {
    int t;
    Vector3 offset;
  };
  const Case cases[] = {
      {30, {1.830127f, 1.830127f, 9.659258f}},   // phi = pi / 4
      {31, {1.294095f, 2.241439f, 9.659258f}},   // phi = pi / 3
      {35, {-1.294095f, 2.241439f, 9.659258f}},  // phi = 2 pi / 3
  };
  for (const Case& c : cases) {
    ClearBullets();
    Place(18, 0, {0, 0, 0}, {0, 0, 0}, -5.0f);
    Place(18, 1, m1, {0, 0, 0}, -5.0f);
    CallAt(PhantasmMidbossAttack1, c.t);
    const std::vector<const Bullet*> stream = BulletsOf(13);
    ASSERT_EQ(8u, stream.size()) << c.t;
    ExpectNear3(m1 + c.offset, stream[0]->position, 1e-3f, "first stream bullet");
    // Velocity mode 3 from the marker: outward at 8.
    ExpectNear3(c.offset * 0.8f, stream[0]->velocity, 1e-3f, "first stream bullet");
  }
}

// The freeze at c = 65, the 30 shifts and the release at c = 95, with the
// midboss at its home point facing +z (so R = +x).
TEST_F(PhantasmMidboss, FirstCardCarriesBulletsToTheirMirrorImage) {
  const Vector3 p1 = boss().position;
  actors[0].position = Vector3{0.0f, 0.0f, 150.0f};
  Bullet& lattice = Place(15, 0, p1 + Vector3{40.0f, 10.0f, 20.0f}, {3.0f, 1.0f, 2.0f}, 5.0f);
  Bullet& far = Place(15, 1, p1 + Vector3{350.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, 5.0f);
  Bullet& fresh = Place(15, 2, p1 + Vector3{30.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f);
  Bullet& stream = Place(13, 0, p1 + Vector3{-50.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}, 5.0f);
  Rec(13, 1).position = p1 + Vector3{-20.0f, 0.0f, 0.0f};  // a free record
  Rec(13, 1).velocity = Vector3{0.0f, 0.0f, 1.0f};

  CallAt(PhantasmMidbossAttack1, 65);
  ExpectNear3({0.03f, 0.01f, 0.02f}, lattice.velocity, 1e-6f, "lattice slowed");
  ExpectNear3({-6.0f, 0.0f, 0.0f}, Vector3{lattice.params[0], lattice.params[1], lattice.params[2]}, 1e-4f,
              "mirror term -2 (V.R) R");
  ExpectNear3({0.0f, 0.0f, 0.04f}, stream.velocity, 1e-6f, "stream slowed");
  for (int t = 66; t < 95; ++t) CallAt(PhantasmMidbossAttack1, t);
  ExpectNear3(p1 + Vector3{-40.0f, 10.0f, 20.0f}, lattice.position, 1e-3f, "lattice mirrored");
  ExpectNear3(p1 + Vector3{50.0f, 0.0f, 0.0f}, stream.position, 1e-3f, "stream mirrored");
  // 350 along R is past the 300-unit segment: tau = sqrt(350^2 - 50^2).
  const float farX = 350.0f - 2.0f * std::sqrt(350.0f * 350.0f - 50.0f * 50.0f);
  EXPECT_NEAR(p1.x + farX, far.position.x, 0.02f);
  EXPECT_GT(far.position.x, p1.x - 350.0f + 1.0f);  // short of its mirror image
  // Age 0 and free records are left alone.
  ExpectNear3(p1 + Vector3{30.0f, 0.0f, 0.0f}, fresh.position, 0.0f, "age 0");
  ExpectNear3({1.0f, 0.0f, 0.0f}, fresh.velocity, 0.0f, "age 0");
  ExpectNear3(p1 + Vector3{-20.0f, 0.0f, 0.0f}, Rec(13, 1).position, 0.0f, "free");

  CallAt(PhantasmMidbossAttack1, 95);
  ExpectNear3({-3.0f, 1.0f, 2.0f}, lattice.velocity, 1e-4f, "speed back, mirrored");
  const Vector3 aim = Normalize3(actors[0].position - stream.position) * 8.0f;
  ExpectNear3(aim, stream.velocity, 1e-4f, "stream aimed at the player");
  ExpectNear3({1.0f, 0.0f, 0.0f}, fresh.velocity, 0.0f, "age 0 at release");
}

// --- Card 65.

TEST_F(PhantasmMidboss, SecondCardVolleysAndDraws) {
  actors[0].position = Vector3{0.0f, 0.0f, 150.0f};
  CheckFrames(PhantasmMidbossAttack2, 0, 241, [](int t) {
    Stage6Field::Frame f;
    if (t % 110 == 0) f.draws += 2;
    if (t % 3 == 0) {
      f.bullets[27] = RingSphereCount(6, 3, 2);
      f.draws += 2 + static_cast<std::uint64_t>(SphereDraws(f.bullets[27], 3.0f));
    }
    if (t % 20 == 0) {
      f.bullets[19] = RingSphereCount(4, 4, 2);
      f.draws += static_cast<std::uint64_t>(SphereDraws(f.bullets[19], 4.0f));
    }
    if (t % 60 == 0) {
      f.bullets[4] = 13;
      f.draws += 2;
    }
    return f;
  });
  EXPECT_EQ(65, state->currentSpellCard);
}

// Card 65 at t = 0 replayed from the generator in the told order: the move
// target (its x scaled by 0.8), the drizzle's own point T' (its x by 0.6)
// and its seven bullets (speed roll, then jitter), the slow rings' nine,
// then the snake's cone 30 to 90 degrees off F.
TEST_F(PhantasmMidboss, SecondCardDrawsTheMoveTheDrizzlePointThenTheSnake) {
  FaceBossObliquely();
  const Vector3 f = boss().forward;
  SeedRandom(65);
  CallAt(PhantasmMidbossAttack2, 0);
  SeedRandom(65);
  const Vector3 move = BossMoveTarget(1);
  EXPECT_EQ((Vector3{move.x * 0.8f, move.y, move.z}), boss().moveTarget);
  const Vector3 t2 = BossMoveTarget(1);
  const Vector3 centre{0.6f * t2.x, t2.y, t2.z};
  int poleRoll = 0;
  Vector3 poleJitter{};
  for (int i = 0; i < RingSphereCount(6, 3, 2); ++i) {
    poleRoll = RandomUpTo(100);
    poleJitter = RandomDirection(3.0f);
  }
  const std::vector<const Bullet*> drizzle = BulletsOf(27);
  ASSERT_EQ(7u, drizzle.size());
  // The pole: spawned 10 along F from the point with that as its own
  // reference, so it flies away from (0, 0, -10) past it, along +z turned by
  // its jitter; speed 2 + roll / 50.
  const Bullet& pole = *drizzle.back();
  ExpectNear3(centre + 10.0f * f, pole.position, 1e-3f, "drizzle pole");
  const float speed = 2.0f + static_cast<float>(poleRoll) * 2.0f / 100.0f;
  ExpectNear3(Normalize3(Vector3{0, 0, 10} - poleJitter) * speed, pole.velocity, 1e-3f, "drizzle pole");
  Skip(3 * RingSphereCount(4, 4, 2));
  const Vector3 d = RandomDirectionInCone(f, kPi / 6.0f, kPi / 2.0f);
  const std::vector<const Bullet*> snake = BulletsOf(4);
  ASSERT_EQ(13u, snake.size());
  ExpectNear3(boss().position + d, snake[0]->position, 1e-4f, "snake head");
  ExpectNear3(d * 3.0f, snake[0]->velocity, 1e-4f, "snake head");
}

TEST_F(PhantasmMidboss, SecondCardSnakeFollowsItsHeadAndWaitsForTheLastOne) {
  boss().groupType[4] = 0;
  CallAt(PhantasmMidbossAttack2, 60);
  const std::vector<const Bullet*> snake = BulletsOf(4);
  ASSERT_EQ(13u, snake.size());
  const Bullet& head = *snake[0];
  EXPECT_EQ(&MotionTurnTowardTag, head.motion);
  EXPECT_NEAR(kPi / 82.0f, head.params[0], 1e-7f);
  EXPECT_EQ(10000.0f, head.params[1]);
  EXPECT_NEAR(3.0f, Length3(head.velocity), 1e-4f);
  EXPECT_EQ(1, head.flagA);
  const Vector3 d = head.position - boss().position;
  EXPECT_NEAR(1.0f, Length3(d), 1e-4f);
  const float angle = AngleBetween(d, boss().forward);
  EXPECT_GE(angle, kPi / 6.0f - 1e-3f);
  EXPECT_LE(angle, kPi / 2.0f + 1e-3f);
  for (int i = 1; i < 13; ++i) {
    const Bullet& link = *snake[static_cast<std::size_t>(i)];
    EXPECT_EQ(&MotionFollowPrevious, link.motion);
    EXPECT_NEAR(8.0f, Length3(link.velocity), 1e-4f);
    EXPECT_EQ(head.position, link.position);
    EXPECT_EQ(static_cast<float>(i - 1), link.params[5]) << "link " << i << " follows the one before";
  }
  // A snake still flying at the next multiple of 60 blocks the new one.
  const std::uint64_t draws = CallAt(PhantasmMidbossAttack2, 120);
  EXPECT_EQ(13, LiveBullets(4));
  EXPECT_EQ(2u + SphereDraws(RingSphereCount(6, 3, 2), 3.0f) + SphereDraws(RingSphereCount(4, 4, 2), 4.0f), draws);
}

// The walls fire on the first call with W below 0 while the player is past
// x = 120 either way; W then counts 20 down to -1.
TEST_F(PhantasmMidboss, SecondCardWallsFollowThePlayerAndTheirTimer) {
  boss().groupType[12] = kGroupModelBeams;
  struct Case {
    float playerX;
    float wallX;  // 0: no wall
  };
  const Case cases[] = {{120.0f, 0.0f}, {121.0f, 160.0f}, {-120.0f, 0.0f}, {-121.0f, -160.0f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    ClearBullets();
    work.records[0].x = 0.0f;
    actors[0].position = Vector3{c.playerX, 0.0f, 100.0f};
    CallAt(PhantasmMidbossAttack2, 0);  // t mod 110 = 0 arms W
    const std::vector<const Bullet*> balls = BulletsOf(12);
    if (c.wallX == 0.0f) {
      EXPECT_TRUE(balls.empty()) << c.playerX;
      EXPECT_EQ(-1.0f, work.records[0].x);
      continue;
    }
    ASSERT_EQ(18u, balls.size()) << c.playerX;
    EXPECT_EQ(20.0f, work.records[0].x);
    for (int w = 0; w < 2; ++w) {
      const float x = w == 0 ? c.wallX : c.wallX * 140.0f / 160.0f;
      for (int k = 0; k < 9; ++k) {
        const Bullet& b = *balls[static_cast<std::size_t>(9 * w + k)];
        const float a = static_cast<float>(k) * kPi / 120.0f;
        ExpectNear3({x, 5.0f * std::cos(a), -150.0f - 5.0f * std::sin(a)}, b.position, 1e-3f, "ball on its circle");
        EXPECT_EQ(x, b.params[0]);
        EXPECT_EQ(-150.0f, b.params[2]);
        EXPECT_EQ(1.0f, b.params[3]);
        EXPECT_NEAR(kPi / 15.0f, b.velocity.x, 1e-7f);
        EXPECT_EQ(20.0f, b.lifeLimit);
        EXPECT_EQ((Vector3{0.0f, 0.0f, 1.0f}), b.forward);
      }
    }
  }
  // W runs 20 .. 0, -1: the next wall fires 21 calls later, or at once on a
  // call with t mod 110 = 0.
  actors[0].position = Vector3{130.0f, 0.0f, 100.0f};
  std::vector<int> fired;
  work.records[0].x = 0.0f;
  for (int t = 0; t <= 130; ++t) {
    ClearBullets();
    CallAt(PhantasmMidbossAttack2, t);
    if (LiveBullets(12) > 0) fired.push_back(t);
  }
  EXPECT_EQ((std::vector<int>{0, 21, 42, 63, 84, 105, 110}), fired);
}

// --- Card 66.

TEST_F(PhantasmMidboss, ThirdCardSwapsTheArenaAndGivesItBack) {
  LoadStandInScenery();
  boss().groupType[20] = kGroupModels;
  Rec(20, 0).handle = StandInModel();
  Rec(20, 1).handle = StandInModel();
  actors[0].position = Vector3{-100.0f, 0.0f, 0.0f};
  struct Look {
    int k;
    float scenery;
    float arena;
  };
  const Look looks[] = {{74, 1.0f, 1.0f},    {75, 0.0f, 1.0f},  {85, 0.5f, 0.5f},  {94, 0.95f, 0.05f},
                        {95, 1.0f, 0.0f},    {300, 1.0f, 0.0f}, {445, 1.0f, 0.0f}, {455, 0.5f, 0.5f},
                        {464, 0.05f, 0.95f}, {465, 0.0f, 1.0f}, {524, 0.0f, 1.0f}};
  std::size_t next = 0;
  for (int t = 0; t < 525; ++t) {
    const std::uint64_t draws = CallAt(PhantasmMidbossAttack3, t);
    if (t == 0) {
      EXPECT_EQ(66, state->currentSpellCard);
      EXPECT_EQ(2u, draws);
      EXPECT_EQ(-175.0f, boss().moveTarget.x);
      EXPECT_LE(std::fabs(boss().moveTarget.y), 50.0f);
      EXPECT_LE(std::fabs(boss().moveTarget.z), 75.0f);
    }
    if (t == 30) {
      const std::vector<SpawnedEnemy> marker = TakeEnemies();
      ASSERT_EQ(1u, marker.size());
      EXPECT_EQ(7, marker[0].kind);
      EXPECT_EQ(34, marker[0].behaviour);
      EXPECT_EQ(5, marker[0].role);
      EXPECT_EQ(15000.0f, marker[0].life);
      EXPECT_EQ(boss().moveTarget, marker[0].position);
      EXPECT_EQ(1.0f, marker[0].params[3]);
      EXPECT_EQ(boss().moveTarget, work.records[0]);
    }
    if (t == 75) {
      EXPECT_EQ(2, LiveBullets(20));  // the two scenery models
      EXPECT_EQ((Vector3{0.2f, 0.0f, 1.0f}), Rec(20, 0).forward);
      EXPECT_EQ((Vector3{0.2f, 0.0f, -1.0f}), Rec(20, 1).forward);
      EXPECT_EQ((Vector3{0.0f, 1.0f, 0.0f}), Rec(20, 1).up);
      EXPECT_EQ(390.0f, Rec(20, 0).lifeLimit);
    }
    if (t == 80) {
      EXPECT_EQ(3, LiveBullets(20));  // the first crossing projectile, along +x
      EXPECT_NEAR(35.0f, Length3(Rec(20, 2).velocity), 1e-3f);
      EXPECT_GT(Rec(20, 2).velocity.x, 34.9f);
      EXPECT_EQ(30.0f, Rec(20, 2).lifeLimit);
    }
    if (next < std::size(looks) && looks[next].k == t) {
      const Look& l = looks[next++];
      EXPECT_NEAR(l.scenery, ModelOpacity(Rec(20, 0).handle), 1e-6f) << "k " << t;
      EXPECT_NEAR(l.scenery, ModelOpacity(Rec(20, 1).handle), 1e-6f) << "k " << t;
      EXPECT_NEAR(l.arena, ModelOpacity(state->arenaModel), 1e-6f) << "k " << t;
      for (int i = 0; i < kStageModelCount; ++i) EXPECT_NEAR(l.arena, DecorOpacity(*state, i), 1e-6f) << i;
      for (int i = kStageModelCount; i < kDecorModelCount; ++i) EXPECT_EQ(1.0f, DecorOpacity(*state, i)) << i;
    }
  }
  EXPECT_EQ(std::size(looks), next);
  // Leaves on the wall only in the first half-cycle, three a frame from
  // k = 75 to 465, all pushed by the wind toward +x.
  EXPECT_EQ(3 * 391, LiveBullets(14) + LiveBullets(16));
  EXPECT_EQ(0, LiveBullets(7));
  // The second half-cycle turns round.
  CallAt(PhantasmMidbossAttack3, 525);
  EXPECT_EQ(175.0f, boss().moveTarget.x);
  CallAt(PhantasmMidbossAttack3, 555);
  const std::vector<SpawnedEnemy> marker = TakeEnemies();
  ASSERT_EQ(1u, marker.size());
  EXPECT_EQ(-1.0f, marker[0].params[3]);
}

TEST_F(PhantasmMidboss, ThirdCardStreamsByHalfCycleAndItsProgrammeEnd) {
  struct Case {
    int t;
    int group7;   // lines of twenty
    int group5;   // sprays
    int group20;  // crossing projectiles
    float wind;   // the push of a leaf this call
  };
  const Case cases[] = {{630, 20, 0, 1, -8.75f}, {601, 0, 0, 0, -8.75f}, {603, 20, 0, 0, -8.75f},
                        {1130, 0, 2, 1, 8.75f},  {1574, 0, 0, 0, 8.75f}, {1575, 0, 0, 0, 0.0f},
                        {1576, 0, 0, 0, 0.0f},   {1049, 0, 0, 0, -8.75f}};
  for (const Case& c : cases) {
    ClearBullets();
    work.records[0] = Vector3{-175.0f, 0.0f, 0.0f};
    Bullet& leaf = Place(14, 0, {0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 0.0f);
    const Vector3 homeBefore = boss().moveTarget;
    CallAt(PhantasmMidbossAttack3, c.t);
    EXPECT_EQ(c.group7, LiveBullets(7)) << c.t;
    EXPECT_EQ(c.group5, LiveBullets(5)) << c.t;
    EXPECT_EQ(c.group20, LiveBullets(20)) << c.t;
    EXPECT_EQ(c.wind, leaf.position.x) << c.t;
    if (c.t == 1575) {
      EXPECT_EQ(kBossHome, boss().moveTarget);
    }
    if (c.t == 1576) {
      EXPECT_EQ(homeBefore, boss().moveTarget);
    }
  }
}

// Card 66's draws replayed in the told order: the marker point (y, then
// z) at each half-cycle's start; the leaves (r, a, q three times) in the
// first half; a line's angle and cone in the second, twenty bullets back
// along the cone from 100 out on the wall; the sprays (r, a, q, then the
// spawn's jitter, twice) in the third.
TEST_F(PhantasmMidboss, ThirdCardDrawsItsPointsInTheToldOrder) {
  for (int t : {0, 525, 1050}) {
    const float sigma = t == 525 ? -1.0f : 1.0f;
    SeedRandom(t + 1);
    CallAt(PhantasmMidbossAttack3, t);
    SeedRandom(t + 1);
    const int y = RandomUpTo(100);
    const int z = RandomUpTo(150);
    EXPECT_EQ((Vector3{-175.0f * sigma, static_cast<float>(y - 50), static_cast<float>(z - 75)}), boss().moveTarget)
        << t;
  }
  const Vector3 w{-175.0f, 10.0f, -20.0f};
  work.records[0] = w;
  ClearBullets();
  SeedRandom(80);
  CallAt(PhantasmMidbossAttack3, 80);  // k = 80 of the first half: leaves, even t into group 14
  SeedRandom(80);
  const std::vector<const Bullet*> leaves = BulletsOf(14);
  ASSERT_EQ(3u, leaves.size());
  // The wind of the same call has pushed each by 8.75 along +x.
  for (const Bullet* leaf : leaves) {
    ExpectNear3(WallSpotReplay(w, 1.0f) + Vector3{8.75f, 0.0f, 0.0f}, leaf->position, 1e-3f, "leaf");
  }
  ClearBullets();
  work.records[0] = Vector3{175.0f, 10.0f, -20.0f};
  SeedRandom(600);
  CallAt(PhantasmMidbossAttack3, 600);  // k = 75 of the second half (sigma -1): a line
  SeedRandom(600);
  const double a = -RandomUpTo(200) * 3.14159265358979323846 / 100.0;
  const Vector3 along{0.0f, static_cast<float>(std::sin(a)), static_cast<float>(std::cos(a))};
  const Vector3 c = Vector3{160.0f, 10.0f, -20.0f} + along * 100.0f;
  const Vector3 d = RandomDirectionInCone(along, kPi / 16.0f, kPi / 3.0f);
  const std::vector<const Bullet*> line = BulletsOf(7);
  ASSERT_EQ(20u, line.size());
  ExpectNear3(c, line[0]->position, 1e-3f, "line start");
  ExpectNear3(c - 190.0f * d, line[19]->position, 1e-2f, "line end");
  ExpectNear3(Vector3{-8.75f, 0.0f, 0.0f}, line[19]->velocity, 1e-4f, "line along +sigma x");
  ClearBullets();
  work.records[0] = w;
  SeedRandom(1125);
  CallAt(PhantasmMidbossAttack3, 1125);  // k = 75 of the third half (sigma +1): sprays
  SeedRandom(1125);
  const std::vector<const Bullet*> sprays = BulletsOf(5);
  ASSERT_EQ(2u, sprays.size());
  for (const Bullet* spray : sprays) {
    ExpectNear3(WallSpotReplay(w, 1.0f), spray->position, 1e-3f, "spray");
    const Vector3 jitter = RandomDirection(0.4f);
    ExpectNear3(Normalize3(Vector3{1.0f, 0.0f, 0.0f} - jitter) * 8.75f, spray->velocity, 1e-4f, "spray");
  }
}

TEST_F(PhantasmMidboss, ThirdCardLeashMeasuresOnlyYAndZ) {
  const Vector3 w{-175.0f, 10.0f, 20.0f};
  struct Case {
    int t;
    Vector3 player;
    int16_t stateBefore;
    float timerBefore;
    int cheat;
    bool miss;
  };
  const Case cases[] = {
      {100, {0.0f, 110.0f, 20.0f}, 0, 0.0f, 0, false},  // exactly 100 away
      {100, {0.0f, 111.0f, 20.0f}, 0, 0.0f, 0, true},   {100, {0.0f, 10.0f, -81.0f}, 0, -3.0f, 0, true},
      {100, {175.0f, 80.0f, 90.0f}, 0, 0.0f, 0, false},  // far along x, 98.99 across
      {100, {0.0f, 111.0f, 20.0f}, 1, 30.0f, 0, false},  // already missing
      {100, {0.0f, 111.0f, 20.0f}, 0, 0.0f, 1, false},   // cheat: sound only
      {100, {0.0f, 111.0f, 20.0f}, 0, 12.0f, 0, true},   // timer kept when above 0
      {84, {0.0f, 111.0f, 20.0f}, 0, 0.0f, 0, false},   {85, {0.0f, 111.0f, 20.0f}, 0, 0.0f, 0, true},
      {474, {0.0f, 111.0f, 20.0f}, 0, 0.0f, 0, true},   {475, {0.0f, 111.0f, 20.0f}, 0, 0.0f, 0, false},
      {610, {0.0f, 111.0f, 20.0f}, 0, 0.0f, 0, true},  // k = 85 of the second half-cycle
  };
  for (const Case& c : cases) {
    ClearBullets();
    work.records[0] = w;
    actors[0].position = c.player;
    actors[0].role = c.stateBefore;
    actors[0].timer = c.timerBefore;
    state->cheatFlag = c.cheat;
    state->spellBonusValid = 1;
    CallAt(PhantasmMidbossAttack3, c.t);
    const int16_t wantState = c.miss ? int16_t{1} : c.stateBefore;
    EXPECT_EQ(wantState, actors[0].role) << "t " << c.t << " y " << c.player.y;
    EXPECT_EQ(c.miss ? 0 : 1, state->spellBonusValid) << "t " << c.t;
    const float wantTimer = c.miss && c.timerBefore <= 0.0f ? 50.0f : c.timerBefore;
    EXPECT_EQ(wantTimer, actors[0].timer) << "t " << c.t;
  }
}

// --- Card 67.

TEST_F(PhantasmMidboss, FourthCardVanishesIntoTheGapAndReappearsOnTheCircle) {
  LoadStandInScenery();
  GiveActorModel(boss(), StandInModel());
  GiveActorModel(actors[199], StandInModel());
  const KitHandle gap = *DecorModelSlot(*state, kStageModelCount + kGapModel);
  const int kDome0 = kStageModelCount + kPhantasmDomeFirst;
  // The card's draws replayed beside it on a second generator state: from
  // the second cycle on the turn T (0 to 7) at c = 10, then the lit dome r
  // (0 to 7), with T := T - r; every volley bullet's speed roll and jitter.
  SeedRandom(67);
  RandomSnapshot live = SaveRandomState();
  RandomSnapshot replay = live;
  int wantT = 2;
  int wantDome = 2;
  for (int t = 0; t < 510; ++t) {
    const int c = t % 250;
    ClearBullets();
    RestoreRandomState(live);
    const std::uint64_t draws = CallAt(PhantasmMidbossAttack4, t);
    live = SaveRandomState();
    RestoreRandomState(replay);
    if (c == 10) {
      if (t > 250) wantT = RandomUpTo(7);
      wantDome = RandomUpTo(7);
      wantT -= wantDome;
    }
    const bool volley = c >= 190 && c < 210 && t % 2 == 0;
    if (volley) {
      // The first bullet's speed: 6 plus its roll times the spread 4 / 100.
      const int roll = RandomUpTo(100);
      const std::vector<const Bullet*> got = BulletsOf(4);
      ASSERT_FALSE(got.empty()) << t;
      EXPECT_NEAR(6.0f + static_cast<float>(roll) * 0.04f, Length3(got[0]->velocity), 1e-4f) << t;
      for (int i = 1; i < 3 * RingSphereCount(16, 10, 8); ++i) RandomUpTo(100);
    }
    replay = SaveRandomState();
    EXPECT_EQ(static_cast<float>(wantDome), work.records[0].x) << t;
    EXPECT_EQ(static_cast<float>(wantT), work.records[10].x) << t;
    EXPECT_EQ(volley ? RingSphereCount(16, 10, 8) : 0, LiveBullets(4)) << t;
    const std::uint64_t volleyDraws = volley ? static_cast<std::uint64_t>(SphereDraws(81, 10.0f)) : 0u;
    if (t == 0) {
      EXPECT_EQ(67, state->currentSpellCard);
      EXPECT_EQ(2.0f, work.records[10].x);
    }
    if (c == 10) {
      EXPECT_EQ((t > 250 ? 2u : 1u) + volleyDraws, draws) << t;
      EXPECT_FALSE(DecorModelShown(*state, kNightDomeDecor));
      for (int i = 0; i < kPhantasmDomeCount; ++i) EXPECT_EQ(i == wantDome, DecorModelShown(*state, kDome0 + i)) << i;
      EXPECT_EQ(1.0f, work.records[0].y);
      EXPECT_TRUE(DecorModelShown(*state, kStageModelCount + kGapModel));
      EXPECT_EQ(0, state->attackActive);
    } else {
      EXPECT_EQ(volleyDraws, draws) << t;
    }
    if (c == 12 || c == 22 || c == 152 || c == 162) {
      const float s = (c == 12 || c == 152) ? 0.04f : 0.16f;
      ExpectNear3({s, 0.2f, s}, ModelScale(gap), 1e-6f, "gap size");
    }
    if (c == 20) {
      EXPECT_FALSE(ActorModelShown(boss()));
      EXPECT_FALSE(ActorModelShown(actors[199]));
      EXPECT_EQ(-1, actors[0].lockTarget);
      const float alpha = -static_cast<float>(wantT) * kPi / 4.0f;
      ExpectNear3({-150.0f * std::cos(alpha), 0.0f, 150.0f * std::sin(alpha)}, boss().position, 1e-4f, "reappear");
      EXPECT_EQ(boss().position, boss().moveTarget);
    }
    if (c == 30) {
      EXPECT_EQ(0.0f, work.records[0].y);
      EXPECT_FALSE(DecorModelShown(*state, kStageModelCount + kGapModel));
    }
    if (c == 150) {
      EXPECT_EQ(1.0f, work.records[0].y);
    }
    if (c == 160) {
      EXPECT_TRUE(ActorModelShown(boss()) && ActorModelShown(actors[199]));
    }
    if (c == 170) {
      EXPECT_FALSE(DecorModelShown(*state, kStageModelCount + kGapModel));
      EXPECT_EQ(1, state->attackActive);
    }
    actors[0].lockTarget = 5;
  }
  // The night dome stays hidden for the rest of the fight.
  EXPECT_FALSE(DecorModelShown(*state, kNightDomeDecor));
}

// --- Card 68.

class PhantasmLastCard : public PhantasmMidboss {
 public:
  void SetUp() override {
    PhantasmMidboss::SetUp();
    boss().position = Vector3{0.0f, 0.0f, 0.0f};  // the card's own move target
  }
};

TEST_F(PhantasmLastCard, StartsHidesTheMidbossAndEndsItsLife) {
  LoadStandInScenery();
  GiveActorModel(boss(), StandInModel());
  GiveActorModel(actors[199], StandInModel());
  boss().moveTarget = Vector3{5.0f, 5.0f, 5.0f};
  gTargetHiddenActors = 1;
  actors[0].lockTarget = 1;
  struct Scale {
    int t;
    float x;
  };
  const Scale scales[] = {{0, 0.01f}, {1, 0.01f}, {5, 0.05f}, {29, 0.29f}, {30, 0.29f}, {31, 0.29f}};
  for (const Scale& s : scales) {
    CallAt(PhantasmMidbossAttack5, s.t);
    EXPECT_FLOAT_EQ(s.x, work.records[0].x) << s.t;
  }
  EXPECT_EQ(68, state->currentSpellCard);
  EXPECT_EQ((Vector3{0.0f, 0.0f, 0.0f}), boss().moveTarget);
  CallAt(PhantasmMidbossAttack5, 89);
  EXPECT_TRUE(ActorModelShown(boss()));
  CallAt(PhantasmMidbossAttack5, 90);
  EXPECT_FALSE(ActorModelShown(boss()));
  EXPECT_FALSE(ActorModelShown(actors[199]));
  EXPECT_EQ(-1, actors[0].lockTarget);
  EXPECT_EQ(0, gTargetHiddenActors);
  CallAt(PhantasmMidbossAttack5, 2997);
  EXPECT_EQ(100.0f, boss().life);
  CallAt(PhantasmMidbossAttack5, 2998);
  EXPECT_EQ(0.0f, boss().life);
}

// The well on the face shots (group 7) runs on every call: the pull, its cap,
// the swallowing core and the rising strength from t = 2400.
TEST_F(PhantasmLastCard, WellsPullCapAndSwallow) {
  struct Case {
    int t;
    Vector3 position;
    float age;
    float pull;  // length of the velocity change
    bool swallowed;
  };
  const Case cases[] = {
      {120, {100.0f, 0.0f, 0.0f}, 3.0f, 0.2f, false},
      {120, {0.0f, -20.0f, 0.0f}, 3.0f, 5.0f, true},
      {120, {0.0f, 0.0f, 10.0f}, 3.0f, 20.0f, true},  // 2000 / 100 is the cap
      {120, {0.0f, 0.0f, 5.0f}, 3.0f, 20.0f, true},   // capped
      {120, {49.0f, 0.0f, 0.0f}, 0.0f, 2000.0f / (49.0f * 49.0f), true},
      {120, {50.0f, 0.0f, 0.0f}, 3.0f, 0.8f, false},   // the core is strict
      {2500, {0.0f, 0.0f, -20.0f}, 3.0f, 6.0f, true},  // 2000 + 4 x 100
      {2403, {0.0f, 0.0f, -100.0f}, 3.0f, 0.2012f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " at " << c.position.x << " " << c.position.y << " "
                                    << c.position.z);
    ClearBullets();
    Bullet& b = Place(7, 0, c.position, {0.0f, 0.0f, 0.0f}, c.age);
    b.step = Vector3{1.0f, 2.0f, 3.0f};
    Rec(7, 50).position = c.position;  // free: untouched
    CallAt(PhantasmMidbossAttack5, c.t);
    EXPECT_NEAR(c.pull, Length3(b.velocity), c.pull * 1e-4f) << "t " << c.t << " at " << c.position.x;
    // Within pi/16 of the direction to the origin.
    EXPECT_LE(AngleBetween(b.velocity, -c.position), kPi / 16.0f + 1e-3f);
    ExpectNear3({0.8f, 1.6f, 2.4f}, b.step, 1e-6f, "step damped");
    EXPECT_EQ(c.swallowed ? 10000.0f : c.age, b.age);
    EXPECT_EQ(c.swallowed ? 10005.0f : kUnlimitedLife, b.lifeLimit);
    EXPECT_EQ((Vector3{0.0f, 0.0f, 0.0f}), Rec(7, 50).velocity);
  }
  // A bullet exactly at the centre: capped, swallowed, and nothing turns NaN;
  // one already lingering is pulled but not reset.
  ClearBullets();
  Bullet& centre = Place(7, 0, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 4.0f);
  Bullet& lingering = Place(7, 1, {0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 0.0f}, 10002.0f);
  lingering.lifeLimit = 10005.0f;
  const std::uint64_t draws = CallAt(PhantasmMidbossAttack5, 120);
  EXPECT_EQ(4u, draws);  // two per alive record
  EXPECT_TRUE(IsFinite3(centre.velocity));
  EXPECT_TRUE(IsFinite3(centre.step));
  EXPECT_EQ(10000.0f, centre.age);
  EXPECT_NEAR(5.0f, Length3(lingering.velocity), 1e-3f);
  EXPECT_EQ(10002.0f, lingering.age);
  EXPECT_EQ(10005.0f, lingering.lifeLimit);
}

// Phase C's well holds the speed at 3 instead of damping the step, on the
// orbs and their rings.
// The last card's draws replayed in the told order. Face shots: the face
// r, then its two coordinates in the table's order. Phase A's wall point
// (n = 1 at t = 180: y, then z) and its cone; A2's plane (a direction, then
// one square to it). Phase D's dart: the wall r, its one coordinate, the
// wait, then the cone. Phase E's twist q after the first sphere's rolls.
TEST_F(PhantasmLastCard, DrawsComeInTheToldOrder) {
  struct Face {
    Vector3 point;  // NAN where a coordinate is drawn
    int first;
    int second;
  };
  const float n = NAN;
  const Face faces[6] = {{{n, n, 175}, 0, 1},  {{n, n, -175}, 0, 1}, {{175, n, n}, 1, 2},
                         {{-175, n, n}, 1, 2}, {{n, 150, n}, 0, 2},  {{n, -150, n}, 0, 2}};
  const int bounds[3] = {350, 300, 350};
  auto face = [&]() {
    const int r = RandomUpTo(5);
    Vector3 p = faces[r].point;
    float* coords[3] = {&p.x, &p.y, &p.z};
    for (int axis : {faces[r].first, faces[r].second}) {
      *coords[axis] = static_cast<float>(RandomUpTo(bounds[axis]) - bounds[axis] / 2);
    }
    return p;
  };
  // Phase F: six face shots flying at 2 toward the centre (the wells that
  // follow draw after them and leave the positions).
  ClearBullets();
  SeedRandom(2500);
  CallAt(PhantasmMidbossAttack5, 2500);
  SeedRandom(2500);
  const std::vector<const Bullet*> shots = BulletsOf(7);
  ASSERT_EQ(6u, shots.size());
  for (const Bullet* b : shots) ExpectNear3(face(), b->position, 1e-4f, "face shot");
  // Phase A at t = 180: the left wall (-175, y, z), then the cone D within
  // pi / 6 of the point's direction; the pole, 20 along F and its own
  // reference point, flies along -D.
  ClearBullets();
  SeedRandom(180);
  CallAt(PhantasmMidbossAttack5, 180);
  SeedRandom(180);
  const float y = static_cast<float>(RandomUpTo(250) - 125);
  const float z = static_cast<float>(RandomUpTo(300) - 150);
  const Vector3 p{-175.0f, y, z};
  const Vector3 d = RandomDirectionInCone(Normalize3(p), 0.0f, kPi / 6.0f);
  const std::vector<const Bullet*> cluster = BulletsOf(18);
  ASSERT_EQ(10u, cluster.size());
  ExpectNear3(p + 20.0f * boss().forward, cluster.back()->position, 1e-3f, "cluster pole");
  ExpectNear3(d * -10.0f, cluster.back()->velocity, 1e-3f, "cluster pole");
  // A2 at t = 182.
  SeedRandom(182);
  CallAt(PhantasmMidbossAttack5, 182);
  SeedRandom(182);
  const Vector3 base = RandomDirection(1.0f);
  EXPECT_EQ(base, work.records[2]);
  EXPECT_EQ(RandomDirectionOnCone(base, kPi / 2.0f), work.records[1]);
  // Phase D at t = 1600 (no burst): the dart.
  ClearBullets();
  SeedRandom(1600);
  CallAt(PhantasmMidbossAttack5, 1600);
  SeedRandom(1600);
  const int r = RandomUpTo(3);
  const float across = static_cast<float>(RandomUpTo(300) - 150);
  const Vector3 starts[4] = {{across, 110, 175}, {across, 110, -175}, {175, 110, across}, {-175, 110, across}};
  const Vector3 start = starts[r];
  const int wait = RandomUpTo(5);
  const Vector3 cone = RandomDirectionInCone(Normalize3(Vector3{start.x, 0.0f, start.z}), 0.0f, kPi / 4.0f);
  const std::vector<const Bullet*> darts = BulletsOf(21);
  ASSERT_EQ(1u, darts.size());
  ExpectNear3(start, darts[0]->position, 1e-4f, "dart");
  ExpectNear3(cone * -20.0f, darts[0]->velocity, 1e-3f, "dart");
  EXPECT_EQ(static_cast<float>(2 + wait), darts[0]->params[0]);
  // Phase E at t = 2070: q after the 81 speed rolls of the group-6 sphere.
  ClearBullets();
  SeedRandom(2070);
  CallAt(PhantasmMidbossAttack5, 2070);
  SeedRandom(2070);
  Skip(RingSphereCount(16, 10, 8));
  const int q = RandomUpTo(100);
  const std::vector<const Bullet*> great = BulletsOf(2);
  ASSERT_EQ(2u * RingSphereCount(20, 12, 9), great.size());
  EXPECT_NEAR(static_cast<float>(q) * kPi / 200.0f, great.front()->params[1], 1e-5f);
  EXPECT_NEAR(kPi + static_cast<float>(q) * kPi / 200.0f, great.back()->params[1], 1e-5f);
  EXPECT_EQ(40.0f, great.front()->params[0]);
  EXPECT_NEAR(4.5f, Length3(great.front()->velocity), 1e-4f);
  const std::vector<const Bullet*> pausing = BulletsOf(6);
  ASSERT_EQ(static_cast<std::size_t>(RingSphereCount(16, 10, 8)), pausing.size());
  EXPECT_NEAR(4.0f, Length3(pausing.front()->velocity), 1e-4f);
  EXPECT_EQ(41.0f, pausing.front()->lifeLimit);
  EXPECT_EQ(3.0f, pausing.front()->sizeFactor);
}

// Phase A's trails: at t = 153 (j = 3) the direction v is the plane's base
// (1, 0, 0) turned about its axis (0, 1, 0) by pi / 4, so (cos 45, 0,
// -sin 45); a trail from a cluster bullet at the origin flies away from v at
// 0.1 and restarts at the next multiple of 60 (t = 180, 27 ticks on).
TEST_F(PhantasmLastCard, PhaseATrailsTurnAboutThePlaneAxis) {
  work.records[2] = Vector3{1.0f, 0.0f, 0.0f};
  work.records[1] = Vector3{0.0f, 1.0f, 0.0f};
  Place(18, 0, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 3.0f);
  CallAt(PhantasmMidbossAttack5, 153);
  const std::vector<const Bullet*> trails = BulletsOf(2);
  ASSERT_EQ(1u, trails.size());
  const float h = 0.1f * std::sqrt(0.5f);
  ExpectNear3({-h, 0.0f, h}, trails[0]->velocity, 1e-5f, "trail");
  EXPECT_EQ(27.0f, trails[0]->params[0]);
  EXPECT_EQ(60.0f, trails[0]->params[2]);
}

TEST_F(PhantasmLastCard, PhaseCWellsHoldTheSpeed) {
  for (int group : {1, 31, 14, 16}) {
    ClearBullets();
    Bullet& b = Place(group, 0, {0.0f, 100.0f, 0.0f}, {7.0f, 0.0f, 0.0f}, 3.0f);
    b.step = Vector3{1.0f, 0.0f, 0.0f};
    CallAt(PhantasmMidbossAttack5, 1051);
    EXPECT_NEAR(3.0f, Length3(b.velocity), 1e-5f) << group;
    EXPECT_LT(b.velocity.x, 3.0f) << group;  // turned toward the origin
    EXPECT_EQ((Vector3{1.0f, 0.0f, 0.0f}), b.step) << group;
  }
}

TEST_F(PhantasmLastCard, PhaseAClustersAtTheWallsAndTheirTrails) {
  struct Case {
    int t;
    int axis;  // 0 x, 2 z: the coordinate on the wall
    float wall;
  };
  const Case cases[] = {{180, 0, -175.0f}, {210, 2, 175.0f}, {240, 0, 175.0f}, {270, 2, -175.0f}};
  for (const Case& c : cases) {
    ClearBullets();
    const std::uint64_t draws = CallAt(PhantasmMidbossAttack5, c.t);
    const std::vector<const Bullet*> cluster = BulletsOf(18);
    ASSERT_EQ(static_cast<std::size_t>(RingSphereCount(6, 3, 3)), cluster.size()) << c.t;
    EXPECT_EQ(2u + 2u + 10u, draws) << c.t;
    for (const Bullet* b : cluster) {
      const float along = c.axis == 0 ? b->position.x : b->position.z;
      EXPECT_NEAR(c.wall, along, 20.0f + 1e-3f) << c.t;
      EXPECT_NEAR(10.0f, Length3(b->velocity), 1e-4f);
      EXPECT_EQ(10000.0f, b->lifeLimit);
    }
    // The same call lays a trail bullet on each cluster bullet (age 0 is alive).
    const std::vector<const Bullet*> trail = BulletsOf(2);
    ASSERT_EQ(cluster.size(), trail.size());
    for (std::size_t i = 0; i < trail.size(); ++i) {
      EXPECT_EQ(cluster[i]->position, trail[i]->position);
      EXPECT_EQ(&MotionRestartRamp, trail[i]->motion);
      EXPECT_EQ(static_cast<float>(60 - c.t % 60), trail[i]->params[0]);
      EXPECT_EQ(60.0f, trail[i]->params[2]);
    }
  }
  // t mod 60 = 2 draws the two directions: unit and perpendicular.
  ClearBullets();
  EXPECT_EQ(3u, CallAt(PhantasmMidbossAttack5, 182));
  EXPECT_NEAR(1.0f, Length3(work.records[2]), 1e-4f);
  EXPECT_NEAR(1.0f, Length3(work.records[1]), 1e-4f);
  EXPECT_NEAR(0.0f, Dot3(work.records[1], work.records[2]), 1e-3f);
}

TEST_F(PhantasmLastCard, PhaseBOrbsCircleAndFire) {
  actors[0].role = 1;  // missing: no orb appears
  CallAt(PhantasmMidbossAttack5, 601);
  EXPECT_EQ(0, LiveBullets(1) + LiveBullets(31));
  actors[0].role = 0;
  CallAt(PhantasmMidbossAttack5, 601);
  ASSERT_EQ(1, LiveBullets(1));
  ASSERT_EQ(1, LiveBullets(31));
  const Vector3 first = TransformPoint(Vector3{0.0f, -80.0f, -130.0f}, RotationAboutAxis({0, 1, 0}, kPi / 72.0f));
  ExpectNear3({first.x, 0.0f, first.z}, Rec(1, 0).position, 1e-4f, "first orb turned, height 0");
  ExpectNear3(Vector3{-0.001f, 0.0f, 0.0f} * std::cos(kPi / 72.0f), Vector3{Rec(1, 0).velocity.x, 0.0f, 0.0f}, 1e-6f,
              "orb velocity turned");
  // Height by age: only the second orb bobs.
  Rec(1, 0).age = 54.0f;
  Rec(31, 0).age = 54.0f;
  ClearBullets();
  Place(1, 0, {0.0f, 50.0f, 100.0f}, {1.0f, 0.0f, 0.0f}, 54.0f);
  Place(31, 0, {0.0f, 50.0f, 100.0f}, {1.0f, 0.0f, 0.0f}, 54.0f);
  const std::uint64_t draws = CallAt(PhantasmMidbossAttack5, 660);
  EXPECT_EQ(0.0f, Rec(1, 0).position.y);
  EXPECT_NEAR(130.0f * std::sin(kPi / 4.0f), Rec(31, 0).position.y, 1e-3f);
  // t = 660 (even, a multiple of 60): rings both ways from the first orb, one
  // from the second and its meridian sphere into group 2.
  const int ring = RingSphereCount(12, 8, 1);
  EXPECT_EQ(2 * ring, LiveBullets(14));
  EXPECT_EQ(ring, LiveBullets(16));
  EXPECT_EQ(MeridianSphereCount(8, 8) * 2, LiveBullets(2));
  // Nothing in the wells of this phase: group 18 is empty and the meridian
  // sphere has size 1.
  EXPECT_EQ(static_cast<std::uint64_t>(3 * SphereDraws(ring, 4.0f) + SphereDraws(MeridianSphereCount(8, 8) * 2, 0.0f)),
            draws);
}

TEST_F(PhantasmLastCard, PhaseCBladesGrowAfterTheirWait) {
  Bullet& blade = Place(22, 0, {100.0f, 100.0f, 100.0f}, {0.0f, 0.0f, 0.0f}, 20.0f);
  blade.params[0] = 22.0f;
  const float sizes[] = {1.0f, 1.0f, 2.0f, 3.0f, 4.0f, 4.0f};  // after the calls at ages 20 to 25
  for (int i = 0; i < 6; ++i) {
    CallAt(PhantasmMidbossAttack5, 1111);
    EXPECT_EQ(sizes[i], blade.sizeFactor) << "age " << blade.age;
    blade.age += 1.0f;
  }
  ClearBullets();
  EXPECT_EQ(4u, CallAt(PhantasmMidbossAttack5, 1112));  // a face, two coordinates, the wait
  const std::vector<const Bullet*> made = BulletsOf(22);
  ASSERT_EQ(1u, made.size());
  EXPECT_GE(made[0]->params[0], 10.0f);
  EXPECT_LE(made[0]->params[0], 60.0f);
  EXPECT_NEAR(3.0f, Length3(made[0]->velocity), 1e-4f);
  const Vector3 p = made[0]->position;
  const bool onFace = std::fabs(std::fabs(p.x) - 175.0f) < 1e-3f || std::fabs(std::fabs(p.y) - 150.0f) < 1e-3f ||
                      std::fabs(std::fabs(p.z) - 175.0f) < 1e-3f;
  EXPECT_TRUE(onFace);
  EXPECT_LT(Dot3(made[0]->velocity, p), 0.0f);  // into the box
}

TEST_F(PhantasmLastCard, PhaseDDartsBurstAtTheirAge) {
  Bullet& dart = Place(21, 3, {10.0f, 100.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 4.0f);
  dart.params[0] = 5.0f;
  EXPECT_EQ(0u, CallAt(PhantasmMidbossAttack5, 1561));
  EXPECT_EQ(0, LiveBullets(15));
  dart.age = 5.0f;
  const std::uint64_t draws = CallAt(PhantasmMidbossAttack5, 1561);
  const std::vector<const Bullet*> burst = BulletsOf(15);
  ASSERT_EQ(static_cast<std::size_t>(RingSphereCount(16, 9, 5)), burst.size());
  EXPECT_EQ(1u + static_cast<std::uint64_t>(SphereDraws(46, 5.0f)), draws);  // the turn, then the sphere
  for (const Bullet* b : burst) {
    EXPECT_EQ(&MotionAccelerate, b->motion);
    EXPECT_EQ(-0.12f, b->params[1]);
  }
  ClearBullets();
  EXPECT_EQ(5u, CallAt(PhantasmMidbossAttack5, 1568));  // wall, coordinate, wait, cone (two)
  ASSERT_EQ(1, LiveBullets(21));
  const Bullet& d = *BulletsOf(21)[0];
  EXPECT_EQ(110.0f, d.position.y);
  EXPECT_NEAR(20.0f, Length3(d.velocity), 1e-3f);
  EXPECT_GE(d.params[0], 2.0f);
  EXPECT_LE(d.params[0], 7.0f);
}

TEST_F(PhantasmLastCard, PhaseEGreatSpheresPauseAndAimUntilPhaseF) {
  actors[0].position = Vector3{0.0f, -50.0f, 120.0f};
  CallAt(PhantasmMidbossAttack5, 1950);
  EXPECT_EQ(RingSphereCount(16, 10, 8), LiveBullets(6));
  EXPECT_EQ(2 * RingSphereCount(20, 12, 9), LiveBullets(2));
  for (const Bullet* b : BulletsOf(2)) {
    EXPECT_EQ(3.0f, b->sizeFactor);
    EXPECT_EQ(&MotionTurnOnceAtAge, b->motion);
    EXPECT_EQ(40.0f, b->params[0]);
  }
  struct Case {
    int t;
    int group;    // a record at age 40
    int group32;  // made
    int group23;
  };
  const Case cases[] = {{2000, 6, 1, 0}, {2000, 32, 0, 1}, {2410, 6, 0, 0}, {2420, 32, 0, 1}, {2000, 2, 0, 0}};
  for (const Case& c : cases) {
    ClearBullets();
    Place(c.group, 0, {30.0f, 60.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 40.0f);
    CallAt(PhantasmMidbossAttack5, c.t);
    const int own = c.group == 32 ? 1 : 0;
    EXPECT_EQ(c.group32 + own, LiveBullets(32)) << c.t << " group " << c.group;
    EXPECT_EQ(c.group23, LiveBullets(23)) << c.t << " group " << c.group;
    const std::vector<const Bullet*> made = BulletsOf(c.group32 ? 32 : 23);
    if (c.group32 + c.group23 > 0) {
      ASSERT_FALSE(made.empty());
      const Bullet& m = *made.back();
      const Vector3 aim = Normalize3(actors[0].position - Vector3{30.0f, 60.0f, 0.0f});
      ExpectNear3(aim * (c.group32 ? 0.0001f : 5.0f), m.velocity, 1e-5f, "aimed at the player");
      EXPECT_EQ(c.group32 ? 3.0f : 1.0f, m.sizeFactor);
      EXPECT_EQ(c.group32 ? 41.0f : kUnlimitedLife, m.lifeLimit);
    }
  }
}

// A great sphere's pole leaves with no direction; what it fires at its pause
// age, and what that fires in turn, stands where nothing can find it either.
TEST_F(PhantasmLastCard, WhatADirectionlessBulletFiresIsDirectionlessToo) {
  actors[0].position = Vector3{0.0f, -50.0f, 120.0f};
  CallAt(PhantasmMidbossAttack5, 1950);
  int poles = 0;
  for (const Bullet* b : BulletsOf(6)) poles += b->directionless;
  EXPECT_EQ(1, poles);
  struct Case {
    int group;  // the firing record, at age 40
    int made;   // the group it fires into
    std::uint8_t marker;
  };
  for (const Case& c : {Case{6, 32, 1}, Case{6, 32, 0}, Case{32, 23, 1}, Case{32, 23, 0}}) {
    ClearBullets();
    Place(c.group, 0, {30.0f, 60.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 40.0f).directionless = c.marker;
    CallAt(PhantasmMidbossAttack5, 2000);
    const std::vector<const Bullet*> made = BulletsOf(c.made);
    ASSERT_FALSE(made.empty()) << "group " << c.group;
    EXPECT_EQ(c.marker, made.back()->directionless) << "group " << c.group;
  }
}

// Phase F and the transition bursts add six face shots a call.
TEST_F(PhantasmLastCard, FaceShotsInTheBurstsAndPhaseF) {
  struct Case {
    int t;
    int shots;
  };
  const Case cases[] = {{599, 0},  {600, 6},  {659, 6},  {660, 0},  {1050, 6}, {1500, 6},
                        {1950, 6}, {2010, 0}, {2399, 0}, {2400, 6}, {2900, 6}};
  for (const Case& c : cases) {
    ClearBullets();
    CallAt(PhantasmMidbossAttack5, c.t);
    const std::vector<const Bullet*> shots = BulletsOf(7);
    ASSERT_EQ(static_cast<std::size_t>(c.shots), shots.size()) << c.t;
    for (const Bullet* b : shots) {
      EXPECT_LE(AngleBetween(b->velocity, -b->position), kPi / 16.0f + 1e-3f) << c.t;
    }
  }
}

}  // namespace
