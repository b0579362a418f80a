/*
 * Checks the content loader's engine against a hand-built StageContent instead of any real
 * stage's. Each test makes a StageRun, runs RunContentLoader on its state and actors, and compares
 * the result with expected values. The first test compares the kit call log's load lines and the
 * actor and group fields. The second compares the mid-stage dialogue table. TearDown switches the
 * call log off, so a failing test cannot leave it recording.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/temp_working_dir.h"
#include "platform/kit_call_log.h"
#include "stage_fixture.h"

namespace {

// A content of our own, to check the engine's steps apart from any stage.
constexpr LoaderStep kOrder[] = {LoaderStep::L4, LoaderStep::L9, LoaderStep::L2,
                                 LoaderStep::L7, LoaderStep::L8, LoaderStep::End};
// Only group 4 is expected to change: radius 9.0 and type 3 are written, while kKeepFloat leaves
// the draw scale it already had. The test reads the scale before loading and compares afterwards.
// Group 40 brings no load line.
constexpr GroupGraphic kGroups[] = {
    {4, "shot/large/B.png", false, 9.0f, kKeepFloat, 3},
    {40, "shot/large/R.png", false, 1.0f, 1.0f, 1},  // no such group: skipped
};
// The second row's texts are null. The mid-stage test expects such an entry to become an empty
// line instead of being skipped.
constexpr DialogueRow kRows[] = {{0, 2, 0, 4, 2}, {3, 3, 1, 5, 0}};
const char* const kTexts[][2] = {{"first line", "second line"}, {nullptr, nullptr}};
// All three conversations share the same rows and texts and differ only in their entry counts,
// two, one and two.
const Conversation kTalks[3] = {{kRows, kTexts, 2}, {kRows, kTexts, 1}, {kRows, kTexts, 2}};
// The first run covers slots 0 to 3 and has a model, yet only slots 2 and 3 are expected to take
// kind 5. The second run has no model, so its slots are expected to get model -2 and one image
// load each, three loads for slots 4 to 6.
constexpr EnemyRun kRuns[] = {
    {0, 3, "Model/Other/a.mv1", true, 0.5f, 5, 64, nullptr},  // slots 0 and 1 are never enemies
    {4, 6, nullptr, false, 0.0f, 6, 32, "image/enemy/s.png"},
};

StageContent EngineContent() {
  StageContent c{};
  c.order = kOrder;
  c.groups = kGroups;
  c.groupCount = 2;
  c.stageMusic = "Bgm/road.mp3";
  c.bossMusic = "Bgm/fight.mp3";
  c.loopStartMs = 1400;
  // With this set, the expected load list starts with the boss track and then the stage track.
  c.bossMusicFirst = true;
  c.midbossSpeakerName = "Someone";
  c.midbossConversations = kTalks;
  c.runs = kRuns;
  c.runCount = 2;
  return c;
}

class LoaderEngineTest : public TempWorkingDirTest {
 protected:
  void TearDown() override {
    EnableKitCallLog(false);
    TempWorkingDirTest::TearDown();
  }
};

TEST_F(LoaderEngineTest, RunsTheStepsInTheContentsOrder) {
  StageRun run(1, 2, 1);
  const StageContent content = EngineContent();
  const float keptScale = run.boss().groupDrawScale[4];
  // The constructor already loaded the real stage's content. Freeing slot 7 lets the test see that
  // no run of this content touches it.
  run.actors()[7].kind = -1;  // free again after the stage's own pool
  ClearKitCallLog();
  EnableKitCallLog(true);
  RunContentLoader(content, run.state(), run.actors());
  EnableKitCallLog(false);
  std::vector<std::string> loads;
  for (const std::string& line : KitCallLog()) {
    // rfind with position 0 only matches at the start, so this is a prefix test.
    if (line.rfind("Load", 0) == 0 || line.rfind("ModelLoad", 0) == 0) loads.push_back(line);
  }
  // One sound load per track, one model load for the first run, three image loads for the second
  // run's slots, and the single group graphic last. Group 40 adds nothing.
  const std::vector<std::string> want = {"LoadSoundFile Bgm/fight.mp3 3",   "LoadSoundFile Bgm/road.mp3 3",
                                         "ModelLoad Model/Other/a.mv1",     "LoadImageFile image/enemy/s.png",
                                         "LoadImageFile image/enemy/s.png", "LoadImageFile image/enemy/s.png",
                                         "LoadImageFile shot/large/B.png"};
  EXPECT_EQ(want, loads);

  const Actor* a = run.actors();
  EXPECT_EQ(5, a[2].kind);
  EXPECT_EQ(5, a[3].kind);
  EXPECT_EQ(64, a[3].portraitWidth);
  EXPECT_NE(5, a[1].kind);  // the boss slot is not part of a run
  for (int i = 4; i <= 6; ++i) {
    EXPECT_EQ(-2, a[i].model) << i;
    EXPECT_EQ(6, a[i].kind) << i;
    EXPECT_EQ(0.0f, a[i].life) << i;
  }
  EXPECT_EQ(-1, a[7].kind);
  EXPECT_EQ(9.0f, a[1].groupRadius[4]);
  EXPECT_EQ(keptScale, a[1].groupDrawScale[4]);
  EXPECT_EQ(3, a[1].groupType[4]);
}

TEST_F(LoaderEngineTest, MidStageConversationGoesToTheMidStageTable) {
  for (int player : {0, 2}) {
    StageRun run(1, player, 1);
    // Filling the table with 'x' makes any line the loader leaves unwritten visible.
    std::memset(run.state().midbossDialogue.lines, 'x', sizeof run.state().midbossDialogue.lines);
    RunContentLoader(EngineContent(), run.state(), run.actors());
    const GameState& s = run.state();
    const DialogueTable& d = s.midbossDialogue;
    EXPECT_EQ("first line", std::string(d.lines[0][0]));
    EXPECT_EQ("second line", std::string(d.lines[0][1]));
    EXPECT_EQ(&s.playerFaces[4], d.leftFace[0]);
    EXPECT_EQ(&s.bossFaces[0], d.rightFace[0]);
    EXPECT_EQ("Someone", std::string(d.name));
    if (player == 0) {
      EXPECT_EQ('\0', d.lines[1][0][0]);  // an entry written with no lines is empty
      EXPECT_EQ(kPortraitSlideOut, d.rightMode[1]);
    } else {
      EXPECT_EQ('x', d.lines[1][0][0]);  // group B's talk has one entry: entry 1 untouched
    }
  }
}

}  // namespace
