#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/stage_index.h"
#include "core/temp_working_dir.h"
#include "platform/kit_backend.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "platform/kit_system.h"
#include "platform/null/null_backend.h"
#include "stage/content_test_support.h"
#include "tick_world.h"

namespace {

// Counts the calls of a test motion and keeps the age it was given.
int gMotionCalls = 0;
float gLastAge = 0.0f;
Vector3 CountingMotion(Actor*, BulletRef&, float age, int, float (&)[6], Vector3, Vector3 v, Vector3, Vector3, float&) {
  ++gMotionCalls;
  gLastAge = age;
  return v;
}

TEST(GameTick, AdvancesCountersAndStandsStillUnderTheFrameStop) {
  TickWorld w;
  w.camera.eyeStep = Vector3{1.0f, 2.0f, 3.0f};
  w.Tick();
  EXPECT_EQ(2, w.state->tickCounter);
  EXPECT_EQ(1, w.state->frameIndex);
  EXPECT_EQ(1, w.state->sectionFrame);
  EXPECT_EQ(0.0f, w.camera.eyeStep.x);

  w.state->frameStop = 1;
  w.camera.eyeStep = Vector3{1.0f, 2.0f, 3.0f};
  w.At(1, 0, 0).age = 3.0f;
  w.At(1, 0, 0).lifeLimit = 100.0f;
  w.Tick();
  EXPECT_EQ(2, w.state->tickCounter);
  EXPECT_EQ(1, w.state->frameIndex);
  EXPECT_EQ(1, w.state->sectionFrame);
  EXPECT_EQ(3.0f, w.At(1, 0, 0).age);
  EXPECT_EQ(0.0f, w.camera.eyeStep.y);  // the eye step is cleared also while stopped
}

TEST(GameTick, TheAttackClockFallsOnPositiveMultiplesOf30OnlyWhileTimeRuns) {
  TickWorld w;
  w.state->sectionFrame = -51;  // an attack whose clock starts at -50
  w.state->attackTimeLeft = 9;
  int ticks = 0;
  while (w.state->attackTimeLeft == 9 && ticks < 200) {
    w.Tick();
    ++ticks;
  }
  EXPECT_EQ(81, ticks);  // clock 30 is reached 80 frames after -50
  w.state->freeze = 1;
  for (int i = 0; i < 60; ++i) w.Tick();
  EXPECT_EQ(8, w.state->attackTimeLeft);
}

TEST(GameTick, BulletsAgeMoveAndExpireOnlyPastTheirLimit) {
  TickWorld w;
  Bullet& b = w.At(1, 0, 2);
  b.age = 9998.0f;
  b.lifeLimit = kUnlimitedLife;
  b.motion = &CountingMotion;
  b.velocity = Vector3{1.0f, 0.0f, 0.0f};
  gMotionCalls = 0;
  w.Tick();
  EXPECT_EQ(1, gMotionCalls);
  EXPECT_EQ(9999.0f, gLastAge);  // the motion sees the age after this tick's increment
  EXPECT_EQ(1.0f, b.step.x);
  w.Tick();
  EXPECT_EQ(10000.0f, b.age);  // at the limit: still alive
  w.Tick();
  EXPECT_EQ(kFreedAge, b.age);  // past it: freed on its 10001st tick
  EXPECT_EQ(kFreedAge, b.lifeLimit);
  EXPECT_EQ(3, gMotionCalls);

  // Frozen: the motion still runs with the unchanged age.
  Bullet& c = w.At(1, 0, 0);
  c.age = 5.0f;
  c.lifeLimit = 6.0f;
  c.motion = &CountingMotion;
  w.state->freeze = 1;
  for (int i = 0; i < 3; ++i) w.Tick();
  EXPECT_EQ(5.0f, c.age);
  EXPECT_EQ(6, gMotionCalls);
  EXPECT_EQ(5.0f, gLastAge);
}

TEST(GameTick, AHitLosesALifeAtTimer43UnlessABombRuns) {
  TickWorld w;
  w.state->power = 10;
  w.actors[0].role = 1;
  w.actors[0].timer = 44.0f;
  w.At(1, 0, 0).age = 1.0f;
  w.At(1, 0, 0).lifeLimit = 500.0f;
  w.Tick();
  EXPECT_EQ(2.0f, w.actors[0].life);
  EXPECT_EQ(0, w.state->power);
  EXPECT_EQ(1, w.state->hitCounter);
  int items = 0;
  for (int i = 0; i < 8; ++i) items += w.At(0, 6, i).age >= 0.0f ? 1 : 0;
  EXPECT_EQ(6, items);
  EXPECT_EQ(-7.0f, w.At(0, 6, 5).params[4]);

  // The boss's bullets are removed while the timer is between 5 and 30.
  while (w.actors[0].timer > 29.0f) w.Tick();
  EXPECT_EQ(kFreedAge, w.At(1, 0, 0).age);
  w.config.bombs = 2;
  while (w.actors[0].role == 1) w.Tick();
  EXPECT_EQ(0.0f, w.actors[0].timer);
  EXPECT_EQ(2, w.state->bombs);

  TickWorld bombed;
  bombed.actors[0].role = 1;
  bombed.actors[0].timer = 44.0f;
  bombed.state->bombBannerTimer = 30;
  bombed.Tick();
  EXPECT_EQ(3.0f, bombed.actors[0].life);
}

TEST(GameTick, TheLastLifeEndsTheGameTenTicksLaterWithoutAPrompt) {
  TickWorld w;
  w.state->playMode = kPlayStagePractice;  // no continue prompt in a practice
  w.actors[0].life = 1.0f;
  w.actors[0].role = 1;
  w.actors[0].timer = 44.0f;
  w.Tick();
  EXPECT_EQ(-1, w.actors[0].role);
  for (int i = 0; i < 9; ++i) w.Tick();
  EXPECT_EQ(kOutcomeRunning, w.state->gameOutcome);
  w.Tick();
  EXPECT_EQ(kOutcomeGameOver, w.state->gameOutcome);
}

TEST(GameTick, OneExtendPerTickEvenAcrossTwoThresholds) {
  TickWorld w;
  w.state->previousScore = 9000000;
  w.state->score = 25000000;
  w.Tick();
  EXPECT_EQ(4.0f, w.actors[0].life);
  EXPECT_EQ(25000000, w.state->previousScore);
  w.Tick();
  EXPECT_EQ(4.0f, w.actors[0].life);
  EXPECT_TRUE(PassesExtend(99999999, 100000000));
  EXPECT_FALSE(PassesExtend(100000000, 200000000));
  EXPECT_FALSE(PassesExtend(10000000, 19999999));
}

TEST(GameTick, ALockOnIsDroppedWhenItsTargetIsGone) {
  TickWorld w;
  w.Enemy(5, Vector3{0.0f, 0.0f, 0.0f});
  w.actors[0].lockTarget = 5;
  w.Tick();
  EXPECT_EQ(5, w.actors[0].lockTarget);
  w.actors[5].life = 0.0f;
  w.Tick();
  EXPECT_EQ(-1, w.actors[0].lockTarget);
  w.actors[0].lockTarget = 1;  // the boss outside a fight
  w.actors[1].life = 50.0f;
  w.Tick();
  EXPECT_EQ(-1, w.actors[0].lockTarget);
}

TEST(GameTick, ABrokenAimIsRepairedFromThePlayersAxis) {
  TickWorld w;
  w.state->aimDirection = Vector3{std::nanf(""), 0.0f, 1.0f};
  w.Tick();
  EXPECT_EQ(-1.0f, w.state->aimDirection.z);
}

// A miss clears the boss's live bullets while its timer runs from 29 down to
// 6; only the Phantasm stage keeps groups: group 20 always, group 15 while
// the boss's attack slot is 14.
TEST(GameTick, AMissKeepsOnlyTheGroupsItsStageKeeps) {
  struct Case {
    int stage;
    int bossSlot;
    bool keeps0, keeps15, keeps20;
  };
  const Case kCases[] = {
      {kStage1, 14, false, false, false},       {kStage2, 14, false, false, false},
      {kStage3, 14, false, false, false},       {kStage4, 14, false, false, false},
      {kStage5, 14, false, false, false},       {kStage6, 14, false, false, false},
      {kExtraStage, 14, false, false, false},   {kTutorialStage, 14, false, false, false},
      {kPhantasmStage, 14, false, true, true},  {kPhantasmStage, 3, false, false, true},
      {kPhantasmStage, 15, false, false, true},
  };
  for (const Case& c : kCases) {
    TickWorld w;
    w.state->stageIndex = c.stage;
    w.SetGroup(1, 15, 2);
    w.SetGroup(1, 20, 2);
    w.actors[1].role = c.bossSlot;
    w.actors[0].role = 1;
    w.actors[0].timer = 30.0f;
    for (int g : {0, 15, 20}) {
      w.At(1, g, 0).age = 1.0f;
      w.At(1, g, 0).lifeLimit = 500.0f;
    }
    w.Tick();
    EXPECT_EQ(29.0f, w.actors[0].timer);
    const bool kept[3] = {c.keeps0, c.keeps15, c.keeps20};
    const int groups[3] = {0, 15, 20};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(kept[k], w.At(1, groups[k], 0).age >= 0.0f)
          << "stage " << c.stage << " slot " << c.bossSlot << " group " << groups[k];
    }
  }
}

