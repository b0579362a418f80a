// What the stage 6 boss's spell cards spawn, draw and keep in the StageWork.
#include <gtest/gtest.h>

#include <cmath>

#include "objects/lock_on.h"
#include "platform/kit_math.h"
#include "scripts/stage6/stage6_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using Stage6Cards = Stage6Field;
using Frame = Stage6Field::Frame;

// Pi as a float, for the expected angles below.
constexpr float kPiF = 3.14159265358979323846f;

// The boss's meridian spheres lay 2b meridians, as in the attack tests.
int BossMeridianCount(int a, int b) { return MeridianSphereCount(a, 2 * b); }

void Add(Frame& f, int group, int bullets, std::uint64_t drawsPerBullet) {
  f.bullets[static_cast<std::size_t>(group)] += bullets;
  f.draws += static_cast<std::uint64_t>(bullets) * drawsPerBullet;
}

// Euclidean length, taken from the squared length.
float Length(Vector3 v) { return std::sqrt(LengthSquared3(v)); }

// The figure cards over a cycle: 66 rays, 66 chords and 66 star lines, the
// easy card's 144 bursts of four, the hard card's meridian pairs.
TEST_F(Stage6Cards, FigureCardsDrawTheirFigure) {
  // Only Easy and Lunatic are run. Card 5's expectation does not depend on d, while card 6 takes d
  // into its meridian counts.
  for (int d = 0; d <= 3; d += 3) {
    state->difficulty = d;
    CheckFrames(Stage6BossAttack5, 150, 300, [](int t) {
      const int c = t % 150;
      Frame f;
      // Card 5 lays rays at c = 45 and chords at c = 60, 66 each in group 10. At c = 75 come 66
      // star lines in group 6 and 144 bursts of four in group 3, at three draws per bullet.
      if (c == 45 || c == 60) Add(f, 10, 66, 0);
      if (c == 75) {
        Add(f, 6, 66, 0);
        Add(f, 3, 144 * 4, 3);
      }
      if (c == 149) f.draws += 2;
      return f;
    });
    CheckFrames(Stage6BossAttack6, 150, 300, [d](int t) {
      const int c = t % 150;
      Frame f;
      // Card 6 fires a meridian pair into groups 6 and 3 at c = 30, 35, 40, 45 and 50, which makes
      // five pairs. It also fires all three figure volleys into group 10.
      if (c >= 30 && c <= 50 && c % 5 == 0) {
        Add(f, 6, BossMeridianCount(2 * d + 5, 4), 1);
        Add(f, 3, BossMeridianCount(2 * d + 5, 4), 1);
      }
      if (c == 45 || c == 60 || c == 75) Add(f, 10, 66, 0);
      if (c == 149) f.draws += 2;
      return f;
    });
  }
}

