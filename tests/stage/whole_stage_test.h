// What the whole-stage tests share: a fixture that runs each test in a
// temporary working directory with a fresh score block, and the plain run
// of a stage from its first frame to its clear with the stage's own pool
// sizes (a test failure when it does not clear within the frames given).
#pragma once

#include <gtest/gtest.h>

#include "core/save_files.h"
#include "core/temp_working_dir.h"
#include "stage/stage_run.h"

class WholeStageTest : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    gGlobalScoreBlock = ScoreBlock{};
  }
};

// `prepare` runs on the set-up run before its first frame (to fill an enemy
// pool, say).
template <typename Prepare>
RunRecord PlayWholeStage(int stage, int difficulty, int playerIndex, int maxFrames, Prepare&& prepare) {
  StageRun run(stage, playerIndex, difficulty);
  UseStagePoolSizes(run);
  prepare(run);
  const RunRecord out = PlayStageToClear(run, maxFrames);
  EXPECT_EQ(kOutcomeCleared, run.state().gameOutcome)
      << "stage " << stage << " d " << difficulty << " player " << playerIndex;
  return out;
}

inline RunRecord PlayWholeStage(int stage, int difficulty, int playerIndex, int maxFrames) {
  return PlayWholeStage(stage, difficulty, playerIndex, maxFrames, [](StageRun&) {});
}
