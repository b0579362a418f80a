/*
 * Tests the stage script helpers one at a time: the colour group mapping, the boss move target and
 * its random draws, the sizes and bounds of the stage work area and its allocation failure, and
 * one stage routine called on a freshly reset state. The draw test saves and restores the
 * generator so that RandomDirection and BossMoveTarget see the same two draws. RoutineTest resets
 * the score block, the game state and every actor, and gives the work area 12 records before any
 * routine is called through Call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "core/save_files.h"
#include "core/temp_working_dir.h"
#include "platform/kit_random.h"
#include "scripts/spell_cards.h"
#include "scripts/stage_routines.h"

namespace {

TEST(StageScriptHelpers, CycleColourGroup) {
  const int cases[][2] = {{-3, -3}, {7, 4}, {13, 0}, {0, 4}, {1, 1},  {2, 17},
                          {3, 16},  {4, 3}, {5, 15}, {6, 0}, {-7, 4}, {-8, -1}};
  // Each row is an input and its expected group; the input is streamed so a failing row can be
  // told apart.
  for (const auto& c : cases) EXPECT_EQ(c[1], CycleColourGroup(c[0])) << c[0];
}

TEST(StageScriptHelpers, BossMoveTargetDrawsTwoNumbersInModeOne) {
  SeedRandom(99);
  const std::uint64_t before = RandomDrawCount();
  const Vector3 home = BossMoveTarget(0);
  EXPECT_EQ(before, RandomDrawCount());
  EXPECT_EQ(0.0f, home.x);
  EXPECT_EQ(-130.0f, home.z);
  // RandomDirection(30) is read ahead on a snapshot, then the generator is restored, so mode 1
  // must consume exactly these draws: for example moved.z is v.z - 130.
  const RandomSnapshot snapshot = SaveRandomState();
  const Vector3 v = RandomDirection(30.0f);
  RestoreRandomState(snapshot);
  const std::uint64_t start = RandomDrawCount();
  const Vector3 moved = BossMoveTarget(1, Vector3{5.0f, 5.0f, 5.0f});
  EXPECT_EQ(2u, RandomDrawCount() - start);
  EXPECT_EQ(4.0f * v.x, moved.x);
  EXPECT_EQ(4.0f * v.y, moved.y);
  EXPECT_EQ(v.z - 130.0f, moved.z);
}

TEST(StageScriptHelpers, StageWorkSizesAndBounds) {
  const int want[9] = {12, 5, 5, 5, 5, 200, 250, 400, 5};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(want[i], StageWorkSize(i));
  StageWork work;
  work.records.resize(5);
  // Valid indices run from 0 to size - 1; both 5 and -1 must give null rather than an out-of-range
  // record.
  EXPECT_NE(nullptr, StageWorkRecord(work, 4));
  EXPECT_EQ(nullptr, StageWorkRecord(work, 5));
  EXPECT_EQ(nullptr, StageWorkRecord(work, -1));
}

// A work area that cannot be had is reported, never thrown through the scene.
TEST(StageScriptHelpers, StageWorkAllocationReportsFailure) {
  StageWork work;
  ASSERT_TRUE(AllocateStageWork(work, 400));
  ASSERT_EQ(400u, work.records.size());
  EXPECT_EQ(0.0f, work.records[399].x);
  // A size above max_size() cannot be allocated: the call returns false and leaves records empty.
  EXPECT_FALSE(AllocateStageWork(work, work.records.max_size() + 1));
  EXPECT_TRUE(work.records.empty());
}

class RoutineTest : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    gGlobalScoreBlock = ScoreBlock{};
    ResetGameState(*state);
    state->playMode = kPlayGame;
    for (Actor& a : actors) a = Actor{};
    work.records.resize(12);
  }
  void Call(StageRoutine routine) { routine(*state, actors.data(), sprites, sounds, work); }

  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  std::vector<Actor> actors = std::vector<Actor>(kActorCount);
  EffectSprite sprites[kEffectSpriteCount]{};
  SoundSet sounds{};
  StageWork work;
};

// The section frame and the boss's life are set to the distinct values 17 and 33 so any change to
// them would be caught.
TEST_F(RoutineTest, SkipToFirstAttackTouchesOnlyMotionAndSlot) {
  state->sectionFrame = 17;
  actors[1].life = 33.0f;
  actors[1].motionCode = 4;
  Call(SkipToFirstAttack);
  EXPECT_EQ(13, actors[1].motionCode);
  EXPECT_EQ(1, actors[1].role);
  EXPECT_EQ(17, state->sectionFrame);
  EXPECT_EQ(33.0f, actors[1].life);
}

}  // namespace
