// The central check of replays: a stage played live from an input script
// and saved as the save dialog saves it plays back through the same game
// code with the same play state at every frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save_files.h"
#include "core/temp_working_dir.h"
#include "replay_run.h"

namespace {

class ReplayRoundTrip : public TempWorkingDirTest {};

void ExpectSameFrames(const StageReport& recorded, const StageReport& played, int lastAttempt) {
  // The playback runs only the recording's last attempt.
  std::vector<std::uint64_t> last;
  for (std::size_t k = 0; k < recorded.frameHashes.size(); ++k) {
    if (recorded.frameAttempts[k] == lastAttempt) last.push_back(recorded.frameHashes[k]);
  }
  ASSERT_EQ(last.size(), played.frameHashes.size());
  for (std::size_t k = 0; k < last.size(); ++k) {
    ASSERT_EQ(last[k], played.frameHashes[k]) << "first difference at frame " << k + 1;
  }
  EXPECT_EQ(recorded.score, played.score);
}

TEST_F(ReplayRoundTrip, Stage1PlaysBackWithTheSameStateAtEveryFrame) {
  ScriptedStage script;
  script.stageIndex = 0;
  script.frames = 240;
  script.inputSeed = 7;
  ReplayData recorded;
  const StageReport live = RecordScriptedStage(script, recorded, 0);
  ASSERT_EQ(240, live.frames);
  EXPECT_EQ(241, recorded.header.stageRecords[1].firstIndex);

  ReplayData loaded;
  ASSERT_TRUE(ReadReplayFile("Replay/rep0.dat", loaded));
  const std::vector<StageReport> played = PlayBackReplay(loaded, 0, 0, true);
  ASSERT_EQ(1u, played.size());
  EXPECT_EQ(240, played[0].frames);
  ExpectSameFrames(live, played[0], 0);
}

// Lunatic through the first road's random waves: their spawns and the
// enemies' volleys replay draw for draw.
TEST_F(ReplayRoundTrip, Stage1RandomWavesOnLunaticPlayBackWithTheSameStateAtEveryFrame) {
  ScriptedStage script;
  script.stageIndex = 0;
  script.difficulty = 3;
  script.frames = 780;
  script.inputSeed = 9;
  ReplayData recorded;
  const StageReport live = RecordScriptedStage(script, recorded, 1);
  ASSERT_EQ(780, live.frames);

  ReplayData loaded;
  ASSERT_TRUE(ReadReplayFile("Replay/rep1.dat", loaded));
  const std::vector<StageReport> played = PlayBackReplay(loaded, 0, 0, true);
  ASSERT_EQ(1u, played.size());
  ExpectSameFrames(live, played[0], 0);
}

TEST_F(ReplayRoundTrip, AnotherInputScriptGivesAnotherRun) {
  ScriptedStage script;
  script.frames = 120;
  ReplayData a;
  ReplayData b;
  script.inputSeed = 7;
  const StageReport first = RecordScriptedStage(script, a);
  script.inputSeed = 8;
  const StageReport second = RecordScriptedStage(script, b);
  EXPECT_NE(first.hash, second.hash);
}

struct RetryCase {
  int stageIndex;
  int retryAtFrame;  // a frame of the first attempt with enemies and their bullets up
  int frames;        // frames of the retried attempt
};

// With this input script on Normal, stage 1's first road has 13 enemies and
// 19 of their bullets up at frame 400, stage 2's 21 enemies and 191 bullets
// at frame 220.
const RetryCase kRetryCases[] = {
    {0, 400, 440},
    {1, 220, 260},
};

// A retry in the middle of a fight starts again from the field a freshly set
// up stage starts from: it repeats the first attempt frame for frame (the
// script gives the same input at the same frame numbers), and the saved
// replay, which keeps only the retried attempt, plays it back exactly.
TEST_F(ReplayRoundTrip, ARetryAmidEnemiesAndBulletsRepeatsTheFirstAttemptAndPlaysBack) {
  for (const RetryCase& c : kRetryCases) {
    SCOPED_TRACE("stage index " + std::to_string(c.stageIndex));
    ScriptedStage script;
    script.stageIndex = c.stageIndex;
    script.frames = c.frames;
    script.inputSeed = 11;
    script.retryAtFrame = c.retryAtFrame;
    ReplayData recorded;
    const StageReport live = RecordScriptedStage(script, recorded);
    ASSERT_EQ(2, live.attempts);

    std::vector<std::uint64_t> first;
    std::vector<std::uint64_t> second;
    for (std::size_t k = 0; k < live.frameHashes.size(); ++k) {
      (live.frameAttempts[k] == 0 ? first : second).push_back(live.frameHashes[k]);
    }
    // The retry left attempt 0 in the input pass of its retry frame.
    ASSERT_EQ(static_cast<std::size_t>(c.retryAtFrame - 1), first.size());
    ASSERT_EQ(static_cast<std::size_t>(c.frames), second.size());
    for (std::size_t k = 0; k < first.size(); ++k) ASSERT_EQ(first[k], second[k]) << "frame " << k + 1;

    const std::vector<StageReport> played = PlayBackReplay(recorded, c.stageIndex, 0, true);
    ASSERT_EQ(1u, played.size());
    ExpectSameFrames(live, played[0], 1);
  }
}

TEST_F(ReplayRoundTrip, TheTutorialPlaysTheSameTwiceFromTheSameScript) {
  // The tutorial records no input words (its replay cannot be saved); two
  // live runs of one script must still agree frame by frame.
  ScriptedStage script;
  script.stageIndex = 8;
  script.frames = 200;
  script.inputSeed = 3;
  ReplayData a;
  ReplayData b;
  const StageReport first = RecordScriptedStage(script, a);
  const StageReport second = RecordScriptedStage(script, b);
  ASSERT_EQ(200u, first.frameHashes.size());
  EXPECT_EQ(first.frameHashes, second.frameHashes);
}

TEST_F(ReplayRoundTrip, EveryPromptOfAGameOverIsAnsweredAndTheRunEnds) {
  struct Case {
    int stage;
    int difficulty;
  };
  // Stage 1 offers a continue (declined), then the save dialog; the Extra
  // stage offers none and goes straight to the save dialog.
  for (const Case c : {Case{0, 1}, Case{6, 4}}) {
    SCOPED_TRACE(c.stage);
    ScriptedStage script;
    script.stageIndex = c.stage;
    script.difficulty = c.difficulty;
    script.frames = 400;
    script.lastLifeLostAtFrame = 30;
    ReplayData recorded;
    const StageReport live = RecordScriptedStage(script, recorded, 2);
    EXPECT_FALSE(live.modalTimedOut);
    // The player's fall takes 10 frames; a continue taken would have played
    // on to the frame limit.
    EXPECT_GT(live.frames, 30);
    EXPECT_LT(live.frames, 60);
    EXPECT_TRUE(live.replaySaved);
    ReplayData loaded;
    EXPECT_TRUE(ReadReplayFile("Replay/rep2.dat", loaded));
  }
}

}  // namespace
