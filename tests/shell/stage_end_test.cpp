#include <gtest/gtest.h>

#include <string>

#include "platform/kit_text_encoding.h"
#include "shell/in_game_scene.h"
#include "shell/stage_end.h"
#include "tick_world.h"

namespace {

TEST(ClearBonus, TheWorkedExampleAndEveryLivesSetting) {
  struct Case {
    int stageIndex, graze, pointItems, lives;
    std::int64_t bonus;
  };
  const Case cases[] = {
      {2, 500, 300, 8, 480000},  {2, 500, 300, 7, 960000},  {2, 500, 300, 6, 1440000},
      {2, 500, 300, 5, 1920000}, {2, 500, 300, 4, 2400000}, {2, 500, 300, 1, 2400000},
      {0, 0, 1, 8, 200},         {5, 1234, 0, 3, 0},        {8, 100000, 30000, 8, 6054000000},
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

TEST(DrawList, SortedFarToNear) {
  auto list = std::make_unique<DrawList>();
  const float depths[] = {5.0f, 90.0f, 3.0f, 90.0f, 40.0f};
  list->count = 5;
  for (int i = 0; i < 5; ++i) list->entries[i].depth = depths[i];
  SortDrawList(*list);
  // Drawing order: entries 1 and 3 (90, in entry order), 4 (40), 0 (5), 2 (3).
  const int expected[] = {1, 3, 4, 0, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], list->order[i]) << i;
  EXPECT_EQ(5.0f, list->entries[0].depth);  // the entries stay in place
  EXPECT_EQ(0, CompareDrawEntries(list->entries[1], list->entries[3]));
  EXPECT_EQ(-1, CompareDrawEntries(list->entries[1], list->entries[4]));
  EXPECT_EQ(1, CompareDrawEntries(list->entries[2], list->entries[4]));
}

}  // namespace