class ContinuePromptTest : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    SelectKitBackend(NullBackend());
    ResetNullBackend();
    ASSERT_EQ(0, StartKit());
  }
  void TearDown() override {
    SetNullInputScript(nullptr);
    ResetNullBackend();
    TempWorkingDirTest::TearDown();
  }
};

// Presses confirm on the prompt's "yes" after a release.
void ConfirmYes(NullInput& input, int pump) { input.padButtons = pump == 3 ? 0x10 : 0; }

TEST_F(ContinuePromptTest, AContinueRestoresThePlayerAndDrawsOnWithoutReseeding) {
  TickWorld w;
  w.config.lives = 5;
  w.config.bombs = 2;
  w.state->score = 123456;
  w.state->power = 40;
  w.actors[0].role = -1;
  w.actors[0].timer = 1.0f;
  SeedRandom(77);
  RandomUpTo(100);
  const RandomSnapshot before = SaveRandomState();
  SetNullInputScript(ConfirmYes);
  w.Tick();
  const RandomSnapshot after = SaveRandomState();
  EXPECT_EQ(0, w.actors[0].role);
  EXPECT_EQ(5.0f, w.actors[0].life);
  EXPECT_EQ(1, w.state->continuesUsed);
  EXPECT_EQ(128, w.state->power);
  EXPECT_EQ(0, w.state->score);
  EXPECT_EQ(2, w.state->bombs);
  EXPECT_EQ(kOutcomeRunning, w.state->gameOutcome);
  EXPECT_EQ(before.readIndex, after.readIndex);
  EXPECT_EQ(0, std::memcmp(before.state, after.state, sizeof before.state));
}

