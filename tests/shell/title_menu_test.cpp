// The title menu's frame and screens: the fade, the input delay, the top
// menu, the spell-card list, the replay list with a playback to its end, the
// all-clear test, and a whole process on the null kit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>

#include "platform/kit_call_log.h"
#include "platform/kit_draw_state.h"
#include "replay_run.h"
#include "scripts/spell_cards.h"
#include "shell/in_game_scene.h"
#include "title_fixture.h"

namespace {

// Pad bits as the title logic reads them. Each is a single bit, so several can be held at once;
// the tests pass them as the whole pad state.
constexpr int kDown = 0x01;
constexpr int kRight = 0x04;
constexpr int kLeft = 0x02;
constexpr int kUp = 0x08;
constexpr int kConfirm = 0x10;
constexpr int kCancel = 0x20;

TEST(TitleFade, TakesFortyTwoPassesAndSwitchesAtTheDarkestOne) {
  TitleMenu menu;
  menu.screen = kScreenTitle;
  StartFade(menu, kScreenSpellList);
  int switchedAt = -1;
  int passes = 0;
  int darkest = 255;
  // Steps until the fade reports idle. The cap of 100 passes keeps a fade that never ends from
  // hanging the test.
  while (menu.fadeValue != kFadeIdle && passes < 100) {
    StepFade(menu);
    ++passes;
    // Notes the first pass on which the screen has switched, and the brightness at that pass,
    // which must be the darkest.
    if (switchedAt < 0 && menu.screen == kScreenSpellList) {
      switchedAt = passes;
      darkest = Draw2D().brightnessR;
    }
    if (menu.fadeValue != kFadeIdle) {
      // While running, red brightness is 25 × |fadeValue| clamped to 255. For example, fadeValue
      // −4 gives 100, and |fadeValue| of 11 or more gives 255.
      EXPECT_EQ(Draw2D().brightnessR, std::min(255, static_cast<int>(25.0f * std::abs(menu.fadeValue))));
    }
  }
  // The fade takes 42 passes in all. The switch comes on pass 20, where brightness is 0, and
  // afterwards red and blue are both back at 255.
  EXPECT_EQ(passes, 42);
  EXPECT_EQ(switchedAt, 20);
  EXPECT_EQ(darkest, 0);
  EXPECT_EQ(Draw2D().brightnessR, 255);
  EXPECT_EQ(Draw2D().brightnessB, 255);
}

TEST_F(TitleTest, InputIsIgnoredWhileAFadeRuns) {
  Start();
  EnterMenu();
  Press(kConfirm);  // Start: fades to the difficulty page
  // Checks that a fade is actually running before the down passes are sent.
  ASSERT_GE(Menu().fadeValue, kFadeStart);
  // Ten held passes during the fade must leave both the top item and the screen unchanged.
  for (int i = 0; i < 10; ++i) Pass(kDown);
  EXPECT_EQ(Menu().topItem, 0);
  EXPECT_EQ(Menu().screen, kScreenTitle);
}

TEST_F(TitleTest, TheTitlePictureWaitsForConfirm) {
  Start();
  Presses(kDown, 3);
  Press(kCancel);
  // Before confirm, down and cancel are ignored, and the logo stays at 360.
  EXPECT_EQ(Menu().logoX, 360);
  EXPECT_EQ(Menu().topItem, 0);
  Press(kConfirm);
  EXPECT_LT(Menu().logoX, 360);
  Idle(30);
  // After 30 idle passes the slide has settled, with logoX at 130 and itemsX at 570, which is 900
  // − 22 × 15.
  EXPECT_EQ(Menu().logoX, 130);
  EXPECT_EQ(Menu().itemsX, 900 - 22 * 15);
}

TEST_F(TitleTest, TheTopMenuSkipsALockedExtraStartBothWays) {
  Start();
  EnterMenu();
  Press(kDown);
  // While extra start is locked, item 1 is skipped in both directions, so down from 0 lands on 2
  // and up from 2 lands on 0.
  EXPECT_EQ(Menu().topItem, 2);
  Press(kUp);
  EXPECT_EQ(Menu().topItem, 0);
  Press(kUp);
  // Up from the first item wraps to the last item, 7.
  EXPECT_EQ(Menu().topItem, 7);
  // From 7, down wraps to 0, and the next down skips 1 again and lands on 2.
  Presses(kDown, 2);
  EXPECT_EQ(Menu().topItem, 2);
}

TEST_F(TitleTest, AHeldDirectionRepeatsAfterTheDelayAndFasterWhileHeld) {
  Start();
  EnterMenu();
  // The first held pass moves the cursor at once and sets inputDelay to 20.
  Pass(kDown);
  EXPECT_EQ(Menu().topItem, 2);
  EXPECT_EQ(Menu().inputDelay, 20);
  Pass(kDown);  // arms the delay: 200 ms from now
  // At 150 ms the 200 ms deadline has not passed, so the held key does not move the cursor.
  AdvanceNullClock(150);
  Pass(kDown);
  EXPECT_EQ(Menu().topItem, 2);
  AdvanceNullClock(60);
  Pass(kDown);  // the deadline has passed while the key is held
  // Across the two passes after the deadline, the cursor advances once, to 3.
  Pass(kDown);
  EXPECT_EQ(Menu().topItem, 3);
  EXPECT_EQ(Menu().inputDelay, 5) << "held: the shorter delay";
}

TEST_F(TitleTest, ReplayItemDoesNothingWithoutReplays) {
  Start();
  EnterMenu();
  // Three downs go 0 → 2 → 3 → 4, because item 1 is skipped while extra start is locked.
  Presses(kDown, 3);
  ASSERT_EQ(Menu().topItem, 4);
  Press(kConfirm);
  // Fifty idle passes leave time for any fade to finish, yet the screen stays on the title.
  Idle(50);
  EXPECT_EQ(Menu().screen, kScreenTitle);
}

TEST_F(TitleTest, SpellListWrapsItsCardCursorAndSlidesToTheNextPage) {
  Start();
  Menu().screen = kScreenSpellList;
  TitleContext ctx = Context();
  // Up from card 0 wraps to the last card, 76, and the first shown row becomes 67. This is
  // consistent with a ten-row window whose last row is the cursor, as cursor 12 with first row 3
  // below also shows.
  TitleScreenLogic(ctx, kUp);
  EXPECT_EQ(Menu().cardCursor, 76);
  EXPECT_EQ(Menu().cardFirstRow, 67);
  // Down from 76 wraps back to card 0 and brings the window back to the top.
  TitleScreenLogic(ctx, kDown);
  EXPECT_EQ(Menu().cardCursor, 0);
  EXPECT_EQ(Menu().cardFirstRow, 0);
  for (int i = 0; i < 12; ++i) TitleScreenLogic(ctx, kDown);
  EXPECT_EQ(Menu().cardCursor, 12);
  EXPECT_EQ(Menu().cardFirstRow, 3);
  // Right moves the column cursor. Four presses reach column 4, and a fifth starts the slide to
  // the next page.
  for (int i = 0; i < 4; ++i) TitleScreenLogic(ctx, kRight);
  EXPECT_EQ(Menu().cursor, 4);
  TitleScreenLogic(ctx, kRight);
  EXPECT_EQ(Menu().screen, kScreenSpellNextPage);
  int passes = 0;
  // The slide is stepped by hand. The cap of 50 passes guards against a slide that never finishes.
  while (Menu().screen != kScreenSpellList && passes < 50) {
    SpellPageSlide(ctx);
    ++passes;
  }
  EXPECT_EQ(passes, 10);  // 50 -> 800 by 80
  // The slide lands on page 1 with the column cursor reset to 0.
  EXPECT_EQ(Menu().stageCursor, 1);
  EXPECT_EQ(Menu().cursor, 0);
  // Without character C the pages wrap after page 3.
  Menu().stageCursor = 0;
  // Left on page 0 goes to the previous page, which is page 3 while character C is locked.
  TitleScreenLogic(ctx, kLeft);
  EXPECT_EQ(Menu().screen, kScreenSpellPreviousPage);
  while (Menu().screen != kScreenSpellList) SpellPageSlide(ctx);
  EXPECT_EQ(Menu().stageCursor, 3);
  while (Menu().cardListX > 50) SpellPageSlide(ctx);
  EXPECT_EQ(Menu().cardListX, 50);
  // Once character C is unlocked, left from page 0 wraps to page 5 instead of page 3.
  gGlobalScoreBlock.characterCUnlocked = 1;
  Menu().stageCursor = 0;
  TitleScreenLogic(ctx, kLeft);
  while (Menu().screen != kScreenSpellList) SpellPageSlide(ctx);
  EXPECT_EQ(Menu().stageCursor, 5);
}

TEST_F(TitleTest, SpellCardsStartOnlyWhereTheyExistAndWereSeen) {
  Start();
  TitleContext ctx = Context();
  // Card 31 for player 4 exists on Easy; card 28 for player 4 on Hard only.
  gGlobalScoreBlock.SpellSeen[4][0][31] = 1;
  // SpellSeen is indexed player, difficulty, card, so the column chosen in the list selects the
  // difficulty.
  gGlobalScoreBlock.SpellSeen[4][2][28] = 1;
  gGlobalScoreBlock.SpellSeen[4][0][28] = 1;  // a flag where the card does not exist
  const struct {
    int card;
    int column;
    bool starts;
  } cases[] = {{31, 0, true}, {28, 2, true}, {28, 0, false}, {31, 1, false}};
  for (const auto& c : cases) {
    Menu().screen = kScreenSpellList;
    Menu().stageCursor = 4;
    Menu().cardCursor = c.card;
    Menu().cursor = c.column;
    // launchKind is reset for each case so that one case's launch cannot pass for the next.
    Menu().launchKind = kLaunchNone;
    TitleScreenLogic(ctx, kConfirm);
    EXPECT_EQ(Menu().launchKind == kLaunchSpellPractice, c.starts) << c.card << " " << c.column;
  }
}

TEST_F(TitleTest, CharacterCycleWithAndWithoutCharacterC) {
  Start();
  Menu().screen = kScreenGameCharacter;
  Menu().topItem = 0;
  Menu().player = 0;
  TitleContext ctx = Context();
  auto step = [&](int pad) {
    // pictureSplit is zeroed before each step, because a nonzero value blocks input, as the end of
    // the test shows.
    Menu().pictureSplit = 0;
    TitleScreenLogic(ctx, pad);
    return Menu().player;
  };
  // Without character C, players alternate between 0 and 2 in either direction.
  EXPECT_EQ(step(kRight), 2);
  EXPECT_EQ(step(kRight), 0);
  EXPECT_EQ(step(kLeft), 2);
  EXPECT_EQ(step(kLeft), 0);
  gGlobalScoreBlock.characterCUnlocked = 1;
  // With character C, left cycles 0 → 4 → 2 and right cycles 2 → 4 → 0.
  EXPECT_EQ(step(kLeft), 4);
  EXPECT_EQ(step(kLeft), 2);
  EXPECT_EQ(step(kRight), 4);
  EXPECT_EQ(step(kRight), 0);
  Menu().pictureSplit = 100;  // a wipe in progress takes no input
  TitleScreenLogic(ctx, kRight);
  EXPECT_EQ(Menu().player, 0);
}

TEST(PracticeRows, UpToTheHighestStageAndFiveOnEasy) {
  ScoreBlock score{};
  score.HighestStage[HighestStageIndex(2, 0)] = 5;
  score.HighestStage[HighestStageIndex(2, 1)] = 5;
  score.HighestStage[HighestStageIndex(2, 2)] = 99;
  // Difficulty 0 with highest stage 5 gives 5 rows. Difficulty 1 with 5 gives 6, difficulty 2 with
  // 99 gives 6, and difficulty 3 with nothing recorded gives 1.
  EXPECT_EQ(PracticeStageRows(score, 2, 0), 5);
  EXPECT_EQ(PracticeStageRows(score, 2, 1), 6);
  EXPECT_EQ(PracticeStageRows(score, 2, 2), 6);
  EXPECT_EQ(PracticeStageRows(score, 2, 3), 1);
}

// Everything set that IsEverythingCleared asks for.
ScoreBlock AllCleared() {
  // Seen and captured flags are set only for cards that SpellCardExists reports. A flag on a
  // missing card makes IsEverythingCleared fail, as the next test shows.
  ScoreBlock s{};
  s.characterCUnlocked = s.extraUnlocked = s.phantasmUnlocked = 1;
  for (int i = 0; i < kPlayerCount; ++i) {
    s.NoContinueClear[i] = 1;
    for (int level = 0; level < kLevelCount; ++level) s.ClearFlags[level][i] = 1;
    for (int d = 0; d < kDifficultyCount; ++d) {
      for (int k = 0; k < kSpellCardCount; ++k) {
        if (SpellCardExists(k, i, d)) s.SpellSeen[i][d][k] = s.SpellCaptured[i][d][k] = 1;
      }
    }
  }
  return s;
}

TEST(AllClear, NeedsEveryFlagAndNoFlagOnAMissingCard) {
  EXPECT_TRUE(IsEverythingCleared(AllCleared()));
  EXPECT_FALSE(IsEverythingCleared(ScoreBlock{}));
  ScoreBlock s = AllCleared();
  s.ClearFlags[5][3] = 0;
  EXPECT_FALSE(IsEverythingCleared(s));
  s = AllCleared();
  s.NoContinueClear[5] = 0;
  EXPECT_FALSE(IsEverythingCleared(s));
  s = AllCleared();
  s.phantasmUnlocked = 0;
  EXPECT_FALSE(IsEverythingCleared(s));
  s = AllCleared();
  s.SpellCaptured[4][2][28] = 0;
  EXPECT_FALSE(IsEverythingCleared(s));
  s = AllCleared();
  // Confirms that card 28 is absent for player 4 on difficulty 0, so setting its seen flag tests
  // the missing-card rule alone.
  ASSERT_FALSE(SpellCardExists(28, 4, 0));
  s.SpellSeen[4][0][28] = 1;
  EXPECT_FALSE(IsEverythingCleared(s));
}

TEST_F(TitleTest, TheAllClearMessageIsShownOnceAndRemembered) {
  gGlobalScoreBlock = AllCleared();
  Start();
  EnterMenu();
  // One pass on the menu is enough for the message to be shown, marked and saved.
  Pass(0);
  EXPECT_EQ(gGlobalScoreBlock.allClearShown, 1);
  // Score.dat must hold the whole block, and the byte at allClearShown's offset must be 1, so the
  // flag persists across runs.
  const std::vector<unsigned char> score = ReadBytes("Score.dat");
  ASSERT_EQ(score.size(), kScoreBlockSize);
  EXPECT_EQ(score[offsetof(ScoreBlock, allClearShown)], 1);
}

TEST(AllClear, OurMessageLinesFitTheirRecords) {
  // Each message line converted to CP932 must stay under 256 bytes, and each spell page name must
  // convert without any '?' in its output.
  for (const char* line : kAllClearLines) EXPECT_LT(Cp932FromUtf8(line).size(), 256u) << line;
  for (const char* name : kSpellPageNames) EXPECT_EQ(Cp932FromUtf8(name).find('?'), std::string::npos) << name;
}

// --- Replays ----------------------------------------------------------------

ReplayHeader OneStageReplay() {
  ReplayHeader h{};
  SetReplayName(h, "tester");
  h.date[3] = 14;
  h.date[4] = 11;
  h.date[5] = 126;
  h.playerIndex = 2;
  h.difficulty = 1;
  // An endScore of −1 leaves a stage unlisted for playback, so only stage 1 of this replay can be
  // played.
  for (ReplayStageRecord& r : h.stageRecords) r.endScore = -1;
  // The fields are read back by playback in this order: lives 6, bombs 2, a third field 0, end
  // score 4321, seed 777 and first input index 0.
  h.stageRecords[0] = ReplayStageRecord{6, 2, 0, 4321, 777, 0};
  h.configCopy = ConfigRecord{};
  h.configCopy.lives = 6;
  h.configCopy.replaySpeed = 2;
  return h;
}

TEST_F(TitleTest, AListedReplayIsChosenAndPlayedWithItsRecordedValues) {
  const ReplayHeader recorded = OneStageReplay();
  ReplayHeader twoStages = recorded;
  twoStages.stageRecords[1] = ReplayStageRecord{5, 1, 64, 9000, 4242, 1234};
  auto buffer = std::make_unique<ReplayInputBuffer>();
  ASSERT_TRUE(WriteReplayFile(0, recorded, *buffer));
  ASSERT_TRUE(WriteReplayFile(1, twoStages, *buffer));
  // The viewer's replaySpeed is 1 while both replays store 2, so the scene must receive the
  // viewer's value.
  session_.config.replaySpeed = 1;
  Start();
  ASSERT_EQ(session_.replayCount, 2);
  EnterMenu();
  Presses(kDown, 3);  // Replay
  Press(kConfirm);
  Idle(45);
  ASSERT_EQ(Menu().screen, kScreenReplayList);
  Press(kDown);  // slot 1
  Press(kConfirm);
  ASSERT_EQ(Menu().screen, kScreenReplayStages);
  // Stage 3 has endScore −1 in both files, so confirming it launches nothing.
  Presses(kDown, 2);  // stage 3: nothing recorded
  Press(kConfirm);
  Idle(100);
  EXPECT_TRUE(gSceneCalls.empty());
  Presses(kUp, 1);  // stage 2
  // One result is queued for the single scene call that should follow.
  gSceneResults = {9000};
  Press(kConfirm);
  Idle(100);
  ASSERT_EQ(gSceneCalls.size(), 1u);
  const SceneCall& c = gSceneCalls[0];
  EXPECT_EQ(c.playMode, 1);
  EXPECT_EQ(c.stageIndex, 1);
  EXPECT_EQ(c.difficulty, 1);
  EXPECT_EQ(c.playerIndex, 2);
  EXPECT_EQ(c.stageSeed, 4242);
  // Lives, bombs, seed and first index come from stage 2's own record, while the starting score is
  // stage 1's end score, 4321.
  EXPECT_EQ(c.startLives, 5);
  EXPECT_EQ(c.bombs, 1);
  EXPECT_EQ(c.score, 4321) << "the recorded end score of the stage before";
  EXPECT_EQ(c.firstIndex, 1234);
  EXPECT_EQ(c.configLives, 6) << "the replay's own settings";
  EXPECT_EQ(c.configSpeed, 1) << "with the viewer's replay options";
  EXPECT_EQ(Menu().screen, kScreenTitle);
}

// Ends the stage after a few frames, as a clear would.
struct ShortStage {
  // The three fields record what the hook saw. A playMode of −100 remains only if the hook never
  // ran.
  int frames = 0;
  int seed = 0;
  int playMode = -100;
};
ShortStage gShortStage;

// Counts frames and keeps the latest seed and play mode. From frame 20 onward it sets the outcome
// to cleared, so the stage ends after exactly 20 frames.
void EndAfterFewFrames(void*, const SceneView& view) {
  gShortStage.frames += 1;
  gShortStage.seed = view.state->stageSeed;
  gShortStage.playMode = view.state->playMode;
  if (gShortStage.frames >= 20) view.state->gameOutcome = kOutcomeCleared;
}
// Confirm held at the stage end closes the clear tally.
void ConfirmAtTheEnd(void*, const SceneView&) { NullBackendInput().padButtons = kConfirm; }

TEST_F(TitleTest, AReplayPlaysBackThroughTheSceneToItsEndAndTheTitleReturns) {
  const ReplayHeader recorded = OneStageReplay();
  auto buffer = std::make_unique<ReplayInputBuffer>();
  ASSERT_TRUE(WriteReplayFile(0, recorded, *buffer));
  session_.scene = InGameScene;
  gShortStage = ShortStage{};
  // EndAfterFewFrames and ConfirmAtTheEnd fill the last two of the five observer slots.
  const SceneObserver observer{nullptr, nullptr, nullptr, EndAfterFewFrames, ConfirmAtTheEnd};
  SetSceneObserver(&observer);
  Start();
  EnterMenu();
  Presses(kDown, 3);
  Press(kConfirm);
  Idle(45);
  Press(kConfirm);  // slot 0
  Press(kConfirm);  // stage 1
  Idle(100);
  // The observer is a local, so it is unset before the test ends.
  SetSceneObserver(nullptr);
  EXPECT_EQ(gShortStage.frames, 20);
  // Seed 777 is the recorded stage's seed, which shows the scene ran the replay's stage.
  EXPECT_EQ(gShortStage.seed, 777);
  EXPECT_EQ(gShortStage.playMode, 0);
  EXPECT_EQ(Menu().screen, kScreenTitle);
  EXPECT_EQ(Menu().launchKind, kLaunchNone);
  EXPECT_EQ(session_.replayCount, 1);
  EXPECT_GE(session_.images.font24, 0) << "the title's resources are back";
  // A further title pass must still succeed after the return.
  EXPECT_TRUE(Pass(0));
}

// Leaves each stage after 30 frames, as the pause menu's "back to the
// title" would, and notes which stages ran.
std::vector<int> gStagesRun;
// Counts frames within the current stage and restarts at 0 after each exit, so the next stage's
// first frame is noted again.
int gFramesRun = 0;
void LeaveAfterThirtyFrames(void*, const SceneView& view) {
  // Only a stage's first frame pushes its stage index.
  if (gFramesRun++ == 0) gStagesRun.push_back(view.state->stageIndex);
  if (gFramesRun >= 30) {
    view.state->gameOutcome = kOutcomeTitle;
    gFramesRun = 0;
  }
}

TEST_F(TitleTest, TheTutorialAndStageOneRunThroughTheSceneWithoutAnyData) {
  session_.scene = InGameScene;
  gStagesRun.clear();
  gFramesRun = 0;
  const SceneObserver observer{nullptr, nullptr, nullptr, LeaveAfterThirtyFrames, nullptr};
  SetSceneObserver(&observer);
  Start();
  EnterMenu();
  Presses(kDown, 4);  // Tutorial
  Press(kConfirm);
  Idle(100);
  // The tutorial runs as stage index 8.
  ASSERT_EQ(gStagesRun, std::vector<int>{8});
  Press(kConfirm);  // the title picture
  Idle(30);
  Presses(kUp, 4);  // Start
  ASSERT_EQ(Menu().topItem, 0);
  Press(kConfirm);
  Idle(45);
  Press(kConfirm);  // Easy
  Idle(20);
  Press(kConfirm);  // character A
  Press(kConfirm);  // shot type A
  Idle(100);
  SetSceneObserver(nullptr);
  // After the tutorial, Start, Easy, character A and shot A run stage 0.
  EXPECT_EQ(gStagesRun, (std::vector<int>{8, 0}));
  EXPECT_EQ(Menu().screen, kScreenTitle);
  // playMode is still kPlayGame after the ordinary game returns to the title.
  EXPECT_EQ(session_.state->playMode, kPlayGame);
  EXPECT_TRUE(Pass(0));
}

// A replay recorded by a scripted live stage, then chosen from the menu and
// played through the in-game scene to the frame where the recording ended:
// every frame's play state matches the recording's.
struct MenuPlayback {
  // Holds the hashes seen during playback and the number of frames after which the hook ends the
  // stage.
  std::vector<std::uint64_t> hashes;
  std::size_t frames = 0;
};
MenuPlayback gMenuPlayback;

void HashEachFrame(void*, const SceneView& view) {
  gMenuPlayback.hashes.push_back(HashPlayState(*view.state, view.actors, view.sprites));
  // Once as many frames have run as the recording has, the outcome is set to return to the title.
  if (gMenuPlayback.hashes.size() >= gMenuPlayback.frames) view.state->gameOutcome = kOutcomeTitle;
}

TEST_F(TitleTest, ARecordedReplayChosenFromTheMenuPlaysBackFrameForFrameToItsEnd) {
  ScriptedStage script;
  script.stageIndex = 0;
  script.frames = 90;
  script.seed = 4711;
  ReplayData recorded;
  const StageReport report = RecordScriptedStage(script, recorded, 0);
  // The recording used its own kit, so fonts are reset and the kit is stopped before Start brings
  // the kit up again for the menu run.
  ResetFonts();
  StopKit();
  ASSERT_EQ(report.frameHashes.size(), 90u);
  // The recording ended with a closed window; a stage that ended in play
  // stores its end score, which is what lists the stage for playback.
  recorded.header.stageRecords[0].endScore = std::max(report.score, 1);
  ASSERT_TRUE(WriteReplayFile(0, recorded.header, *recorded.buffer));

  session_.scene = InGameScene;
  gMenuPlayback = MenuPlayback{};
  gMenuPlayback.frames = report.frameHashes.size();
  const SceneObserver observer{nullptr, nullptr, nullptr, HashEachFrame, nullptr};
  SetSceneObserver(&observer);
  Start();
  ASSERT_EQ(session_.replayCount, 1);
  EnterMenu();
  Presses(kDown, 3);  // Replay
  Press(kConfirm);
  Idle(45);
  Press(kConfirm);  // slot 0
  Press(kConfirm);  // stage 1
  Idle(100);
  SetSceneObserver(nullptr);
  // Every frame's hash must equal the recording's, in the same order and number.
  EXPECT_EQ(gMenuPlayback.hashes, report.frameHashes);
  EXPECT_EQ(Menu().screen, kScreenTitle);
}

// --- The whole process ------------------------------------------------------

// Whether `expected` appears in `log` in this order (other lines between).
::testing::AssertionResult InOrder(const std::vector<std::string>& log, const std::vector<std::string>& expected) {
  // at counts the expected lines matched so far, and each log line can advance it by at most one.
  std::size_t at = 0;
  for (const std::string& line : log) {
    if (at < expected.size() && line == expected[at]) ++at;
  }
  if (at == expected.size()) return ::testing::AssertionSuccess();
  // Only reached with at below the size, so expected[at] names the first line not found after the
  // previous match.
  return ::testing::AssertionFailure() << "missing or out of order: " << expected[at];
}

TEST_F(TitleTest, StartUpAsksTheKitForEverythingInOrder) {
  EnableKitCallLog(true);
  ClearKitCallLog();
  // Closing at the second present ends the run right after the first title pass.
  SetNullInputScript([](NullInput&, int) {
    if (NullPresentCount() == 2) CloseNullWindow();
  });
  EXPECT_EQ(RunGame(RecordingScene), 0);
  SetNullInputScript(nullptr);
  const std::vector<std::string> log = KitCallLog();
  EnableKitCallLog(false);
  std::vector<std::string> expected = {"SetWindowTitle QirelVasmor　～ Tavrendel 3D再現版",
                                       "SetScreenMode 800 600 32 60",
                                       "SetWindowIconResource 101",
                                       "SetWindowed 1",
                                       "KeepFpuPrecision 1",
                                       "StartKit",
                                       "LoadImageFile image/op.png",
                                       "SelectDrawTarget -2",
                                       "PresentFrame"};
  for (const char* path : kTitleImagePaths) expected.push_back(std::string("LoadImageFile ") + path);
  expected.push_back("MakeFont HG創英角ﾎﾟｯﾌﾟ体 24 1 3");
  expected.push_back("MakeFont HG創英角ﾎﾟｯﾌﾟ体 14 1 3");
  for (const char* sound : {"Se/A.wav", "Se/B.wav", "Se/shift.wav", "Bgm/title.mp3"}) {
    expected.push_back(std::string("LoadSoundFile ") + sound + " 3");
  }
  expected.push_back("PresentFrame");  // the first title pass
  expected.push_back("StopKit");
  EXPECT_TRUE(InOrder(log, expected));
  // Exactly one image/ load is allowed per expected image, so no image is loaded twice.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.rfind("LoadImageFile image/", 0) == 0; }),
            1 + kTitleImageCount);
}

