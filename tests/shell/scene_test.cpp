// The in-game scene as a whole on the null backend: the order of the
// frame's passes, the frame-stop of a playback, a closed window and the
// scene's result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/temp_working_dir.h"
#include "platform/kit_call_log.h"
#include "platform/null/null_backend.h"
#include "replay_run.h"
#include "shell/bullet_pool_sizes.h"
#include "shell/in_game_scene.h"

namespace {

struct Watch {
  std::vector<ScenePass> passes;
  std::vector<int> frameIndexes;  // GameState frameIndex after each frame
  int frames = 0;                 // frames seen by the observer
  int closeAfter = 3;
  int shotAtFrame = -1;  // the viewer's Shot held in this frame (playback)
  int shotKey = 0x10000;
};

void LogPass(void* context, ScenePass pass) { static_cast<Watch*>(context)->passes.push_back(pass); }
void Before(void* context, const SceneView&) {
  auto& w = *static_cast<Watch*>(context);
  NullBackendInput().padButtons = w.frames + 1 == w.shotAtFrame ? w.shotKey : 0;
}
void After(void* context, const SceneView& view) {
  auto& w = *static_cast<Watch*>(context);
  w.frames += 1;
  w.frameIndexes.push_back(view.state->frameIndex);
  if (w.frames >= w.closeAfter) CloseNullWindow();
}

class SceneTest : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    ASSERT_TRUE(StartHeadlessKit());
    ResetGameState(*state);
    ResetBulletPoolSizes(pools);
    header.stageRecords[0].lives = 3;
    header.stageRecords[0].bombs = 3;
  }
  void TearDown() override {
    SetSceneObserver(nullptr);
    ResetNullBackend();
    TempWorkingDirTest::TearDown();
  }
  int Play(Watch& watch, int playMode, int stageIndex = 0, int firstIndex = 0) {
    const SceneObserver observer{&watch, Before, LogPass, After, nullptr};
    SetSceneObserver(&observer);
    SetBulletPoolSizes(stageIndex, pools);
    state->playMode = playMode;
    state->stageIndex = stageIndex;
    state->difficulty = 1;
    state->stageSeed = 99;
    state->startLives = 3;
    state->bombs = 3;
    const int result = InGameScene(header, *buffer, config, live, *state, list, pools, firstIndex, 0);
    SetSceneObserver(nullptr);
    return result;
  }
  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  ReplayHeader header{};
  std::unique_ptr<ReplayInputBuffer> buffer = std::make_unique<ReplayInputBuffer>();
  ConfigRecord config{};
  ConfigRecord live{};
  ReplayList list{};
  std::int32_t pools[kGroupCount];
};

constexpr ScenePass kFrame[] = {
    ScenePass::GameTick,      ScenePass::InputFrame,  ScenePass::StageController, ScenePass::PlayerShotAndBomb,
    ScenePass::PlayerControl, ScenePass::ActorUpdate, ScenePass::CollisionPass,   ScenePass::CameraController,
    ScenePass::DrawListSort,  ScenePass::MessagePump, ScenePass::FrameRenderer,   ScenePass::MusicKeepAlive,
};

TEST_F(SceneTest, EveryFrameRunsThePassesInOrder) {
  Watch watch;
  watch.closeAfter = 2;
  EXPECT_EQ(0, Play(watch, kPlayGame));  // a closed window ends the run
  std::vector<ScenePass> want;
  for (int f = 0; f < 2; ++f) want.insert(want.end(), std::begin(kFrame), std::end(kFrame));
  EXPECT_EQ(want, watch.passes);
  EXPECT_EQ((std::vector<int>{1, 2}), watch.frameIndexes);
  // The stage end recorded where the next stage's words begin.
  EXPECT_EQ(3, header.stageRecords[1].firstIndex);
}

