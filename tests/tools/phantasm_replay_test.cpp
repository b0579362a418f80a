// The Phantasm stage recorded live from its first frame by the input script
// and saved as the save dialog saves it plays back through the same game
// code with the same play state at every frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/save_files.h"
#include "core/temp_working_dir.h"
#include "replay_run.h"

namespace {

class PhantasmReplay : public TempWorkingDirTest {};

TEST_F(PhantasmReplay, TheStagePlaysBackWithTheSameStateAtEveryFrame) {
  constexpr int kFrames = 2000;
  ScriptedStage script;
  script.stageIndex = 7;
  script.difficulty = 4;
  script.frames = kFrames;
  script.inputSeed = 7;
  ReplayData recorded;
  const StageReport live = RecordScriptedStage(script, recorded, 0);
  ASSERT_EQ(kFrames, live.frames);
  EXPECT_GT(live.score, 0);  // the script's shots found the road's enemies

  ReplayData loaded;
  ASSERT_TRUE(ReadReplayFile("Replay/rep0.dat", loaded));
  const std::vector<StageReport> played = PlayBackReplay(loaded, 7, kFrames, true);
  ASSERT_EQ(1u, played.size());
  EXPECT_EQ(7, played[0].stageIndex);
  ASSERT_EQ(live.frameHashes.size(), played[0].frameHashes.size());
  for (std::size_t k = 0; k < live.frameHashes.size(); ++k) {
    ASSERT_EQ(live.frameHashes[k], played[0].frameHashes[k]) << "first difference at frame " << k + 1;
  }
  EXPECT_EQ(live.hash, played[0].hash);
  EXPECT_EQ(live.score, played[0].score);
}

}  // namespace
