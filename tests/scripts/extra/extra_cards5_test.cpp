// The Extra boss's last cards: the hidden boss with its emitters and
// curtains, and the great sphere's rhythm by life and time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/lock_on.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/extra/extra_fixture.h"
#include "scripts/stage_routines.h"

namespace {

class ExtraCards5 : public ExtraField {
 public:
  void SetUp() override {
    ExtraField::SetUp();
    gTargetHiddenActors = 0;
  }
  void TearDown() override {
    gTargetHiddenActors = 0;
    ExtraField::TearDown();
  }
};

TEST_F(ExtraCards5, HiddenBossTimeline) {
  actors[0].position = Vector3{30.0f, -40.0f, 140.0f};
  EXPECT_EQ(0u, CallAt(ExtraBossAttack17, 0));
  EXPECT_EQ(62, state->currentSpellCard);
  EXPECT_EQ(1, gTargetHiddenActors);
  sprites[0].size = 5;
  EXPECT_EQ(0u, CallAt(ExtraBossAttack17, 58));
  EXPECT_EQ(0, AllLiveBullets());
  // From t = 60 a small sphere (4, 4, 2) of nine every even clock value.
  EXPECT_EQ(9u, CallAt(ExtraBossAttack17, 60));
  EXPECT_EQ(-1, sprites[0].size);
  EXPECT_EQ(9, LiveBullets(1));
  ClearBullets();
  EXPECT_EQ(0u, CallAt(ExtraBossAttack17, 61));
  EXPECT_EQ(0, AllLiveBullets());
  // The chase: move target on the player, the height field a quarter of the gap.
  CallAt(ExtraBossAttack17, 90);
  EXPECT_EQ(actors[0].position, boss().moveTarget);
  EXPECT_FLOAT_EQ(0.25f * Length3(boss().position - actors[0].position), boss().thrust);
  // The jump: R, then the direction.
  ClearBullets();
  EXPECT_EQ(3u + 9u, CallAt(ExtraBossAttack17, 360));
  const float r = Length3(boss().position);
  EXPECT_GE(r, 20.0f - 1e-3f);
  EXPECT_LE(r, 120.0f + 1e-3f);
  EXPECT_EQ(boss().position, boss().moveTarget);
  // Emitter 0 at its corner, moved once, and its sphere beside the boss's.
  ClearBullets();
  EXPECT_EQ(1u + 9u + 9u, CallAt(ExtraBossAttack17, 400));
  const Vector3 corner{150.0f, 150.0f, 175.0f};
  const Vector3 step = (actors[0].position - corner) * 0.025f;
  EXPECT_NEAR(0.0f, Length3(work.records[0] - (corner + step)), 1e-3f);
  EXPECT_EQ(18, LiveBullets(1));
  ClearBullets();
  EXPECT_EQ(1u, CallAt(ExtraBossAttack17, 445));  // re-aim; odd: no spheres
  EXPECT_EQ(0, AllLiveBullets());
  // After 870 the boss fires nothing of its own.
  ClearBullets();
  CallAt(ExtraBossAttack17, 870);
  EXPECT_EQ((Vector3{0, 0, 0}), boss().moveTarget);
  EXPECT_EQ(0, AllLiveBullets());
  EXPECT_EQ(0u, CallAt(ExtraBossAttack17, 900));
  EXPECT_EQ(0, AllLiveBullets());
}

TEST_F(ExtraCards5, HiddenBossCurtainsAndItsOwnEnd) {
  struct Case {
    int t;
    int group;
    int bullets;
  };
  const Case cases[] = {{960, 0, 416}, {1110, 1, 832}, {1410, 3, 416}, {1560, 3, 416}, {2250, 0, 416}};
  for (const Case& c : cases) {
    ClearBullets();
    EXPECT_EQ(0u, CallAt(ExtraBossAttack17, c.t)) << c.t;
    EXPECT_EQ(c.bullets, LiveBullets(c.group)) << c.t;
    EXPECT_EQ(c.bullets, AllLiveBullets()) << c.t;
    for (const Bullet* b : BulletsOf(c.group)) {
      EXPECT_LT(Dot3(b->velocity, b->position), 0.0f);  // inward
      if (c.group == 3) {
        EXPECT_FLOAT_EQ(c.t == 1410 ? kPi / 4.0f : -kPi / 4.0f, b->params[0]);
      }
    }
  }
  // Curtain C is 1232 bullets: give group 2 the room.
  std::vector<Bullet> room(1400, Bullet{});
  for (Bullet& b : room) b.age = b.lifeLimit = kFreedAge;
  boss().groupCapacity[2] = 1400;
  boss().groupBullets[2] = room.data();
  CallAt(ExtraBossAttack17, 1260);
  int live = 0;
  for (const Bullet& b : room) {
    if (!IsBulletLive(b)) continue;
    ++live;
    // Along a diagonal of the arena.
    EXPECT_NEAR(3.0f, Length3(b.velocity), 1e-3f);
    EXPECT_NEAR(std::fabs(b.velocity.x), std::fabs(b.velocity.y), 1e-3f);
    EXPECT_NEAR(std::fabs(b.velocity.x), std::fabs(b.velocity.z), 1e-3f);
  }
  EXPECT_EQ(1232, live);
  boss().groupCapacity[2] = kStage3GroupCapacity;
  boss().groupBullets[2] = &storage[2 * kStage3GroupCapacity];

  boss().life = 500.0f;
  CallAt(ExtraBossAttack17, 2517);
  EXPECT_FLOAT_EQ(500.0f, boss().life);
  CallAt(ExtraBossAttack17, 2518);
  EXPECT_FLOAT_EQ(0.0f, boss().life);
}

// The frames at which the great sphere fires in t = 0 .. last.
std::vector<int> SphereFrames(ExtraCards5& f, int last) {
  std::vector<int> out;
  for (int t = 0; t <= last; ++t) {
    f.ClearBullets();
    const std::uint64_t draws = f.CallAt(ExtraBossAttack18, t);
    const int n = f.LiveBullets(11);
    if (n > 0) {
      EXPECT_EQ(702, n) << t;
      EXPECT_EQ(707u, draws) << t;  // u, v, the centre, then 702 speeds
      out.push_back(t);
    }
  }
  return out;
}

TEST_F(ExtraCards5, GreatSphereRhythmFollowsLifeAndTime) {
  state->bossAttackLife[17] = 700;
  state->attackTimeLeft = 100;
  boss().life = 1200.0f;
  EXPECT_EQ((std::vector<int>{148, 337}), SphereFrames(*this, 400));
  EXPECT_EQ(63, state->currentSpellCard);
  boss().life = 700.0f;
  EXPECT_EQ((std::vector<int>{69, 179, 289, 399}), SphereFrames(*this, 400));
  // r below 20: the counter starts at 100, so at once, then every 20.
  boss().life = 100.0f;
  EXPECT_EQ((std::vector<int>{60, 80, 100, 120}), SphereFrames(*this, 120));
  boss().life = 1200.0f;
  state->attackTimeLeft = 29;
  EXPECT_EQ((std::vector<int>{60, 80, 100, 120}), SphereFrames(*this, 120));
  // A zero reference life counts as the weakest boss, never a division by 0.
  state->attackTimeLeft = 100;
  state->bossAttackLife[17] = 0;
  EXPECT_EQ((std::vector<int>{60, 80, 100}), SphereFrames(*this, 100));
}

}  // namespace
