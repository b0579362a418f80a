#include "shell/stage_end.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/temp_working_dir.h"
#include "core/unwritable_files.h"
#include "platform/kit_call_log.h"
#include "platform/kit_font.h"
#include "platform/kit_text_encoding.h"
#include "platform/null/null_backend.h"
#include "replay_run.h"
#include "shell/in_game_scene.h"
#include "tick_world.h"

namespace {

TEST(ClearBonus, TheWorkedExampleAndEveryLivesSetting) {
  struct Case {
    int stageIndex, graze, pointItems, lives;
    std::int64_t bonus;
  };
  const Case cases[] = {
      {2, 500, 300, 8, 480000},
      {2, 500, 300, 7, 960000},
      {2, 500, 300, 6, 1440000},
      {2, 500, 300, 5, 1920000},
      {2, 500, 300, 4, 2400000},
      {2, 500, 300, 1, 2400000},
      {0, 0, 1, 8, 200},
      {5, 1234, 0, 3, 0},
      {8, 100000, 30000, 8, 6054000000},
      // N = 4.6e19 does not fit 64 bits: the bonus is held at the largest value.
      {8, INT32_MAX, INT32_MAX, 1, INT64_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.bonus, ClearBonus(c.stageIndex, c.graze, c.pointItems, c.lives))
        << c.stageIndex << " " << c.graze << " " << c.pointItems << " " << c.lives;
  }
  // Large odd products stay exact where a float factor would round.
  EXPECT_EQ(16777217LL * 10 * 2 / 5, ClearBonus(0, 16777117, 1, 7));
  EXPECT_EQ(INT32_MAX, AddScore(2000000000, 6054000000));
  EXPECT_EQ(INT32_MIN, AddScore(-2000000000, -6054000000));
  EXPECT_EQ(480123, AddScore(123, 480000));
}

TEST(ClearBonus, TheTallyTexts) {
  TickWorld w;
  GameState& s = *w.state;
  s.stageIndex = 2;
  s.graze = 500;
  s.pointItems = 300;
  s.score = 1234567;
  s.bombs = 2;
  s.power = 128;
  TallyText lines[kTallyLines];
  FormatTally(s, 3.0f, 8, lines);
  const std::string want[kTallyLines] = {"Score:001234567",
                                         "Player:3",
                                         "Bomb:2",
                                         "Power:128",
                                         "Graze:500",
                                         Cp932FromUtf8("点:300"),
                                         "Stage Clear",
                                         "Stage * 1000 =   3000",
                                         "Graze *   10 =   5000",
                                         Cp932FromUtf8("*　Point Item 300"),
                                         "Player Penalty * 0.20",
                                         "Total     =    480000"};
  for (int i = 0; i < kTallyLines; ++i) EXPECT_EQ(want[i], lines[i].text) << i;
  EXPECT_EQ(250, lines[11].x);
  EXPECT_EQ(290, lines[11].y);
  FormatTally(s, 3.0f, 3, lines);
  EXPECT_STREQ("Player Penalty * 1.00", lines[10].text);
  EXPECT_STREQ("Total     =    2400000", lines[11].text);
}

TEST(ClearBonus, PaidWithAnExtendUnlessBackToTheTitle) {
  TickWorld w;
  GameState& s = *w.state;
  s.stageIndex = 2;
  s.graze = 500;
  s.pointItems = 300;
  s.score = 9600000;
  s.previousScore = 9600000;
  w.config.lives = 8;
  s.gameOutcome = kOutcomeCleared;
  PayClearBonus(s, w.config, w.sounds, w.actors.data());
  EXPECT_EQ(10080000, s.score);
  EXPECT_EQ(4.0f, w.actors[0].life);
  EXPECT_EQ(9600000, s.previousScore);

  TickWorld title;
  title.state->pointItems = 300;
  title.state->gameOutcome = kOutcomeTitle;
  PayClearBonus(*title.state, title.config, title.sounds, title.actors.data());
  EXPECT_EQ(0, title.state->score);
}

TEST(StageEnd, LivePlayRecordsTheNextStagesStart) {
  TickWorld w;
  GameState& s = *w.state;
  ReplayHeader header{};
  s.stageIndex = 3;
  s.frameIndex = 5000;
  s.score = 777;
  s.bombs = 1;
  s.power = 96;
  s.continuesUsed = 1;
  w.actors[0].life = 2.9f;
  RecordStageEnd(s, header, 12000, w.actors.data());
  EXPECT_EQ(777, header.stageRecords[3].endScore);
  EXPECT_EQ(17001, header.stageRecords[4].firstIndex);
  EXPECT_EQ(2, header.stageRecords[4].lives);
  EXPECT_EQ(1, header.stageRecords[4].bombs);
  EXPECT_EQ(96, header.stageRecords[4].power);
  EXPECT_EQ(1, header.continuesUsed);

  s.stageIndex = 8;  // the last record has no next one
  RecordStageEnd(s, header, 0, w.actors.data());
  EXPECT_EQ(777, header.stageRecords[8].endScore);

  ReplayHeader untouched{};
  s.playMode = 2;  // playback records nothing
  RecordStageEnd(s, untouched, 0, w.actors.data());
  EXPECT_EQ(0, untouched.stageRecords[8].endScore);
}

// A run longer than the input log (90000 entries, the words of frame f at
// entry firstIndex + f): a stage whose last frame's words fall at entry 89999
// or before is recorded; one that ran past the end or began there is recorded
// as not played, and the save dialog counts the whole stages before it. The
// next stage's start is kept either way.
TEST(StageEnd, OnlyAStageWhoseEveryFrameWasRecordedIsInTheReplay) {
  struct Case {
    int firstIndex;
    int lastFrame;
    std::int32_t endScore;
    std::int32_t nextFirstIndex;
    int dialogCount;  // -1: the dialog says nothing of the log
  };
  const Case cases[] = {
      {89000, 999, 777, 90000, -1},  // the last words at entry 89999
      {89000, 1000, -1, 90001, 4},   // the last frame's words would be entry 90000
      {89000, 2397, -1, 91398, 4},   // began inside the log, ran far past its end
      {0, 89999, 777, 90000, -1},    // one stage filling the log exactly
      {0, 90000, -1, 90001, 4},      // one stage one frame too long
      {89999, 0, 777, 90000, -1},    // closed before its first frame, inside the log
      {90000, 0, -1, 90001, 4},      // began at the end of a log the last stage filled
      {90000, 50, -1, 90051, 4},     // began at the end and played on
      {91398, 5000, -1, 96399, 4},   // began past the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.firstIndex) + " + " + std::to_string(c.lastFrame));
    TickWorld w;
    GameState& s = *w.state;
    ReplayHeader header{};
    for (ReplayStageRecord& r : header.stageRecords) r.endScore = -1;
    for (int k = 0; k < 4; ++k) header.stageRecords[k].endScore = 1000 * (k + 1);
    s.stageIndex = 4;
    s.frameIndex = c.lastFrame;
    s.score = 777;
    RecordStageEnd(s, header, c.firstIndex, w.actors.data());
    EXPECT_EQ(c.endScore, header.stageRecords[4].endScore);
    EXPECT_EQ(c.nextFirstIndex, header.stageRecords[5].firstIndex);
    EXPECT_EQ(c.dialogCount, ReplayStagesWhenCutShort(header, c.firstIndex, c.lastFrame));
  }
}

// A stage practice, or a run whose first stage outgrew the log: nothing
// whole is left, and the dialog says so.
TEST(StageEnd, AFirstStageCutByTheLogLeavesNoStage) {
  TickWorld w;
  GameState& s = *w.state;
  s.playMode = kPlayStagePractice;
  s.stageIndex = 2;
  s.frameIndex = 90000;
  s.score = 5000;
  ReplayHeader header{};
  for (ReplayStageRecord& r : header.stageRecords) r.endScore = -1;
  header.stageRecords[0].endScore = 0;  // as a launch leaves it
  RecordStageEnd(s, header, 0, w.actors.data());
  for (const ReplayStageRecord& r : header.stageRecords) EXPECT_LE(r.endScore, 0);
  EXPECT_EQ(0, ReplayStagesWhenCutShort(header, 0, 90000));
}

TEST(StageEnd, TheStagesAReplayHoldsWhenTheRunOutgrewTheLog) {
  ReplayHeader header{};
  for (ReplayStageRecord& r : header.stageRecords) r.endScore = -1;
  for (int k = 0; k < 4; ++k) header.stageRecords[k].endScore = 1000 * (k + 1);
  struct Case {
    int firstIndex;
    int lastFrame;
    int held;
  };
  const Case cases[] = {{0, 89999, -1}, {80000, 9999, -1}, {80000, 10000, 4}, {91398, 12000, 4}, {0, 90000, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.held, ReplayStagesWhenCutShort(header, c.firstIndex, c.lastFrame))
        << c.firstIndex << " " << c.lastFrame;
  }
}

// The replay save dialog driven by its keys on the null backend, its texts
// read from the kit's call log: a key is pressed for one pump every 20.
class SaveDialogTest : public TempWorkingDirTest {};

struct DialogOutcome {
  bool retry = false;
  std::vector<std::string> texts;  // the drawn texts, in order
};

DialogOutcome RunSaveDialog(int stagesWhenCutShort, std::vector<int> keys) {
  DialogOutcome out;
  if (!StartHeadlessKit()) return out;
  TickWorld w;
  GameState& s = *w.state;
  s.playMode = kPlayGame;
  s.popFont20 = MakeFont(nullptr, 20, 3, 3);
  s.popFont14 = MakeFont(nullptr, 14, 1, 3);
  ReplayHeader header{};
  header.playerIndex = 1;
  auto buffer = std::make_unique<ReplayInputBuffer>();
  ReplayList replays{};
  // The dialog's opening second of waiting pumps too: the keys count the
  // pumps after it.
  const std::uint64_t opened = NullClockMilliseconds() + 1000;
  int pump = 0;
  SetNullInputScript([keys, opened, &pump](NullInput& input, int) {
    input.padButtons = 0;
    if (NullClockMilliseconds() < opened) return;
    pump += 1;
    if (pump > 20 * static_cast<int>(keys.size() + 3)) CloseNullWindow();
    if (pump % 20 == 0 && pump / 20 <= static_cast<int>(keys.size())) input.padButtons = keys[pump / 20 - 1];
  });
  ClearKitCallLog();
  EnableKitCallLog(true);
  out.retry = ReplaySaveDialog(s, header, *buffer, ConfigRecord{}, replays, 0, w.sounds, stagesWhenCutShort);
  EnableKitCallLog(false);
  SetNullInputScript(nullptr);
  for (const std::string& line : KitCallLog()) {
    if (line.rfind("DrawTextWithFont ", 0) == 0) out.texts.push_back(line);
  }

  ResetFonts();
  return out;
}

int FirstWith(const std::vector<std::string>& texts, const std::string& part) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].find(part) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

