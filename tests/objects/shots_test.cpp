#include <gtest/gtest.h>

#include <cmath>

#include "objects/play_stage.h"
#include "objects/player_shots.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace {

int LiveIn(const Actor& a, int g) {
  int n = 0;
  for (int r = 0; r < a.groupCapacity[g]; ++r) n += a.groupBullets[g][r].age >= 0.0f ? 1 : 0;
  return n;
}

// One shooting tick of the weapon pass with the clock at `t`.
struct ShotTick {
  int main;
  int second;
  uint64_t draws;
  int clockAfter;
};

ShotTick RunTick(PlayStage& stage, int power, int t) {
  GameState& s = *stage.state;
  s.power = power;
  s.shotFlag = 1;
  s.shotCycleTimer = t;
  stage.config.shotMode = 2;
  SeedRandom(7);
  const uint64_t before = RandomDrawCount();
  PlayerShotAndBomb(stage.camera, stage.sprites, s, stage.sounds, stage.config, stage.a(), KeptGroups{});
  return ShotTick{LiveIn(stage.player(), 0), LiveIn(stage.player(), 1), RandomDrawCount() - before, s.shotCycleTimer};
}

struct PatternCase {
  int playerIndex;
  int power;
  int t;
  ShotTick want;
};

// Shots spawned in groups 0 and 1, random draws and the clock after one tick.
const PatternCase kPatterns[] = {
    // Cone volleys of 1, 5, 4 and 7 bullets (one speed draw each); homing
    // rings of five from power 8.
    {0, 0, 0, {1, 0, 1, 35}},
    {0, 7, 0, {1, 0, 1, 35}},
    {0, 16, 0, {5, 5, 10, 35}},
    {0, 48, 0, {4, 5, 9, 35}},
    {0, 80, 0, {7, 5, 12, 35}},
    {0, 47, 9, {5, 0, 5, 8}},  // t mod 9 fires no homing below 48
    {0, 48, 9, {4, 5, 9, 8}},
    {0, 80, 4, {0, 5, 5, 3}},  // no main shot when t mod 3 is not 0
    // Needles: two per firing, no draws.
    {1, 0, 0, {1, 0, 1, 35}},
    {1, 16, 0, {5, 2, 5, 35}},
    {1, 80, 3, {7, 2, 7, 2}},
    {1, 79, 3, {4, 0, 4, 2}},
    // Twin streams of 2, 4 and 6; missiles in pairs.
    {2, 0, 0, {2, 0, 0, 35}},
    {2, 16, 0, {2, 2, 0, 35}},
    {2, 32, 0, {4, 2, 0, 35}},
    {2, 64, 0, {6, 2, 0, 35}},
    {2, 128, 2, {0, 2, 0, 1}},
    {2, 127, 2, {0, 0, 0, 1}},
    // The laser reloads by power and fires two beams while the clock is 40
    // or more or below 10.
    {3, 0, 0, {2, 0, 0, 59}},
    {3, 47, 0, {2, 2, 0, 119}},
    {3, 48, 0, {4, 2, 0, 149}},
    {3, 100, 0, {6, 2, 0, 239}},
    {3, 100, 40, {0, 0, 0, 39}},
    {3, 100, 11, {0, 0, 0, 10}},
    {3, 100, 10, {0, 2, 0, 9}},
    // Rings of parallel shots: 1, 3, 5 and 7; petals two draws each plus the
    // jitter's two; converging rings of 2 to 5.
    {4, 0, 0, {1, 0, 1, 143}},
    {4, 16, 0, {3, 2, 3 + 8, 143}},
    {4, 48, 0, {5, 2, 5 + 8, 143}},
    {4, 80, 1, {0, 2, 8, 0}},
    {5, 0, 0, {1, 0, 1, 143}},
    {5, 16, 0, {3, 2, 5, 143}},
    {5, 32, 0, {3, 3, 6, 143}},
    {5, 48, 0, {5, 3, 8, 143}},
    {5, 96, 0, {7, 5, 12, 143}},
    {5, 96, 1, {0, 0, 0, 0}},
};

TEST(PlayerShotsTest, PatternTablePerPlayerIndex) {
  for (const PatternCase& c : kPatterns) {
    PlayStage stage(c.playerIndex);
    const ShotTick got = RunTick(stage, c.power, c.t);
    const std::string where =
        "index " + std::to_string(c.playerIndex) + " power " + std::to_string(c.power) + " t " + std::to_string(c.t);
    EXPECT_EQ(c.want.main, got.main) << where;
    EXPECT_EQ(c.want.second, got.second) << where;
    EXPECT_EQ(c.want.draws, got.draws) << where;
    EXPECT_EQ(c.want.clockAfter, got.clockAfter) << where;
  }
}