TEST_F(SceneTest, TheTimeStopSkipsTheCollisionPass) {
  Watch watch;
  watch.closeAfter = 2;
  // The second frame runs under a time stop.
  const SceneObserver observer{&watch,
                               [](void* context, const SceneView& view) {
                                 view.state->freeze = static_cast<Watch*>(context)->frames == 1 ? 1 : 0;
                               },
                               LogPass, After, nullptr};
  SetSceneObserver(&observer);
  SetBulletPoolSizes(0, pools);
  state->playMode = kPlayGame;
  state->stageIndex = 0;
  InGameScene(header, *buffer, config, live, *state, list, pools, 0, 0);
  SetSceneObserver(nullptr);
  std::vector<ScenePass> want(std::begin(kFrame), std::end(kFrame));
  for (ScenePass p : kFrame) {
    if (p != ScenePass::CollisionPass) want.push_back(p);
  }
  EXPECT_EQ(want, watch.passes);
}

TEST_F(SceneTest, AWindowClosedBeforeTheFirstFrameRunsNoFrame) {
  Watch watch;
  CloseNullWindow();
  EXPECT_EQ(0, Play(watch, kPlayGame));
  EXPECT_TRUE(watch.passes.empty());
  EXPECT_EQ(-1, state->popFont20);  // everything released
  EXPECT_EQ(-1, state->stageBgm);
}

TEST_F(SceneTest, TheViewersShotStopsAPlaybackUntilTheNextPress) {
  Watch watch;
  watch.closeAfter = 8;
  watch.shotAtFrame = 3;
  Play(watch, 0);
  // Frames 1-2 run; the press in frame 3 stops the game from that frame's
  // stage controller on: the tick and the controller no longer run.
  EXPECT_EQ((std::vector<int>{1, 2, 3, 3, 3, 3, 3, 3}), watch.frameIndexes);
  int controllers = 0;
  int ticks = 0;
  for (ScenePass p : watch.passes) {
    controllers += p == ScenePass::StageController ? 1 : 0;
    ticks += p == ScenePass::GameTick ? 1 : 0;
  }
  EXPECT_EQ(2, controllers);
  EXPECT_EQ(8, ticks);  // the pass is called; its body is skipped
}

TEST_F(SceneTest, RecordingStopsAtTheEndOfTheLogAndPlaybackReadsZeroWordsPastIt) {
  Watch watch;
  watch.closeAfter = 12;
  watch.shotAtFrame = -1;
  std::memset(buffer.get(), 0, sizeof(ReplayInputBuffer));
  NullBackendInput().padButtons = 0;
  // Every frame holds a key so that the recorded words are not zero.
  const SceneObserver observer{&watch, [](void*, const SceneView&) { NullBackendInput().padButtons = 0x80; }, LogPass,
                               After, nullptr};
  SetSceneObserver(&observer);
  SetBulletPoolSizes(0, pools);
  state->playMode = kPlayGame;
  state->stageIndex = 0;
  state->stageSeed = 5;
  InGameScene(header, *buffer, config, live, *state, list, pools, 89995, 0);
  SetSceneObserver(nullptr);
  for (int i = 89996; i < kReplayFrames; ++i) EXPECT_EQ(0x80, buffer->padWords[i]) << i;
  EXPECT_EQ(0, buffer->padWords[89995]);
  EXPECT_EQ(12, state->frameIndex);
  EXPECT_EQ(90008, header.stageRecords[1].firstIndex);

  // The playback of that stage runs on with zero words past the log's end.
  ResetNullBackend();
  Watch back;
  back.closeAfter = 12;
  state->playMode = 0;
  const SceneObserver viewer{&back, nullptr, LogPass, After, nullptr};
  SetSceneObserver(&viewer);
  InGameScene(header, *buffer, config, live, *state, list, pools, 89995, 0);
  SetSceneObserver(nullptr);
  EXPECT_EQ(12, back.frames);
  EXPECT_EQ(0, state->padWord);
}

// Confirm pressed and released on alternate pumps (the window closes should
// the dialogs never end).
void TapConfirm(NullInput& input, int pump) {
  input.padButtons = pump % 2 == 0 ? 0x10 : 0;
  if (pump > 20000) CloseNullWindow();
}

