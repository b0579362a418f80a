// Launches chosen from scripted menu input: which stages are played with
// which difficulty, player, play mode, start values and seeds.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "core/unwritable_files.h"
#include "platform/kit_call_log.h"
#include "platform/kit_random.h"
#include "platform/null/null_backend.h"
#include "replay_run.h"
#include "scripts/spell_cards.h"
#include "shell/bullet_pool_sizes.h"
#include "shell/in_game_scene.h"
#include "title_fixture.h"

namespace {

constexpr int kUp = 0x08;
constexpr int kDown = 0x01;
constexpr int kRight = 0x04;
constexpr int kConfirm = 0x10;
constexpr int kCancel = 0x20;

// The seeds a live launch must have drawn: consecutive draws of the
// generator from the state it had before the launch.
std::vector<int> DrawSeeds(const RandomSnapshot& before, int count) {
  const RandomSnapshot now = SaveRandomState();
  RestoreRandomState(before);
  std::vector<int> seeds;
  for (int i = 0; i < count; ++i) seeds.push_back(RandomUpTo(20000000));
  RestoreRandomState(now);
  return seeds;
}

TEST_F(TitleTest, StartOnNormalPlaysStagesOnWithTheCarriedScoreAndOneSeedPerStage) {
  Start();
  session_.config.lives = 5;
  session_.config.bombs = 2;
  EnterMenu();
  Press(kConfirm);  // Start
  Idle(45);
  ASSERT_EQ(Menu().screen, kScreenGameDifficulty);
  Press(kDown);     // Normal
  Press(kConfirm);  // to the character
  Idle(20);
  ASSERT_EQ(Menu().screen, kScreenGameCharacter);
  Press(kRight);  // character B
  Idle(20);
  Press(kConfirm);  // to the shot type
  Press(kDown);     // shot type B
  gSceneResults = {5000, 9000, 0};
  const RandomSnapshot before = SaveRandomState();
  const std::uint64_t draws = RandomDrawCount();
  Press(kConfirm);
  Idle(100);
  ASSERT_EQ(gSceneCalls.size(), 3u);
  const std::vector<int> seeds = DrawSeeds(before, 3);
  for (int i = 0; i < 3; ++i) {
    const SceneCall& c = gSceneCalls[i];
    EXPECT_EQ(c.playMode, kPlayGame);
    EXPECT_EQ(c.stageIndex, i);
    EXPECT_EQ(c.difficulty, 1);
    EXPECT_EQ(c.playerIndex, 3);
    EXPECT_EQ(c.stageSeed, seeds[i]) << "stage " << i;
    EXPECT_EQ(c.drawsBefore, draws + i + 1) << "one draw per stage, before the stage";
  }
  EXPECT_EQ(gSceneCalls[0].score, 0);
  EXPECT_EQ(gSceneCalls[1].score, 5000);
  EXPECT_EQ(gSceneCalls[2].score, 9000);
  EXPECT_EQ(gSceneCalls[0].startLives, 5);
  EXPECT_EQ(gSceneCalls[0].bombs, 2);
  EXPECT_EQ(gSceneCalls[0].power, 0);
  EXPECT_EQ(gSceneCalls[0].firstIndex, 0);
  EXPECT_EQ(gSceneCalls[0].configLives, 5);
  // After a game the title is back on its first screen, records cleared.
  EXPECT_EQ(Menu().screen, kScreenTitle);
  EXPECT_EQ(Menu().launchKind, kLaunchNone);
  EXPECT_EQ(Menu().logoX, 360);
  for (const ReplayStageRecord& r : session_.header->stageRecords) EXPECT_EQ(r.endScore, -1);
  EXPECT_EQ(session_.header->continuesUsed, 0);
}

TEST_F(TitleTest, ALaunchWaitsForTheTitleAnimationToRunDown) {
  Start();
  EnterMenu();
  Idle(60);
  ASSERT_EQ(Menu().titleCounter, 80);
  Presses(kDown, 4);  // Tutorial (Extra Start is skipped while locked)
  ASSERT_EQ(Menu().topItem, 5);
  Pass(kConfirm);
  int passes = 1;
  while (gSceneCalls.empty() && passes < 200) {
    Pass(0);
    ++passes;
  }
  EXPECT_GE(passes, 79);
  EXPECT_LE(passes, 81);
}

TEST_F(TitleTest, TutorialPlaysStageEightWithThreeLivesAndAClampedDifficulty) {
  Start();
  EnterMenu();
  Menu().cursor = 5;  // left there by an Extra page
  Menu().player = 3;
  Presses(kDown, 4);
  Press(kConfirm);
  Idle(100);
  ASSERT_EQ(gSceneCalls.size(), 1u);
  const SceneCall& c = gSceneCalls[0];
  EXPECT_EQ(c.playMode, kPlayGame);
  EXPECT_EQ(c.stageIndex, 8);
  EXPECT_EQ(c.difficulty, 3);
  EXPECT_EQ(c.playerIndex, 0);
  EXPECT_EQ(c.startLives, 3);
  EXPECT_EQ(c.bombs, 3);
  EXPECT_EQ(c.pool6, 1) << "stage 8 names only group 0";
  // The replay's date: the local time of the clock reading at start-up.
  std::tm local{};
  localtime_r(&session_.startClock, &local);
  EXPECT_EQ(session_.header->date[5], local.tm_year);
  EXPECT_EQ(session_.header->date[4], local.tm_mon);
  EXPECT_EQ(session_.header->date[3], local.tm_mday);
  EXPECT_EQ(session_.header->date[0], local.tm_sec);
}

TEST_F(TitleTest, ExtraStartOnThePhantasmItemPlaysStageSevenOnTheExtraLevel) {
  gGlobalScoreBlock.extraUnlocked = 1;
  gGlobalScoreBlock.phantasmUnlocked = 1;
  gGlobalScoreBlock.NoContinueClear[1] = 1;  // only character A's shot type B
  Start();
  EnterMenu();
  Press(kDown);
  ASSERT_EQ(Menu().topItem, 1);
  Press(kConfirm);
  Idle(45);
  ASSERT_EQ(Menu().screen, kScreenGameDifficulty);
  EXPECT_EQ(Menu().cursor, 4);
  Press(kUp);
  EXPECT_EQ(Menu().cursor, 5);
  Press(kConfirm);
  Idle(20);
  Press(kRight);  // character B has no no-continue clear: nothing moves
  EXPECT_EQ(Menu().player, 0);
  Press(kConfirm);  // shot type A has none either: the cursor is on B
  EXPECT_EQ(Menu().player, 1);
  Press(kDown);  // A cannot be chosen
  EXPECT_EQ(Menu().player, 1);
  Press(kConfirm);
  Idle(100);
  ASSERT_EQ(gSceneCalls.size(), 1u);
  EXPECT_EQ(gSceneCalls[0].stageIndex, 7);
  EXPECT_EQ(gSceneCalls[0].difficulty, 4);
  EXPECT_EQ(gSceneCalls[0].playerIndex, 1);
  EXPECT_EQ(gSceneCalls[0].playMode, kPlayGame);
}

TEST_F(TitleTest, StagePracticeKeepsABetterScoreAndWritesBothFiles) {
  gGlobalScoreBlock.HighestStage[HighestStageIndex(0, 2)] = 3;
  Start();
  EnterMenu();
  Presses(kDown, 1);  // Practice (Extra Start skipped)
  ASSERT_EQ(Menu().topItem, 2);
  Press(kConfirm);
  Idle(45);
  ASSERT_EQ(Menu().screen, kScreenPracticeDifficulty);
  Presses(kDown, 2);  // Hard
  Press(kConfirm);
  Idle(20);
  Press(kConfirm);  // character A
  Press(kConfirm);  // shot type A
  ASSERT_EQ(Menu().screen, kScreenPracticeStage);
  Presses(kDown, 5);  // four rows (0-3): wraps to row 1
  EXPECT_EQ(Menu().stageCursor, 1);
  Presses(kDown, 1);
  gSceneResults = {12345};
  const RandomSnapshot before = SaveRandomState();
  Press(kConfirm);
  Idle(100);
  ASSERT_EQ(gSceneCalls.size(), 1u);
  const SceneCall& c = gSceneCalls[0];
  EXPECT_EQ(c.playMode, kPlayStagePractice);
  EXPECT_EQ(c.stageIndex, 2);
  EXPECT_EQ(c.difficulty, 2);
  EXPECT_EQ(c.playerIndex, 0);
  EXPECT_EQ(c.power, 128);
  EXPECT_EQ(c.score, 0);
  EXPECT_EQ(c.stageSeed, DrawSeeds(before, 1)[0]);
  EXPECT_EQ(gGlobalScoreBlock.PracticeHighScore[PracticeHighScoreIndex(2, 0, 2)], 12345);
  const std::vector<unsigned char> score = ReadBytes("Score.dat");
  ASSERT_EQ(score.size(), kScoreBlockSize);
  EXPECT_EQ(std::memcmp(score.data(), &gGlobalScoreBlock, kScoreBlockSize), 0);
  EXPECT_TRUE(Exists("Config.dat"));
}

TEST_F(TitleTest, StagePracticeThatDoesNotBeatTheEntryWritesNothing) {
  gGlobalScoreBlock.PracticeHighScore[PracticeHighScoreIndex(0, 0, 0)] = 50000;
  Start();
  EnterMenu();
  Press(kDown);
  Press(kConfirm);
  Idle(45);
  Press(kConfirm);  // Easy
  Idle(20);
  Press(kConfirm);
  Press(kConfirm);
  gSceneResults = {40000};
  Press(kConfirm);
  Idle(100);
  ASSERT_EQ(gSceneCalls.size(), 1u);
  EXPECT_EQ(gSceneCalls[0].power, 0);
  EXPECT_EQ(gGlobalScoreBlock.PracticeHighScore[0], 50000);
  EXPECT_FALSE(Exists("Score.dat"));
}

TEST_F(TitleTest, SpellPracticeStartsAtOnceWithThePowerOfItsCardAndStaysOnTheList) {
  gGlobalScoreBlock.SpellSeen[0][1][3] = 1;
  Start();
  EnterMenu();
  Presses(kDown, 2);  // Spell Card
  ASSERT_EQ(Menu().topItem, 3);
  Press(kConfirm);
  Idle(45);
  ASSERT_EQ(Menu().screen, kScreenSpellList);
  Presses(kDown, 3);
  Press(kConfirm);  // not seen on Easy: nothing
  Idle(5);
  EXPECT_TRUE(gSceneCalls.empty());
  Press(kRight);  // Normal column
  const RandomSnapshot before = SaveRandomState();
  Pass(kConfirm);
  Pass(0);
  ASSERT_EQ(gSceneCalls.size(), 1u) << "a spell practice does not wait for the title animation";
  const SceneCall& c = gSceneCalls[0];
  EXPECT_EQ(c.playMode, SpellPracticePlayMode(3));
  EXPECT_EQ(c.stageIndex, 1);
  EXPECT_EQ(c.difficulty, 1);
  EXPECT_EQ(c.playerIndex, 0);
  EXPECT_EQ(c.recordPower, 72);
  EXPECT_EQ(c.stageSeed, DrawSeeds(before, 1)[0]);
  EXPECT_EQ(Menu().screen, kScreenSpellList);
}

TEST(SpellPractice, PowerByCard) {
  const struct {
    int card;
    int power;
  } cases[] = {{0, 24}, {1, 48}, {2, 48}, {3, 72}, {4, 96}, {6, 96}, {7, 128}, {76, 128}};
  for (const auto& c : cases) EXPECT_EQ(SpellPracticePower(c.card), c.power) << c.card;
}

TEST_F(TitleTest, StagePracticeOfStageFourKeepsTheGroupSixCapacityOfAnEarlierStage) {
  gGlobalScoreBlock.HighestStage[HighestStageIndex(0, 1)] = 5;
  Start();
  EnterMenu();
  auto practise = [&](int stage) {
    Press(kDown);  // to Practice from wherever the cursor is
    while (Menu().topItem != 2) Press(kDown);
    Press(kConfirm);
    Idle(45);
    Press(kDown);  // Normal
    Press(kConfirm);
    Idle(20);
    Press(kConfirm);
    Press(kConfirm);
    while (Menu().stageCursor != stage) Press(kDown);
    Press(kConfirm);
    Idle(100);
    Press(kConfirm);  // the title picture again
    Idle(30);
  };
  practise(4);
  practise(3);
  practise(4);
  ASSERT_EQ(gSceneCalls.size(), 3u);
  EXPECT_EQ(gSceneCalls[0].pool6, 1);
  EXPECT_EQ(gSceneCalls[1].pool6, 3000);
  EXPECT_EQ(gSceneCalls[2].pool6, 3000);
}

TEST_F(TitleTest, TheQuitItemEndsTheLoop) {
  Start();
  EnterMenu();
  Press(kCancel);
  EXPECT_EQ(Menu().topItem, 7);
  EXPECT_FALSE(Pass(kConfirm));
}

}  // namespace