TEST_F(ContinuePromptTest, NoIsAGameOverAndTheThirdContinueIsTheLast) {
  TickWorld w;
  w.actors[0].role = -1;
  w.actors[0].timer = 1.0f;
  // Down (cursor on "no") and release, then confirm and release.
  SetNullInputScript([](NullInput& input, int pump) { input.padButtons = pump == 2 ? 0x01 : pump == 4 ? 0x10 : 0; });
  w.Tick();
  EXPECT_EQ(kOutcomeGameOver, w.state->gameOutcome);

  TickWorld used;
  used.state->continuesUsed = 3;
  used.actors[0].role = -1;
  used.actors[0].timer = 1.0f;
  SetNullInputScript(ConfirmYes);
  const int pumps = NullPumpCount();
  used.Tick();
  EXPECT_EQ(kOutcomeGameOver, used.state->gameOutcome);
  EXPECT_EQ(pumps, NullPumpCount());  // no prompt was shown
}

TEST_F(ContinuePromptTest, AClosedWindowEndsThePromptWithoutAContinue) {
  TickWorld w;
  w.actors[0].role = -1;
  w.actors[0].timer = 1.0f;
  CloseNullWindow();
  w.Tick();
  EXPECT_EQ(kOutcomeGameOver, w.state->gameOutcome);
}

// The decor tests load models, so they start the null kit the same way.
using DecorScrollTest = ContinuePromptTest;

