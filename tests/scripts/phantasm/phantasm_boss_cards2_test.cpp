// What the Phantasm boss's light-bubble, wall-emitter and turning-ring cards
// spawn, keep and change, frame by frame, and the darkness of the light card
// as the frame's scenery draws it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/direction_helpers.h"
#include "core/save_records.h"
#include "objects/model_visibility.h"
#include "platform/kit_call_log.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "render/drawlist_drawing.h"
#include "render/render_scene_fixture.h"
#include "render/world_scenery.h"
#include "scripts/phantasm/phantasm_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using Frame = Stage6Field::Frame;

constexpr double kPiD = 3.14159265358979323846;
constexpr int kOriginGroup = 17;
constexpr int kBallGroup = 34;
constexpr int kEmitterGroup = 26;
constexpr int kRingGroup = 15;
constexpr int kMarkerGroup = 39;

float Length(Vector3 v) { return std::sqrt(LengthSquared3(v)); }
float Degrees(Vector3 a, Vector3 b) { return static_cast<float>(AngleBetween(a, b) * 180.0 / kPiD); }

class PhantasmBossCards2 : public PhantasmField {
 public:
  // Writes record `index` of the boss's group as a live bullet.
  Bullet& Put(int group, int index, Vector3 position, float age) {
    Bullet& b = boss().groupBullets[group][index];
    b = Bullet{};
    b.position = position;
    b.age = age;
    b.lifeLimit = 1000.0f;
    dirty = true;
    return b;
  }
  Vector3& Work(int i) { return work.records[static_cast<std::size_t>(i)]; }
};

// ------------------------------------------------------------ light bubbles

// The light points as the card lays them: 75 from (0, 0, 100), a third of a
// turn apart.
Vector3 LightPoint(int k) {
  const double a = 2.0 * kPiD * k / 3.0;
  return Vector3{static_cast<float>(75.0 * std::cos(a)), static_cast<float>(75.0 * std::sin(a)), 100.0f};
}

TEST_F(PhantasmBossCards2, LightCardVolleysAndBubblesComeOnTheirFrames) {
  CheckFrames(PhantasmBossAttack12, 0, 500, [](int t) {
    Frame f;
    const bool ring = t % 24 == 0 && t > 80;
    const bool origin = t == 40;  // the player stays in play: given once
    const int phase = (t - 120) % 360;
    const bool light = t >= 120 && phase % 120 == 0;
    if (ring) f.bullets[23] = RingSphereCount(24, 10, 7);
    if (origin) f.bullets[kOriginGroup] = 3 * RingSphereCount(8, 6, 7);
    if (light) f.bullets[14 + phase / 120] = 5 * RingSphereCount(5, 5, 4);
    f.draws = (t % 120 == 0 ? 2u : 0u) + (ring ? SphereDraws(71, 4.0f) : 0) + (origin ? SphereDraws(132, 0.0f) : 0) +
              (light ? SphereDraws(110, 0.0f) : 0);
    return f;
  });
  EXPECT_EQ(73, state->currentSpellCard);
}

TEST_F(PhantasmBossCards2, OriginBubbleComesBackAfterEveryMissOnceThePlayerIsInPlay) {
  struct Case {
    int t;
    int playerState;
    int bubbles;  // spheres of the origin bubble spawned this frame
  };
  const Case cases[] = {{0, 0, 0}, {39, 0, 0}, {40, 0, 3}, {41, 0, 0}, {50, 1, 0}, {51, 1, 0}, {52, 0, 3}, {53, 0, 0}};
  for (const Case& c : cases) {
    ClearBullets();
    actors[0].role = static_cast<std::int16_t>(c.playerState);
    CallAt(PhantasmBossAttack12, c.t);
    EXPECT_EQ(c.bubbles * 44, LiveBullets(kOriginGroup)) << "t " << c.t;
    EXPECT_EQ(c.playerState == 0 && c.t >= 40 ? 1.0f : 0.0f, Work(9).x) << "t " << c.t;
  }
}

