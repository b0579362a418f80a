// The order of the random draws of the stage 6 routines that make more than
// one kind of draw in a frame: the generator is replayed from a seed along a
// list of what each draw is for, and the routine's positions, directions,
// sizes, targets and release frames must be the ones those draws give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage6/stage6_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using s6::kPiD;

struct Draw {
  const char* what;
  int max;
};

class Stage6DrawOrder : public Stage6Field {
 public:
  // The values RandomUpTo gives along `list` from the seed; the generator is
  // then seeded again for the routine.
  std::vector<int> Replay(const std::vector<Draw>& list) {
    SeedRandom(s6::kSeed);
    std::vector<int> values;
    for (const Draw& d : list) values.push_back(RandomUpTo(d.max));
    SeedRandom(s6::kSeed);
    return values;
  }

  // Calls the routine on empty groups with the replayed list; the frame
  // makes `extra` further draws after the list (sphere speeds and jitter).
  std::vector<int> Run(StageRoutine routine, int d, int t, const std::vector<Draw>& list, std::uint64_t extra) {
    state->difficulty = d;
    ClearBullets();
    boss().moveTarget = Vector3{0.0f, 300.0f, -130.0f};
    const std::vector<int> values = Replay(list);
    EXPECT_EQ(list.size() + extra, CallAt(routine, t)) << "d " << d << " t " << t;
    return values;
  }

  float Speed(const Bullet& b) const { return static_cast<float>(s6::Length(b.velocity)); }
};

std::vector<Draw> Move() { return {{"move angle 1", 1000}, {"move angle 2", 1000}}; }

std::vector<Draw> Flashes() {
  std::vector<Draw> list;
  for (int k = 6; k <= 19; ++k) {
    list.push_back({"sprite size", 20});
    list.push_back({"sprite direction angle 1", 1000});
    list.push_back({"sprite direction angle 2", 1000});
  }
  return list;
}

