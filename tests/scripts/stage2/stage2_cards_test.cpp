#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/actor_update.h"
#include "objects/bullet_motions.h"
#include "objects/bullets.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/draw_replay.h"
#include "scripts/stage2/stage2_fixture.h"
#include "scripts/stage_routines.h"
#include "scripts/stage_script.h"
#include "stage/stage_fixture.h"

namespace {

using draw_replay::Dot;
using draw_replay::ExpectNear3;
using draw_replay::Of;
using draw_replay::Replay;
using draw_replay::Vec;

using Stage2Cards = Stage2Field;

using draw_replay::kPiD;

float Length(Vector3 v) { return std::sqrt(Dot3(v, v)); }

// The braking half-turns: a volley every 20 frames up to c = 100 with one
// draw for the stop time (and a move at c = 100); bullets only on Hard (6
// meridians, 33 points) and Lunatic (8, 60 points), two per point.
TEST_F(Stage2Cards, Attack2VolleysDrawOnEveryDifficultyAndFireOnHardAndLunatic) {
  const int bullets[4] = {0, 0, 2 * 33, 2 * 60};
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    CheckFrames(Stage2BossAttack2, 0, 240, [&](int t) {
      Frame f;
      const int c = t % 120;
      if (c <= 100 && c % 20 == 0) {
        f.draws = 1;
        f.bullets[1] = bullets[d];
      }
      if (c == 100) f.draws += 2;
      return f;
    });
  }
  EXPECT_EQ(4, state->currentSpellCard);
}

TEST_F(Stage2Cards, Attack2StopTimeIsOneDrawPerVolleyAndTheTurnFallsThroughTheCycle) {
  struct Case {
    int d;
    double turns[6];  // p1 at c = 0, 20, ..., 100, in units of pi
  };
  const Case cases[] = {{2, {1.0 / 3, 2.0 / 15, -1.0 / 15, -1.0 / 3, -8.0 / 15, -11.0 / 15}},
                        {3, {1.0 / 3, 1.0 / 5, 0.0, -2.0 / 15, -1.0 / 3, -7.0 / 15}}};
  for (const Case& c : cases) {
    state->difficulty = c.d;
    const float speeds[2] = {c.d == 2 ? 4.5f : 5.0f, c.d == 2 ? 5.3f : 6.2f};
    for (int v = 0; v < 6; ++v) {
      const int t = 120 + 20 * v;
      ClearBullets();
      boss().moveTarget = Vector3{0.0f, 300.0f, -130.0f};
      SeedRandom(40 + t);
      CallAt(Stage2BossAttack2, t);
      Replay replay(40 + t);
      if (v == 5) {  // the move comes first at c = 100
        ExpectNear3(replay.MoveTarget(), boss().moveTarget, 1e-3, "move target");
      }
      const float p0 = static_cast<float>(replay.UpTo(30) + 45);
      const auto bullets = BulletsOf(1);
      ASSERT_FALSE(bullets.empty());
      for (std::size_t i = 0; i < bullets.size(); ++i) {
        const Bullet& b = *bullets[i];
        EXPECT_EQ(&MotionBrakeThenTurn, b.motion);
        EXPECT_EQ(p0, b.params[0]) << "d " << c.d << " t " << t;
        EXPECT_NEAR(c.turns[v] * kPiD, b.params[1], 1e-5) << "d " << c.d << " t " << t;
        // Each point is doubled: at 10 units with the first speed, at 20
        // with the second.
        const std::size_t k = i % 2;
        EXPECT_NEAR(10.0f + 10.0f * static_cast<float>(k), Length(b.position - kBossHome), 1e-3f);
        EXPECT_NEAR(speeds[k], Length(b.velocity), 1e-4f);
      }
    }
  }
}

// Ring spheres of stopping bullets in the first half (every 20 frames, or
// 10 on Hard and Lunatic; three draws per bullet), plain jittered spheres
// every 5 frames from 200 to 300, moves every 40 frames of both, and the
// flash at c = 345.
TEST_F(Stage2Cards, Attack4FiresEachVolleyOfTheCycle) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    const int a = 12 + 2 * (d % 2);
    CheckFrames(Stage2BossAttack4, 0, 400, [&](int t) {
      Frame f;
      const int c = t % 400;
      if (c <= 180) {
        if (c % 40 == 0) f.draws += 2;
        if (c % 20 == 0 || (d >= 2 && c % 10 == 0)) f.bullets[3] = RingSphereCount(a, a, d + 6);
      }
      if (c >= 200 && c <= 300) {
        if (c % 40 == 0) f.draws += 2;
        if (c % 5 == 0) f.bullets[0] = RingSphereCount(10, 2 * d + 6, d + 1);
      }
      f.draws += static_cast<std::uint64_t>(3 * (f.bullets[0] + f.bullets[3]));
      if (c == 345) {
        f.sparks = 1;
        f.draws = 2;
      }
      return f;
    });
  }
  EXPECT_EQ(5, state->currentSpellCard);
}