TEST_F(TitleTest, TheTenExtraKeysSetPadBits) {
  Start();
  const struct {
    int scanCode;
    int bit;
  } keys[] = {{42, 0x4000}, {54, 0x8000},   {2, 0x10000},   {3, 0x20000},   {4, 0x40000},
              {5, 0x80000}, {18, 0x100000}, {19, 0x200000}, {33, 0x400000}, {47, 0x800000}};
  // Each scan code alone must set its bit. The key is released before the next one, so each bit is
  // checked on its own.
  for (const auto& k : keys) {
    NullBackendInput().keys[k.scanCode] = true;
    EXPECT_EQ(PadBits() & k.bit, k.bit) << k.scanCode;
    NullBackendInput().keys[k.scanCode] = false;
  }
}

TEST_F(TitleTest, ALaunchStopsTheTitleMusicAndTheTitleComesBackWithItAfterwards) {
  Start();
  EnterMenu();
  // Four downs reach the tutorial item.
  Presses(kDown, 4);
  EnableKitCallLog(true);
  ClearKitCallLog();
  Press(kConfirm);
  Idle(100);
  const std::vector<std::string> log = KitCallLog();
  EnableKitCallLog(false);
  ASSERT_EQ(gSceneCalls.size(), 1u);
  const std::string music = std::to_string(session_.sounds.music);
  // The music handle is halted at launch. After the scene, the title images reload and the same
  // handle is started again.
  EXPECT_TRUE(InOrder(log, {"HaltSound " + music, "LoadImageFile image/title.png", "LoadImageFile image/logo/S.png",
                            "StartSound " + music + " 3 1"}));
}

