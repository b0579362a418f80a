#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/direction_helpers.h"
#include "objects/bullet_motions.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage5/stage5_fixture.h"
#include "scripts/stage5/stage5_timestop.h"
#include "scripts/stage_routines.h"

namespace {

constexpr float kPiF = 3.14159265358979f;

using Stage5Cards = Stage5Field;

float Speed(const Bullet& b) { return Length3(b.velocity); }

// The draws of Stage5BossAttack4 per cycle frame, from its steps: the
// charge-up (three per sprite), the burst (three per bullet with jitter),
// the moves of the stop, the closing spheres (cone, two offsets, one per
// bullet) and the far spheres (the same).
int Card4Draws(int d, int c) {
  int draws = 0;
  if (c == 0) draws += 15 * 3;
  if (c == 130) draws += SphereDraws(2 * RingSphereCount(2 * d + 10, 2 * d + 10, d + 5), 5.0f);
  if (c == 150 || c == 239) draws += 2;
  if (c >= 150 && c % 10 == 0) draws += 4 + RingSphereCount(2 * d + 4, 2 * d + 4, 2);
  if (c >= 150 && c % 10 == 5) draws += 4 + RingSphereCount(4 * d + 14, 2 * d + 10, 2 * d + 4);
  return draws;
}

TEST_F(Stage5Cards, Card4DrawsAndStopsPerCycleFrame) {
  for (int d : {0, 1}) {
    state->difficulty = d;
    state->freeze = 0;
    EachFrame(Stage5BossAttack4, 240, 479, [&](int t, std::uint64_t draws) {
      const int c = t % 240;
      ASSERT_EQ(static_cast<std::uint64_t>(Card4Draws(d, c)), draws) << "d " << d << " c " << c;
      EXPECT_EQ(c >= 150 && c < 239 ? 1 : 0, state->freeze) << "c " << c;
      int group3 = 0, group0 = 0;
      if (c == 130) group3 = 2 * RingSphereCount(2 * d + 10, 2 * d + 10, d + 5);
      if (c >= 150 && c % 10 == 0) group0 = RingSphereCount(2 * d + 4, 2 * d + 4, 2);
      if (c >= 150 && c % 10 == 5) group0 = RingSphereCount(4 * d + 14, 2 * d + 10, 2 * d + 4);
      EXPECT_EQ(group3, LiveBullets(3)) << "c " << c;
      EXPECT_EQ(group0, LiveBullets(0)) << "c " << c;
    });
  }
}

TEST_F(Stage5Cards, ChargeUpPlacesSpritesFiveToNineteenAndTheBurstSwitchesThemOff) {
  state->difficulty = 1;
  for (int i = 0; i < kEffectSpriteCount; ++i) sprites[i].size = -1;
  state->currentSpellCard = -1;
  CallAt(Stage5BossAttack4, 0);
  EXPECT_EQ(34, state->currentSpellCard);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(-1, sprites[i].size);
  for (int i = 5; i <= 19; ++i) {
    EXPECT_GE(sprites[i].size, 10) << i;
    EXPECT_LE(sprites[i].size, 30) << i;
    EXPECT_NEAR(300.0f, Length3(sprites[i].position - boss().position), 0.05f) << i;
  }
  CallAt(Stage5BossAttack4, 130);
  for (int i = 5; i <= 19; ++i) EXPECT_EQ(-1, sprites[i].size) << i;
  // Easy's second-bar card has no burst: the sprites stay.
  state->difficulty = 0;
  CallAt(Stage5BossAttack6, 240);
  ClearBullets();
  CallAt(Stage5BossAttack6, 370);
  EXPECT_EQ(0, AllLiveBullets());
  for (int i = 5; i <= 19; ++i) EXPECT_GE(sprites[i].size, 10) << i;
  state->difficulty = 1;
  CallAt(Stage5BossAttack6, 370);
  EXPECT_EQ(4 * RingSphereCount(10, 10, 6), LiveBullets(3));
  for (int i = 5; i <= 19; ++i) EXPECT_EQ(-1, sprites[i].size) << i;
  const std::vector<const Bullet*> burst = BulletsOf(3);
  EXPECT_NEAR(5.0f, Speed(*burst.front()), 1e-4f);
  EXPECT_NEAR(5.0f + 4.8f, Speed(*burst.back()), 1e-4f);
}

// Without the random turn the closing sphere sits on the line from the boss
// to the player, 30 h short of the player, and every bullet heads for the
// player's position; the three turned copies carry the double turn.
TEST_F(Stage5Cards, ClosingSpheresFallOnThePlayerAndTurnedCopiesPart) {
  state->difficulty = 2;
  boss().position = Vector3{0, 0, -130};
  actors[0].position = Vector3{0, 0, 150};
  actors[0].forward = Vector3{0, 0, -1};
  CallAt(Stage5BossAttack5, 150);  // h = 2
  const int one = RingSphereCount(4, 4, 2);
  const std::vector<const Bullet*> got = BulletsOf(0);
  ASSERT_EQ(4 * one, static_cast<int>(got.size()));
  for (std::size_t i = 0; i < got.size(); ++i) {
    const Bullet& b = *got[i];
    EXPECT_NEAR(150.0f, Length3(b.position - Vector3{0, 0, 90}), 1e-2f) << i;
    if (i < static_cast<std::size_t>(one)) {
      const Vector3 toPlayer = Normalize3(actors[0].position - b.position);
      EXPECT_NEAR(1.0f, Dot3(toPlayer, Normalize3(b.velocity)), 1e-4f) << i;
      EXPECT_NEAR(5.0f, Speed(b), 1e-4f);
      EXPECT_EQ(&MotionConstant, b.motion);
    } else {
      const int k = 2 * ((static_cast<int>(i) - one) / one);
      EXPECT_EQ(&MotionDoubleTurnOnce, b.motion);
      EXPECT_NEAR(kPiF / 12.0f, b.params[0], 1e-6f);
      EXPECT_NEAR(k * kPiF / 3.0f, b.params[1], 1e-5f) << i;
      EXPECT_EQ(1.0f, b.params[2]);
      EXPECT_NEAR(0.4f * 2 + 3.5f, Speed(b), 1e-4f);
    }
  }
  // Lunatic: a = 6, per ring 6, rings 3.
  state->difficulty = 3;
  ClearBullets();
  CallAt(Stage5BossAttack5, 160);
  EXPECT_EQ(4 * RingSphereCount(6, 6, 3), LiveBullets(0));
}

// The random turn draws the cone (two), then the longitude offset, then the
// latitude offset, then one speed per bullet: the same sphere rebuilt from
// draws made in that order lands on the same positions.
TEST_F(Stage5Cards, ClosingSphereRandomTurnDrawsConeThenLongitudeThenLatitude) {
  state->difficulty = 1;
  boss().position = Vector3{10, -20, -130};
  actors[0].position = Vector3{30, 40, 150};
  SeedRandom(4242);
  CallAt(Stage5BossAttack4, 160);  // h = 2
  std::vector<Vector3> made;
  for (const Bullet* b : BulletsOf(0)) made.push_back(b->position);
  ASSERT_EQ(RingSphereCount(6, 6, 2), static_cast<int>(made.size()));

  ClearBullets();
  SeedRandom(4242);
  const Vector3 d = actors[0].position - boss().position;
  const Vector3 q = RandomDirectionInCone(d - Normalize3(d) * 60.0f, 0.0f, kPiF / 6.0f);
  const float longitude = static_cast<float>(RandomUpTo(100) - 50) * kPiF / 600.0f;
  const float latitude = static_cast<float>(RandomUpTo(100) - 50) * kPiF / 600.0f;
  const Vector3 f = actors[0].forward;
  stage5::SpawnRing(a(), stage5::Ring{.a = 6,
                                      .perRing = 6,
                                      .rings = 2,
                                      .latitudeOffset = latitude,
                                      .longitudeOffset = longitude,
                                      .group = 0,
                                      .offset = q,
                                      .distance = 150.0f,
                                      .axes = AxisRows{{f, Cross3(f, actors[0].up), f}},
                                      .vector = actors[0].position - (boss().position + q),
                                      .velocityMode = 5,
                                      .baseSpeed = 6.0f,
                                      .lifetime = 100.0f});
  dirty = true;
  const std::vector<const Bullet*> rebuilt = BulletsOf(0);
  ASSERT_EQ(made.size(), rebuilt.size());
  for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i], rebuilt[i]->position) << i;
}