// The figure's layout at c = 30, at the boss's position and orientation.
TEST_F(Stage6Cards, FigureIsLaidOutAroundTheBoss) {
  const Vector3 p{20.0f, -10.0f, -120.0f};
  boss().position = p;
  CallAt(Stage6BossAttack5, 29);
  EXPECT_EQ(0.0f, work.records[199].x);  // nothing before c = 30
  CallAt(Stage6BossAttack5, 30);
  const auto& w = work.records;
  // Record 199 stores the boss's position as the centre, and record 198 lies 300 ahead of it along
  // z.
  EXPECT_EQ(p.x, w[199].x);
  EXPECT_NEAR(p.z + 300.0f, w[198].z, 1e-3f);
  for (int s = 0; s < 3; ++s) {
    for (int j = 0; j < 6; ++j) {
      // Records come in 3 sets of 6 blocks of 9. In each block, four points lie at radius 100, the
      // next four at twice those offsets, and the ninth at radius 300. For example, s = 1 and j =
      // 2 give records 72 to 80. The last block ends at record 161.
      const int g = 54 * s + 9 * j;
      for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(100.0f, Length(w[g + i] - p), 1e-2f) << g + i;
        const Vector3 twice = (w[g + i] - p) * 2.0f;
        EXPECT_NEAR(0.0f, Length(w[g + 4 + i] - p - twice), 1e-2f) << g + 4 + i;
      }
      EXPECT_NEAR(300.0f, Length(w[g + 8] - p), 1e-2f);
    }
  }
  for (int j = 0; j < 6; ++j) {
    // After the blocks come six points at radius 100 (records 162 to 167) and six at radius 200
    // (records 168 to 173).
    EXPECT_NEAR(100.0f, Length(w[162 + j] - p), 1e-2f);
    EXPECT_NEAR(200.0f, Length(w[168 + j] - p), 1e-2f);
    // C(j): the side axis turned 7 pi / 16 toward the up axis, then a
    // quarter turn about the side axis toward the forward axis.
    EXPECT_NEAR(100.0f * std::sin(7.0f * kPiF / 16.0f), (w[162 + j] - p).z, 1e-2f);
  }
  EXPECT_EQ(0.0f, w[180].x);  // the entries between stay untouched
  // The rays stand at the centre: the 60 group-point markers do not move.
  CallAt(Stage6BossAttack5, 45);
  const auto rays = BulletsOf(10);
  ASSERT_EQ(66u, rays.size());
  // Rays 0 to 59 stand still. Ray 60 moves at a speed of 0.0001, and ray 0 starts at the boss.
  for (int k = 0; k < 60; ++k) EXPECT_EQ(0.0f, Length(rays[static_cast<std::size_t>(k)]->velocity)) << k;
  EXPECT_NEAR(0.0001f, Length(rays[60]->velocity), 1e-6f);
  EXPECT_NEAR(0.0f, Length(rays[0]->position - p), 1e-3f);
}

// A work without the figure's records draws no figure and reads nothing.
TEST_F(Stage6Cards, FigureNeedsTheFullWork) {
  // Five records are far fewer than the 200 the figure indexes. A whole 150-frame cycle must then
  // spawn nothing in any figure group.
  work.records.assign(5, Vector3{0.0f, 0.0f, 0.0f});
  for (int t = 0; t < 150; ++t) CallAt(Stage6BossAttack5, t);
  EXPECT_EQ(0, LiveBullets(10));
  EXPECT_EQ(0, LiveBullets(6));
  EXPECT_EQ(0, LiveBullets(3));
}

TEST_F(Stage6Cards, PullCardsFireEveryFifteenFrames) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    CheckFrames(Stage6BossAttack7, 120, 240, [](int t) {
      const int c = t % 120;
      Frame f;
      if (c == 90) f.draws += 2;
      // 120 is a multiple of 15, so firing lands at the same c in every cycle: 0, 15 and so on to
      // 75, which makes six volleys.
      if (c < 90 && t % 15 == 0) {
        Add(f, 2, 72, 0);
        Add(f, 2, 3 * BossMeridianCount(5, 5), 1);
      }
      return f;
    });
    CheckFrames(Stage6BossAttack8, 120, 240, [d](int t) {
      const int c = t % 120;
      Frame f;
      if (c == 90) f.draws += 2;
      if (c < 90 && t % 15 == 0) Add(f, 2, 2 * BossMeridianCount(d + 8, d + 8), 1);
      // Card 8 also opens each cycle with three pulled meridian spheres in group 9.
      if (c == 0) Add(f, 9, 3 * BossMeridianCount(d + 3, d + 3), 1);
      return f;
    });
  }
}

