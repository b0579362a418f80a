// Stage 4 played headless on the null backend from its first frame to its
// clear, a whole frame at a time with Skip held. Nobody shoots, so every
// attack ends by its time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "scripts/stage4/stage4_fixture.h"
#include "stage/attack_watch.h"
#include "stage/whole_stage_test.h"

namespace {

// The enemy pool of the stage's loader.
void FillEnemyPool(StageRun& run) {
  Actor* actors = run.actors();
  for (int i = 2; i < kActorCount; ++i) actors[i].kind = Stage4PoolKind(i);
}

class Stage4Run : public WholeStageTest {};

// Each run's fixed reference: the random draws and the state hash at the
// clear, for the fixture's one seed. A change that alters play fails here; when
// the change is meant, renew the rows with
//   python3 tools/renew_run_references.py <build dir>
// (see tests/stage/run_reference.h).
constexpr RunReference kReferences[] = {
    {"stage4 d0", 35113u, 0x9e60e02753ae5ddfull},
    {"stage4 d3", 232184u, 0xf45d95a4c2768fd5ull},
};

// A run walks the midboss's one attack, then the boss's entry, the player's
// AttackSequence and the after-defeat scene, and clears. The Lunatic run is
// played a second time, which must repeat the first exactly.
TEST_F(Stage4Run, RunsPlayToTheirClearThroughThePlayersSequenceAndLunaticTheSameWayTwice) {
  struct Case {
    int d;
    int player;
    std::vector<int> boss;
    std::vector<int> cards;
  };
  const Case cases[] = {
      {0, 0, {1, 3, 2, 16, 21}, {14, 27}},
      {3, 3, {1, 14, 2, 12, 20, 18, 19, 21}, {21, 26, 31, 29, 30}},
  };
  for (const Case& c : cases) {
    const RunRecord p = PlayWholeStage(3, c.d, c.player, 40000, FillEnemyPool);
    std::vector<std::pair<int, int>> want{
        {kSectionMidboss, 0}, {kSectionMidboss, 1}, {kSectionMidboss, -1}, {kSectionSecondRoad, -1}, {kSectionBoss, 0}};
    for (int slot : c.boss) want.emplace_back(kSectionBoss, slot);
    want.emplace_back(kSectionBoss, -1);
    EXPECT_EQ(want, StepSlots(p)) << "d " << c.d;
    EXPECT_EQ(c.cards, p.cards) << "d " << c.d;
    EXPECT_TRUE(p.finite) << "d " << c.d;
    EXPECT_GT(p.maxBullets, 100) << "d " << c.d;
    EXPECT_GT(p.maxEnemies, 10) << "d " << c.d;
    ExpectRunReference(kReferences, "stage4 d" + std::to_string(c.d), p.draws, p.hash, __FILE__);
    if (c.d != 3) continue;
    const RunRecord again = PlayWholeStage(3, c.d, c.player, 40000, FillEnemyPool);
    EXPECT_EQ(p.frames, again.frames);
    EXPECT_EQ(p.draws, again.draws);
    EXPECT_EQ(p.hash, again.hash);
    EXPECT_GT(p.draws, 1000u);
  }
}

// The road's switch writes clock -14, which no routine sees: the next frame's
// transition loads the midboss's attack at -50, and the first fan flies 51
// frames after the switch, from the home point where the road put the
// midboss.
TEST_F(Stage4Run, MidbossFiresItsFirstFan51FramesAfterTheSwitch) {
  StageRun run(3, 0, 1);
  FillEnemyPool(run);
  int frame = 0;
  while (run.state().section != kSectionMidboss && frame < 3000) {
    run.Frame();
    ++frame;
  }
  ASSERT_EQ(1926, frame);
  EXPECT_EQ(-14, run.state().sectionFrame);
  const Actor& boss = run.boss();
  const int capacity = boss.groupCapacity[16];
  ASSERT_GT(capacity, 0);
  auto fired = [&] {
    int n = 0;
    for (int r = 0; r < capacity; ++r) n += IsBulletLive(boss.groupBullets[16][r]) ? 1 : 0;
    return n;
  };
  run.Frame();
  EXPECT_EQ(-50, run.state().sectionFrame);
  EXPECT_EQ(1, boss.role);
  EXPECT_FLOAT_EQ(2000.0f, boss.life);
  EXPECT_EQ(39, run.state().attackTimeLeft);
  EXPECT_TRUE(boss.position == kBossHome);
  for (int k = 2; k <= 50; ++k) {
    run.Frame();
    EXPECT_EQ(0, fired()) << k;
  }
  run.Frame();
  EXPECT_EQ(0, run.state().sectionFrame);
  // Five arcs of ten on Normal, as far as the test stage's group holds them.
  EXPECT_EQ(std::min(5 * 10, capacity), fired());
  EXPECT_EQ(-1, boss.lockTarget);
}

}  // namespace

namespace {

// The boss's first normal attack fires spheres whose pole bullets leave with
// no direction (velocity mode 3 from their own spawn point). Played to its
// end, no bullet stands in the DrawList, while the directionless ones keep
// their records; the attack draws and moves exactly as it does with the
// marks cleared (the bullets as they were before), which shows the standing
// poles instead: 40 on Easy, 80 on Lunatic by the attack's end.
TEST_F(Stage4Run, FirstNormalAttackShowsNoStandingBulletAndKeepsItsRecordsAndDraws) {
  struct Case {
    int d;
    int player;
    int poles;
  };
  for (const Case& c : {Case{0, 0, 40}, Case{3, 3, 80}}) {
    SCOPED_TRACE("d " + std::to_string(c.d));
    const auto [watched, unmarked] = WatchBossAttackBothWays(3, c.d, c.player, 1, FillEnemyPool);
    ASSERT_GT(watched.frames, 100);
    EXPECT_EQ(0, watched.maxStandingListed);
    EXPECT_EQ(c.poles, watched.marked);
    EXPECT_EQ(c.poles, unmarked.standingListed);
    EXPECT_EQ(unmarked.frames, watched.frames);
    EXPECT_EQ(unmarked.draws, watched.draws);
    EXPECT_TRUE(unmarked.recordHashes == watched.recordHashes);
  }
}

}  // namespace
