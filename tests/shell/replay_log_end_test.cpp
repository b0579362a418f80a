// Runs that reach the end of the replay's input log (90000 frames): only the
// stages whose every frame was recorded are kept, and they play back exactly.
// The run's first stage starts near the end of the log, as after a long run,
// so that the log runs out within a few hundred frames of play.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/null/null_backend.h"
#include "replay_run.h"
#include "shell/in_game_scene.h"
#include "title_fixture.h"

namespace {

constexpr int kLateStart = 89500;    // where the first stage's words begin
constexpr int kFirstFrames = 300;    // its words at entries 89501..89800
constexpr int kSecondStart = 89801;  // where the second stage's words begin

struct LateRun {
  int secondFrames = 0;
  int frameLimit = 0;
  std::vector<std::vector<std::uint64_t>> hashes;  // per stage, per frame
};
LateRun gLate;

void LateBeforeFrame(void*, const SceneView& view) {
  const int frame = view.state->frameIndex + 1;
  static constexpr int kWalk[4] = {0x02, 0x08, 0x04, 0x01};
  NullBackendInput() = NullInput{};
  NullBackendInput().padButtons = ConfigRecord{}.shotKey | kWalk[(frame / 16) % 4];
}
void LateAfterFrame(void*, const SceneView& view) {
  gLate.hashes.back().push_back(HashPlayState(*view.state, view.actors, view.sprites));
  if (view.state->frameIndex >= gLate.frameLimit) CloseNullWindow();
}

// The real scene for a fixed number of frames per stage. The first stage
// goes on to the second as a clear would; the second saves the replay as the
// save dialog does.
int LateScene(ReplayHeader& header, ReplayInputBuffer& buffer, ConfigRecord stageConfig, ConfigRecord& live,
              GameState& state, ReplayList& replays, std::int32_t (&pools)[kGroupCount], int firstIndex, int count) {
  const int stage = state.stageIndex;
  if (stage == 0) {
    firstIndex = kLateStart;
    header.stageRecords[0].firstIndex = kLateStart;
  }
  gLate.frameLimit = stage == 0 ? kFirstFrames : gLate.secondFrames;
  gLate.hashes.emplace_back();
  const SceneObserver observer{nullptr, LateBeforeFrame, nullptr, LateAfterFrame, nullptr};
  SetSceneObserver(&observer);
  InGameScene(header, buffer, stageConfig, live, state, replays, pools, firstIndex, count);
  SetSceneObserver(nullptr);
  ResetNullBackend();
  if (stage == 0) return state.score;
  EXPECT_TRUE(SaveReplay(0, "late", header, buffer, stageConfig));
  return 0;
}

std::int32_t StoredEndScore(const std::vector<unsigned char>& file, int stage) {
  std::int32_t v = 0;
  std::memcpy(&v, file.data() + 60 + 24 * stage + 12, 4);
  return v;
}

struct Case {
  const char* tag;
  int secondFrames;
  bool secondKept;
};
// The second stage's frame f has its words at entry 89801 + f: its last
// frame's words at the log's last entry, or one past it.
const Case kCases[] = {
    {"LastWordsAt89999", 89999 - kSecondStart, true},
    {"LastWordsAt90000", 90000 - kSecondStart, false},
};

// Each case in a session of its own, as the playback starts from a fresh
// GameState: a second run in one session would start with the boss tables
// the first run's last stage left past what stage 1 sets.
class ReplayLogEnd : public TitleTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ReplayLogEnd, AStageThatRanPastTheEndIsLeftOutAndTheRestPlayBackExactly) {
  const Case& c = GetParam();
  Start();
  gLate = LateRun{};
  gLate.secondFrames = c.secondFrames;
  LaunchNormalGame(LateScene);
  ASSERT_EQ(gLate.hashes.size(), 2u);
  ASSERT_EQ(gLate.hashes[0].size(), static_cast<std::size_t>(kFirstFrames));

  // Stored as played or not, in the file's own layout.
  const std::vector<unsigned char> file = ReadBytes("Replay/rep0.dat");
  ASSERT_EQ(file.size(), kReplayFileSize);
  ASSERT_GT(StoredEndScore(file, 0), 0) << "the first stage must score to count as played";
  if (c.secondKept) {
    EXPECT_GT(StoredEndScore(file, 1), 0);
  } else {
    EXPECT_EQ(StoredEndScore(file, 1), -1);
  }

  ReplayData replay;
  ASSERT_TRUE(ReadReplayFile("Replay/rep0.dat", replay));
  const std::vector<StageReport> played = PlayBackReplay(replay, -1, 0, true);
  ASSERT_EQ(played.size(), c.secondKept ? 2u : 1u);
  for (std::size_t stage = 0; stage < played.size(); ++stage) {
    SCOPED_TRACE(stage);
    const std::vector<std::uint64_t>& live = gLate.hashes[stage];
    ASSERT_EQ(live.size(), played[stage].frameHashes.size());
    for (std::size_t k = 0; k < live.size(); ++k) {
      ASSERT_EQ(live[k], played[stage].frameHashes[k]) << "first difference at frame " << k + 1;
    }
  }

  // The game's own playback of the slot plays the same stages.
  gSceneCalls.clear();
  gSceneResults = {1, 1};
  session_.scene = RecordingScene;
  session_.menu.cursor = 0;
  session_.menu.stageCursor = 0;
  session_.menu.launchKind = kLaunchPlayback;
  PlayLaunch(session_);
  ASSERT_EQ(gSceneCalls.size(), c.secondKept ? 2u : 1u);
  EXPECT_EQ(gSceneCalls[0].firstIndex, kLateStart);
  if (c.secondKept) {
    EXPECT_EQ(gSceneCalls[1].firstIndex, kSecondStart);
  }
}

std::string CaseTag(const ::testing::TestParamInfo<Case>& tested) { return tested.param.tag; }
INSTANTIATE_TEST_SUITE_P(Boundary, ReplayLogEnd, ::testing::ValuesIn(kCases), CaseTag);

}  // namespace