// The decor scrolls on every unfrozen tick: a scrolled entry moves by +4
// along z and, once past its stage's threshold, jumps back by the shift.
TEST_F(DecorScrollTest, TheDecorScrollsByItsStagesRanges) {
  struct Range {
    int first, last;
    float threshold, shift;
  };
  struct Case {
    int stage;
    std::vector<Range> ranges;
  };
  const std::vector<Case> kCases = {
      {kStage1, {{0, 2, 1500.0f, 6000.0f}, {3, 29, 300.0f, 900.0f}}},
      {kStage2, {{0, 2, 1500.0f, 6000.0f}}},
      {kStage3, {{0, 2, 1500.0f, 6000.0f}, {5, 29, 1800.0f, 3600.0f}}},
      {kStage4, {{0, 23, 640.0f, 1280.0f}, {24, 29, 1239.0f, 2478.0f}}},
      {kStage5, {{0, 2, 1239.0f, 2478.0f}}},
      {kStage6, {{0, 2, 1062.0f, 4248.0f}}},
      {kExtraStage, {{0, 2, 1239.0f, 2478.0f}, {27, 29, 1239.0f, 2478.0f}}},
      {kPhantasmStage, {{0, 2, 1500.0f, 6000.0f}, {5, 29, 1800.0f, 3600.0f}}},
      {kTutorialStage, {}},
  };
  content_test::WriteModels({"decor.mv1"});
  const KitHandle first = ModelLoad("decor.mv1");
  ASSERT_GT(first, 0);
  for (const Case& c : kCases) {
    TickWorld w;
    w.state->stageIndex = c.stage;
    w.state->section = kSectionFirstRoad;
    // Scrolled entries start 4 short of their threshold; the rest at z = 7.
    float threshold[kStageModelCount];
    float shift[kStageModelCount];
    for (int i = 0; i < kStageModelCount; ++i) {
      threshold[i] = 11.0f;
      shift[i] = 0.0f;
      for (const Range& r : c.ranges) {
        if (i >= r.first && i <= r.last) {
          threshold[i] = r.threshold;
          shift[i] = r.shift;
        }
      }
      w.state->stageModels[i] = i == 0 ? first : CloneModel(first);
      PlaceModel(w.state->stageModels[i], Vector3{1.0f, 2.0f, threshold[i] - 4.0f});
    }
    w.Tick();  // reaching the threshold is not passing it
    for (int i = 0; i < kStageModelCount; ++i) {
      const float z = shift[i] == 0.0f ? 7.0f : threshold[i];
      EXPECT_EQ(z, ModelPosition(w.state->stageModels[i]).z) << "stage " << c.stage << " entry " << i;
    }
    w.Tick();
    for (int i = 0; i < kStageModelCount; ++i) {
      const float z = shift[i] == 0.0f ? 7.0f : threshold[i] + 4.0f - shift[i];
      EXPECT_EQ(z, ModelPosition(w.state->stageModels[i]).z) << "stage " << c.stage << " entry " << i;
    }
    for (int i = 1; i < kStageModelCount; ++i) DestroyModel(w.state->stageModels[i]);
  }
}

// Stage 6's decor stands still in the boss section, and every stage's
// decor stands still while the field is frozen.
TEST_F(DecorScrollTest, TheDecorStandsStillForStage6sBossAndUnderAFreeze) {
  content_test::WriteModels({"decor.mv1"});
  struct Case {
    int stage, section, freeze;
    float z;  // entry 0's z after one tick from 100
  };
  const Case kCases[] = {
      {kStage6, kSectionBoss, 0, 100.0f},      {kStage6, kSectionMidboss, 0, 104.0f},
      {kStage6, kSectionFirstRoad, 1, 100.0f}, {kStage5, kSectionBoss, 0, 104.0f},
      {kStage1, kSectionBoss, 1, 100.0f},
  };
  for (const Case& c : kCases) {
    TickWorld w;
    w.state->stageIndex = c.stage;
    w.state->section = c.section;
    w.state->freeze = c.freeze;
    w.state->stageModels[0] = ModelLoad("decor.mv1");
    ASSERT_GT(w.state->stageModels[0], 0);
    PlaceModel(w.state->stageModels[0], Vector3{0.0f, 0.0f, 100.0f});
    w.Tick();
    EXPECT_EQ(c.z, ModelPosition(w.state->stageModels[0]).z) << "stage " << c.stage << " section " << c.section;
  }
}

}  // namespace
