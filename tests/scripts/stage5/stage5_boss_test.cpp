/*
 * Checks Stage 5's boss attacks one call at a time on the Stage5Field fixture. CallAt runs a
 * routine at a chosen clock and returns the random draws it made, and LiveBullets, BulletsOf,
 * TakeEnemies and the actors array show what it spawned. Each test sets the difficulty on the
 * shared state and places the boss by hand. It then compares bullet counts, speeds, draw counts,
 * servant records and lock and move targets with figures worked from the clock's place in its
 * cycle (t mod 160 or t mod 140). EachFrame walks a clock range and hands each frame's clock and
 * draws to a check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage5/stage5_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using Stage5Boss = Stage5Field;

float Speed(const Bullet& b) { return std::sqrt(LengthSquared3(b.velocity)); }

// One row per difficulty, indexed by d: a, perRing and rings go to RingSphereCount, and speed is
// what every ring bullet must have.
struct RingRow {
  int a, perRing, rings;
  float speed;
};
const RingRow kRingTable[4] = {{12, 6, 3, 6.0f}, {14, 8, 4, 6.5f}, {16, 10, 5, 7.0f}, {18, 12, 6, 7.5f}};

// At c = 0, 30, 60 and 90 both ring attacks move (two draws) and fire the
// ring of their difficulty; at c = 0 the servants come after it.
TEST_F(Stage5Boss, RingAttacksVolleyAndMoveFourTimesACycle) {
  for (StageRoutine r : {Stage5BossAttack1, Stage5BossAttack2}) {
    for (int d = 0; d <= 3; ++d) {
      state->difficulty = d;
      const RingRow& row = kRingTable[d];
      const int ring = RingSphereCount(row.a, row.perRing, row.rings);
      // 160, 190, 220 and 250 land on c = 0, 30, 60 and 90; 161, 200 and 269 land on c = 1, 40 and
      // 109, which must do nothing.
      for (int t : {160, 190, 220, 250, 161, 200, 269}) {
        ClearBullets();
        // Read before the call so that a volley frame can be shown to have moved the boss's
        // target.
        const Vector3 target = boss().moveTarget;
        const std::uint64_t draws = CallAt(r, t);
        // Drains the servants spawned at c = 0 so they do not carry into the next t.
        TakeEnemies();
        const int c = t % 160;
        const bool volley = c == 0 || c == 30 || c == 60 || c == 90;
        ASSERT_EQ(volley ? ring : 0, LiveBullets(0)) << "d " << d << " t " << t;
        EXPECT_EQ(volley ? static_cast<std::uint64_t>(ring + 2) : 0u, draws) << "d " << d << " t " << t;
        if (volley) {
          EXPECT_FALSE(target == boss().moveTarget);
          for (const Bullet* b : BulletsOf(0)) EXPECT_NEAR(row.speed, Speed(*b), 1e-4f);
        }
      }
    }
  }
}

TEST_F(Stage5Boss, ServantsByDifficultyAtTheirPostsWithTheAttacksRole) {
  const Vector3 posts[8] = {{100, 100, -120}, {-100, -100, -120}, {-100, 100, -120}, {100, -100, -120},
                            {60, 0, -100},    {-60, 0, -100},     {0, 60, -100},     {0, -60, -100}};
  // Servant i takes posts[i], so a difficulty uses only the first counts[d] posts.
  const int counts[4] = {4, 4, 6, 8};
  struct Attack {
    StageRoutine r;
    int role;
  };
  for (const Attack& a : {Attack{Stage5BossAttack1, 0}, Attack{Stage5BossAttack2, 1}}) {
    for (int d = 0; d <= 3; ++d) {
      state->difficulty = d;
      // An odd starting point shows that every servant spawns on the boss, and that the post is
      // carried only in params 3 to 5.
      boss().position = Vector3{5, 6, -120};
      CallAt(a.r, 0);
      const std::vector<SpawnedEnemy> got = TakeEnemies();
      ASSERT_EQ(static_cast<std::size_t>(counts[d]), got.size()) << "d " << d;
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(5, got[i].kind);
        EXPECT_EQ((Vector3{5, 6, -120}), got[i].position);
        EXPECT_EQ(50000.0f, got[i].life);
        EXPECT_EQ(24, got[i].behaviour);
        EXPECT_EQ(a.role, got[i].role);
        EXPECT_EQ(0, got[i].variant);
        EXPECT_EQ(0, got[i].drop);
        EXPECT_EQ(0.0f, got[i].params[0]);
        EXPECT_EQ(posts[i], (Vector3{got[i].params[3], got[i].params[4], got[i].params[5]})) << "d " << d;
      }
      // The volleys after c = 0 must spawn no more servants.
      for (int t : {30, 60, 90, 120}) {
        CallAt(a.r, t);
        EXPECT_TRUE(TakeEnemies().empty()) << "t " << t;
      }
    }
  }
}

TEST_F(Stage5Boss, ServantsStopWhenTheKindFiveSlotsRunOut) {
  state->difficulty = 3;
  CallAt(Stage5BossAttack1, 0);
  // On Lunatic, clock 0 makes eight servants; clock 160 starts a second cycle and asks for eight
  // more.
  CallAt(Stage5BossAttack1, 160);
  // Twelve kind-5 slots: the second cycle's set of eight finds four.
  int alive = 0;
  for (int i = 2; i < kActorCount; ++i) alive += IsActorLive(actors[static_cast<std::size_t>(i)]) ? 1 : 0;
  EXPECT_EQ(12, alive);
}

// The standing burst of the first attack: the boss stops at c = 120, two
// circles of d + 9 bullets per even frame to 150 (with the poles at 120
// only), the lock target cleared at 120 and restored at 159.
TEST_F(Stage5Boss, Attack1StandingBurstTiltsTwoCirclesPerEvenFrame) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    boss().lockTarget = 0;
    boss().position = Vector3{30, 40, -100};
    EachFrame(Stage5BossAttack1, 120, 159, [&](int t, std::uint64_t draws) {
      const int c = t % 160;
      const bool burst = c % 2 == 0 && c <= 150;
      // Example: d = 2 gives 11 per circle, 12 at c = 120 with the poles, so 24 bullets and 24
      // draws on that frame.
      const int per = (d + 9) + (c == 120 ? 1 : 0);
      ASSERT_EQ(burst ? 2 * per : 0, LiveBullets(2)) << "d " << d << " t " << t;
      EXPECT_EQ(burst ? static_cast<std::uint64_t>(2 * per) : 0u, draws);
      if (burst) {
        const std::vector<const Bullet*> b = BulletsOf(2);
        EXPECT_NEAR(0.5f * d + 4.0f, Speed(*b.front()), 1e-4f);
        EXPECT_NEAR(0.5f * d + 5.0f, Speed(*b.back()), 1e-4f);
      }
      EXPECT_EQ(c == 159 ? 0 : -1, boss().lockTarget) << "t " << t;
    });
    // The move target ends where the boss was placed, so the boss stands still through the burst.
    EXPECT_EQ((Vector3{30, 40, -100}), boss().moveTarget);
  }
  // The second attack has no standing burst.
  boss().lockTarget = 0;
  ClearBullets();
  CallAt(Stage5BossAttack2, 120);
  EXPECT_EQ(0, AllLiveBullets());
  EXPECT_EQ(0, boss().lockTarget);
}

// The meridian spheres of the third attack: group 0 while c <= 40 and group
// 2 while 60 <= c <= 100, on clock values divisible by 8 - d; moves at c =
// 0, 40 and 60.
TEST_F(Stage5Boss, Attack3TurningSpheresOnEvery8MinusDFrames) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    // b = 4 per half turn, hence 2 * 4 meridians; the count is taken per difficulty.
    const int sphere = MeridianSphereCount(2 * d + 6, 2 * 4);  // b = 4 per half turn
    int volleys = 0;
    EachFrame(Stage5BossAttack3, 140, 2 * 140 + 139, [&](int t, std::uint64_t draws) {
      const int c = t % 140;
      // The test uses t and not c, so a cycle repeats only when 8 - d divides 140. On Easy, t =
      // 280 (c = 0) fires but t = 140 does not, and it makes only the two draws of the move.
      const bool fire = t % (8 - d) == 0;
      const bool first = fire && c <= 40;
      const bool second = fire && c >= 60 && c <= 100;
      volleys += (first || second) ? 1 : 0;
      ASSERT_EQ(first ? sphere : 0, LiveBullets(0)) << "d " << d << " t " << t;
      ASSERT_EQ(second ? sphere : 0, LiveBullets(2)) << "d " << d << " t " << t;
      const bool move = c == 0 || c == 40 || c == 60;
      // On a frame that both fires and moves, such as c = 0 on Normal, the expected draws are the
      // sphere plus 2.
      EXPECT_EQ(static_cast<std::uint64_t>((first || second ? sphere : 0) + (move ? 2 : 0)), draws) << "t " << t;
      if (first || second) {
        for (const Bullet* b : BulletsOf(first ? 0 : 2)) EXPECT_NEAR(0.4f * d + 4.5f, Speed(*b), 1e-4f);
      }
    });
    // Guards against a range in which no frame fired, which would pass every check above
    // trivially.
    EXPECT_GT(volleys, 0);
  }
  // Normal repeats every cycle: the same frames fire in both cycles.
  state->difficulty = 1;
  // Normal uses 8 - 1 = 7, which divides 140, so c and 140 + c must fire alike.
  for (int c = 0; c < 140; ++c) {
    ClearBullets();
    CallAt(Stage5BossAttack3, c);
    const int first = AllLiveBullets();
    ClearBullets();
    CallAt(Stage5BossAttack3, 140 + c);
    EXPECT_EQ(first, AllLiveBullets()) << "c " << c;
  }
}

TEST_F(Stage5Boss, NormalAttacksWaitThroughTheLeadIn) {
  for (StageRoutine r : {Stage5BossAttack1, Stage5BossAttack2, Stage5BossAttack3}) {
    // Clocks -49 to -1 are the lead-in: no draws, and afterwards no bullets or servants.
    for (int t = -49; t < 0; ++t) EXPECT_EQ(0u, CallAt(r, t));
    EXPECT_EQ(0, AllLiveBullets());
    EXPECT_TRUE(TakeEnemies().empty());
  }
}

}  // namespace