// The offset spheres of c mod 10 = 5: the first about 0.2 D - 30 h unit(D),
// each turned copy 30 N further along its own centre line.
TEST_F(Stage5Cards, OffsetSphereCopiesJumpAlongTheirCentreLine) {
  state->difficulty = 1;
  boss().position = Vector3{0, 0, -130};
  actors[0].position = Vector3{0, 0, 150};
  const std::uint64_t draws = CallAt(Stage5BossAttack5, 155);  // h = 2, N = 16
  const int one = RingSphereCount(2, 2, 1);
  EXPECT_EQ(static_cast<std::uint64_t>(4 * one), draws);
  const std::vector<const Bullet*> got = BulletsOf(0);
  ASSERT_EQ(4 * one, static_cast<int>(got.size()));
  // Centres along z from the boss: 56 - 60 = -4, then -4 + 480 = 476
  // (away from its own direction), then 476 - 480 = -4, then 476.
  const float centres[4] = {-4.0f, 476.0f, -4.0f, 476.0f};
  for (int s = 0; s < 4; ++s) {
    for (int i = 0; i < one; ++i) {
      const Bullet& b = *got[static_cast<std::size_t>(s * one + i)];
      EXPECT_NEAR(100.0f, Length3(b.position - Vector3{0, 0, -130 + centres[s]}), 1e-2f) << "s " << s;
    }
  }
}