TEST_F(PhantasmBossCards2, OriginBubbleExpandsAndTurnsAtAge30) {
  CallAt(PhantasmBossAttack12, 40);
  const std::vector<const Bullet*> bubble = BulletsOf(kOriginGroup);
  ASSERT_EQ(132u, bubble.size());
  const float turns[3] = {static_cast<float>(kPiD / 6.0), static_cast<float>(5.0 * kPiD / 6.0),
                          static_cast<float>(3.0 * kPiD / 2.0)};
  for (std::size_t i = 0; i < bubble.size(); ++i) {
    const Bullet& b = *bubble[i];
    EXPECT_NEAR(10.0f, Length(b.position), 1e-3f);  // centred on the origin
    EXPECT_NEAR(4.0f, Length(b.velocity), 1e-4f);
    EXPECT_LT(Degrees(b.position, b.velocity), 0.1f);
    EXPECT_EQ(210.0f, b.lifeLimit);
    EXPECT_EQ(30.0f, b.params[0]);
    EXPECT_NEAR(turns[i / 44], b.params[1], 1e-6f);
    EXPECT_EQ(90.0f, b.params[2]);
  }
}

// The player is lit when strictly nearer to a bubble's centre than the
// bubble's first record with an age above 0.
TEST_F(PhantasmBossCards2, LightTestMeasuresEachBubbleByItsFirstLiveRecord) {
  const Vector3 q1 = LightPoint(1);
  struct Case {
    const char* what;
    int group;
    Vector3 centre;
    float firstAge;  // record 0's age; record 1 lies further out with age 5
    float radius;    // record 0's distance from the centre
    float player;    // the player's distance from the centre, along x
    float lit;
  };
  const Case cases[] = {
      {"inside the origin bubble", kOriginGroup, {0, 0, 0}, 5.0f, 40.0f, 39.0f, 1.0f},
      {"on its surface", kOriginGroup, {0, 0, 0}, 5.0f, 40.0f, 40.0f, 0.0f},
      {"outside it", kOriginGroup, {0, 0, 0}, 5.0f, 40.0f, 41.0f, 0.0f},
      {"record 0 just spawned: record 1 measures", kOriginGroup, {0, 0, 0}, 0.0f, 40.0f, 41.0f, 1.0f},
      {"inside the Q1 bubble", 15, q1, 5.0f, 30.0f, 29.0f, 1.0f},
      {"on the Q1 bubble's surface", 15, q1, 5.0f, 30.0f, 30.0f, 0.0f},
  };
  for (const Case& c : cases) {
    ClearBullets();
    Work(9).x = 1.0f;  // no origin bubble of the card's own
    Put(c.group, 0, c.centre + Vector3{0.0f, c.radius, 0.0f}, c.firstAge);
    Put(c.group, 1, c.centre + Vector3{0.0f, 60.0f, 0.0f}, 5.0f);
    actors[0].position = c.centre + Vector3{c.player, 0.0f, 0.0f};
    CallAt(PhantasmBossAttack12, 61);
    EXPECT_EQ(c.lit, boss().params[0]) << c.what;
  }
  // No live record anywhere: dark wherever the player stands.
  ClearBullets();
  actors[0].position = Vector3{0.0f, 0.0f, 0.0f};
  CallAt(PhantasmBossAttack12, 61);
  EXPECT_EQ(0.0f, boss().params[0]);
}

TEST_F(PhantasmBossCards2, DarknessClosesTheDomeFromFrame60AndTheLightOpensIt) {
  LoadStandInScenery();
  SetDecorOpacity(*state, kNightDomeDecor, 0.5f);
  Work(9).x = 1.0f;
  actors[0].position = Vector3{0.0f, 0.0f, 0.0f};
  for (int t = 0; t < 60; ++t) CallAt(PhantasmBossAttack12, t);  // dark, but nothing changes yet
  ClearBullets();                                                // the origin bubble of frame 40 is not wanted here
  EXPECT_FLOAT_EQ(0.5f, DecorOpacity(*state, kNightDomeDecor));
  CallAt(PhantasmBossAttack12, 60);
  EXPECT_FLOAT_EQ(0.6f, DecorOpacity(*state, kNightDomeDecor));
  for (int t = 61; t < 65; ++t) CallAt(PhantasmBossAttack12, t);
  EXPECT_FLOAT_EQ(1.0f, DecorOpacity(*state, kNightDomeDecor));
  EXPECT_EQ((std::vector<int>{0, 0, 0}),
            (std::vector<int>{state->spellBackground[0], state->spellBackground[1], state->spellBackground[2]}));
  // Into the light: one frame clears a tenth and warms the background.
  Put(kOriginGroup, 0, Vector3{0.0f, 50.0f, 0.0f}, 5.0f);
  CallAt(PhantasmBossAttack12, 65);
  EXPECT_EQ(1.0f, boss().params[0]);
  EXPECT_FLOAT_EQ(0.9f, DecorOpacity(*state, kNightDomeDecor));
  EXPECT_EQ((std::vector<int>{25, 18, 12}),
            (std::vector<int>{state->spellBackground[0], state->spellBackground[1], state->spellBackground[2]}));
  for (int t = 66; t < 80; ++t) CallAt(PhantasmBossAttack12, t);
  EXPECT_FLOAT_EQ(0.0f, DecorOpacity(*state, kNightDomeDecor));
  EXPECT_EQ((std::vector<int>{254, 182, 123}),
            (std::vector<int>{state->spellBackground[0], state->spellBackground[1], state->spellBackground[2]}));
}