constexpr int kConfirm = 0x10;
constexpr int kRight = 0x04;

TEST_F(SaveDialogTest, ACutShortReplaySaysHowManyStagesItHolds) {
  const DialogOutcome shown = RunSaveDialog(4, {kConfirm, kConfirm});
  EXPECT_FALSE(shown.retry);
  EXPECT_GE(FirstWith(shown.texts, "リプレイに残るのは4ステージです"), 0);
  EXPECT_LT(FirstWith(shown.texts, "保存できませんでした"), 0);
  EXPECT_EQ(ReadBytes("Replay/rep0.dat").size(), kReplayFileSize);

  const DialogOutcome whole = RunSaveDialog(-1, {kConfirm, kConfirm});
  EXPECT_LT(FirstWith(whole.texts, "リプレイに残る"), 0);
  EXPECT_GE(FirstWith(whole.texts, "リプレイを残しますか"), 0);
}

// Nothing whole is left: the dialog says so rather than "0 stages", and a
// save is still made (it lists with no stage to play).
TEST_F(SaveDialogTest, AReplayWithNoWholeStageSaysNoneRemains) {
  const DialogOutcome none = RunSaveDialog(0, {kConfirm, kConfirm});
  EXPECT_FALSE(none.retry);
  EXPECT_GE(FirstWith(none.texts, "リプレイに残るステージはありません"), 0);
  EXPECT_LT(FirstWith(none.texts, "リプレイに残るのは"), 0);
  EXPECT_EQ(ReadBytes("Replay/rep0.dat").size(), kReplayFileSize);
}

