// Stage 1 played headless on the null backend from its first frame to its
// clear, a whole frame at a time with Skip held. Nobody shoots the boss, so
// every attack ends by its time.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/save_files.h"
#include "stage/attack_watch.h"
#include "stage/whole_stage_test.h"

namespace {

class Stage1Run : public WholeStageTest {};

// Each run's fixed reference: the random draws and the state hash at the
// clear, for the fixture's one seed. A change that alters play fails here; when
// the change is meant, renew the rows with
//   python3 tools/renew_run_references.py <build dir>
// (see tests/stage/run_reference.h).
constexpr RunReference kReferences[] = {
    {"stage1 d0", 6408u, 0x244a033e2a5a7a55ull},
    {"stage1 d1", 10590u, 0x6b4fd54f262e3785ull},
    {"stage1 d2", 17764u, 0x4854f9945bf7d0a7ull},
    {"stage1 d3", 30156u, 0xda1ed3563d1add06ull},
};

// The boss's steps from the first attack to the end: bar 1 a chain of slots
// 1-4 opened by slot 1, card 5, bar 2 a chain of 6-9 opened by slot 6, card
// 10, the after-defeat scene 11, then the end. Within a chain every hand-over
// falls on the last frame of a 100-frame cycle and names another slot.
void ExpectBossChains(const std::vector<RunStep>& boss, int d) {
  ASSERT_GE(boss.size(), 6u) << "d " << d;
  std::size_t i = 0;
  const int chains[2][3] = {{1, 4, 5}, {6, 9, 10}};  // first slot, last pool slot, card
  for (const auto& chain : chains) {
    ASSERT_LT(i, boss.size());
    EXPECT_EQ(chain[0], boss[i].slot) << "d " << d;
    ++i;
    for (; i < boss.size() && boss[i].slot != chain[2]; ++i) {
      EXPECT_GE(boss[i].slot, chain[0]) << "d " << d << " step " << i;
      EXPECT_LE(boss[i].slot, chain[1]) << "d " << d << " step " << i;
      EXPECT_NE(boss[i - 1].slot, boss[i].slot) << "d " << d << " step " << i;
      EXPECT_EQ(99, boss[i].t % 100) << "d " << d << " step " << i;
    }
    ASSERT_LT(i, boss.size()) << "d " << d;
    ++i;  // the card
  }
  ASSERT_EQ(i + 2, boss.size()) << "d " << d;
  EXPECT_EQ(11, boss[i].slot);
  EXPECT_EQ(-1, boss[i + 1].slot);
}

// Every difficulty once; Hard a second time, which must repeat the first
// exactly.
TEST_F(Stage1Run, EveryDifficultyPlaysToItsClearAndHardTheSameWayTwice) {
  for (int d = 0; d <= 3; ++d) {
    const RunRecord first = PlayWholeStage(0, d, d, 40000);
    const std::vector<RunStep> midboss = StepsIn(first, kSectionMidboss);
    std::vector<RunStep> boss;
    std::vector<int> roads;
    for (const RunStep& st : first.steps) {
      if (st.section == kSectionSecondRoad) roads.push_back(st.slot);
      if (st.section == kSectionBoss && st.slot != 0) boss.push_back(st);
    }
    std::vector<int> midbossSlots;
    for (const RunStep& st : midboss) midbossSlots.push_back(st.slot);
    const std::vector<int> wantMidboss = d >= 2 ? std::vector<int>{0, 1, 2, -1} : std::vector<int>{0, 1, -1};
    EXPECT_EQ(wantMidboss, midbossSlots) << "d " << d;
    ASSERT_FALSE(midboss.empty());
    EXPECT_EQ(-200, midboss[0].t) << "d " << d;
    EXPECT_EQ(std::vector<int>{-1}, roads) << "d " << d;
    ExpectBossChains(boss, d);
    const std::vector<int> wantCards = d >= 2 ? std::vector<int>{0, 1, 2} : std::vector<int>{1, 2};
    EXPECT_EQ(wantCards, first.cards) << "d " << d;
    for (int card : wantCards) EXPECT_EQ(1, gGlobalScoreBlock.SpellSeen[d][d][card]) << "d " << d << " card " << card;
    EXPECT_TRUE(first.finite) << "d " << d;
    EXPECT_GT(first.maxBullets, 100) << "d " << d;
    EXPECT_GT(first.maxEnemies, 3) << "d " << d;
    ExpectRunReference(kReferences, "stage1 d" + std::to_string(d), first.draws, first.hash, __FILE__);

    if (d != 2) continue;
    const RunRecord second = PlayWholeStage(0, d, d, 40000);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.draws, second.draws);
    EXPECT_EQ(first.hash, second.hash);
  }
}

// The midboss's card on Hard and Lunatic fires, every 287 frames, two fans of
// five model beams that turn (by pi/300 and -pi/300 a tick) about an axis
// with no length. Such a beam leaves at its first turn: never listed again,
// it keeps its record until its life limit of 80 ticks.
TEST_F(Stage1Run, MidbossBeamsTurningAboutNoAxisAreNeverShown) {
  for (int d = 2; d <= 3; ++d) {
    SCOPED_TRACE("d " + std::to_string(d));
    const AttackWatch watched = WatchAttack(0, d, d, kSectionMidboss, 2, [](StageRun&) {});
    ASSERT_GT(watched.frames, 287);
    EXPECT_EQ(0, watched.maxStandingListed);
    EXPECT_EQ(10, watched.maxMarked);
  }
}

}  // namespace