TEST_F(PhantasmBossCards2, DomeOfAModelThatFailedToLoadStaysWithinItsRange) {
  // No scenery loaded: the dome counts as opacity 0 and the dark closes it
  // in ten steps; the background never leaves 0..254.
  Work(9).x = 1.0f;
  actors[0].position = Vector3{0.0f, 0.0f, 0.0f};
  for (int t = 60; t < 75; ++t) {
    CallAt(PhantasmBossAttack12, t);
    const float o = DecorOpacity(*state, kNightDomeDecor);
    EXPECT_GE(o, 0.0f);
    EXPECT_LE(o, 1.0f);
    EXPECT_GE(state->spellBackground[0], 0);
    EXPECT_LE(state->spellBackground[0], 254);
  }
  EXPECT_FLOAT_EQ(1.0f, DecorOpacity(*state, kNightDomeDecor));
  EXPECT_EQ(0, state->spellBackground[0]);
}

// The card's flag as the frame's scenery reads it: a short fog while the
// player is dark, the far fog in the light.
TEST_F(PhantasmBossCards2, SceneryDrawsTheDarkWithAShortFog) {
  ConfigRecord config{};
  CameraRecord camera{};
  state->section = kSectionBoss;
  state->spellBannerTimer = 1;
  boss().role = 12;
  Work(9).x = 1.0f;
  actors[0].position = Vector3{0.0f, 0.0f, 0.0f};
  auto firstFog = [&] {
    ClearKitCallLog();
    EnableKitCallLog(true);
    DrawScenery(RenderView{*state, work, sprites, config, config, camera, actors.data(), 0});
    EnableKitCallLog(false);
    for (const std::string& line : KitCallLog()) {
      float start = 0.0f;
      float end = 0.0f;
      if (std::sscanf(line.c_str(), "SetFogRange %f %f", &start, &end) == 2) return end;
    }
    return -1.0f;
  };
  CallAt(PhantasmBossAttack12, 61);
  ASSERT_EQ(0.0f, boss().params[0]);
  EXPECT_EQ(300.0f, firstFog());
  Put(kOriginGroup, 0, Vector3{0.0f, 50.0f, 0.0f}, 5.0f);
  CallAt(PhantasmBossAttack12, 62);
  ASSERT_EQ(1.0f, boss().params[0]);
  EXPECT_EQ(1500.0f, firstFog());
}

// In the dark the boss's rings (group 23) fade with age, but never below what
// the open part of the night dome lets through; in the light they are drawn
// as any other bullet.
TEST(PhantasmLightCardFrame, DarkRingsFadeWithAgeDownToTheDomesOpening) {
  RenderScene s;
  s.state->stageIndex = 7;
  s.state->section = kSectionBoss;
  s.actors[1].role = 12;
  SetDecorOpacity(*s.state, kNightDomeDecor, 0.8f);
  Bullet* ring = s.MakeGroup(1, 23, 1, kGroupLongImages, 4.0f, 1.0f);
  ring[0].handle = 700;
  ring[0].lifeLimit = 300.0f;
  ring[0].step = Vector3{0.0f, 1.0f, 0.0f};
  s.AddBullet(1, 23, 0, 100.0f);
  auto drawnAlpha = [&](float lit, float age) {
    s.actors[1].params[0] = lit;
    ring[0].age = age;
    ClearKitCallLog();
    EnableKitCallLog(true);
    DrawDrawList(RenderView{*s.state, s.work, s.sprites, s.stageConfig, s.live, s.camera, s.actors.data(), 0}, *s.list);
    EnableKitCallLog(false);
    int image = 0;
    int mode = -1;
    int param = -1;
    float p[3];
    for (const std::string& line : KitCallLog()) {
      if (std::sscanf(line.c_str(), "DrawQuadBillboard %d %f %f %f blend %d %d", &image, &p[0], &p[1], &p[2], &mode,
                      &param) == 6) {
        break;
      }
    }
    return param;
  };
  struct Case {
    float age;
    int alpha;  // max(255 - 15 age, 255 x (1 - 0.8)), 1 - 0.8f being just under 0.2
  };
  const Case cases[] = {{4.0f, 195}, {10.0f, 105}, {14.0f, 50}, {30.0f, 50}};
  for (const Case& c : cases) EXPECT_EQ(c.alpha, drawnAlpha(0.0f, c.age)) << "age " << c.age;
  EXPECT_NE(50, drawnAlpha(1.0f, 30.0f));
}

