// A started null kit with the title shell's session in a fresh working
// directory, menu input fed pass by pass, and a stand-in for the in-game
// scene that records what each stage was started with.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_backend.h"
#include "platform/null/null_backend.h"
#include "shell/title_loop.h"

struct SceneCall {
  int playMode;
  int stageIndex;
  int difficulty;
  int playerIndex;
  int stageSeed;
  int startLives;
  int bombs;
  int power;
  int score;
  int firstIndex;
  int recordPower;
  int configLives;            // lives of the copy the stage was played with
  int configSpeed;            // replay speed of that copy
  int pool6;                  // bullet-group 6 capacity for the stage
  std::uint64_t drawsBefore;  // random draws made before the call
};

inline std::vector<SceneCall> gSceneCalls;
inline std::deque<int> gSceneResults;

inline int RecordingScene(ReplayHeader& header, ReplayInputBuffer&, ConfigRecord stageConfig, ConfigRecord&,
                          GameState& state, ReplayList&, std::int32_t (&pools)[kGroupCount], int firstIndex, int) {
  const int stage = state.stageIndex >= 0 && state.stageIndex < kReplayStageCount ? state.stageIndex : 0;
  gSceneCalls.push_back(SceneCall{state.playMode, state.stageIndex, state.difficulty, state.playerIndex,
                                  state.stageSeed, state.startLives, state.bombs, state.power, state.score, firstIndex,
                                  header.stageRecords[stage].power, stageConfig.lives, stageConfig.replaySpeed,
                                  pools[6], RandomDrawCount()});
  if (gSceneResults.empty()) return 0;
  const int result = gSceneResults.front();
  gSceneResults.pop_front();
  return result;
}

// Runs each test in a fresh directory of its own, in memory where the
// machine has /dev/shm: the menus write both settings files (flushed to the
// disk) after every change, and the tests make hundreds of changes.
class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm/qv_title_XXXXXX" : "/tmp/qv_title_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    gSceneCalls.clear();
    gSceneResults.clear();
    gGlobalScoreBlock = ScoreBlock{};
    ASSERT_TRUE(SelectKitBackend(NullBackend()));
    ResetNullBackend();
    ASSERT_TRUE(PrepareSession(session_));
    session_.scene = RecordingScene;
  }
  // Started separately, so a test can put files or progress in place first.
  void Start() {
    ASSERT_EQ(StartKit(), 0);
    ASSERT_TRUE(StartTitle(session_));
  }
  void TearDown() override {
    if (IsKitStarted()) {
      ResetFonts();
      StopKit();
    }
    ResetNullBackend();
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  static std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteBytes(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  // One title pass with `pad` held.
  bool Pass(int pad) {
    NullBackendInput().padButtons = pad;
    return TitlePass(session_);
  }
  // A press: held for one pass, then released (which ends the input delay).
  bool Press(int pad) {
    const bool first = Pass(pad);
    return Pass(0) && first;
  }
  void Presses(int pad, int count) {
    for (int i = 0; i < count; ++i) Press(pad);
  }
  // Passes with nothing held: fades finish, slides settle, a pending launch
  // runs once the title animation has run down.
  void Idle(int passes = 120) {
    for (int i = 0; i < passes; ++i) Pass(0);
  }
  // A game launched as the top menu launches it (Normal, the first player),
  // its stages played by `scene`.
  void LaunchNormalGame(StageSceneFunction scene) {
    session_.scene = scene;
    session_.menu.topItem = 0;
    session_.menu.cursor = 1;
    session_.menu.player = 0;
    session_.menu.launchKind = kLaunchGame;
    PlayLaunch(session_);
  }
  // From the title picture into the top menu.
  void EnterMenu() {
    Press(0x10);
    Idle(30);
  }

  TitleContext Context() { return MakeTitleContext(session_); }
  TitleMenu& Menu() { return session_.menu; }

  GameSession session_;

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};