namespace {

// A stage that changes the live records without writing them, as a failed
// write would leave them.
int SceneChangingRecords(ReplayHeader&, ReplayInputBuffer&, ConfigRecord, ConfigRecord& live, GameState&, ReplayList&,
                         std::int32_t (&)[kGroupCount], int, int) {
  live.zoomKey = 0x800;
  gGlobalScoreBlock.extraUnlocked = 1;
  return 0;
}

TEST_F(TitleTest, AfterARunTheRecordsInMemoryStayInForce) {
  Start();
  ConfigRecord onDisk{};
  WriteBytes("Config.dat", &onDisk, sizeof onDisk);
  ScoreBlock scoreOnDisk{};
  WriteBytes("Score.dat", &scoreOnDisk, sizeof scoreOnDisk);
  session_.scene = SceneChangingRecords;
  EnterMenu();
  Presses(kDown, 4);  // Tutorial
  Press(kConfirm);
  Idle(100);
  EXPECT_EQ(Menu().screen, kScreenTitle);
  EXPECT_EQ(session_.config.zoomKey, 0x800);
  EXPECT_EQ(gGlobalScoreBlock.extraUnlocked, 1);
  Press(kConfirm);
  Idle(30);
  Presses(kUp, 4);  // from Tutorial
  EXPECT_EQ(Menu().topItem, 1) << "Extra Start is offered now";
}

// A two-stage run whose first stage rebinds Shot in the live settings, as
// the pause menu does; the shot binding each stage was played with.
std::vector<int> gShotKeysPlayed;
int SceneRebindingShot(ReplayHeader&, ReplayInputBuffer&, ConfigRecord stageConfig, ConfigRecord& live, GameState&,
                       ReplayList&, std::int32_t (&)[kGroupCount], int, int) {
  gShotKeysPlayed.push_back(stageConfig.shotKey);
  if (gShotKeysPlayed.size() == 1) live.shotKey = 0x800;
  return gShotKeysPlayed.size() < 2 ? 4000 : 0;
}

TEST_F(TitleTest, ABindingChangedDuringARunActsFromTheNextRun) {
  Start();
  gShotKeysPlayed.clear();
  session_.scene = SceneRebindingShot;
  const int before = session_.config.shotKey;
  ASSERT_NE(before, 0x800);
  EnterMenu();
  Press(kConfirm);  // Start
  Idle(45);
  Press(kConfirm);  // Easy
  Idle(20);
  Press(kConfirm);  // character
  Idle(20);
  Press(kConfirm);  // shot type
  Idle(100);
  ASSERT_EQ(gShotKeysPlayed, (std::vector<int>{before, before}));
  EXPECT_EQ(session_.config.shotKey, 0x800);

  // The next run is played with the new binding.
  gShotKeysPlayed.clear();
  EnterMenu();
  Press(kConfirm);  // Start
  Idle(45);
  Press(kConfirm);
  Idle(20);
  Press(kConfirm);
  Idle(20);
  Press(kConfirm);
  Idle(100);
  ASSERT_FALSE(gShotKeysPlayed.empty());
  EXPECT_EQ(gShotKeysPlayed.front(), 0x800);
}

// A two-stage game run played through the real scene for a few frames per
// stage, with Shot held on its binding and the binding changed in the live
// settings during stage 1 (as the pause menu changes it). Each stage ends
// after kRunFrames frames and reports a score so the run goes on; the
// second stage saves the replay as the save dialog does.
constexpr int kRunFrames = 90;
constexpr int kStage1Score = 4000;
struct TwoStageRun {
  std::vector<std::vector<std::uint64_t>> hashes;  // per stage, per frame
  int heldShot = 0;
  ConfigRecord* live = nullptr;
};
TwoStageRun gRun;

void RunBeforeFrame(void*, const SceneView& view) {
  const int frame = view.state->frameIndex + 1;
  static constexpr int kWalk[4] = {0x02, 0x08, 0x04, 0x01};
  NullBackendInput() = NullInput{};
  NullBackendInput().padButtons = gRun.heldShot | kWalk[(frame / 16) % 4];
  if (view.state->stageIndex == 0 && frame == 5) gRun.live->shotKey = 0x800;
}
void RunAfterFrame(void*, const SceneView& view) {
  gRun.hashes.back().push_back(HashPlayState(*view.state, view.actors, view.sprites));
  if (view.state->frameIndex >= kRunFrames) CloseNullWindow();
}

int FewFramesScene(ReplayHeader& header, ReplayInputBuffer& buffer, ConfigRecord stageConfig, ConfigRecord& live,
                   GameState& state, ReplayList& replays, std::int32_t (&pools)[kGroupCount], int firstIndex,
                   int count) {
  const int stage = state.stageIndex;
  gRun.live = &live;
  gRun.hashes.emplace_back();
  const SceneObserver observer{nullptr, RunBeforeFrame, nullptr, RunAfterFrame, nullptr};
  SetSceneObserver(&observer);
  InGameScene(header, buffer, stageConfig, live, state, replays, pools, firstIndex, count);
  SetSceneObserver(nullptr);
  ResetNullBackend();
  header.stageRecords[stage].endScore = stage == 0 ? kStage1Score : 1;
  if (stage == 0) return kStage1Score;
  EXPECT_TRUE(SaveReplay(5, "run", header, buffer, stageConfig));
  return 0;
}

TEST_F(TitleTest, ATwoStageRunWithABindingChangedInStage1PlaysBackFrameForFrame) {
  Start();
  gRun = TwoStageRun{};
  session_.config.shotMode = 1;  // hold: Shot fires only while its binding is held
  gRun.heldShot = session_.config.shotKey;
  ASSERT_EQ(session_.config.shotDevice, kDevicePad);
  ASSERT_NE(gRun.heldShot, 0x800);
  LaunchNormalGame(FewFramesScene);
  ASSERT_EQ(gRun.hashes.size(), 2u);
  EXPECT_EQ(session_.config.shotKey, 0x800);

  // Played back from stage 1 on, as the game plays a replay: one state
  // carried from stage to stage.
  ReplayData replay;
  ASSERT_TRUE(ReadReplayFile("Replay/rep5.dat", replay));
  const std::vector<StageReport> played = PlayBackReplay(replay, 0, 0, true);
  ASSERT_EQ(played.size(), 2u);
  for (std::size_t stage = 0; stage < 2; ++stage) {
    SCOPED_TRACE(stage);
    const std::vector<std::uint64_t>& live = gRun.hashes[stage];
    ASSERT_EQ(live.size(), played[stage].frameHashes.size());
    for (std::size_t k = 0; k < live.size(); ++k) {
      ASSERT_EQ(live[k], played[stage].frameHashes[k]) << "first difference at frame " << k + 1;
    }
  }
}

}  // namespace