// ------------------------------------------------------------ wall emitters

TEST_F(PhantasmBossCards2, EmitterCardThrowsABallEvery90Frames) {
  CheckFrames(PhantasmBossAttack13, 0, 200, [](int t) {
    Frame f;
    if (t % 90 == 30) {
      f.bullets[kBallGroup] = 1;
      f.draws = 2;  // the boss's new move target
    }
    return f;
  });
  EXPECT_EQ(70, state->currentSpellCard);
  ClearBullets();
  CallAt(PhantasmBossAttack13, 120);
  const std::vector<const Bullet*> ball = BulletsOf(kBallGroup);
  ASSERT_EQ(1u, ball.size());
  EXPECT_NEAR(10.0f, Length(ball[0]->velocity), 1e-4f);
  EXPECT_LT(Degrees(boss().forward, ball[0]->velocity), 0.1f);
  EXPECT_NEAR(130.0f, Length(boss().moveTarget), 1e-3f);
}

TEST_F(PhantasmBossCards2, BallBreaksOnTheFirstWallItMeetsIntoFourEmittersAlongIt) {
  struct Case {
    Vector3 at;
    float age;
    bool breaks;
    Vector3 normal;
  };
  const Case cases[] = {
      {{175.0f, 0.0f, 0.0f}, 11.0f, true, {1, 0, 0}},   {{-180.0f, 0.0f, 0.0f}, 50.0f, true, {1, 0, 0}},
      {{180.0f, 0.0f, 180.0f}, 11.0f, true, {1, 0, 0}}, {{0.0f, 0.0f, -176.0f}, 11.0f, true, {0, 0, 1}},
      {{0.0f, 150.0f, 0.0f}, 11.0f, true, {0, 1, 0}},   {{0.0f, 170.0f, 174.0f}, 11.0f, true, {0, 1, 0}},
      {{180.0f, 0.0f, 0.0f}, 10.0f, false, {0, 0, 0}},  {{174.9f, 149.9f, -174.9f}, 30.0f, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    ClearBullets();
    for (int i = 0; i < 180; ++i) Work(i) = Vector3{0.0f, 0.0f, 0.0f};
    Work(190).x = 0.0f;
    Bullet& ball = Put(kBallGroup, 3, c.at, c.age);
    SeedRandom(13);
    CallAt(PhantasmBossAttack13, 1);
    SeedRandom(13);
    if (!c.breaks) {
      EXPECT_TRUE(IsBulletLive(ball)) << c.at.x << " " << c.at.y << " " << c.at.z;
      EXPECT_EQ(0.0f, Work(2).x);
      EXPECT_EQ(0, LiveBullets(kEmitterGroup));
      continue;
    }
    EXPECT_FALSE(IsBulletLive(ball));
    EXPECT_EQ(13.0f, Work(190).x);  // 14, less this frame's sound
    for (int k = 0; k < 4; ++k) {
      const Vector3 dir = Work(3 * k + 1);
      EXPECT_NEAR(1.0f, Length(dir), 1e-5f);
      EXPECT_NEAR(0.0f, Dot3(dir, c.normal), 2e-4f) << "emitter " << k;
      EXPECT_EQ(1.0f, Work(3 * k + 2).x);
      EXPECT_EQ(1.0f, Work(3 * k + 2).y);  // aged by this frame's glide
      EXPECT_GE(Work(3 * k + 2).z, 50.0f);
      EXPECT_LE(Work(3 * k + 2).z, 110.0f);
      EXPECT_NEAR(0.0f, Length(Work(3 * k) - (c.at + 3.0f * dir)), 1e-3f);
    }
    EXPECT_EQ(0.0f, Work(3 * 4 + 2).x);
    EXPECT_EQ(12, LiveBullets(kEmitterGroup));
    // The break's draws in the told order, per emitter: its duration (50 to
    // 110), then its direction square to the wall's normal. Then each
    // emitter fires three times: its speed (1 to 4, in tenths), then the
    // jitter of 4; a shot leaves the emitter along -unit(position - P0),
    // at the player, turned by the jitter.
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(static_cast<float>(RandomUpTo(60) + 50), Work(3 * k + 2).z) << "emitter " << k;
      EXPECT_EQ(RandomDirectionOnCone(c.normal, kPi / 2.0f), Work(3 * k + 1)) << "emitter " << k;
    }
    const Vector3 d = Normalize3(Work(0) - actors[0].position);
    const float speed = static_cast<float>(RandomUpTo(30)) / 10.0f + 1.0f;
    const Vector3 jitter = RandomDirection(4.0f);
    const Bullet& shot = *BulletsOf(kEmitterGroup)[0];
    EXPECT_NEAR(0.0f, Length(shot.position - Work(0)), 1e-3f);
    EXPECT_NEAR(0.0f, Length(shot.velocity - Normalize3(d * -1.0f - jitter) * speed), 1e-4f);
  }
}

