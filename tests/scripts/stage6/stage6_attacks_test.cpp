// What the stage 6 midboss attacks and the boss's normal attacks spawn and
// draw in every frame of their cycles, by difficulty.
#include <gtest/gtest.h>

#include "objects/lock_on.h"
#include "platform/kit_math.h"
#include "scripts/stage6/stage6_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using Stage6Attacks = Stage6Field;
using Frame = Stage6Field::Frame;

// The boss's meridian sphere lays 2b meridians.
int BossMeridianCount(int a, int b) { return MeridianSphereCount(a, 2 * b); }

// Records a spawn in the expected frame: the bullet count goes to the given group, and bullets
// times drawsPerBullet goes to the frame's draws. For example, Add(f, 8, 10, 1) puts 10 bullets in
// group 8 and 10 draws.
void Add(Frame& f, int group, int bullets, std::uint64_t drawsPerBullet) {
  f.bullets[static_cast<std::size_t>(group)] += bullets;
  f.draws += static_cast<std::uint64_t>(bullets) * drawsPerBullet;
}

TEST_F(Stage6Attacks, MidbossNormalAttackCycle) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    // The cycle is 60 frames long. On even c from 0 to 18 and from 30 to 48, one ring goes to
    // group 8 with one draw per bullet, which makes 20 volleys a cycle. For c from 20 to 29 and
    // from 50 to 59, each frame has 6 draws and 2d + 3 group-14 bullets that cost none. At c = 20,
    // 2 more draws make 8.
    CheckFrames(Stage6MidbossAttack1, 60, 120, [d](int t) {
      const int c = t % 60;
      Frame f;
      if (c == 20) f.draws += 2;
      if ((c <= 18 || (c >= 30 && c <= 48)) && c % 2 == 0) Add(f, 8, RingSphereCount(2 * d + 8, d + 5, d + 2), 1);
      if ((c >= 20 && c <= 29) || c >= 50) {
        f.draws += 6;
        Add(f, 14, 2 * d + 3, 0);
      }
      return f;
    });
  }
}

TEST_F(Stage6Attacks, MidbossCardDeclaresAndFiresEveryOtherFrame) {
  state->difficulty = 2;
  CallAt(Stage6MidbossAttack2, 0);
  EXPECT_EQ(40, state->currentSpellCard);
  // On Hard the declaring frame already fires, and the count is the same ring that the loop below
  // gives for d = 2: 12, 8, 5.
  EXPECT_EQ(RingSphereCount(12, 8, 5), LiveBullets(0));
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    // Nothing comes before t = 0. After that, every even frame fires a ring into group 0 at three
    // draws per bullet.
    CheckFrames(Stage6MidbossAttack2, -3, 8, [d](int t) {
      Frame f;
      if (t >= 0 && t % 2 == 0) Add(f, 0, RingSphereCount(2 * d + 8, d + 6, d + 3), 3);
      return f;
    });
  }
}

TEST_F(Stage6Attacks, BossAttack1Cycle) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    CheckFrames(Stage6BossAttack1, 365, 740, [d](int t) {
      // The cycle runs to 370 frames, but firing is keyed on t % 3 and t % 6, and 370 is not a
      // multiple of either. So the firing frames shift in c from one cycle to the next.
      const int c = t % 370;
      Frame f;
      if ((c < 150 || (c >= 155 && c <= 304)) && t % 3 == 0) {
        f.draws += 1;
        Add(f, 0, d + 2, 0);
        if (t % 6 == 0) {
          Add(f, 5, BossMeridianCount(2 * d + 2, 4), 1);
          Add(f, 3, BossMeridianCount(2 * d + 2, 2 * d + 4), 1);
        }
      }
      // At c = 150 the attack sits between its two 150-frame firing spans, and only 2 draws
      // happen.
      if (c == 150) f.draws += 2;
      return f;
    });
  }
}

TEST_F(Stage6Attacks, BossAttack2Cycle) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    CheckFrames(Stage6BossAttack2, 400, 800, [d](int t) {
      const int h = t % 100;
      const int c = t % 400;
      Frame f;
      // Each 100-frame block opens with 42 draws (14 times 3) and closes with 2. Only its second
      // half can fire, and Easy never fires.
      if (h == 0) f.draws += 14 * 3;
      if (h == 99) f.draws += 2;
      if (h < 50 || d == 0) return f;
      const bool middle = c >= 100 && c < 300;
      // The middle half of the 400-frame cycle (c from 100 to 299) fires faster. For example, on
      // Hard (d = 2) it fires every 4 frames there, against every 7 frames in the outer quarters.
      const int period = middle ? (d == 1 ? 6 : d == 2 ? 4 : 3) : (d == 1 ? 10 : d == 2 ? 7 : 5);
      if (t % period != 0) return f;
      if (middle) {
        Add(f, 5, 8, 0);
        Add(f, 4, 8 * RingSphereCount(24, 4, d + 1), 3);
        Add(f, 1, 8 * RingSphereCount(16, 2, d), 3);
      } else {
        Add(f, 5, 1, 0);
        Add(f, 4, RingSphereCount(2 * d + 16, 8, d + 2), 3);
        Add(f, 1, RingSphereCount(2 * d + 8, 8, d + 2), 3);
      }
      return f;
    });
  }
}

