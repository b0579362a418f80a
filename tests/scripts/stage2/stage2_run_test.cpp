// Stage 2 played headless on the null backend from its first frame to its
// clear, a whole frame at a time with Skip held through the conversations.
// Nobody shoots the boss, so every attack ends by its time.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stage/whole_stage_test.h"

namespace {

class Stage2Run : public WholeStageTest {};

// Each run's fixed reference: the random draws and the state hash at the
// clear, for the fixture's one seed. A change that alters play fails here; when
// the change is meant, renew the rows with
//   python3 tools/renew_run_references.py <build dir>
// (see tests/stage/run_reference.h).
constexpr RunReference kReferences[] = {
    {"stage2 d0", 24125u, 0x467e90eee08b1c1full},
    {"stage2 d1", 65846u, 0x145497c2d1cd85ffull},
    {"stage2 d2", 100977u, 0xeaaeea004a81b774ull},
    {"stage2 d3", 142230u, 0x75f627984dd013deull},
};

// Each difficulty walks its own boss AttackSequence (cards 3 and 5 on Easy,
// 3, 5 and 6 on Normal, 4, 5 and 6 on Hard and Lunatic) after the midboss's
// one attack and the second road, and ends its conversation on the closing
// line of the after-defeat scene. Hard is played a second time, which must
// repeat the first exactly.
TEST_F(Stage2Run, EveryDifficultyPlaysToItsClearAndHardTheSameWayTwice) {
  struct Case {
    int d;
    int player;
    std::vector<int> boss;
    std::vector<int> cards;
    int lastLine;  // 0: not checked here (the scene tests play every group)
  };
  const Case cases[] = {
      {0, 0, {1, 6, 3, 4, 7}, {3, 5}, 12},
      {1, 2, {1, 6, 3, 4, 5, 7}, {3, 5, 6}, 0},
      {2, 4, {1, 2, 3, 4, 5, 7}, {4, 5, 6}, 0},
      {3, 5, {1, 2, 3, 4, 5, 7}, {4, 5, 6}, 0},
  };
  for (const Case& c : cases) {
    const RunRecord p = PlayWholeStage(1, c.d, c.player, 30000);
    std::vector<std::pair<int, int>> want{
        {kSectionMidboss, 0}, {kSectionMidboss, 1}, {kSectionMidboss, -1}, {kSectionSecondRoad, -1}, {kSectionBoss, 0}};
    for (int slot : c.boss) want.emplace_back(kSectionBoss, slot);
    want.emplace_back(kSectionBoss, -1);
    EXPECT_EQ(want, StepSlots(p)) << "d " << c.d;
    EXPECT_EQ(c.cards, p.cards) << "d " << c.d;
    if (c.lastLine > 0) {
      EXPECT_EQ(c.lastLine, p.lastLine) << "d " << c.d;
    }
    EXPECT_TRUE(p.finite) << "d " << c.d;
    EXPECT_GT(p.maxBullets, 100) << "d " << c.d;
    EXPECT_GT(p.maxEnemies, 10) << "d " << c.d;
    EXPECT_GT(p.draws, 1000u) << "d " << c.d;
    ExpectRunReference(kReferences, "stage2 d" + std::to_string(c.d), p.draws, p.hash, __FILE__);

    if (c.d != 2) continue;
    const RunRecord again = PlayWholeStage(1, c.d, c.player, 30000);
    EXPECT_EQ(p.frames, again.frames);
    EXPECT_EQ(p.draws, again.draws);
    EXPECT_EQ(p.hash, again.hash);
  }
}

}  // namespace