TEST_F(PhantasmBossCards2, ABreakUsesOnlyTheFreeEmitters) {
  for (int freeCount : {2, 0}) {
    ClearBullets();
    for (int k = 0; k < 60; ++k) {
      const bool busy = k >= freeCount;
      Work(3 * k) = Vector3{0.0f, 0.0f, 0.0f};
      Work(3 * k + 1) = Vector3{1.0f, 0.0f, 0.0f};
      Work(3 * k + 2) = Vector3{busy ? 1.0f : 0.0f, 0.0f, 1000.0f};
    }
    Bullet& ball = Put(kBallGroup, 0, Vector3{0.0f, -160.0f, 0.0f}, 20.0f);
    CallAt(PhantasmBossAttack13, 1);
    EXPECT_FALSE(IsBulletLive(ball)) << freeCount;
    EXPECT_EQ(13.0f, Work(190).x) << freeCount;
    // Every emitter now busy fires three bullets.
    EXPECT_EQ(3 * 60, LiveBullets(kEmitterGroup)) << freeCount;
  }
}

TEST_F(PhantasmBossCards2, EmitterGlidesFiresAtThePlayerAndEndsAfterItsDuration) {
  Work(0) = Vector3{100.0f, 0.0f, 0.0f};
  Work(1) = Vector3{0.0f, 0.0f, 1.0f};
  Work(2) = Vector3{1.0f, 0.0f, 3.0f};
  actors[0].position = Vector3{100.0f, 0.0f, 150.0f};
  for (int t = 1; t <= 4; ++t) {
    ClearBullets();
    CallAt(PhantasmBossAttack13, t);
    const bool fires = t <= 3;  // its last frame included
    ASSERT_EQ(fires ? 3 : 0, LiveBullets(kEmitterGroup)) << "t " << t;
    EXPECT_EQ(t < 3 ? 1.0f : 0.0f, Work(2).x) << "t " << t;
    if (!fires) continue;
    const Vector3 at{100.0f, 0.0f, 3.0f * static_cast<float>(t)};
    EXPECT_EQ(at, Work(0));
    for (const Bullet* b : BulletsOf(kEmitterGroup)) {
      EXPECT_NEAR(0.0f, Length(b->position - at), 1e-3f);
      // At the player at 1 to 4 a tick in tenths (spread by a jitter).
      const float speed = Length(b->velocity);
      EXPECT_NEAR(std::round(speed * 10.0f), speed * 10.0f, 1e-3f);
      EXPECT_LE(Length(b->velocity), 4.0f + 1e-4f);
      EXPECT_GE(Length(b->velocity), 1.0f - 1e-4f);
    }
  }
}

TEST_F(PhantasmBossCards2, BreakSoundCountsDownFourteenFramesAndRestartsWithTheNextPw) {
  Put(kBallGroup, 0, Vector3{200.0f, 0.0f, 0.0f}, 30.0f);
  CallAt(PhantasmBossAttack13, 1);
  EXPECT_EQ(13.0f, Work(190).x);
  for (int t = 2; t <= 14; ++t) CallAt(PhantasmBossAttack13, t);
  EXPECT_EQ(0.0f, Work(190).x);
  CallAt(PhantasmBossAttack13, 15);
  EXPECT_EQ(0.0f, Work(190).x);
}