TEST_F(TitleTest, AWholeRunInAnEmptyDirectoryQuitsCleanlyAndWritesBothFiles) {
  const std::uint64_t start = NullClockMilliseconds();
  std::uint64_t titleShown = 0;
  // Present 1 is the splash; each title pass presents once and then pumps.
  // Confirm on the title picture, cancel (the cursor goes to Quit) and
  // confirm, each held for one pass; confirm held during the splash has no
  // effect once released.
  SetNullInputScript([&](NullInput& input, int) {
    const int presents = NullPresentCount();
    // Notes the clock at the second present, the first title pass, to measure how long the splash
    // stayed up.
    if (presents == 2 && titleShown == 0) titleShown = NullClockMilliseconds();
    input.padButtons = 0;
    // Confirm is held during the splash's first second to show that it does not cut the splash
    // short.
    if (presents == 1 && NullClockMilliseconds() - start < 1000) input.padButtons = kConfirm;
    if (presents == 3) input.padButtons = kConfirm;
    if (presents == 6) input.padButtons = kCancel;
    if (presents == 9) input.padButtons = kConfirm;
  });
  EXPECT_EQ(RunGame(RecordingScene), 0);
  SetNullInputScript(nullptr);
  EXPECT_GE(titleShown - start, 2000u) << "the splash stays up for 2000 ms";
  // Nine presents in all: the confirm on Quit at present 9 ends the run.
  EXPECT_EQ(NullPresentCount(), 9);
  EXPECT_FALSE(IsKitStarted());
  EXPECT_EQ(ReadBytes("Config.dat").size(), kConfigRecordSize);
  EXPECT_EQ(ReadBytes("Score.dat").size(), kScoreBlockSize);
  // No scene ran during the whole session.
  EXPECT_TRUE(gSceneCalls.empty());
}