TEST_F(Stage2Cards, Attack4BulletsCountDownToOneStopAndOneRelease) {
  state->difficulty = 2;
  for (int c : {0, 10, 90, 180}) {
    ClearBullets();
    CallAt(Stage2BossAttack4, 400 + c);
    const auto bullets = BulletsOf(3);
    ASSERT_FALSE(bullets.empty()) << c;
    for (const Bullet* b : bullets) {
      EXPECT_EQ(&MotionStopThenRandom, b->motion);
      EXPECT_EQ(static_cast<float>(200 - c), b->params[0]) << c;
      EXPECT_EQ(static_cast<float>(350 - c), b->params[1]) << c;
      EXPECT_EQ(3.0f, b->params[2]);
      const float speed = Length(b->velocity);
      EXPECT_GE(speed, 3.0f - 1e-4f);  // 0.5 d + 2 plus 0 to 4
      EXPECT_LE(speed, 7.0f + 1e-4f);
    }
  }
  ClearBullets();
  CallAt(Stage2BossAttack4, 600);
  for (const Bullet* b : BulletsOf(0)) EXPECT_EQ(&MotionConstant, b->motion);
}

// Spheres laid out about a random point 15 to 55 units from the boss: every
// bullet lies 10 units from that point and flies along f at 1 to 5.
TEST_F(Stage2Cards, Attack5LaysEachSphereAboutARandomPoint) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    const int bullets = RingSphereCount(2 * d + 6, 2 * d + 6, d + 3);
    CheckFrames(Stage2BossAttack5, 0, 80, [&](int t) {
      Frame f;
      if (t % 40 == 0) f.draws += 2;
      if (t % 5 == 0) {
        f.bullets[1] = bullets;
        f.draws += 3 + 3 * static_cast<std::uint64_t>(bullets);
      }
      return f;
    });
    for (int t : {5, 35, 65}) {
      ClearBullets();
      SeedRandom(t + d);
      CallAt(Stage2BossAttack5, t);
      Replay replay(t + d);
      const int rho = replay.UpTo(40) + 15;
      const Vec centre = Of(kBossHome) + replay.Direction(rho);
      const auto got = BulletsOf(1);
      ASSERT_EQ(static_cast<std::size_t>(bullets), got.size());
      for (const Bullet* b : got) {
        const Vec off = Of(b->position) - centre;
        EXPECT_NEAR(10.0, std::sqrt(Dot(off, off)), 1e-3) << "t " << t;
        EXPECT_GE(Length(b->velocity), 1.0f - 1e-4f);
        EXPECT_LE(Length(b->velocity), 5.0f + 1e-4f);
      }
    }
  }
  EXPECT_EQ(6, state->currentSpellCard);
}

// The tilted spokes: every 10 frames on Easy 6 spokes and on Normal 8, three
// bullets each, and on Normal a meridian sphere every 30 frames (one speed
// draw per bullet); the sound alone on Hard and Lunatic.
TEST_F(Stage2Cards, Attack6SpokesComeOnlyOnEasyAndNormal) {
  const int spokes[4] = {6, 8, 0, 0};
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    CheckFrames(Stage2BossAttack6, 0, 180, [&](int t) {
      Frame f;
      if (t % 10 == 0) f.bullets[1] = 3 * spokes[d];
      if (d == 1 && t % 30 == 0) f.bullets[5] = MeridianSphereCount(12, 12);
      f.draws = static_cast<std::uint64_t>(f.bullets[5]);
      return f;
    });
  }
  EXPECT_EQ(3, state->currentSpellCard);
}

TEST_F(Stage2Cards, Attack6HeadsForItsPlaceFromTheFirstLeadInFrame) {
  CallAt(Stage2BossAttack6, -49);
  EXPECT_EQ((Vector3{0, 130, -100}), boss().moveTarget);
  boss().moveTarget = kBossHome;
  for (int t = -48; t < 0; ++t) CallAt(Stage2BossAttack6, t);
  EXPECT_EQ(kBossHome, boss().moveTarget);
  EXPECT_EQ(0, AllLiveBullets());
}