// ------------------------------------------------------------ turning ring

TEST_F(PhantasmBossCards2, RingCardSetsTheGazeAndSwapsTheDomes) {
  LoadStandInScenery();
  const int dome = kStageModelCount + kPhantasmDomeFirst + 4;
  CallAt(PhantasmBossAttack14, 0);
  EXPECT_EQ(71, state->currentSpellCard);
  EXPECT_EQ(-1, boss().lockTarget);
  EXPECT_EQ((Vector3{0.0f, 130.0f, -130.0f}), boss().moveTarget);
  const Vector3 f = Normalize3(Vector3{0.0f, -1.5f, 1.7f});
  EXPECT_NEAR(0.0f, Length(boss().forward - f), 1e-6f);
  // The up axis is the forward axis tipped back by a right angle about +x.
  EXPECT_NEAR(0.0f, Length(boss().up - Vector3{0.0f, f.z, -f.y}), 1e-6f);
  EXPECT_FALSE(DecorModelShown(*state, dome));
  EXPECT_TRUE(DecorModelShown(*state, kNightDomeDecor));
  for (int t = 1; t < 20; ++t) CallAt(PhantasmBossAttack14, t);
  EXPECT_TRUE(DecorModelShown(*state, kNightDomeDecor));
  CallAt(PhantasmBossAttack14, 20);
  EXPECT_FALSE(DecorModelShown(*state, kNightDomeDecor));
  EXPECT_TRUE(DecorModelShown(*state, dome));
}

TEST_F(PhantasmBossCards2, RingOpensOnEvenFramesAndMarkersComeEvery20FramesFrom140) {
  boss().forward = Normalize3(Vector3{0.0f, -1.5f, 1.7f});
  CheckFrames(PhantasmBossAttack14, 40, 181, [](int t) {
    Frame f;
    if (t >= 50 && t % 2 == 0) {
      f.bullets[kRingGroup] = 32;
      f.draws += SphereDraws(32, 0.0f);
    }
    if (t > 120 && t % 20 == 0) f.bullets[kMarkerGroup] = 4;
    if (t >= 120 && t % 30 == 0) f.draws += 1;  // a new gaze target
    if (t >= 120 && t % 60 == 0) {
      f.bullets[28] = 2;
      f.draws += 1;  // the beams' plane
    }
    return f;
  });
}

// The ring's first bullet, hand-laid for a boss facing +z with up +y (F =
// +z, R = +x): 10 R turned about F by the latitude L = min((t - 50) / 30,
// 7 pi / 16), about R by pi / 2, then about F by the longitude t pi / 80:
// 10 (cos L cos phi, cos L sin phi, sin L), flying outward at 5.
TEST_F(PhantasmBossCards2, RingOpensToItsLatitudeAndTurnsItsLongitude) {
  struct Case {
    int t;
    Vector3 offset;
  };
  const Case cases[] = {
      {60, {-6.681884f, 6.681884f, 3.271947f}},    // L = 1/3, phi = 3 pi / 4
      {100, {-1.379497f, -1.379497f, 9.807853f}},  // L = 7 pi / 16 (capped), phi = 5 pi / 4
  };
  for (const Case& c : cases) {
    ClearBullets();
    boss().forward = Vector3{0.0f, 0.0f, 1.0f};
    boss().up = Vector3{0.0f, 1.0f, 0.0f};
    CallAt(PhantasmBossAttack14, c.t);
    const std::vector<const Bullet*> ring = BulletsOf(kRingGroup);
    ASSERT_EQ(32u, ring.size()) << c.t;
    EXPECT_NEAR(0.0f, Length(ring[0]->position - (boss().position + c.offset)), 1e-3f) << c.t;
    EXPECT_NEAR(0.0f, Length(ring[0]->velocity - c.offset * 0.5f), 1e-3f) << c.t;
  }
}