TEST_F(SceneTest, AClearedLastStageSavesTheReplaySetsTheClearFlagAndUnlocksExtra) {
  gGlobalScoreBlock = ScoreBlock{};
  config.lives = 6;
  Watch watch;
  // The stage is cleared in its first frame.
  const SceneObserver observer{&watch, nullptr, LogPass,
                               [](void*, const SceneView& view) { view.state->gameOutcome = kOutcomeCleared; },
                               nullptr};
  SetSceneObserver(&observer);
  SetBulletPoolSizes(5, pools);
  state->playMode = kPlayGame;
  state->stageIndex = 5;
  state->difficulty = 1;
  state->playerIndex = 3;
  state->stageSeed = 8;
  header.stageRecords[5].lives = 2;
  SetNullInputScript(TapConfirm);
  const int result = InGameScene(header, *buffer, config, live, *state, list, pools, 700, 2);
  SetNullInputScript(nullptr);
  SetSceneObserver(nullptr);
  EXPECT_EQ(0, result);  // the last stage ends the run
  // "Yes", the first free slot (2 replays found), the name: written.
  ReplayHeader saved{};
  ReplayInputBuffer* words = new ReplayInputBuffer;
  ASSERT_TRUE(LoadReplay(2, saved, *words));
  delete words;
  EXPECT_EQ(6, saved.configCopy.lives);
  EXPECT_EQ(700 + 1 + 1, saved.stageRecords[6].firstIndex);  // one frame played
  EXPECT_EQ(1, gGlobalScoreBlock.ClearFlags[1][3]);
  EXPECT_EQ(1, gGlobalScoreBlock.extraUnlocked);
  EXPECT_EQ(1, gGlobalScoreBlock.NoContinueClear[3]);
  EXPECT_EQ(0, gGlobalScoreBlock.characterCUnlocked);
  EXPECT_TRUE(Exists("Score.dat"));
}

TEST_F(SceneTest, AGameEndsWithStage6OrStage5OnEasy) {
  // A clear of the run's last stage returns 0, opens the replay dialog (whose
  // clear flag marks the level) and plays the ending up to the staff roll; a
  // clear of the stage before it returns the score for the next stage. The
  // Extra and Phantasm stages end their runs too.
  struct Case {
    int stageIndex, difficulty, level;
    bool ends;
  };
  const Case cases[] = {
      {3, 0, 0, false}, {4, 0, 0, true},  {4, 1, 1, false}, {5, 1, 1, true}, {4, 2, 2, false},
      {5, 2, 2, true},  {4, 3, 3, false}, {5, 3, 3, true},  {6, 4, 4, true}, {7, 4, 5, true},
  };
  for (const Case& c : cases) {
    ResetNullBackend();
    gGlobalScoreBlock = ScoreBlock{};
    header = ReplayHeader{};
    header.stageRecords[c.stageIndex].lives = 3;
    ResetGameState(*state);
    const SceneObserver observer{nullptr, nullptr, nullptr,
                                 [](void*, const SceneView& view) { view.state->gameOutcome = kOutcomeCleared; },
                                 nullptr};
    SetSceneObserver(&observer);
    SetBulletPoolSizes(c.stageIndex, pools);
    state->playMode = kPlayGame;
    state->stageIndex = c.stageIndex;
    state->difficulty = c.difficulty;
    state->playerIndex = 3;
    state->stageSeed = 8;
    state->startLives = 3;
    state->score = 123450;
    SetNullInputScript(TapConfirm);
    EnableKitCallLog(true);
    ClearKitCallLog();
    const int result = InGameScene(header, *buffer, config, live, *state, list, pools, 0, 0);
    const std::vector<std::string>& log = KitCallLog();
    const bool staffRoll = std::find(log.begin(), log.end(), "LoadImageFile image/staff.jpg") != log.end();
    EnableKitCallLog(false);
    ClearKitCallLog();
    SetNullInputScript(nullptr);
    SetSceneObserver(nullptr);
    const std::string at =
        "stage index " + std::to_string(c.stageIndex) + " difficulty " + std::to_string(c.difficulty);
    EXPECT_EQ(c.ends ? 0 : 123450, result) << at;
    EXPECT_EQ(c.ends ? 1 : 0, gGlobalScoreBlock.ClearFlags[c.level][3]) << at;
    EXPECT_EQ(c.ends, staffRoll) << at;
  }
}

}  // namespace
