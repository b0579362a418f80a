/*
 * Tests what StageSetup leaves behind. It checks the replay header and start score in live play
 * and in playback, the pool sizes the boss's groups and the bullet array table take, the screens,
 * fonts and images it makes, and when the highest stage reached rises and is saved. Each test
 * builds a StageRun and calls StageSetup through SetUpStage with the fixture's pools and table.
 * The kit call log is on only around that call, and the global score block is reset before each
 * test and each case.
 */
#include "stage/stage_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/save_files.h"
#include "core/temp_working_dir.h"
#include "core/unwritable_files.h"
#include "platform/kit_call_log.h"
#include "stage_fixture.h"

namespace {

class StageSetupTest : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    gGlobalScoreBlock = ScoreBlock{};
    // Group g gets 10 + g records and group 5 gets 1, so a size read back shows which pool it came
    // from: group 39 reads 49.
    for (int g = 0; g < kGroupCount; ++g) pools[g] = 10 + g;
    pools[5] = 1;
  }
  void TearDown() override {
    EnableKitCallLog(false);
    TempWorkingDirTest::TearDown();
  }
  void SetUpStage(StageRun& run) {
    StageSetup(run.state(), pools, table, run.header, run.stage.sounds, run.stage.sprites, run.actors());
  }
  std::int32_t pools[kGroupCount];
  BulletArrayTable table;
};

TEST_F(StageSetupTest, LivePlayRecordsTheStageStartInTheReplayHeader) {
  StageRun run(2, 5, 3);
  run.state().stageSeed = 31337;
  run.state().startLives = 4;
  run.state().bombs = 2;
  // A negative score shows that live play sets the score and the stage start score to 0 rather
  // than keeping them.
  run.state().score = -50;
  SetUpStage(run);
  EXPECT_EQ(3, run.header.difficulty);
  EXPECT_EQ(5, run.header.playerIndex);
  EXPECT_EQ(31337, run.header.stageRecords[2].seed);
  EXPECT_EQ(4, run.header.stageRecords[2].lives);
  EXPECT_EQ(2, run.header.stageRecords[2].bombs);
  EXPECT_EQ(0, run.state().score);
  EXPECT_EQ(0, run.state().stageStartScore);
  EXPECT_EQ(-1, run.state().currentSpellCard);

  // In playback the header keeps its zero seed and player index, and the stage start score is
  // taken from the state's score, 700.
  StageRun playback(2, 5, 3, 4);  // replay slot 4
  playback.state().score = 700;
  SetUpStage(playback);
  EXPECT_EQ(0, playback.header.stageRecords[2].seed);
  EXPECT_EQ(0, playback.header.playerIndex);
  EXPECT_EQ(700, playback.state().stageStartScore);
}

TEST_F(StageSetupTest, SpellPracticeOfCardZeroMakesItCurrent) {
  StageRun run(0, 0, 2, SpellPracticePlayMode(0));
  SetUpStage(run);
  EXPECT_EQ(0, run.state().currentSpellCard);
}

TEST_F(StageSetupTest, BossGroupsTakeThePoolSizesOfTheStage) {
  StageRun run(0, 0, 1);
  SetUpStage(run);
  const Actor& boss = run.boss();
  EXPECT_EQ(1, boss.groupCapacity[5]);
  EXPECT_EQ(1, BulletArraySize(table, kBossBulletArrayFirst + 5));
  EXPECT_EQ(10 + 39, BulletArraySize(table, kBossBulletArrayFirst + 39));
  EXPECT_EQ(BulletArrayData(table, kBossBulletArrayFirst + 7), boss.groupBullets[7]);
  // These two arrays keep sizes that do not come from the fixture's pools: 3500 for array 9 and 1
  // for the spare.
  EXPECT_EQ(3500, BulletArraySize(table, 9));
  EXPECT_EQ(1, BulletArraySize(table, kSpareBulletArray));
  for (int g = 3; g <= 10; ++g) EXPECT_EQ(0.0f, run.state().shotDamage[g]) << g;
  // Every record of every group moves by the constant motion until spawned.
  EXPECT_EQ(&MotionConstant, boss.groupBullets[7][3].motion);
  // The stage's content ran: stage 1's model group and its kinds.
  EXPECT_EQ(2, boss.groupType[10]);
  EXPECT_EQ(4, run.actors()[37].kind);
  EXPECT_EQ(&run.state().windowImage, run.state().bossDialogue.windowImage);
  EXPECT_EQ(&run.state().windowImage, run.state().midbossDialogue.windowImage);
}