TEST_F(TitleTest, AClosedWindowQuitsFromTheTitle) {
  SetNullInputScript([](NullInput&, int) {
    // Closing at the fifth present quits from the title, and both files are still written on that
    // path.
    if (NullPresentCount() == 5) CloseNullWindow();
  });
  EXPECT_EQ(RunGame(RecordingScene), 0);
  SetNullInputScript(nullptr);
  EXPECT_TRUE(Exists("Config.dat"));
  EXPECT_TRUE(Exists("Score.dat"));
}

// A process whose file-size limit (as `ulimit -f` sets it) is below what the
// game writes: the whole game runs to its quit, the kit's log stops at the
// limit, and the writes that do not fit fail as on a full disk, leaving the
// files they replace whole. Run in a child, which the limit's signal would
// end.
TEST_F(TitleTest, AFileSizeLimitFailsTheWritesPastItWithoutEndingTheProcess) {
  // A known Score.dat holding HighestStage[0] = 3, whose bytes must survive the failed rewrite
  // unchanged.
  ScoreBlock old{};
  old.HighestStage[0] = 3;
  WriteBytes("Score.dat", &old, sizeof old);
  constexpr rlim_t kLimit = 1024;  // Config.dat fits, Score.dat and a replay do not
  // The child runs the game under the limit, while the parent only waits and checks the files
  // afterwards.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);  // as a shell leaves it
    rlimit limit{};
    // Only the soft limit is lowered, and the hard limit read back is kept.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = kLimit;
    setrlimit(RLIMIT_FSIZE, &limit);
    SetNullInputScript([](NullInput&, int) {
      if (NullPresentCount() == 3) CloseNullWindow();
    });
    const int result = RunGame(RecordingScene);
    // Each failure is reported: the quit's records, and a replay saved now.
    const bool scoreBehind = ScoreFileBehind();
    const auto input = std::make_unique<ReplayInputBuffer>();
    const bool replayWritten = WriteReplayFile(0, ReplayHeader{}, *input);
    // _Exit skips gtest teardown and static destructors in the child. It passes 0 only if the run
    // quit with 0, the score is reported behind and the replay write failed.
    std::_Exit(result == 0 && scoreBehind && !replayWritten ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // If the child did not exit normally, SIGXFSZ or another signal ended it.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a failed write was reported as written";
  const std::vector<unsigned char> score = ReadBytes("Score.dat");
  ASSERT_EQ(score.size(), sizeof old);
  // The old Score.dat must be byte for byte unchanged.
  EXPECT_EQ(std::memcmp(score.data(), &old, sizeof old), 0);
  EXPECT_EQ(ReadBytes("Config.dat").size(), kConfigRecordSize);
  const std::size_t logSize = ReadBytes("Log.txt").size();
  EXPECT_GT(logSize, 0u);
  // The log is written but stops at or below the 1024-byte limit.
  EXPECT_LE(logSize, kLimit);
  EXPECT_FALSE(Exists("Replay/rep0.dat"));
  // None of the failed writes may leave a temporary file behind.
  for (const char* temporary : {"Score.dat.tmp", "Config.dat.tmp", "Replay/rep0.dat.tmp"}) {
    EXPECT_FALSE(Exists(temporary)) << temporary;
  }
}

TEST_F(TitleTest, SettingsReadAtStartUpDecideTheVolumes) {
  ConfigRecord saved{};
  saved.seVolume = 40;
  saved.lives = 2;
  WriteBytes("Config.dat", &saved, sizeof saved);
  SetNullInputScript([](NullInput&, int) {
    if (NullPresentCount() == 2) CloseNullWindow();
  });
  EXPECT_EQ(RunGame(RecordingScene), 0);
  SetNullInputScript(nullptr);
  ConfigRecord written;
  const std::vector<unsigned char> bytes = ReadBytes("Config.dat");
  ASSERT_EQ(bytes.size(), sizeof written);
  std::memcpy(&written, bytes.data(), sizeof written);
  // Config.dat written at quit keeps the lives and seVolume values read at start-up.
  EXPECT_EQ(written.lives, 2);
  EXPECT_EQ(written.seVolume, 40);
}

}  // namespace