TEST(PlayerShotsTest, ConeVolleyFliesAlongTheAimAtSpeed30) {
  PlayStage stage(0);
  stage.state->aimDirection = Normalize3(Vector3{0.3f, 0.0f, -1.0f});
  RunTick(stage, 16, 0);
  const Actor& p = stage.player();
  int along = 0;
  for (int r = 0; r < 5; ++r) {
    const Bullet& b = p.groupBullets[0][r];
    EXPECT_NEAR(30.0f, Length3(b.velocity), 1e-3f);
    EXPECT_NEAR(10.0f, Length3(b.position - p.position), 1e-3f);
    const float angle = AngleBetween(b.velocity, stage.state->aimDirection);
    if (angle < 1e-3f) {
      ++along;
    } else {
      EXPECT_NEAR(kPi / 24.0f, angle, 1e-3f);
    }
  }
  EXPECT_EQ(1, along);
}

TEST(PlayerShotsTest, HomingTagIsNearestShownEnemyOrMinusOne) {
  PlayStage stage(0);
  RunTick(stage, 16, 0);
  EXPECT_EQ(-1, stage.player().groupBullets[1][0].tag);  // nothing within 300 units

  PlayStage near(0);
  near.PlaceEnemy(7, Vector3{0, 0, 0});       // 150 units away, sprite enemy: shown
  near.PlaceEnemy(5, Vector3{0, 0, -200});    // 350 units: too far
  near.PlaceEnemy(3, Vector3{0, 0, 50}, -1);  // no model: not shown
  RunTick(near, 16, 0);
  EXPECT_EQ(7, near.player().groupBullets[1][0].tag);

  PlayStage locked(0);
  locked.PlaceEnemy(7, Vector3{0, 0, 0});
  locked.camera.lockCandidate = 42;
  RunTick(locked, 16, 0);
  EXPECT_EQ(42, locked.player().groupBullets[1][0].tag);
  EXPECT_FLOAT_EQ(kPi / 30.0f, locked.player().groupBullets[1][0].params[0]);
}

TEST(PlayerShotsTest, OptionPointsSwingForwardWithTheAimAngle) {
  PlayStage stage(1);
  GameState& s = *stage.state;
  s.aimAngle = kPi / 3.0f;
  const AimFrame f = AimFrameOf(stage.player(), s);
  const Vector3 right = Cross3(stage.player().up, stage.player().forward);
  const float c = std::cos(kPi / 3.0f);
  const float sn = std::sin(kPi / 3.0f);
  ExpectNear3((right * c + stage.player().forward * sn) * 10.0f, f.optionA);
  ExpectNear3((right * -c + stage.player().forward * sn) * 10.0f, f.optionB);
}

TEST(PlayerShotsTest, NeedlesAndMissilesFanOverTheClock) {
  // Needles at k = (t mod 12) + 2 along right'; missiles at (t mod 12) - 6
  // along up.
  PlayStage needles(1);
  RunTick(needles, 80, 9);  // k = 11
  const AimFrame f = AimFrameOf(needles.player(), *needles.state);
  ExpectNear3(needles.player().position + f.optionA + f.aimRight * 11.0f, needles.player().groupBullets[1][0].position);
  ExpectNear3(needles.player().position + f.optionB - f.aimRight * 11.0f, needles.player().groupBullets[1][1].position);

  PlayStage missiles(2);
  RunTick(missiles, 128, 0);  // k = -6
  const AimFrame g = AimFrameOf(missiles.player(), *missiles.state);
  ExpectNear3(missiles.player().position + g.optionA + missiles.player().up * -6.0f,
              missiles.player().groupBullets[1][0].position);
  EXPECT_FLOAT_EQ(0.8f, missiles.player().groupBullets[1][0].params[0]);
  EXPECT_EQ(kUnlimitedLife, missiles.player().groupBullets[1][0].lifeLimit);
}