TEST_F(StageSetupTest, ScreensFontsAndPanelsAreMadeInTheirOrder) {
  for (int stage : {0, 8}) {
    StageRun run(stage, 0, 1);
    ClearKitCallLog();
    EnableKitCallLog(true);
    SetUpStage(run);
    EnableKitCallLog(false);
    const std::vector<std::string>& log = KitCallLog();
    EXPECT_EQ(4, std::count(log.begin(), log.end(), "MakeRenderTarget 800 600"));
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "MakeFont  34 1 2"));
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "MakeFont  16 1 2"));
    EXPECT_EQ(2, std::count(log.begin(), log.end(), "MakeFont  24 -1 3"));
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "LoadImageFile image/logo/plus.png"));
    // Of stages 0 and 8, only stage 8 loads plus_on.png; every other count is the same for both.
    EXPECT_EQ(stage == 8 ? 1 : 0, std::count(log.begin(), log.end(), "LoadImageFile image/logo/plus_on.png"));
    EXPECT_EQ(4, std::count(log.begin(), log.end(), "LoadImageFile image/enemy/MC4.png"));
  }
}

TEST_F(StageSetupTest, HighestStageRisesOnlyInLivePlayOfTheFourDifficulties) {
  struct Case {
    int stage;
    int difficulty;
    int playMode;
    int cheat;
    int before;
    int after;
    bool written;
  };
  // The first case is live play from 1 on stage 3, which rises to 3 and writes Score.dat.
  // Practice, mode 2, the cheat flag, stage 6 at difficulty 4 and stage 8 each leave the entry as
  // it was and write nothing.
  const Case cases[] = {
      {3, 1, kPlayGame, 0, 1, 3, true},  {3, 1, kPlayStagePractice, 0, 4, 4, false}, {3, 1, 2, 0, 1, 1, false},
      {3, 1, kPlayGame, 1, 1, 1, false}, {6, 4, kPlayGame, 0, 0, 0, false},          {8, 1, kPlayGame, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    gGlobalScoreBlock = ScoreBlock{};
    // Difficulty 4 reads difficulty 1's entry, so the stage 6 case still checks a defined slot.
    const int index = HighestStageIndex(2, c.difficulty < 4 ? c.difficulty : 1);
    gGlobalScoreBlock.HighestStage[index] = c.before;
    StageRun run(c.stage, 2, c.difficulty, c.playMode);
    run.state().cheatFlag = c.cheat;
    SetUpStage(run);
    EXPECT_EQ(c.after, gGlobalScoreBlock.HighestStage[index]) << c.stage << " " << c.playMode;
    EXPECT_EQ(c.written, Exists("Score.dat")) << c.stage << " " << c.playMode;
    // Removing the file lets the next case's Exists check start without it.
    std::filesystem::remove("Score.dat");
  }
}

// A stage reached while "Score.dat" cannot be written stays reached in
// memory, and the next stage reached writes the whole block.
TEST_F(StageSetupTest, AStageReachedWhileTheRecordsCannotBeWrittenIsWrittenWithTheNext) {
  const int index = HighestStageIndex(2, 1);
  for (const ScoreFileBlock block : kScoreFileBlocks) {
    SCOPED_TRACE(NameOf(block));
    gGlobalScoreBlock = ScoreBlock{};
    gGlobalScoreBlock.SpellSeen[2][1][4] = 1;  // progress from before the stage
    ScoreBlock expected = gGlobalScoreBlock;
    expected.HighestStage[index] = 3;
    {
      // The block scope releases the unwritable file before the next stage is set up.
      const UnwritableScoreFile unwritable(block);
      StageRun run(3, 2, 1, kPlayGame);
      SetUpStage(run);
    }
    // The byte-for-byte comparison shows the raised stage is kept in memory next to the progress
    // set before the stage.
    EXPECT_EQ(std::memcmp(&gGlobalScoreBlock, &expected, sizeof expected), 0);
    EXPECT_TRUE(ScoreFileBehind());
    EXPECT_FALSE(Exists("Score.dat"));

    StageRun next(4, 2, 1, kPlayGame);
    // With the file writable again, reaching stage 4 writes the whole block, the earlier progress
    // included, and the file is no longer behind.
    SetUpStage(next);
    expected.HighestStage[index] = 4;
    EXPECT_FALSE(ScoreFileBehind());
    EXPECT_TRUE(ScoreFileHolds(expected));
    std::filesystem::remove("Score.dat");
  }
}

}  // namespace