TEST_F(SaveDialogTest, AFailedSaveIsToldAndTheQuestionComesBack) {
  // "Replay" is a plain file: the directory cannot be made.
  WriteBytes("Replay", "x", 1);
  const DialogOutcome out = RunSaveDialog(-1, {kConfirm, kConfirm, kRight, kConfirm});
  EXPECT_FALSE(out.retry);
  const int failed = FirstWith(out.texts, "リプレイを保存できませんでした");
  const int named = FirstWith(out.texts, "名前を入力してください");
  ASSERT_GE(named, 0);
  ASSERT_GE(failed, 0);
  EXPECT_GT(failed, named) << "told only after the save was tried";
  EXPECT_NE(out.texts[failed].find(" ff0000 "), std::string::npos) << out.texts[failed];
  EXPECT_GE(FirstWith(std::vector<std::string>(out.texts.begin() + failed, out.texts.end()), "リプレイを残しますか"),
            0);
  EXPECT_EQ(ReadBytes("Replay"), std::vector<unsigned char>{'x'});
}

// A clear recorded while "Score.dat" cannot be written stays in memory, and
// the next clear writes the whole block.
TEST_F(SaveDialogTest, AClearWhileTheRecordsCannotBeWrittenIsWrittenWithTheNext) {
  // A game on `difficulty` cleared by player 1; the dialog the clear flag is
  // set by ends at its first pump, the window being closed.
  const auto clear = [](int difficulty) {
    ASSERT_TRUE(StartHeadlessKit());
    TickWorld w;
    GameState& s = *w.state;
    s.playMode = kPlayGame;
    s.gameOutcome = kOutcomeCleared;
    s.stageIndex = 5;
    s.difficulty = difficulty;
    s.playerIndex = 1;
    ReplayHeader header{};
    auto buffer = std::make_unique<ReplayInputBuffer>();
    const ReplayList replays{};
    CloseNullWindow();
    ReplaySaveDialog(s, header, *buffer, ConfigRecord{}, replays, 0, w.sounds, -1);
  };
  for (const ScoreFileBlock block : kScoreFileBlocks) {
    SCOPED_TRACE(NameOf(block));
    gGlobalScoreBlock = ScoreBlock{};
    gGlobalScoreBlock.HighestStage[HighestStageIndex(1, 2)] = 5;
    ScoreBlock expected = gGlobalScoreBlock;
    expected.ClearFlags[2][1] = 1;
    {
      const UnwritableScoreFile unwritable(block);
      clear(2);
    }
    EXPECT_EQ(std::memcmp(&gGlobalScoreBlock, &expected, sizeof expected), 0);
    EXPECT_TRUE(ScoreFileBehind());
    EXPECT_FALSE(Exists("Score.dat"));

    clear(3);
    expected.ClearFlags[3][1] = 1;
    EXPECT_FALSE(ScoreFileBehind());
    EXPECT_TRUE(ScoreFileHolds(expected));
    std::filesystem::remove("Score.dat");
  }
  ResetNullBackend();
}