TEST_F(Stage5Cards, ConversionTurnsALiveBulletIntoAModelBulletOnAZeroDraw) {
  int converted = 0;
  for (std::uint32_t seed = 1; seed <= 24; ++seed) {
    ClearBullets();
    Bullet& src = boss().groupBullets[0][7];
    src = Bullet{};
    src.age = 12.0f;
    src.lifeLimit = 10000.0f;
    src.position = Vector3{1, 2, 3};
    dirty = true;
    SeedRandom(seed);
    const bool hit = RandomUpTo(3) == 0;
    SeedRandom(seed);
    const std::uint64_t before = RandomDrawCount();
    stage5::ConvertBullet(a(), 0, 1, 7, 6.0f);
    EXPECT_EQ(hit ? 3u : 1u, RandomDrawCount() - before);
    const Bullet& dst = boss().groupBullets[1][7];
    if (!hit) {
      EXPECT_TRUE(IsBulletLive(src));
      EXPECT_FALSE(IsBulletLive(dst));
      continue;
    }
    ++converted;
    EXPECT_FALSE(IsBulletLive(src));
    EXPECT_EQ(kFreedAge, src.lifeLimit);
    EXPECT_EQ(0.0f, dst.age);
    EXPECT_EQ(10000.0f, dst.lifeLimit);
    EXPECT_EQ((Vector3{1, 2, 3}), dst.position);
    EXPECT_NEAR(6.0f, Speed(dst), 1e-4f);
    EXPECT_NEAR(1.0f, Dot3(dst.forward, Normalize3(dst.velocity)), 1e-5f);
    EXPECT_NEAR(0.0f, Dot3(dst.forward, dst.up), 1e-4f);
    EXPECT_EQ(&MotionConstant, dst.motion);
    EXPECT_EQ((Vector3{0, 0, 0}), dst.step);
    EXPECT_EQ(0, dst.tag);
  }
  EXPECT_GT(converted, 0);
  // A freed source draws nothing; an index past either group does nothing.
  ClearBullets();
  std::uint64_t before = RandomDrawCount();
  stage5::ConvertBullet(a(), 0, 1, 7, 6.0f);
  EXPECT_EQ(before, RandomDrawCount());
  boss().groupBullets[0][3].age = 0.0f;
  dirty = true;
  boss().groupCapacity[5] = 2;
  before = RandomDrawCount();
  stage5::ConvertBullet(a(), 0, 5, 3, 6.0f);
  EXPECT_EQ(before, RandomDrawCount());
  EXPECT_TRUE(IsBulletLive(boss().groupBullets[0][3]));
}

// The converted bullet stands where its source stood: a source without a
// direction gives one without; a source with one clears what the target
// record last held.
TEST_F(Stage5Cards, ConversionCarriesTheSourcesNoDirectionMarker) {
  for (const std::uint8_t marker : {std::uint8_t{1}, std::uint8_t{0}}) {
    SCOPED_TRACE(static_cast<int>(marker));
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
      ClearBullets();
      Bullet& src = boss().groupBullets[0][7];
      src.age = 12.0f;
      src.lifeLimit = 10000.0f;
      src.directionless = marker;
      Bullet& dst = boss().groupBullets[1][7];
      dst.directionless = 1 - marker;
      dirty = true;
      SeedRandom(seed);
      stage5::ConvertBullet(a(), 0, 1, 7, 6.0f);
      if (!IsBulletLive(dst)) continue;
      EXPECT_EQ(marker, dst.directionless);
      break;
    }
    EXPECT_TRUE(IsBulletLive(boss().groupBullets[1][7]));
  }
}

