// The Phantasm boss's light-bubble, wall-emitter and turning-ring cards, each
// played once over its whole time in the loaded stage: every bullet stays
// finite and in the card's groups, and what the card is for holds to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/temp_working_dir.h"
#include "platform/kit_call_log.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "scripts/phantasm/phantasm_card_run.h"
#include "scripts/phantasm/phantasm_fixture.h"
#include "scripts/stage_routines.h"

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
  const auto observe = [&](const GameState& s, const Actor* actors, const StageWork&) {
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
  };
  const CardRun r = PlayCard(14, PhantasmBossAttack14, {.observe = observe, .capacity = kRoomyGroupCapacity});
  ExpectPlayedWhole(r, {4, 15, 28, 39});
  EXPECT_LE(widest, 31.0);
  EXPECT_GT(widest, 5.0);  // the gaze does turn
  EXPECT_EQ(32 * ((30 * r.time - 400) / 2 + 1), lateRingBullets);
  EXPECT_EQ(0, lateRingBulletsAway);
}

// The light bubbles: in the dark the boss glows from 2.0 down to 1.1 over
// t = 50 to 59 and turns black from 60; from then on every frame gives it
// 1 while the player is lit and 0 in the dark, to the card's end.
TEST_F(PhantasmCardRuns, LightCardGlowsThenFollowsThePlayersLight) {
  struct Glow {
    int t;
    float value;  // the emissive scale's red, green and blue
    bool lit;     // Actor 1's p0 after the frame
  };
  std::vector<Glow> glow;
  KitHandle bossModel = -1;
  std::size_t seen = 0;
  EnableKitCallLog(true);
  ClearKitCallLog();
  const auto prepare = [&](GameState&, Actor* actors) {
    PhantasmField::WriteQuadModel("boss.mv1");
    bossModel = ModelLoad("boss.mv1");
    actors[1].model = bossModel;
  };
  const auto observe = [&](const GameState& s, const Actor* actors, const StageWork&) {
    const std::vector<std::string>& log = KitCallLog();
    for (; seen < log.size(); ++seen) {
      int handle = 0;
      float r = 0, g = 0, b = 0, a = 0;
      if (std::sscanf(log[seen].c_str(), "SetModelEmissiveScale %d %f %f %f %f", &handle, &r, &g, &b, &a) != 5 ||
          handle != bossModel) {
        continue;
      }
      EXPECT_TRUE(r == g && g == b && a == 0.0f) << log[seen];
      glow.push_back({s.sectionFrame, r, actors[1].params[0] == 1.0f});
    }
  };
  const CardRun r = PlayCard(12, PhantasmBossAttack12, {.observe = observe, .prepare = prepare});
  EnableKitCallLog(false);
  ClearKitCallLog();
  DestroyModel(bossModel);
  ExpectPlayedWhole(r, {14, 15, 16, 17, 23});

  // One setting a frame from t = 50 to the card's last frame.
  ASSERT_EQ(static_cast<std::size_t>(30 * r.time - 50 + 1), glow.size());
  const float kGlow[10] = {2.0f, 1.9f, 1.8f, 1.7f, 1.6f, 1.5f, 1.4f, 1.3f, 1.2f, 1.1f};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(50 + i, glow[static_cast<std::size_t>(i)].t);
    EXPECT_NEAR(kGlow[i], glow[static_cast<std::size_t>(i)].value, 1e-3f) << "t " << 50 + i;
  }
  EXPECT_EQ(0.0f, glow[10].value);  // t = 60: the player, far out, is still dark
  int litFrames = 0;
  for (std::size_t i = 10; i < glow.size(); ++i) {
    EXPECT_EQ(static_cast<int>(60 + i - 10), glow[i].t);
    EXPECT_EQ(glow[i].lit ? 1.0f : 0.0f, glow[i].value) << "t " << glow[i].t;
    litFrames += glow[i].lit ? 1 : 0;
  }
  // The bubbles reach the player and leave it again.
  EXPECT_GT(litFrames, 0);
  EXPECT_LT(litFrames, static_cast<int>(glow.size()) - 10);
}

// The wall emitters: a ball every 90 frames from t = 30, one at a time, each
// breaking on a wall (fourteen frames of sound start at once, the first of
// them in the break's frame) before the next is thrown.
TEST_F(PhantasmCardRuns, EmitterCardBreaksEveryBallOnAWall) {
  constexpr int kBallGroup = 34;
  constexpr int kEmitterBulletGroup = 26;
  int maxBalls = 0;
  int throws = 0;
  int breaks = 0;
  int emitterBullets = 0;
  const auto observe = [&](const GameState&, const Actor* actors, const StageWork& work) {
    const Actor& boss = actors[1];
    int balls = 0;
    for (int i = 0; i < boss.groupCapacity[kBallGroup]; ++i) {
      const Bullet& b = boss.groupBullets[kBallGroup][i];
      if (!IsBulletLive(b)) continue;
      ++balls;
      if (b.age == 0.0f) ++throws;
    }
    for (int i = 0; i < boss.groupCapacity[kEmitterBulletGroup]; ++i) {
      emitterBullets += IsBulletLive(boss.groupBullets[kEmitterBulletGroup][i]) ? 1 : 0;
    }
    maxBalls = std::max(maxBalls, balls);
    if (work.records[190].x == 13.0f) ++breaks;  // set to 14, one frame of sound played
  };
  const CardRun r = PlayCard(13, PhantasmBossAttack13, {.observe = observe});
  ExpectPlayedWhole(r, {26, 34});
  // Balls at t = 30, 120, ... up to the card's last frame; all but the last
  // one break, and that one too when it had the time.
  EXPECT_EQ((30 * r.time - 30) / 90 + 1, throws);
  EXPECT_GE(breaks, throws - 1);
  EXPECT_LE(breaks, throws);
  EXPECT_EQ(1, maxBalls);
  EXPECT_GT(emitterBullets, 0);
}

}  // namespace
