/*
 * Checks the stage 1 midboss's two attacks on a Stage1Field. Each frame-by-frame test builds the
 * expected bullets per group and the random draws for every clock value, and CheckFrames compares
 * them with what the routine does. The other tests call a routine once with CallAt at a chosen
 * clock and read the spawned bullets through BulletsOf, calling ClearBullets between cases so that
 * groups do not pile up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "platform/kit_math.h"
#include "scripts/stage1/stage1_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using Stage1Midboss = Stage1Field;
using Frame = Stage1Field::Frame;

// Phase A's volleys and phase B's and C's groups, by the cycle frame.
Frame MidbossAttack1Frame(int d, int t) {
  Frame f;
  // Negative clocks are the lead-in before the attack, so nothing is expected there.
  if (t < 0) return f;
  // Attack 1 repeats every 270 frames; for example t 285 gives c 15.
  const int c = t % 270;
  // Two draws fall on these three cycle frames whether or not any bullets fire.
  if (c == 20 || c == 107 || c == 263) f.draws += 2;
  // This is the size of one phase A sphere; at d 0 it is RingSphereCount(8, 6, 3).
  const int sphereA = RingSphereCount(2 * d + 8, 2 * d + 6, d + 3);
  const struct {
    int c;
    int group;
  } phaseA[] = {{0, 0}, {121, 1}, {136, 14}, {15, 2}};
  for (const auto& a : phaseA) {
    // The group 2 volley at c 15 is skipped in the first cycle (t 15 < 271) and first fires at t
    // 285, which the next test checks.
    if (c != a.c || (a.group == 2 && t < 271)) continue;
    // A phase A volley holds 2d + 1 spheres, so d 3 gives seven spheres, one for each of the seven
    // pole speeds checked below.
    Stage1Field::Add(f, a.group, (2 * d + 1) * sphereA, true);
  }
  const int streamGroups[5] = {9, 11, 8, 12, 13};
  // Stream frames are 49, 52, 55, 58 and 61, which map to indices 0 to 4 of streamGroups.
  if (c >= 49 && c <= 61 && (c - 49) % 3 == 0) {
    Stage1Field::Add(f, streamGroups[(c - 49) / 3], RingSphereCount(2 * d + 4, 2 * d + 6, d + 2), true);
  }
  const int pairGroups[5][2] = {{9, 3}, {11, 5}, {8, 4}, {12, 6}, {13, 15}};
  // Pair frames are 204 to 216 in steps of 3; each one adds two extra draws and two sphere
  // volleys, one for each group of the pair.
  if (c >= 204 && c <= 216 && (c - 204) % 3 == 0) {
    const int i = (c - 204) / 3;
    f.draws += 2;
    Stage1Field::Add(f, pairGroups[i][0], RingSphereCount(2 * d + 6, 2 * d + 6, d + 3), true);
    Stage1Field::Add(f, pairGroups[i][1], RingSphereCount(2 * d + 6, 2 * d + 4, d + 3), true);
  }
  return f;
}

TEST_F(Stage1Midboss, Attack1VolleysAndDrawsFrameByFrame) {
  for (int d : {0, 1, 3}) {
    state->difficulty = d;
    CheckFrames(Stage1MidbossAttack1, -49, 560, [d](int t) { return MidbossAttack1Frame(d, t); });
  }
}

TEST_F(Stage1Midboss, Attack1GroupTwoVolleyFirstFiresInTheSecondCycle) {
  CallAt(Stage1MidbossAttack1, 15);
  EXPECT_EQ(0, LiveBullets(2));
  CallAt(Stage1MidbossAttack1, 285);
  EXPECT_EQ(RingSphereCount(8, 6, 3), LiveBullets(2));
}

// The speeds of a volley's distinct pole bullets, rounded to 1/100.
std::set<int> PoleSpeeds(const std::vector<const Bullet*>& bullets, int perSphere) {
  std::set<int> out;
  // The pole bullet is taken as the last of each sphere, so the scan starts at index perSphere - 1
  // and steps by a whole sphere.
  for (std::size_t k = static_cast<std::size_t>(perSphere) - 1; k < bullets.size(); k += perSphere) {
    // Rounding to hundredths turns 7.5 into 750, so the set holds one entry per distinct speed.
    out.insert(static_cast<int>(std::lround(Length3(bullets[k]->velocity) * 100.0f)));
  }
  return out;
}

TEST_F(Stage1Midboss, Attack1PhaseASpheresSpeedUpByOneAndAHalf) {
  state->difficulty = 0;
  CallAt(Stage1MidbossAttack1, 0);
  EXPECT_EQ((std::set<int>{600}), PoleSpeeds(BulletsOf(0), RingSphereCount(8, 6, 3)));
  ClearBullets();
  state->difficulty = 3;
  CallAt(Stage1MidbossAttack1, 0);
  // At d 3 the seven spheres run from 6 up to 15 in steps of 1.5.
  EXPECT_EQ((std::set<int>{600, 750, 900, 1050, 1200, 1350, 1500}),
            PoleSpeeds(BulletsOf(0), RingSphereCount(14, 12, 6)));
}

// Phase B's direction w: f tipped away from u by pi/16, then turned about f
// by e pi/32. The boss faces +z with up +y; each sphere's pole flies along w.
TEST_F(Stage1Midboss, Attack1StreamLeansAwayFromUpAndTurnsAboutForward) {
  const double tip = std::numbers::pi / 16.0;
  for (int e : {0, 2, 4}) {
    ClearBullets();
    // Volley e fires at frame 49 + 3e; e 2 is frame 55, which uses group 8.
    CallAt(Stage1MidbossAttack1, 49 + 3 * e);
    const int groups[5] = {9, 11, 8, 12, 13};
    const int group = groups[e];
    const std::vector<const Bullet*> got = BulletsOf(group);
    ASSERT_EQ(static_cast<std::size_t>(RingSphereCount(4, 6, 2)), got.size());
    const Vector3 w = Normalize3(got.back()->velocity);
    const double turn = e * std::numbers::pi / 32.0;
    EXPECT_NEAR(std::sin(tip) * std::sin(turn), w.x, 1e-5) << "e " << e;
    EXPECT_NEAR(-std::sin(tip) * std::cos(turn), w.y, 1e-5) << "e " << e;
    EXPECT_NEAR(std::cos(tip), w.z, 1e-5) << "e " << e;
    // The stream's pole speed grows by 0.1 for each step of e.
    EXPECT_NEAR(1.0f + 0.1f * static_cast<float>(e), Length3(got.back()->velocity), 1e-5f) << "e " << e;
  }
}

// Phase C's speeds (d + 4) M / 7 divide as integers.
TEST_F(Stage1Midboss, Attack1AimedPairSpeedsTruncate) {
  struct Case {
    int d;
    int i;
    int g1;
    int g2;
    float v1;
    float v2;
  };
  // The trailing notes give the exact quotients; each is truncated, so 32/7 = 4.57 becomes 4.
  const Case cases[] = {
      {0, 0, 9, 3, 4.0f, 7.0f},     // 32/7, 52/7
      {0, 3, 12, 6, 5.0f, 8.0f},    // 36/7, 56/7
      {1, 1, 11, 5, 7.0f, 7.0f},    // 50/7, 55/7
      {3, 4, 13, 15, 12.0f, 7.0f},  // 84/7, 49/7
  };
  for (const Case& c : cases) {
    ClearBullets();
    state->difficulty = c.d;
    // Pair i fires at frame 204 + 3i.
    CallAt(Stage1MidbossAttack1, 204 + 3 * c.i);
    const std::vector<const Bullet*> first = BulletsOf(c.g1);
    const std::vector<const Bullet*> second = BulletsOf(c.g2);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NEAR(c.v1, Length3(first.back()->velocity), 1e-4f) << "d " << c.d << " i " << c.i;
    EXPECT_NEAR(c.v2, Length3(second.back()->velocity), 1e-4f) << "d " << c.d << " i " << c.i;
    // Both spheres share one aimed axis within pi/8 of forward.
    const Vector3 v = Normalize3(first.back()->velocity);
    const Vector3 v2 = Normalize3(second.back()->velocity);
    EXPECT_NEAR(v.x, v2.x, 1e-6f);
    EXPECT_NEAR(v.y, v2.y, 1e-6f);
    EXPECT_NEAR(v.z, v2.z, 1e-6f);
    // Forward is +z, so staying within pi/8 of it means z >= cos(pi/8).
    EXPECT_GE(v.z, std::cos(kPi / 8.0f) - 1e-5f);
  }
}

Frame MidbossAttack2Frame(int d, int t) {
  Frame f;
  if (t < 0) return f;
  // Every 287 frames ten beams go to group 10; they are not sphere-spawned, so they add no draws.
  if (t % 287 == 0) Stage1Field::Add(f, 10, 10, false);
  if (t % 287 == 270) f.draws += 2;
  // The sphere rhythm doubles on d 3, firing every 10 frames instead of every 20.
  if (t % (d == 3 ? 10 : 20) == 0) Stage1Field::Add(f, 7, RingSphereCount(2 * d + 8, 2 * d + 6, d + 4), true);
  return f;
}

TEST_F(Stage1Midboss, Attack2FansMovesAndSphereRhythmFrameByFrame) {
  for (int d : {0, 2, 3}) {
    state->difficulty = d;
    CheckFrames(Stage1MidbossAttack2, -49, 600, [d](int t) { return MidbossAttack2Frame(d, t); });
  }
}

TEST_F(Stage1Midboss, Attack2DeclaresCardZeroAndItsBeamsLastEightyTicks) {
  CallAt(Stage1MidbossAttack2, -1);
  EXPECT_EQ(-1, state->currentSpellCard);
  CallAt(Stage1MidbossAttack2, 0);
  EXPECT_EQ(0, state->currentSpellCard);
  // The ten beams are the same group 10 volley counted in MidbossAttack2Frame.
  const std::vector<const Bullet*> beams = BulletsOf(10);
  ASSERT_EQ(10u, beams.size());
  for (const Bullet* b : beams) {
    EXPECT_EQ(80.0f, b->lifeLimit);
    EXPECT_NEAR(30.0f, Length3(b->position - boss().position), 1e-3f);
  }
  // The two fans stand apart: no two beams share a place.
  for (std::size_t i = 0; i < beams.size(); ++i) {
    // Exact equality is enough here: beams from the two fans must differ in at least one
    // coordinate.
    for (std::size_t j = i + 1; j < beams.size(); ++j) EXPECT_FALSE(beams[i]->position == beams[j]->position);
  }
}

}  // namespace
