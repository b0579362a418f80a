// The Phantasm boss's light-bubble, wall-emitter and turning-ring cards, each
// played once over its whole time in the loaded stage: every bullet stays
// finite and in the card's groups, and what the card is for holds to its end.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <set>

#include "platform/kit_math.h"
#include "scripts/phantasm_card_run.h"
#include "scripts/stage_routines.h"
#include "core/temp_working_dir.h"

namespace {

constexpr double kPiD = 3.14159265358979323846;

// The angle between two vectors in degrees, worked out in double.
double Degrees(Vector3 a, Vector3 b) {
  const double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z;
  const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
  return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), ax * bx + ay * by + az * bz) * 180.0 / kPiD;
}

void ExpectPlayedWhole(const CardRun& r, const std::set<int>& groups) {
  EXPECT_TRUE(r.finite);
  EXPECT_GT(r.maxBullets, 0);
  EXPECT_EQ(-1, r.lifeEndedAt);  // nobody shoots: the card ends by its time
  EXPECT_EQ(30 * r.time + 1, r.frames);
  for (int g : r.groups) EXPECT_EQ(1u, groups.count(g)) << "group " << g;
}

class PhantasmCardRuns : public TempWorkingDirTest {};

// The turning ring: the boss turns its gaze away from targets that lie 30
// degrees off the reverse of its first forward axis, so it keeps looking
// down into the arena, and the ring keeps coming into the player's half
// (the front half, z > 0) to the card's end.
TEST_F(PhantasmCardRuns, TurningRingKeepsComingAtThePlayerToTheEnd) {
  constexpr int kRingGroup = 15;
  const Vector3 firstForward{0.0f, -1.5f / std::sqrt(5.14f), 1.7f / std::sqrt(5.14f)};
  double widest = 0.0;
  int lateRingBullets = 0;
  int lateRingBulletsAway = 0;
  const CardRun r = PlayCard(14, PhantasmBossAttack14, [&](const GameState& s, const Actor* actors, const StageWork&) {
    const int t = s.sectionFrame;
    const Actor& boss = actors[1];
    if (t >= 1) widest = std::max(widest, Degrees(boss.forward, firstForward));
    if (t < 400 || t % 2 != 0) return;
    for (int i = 0; i < boss.groupCapacity[kRingGroup]; ++i) {
      const Bullet& b = boss.groupBullets[kRingGroup][i];
      if (!IsBulletLive(b) || b.age != 0.0f) continue;  // this frame's ring
      ++lateRingBullets;
      if (!(b.velocity.z > 0.0f)) ++lateRingBulletsAway;
    }
  }, kRoomyGroupCapacity);
  ExpectPlayedWhole(r, {4, 15, 28, 39});
  EXPECT_LE(widest, 31.0);
  EXPECT_GT(widest, 5.0);  // the gaze does turn
  EXPECT_EQ(32 * ((30 * r.time - 400) / 2 + 1), lateRingBullets);
  EXPECT_EQ(0, lateRingBulletsAway);
}

}  // namespace