// Pulled bullets carry their swing and the boss's position of their frame.
TEST_F(Stage6Cards, PulledSpheresRememberWhereTheBossStood) {
  boss().position = Vector3{5.0f, 6.0f, -100.0f};
  CallAt(Stage6BossAttack8, 0);
  EXPECT_EQ(47, state->currentSpellCard);
  const auto pulled = BulletsOf(9);
  // The count for each sphere is (3, 3), which is the d + 3 of card 8 at difficulty 0.
  const int each = BossMeridianCount(3, 3);
  ASSERT_EQ(static_cast<std::size_t>(3 * each), pulled.size());
  for (int n = 0; n < 3; ++n) {
    // The first bullet of sphere n sits at index n * each. Its swing is 2n pi / 3, followed by 50
    // and 0.002, then the boss's x, y and z at the firing frame.
    const Bullet& b = *pulled[static_cast<std::size_t>(n * each)];
    EXPECT_FLOAT_EQ(static_cast<float>(2 * n) * kPiF / 3.0f, b.params[0]);
    EXPECT_EQ(50.0f, b.params[1]);
    EXPECT_EQ(0.002f, b.params[2]);
    EXPECT_EQ(5.0f, b.params[3]);
    EXPECT_EQ(6.0f, b.params[4]);
    EXPECT_EQ(-100.0f, b.params[5]);
  }
}

// Trail card 10 at t = 0: carriers first, then a trail on every new carrier,
// released from the record 199 as it stands; its own release frame at t = 2.
TEST_F(Stage6Cards, TrailsFollowTheirCarriers) {
  state->difficulty = 1;
  const int carriers = RingSphereCount(8, 8, 2);
  // On Normal, frame 0 returns one draw per carrier. It fills group 7 with the carriers and group
  // 1 with one trail for each carrier.
  EXPECT_EQ(static_cast<std::uint64_t>(carriers), CallAt(Stage6BossAttack10, 0));
  EXPECT_EQ(48, state->currentSpellCard);
  EXPECT_EQ(carriers, LiveBullets(7));
  EXPECT_EQ(carriers, LiveBullets(1));
  const auto trails = BulletsOf(1);
  EXPECT_EQ(30.0f, trails[0]->params[0]);
  EXPECT_EQ(60.0f, trails[0]->params[2]);
  EXPECT_EQ(0u, CallAt(Stage6BossAttack10, 1));  // trails only: no draws
  // Frame 1 adds a second trail for each carrier without drawing, and frame 2 returns 3 draws.
  EXPECT_EQ(2 * carriers, LiveBullets(1));
  EXPECT_EQ(3u, CallAt(Stage6BossAttack10, 2));
}

TEST_F(Stage6Cards, LastCardCarriers) {
  gTargetHiddenActors = 0;
  // The last card locks on hidden actors and declares card 45.
  CallAt(Stage6BossAttack13, 0);
  EXPECT_EQ(1, gTargetHiddenActors);
  EXPECT_EQ(45, state->currentSpellCard);
  gTargetHiddenActors = 0;
  struct Case {
    int t;
    int bullets;
    std::uint64_t draws;
  };
  const int six = BossMeridianCount(6, 6);
  const int eight = BossMeridianCount(8, 8);
  // Each case gives the group-7 bullets and the draws beyond one per bullet. For example, t = 120
  // spawns an (8, 8) sphere and returns eight + 2 draws, while t = 300 spawns and draws nothing.
  const Case cases[] = {{120, eight, 2},   {240, six, 0},     {360, 0, 2}, {420, eight, 0},
                        {540, 2 * six, 0}, {660, 2 * six, 0}, {600, 0, 2}, {300, 0, 0}};
  for (const Case& c : cases) {
    ClearBullets();
    const std::uint64_t draws = CallAt(Stage6BossAttack13, c.t);
    EXPECT_EQ(c.bullets, LiveBullets(7)) << c.t;
    EXPECT_EQ(c.draws + static_cast<std::uint64_t>(c.bullets), draws) << c.t;
  }
  // On Hard, card 14 lays two (10, 10) spheres at t = 400 and t = 800 and one at t = 100.
  for (const auto& [t, spheres] : {std::pair{400, 2}, std::pair{100, 1}, std::pair{800, 2}}) {
    state->difficulty = 2;
    ClearBullets();
    CallAt(Stage6BossAttack14, t);
    EXPECT_EQ(spheres * BossMeridianCount(10, 10), LiveBullets(7)) << t;
  }
}

