// Stage 3 played headless on the null backend from its first frame to its
// clear, a whole frame at a time with Skip held. Nobody shoots the boss, so
// every attack ends by its time.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scripts/stage3/stage3_fixture.h"
#include "stage/whole_stage_test.h"

namespace {

void FillEnemyPool(StageRun& run) {
  Actor* actors = run.actors();
  for (int i = 2; i < kActorCount; ++i) {
    if (actors[i].kind == 0) actors[i].kind = Stage3PoolKind(i);
  }
}

class Stage3Run : public WholeStageTest {};

// Each run's fixed reference: the random draws and the state hash at the
// clear, for the fixture's one seed. A change that alters play fails here; when
// the change is meant, renew the rows with
//   python3 tools/renew_run_references.py <build dir>
// (see tests/stage/run_reference.h).
constexpr RunReference kReferences[] = {
    {"stage3 d0", 42313u, 0x0206b860eae9255eull},
    {"stage3 d1", 95851u, 0x72cd3891563e1fc2ull},
    {"stage3 d3", 250511u, 0x3cef4b9c3aee3f51ull},
};

// Each difficulty walks its own AttackSequences: the midboss's normal attack,
// its card (7, or 8 on Hard and Lunatic) and the after-defeat scene, which
// hands over to the second road; then the boss's entry, attacks and
// after-defeat scene, and the clear. Lunatic is played a second time, which
// must repeat the first exactly.
TEST_F(Stage3Run, EveryDifficultyPlaysToItsClearThroughItsSequencesAndLunaticTheSameWayTwice) {
  struct Case {
    int d;
    std::vector<int> midboss;
    std::vector<int> boss;
    std::vector<int> cards;
    int lastLine;  // 0: not checked here (the scene tests play every group)
  };
  const Case cases[] = {
      {0, {1, 2, 4}, {1, 2, 3, 5, 8, 9}, {7, 9, 11}, 0},
      {1, {1, 2, 4}, {1, 2, 3, 5, 8, 7, 9}, {7, 9, 11, 13}, 0},
      {3, {1, 3, 4}, {1, 2, 3, 4, 5, 6, 7, 9}, {8, 9, 10, 12, 13}, 14},
  };
  for (const Case& c : cases) {
    const RunRecord p = PlayWholeStage(2, c.d, c.d, 40000, FillEnemyPool);
    std::vector<std::pair<int, int>> want{{kSectionMidboss, 0}};
    for (int slot : c.midboss) want.emplace_back(kSectionMidboss, slot);
    // The after-defeat scene hands over to the second road itself, with the
    // midboss's slot left as it was.
    want.emplace_back(kSectionSecondRoad, 4);
    want.emplace_back(kSectionBoss, 0);
    for (int slot : c.boss) want.emplace_back(kSectionBoss, slot);
    want.emplace_back(kSectionBoss, -1);
    EXPECT_EQ(want, StepSlots(p)) << "d " << c.d;
    EXPECT_EQ(c.cards, p.cards) << "d " << c.d;
    if (c.lastLine > 0) {
      EXPECT_EQ(c.lastLine, p.lastLine) << "d " << c.d;
    }
    EXPECT_TRUE(p.finite) << "d " << c.d;
    EXPECT_GT(p.maxBullets, 100) << "d " << c.d;
    ExpectRunReference(kReferences, "stage3 d" + std::to_string(c.d), p.draws, p.hash, __FILE__);
    if (c.d != 3) continue;
    const RunRecord again = PlayWholeStage(2, c.d, c.d, 40000, FillEnemyPool);
    EXPECT_EQ(p.frames, again.frames);
    EXPECT_EQ(p.draws, again.draws);
    EXPECT_EQ(p.hash, again.hash);
    EXPECT_GT(p.draws, 1000u);
  }
}

}  // namespace
