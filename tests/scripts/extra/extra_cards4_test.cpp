// The Extra boss's cards 60 and 61: the sphere salvos by cycle frame, and
// the drifting emitters with their markers and the boss's spheres.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/extra/extra_fixture.h"
#include "scripts/stage_routines.h"

namespace {

class ExtraCards4 : public ExtraField {};

// The big salvo: (8, 6, 2) 13 bullets, (24, 10, 6) 61 with jitter, (64, 16,
// 12) 193 with jitter; a speed draw per bullet, two more for each jitter.
constexpr std::uint64_t kBigDraws = 13 + 61 * 3 + 193 * 3;
// The small one: (8, 5, 1) 6, (8, 4, 3) 13 and (16, 6, 5) 31.
constexpr std::uint64_t kSmallDraws = 6 + 13 * 3 + 31 * 3;

TEST_F(ExtraCards4, SalvosByCycleFrame) {
  struct Case {
    int t;
    int g6, g14, g1;
    std::uint64_t draws;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 54},
      {60, 13, 61, 193, kBigDraws},
      {90, 0, 0, 0, 2},
      {120, 13, 61, 193, 1 + kBigDraws},
      {180, 13, 61, 193, 1 + kBigDraws},
      {200, 6, 13, 31, kSmallDraws},
      {205, 0, 0, 0, 0},
      {210, 6, 13, 31, 2 + kSmallDraws},
      {270, 6, 13, 31, 2 + kSmallDraws},
      {310, 6, 13, 31, kSmallDraws},
      {320, 0, 0, 0, 54},
  };
  for (const Case& c : cases) {
    ClearBullets();
    EXPECT_EQ(c.draws, CallAt(ExtraBossAttack15, c.t)) << "t " << c.t;
    EXPECT_EQ(c.g6, LiveBullets(6)) << "t " << c.t;
    EXPECT_EQ(c.g14, LiveBullets(14)) << "t " << c.t;
    EXPECT_EQ(c.g1, LiveBullets(1)) << "t " << c.t;
    EXPECT_EQ(c.g6 + c.g14 + c.g1, AllLiveBullets()) << "t " << c.t;
  }
  EXPECT_EQ(60, state->currentSpellCard);
  CallAt(ExtraBossAttack15, 380);  // c = 60
  for (int i = 2; i <= 19; ++i) EXPECT_EQ(-1, sprites[i].size);
}

TEST_F(ExtraCards4, EmittersDriftAndTheBossFiresSpheres) {
  EXPECT_EQ(54u, CallAt(ExtraBossAttack16, 0));
  EXPECT_EQ(61, state->currentSpellCard);
  EXPECT_EQ(0u, CallAt(ExtraBossAttack16, 30));
  EXPECT_EQ(0, AllLiveBullets());
  // t = 60: four emitters of eight draws each, and their sixteen markers.
  EXPECT_EQ(32u, CallAt(ExtraBossAttack16, 60));
  for (int i = 2; i <= 19; ++i) EXPECT_EQ(-1, sprites[i].size);
  EXPECT_EQ(16, LiveBullets(8));
  EXPECT_EQ(0, LiveBullets(0));
  for (int e = 0; e < 4; ++e) {
    const Vector3 u = work.records[static_cast<std::size_t>(4 * e + 1)];
    const Vector3 v = work.records[static_cast<std::size_t>(4 * e + 2)];
    const Vector3 drift = work.records[static_cast<std::size_t>(4 * e + 3)];
    EXPECT_NEAR(1.0f, Length3(u), 1e-4f);
    EXPECT_NEAR(0.0f, Dot3(u, v), 1e-4f);
    EXPECT_NEAR(2.0f, Length3(drift), 1e-4f);
    EXPECT_GE(drift.z, -1e-4f);
  }
  const Vector3 before = work.records[0];
  ClearBullets();
  EXPECT_EQ(0u, CallAt(ExtraBossAttack16, 61));
  EXPECT_EQ(before + work.records[3], work.records[0]);
  // Markers stand 10 from their emitter.
  const std::vector<const Bullet*> markers = BulletsOf(8);
  ASSERT_EQ(16u, markers.size());
  for (int q = 0; q < 4; ++q)
    EXPECT_NEAR(10.0f, Length3(markers[static_cast<std::size_t>(q)]->position - work.records[0]), 1e-3f);

  struct Case {
    int t;
    int markers;
    int spheres;  // group 0
    std::uint64_t draws;
  };
  const Case cases[] = {
      {75, 16, 0, 0},                           // k = 15: before the spheres begin
      {90, 16, 121, 121},                       // k = 30: (28, 10, 12) at speed 4
      {100, 16, 0, 0},     {210, 0, 121, 121},  // k = 150: spheres without markers
      {240, 0, 0, 0},                           // k = 180
      {260, 16, 0, 32},                         // k = 0: new emitters
      {290, 16, 101, 101},                      // m = 230: (24, 10, 10) at speed 8
      {295, 16, 0, 0},
  };
  for (const Case& c : cases) {
    ClearBullets();
    EXPECT_EQ(c.draws, CallAt(ExtraBossAttack16, c.t)) << "t " << c.t;
    EXPECT_EQ(c.markers, LiveBullets(8)) << "t " << c.t;
    EXPECT_EQ(c.spheres, LiveBullets(0)) << "t " << c.t;
  }
}

}  // namespace
