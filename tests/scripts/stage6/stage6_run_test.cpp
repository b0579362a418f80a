// Stage 6 played headless on the null backend from its first frame to its
// clear, a whole frame at a time with Skip held. Nobody shoots the boss, so
// every attack ends by its time.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/save_files.h"
#include "stage/attack_watch.h"
#include "stage/whole_stage_test.h"

namespace {

class Stage6Run : public WholeStageTest {};

// Each run's fixed reference: the random draws and the state hash at the
// clear, for the fixture's one seed. A change that alters play fails here; when
// the change is meant, renew the rows with
//   python3 tools/renew_run_references.py <build dir>
// (see tests/stage/run_reference.h).
constexpr RunReference kReferences[] = {
    {"stage6 d1", 162461u, 0xd1997249f5b1f514ull},
    {"stage6 d3", 337473u, 0x1f79ca77f83cd905ull},
};

// Normal walks slots 1, 5, 2, 7, 3, 9, 4, 11, 13 of the boss; the other
// difficulties 1, 6, 2, 8, 3, 10, 4, 12, 14. The midboss plays slot 1 and
// its card 40 on every difficulty. Normal is played a second time, which
// must repeat the first exactly.
TEST_F(Stage6Run, EveryDifficultyPlaysToItsClearThroughItsSequencesAndNormalTheSameWayTwice) {
  struct Case {
    int d;
    int player;
    std::vector<int> boss;
    std::vector<int> cards;
    int lastLine;  // 0: not checked here (the scene tests play every group)
  };
  const Case cases[] = {
      {1, 2, {1, 5, 2, 7, 3, 9, 4, 11, 13}, {40, 41, 42, 43, 44, 45}, 27},
      {3, 3, {1, 6, 2, 8, 3, 10, 4, 12, 14}, {40, 46, 47, 48, 49, 50}, 0},
  };
  for (const Case& c : cases) {
    const RunRecord p = PlayWholeStage(5, c.d, c.player, 40000);
    std::vector<std::pair<int, int>> want{{kSectionMidboss, 0},  {kSectionMidboss, 1},     {kSectionMidboss, 2},
                                          {kSectionMidboss, -1}, {kSectionSecondRoad, -1}, {kSectionBoss, 0}};
    for (int slot : c.boss) want.emplace_back(kSectionBoss, slot);
    want.emplace_back(kSectionBoss, -1);
    EXPECT_EQ(want, StepSlots(p)) << "d " << c.d;
    EXPECT_EQ(c.cards, p.cards) << "d " << c.d;
    if (c.lastLine > 0) {
      EXPECT_EQ(c.lastLine, p.lastLine) << "d " << c.d;
    }
    EXPECT_TRUE(p.finite) << "d " << c.d;
    EXPECT_GT(p.maxBullets, 100) << "d " << c.d;
    EXPECT_GT(p.maxEnemies, 4) << "d " << c.d;
    ExpectRunReference(kReferences, "stage6 d" + std::to_string(c.d), p.draws, p.hash, __FILE__);
    if (c.d != 1) continue;
    const RunRecord again = PlayWholeStage(5, c.d, c.player, 40000);
    EXPECT_EQ(p.frames, again.frames);
    EXPECT_EQ(p.draws, again.draws);
    EXPECT_EQ(p.hash, again.hash);
    EXPECT_GT(p.draws, 1000u);
  }
}

// The figure cards lay their markers in model beam groups with no turning
// axis: group 10 on every difficulty, group 6 on Easy and Normal. A marker
// of speed 0 stands and is shown; one of speed 0.0001 (the six inner rays,
// the 66 chords, the 66 star lines) turns about no axis, so it leaves at its
// first turn and is never shown again, as are the meridian beams of card 46
// on Easy (group 6, speed 5, no life limit).
TEST_F(Stage6Run, FigureMarkersTurningAboutNoAxisAreNeverShown) {
  struct Case {
    int d;
    int slot;
    int marked;
  };
  // The most at once, in the last cycle after its star lines: 6 inner rays,
  // 66 chords and 66 star lines; card 46 on Easy adds the meridian beams of
  // all eight cycles of its 39 seconds (five spheres of 28 a cycle).
  const int figure = 6 + 66 + 66;
  for (const Case& c : {Case{1, 5, figure}, Case{0, 6, figure + 8 * 5 * 28}, Case{3, 6, figure}}) {
    SCOPED_TRACE("d " + std::to_string(c.d));
    const AttackWatch watched = WatchBossAttack(5, c.d, c.d, c.slot, [](StageRun&) {});
    ASSERT_GT(watched.frames, 150);
    EXPECT_EQ(0, watched.maxStandingListed);
    EXPECT_EQ(c.marked, watched.maxMarked);
  }
}

}  // namespace