TEST_F(Stage6Cards, ScatterCardsSetTheHeightInTheLeadIn) {
  for (StageRoutine routine : {Stage6BossAttack11, Stage6BossAttack12}) {
    boss().thrust = 72.0f;
    // The lead-in frame t = -31 leaves the thrust at 72. At t = -30 the thrust drops to 24, and
    // neither frame draws or spawns.
    EXPECT_EQ(0u, CallAt(routine, -31));
    EXPECT_EQ(72.0f, boss().thrust);
    EXPECT_EQ(0u, CallAt(routine, -30));
    EXPECT_EQ(24.0f, boss().thrust);
    EXPECT_EQ(0, AllLiveBullets());
  }
}

TEST_F(Stage6Cards, ScatterCard11Cycle) {
  const int big = RingSphereCount(8, 5, 2);
  const int small = RingSphereCount(18, 4, 1);
  // Card 11 has no difficulty loop. Each 240-frame cycle opens with 42 draws and fires big volleys
  // at c = 60, 100, 200 and 220, plus one small volley at c = 150.
  CheckFrames(Stage6BossAttack11, 240, 480, [big, small](int t) {
    const int c = t % 240;
    Frame f;
    if (c == 0) f.draws += 14 * 3;
    if (c == 60 || c == 100 || c == 200 || c == 220) {
      Add(f, 5, big, 1);
      Add(f, 4, 4 * big, 3);
      Add(f, 1, 8 * big, 3);
    }
    if (c == 150) {
      Add(f, 5, small, 1);
      Add(f, 4, 3 * small, 3);
      Add(f, 1, 6 * small, 3);
    }
    // These 2 draws follow t % 200, not c, so they land at t = 280 and 480 instead of at a fixed
    // point in the cycle.
    if (t % 200 == 80) f.draws += 2;
    return f;
  });
  // Sprites 5 to 19 are preset to 20. The volley at c = 100 leaves sprite 5 as it is, while the
  // one at c = 60 switches all fifteen off.
  for (int k = 5; k <= 19; ++k) sprites[k].size = 20;
  CallAt(Stage6BossAttack11, 100);
  EXPECT_EQ(20, sprites[5].size);
  CallAt(Stage6BossAttack11, 60);
  for (int k = 5; k <= 19; ++k) EXPECT_EQ(-1, sprites[k].size);
}

TEST_F(Stage6Cards, ScatterCard12Cycle) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    CheckFrames(Stage6BossAttack12, 190, 380, [d](int t) {
      const int c = t % 190;
      Frame f;
      if (c == 0) f.draws += 14 * 3;
      if (c == 60 || c == 130) f.draws += 2;
      const bool volley = (c >= 30 && c <= 60) || (c >= 120 && c <= 140);
      // Only Hard and Lunatic fire. Easy and Normal get only the 42 draws at c = 0 and the 2 draws
      // at c = 60 and c = 130.
      if (volley && ((d == 2 && t % 7 == 0) || (d == 3 && t % 5 == 0))) {
        Add(f, 5, 1, 0);
        Add(f, 4, RingSphereCount(12, 8, 2), 3);
        Add(f, 1, RingSphereCount(8, 8, 3), 3);
      }
      const bool burst = (c >= 60 && c <= 110) || c >= 140;
      if (burst && ((d == 2 && t % 4 == 0) || (d == 3 && t % 3 == 0))) {
        Add(f, 5, 8, 0);
        Add(f, 4, RingSphereCount(16, 4, 2), 3);
        Add(f, 1, RingSphereCount(8, 6, 2), 3);
      }
      return f;
    });
  }
}

}  // namespace