// t = 180 replayed in the told order: the ring's 32 speed rolls, the new
// gaze target 30 degrees off unit(0, 1.5, -1.7) (one draw), the turn, then
// the beams' B square to the turned F (one draw). The beams stand 30 from
// the boss at 30 (cos 135 B + sin 135 F) and 30 (cos 45 B + sin 45 F).
TEST_F(PhantasmBossCards2, GazeTargetAndBeamsDrawAfterTheRing) {
  boss().forward = Normalize3(Vector3{0.0f, -1.5f, 1.7f});
  boss().up = Vector3{0.0f, boss().forward.z, -boss().forward.y};
  SeedRandom(180);
  CallAt(PhantasmBossAttack14, 180);
  SeedRandom(180);
  for (int i = 0; i < 32; ++i) RandomUpTo(100);
  const Vector3 g = RandomDirectionOnCone(Normalize3(Vector3{0.0f, 1.5f, -1.7f}), kPi / 6.0f);
  EXPECT_EQ(g, Work(0));
  const Vector3 f = boss().forward;  // after this frame's turn
  const Vector3 b = RandomDirectionOnCone(f, kPi / 2.0f);
  const std::vector<const Bullet*> beams = BulletsOf(28);
  ASSERT_EQ(2u, beams.size());
  const float h = std::sqrt(0.5f);
  const Vector3 p1 = boss().position;
  EXPECT_NEAR(0.0f, Length(beams[0]->position - (p1 + 30.0f * (-h * b + h * f))), 1e-3f);
  EXPECT_NEAR(0.0f, Length(beams[1]->position - (p1 + 30.0f * (h * b + h * f))), 1e-3f);
}

TEST_F(PhantasmBossCards2, MarkersComeFromTheFourCornersAndTheRingDestroysThoseItTouches) {
  struct Case {
    const char* what;
    int markerIndex;
    float markerAge;
    float ringAge;
    float gap;  // the ring bullet's distance from the marker
    bool ends;
  };
  const Case cases[] = {
      {"touching", 0, 3.0f, 3.0f, 9.9f, true},
      {"exactly 10 apart", 0, 3.0f, 3.0f, 10.0f, false},
      {"both just spawned", 5, 0.0f, 0.0f, 1.0f, true},
      {"ring bullet freed", 0, 3.0f, -1.0f, 1.0f, false},
      {"marker record 24 is not scanned", 24, 3.0f, 3.0f, 1.0f, false},
  };
  for (const Case& c : cases) {
    ClearBullets();
    const Vector3 at{50.0f, 20.0f, 30.0f};
    Bullet& marker = Put(kMarkerGroup, c.markerIndex, at, c.markerAge);
    Put(kRingGroup, 7, at + Vector3{0.0f, 0.0f, c.gap}, c.ringAge);
    CallAt(PhantasmBossAttack14, 51);
    EXPECT_EQ(!c.ends, IsBulletLive(marker)) << c.what;
  }
  // At 140 the markers spawn at 80 from the boss in the corners about its
  // gaze, and the ring of the same frame is already tested against them.
  ClearBullets();
  boss().forward = Vector3{0.0f, 0.0f, 1.0f};
  boss().up = Vector3{0.0f, 1.0f, 0.0f};
  Work(0) = boss().forward;
  CallAt(PhantasmBossAttack14, 140);
  const std::vector<const Bullet*> markers = BulletsOf(kMarkerGroup);
  ASSERT_EQ(4u, markers.size());
  const float c = 80.0f * std::sqrt(0.5f);
  const Vector3 corners[4] = {{-c, c, 0.0f}, {-c, -c, 0.0f}, {c, -c, 0.0f}, {c, c, 0.0f}};
  for (int m = 0; m < 4; ++m) {
    EXPECT_NEAR(0.0f, Length(markers[static_cast<std::size_t>(m)]->position - (boss().position + corners[m])), 1e-3f)
        << "corner " << m;
    EXPECT_EQ(1, markers[static_cast<std::size_t>(m)]->flagB);
  }
}

TEST_F(PhantasmBossCards2, CounterVolleyFiresOnceFromFrame50WhenAMarkerReachedThePlayer) {
  Work(5).x = 1.0f;
  CallAt(PhantasmBossAttack14, 49);
  EXPECT_EQ(0, LiveBullets(4));
  EXPECT_EQ(1.0f, Work(5).x);  // kept until the card plays on
  CallAt(PhantasmBossAttack14, 50);
  const std::vector<const Bullet*> volley = BulletsOf(4);
  ASSERT_EQ(4u, volley.size());
  for (const Bullet* b : volley) {
    const Vector3 out = b->position - boss().position;
    EXPECT_NEAR(80.0f, Length(out), 1e-3f);
    EXPECT_LT(Degrees(out, b->velocity), 0.1f);  // outward from the corner
    EXPECT_NEAR(10.0f, Length(b->velocity), 1e-4f);
    EXPECT_EQ(1, b->flagA);
  }
  EXPECT_EQ(0.0f, Work(5).x);
  ClearBullets();
  CallAt(PhantasmBossAttack14, 51);
  EXPECT_EQ(0, LiveBullets(4));
}