TEST_F(Stage5Cards, ConversionFramesDrawOncePerLiveSourceBullet) {
  state->difficulty = 1;
  // An empty group 0 draws nothing on a conversion frame.
  EXPECT_EQ(0u, CallAt(Stage5BossAttack6, 205));
  // Five live bullets: five draws plus two per converted one.
  for (int i : {0, 10, 20, 30, 1023}) boss().groupBullets[0][i].age = 1.0f;
  dirty = true;
  const std::uint64_t draws = CallAt(Stage5BossAttack6, 210);
  const int left = LiveBullets(0);
  const int made = LiveBullets(1);
  EXPECT_EQ(5, left + made);
  EXPECT_EQ(static_cast<std::uint64_t>(5 + 2 * made), draws);
  // Not a conversion frame.
  EXPECT_EQ(0u, CallAt(Stage5BossAttack6, 201));
  EXPECT_EQ(0u, CallAt(Stage5BossAttack6, 239) - 2);
}

// The second form of the second bar: bursts of fire at c = 135, the
// interleaved conversions and 2d + 4 small bursts made before the release.
TEST_F(Stage5Cards, Card7FireBurstsAndTheReleaseBursts) {
  for (int d : {2, 3}) {
    state->difficulty = d;
    ClearBullets();
    CallAt(Stage5BossAttack7, 135);
    EXPECT_EQ(4 * RingSphereCount(2 * d + 2, 2 * d + 2, d + 1), LiveBullets(8));
    const std::vector<const Bullet*> fire = BulletsOf(8);
    EXPECT_NEAR(0.8f * d + 3.5f, Speed(*fire.front()), 1e-4f);
    EXPECT_NEAR(0.8f * d + 9.5f, Speed(*fire.back()), 1e-4f);
    ClearBullets();
    state->freeze = 1;
    const std::uint64_t draws = CallAt(Stage5BossAttack7, 239);
    const int bursts = 2 * d + 4;
    const int one = RingSphereCount(6, 6, 2);
    EXPECT_EQ(bursts * one, LiveBullets(8));
    EXPECT_EQ(static_cast<std::uint64_t>(bursts * (2 + SphereDraws(one, 10.0f)) + 2), draws);
    EXPECT_EQ(0, state->freeze);
  }
  // The interleaved conversion: index by index group 0 then group 8.
  state->difficulty = 2;
  ClearBullets();
  boss().groupBullets[0][4].age = 1.0f;
  boss().groupBullets[8][4].age = 1.0f;
  boss().groupBullets[8][9].age = 1.0f;
  dirty = true;
  SeedRandom(5);
  const std::uint64_t draws = CallAt(Stage5BossAttack7, 205);
  const int made = LiveBullets(1) + LiveBullets(2);
  EXPECT_EQ(3, LiveBullets(0) + LiveBullets(8) + made);
  EXPECT_EQ(static_cast<std::uint64_t>(3 + 2 * made), draws);
}

TEST_F(Stage5Cards, ShortCardsSalvoStopAndConvertOnTheirFrames) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    state->freeze = 0;
    EachFrame(Stage5BossAttack8, 140, 279, [&](int t, std::uint64_t draws) {
      const int c = t % 140;
      int want = 0;
      if (c == 0) {
        want = 5 * RingSphereCount(2 * d + 18, 2 * d + 6, 2);
        EXPECT_EQ(want, LiveBullets(0));
        const std::vector<const Bullet*> b = BulletsOf(0);
        EXPECT_NEAR(0.4f * d + 3.0f, Speed(*b.front()), 1e-4f);
        EXPECT_NEAR(0.4f * d + 5.0f, Speed(*b.back()), 1e-4f);
      }
      if (c == 15) {
        want = 5 * RingSphereCount(2 * d + 36, 2 * d + 10, 2);
        EXPECT_EQ(want, LiveBullets(2));
      }
      if (c == 30) want += 2;
      ASSERT_EQ(static_cast<std::uint64_t>(want), draws) << "d " << d << " c " << c;
      EXPECT_EQ(c >= 30 && c < 70 ? 1 : 0, state->freeze) << "c " << c;
    });
  }
  // Lunatic's second form: six turning spheres, a = 12, per ring 14, 7 rings.
  state->difficulty = 3;
  for (int c = 0; c <= 11; ++c) {
    ClearBullets();
    CallAt(Stage5BossAttack9, c);
    EXPECT_EQ(c % 2 == 0 ? RingSphereCount(12, 14, 7) : 0, LiveBullets(0)) << "c " << c;
  }
}