// The flashes switched off, the held position and the lock-on of the middle half.
TEST_F(Stage6Attacks, BossAttack2FlashesAndHolds) {
  state->difficulty = 0;
  CallAt(Stage6BossAttack2, 100);
  CallAt(Stage6BossAttack2, 150);
  // Entering the middle half on Easy switches flashes 6 to 19 off. It drops the lock-on, and it
  // holds the boss at home z and at its own current height.
  for (int k = 6; k <= 19; ++k) EXPECT_EQ(-1, sprites[k].size);
  EXPECT_EQ(-1, boss().lockTarget);
  EXPECT_EQ(kBossHome.z, boss().moveTarget.z);
  EXPECT_EQ(boss().position.y, boss().moveTarget.y);
  CallAt(Stage6BossAttack2, 199);
  EXPECT_EQ(0, boss().lockTarget);
  boss().lockTarget = 3;
  CallAt(Stage6BossAttack2, 350);  // an outer quarter: the lock-on stays
  EXPECT_EQ(3, boss().lockTarget);
}

TEST_F(Stage6Attacks, BossAttack3Cycle) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    CheckFrames(Stage6BossAttack3, 240, 480, [d](int t) {
      // In the first 120 frames, the meridian counts go (2d + 10, 8); in the second 120 they go
      // (8, 2d + 10). Within each block, every fifth frame up to h = 40 fires into group 9, and
      // every fifth frame from h = 60 to 100 fires into group 8.
      const int h = t % 120;
      const bool first = t % 240 < 120;
      const int n = first ? BossMeridianCount(2 * d + 10, 8) : BossMeridianCount(8, 2 * d + 10);
      Frame f;
      if (h == 40) f.draws += 2;
      if (t % 5 == 0 && h <= 40) Add(f, 9, n, 1);
      if (t % 5 == 0 && h >= 60 && h <= 100) Add(f, 8, n, 1);
      return f;
    });
  }
}

TEST_F(Stage6Attacks, BossAttack4Cycle) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    CheckFrames(Stage6BossAttack4, 300, 600, [d](int t) {
      const int h = t % 100;
      const int c = t % 300;
      Frame f;
      if (h == 0) f.draws += 14 * 3;
      // Every block of 100 frames fires six rings on even h from 30 to 40. Each third of the
      // 300-frame cycle then has its own volley from h = 45. The first third fires into group 2,
      // the second fires every tenth frame only and uses d / 2, so Easy and Normal match. The last
      // third fires into group 12.
      if (h >= 30 && h <= 40 && h % 2 == 0) Add(f, 11, RingSphereCount(8, 8, 3), 3);
      if (t % 5 == 0 && h >= 45 && h <= 95) {
        if (c < 100) {
          Add(f, 2, BossMeridianCount(2 * d + 8, 2 * d + 8), 3);
        } else if (c < 200) {
          if (t % 10 == 0) Add(f, 5, RingSphereCount(2 * (d / 2) + 8, 2 * (d / 2) + 6, 2), 1);
        } else {
          Add(f, 12, RingSphereCount(2 * d + 8, 2 * d + 8, 3), 1);
        }
      }
      if (t % 20 == 0 && h >= 30) f.draws += 2;
      return f;
    });
  }
}

// The vanishing act: hidden-target lock-on and the height at t = 0, the
// stand-in sprite from h = 30 to 95, and the drift of the meridian spheres.
TEST_F(Stage6Attacks, BossAttack4StandsInAndDrifts) {
  // gTargetHiddenActors is global, so it is cleared both before and after the test to keep other
  // tests from seeing it.
  gTargetHiddenActors = 0;
  state->difficulty = 3;
  CallAt(Stage6BossAttack4, 0);
  EXPECT_EQ(1, gTargetHiddenActors);
  EXPECT_EQ(72.0f, boss().thrust);
  CallAt(Stage6BossAttack4, 30);
  EXPECT_EQ(80, sprites[5].size);
  for (int k = 6; k <= 19; ++k) EXPECT_EQ(-1, sprites[k].size);
  ClearBullets();
  CallAt(Stage6BossAttack4, 45);
  // The first volley of the first third comes at h = 45, and clearing the bullets first leaves
  // only that volley in group 2.
  const auto drift = BulletsOf(2);
  ASSERT_FALSE(drift.empty());
  EXPECT_FLOAT_EQ(1.0f / 4.0f, drift[0]->params[2]);  // forward (0, 0, 1) / (7 - 3)
  CallAt(Stage6BossAttack4, 95);
  EXPECT_EQ(-1, sprites[5].size);
  gTargetHiddenActors = 0;
}

}  // namespace