// The gaze turns by pi / 320 a frame about G x F: away from its target G,
// so the angle between them grows by that step, while they are more than
// pi / 128 apart. F = -G gives no axis and F stays.
TEST_F(PhantasmBossCards2, GazeTurnsAwayFromItsTargetByAStepAFrame) {
  struct Case {
    double startDegrees;  // F's angle from G = +z, turned toward +x
    double endDegrees;
  };
  const double step = 180.0 / 320.0;  // 0.5625
  const Case cases[] = {
      {30.0, 30.5625},
      {90.0, 90.5625},
      {150.0, 150.5625},
      {2.0, 2.5625},
      {1.5, 2.0625},
      {1.4, 1.4},                 // within pi / 128 (1.40625 degrees): holds
      {0.0, 0.0},                 // on the target
      {180.0, 180.0},             // opposite: G x F has no length
      {179.8, 360.0 - 180.3625},  // the step carries F past -G
  };
  for (const Case& c : cases) {
    const double a = c.startDegrees * kPiD / 180.0;
    const double e = c.endDegrees * kPiD / 180.0;
    // For every turning case G x F points along +y, so F and U turn in the
    // x-z plane; U lies square to F in that plane, off the turning axis.
    boss().forward = Vector3{static_cast<float>(std::sin(a)), 0.0f, static_cast<float>(std::cos(a))};
    boss().up = Vector3{static_cast<float>(std::cos(a)), 0.0f, static_cast<float>(-std::sin(a))};
    Work(0) = Vector3{0.0f, 0.0f, 1.0f};
    CallAt(PhantasmBossAttack14, 121);
    const bool turned = c.endDegrees != c.startDegrees;
    const double f = turned ? a + step * kPiD / 180.0 : e;
    const Vector3 wantF{static_cast<float>(std::sin(f)), 0.0f, static_cast<float>(std::cos(f))};
    const Vector3 wantU{static_cast<float>(std::cos(f)), 0.0f, static_cast<float>(-std::sin(f))};
    EXPECT_NEAR(0.0f, Length(boss().forward - wantF), 2e-6f) << c.startDegrees;
    EXPECT_NEAR(0.0f, Length(boss().up - wantU), 2e-6f) << c.startDegrees;
    EXPECT_NEAR(c.endDegrees, Degrees(boss().forward, Work(0)), 2e-3) << c.startDegrees;
  }
}

TEST_F(PhantasmBossCards2, BeamsLieSquareToTheGazeAndSwingTowardEachOther) {
  boss().forward = Vector3{0.0f, 0.0f, 1.0f};
  boss().up = Vector3{0.0f, 1.0f, 0.0f};
  Work(0) = boss().forward;
  CallAt(PhantasmBossAttack14, 180);
  const std::vector<const Bullet*> beams = BulletsOf(28);
  ASSERT_EQ(2u, beams.size());
  const float swing = static_cast<float>(kPiD / 300.0);
  const Vector3 p1 = boss().position;
  for (std::size_t i = 0; i < 2; ++i) {
    const Bullet& b = *beams[i];
    EXPECT_NEAR(30.0f, Length(b.position - p1), 1e-3f);
    EXPECT_EQ(80.0f, b.lifeLimit);
    EXPECT_EQ((Vector3{b.params[0], b.params[1], b.params[2]}), p1);
    const Vector3 pivot{b.params[3], b.params[4], b.params[5]};
    EXPECT_NEAR(1.0f, Length(pivot), 1e-5f);
    EXPECT_NEAR(0.0f, Dot3(pivot, boss().forward), 1e-5f);   // square to the gaze
    EXPECT_NEAR(0.0f, Dot3(pivot, b.position - p1), 1e-3f);  // each beam revolves about it
  }
  // Two beams a right angle apart about the pivot, turning in opposite senses.
  EXPECT_NEAR(90.0f, Degrees(beams[0]->position - p1, beams[1]->position - p1), 1e-2f);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(swing, Length(beams[i]->velocity), 1e-6f);
  EXPECT_GT(Dot3(beams[0]->velocity, beams[0]->position - p1), 0.0f);
  EXPECT_LT(Dot3(beams[1]->velocity, beams[1]->position - p1), 0.0f);
}

}  // namespace