// At c = 70 the salvo is converted once more and then released.
TEST_F(Stage5Cards, TheLastStopFrameConvertsThenReleases) {
  state->difficulty = 1;
  state->freeze = 1;
  for (int i = 0; i < 40; ++i) boss().groupBullets[0][i].age = 1.0f;
  dirty = true;
  const std::uint64_t draws = CallAt(Stage5BossAttack8, 70);
  EXPECT_EQ(0, state->freeze);
  const int made = LiveBullets(1);
  EXPECT_GT(made, 0);
  EXPECT_EQ(static_cast<std::uint64_t>(40 + 2 * made), draws);
  for (const Bullet* b : BulletsOf(1)) EXPECT_NEAR(6.0f, Speed(*b), 1e-4f);
}

// The c = 15 salvo of the last form: one set about the boss's own axes and
// three tilted by pi/6 around it, 2pi/3 apart, turning by pi/6 per cycle.
TEST_F(Stage5Cards, Card9TiltedSetsTurnFromCycleToCycle) {
  state->difficulty = 2;
  boss().forward = Vector3{0, 0, 1};
  boss().up = Vector3{0, 1, 0};
  const int one = RingSphereCount(12, 12, 2);
  auto poles = [&](int t) {
    ClearBullets();
    CallAt(Stage5BossAttack9, t);
    const std::vector<const Bullet*> b = BulletsOf(2);
    EXPECT_EQ(20 * one, static_cast<int>(b.size()));
    std::vector<Vector3> out;
    for (int set = 0; set < 4; ++set) {
      // The north pole is the last bullet of a sphere; the first sphere of a set.
      out.push_back(Normalize3(b[static_cast<std::size_t>(set * 5 * one + one - 1)]->position - boss().position));
    }
    return out;
  };
  const std::vector<Vector3> first = poles(15);
  const std::vector<Vector3> second = poles(155);
  for (const auto* cycle : {&first, &second}) {
    EXPECT_NEAR(1.0f, (*cycle)[0].z, 1e-5f);
    for (int s = 1; s <= 3; ++s) EXPECT_NEAR(std::cos(kPiF / 6.0f), (*cycle)[s].z, 1e-4f) << s;
    for (int s = 1; s <= 3; ++s) {
      const Vector3 a = (*cycle)[s];
      const Vector3 b = (*cycle)[s % 3 + 1];
      const float apart = std::atan2(Dot3(Cross3(Vector3{a.x, a.y, 0}, Vector3{b.x, b.y, 0}), Vector3{0, 0, 1}),
                                     Dot3(Vector3{a.x, a.y, 0}, Vector3{b.x, b.y, 0}));
      EXPECT_NEAR(2.0f * kPiF / 3.0f, std::fabs(apart), 1e-3f) << s;
    }
  }
  const Vector3 a{first[1].x, first[1].y, 0};
  const Vector3 b{second[1].x, second[1].y, 0};
  EXPECT_NEAR(kPiF / 6.0f, std::acos(Dot3(Normalize3(a), Normalize3(b))), 1e-3f);
}

TEST_F(Stage5Cards, CardsDeclareAtZeroAndWaitThroughTheLeadIn) {
  struct Card {
    StageRoutine r;
    int id;
  };
  for (const Card& k : {Card{Stage5BossAttack4, 34}, Card{Stage5BossAttack5, 37}, Card{Stage5BossAttack6, 35},
                        Card{Stage5BossAttack7, 38}, Card{Stage5BossAttack8, 36}, Card{Stage5BossAttack9, 39}}) {
    state->currentSpellCard = -1;
    for (int t = -49; t < 0; ++t) EXPECT_EQ(0u, CallAt(k.r, t));
    EXPECT_EQ(0, AllLiveBullets());
    EXPECT_EQ(-1, state->currentSpellCard);
    CallAt(k.r, 0);
    EXPECT_EQ(k.id, state->currentSpellCard);
    ClearBullets();
    state->freeze = 0;
  }
}

}  // namespace