std::vector<Draw> Join(std::vector<Draw> a, const std::vector<Draw>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The midboss's fan: (the move at c = 20,) the cone axis's tilt and twist,
// the side axis's twist, the turn axis's two angles, then the turn. The
// bullets fan out in the plane of C and S, pi / 18 apart, centred on C.
TEST_F(Stage6DrawOrder, MidbossFanDrawsItsAxesThenItsTurn) {
  const std::vector<Draw> fan = {{"cone tilt", 1000},         {"cone twist", 1000},        {"side twist", 1000},
                                 {"turn axis angle 1", 1000}, {"turn axis angle 2", 1000}, {"turn", 65}};
  struct Case {
    int t;
    int d;
    float speed;  // 4.5 + 0.5 d
  };
  const Case cases[] = {{20, 0, 4.5f}, {25, 3, 6.0f}, {55, 1, 5.0f}, {80, 2, 5.5f}};
  for (const Case& k : cases) {
    const bool move = k.t % 60 == 20;
    const std::vector<int> v = Run(Stage6MidbossAttack1, k.d, k.t, move ? Join(Move(), fan) : fan, 0);
    const int o = move ? 2 : 0;
    if (move) {
      s6::ExpectNear(s6::MoveTarget(v[0], v[1]), boss().moveTarget, 1e-3, "move");
    } else {
      EXPECT_EQ(300.0f, boss().moveTarget.y);
    }
    const Vector3 c = s6::OnCone(Vector3{0.0f, 0.0f, 1.0f}, v[o] * (kPiD / 2.0) / 1000.0, s6::Angle(v[o + 1]));
    const Vector3 s = s6::OnCone(c, kPiD / 2.0, s6::Angle(v[o + 2]));
    const Vector3 axis = s6::Direction(v[o + 3], v[o + 4], 1.0);
    const float turn = static_cast<float>((v[o + 5] + 25) * kPiD / 100.0);
    const auto bullets = BulletsOf(14);
    ASSERT_EQ(static_cast<std::size_t>(2 * k.d + 3), bullets.size()) << k.t;
    for (int i = -(k.d + 1); i <= k.d + 1; ++i) {
      const Bullet& b = *bullets[static_cast<std::size_t>(i + k.d + 1)];
      const double a = i * kPiD / 18.0;
      const Vector3 dir = c * static_cast<float>(std::cos(a)) - s * static_cast<float>(std::sin(a));
      const std::string what = "t " + std::to_string(k.t) + " i " + std::to_string(i);
      s6::ExpectNear(boss().position + dir * 5.0f, b.position, 1e-3, what + " position");
      s6::ExpectNear(dir * k.speed, b.velocity, 1e-4, what + " velocity");
      s6::ExpectNear(axis, Vector3{b.params[0], b.params[1], b.params[2]}, 1e-5, what + " turn axis");
      EXPECT_NEAR(turn, b.params[3], 1e-5) << what;
      EXPECT_EQ(34.0f, b.params[4]) << what;
      EXPECT_EQ(10000.0f, b.lifeLimit) << what;
    }
  }
}

// The flashes: sprite by sprite from 6 to 19, its size R(20) + 10, then the
// two angles of its place `radius` from the boss; card 11's move at t = 480
// comes after them.
TEST_F(Stage6DrawOrder, FlashesDrawEachSpriteSizeThenPlace) {
  struct Case {
    StageRoutine routine;
    int d;
    int t;
    double radius;
    bool moveAfter;
  };
  const Case cases[] = {
      {Stage6BossAttack2, 2, 400, 300.0, false},  {Stage6BossAttack4, 1, 100, 100.0, false},
      {Stage6BossAttack11, 1, 480, 200.0, true},  {Stage6BossAttack11, 1, 240, 200.0, false},
      {Stage6BossAttack12, 3, 190, 300.0, false},
  };
  boss().position = Vector3{12.0f, -30.0f, -110.0f};
  for (const Case& k : cases) {
    const std::vector<Draw> list = k.moveAfter ? Join(Flashes(), Move()) : Flashes();
    const std::vector<int> v = Run(k.routine, k.d, k.t, list, 0);
    for (int s = 6; s <= 19; ++s) {
      const std::size_t o = static_cast<std::size_t>(3 * (s - 6));
      EXPECT_EQ(v[o] + 10, sprites[s].size) << k.t << " sprite " << s;
      s6::ExpectNear(boss().position + s6::Direction(v[o + 1], v[o + 2], k.radius), sprites[s].position, 1e-2,
                     "t " + std::to_string(k.t) + " sprite " + std::to_string(s));
    }
    if (k.moveAfter) {
      s6::ExpectNear(s6::MoveTarget(v[42], v[43]), boss().moveTarget, 1e-3, "move after the flashes");
    }
  }
}

// The release frame of the trail cards: the release vector's tilt from the
// boss's back and its twist (card 10: its two free angles), then the swing
// axis's twist at pi / 2 from it; the vector is then scaled to its length.
// Card 9 also sets its extra angle, record 197's x, to 0.
TEST_F(Stage6DrawOrder, ReleaseFrameDrawsItsVectorThenItsAxis) {
  struct Case {
    StageRoutine routine;
    int t;
    double length;
    bool behind;  // within pi / 2 of the boss's back; else a free direction
  };
  const Case cases[] = {
      {Stage6BossAttack9, 9, 100000.0, true}, {Stage6BossAttack9, 109, 300.0, true},
      {Stage6BossAttack13, 9, 300.0, true},   {Stage6BossAttack14, 4, 100000.0, true},
      {Stage6BossAttack14, 104, 300.0, true}, {Stage6BossAttack10, 2, 1.0, false},
      {Stage6BossAttack10, 62, 1.0, false},
  };
  for (const Case& k : cases) {
    const std::vector<Draw> list =
        k.behind ? std::vector<Draw>{{"vector tilt", 1000}, {"vector twist", 1000}, {"axis twist", 1000}}
                 : std::vector<Draw>{{"vector angle 1", 1000}, {"vector angle 2", 1000}, {"axis twist", 1000}};
    work.records[197].x = 5.0f;
    const std::vector<int> v = Run(k.routine, 2, k.t, list, 0);
    if (k.routine == Stage6BossAttack9) {
      EXPECT_EQ(0.0f, work.records[197].x) << "card 9 clears its extra angle";
    }
    const Vector3 x = k.behind ? s6::OnCone(Vector3{0.0f, 0.0f, -1.0f}, v[0] * (kPiD / 2.0) / 1000.0, s6::Angle(v[1]))
                               : s6::Direction(v[0], v[1], 1.0);
    const std::string what = "t " + std::to_string(k.t);
    s6::ExpectNear(x * static_cast<float>(k.length), work.records[199], k.length * 2e-5, what + " release vector");
    s6::ExpectNear(s6::OnCone(x, kPiD / 2.0, s6::Angle(v[2])), work.records[198], 2e-5, what + " swing axis");
  }
}

// Where a move falls among a frame's volleys: before the sphere of attack 3
// at h = 40 and the carriers of card 13 at t = 0, after the bat rings of
// attack 4 at h = 40 (25 bullets of three draws each), and before card 12's
// volley and burst at c = 60, whose first bullets take the next speed draws.
TEST_F(Stage6DrawOrder, MovesKeepTheirPlaceAmongTheVolleys) {
  {
    // Attack 3, d = 1, h = 40: move, then a 12 x 8 sphere of plain speeds.
    const std::vector<int> v = Run(Stage6BossAttack3, 1, 40, Move(), 16 * 11 - 8);
    s6::ExpectNear(s6::MoveTarget(v[0], v[1]), boss().moveTarget, 1e-3, "attack 3");
  }
  {
    // Card 13 at t = 0: move, then the 6 x 6 carriers.
    const std::vector<int> v = Run(Stage6BossAttack13, 1, 0, Move(), 12 * 5 - 6);
    s6::ExpectNear(s6::MoveTarget(v[0], v[1]), boss().moveTarget, 1e-3, "card 13");
  }
  {
    // Attack 4, h = 40: the ring sphere (8 per ring, 3 rings, one pole;
    // speed then jitter per bullet), then the move.
    std::vector<Draw> list;
    for (int b = 0; b < 25; ++b) {
      list.push_back({"bat speed", 100});
      list.push_back({"bat jitter angle 1", 1000});
      list.push_back({"bat jitter angle 2", 1000});
    }
    const std::vector<int> v = Run(Stage6BossAttack4, 0, 40, Join(list, Move()), 0);
    s6::ExpectNear(s6::MoveTarget(v[75], v[76]), boss().moveTarget, 1e-3, "attack 4");
    const auto bats = BulletsOf(11);
    ASSERT_EQ(25u, bats.size());
    EXPECT_NEAR(5.0f + v[0] * 10.0f / 100.0f, Speed(*bats[0]), 1e-4f);
    EXPECT_NEAR(5.0f + v[72] * 10.0f / 100.0f, Speed(*bats[24]), 1e-4f);  // the pole
  }
  {
    // Card 12, d = 3, t = 60: move; volley ring (12, 8, 2) of 17 bullets and
    // ring (8, 8, 3) of 25, three draws each; then the burst's ring (16, 4,
    // 2) whose first bullet is group 4's 18th.
    std::vector<Draw> list = Move();
    for (int b = 0; b < 17 + 25 + 1; ++b) {
      list.push_back({"speed", 100});
      list.push_back({"jitter angle 1", 1000});
      list.push_back({"jitter angle 2", 1000});
    }
    const int burstRest = 8 * 3 + 13 * 3;  // the burst's other ring bullets and its group 1 ring
    const std::vector<int> v = Run(Stage6BossAttack12, 3, 60, list, static_cast<std::uint64_t>(burstRest));
    s6::ExpectNear(s6::MoveTarget(v[0], v[1]), boss().moveTarget, 1e-3, "card 12");
    const auto large = BulletsOf(4);
    const auto small = BulletsOf(1);
    ASSERT_EQ(17u + 9u, large.size());
    ASSERT_EQ(25u + 13u, small.size());
    EXPECT_NEAR(5.2f + v[2] * 6.0f / 100.0f, Speed(*large[0]), 1e-4f);
    EXPECT_NEAR(3.7f + v[2 + 51] * 5.0f / 100.0f, Speed(*small[0]), 1e-4f);
    EXPECT_NEAR(5.2f + v[2 + 51 + 75] * 6.0f / 100.0f, Speed(*large[17]), 1e-4f);
  }
}

}  // namespace
