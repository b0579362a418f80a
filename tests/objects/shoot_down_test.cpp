// A headless run of the frame's object passes: the player shoots an enemy
// down, the enemy drops its item and the player collects it; the same inputs
// from the same seed give the same run.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "objects/collisions.h"
#include "objects/enemy_defeat.h"
#include "objects/play_stage.h"
#include "objects/player_shots.h"
#include "platform/kit_random.h"
#include "scripts/stage_script.h"

namespace {

struct Run {
  PlayStage stage{0};
  StageWork work;
  float motionClock = 0.0f;

  Run() {
    work.records.assign(5, Vector3{0, 0, 0});
    GameState& s = *stage.state;
    s.shotFlag = 1;
    s.shotCycleTimer = 0;
    s.power = 20;
    s.hitCounter = 1;
    s.sectionFrame = 1;
    s.difficulty = 1;
    stage.player().radius = 1.0f;
    Actor& e = stage.PlaceEnemy(12, Vector3{0, 0, -20});
    e.life = 12.0f;
    e.radius = 5.0f;
    e.dropKind = 1;
  }

  // The game tick's bullet pass for Actors 0 and 1: age, motion, expiry.
  void BulletPass() {
    Actor* a = stage.a();
    for (int actor = 0; actor < 2; ++actor) {
      for (int g = 0; g < kGroupCount; ++g) {
        for (int i = 0; i < a[actor].groupCapacity[g]; ++i) {
          Bullet& b = a[actor].groupBullets[g][i];
          if (b.age < 0.0f) continue;
          BulletRef ref{actor, g, i};
          b.age += 1.0f;
          b.step = b.motion(a, ref, b.age, b.tag, b.params, b.step, b.velocity, b.forward, b.up, motionClock);
          if (b.age > b.lifeLimit) b.age = b.lifeLimit = kFreedAge;
        }
      }
    }
  }

  void Frame(int padWord) {
    GameState& s = *stage.state;
    s.sectionFrame += 1;
    BulletPass();
    s.padWord = padWord;
    PlayerShotAndBomb(stage.camera, stage.sprites, s, stage.sounds, stage.config, stage.a(), KeptGroups{});
    stage.Tick(padWord);
    CollisionPass(stage.sounds, work, s, stage.a());
  }
};

// The frame's input: shooting from the start, moving forward a little
// (the forward binding) every fourth frame.
int InputOf(int frame, const ConfigRecord& config) { return frame % 4 == 0 ? config.forwardKey : 0; }

struct Outcome {
  int defeatFrame = -1;
  int collectFrame = -1;
  int score = 0;
  int pointItems = 0;
  uint64_t draws = 0;
  std::vector<float> trace;
};

Outcome Play() {
  SeedRandom(20240601);
  const uint64_t start = RandomDrawCount();
  Run run;
  Outcome out;
  for (int frame = 0; frame < 160; ++frame) {
    run.Frame(InputOf(frame, run.stage.config));
    const Actor& e = run.stage.actors[12];
    if (out.defeatFrame < 0 && e.life <= 0.0f) out.defeatFrame = frame;
    if (out.collectFrame < 0 && run.stage.state->pointItems > 0) out.collectFrame = frame;
    const Actor& p = run.stage.player();
    out.trace.insert(out.trace.end(),
                     {p.position.x, p.position.y, p.position.z, e.life, static_cast<float>(run.stage.state->score)});
  }
  out.score = run.stage.state->score;
  out.pointItems = run.stage.state->pointItems;
  out.draws = RandomDrawCount() - start;
  return out;
}

TEST(ShootDownTest, PlayerShootsAnEnemyDownAndCollectsItsItem) {
  const Outcome a = Play();
  ASSERT_GE(a.defeatFrame, 0) << "the enemy survived";
  ASSERT_GE(a.collectFrame, 0) << "the point item was not collected";
  EXPECT_GT(a.collectFrame, a.defeatFrame);
  EXPECT_EQ(1, a.pointItems);
  EXPECT_GT(a.score, 13900);  // the point item plus 20 per damaging shot

  // The same inputs from the same seed repeat the run exactly.
  const Outcome b = Play();
  EXPECT_EQ(a.defeatFrame, b.defeatFrame);
  EXPECT_EQ(a.collectFrame, b.collectFrame);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.draws, b.draws);
  ASSERT_EQ(a.trace.size(), b.trace.size());
  EXPECT_EQ(0, std::memcmp(a.trace.data(), b.trace.data(), a.trace.size() * sizeof(float)));
}

}  // namespace