// The tilt offsets follow the player's forward axis: turning the player
// moves bullet (i, r) by r sin(I) times the change of that axis, with I
// sweeping from pi/10 (t mod 90 = 0) through 0 (30) to -pi/6 (80).
TEST_F(Stage2Cards, Attack6TiltFollowsThePlayersFacing) {
  struct Case {
    int t;
    float sinTilt;
  };
  const Case cases[] = {{0, 0.30901699f}, {30, 0.0f}, {60, -0.30901699f}, {170, -0.5f}};
  state->difficulty = 1;
  const float radii[3] = {10.0f, 40.0f, 70.0f};
  for (const Case& c : cases) {
    actors[0].forward = Vector3{0.0f, 0.0f, 1.0f};
    ClearBullets();
    CallAt(Stage2BossAttack6, c.t);
    std::vector<Vector3> before;
    for (const Bullet* b : BulletsOf(1)) before.push_back(b->position);
    actors[0].forward = Vector3{1.0f, 0.0f, 0.0f};
    ClearBullets();
    CallAt(Stage2BossAttack6, c.t);
    const auto after = BulletsOf(1);
    ASSERT_EQ(24u, after.size());
    ASSERT_EQ(24u, before.size());
    for (std::size_t k = 0; k < after.size(); ++k) {
      const float r = radii[k % 3];
      const Vector3 shift = after[k]->position - before[k];
      EXPECT_NEAR(r * c.sinTilt, shift.x, 2e-3f) << "t " << c.t << " bullet " << k;
      EXPECT_NEAR(0.0f, shift.y, 2e-3f) << "t " << c.t << " bullet " << k;
      EXPECT_NEAR(-r * c.sinTilt, shift.z, 2e-3f) << "t " << c.t << " bullet " << k;
      EXPECT_EQ(&MotionBrakeThenTurnAbout, after[k]->motion);
      EXPECT_EQ(25.0f, after[k]->params[0]);
      EXPECT_NEAR(1.5707964f, after[k]->params[1], 1e-6f);
      EXPECT_EQ((Vector3{0, 0, 1}), (Vector3{after[k]->params[2], after[k]->params[3], after[k]->params[4]}));
    }
  }
}

// The freezing card played in the stage: bullets fired at c = 0 and c = 180
// both stand still from c = 200 and move again from c = 350, after the flash.
class Stage2FreezeRun : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    gGlobalScoreBlock = ScoreBlock{};
  }
};

TEST_F(Stage2FreezeRun, StoppedBulletsStandTogetherAndAreReleasedTogether) {
  StageRun run(1, 0, 2);
  // Boss groups of their own, roomy enough for the card's volleys.
  constexpr int kCapacity = 1500;
  std::vector<Bullet> storage(static_cast<std::size_t>(kGroupCount) * kCapacity, Bullet{});
  for (Bullet& b : storage) b.age = b.lifeLimit = kFreedAge;
  for (int g = 0; g < kGroupCount; ++g) {
    run.boss().groupCapacity[g] = kCapacity;
    run.boss().groupBullets[g] = &storage[static_cast<std::size_t>(g) * kCapacity];
  }
  GameState& s = run.state();
  s.section = kSectionBoss;
  s.attackCheckHold = 0;
  s.attackTimeLeft = 39;
  run.boss().role = 4;
  run.boss().life = 200.0f;
  s.sectionFrame = -1;
  struct Watched {
    BulletRef ref;
    Vector3 last;
  };
  std::vector<Watched> watched;
  float motionClock = 0.0f;
  auto bullet = [&](const BulletRef& r) -> Bullet& { return run.actors()[r.actor].groupBullets[r.group][r.index]; };
  for (int c = 0; c <= 380; ++c) {
    run.Frame();
    ASSERT_EQ(c, s.sectionFrame);
    ASSERT_EQ(4, run.boss().role);
    if (c == 0 || c == 180) {
      ASSERT_EQ(3, gLastSpawnedRef.group) << c;
      watched.push_back({gLastSpawnedRef, bullet(gLastSpawnedRef).position});
    }
    AgeAndMoveBullets(s, run.actors(), motionClock);
    ActorUpdate(s, run.stage.sprites, run.actors(), *run.stage.drawList, DrawListing::kWhole, run.stage.camera,
                &run.stage.sounds);
    for (Watched& w : watched) {
      const Bullet& b = bullet(w.ref);
      ASSERT_TRUE(IsBulletLive(b)) << c;
      const bool moved = !(b.position == w.last);
      w.last = b.position;
      if (c >= 202 && c <= 349) {
        EXPECT_FALSE(moved) << "c " << c;
      }
      if ((c > 185 && c < 198) || c >= 355) {
        EXPECT_TRUE(moved) << "c " << c;
      }
    }
  }
  ASSERT_EQ(2u, watched.size());
}

}  // namespace