TEST(PlayerShotsTest, LaserOpacityFadesOutAndIn) {
  const struct {
    int t;
    float opacity;
  } cases[] = {{239, -1.0f}, {51, -1.0f}, {50, 1.0f}, {45, 0.5f}, {40, 0.0f},
               {39, -1.0f},  {10, -1.0f}, {9, 0.1f},  {5, 0.5f},  {0, 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(c.opacity, LaserOpacity(c.t), 1e-6f) << c.t;
}

TEST(PlayerShotsTest, LaserBeamsFireOnTheStatedTicksOfOneCycle) {
  PlayStage stage(3);
  GameState& s = *stage.state;
  s.power = 100;
  s.shotFlag = 1;
  s.shotCycleTimer = 0;
  int beamTicks = 0;
  for (int tick = 0; tick < 240; ++tick) {
    Actor& p = stage.player();
    for (int r = 0; r < p.groupCapacity[1]; ++r) p.groupBullets[1][r].age = kFreedAge;
    PlayerShotAndBomb(stage.camera, stage.sprites, s, stage.sounds, stage.config, stage.a(), KeptGroups{});
    beamTicks += LiveIn(p, 1) > 0 ? 1 : 0;
  }
  // Clock 239 down to 40 (200 ticks) and 9 down to 0 (10 ticks).
  EXPECT_EQ(210, beamTicks);
  EXPECT_EQ(0, s.shotCycleTimer);
}

TEST(PlayerShotsTest, GateClosesTheShotsBindingAndBomb) {
  struct Case {
    const char* name;
    void (*close)(PlayStage&);
  };
  const Case cases[] = {
      {"dialogue hold", [](PlayStage& st) { st.state->attackCheckHold = 1; }},
      {"player out", [](PlayStage& st) { st.player().role = -1; }},
      {"boss fight over",
       [](PlayStage& st) {
         st.actors[1].role = -1;
         st.state->section = -2;
       }},
      {"freeze", [](PlayStage& st) { st.state->freeze = 1; }},
      {"frame stop", [](PlayStage& st) { st.state->frameStop = 1; }},
  };
  for (const Case& c : cases) {
    PlayStage stage(0);
    c.close(stage);
    stage.config.shotMode = 1;
    stage.state->shotFlag = 1;
    stage.state->shotCycleTimer = 0;
    stage.state->bombs = 3;
    PlayerShotAndBomb(stage.camera, stage.sprites, *stage.state, stage.sounds, stage.config, stage.a(), KeptGroups{});
    EXPECT_EQ(0, LiveIn(stage.player(), 0)) << c.name;
    EXPECT_EQ(1, stage.state->shotFlag) << c.name;  // hold mode would have cleared it
    EXPECT_EQ(0, stage.state->shotCycleTimer) << c.name;
  }
  // A dialogue hold that allows play keeps the gate open; so do the miss
  // and bomb states.
  for (int role : {1, 2}) {
    PlayStage stage(0);
    stage.state->attackCheckHold = 1;
    stage.state->allowDuringSuspend = 1;
    stage.player().role = static_cast<int16_t>(role);
    stage.state->shotFlag = 1;
    PlayerShotAndBomb(stage.camera, stage.sprites, *stage.state, stage.sounds, stage.config, stage.a(), KeptGroups{});
    EXPECT_EQ(1, LiveIn(stage.player(), 0)) << role;
  }
}

TEST(PlayerShotsTest, SwitchAndHoldModesOfTheShotBinding) {
  PlayStage stage(0);
  GameState& s = *stage.state;
  const int shotBit = stage.config.shotKey;
  auto frame = [&](bool pressed) {
    s.padWord = pressed ? shotBit : 0;
    UpdateShotFlag(s, stage.config);
    return s.shotFlag;
  };
  stage.config.shotMode = 0;
  s.shotFlag = 1;
  EXPECT_EQ(-2, frame(true));  // pressed while shooting: stops
  EXPECT_EQ(-2, frame(true));
  EXPECT_EQ(0, frame(false));  // released: stays off
  EXPECT_EQ(-1, frame(true));  // pressed while off
  EXPECT_EQ(1, frame(false));  // starts on release
  stage.config.shotMode = 1;
  EXPECT_EQ(0, frame(false));
  EXPECT_EQ(1, frame(true));
  // The tutorial's forced Shot counts as held.
  gVirtualButtonFlags[kVirtualShot] = 1;
  EXPECT_EQ(1, frame(false));
  ClearVirtualButtons();
  stage.config.shotMode = 2;
  s.shotFlag = 0;
  EXPECT_EQ(0, frame(true));
}

TEST(PlayerShotsTest, FirstShotsOfAnAttemptAndTheirOrderOfDraws) {
  // Two runs from the same seed leave identical bullets.
  auto run = []() {
    PlayStage stage(4);
    GameState& s = *stage.state;
    s.power = 90;
    s.shotFlag = 1;
    s.shotCycleTimer = 0;
    SeedRandom(99);
    for (int i = 0; i < 12; ++i) {
      PlayerShotAndBomb(stage.camera, stage.sprites, s, stage.sounds, stage.config, stage.a(), KeptGroups{});
    }
    std::vector<float> out;
    for (int g = 0; g < 2; ++g) {
      for (int r = 0; r < stage.player().groupCapacity[g]; ++r) {
        const Bullet& b = stage.player().groupBullets[g][r];
        if (b.age < 0.0f) continue;
        out.insert(out.end(), {b.position.x, b.position.y, b.position.z, b.velocity.x, b.velocity.y, b.velocity.z});
      }
    }
    return out;
  };
  const std::vector<float> a = run();
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, run());
}

}  // namespace
