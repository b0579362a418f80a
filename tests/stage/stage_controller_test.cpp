/*
 * Drives StageController through a StageRun to check how a fight moves along its boss or midboss
 * sequence. It covers time-outs and life-outs, life bars, held attacks, untimed slots, the stage's
 * end, spell practice and the tutorial. It also covers card capture with its score records, bullet
 * cancels, the music fade and field clears. RunningAttack puts the boss in the middle of a slot. A
 * test then either calls StageController once or steps run.Frame(), which advances the clock
 * first. SetUp clears the global score block so that no test starts with cards already seen or
 * captured.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/save_files.h"
#include "core/temp_working_dir.h"
#include "core/unwritable_files.h"
#include "objects/enemy_defeat.h"
#include "platform/kit_call_log.h"
#include "platform/kit_random.h"
#include "scripts/spell_cards.h"
#include "stage_fixture.h"

namespace {

class StageControllerTest : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    gGlobalScoreBlock = ScoreBlock{};
  }
};

// Puts a fight in the middle of its sequence: slot `slot` running at
// sequence position `position`, hold released.
void RunningAttack(StageRun& run, int section, int slot, int position) {
  // The move target, lock target and clock of 200 are deliberately away from what a newly loaded
  // slot sets, so the tests can see them reset. With 5 seconds left, the attack never times out
  // unless a test changes that.
  GameState& s = run.state();
  s.section = section;
  s.sequencePos = position;
  s.attackCheckHold = 0;
  s.sectionFrame = 200;
  s.attackTimeLeft = 5;
  run.boss().role = static_cast<int16_t>(slot);
  run.boss().life = 50.0f;
  run.boss().moveTarget = Vector3{9.0f, 9.0f, 9.0f};
  run.boss().lockTarget = 5;
}

TEST_F(StageControllerTest, TimeOutLoadsTheNextSlotWithinTheBar) {
  StageRun run(0, 0, 1);  // boss sequence 1, 5, -6, 10, -11, 0
  RunningAttack(run, kSectionBoss, 1, 0);
  run.state().lifeBarsLeft = 2;
  run.state().attackTimeLeft = 0;
  StageController(run.state(), run.actors(), run.stage.sprites, run.work, run.stage.sounds);
  const GameState& s = run.state();
  // The next entry, 5, is positive, so the slot changes within the same bar. It gets life 100 and
  // 24 seconds, the clock restarts at -50, and the move target and lock are reset.
  EXPECT_EQ(5, run.boss().role);
  EXPECT_EQ(1, s.sequencePos);
  EXPECT_EQ(-50, s.sectionFrame);
  EXPECT_EQ(100.0f, run.boss().life);
  EXPECT_EQ(24, s.attackTimeLeft);
  EXPECT_EQ(2, s.lifeBarsLeft);
  EXPECT_EQ(0, run.boss().lockTarget);
  EXPECT_EQ(-130.0f, run.boss().moveTarget.z);
  EXPECT_EQ(0.0f, run.boss().moveTarget.x);
}

TEST_F(StageControllerTest, LifeOutIntoANegativeEntryStartsANewLifeBar) {
  StageRun run(0, 0, 1);
  RunningAttack(run, kSectionBoss, 5, 1);
  run.state().lifeBarsLeft = 2;
  run.boss().life = 0.0f;
  StageController(run.state(), run.actors(), run.stage.sprites, run.work, run.stage.sounds);
  // Entry -6 is negative, so a new bar starts. lifeBarsLeft drops from 2 to 1, and barStartPos
  // records position 2 for the new slot 6, which has life 1000 and 29 seconds.
  EXPECT_EQ(6, run.boss().role);
  EXPECT_EQ(2, run.state().sequencePos);
  EXPECT_EQ(1, run.state().lifeBarsLeft);
  EXPECT_EQ(2, run.state().barStartPos);
  EXPECT_EQ(1000.0f, run.boss().life);
  EXPECT_EQ(29, run.state().attackTimeLeft);
}

TEST_F(StageControllerTest, HeldAttackNeverEndsAndRunsItsRoutine) {
  StageRun run(0, 0, 1);
  RunningAttack(run, kSectionBoss, 5, 1);  // spell card 1
  // While the hold is set, neither zero time nor negative life ends the slot. Starting from -3,
  // the five frames carry the clock through 0 up to 2, and at clock 0 the card's routine declares
  // card 1.
  run.state().attackCheckHold = 1;
  run.state().attackTimeLeft = 0;
  run.boss().life = -5.0f;
  run.state().sectionFrame = -3;
  for (int i = 0; i < 5; ++i) run.Frame();
  EXPECT_EQ(5, run.boss().role);
  EXPECT_EQ(1, run.state().sequencePos);
  // The card's routine ran and declared itself at clock 0.
  EXPECT_EQ(1, run.state().currentSpellCard);
  EXPECT_EQ(40, run.state().spellBannerTimer);
}

TEST_F(StageControllerTest, NoTimeLimitEndsOnlyByLife) {
  StageRun run(0, 0, 1);
  RunningAttack(run, kSectionBoss, 10, 3);  // then -11: the after-defeat slot
  // 9999 is what the controller loads for an untimed slot, as the slot 21 test shows. The clock
  // stays negative for these 30 frames, so the slot can move on to -11, slot 11, only when its
  // life runs out.
  run.state().attackTimeLeft = 9999;
  run.boss().life = 20.0f;
  run.state().sectionFrame = -40;
  for (int i = 0; i < 30; ++i) run.Frame();
  EXPECT_EQ(10, run.boss().role);
  run.boss().life = 0.0f;
  run.state().sectionFrame = -40;
  run.Frame();
  EXPECT_EQ(11, run.boss().role);
}

TEST_F(StageControllerTest, LastAttackEndsTheStage110FramesLater) {
  StageRun run(0, 0, 1);
  // Position 4 holds -11, the last entry before the sequence's 0. A life-out therefore ends the
  // fight: role -1, clock -10 and time -1.
  RunningAttack(run, kSectionBoss, 11, 4);
  run.boss().life = 0.0f;
  run.Frame();
  ASSERT_EQ(-1, run.boss().role);
  EXPECT_EQ(-10, run.state().sectionFrame);
  EXPECT_EQ(-1, run.state().attackTimeLeft);
  int frames = 0;
  // The frame count is capped at 500, so a stage that never clears fails instead of hanging.
  while (run.state().gameOutcome == kOutcomeRunning && frames < 500) {
    run.Frame();
    ++frames;
  }
  EXPECT_EQ(110, frames);
  EXPECT_EQ(kOutcomeCleared, run.state().gameOutcome);
}

TEST_F(StageControllerTest, MidbossEndHandsOverToTheSecondRoad) {
  // After the midboss ends with role -1, the section only changes on the next frame, to the second
  // road with clock -60.
  StageRun run(0, 0, 1);  // midboss sequence 1, 0 on Normal
  RunningAttack(run, kSectionMidboss, 1, 0);
  run.boss().life = 0.0f;
  run.Frame();
  EXPECT_EQ(-1, run.boss().role);
  EXPECT_EQ(kSectionMidboss, run.state().section);
  run.Frame();
  EXPECT_EQ(kSectionSecondRoad, run.state().section);
  EXPECT_EQ(-60, run.state().sectionFrame);
}

TEST_F(StageControllerTest, BossSlot21ReadsTheContiguousAttackTables) {
  // From position 3, which holds -16, the next entry is -21, a negative entry. It takes the last
  // bar, leaving 0, and slot 21 loads with 220 life and 9999 seconds.
  StageRun run(3, 0, 0);  // stage 4, player 0, Easy: 1, 3, -2, -16, -21, 0
  ASSERT_EQ(-21, run.state().bossSequence[4]);
  RunningAttack(run, kSectionBoss, 16, 3);
  run.state().lifeBarsLeft = 1;
  run.boss().life = 0.0f;
  run.Frame();
  EXPECT_EQ(21, run.boss().role);
  EXPECT_EQ(220.0f, run.boss().life);
  EXPECT_EQ(9999, run.state().attackTimeLeft);
  EXPECT_EQ(0, run.state().lifeBarsLeft);
}

TEST_F(StageControllerTest, SequenceReadIsBoundedByItsTable) {
  StageRun run(6, 0, 4);
  // With no 0 in the table, the read after the last position would fall past its end.
  // SequenceEntryAt gives 0 there and at -1, so the fight ends as if it had reached an end mark.
  for (std::int32_t& e : run.state().midbossSequence) e = 1;  // no end mark at all
  RunningAttack(run, kSectionMidboss, 1, kMidbossSlots - 1);
  run.boss().life = 0.0f;
  run.Frame();
  EXPECT_EQ(-1, run.boss().role);
  EXPECT_EQ(0, SequenceEntryAt(run.state(), kSectionMidboss, kMidbossSlots));
  EXPECT_EQ(0, SequenceEntryAt(run.state(), kSectionBoss, -1));
}

TEST_F(StageControllerTest, CapturedCardIsRecordedOnlyWithTimeLeftAndBonusValid) {
  struct Case {
    int seconds;
    int bonusValid;
    bool captured;
    int bonus;
    int scoreBefore;
    // The cancel comes to 200 × 3 + 3 = 603 whenever time is left and to 0 when none is. Only the
    // cancel goes into the score. The capture bonus, 200000 + 7 × 20000 = 340000, appears only in
    // spellResultBonus.
    int scoreAfter;  // with the cancel bonus of 603 for 7 seconds left
  };
  const Case cases[] = {
      {7, 1, true, 200000 + 7 * 20000, 1000, 1603},
      {0, 1, false, 0, 1000, 1000},
      {7, 0, false, 0, 1000, 1603},
      // A score carried in at the top of the int range stays there.
      {7, 1, true, 200000 + 7 * 20000, 2147483647, 2147483647},
      {7, 0, false, 0, 2147483000, 2147483603},
      {7, 0, false, 0, 2147483600, 2147483647},
  };
  for (const Case& c : cases) {
    gGlobalScoreBlock = ScoreBlock{};
    StageRun run(0, 2, 1);
    RunningAttack(run, kSectionBoss, 5, 1);
    GameState& s = run.state();
    s.currentSpellCard = 1;
    s.spellBannerTimer = 12;
    s.spellBonusValid = c.bonusValid;
    s.attackTimeLeft = c.seconds;
    s.score = c.scoreBefore;
    // Three live bullets of the boss and one spawned this tick.
    ASSERT_GE(run.boss().groupCapacity[1], 4);
    // Bullets 0 to 2 are live and get a negative age when cancelled. Bullet 3, spawned this tick
    // with age 0, is expected to stay at 0.
    for (int i = 0; i < 4; ++i) run.boss().groupBullets[1][i].age = i == 3 ? 0.0f : 5.0f;
    run.boss().life = 0.0f;
    StageController(s, run.actors(), run.stage.sprites, run.work, run.stage.sounds);
    const int cancel = c.seconds > 0 ? 200 * 3 + 3 : 0;
    EXPECT_EQ(cancel, s.spellResultCancel);
    EXPECT_EQ(c.scoreAfter, s.score);
    EXPECT_EQ(c.bonus, s.spellResultBonus);
    EXPECT_EQ(50, s.spellResultTimer);
    EXPECT_EQ(-1, s.spellBannerTimer);
    // Only this run's entry, player 2, difficulty 1 and card 1, is flagged, and Score.dat is
    // written only on a capture.
    EXPECT_EQ(c.captured ? 1 : 0, gGlobalScoreBlock.SpellCaptured[2][1][1]);
    EXPECT_EQ(c.captured, Exists("Score.dat"));
    EXPECT_LT(run.boss().groupBullets[1][0].age, 0.0f);
    EXPECT_EQ(0.0f, run.boss().groupBullets[1][3].age);
    std::filesystem::remove("Score.dat");
  }
}

// A card captured while "Score.dat" cannot be written stays captured in
// memory, and the next capture writes the whole block.
TEST_F(StageControllerTest, ACaptureWhileTheRecordsCannotBeWrittenIsWrittenWithTheNext) {
  // The boss's spell card defeated with time left and the bonus kept.
  const auto capture = [](int card) {
    StageRun run(0, 2, 1);
    RunningAttack(run, kSectionBoss, 5, 1);
    GameState& s = run.state();
    s.currentSpellCard = card;
    s.spellBannerTimer = 12;
    s.spellBonusValid = 1;
    s.attackTimeLeft = 7;
    run.boss().life = 0.0f;
    StageController(s, run.actors(), run.stage.sprites, run.work, run.stage.sounds);
  };
  for (const ScoreFileBlock block : kScoreFileBlocks) {
    SCOPED_TRACE(NameOf(block));
    gGlobalScoreBlock = ScoreBlock{};
    // Marking the card as seen beforehand makes the memcmp check that the failed write changed
    // nothing but the captured flag.
    gGlobalScoreBlock.SpellSeen[2][1][1] = 1;
    ScoreBlock expected = gGlobalScoreBlock;
    expected.SpellCaptured[2][1][1] = 1;
    {
      // The score file stays unwritable only for the lifetime of this scope.
      const UnwritableScoreFile unwritable(block);
      capture(1);
    }
    EXPECT_EQ(std::memcmp(&gGlobalScoreBlock, &expected, sizeof expected), 0);
    EXPECT_TRUE(ScoreFileBehind());
    EXPECT_FALSE(Exists("Score.dat"));

    // This capture runs with the file writable again. It must write the whole block, card 1
    // included, and clear the behind flag.
    capture(2);
    expected.SpellCaptured[2][1][2] = 1;
    EXPECT_FALSE(ScoreFileBehind());
    EXPECT_TRUE(ScoreFileHolds(expected));
    std::filesystem::remove("Score.dat");
  }
}

TEST_F(StageControllerTest, NormalAttackCancelGivesNoScore) {
  StageRun run(0, 0, 1);
  // The run's current card stays at -1, so this is a normal attack. Its bullets are still
  // cancelled, but the score stays at 500.
  RunningAttack(run, kSectionBoss, 1, 0);
  run.state().score = 500;
  run.state().attackTimeLeft = 3;
  run.boss().groupBullets[2][0].age = 9.0f;
  run.boss().life = 0.0f;
  run.Frame();
  EXPECT_EQ(500, run.state().score);
  EXPECT_LT(run.boss().groupBullets[2][0].age, 0.0f);
}

TEST_F(StageControllerTest, MusicFadeIsHeldWithinTheVolumeRange) {
  StageRun run(0, 0, 1);
  run.state().bossBgm = 4242;  // the log shows what level was asked for
  // Role -1 at position 5, the sequence's end, puts the fight into its after-stage phase. Handle
  // 4242 marks the boss track in the log.
  RunningAttack(run, kSectionBoss, -1, 5);
  std::vector<int> levels;
  for (int t : {49, 50, 85, 99, 100}) {
    // The clock is set one short, so Frame brings it to t. A level of -999 means no call was
    // logged that frame. The fade starts at 105 on clock 50 and is never asked to go below 0.
    run.state().sectionFrame = t - 1;
    ClearKitCallLog();
    EnableKitCallLog(true);
    run.Frame();
    EnableKitCallLog(false);
    int level = -999;
    for (const std::string& line : KitCallLog()) {
      // 19 is the length of the prefix "SetSoundLevel 4242 ".
      if (line.rfind("SetSoundLevel 4242 ", 0) == 0) level = std::stoi(line.substr(19));
    }
    levels.push_back(level);
  }
  EXPECT_EQ((std::vector<int>{-999, 105, 0, 0, 0}), levels);
  EXPECT_EQ(kOutcomeCleared, run.state().gameOutcome);
}

TEST_F(StageControllerTest, SpellPracticeEndsAHundredFramesAfterTheCard) {
  // The constructor turns a play mode of -3 or lower into current card -3 - playMode, so practice
  // starts in the midboss section.
  StageRun run(0, 0, 2, SpellPracticePlayMode(0));
  ASSERT_EQ(kSectionMidboss, run.state().section);
  run.boss().life = 0.0f;
  run.Frame();
  EXPECT_EQ(-1, run.boss().role);
  // In practice the clock restarts at 0 and the stage ends 100 frames later without leaving the
  // midboss section.
  EXPECT_EQ(0, run.state().sectionFrame);
  int frames = 0;
  while (run.state().gameOutcome == kOutcomeRunning && frames < 500) {
    run.Frame();
    ++frames;
  }
  EXPECT_EQ(100, frames);
  EXPECT_EQ(kSectionMidboss, run.state().section);
}

TEST_F(StageControllerTest, TutorialFightEndsByTheTargetsLife) {
  StageRun run(8, 0, 1);
  run.Frame();
  EXPECT_EQ(kSectionBoss, run.state().section);
  EXPECT_EQ(0, run.boss().role);
  // Slot 1 loads with 1600 life and clock -50. work.records[3].z goes from -5 to 0 once the
  // lesson's first call runs.
  run.Frame();  // no time left: the sequence's first entry loads
  EXPECT_EQ(1, run.boss().role);
  EXPECT_EQ(-50, run.state().sectionFrame);
  EXPECT_EQ(1600.0f, run.boss().life);
  EXPECT_EQ(-5.0f, run.work.records[3].z);  // the restart's hidden page
  run.Frame();                              // the lesson's first call opens its first page
  EXPECT_EQ(0.0f, run.work.records[3].z);
  for (int i = 0; i < 60; ++i) run.Frame();
  run.boss().life = 0.0f;
  // Boss slot 2 is the dispatcher's midboss half, whose first routine is SkipToFirstAttack. On the
  // next frame it puts the fight back on slot 1.
  run.Frame();  // slot 2: the midboss half's SkipToFirstAttack
  EXPECT_EQ(2, run.boss().role);
  run.Frame();
  EXPECT_EQ(1, run.boss().role);  // SkipToFirstAttack went back to the lesson
  run.boss().life = 0.0f;
  run.Frame();
  EXPECT_EQ(-1, run.boss().role);
}

}  // namespace

namespace {

// It inherits StageControllerTest's SetUp, so each case starts from an empty score block.
class FieldClearTest : public StageControllerTest {};

// Leaving certain attacks clears the field of enemies: every Actor in the
// range whose life is 0 or more gets life 0; free slots (-1) stay free.
TEST_F(FieldClearTest, LeavingCertainAttacksClearsTheirEnemies) {
  struct Case {
    int stage;
    int difficulty;
    int slot;
    int position;
    int first;  // the cleared range, or -1 for none
    int last;
  };
  // The stage 5 slot 4 case lists a range but expects nothing cleared. The check below singles out
  // that case by stage and slot.
  const Case cases[] = {
      {2, 2, 3, 2, 2, 199},   // stage 3, Hard: 1, 2, -3, 4 ...
      {4, 1, 1, 0, 2, 199},   // stage 5: slot 1
      {4, 1, 4, 1, 2, 199},   // stage 5: slot 4 (a card) clears nothing
      {6, 4, 11, 5, 2, 199},  // Extra: slot 11
      {6, 4, 16, 15, 5, 9},   // Extra: slot 16 clears 5 to 9
      {0, 1, 1, 0, -1, -1},
  };
  for (const Case& c : cases) {
    StageRun run(c.stage, 0, c.difficulty);
    RunningAttack(run, kSectionBoss, c.slot, c.position);
    // Even actors are live with life 7 and odd ones are free with -1. Each range therefore checks
    // that live actors drop to 0 while free ones stay -1.
    for (int i = 2; i < kActorCount; ++i) run.actors()[i].life = (i % 2 == 0) ? 7.0f : -1.0f;
    run.boss().life = 0.0f;
    run.Frame();
    // This confirms the slot really ended before its clear is judged.
    ASSERT_NE(c.slot, run.boss().role) << c.stage << " slot " << c.slot;
    const bool clears = c.first >= 0 && !(c.stage == 4 && c.slot == 4);
    for (int i = 2; i < kActorCount; ++i) {
      const bool inRange = clears && i >= c.first && i <= c.last;
      const float want = (i % 2 == 0) ? (inRange ? 0.0f : 7.0f) : -1.0f;
      ASSERT_EQ(want, run.actors()[i].life) << c.stage << " slot " << c.slot << " actor " << i;
    }
  }
}

}  // namespace