TEST(StageEnd, WhenTheSaveDialogAndTheEndingAreDue) {
  struct Case {
    int playMode, stageIndex, difficulty, outcome, continues;
    bool dialog, ending;
  };
  const Case cases[] = {
      {kPlayGame, 5, 1, kOutcomeCleared, 0, true, true},
      {kPlayGame, 4, 0, kOutcomeCleared, 0, true, true},
      {kPlayGame, 4, 1, kOutcomeCleared, 0, false, false},
      {kPlayGame, 2, 1, kOutcomeGameOver, 0, true, false},
      {kPlayGame, 5, 1, kOutcomeCleared, 1, false, true},  // never after a continue
      {kPlayGame, 8, 1, kOutcomeCleared, 0, false, false},
      {kPlayStagePractice, 1, 2, kOutcomeCleared, 0, true, false},
      {kPlayStagePractice, 1, 2, kOutcomeTitle, 0, false, false},
      {SpellPracticePlayMode(4), 1, 2, kOutcomeCleared, 0, false, false},
      {3, 5, 1, kOutcomeCleared, 0, false, false},
  };
  for (const Case& c : cases) {
    TickWorld w;
    GameState& s = *w.state;
    s.playMode = c.playMode;
    s.stageIndex = c.stageIndex;
    s.difficulty = c.difficulty;
    s.gameOutcome = c.outcome;
    s.continuesUsed = c.continues;
    EXPECT_EQ(c.dialog, SaveDialogDue(s)) << c.playMode << " " << c.stageIndex << " " << c.outcome;
    EXPECT_EQ(c.ending, ClearedFinalStage(s)) << c.playMode << " " << c.stageIndex << " " << c.outcome;
  }
}

}  // namespace
