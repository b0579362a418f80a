// The Extra stage played headless on the null backend from its first frame to
// its clear, a whole frame at a time with Skip held. The player here ends
// every attack at its first checked frame by emptying the boss's life, so the
// run walks the whole sequence quickly; the roads run their full length.
#include <gtest/gtest.h>

#include <vector>

#include "core/temp_working_dir.h"
#include "objects/lock_on.h"
#include "scripts/extra/extra_fixture.h"
#include "stage/stage_run.h"

namespace {

struct RoadEnds {
  int first = -1;   // the frame the midboss fight began
  int second = -1;  // the frame the boss fight began
};

RunRecord PlayExtra(int difficulty, int playerIndex, RoadEnds& ends) {
  StageRun run(6, playerIndex, difficulty);
  UseStagePoolSizes(run);
  Actor* actors = run.actors();
  for (int i = 2; i < kActorCount; ++i) {
    if (actors[i].kind == 0) actors[i].kind = ExtraPoolKind(i);
  }
  GameState& s = run.state();
  const RunRecord out = PlayStageToClear(
      run, 20000,
      [&] {
        // The fight is past its entry and lead-in: the attack falls at once.
        if (s.section < 0 && s.attackCheckHold == 0 && run.boss().role > 0 && s.sectionFrame > 30) {
          run.boss().life = 0.0f;
        }
      },
      [&](int frame) {
        if (s.section == kSectionMidboss && ends.first < 0) ends.first = frame;
        if (s.section == kSectionBoss && ends.second < 0) ends.second = frame;
      });
  EXPECT_EQ(kOutcomeCleared, s.gameOutcome) << "d " << difficulty;
  return out;
}

class ExtraRun : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    gGlobalScoreBlock = ScoreBlock{};
    gTargetHiddenActors = 0;
  }
  void TearDown() override {
    gTargetHiddenActors = 0;  // the hidden boss's card sets it
    TempWorkingDirTest::TearDown();
  }
};

// Each run's fixed reference: the random draws and the state hash at the
// clear, for the fixture's one seed. A change that alters play fails here; when
// the change is meant, renew the rows with
//   python3 tools/renew_run_references.py <build dir>
// (see tests/stage/run_reference.h).
constexpr RunReference kReferences[] = {
    {"extra d4", 55043u, 0xa6112a659de4d092ull},
};

TEST_F(ExtraRun, PlaysToTheClearTheSameWayTwice) {
  RoadEnds ends;
  const RunRecord first = PlayExtra(4, 4, ends);
  // The first road hands over on its clock 2219; the second road starts at
  // -60 after the midboss and switches at its clock 1870.
  EXPECT_GE(ends.first, 2218);
  EXPECT_LE(ends.first, 2220);
  EXPECT_GT(ends.second, ends.first + 1870 + 60);
  EXPECT_EQ(66, first.lastLine);  // the boss's entry conversation closes the stage
  EXPECT_TRUE(first.finite);
  // The midboss's three cards, then the boss's ten (slots 9 to 18).
  ASSERT_GE(first.cards.size(), 3u);
  EXPECT_EQ((std::vector<int>{51, 52, 53}), std::vector<int>(first.cards.begin(), first.cards.begin() + 3));
  EXPECT_EQ(13u, first.cards.size());
  EXPECT_GT(first.maxEnemies, 3);
  ExpectRunReference(kReferences, "extra d4", first.draws, first.hash, __FILE__);
  RoadEnds secondEnds;
  const RunRecord second = PlayExtra(4, 4, secondEnds);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(ends.second, secondEnds.second);
  EXPECT_EQ(first.draws, second.draws);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_EQ(first.cards, second.cards);
  // The second road's thirteen exits and twenty-five flashers at least.
  EXPECT_GE(first.draws, 76u);
}

}  // namespace