namespace {

// A stage in which player 0 sees the first card not yet seen on Easy, as a
// live stage records it: marked, and "Score.dat" written at once.
int gCardSeen = -1;
int SceneSeeingACard(ReplayHeader& header, ReplayInputBuffer& buffer, ConfigRecord stageConfig, ConfigRecord& live,
                     GameState& state, ReplayList& replays, std::int32_t (&pools)[kGroupCount], int firstIndex,
                     int replayCount) {
  std::uint8_t* seen = gGlobalScoreBlock.SpellSeen[0][0];
  gCardSeen = 0;
  while (seen[gCardSeen] != 0) ++gCardSeen;
  seen[gCardSeen] = 1;
  WriteScoreFile();
  return RecordingScene(header, buffer, stageConfig, live, state, replays, pools, firstIndex, replayCount);
}

class RecordsNoticeTest : public TitleTest {
 protected:
  // One title pass with `pad` held; how many times it drew the red line
  // that says the records were not saved.
  int PassCountingLines(int pad) {
    ClearKitCallLog();
    EnableKitCallLog(true);
    Pass(pad);
    EnableKitCallLog(false);
    int lines = 0;
    for (const std::string& line : KitCallLog()) {
      if (line.rfind("DrawTextWithFont ", 0) == 0 && line.find(" ff0000 ") != std::string::npos &&
          line.find("記録を保存できませんでした") != std::string::npos) {
        ++lines;
      }
    }
    return lines;
  }
  void ChooseItem(int item) {
    for (int i = 0; i < kTitleItemCount && Menu().topItem != item; ++i) Press(kDown);
    EXPECT_EQ(Menu().topItem, item);
  }
  // A press as the fixture makes one; the lines the two passes drew.
  int PressCountingLines(int pad) { return PassCountingLines(pad) + PassCountingLines(0); }
  // From the title (its picture or its menu) to the Tutorial item, confirmed: the passes up to
  // the one that plays the run. The lines drawn by that pass.
  int PlayTutorial() {
    if (Menu().logoX == 360) EnterMenu();  // still on the title picture
    ChooseItem(5);
    const std::size_t runs = gSceneCalls.size();
    Press(kConfirm);
    int lines = 0;
    for (int pass = 0; pass < 200 && gSceneCalls.size() == runs; ++pass) lines = PassCountingLines(0);
    EXPECT_EQ(gSceneCalls.size(), runs + 1);
    EXPECT_EQ(Menu().screen, kScreenTitle);
    return lines;
  }
};

TEST_F(RecordsNoticeTest, ProgressNotSavedInPlayIsToldOnceOnTheTitleAndSavedAtTheNextWrite) {
  session_.scene = SceneSeeingACard;
  Start();
  for (const ScoreFileBlock block : kScoreFileBlocks) {
    SCOPED_TRACE(NameOf(block));
    ScoreBlock expected = gGlobalScoreBlock;
    int told = 0;
    {
      const UnwritableScoreFile unwritable(block);
      told = PlayTutorial();
    }
    expected.SpellSeen[0][0][gCardSeen] = 1;
    EXPECT_EQ(std::memcmp(&gGlobalScoreBlock, &expected, sizeof expected), 0) << "the progress is kept in memory";
    EXPECT_TRUE(ScoreFileBehind());

    // Told on the screen the run returns to, for as long as it is shown.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(PassCountingLines(0), 1);
    EXPECT_EQ(PressCountingLines(kConfirm), 2) << "the top menu is the same screen";
    Idle(30);
    // Leaving it (for the option page and back) ends the line for good.
    ChooseItem(6);
    Press(kConfirm);
    Idle(45);
    ASSERT_EQ(Menu().screen, kScreenOptions);
    EXPECT_EQ(PassCountingLines(0), 0);
    Press(kCancel);
    Idle(45);
    ASSERT_EQ(Menu().screen, kScreenTitle);
    EXPECT_EQ(PassCountingLines(0), 0);

    // The next run's write succeeds: the whole block, nothing told.
    EXPECT_EQ(PlayTutorial(), 0);
    expected.SpellSeen[0][0][gCardSeen] = 1;
    EXPECT_FALSE(ScoreFileBehind());
    EXPECT_TRUE(ScoreFileHolds(expected));
    EXPECT_EQ(PassCountingLines(0), 0);
  }
}

// A change on an option page that cannot be written is told by the page's
// own line, for both files: the records line does not come on top of it,
// there or on the title afterwards.
TEST_F(RecordsNoticeTest, AnOptionPageChangeNotSavedIsToldByThePageAlone) {
  Start();
  EnterMenu();
  ChooseItem(6);
  Press(kConfirm);
  Idle(45);
  ASSERT_EQ(Menu().screen, kScreenOptions);
  {
    const UnwritableScoreFile unwritable(ScoreFileBlock::DirectoryInItsPlace);
    EXPECT_EQ(PressCountingLines(kRight), 0);  // the lives row
  }
  EXPECT_TRUE(Menu().settingsNotSaved);
  EXPECT_TRUE(ScoreFileBehind());
  EXPECT_EQ(PassCountingLines(0), 0);
  Press(kCancel);
  Idle(45);
  ASSERT_EQ(Menu().screen, kScreenTitle);
  EXPECT_EQ(PassCountingLines(0), 0);
}

}  // namespace
