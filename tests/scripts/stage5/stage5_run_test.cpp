// Stage 5 played headless on the null backend from its first frame to its
// clear, a whole frame at a time with Skip held. Nobody shoots the boss, so
// every attack ends by its time; during a time stop the attack time stands,
// as the game tick keeps it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scripts/stage5/stage5_fixture.h"
#include "stage/attack_watch.h"
#include "stage/whole_stage_test.h"

namespace {

// What a time stop must keep still, watched over a whole run.
struct Frozen {
  int frames = 0;            // frames that ended with time stopped
  bool atChange = false;     // a step of the fight seen while time stood
  bool bulletMoved = false;  // a bullet moved by the actor update while time stood
  bool timeFell = false;     // the attack time fell on a frame that began stopped
};

const Bullet* FirstLive(const Actor& boss) {
  for (int r = 0; r < boss.groupCapacity[0]; ++r) {
    if (IsBulletLive(boss.groupBullets[0][r])) return &boss.groupBullets[0][r];
  }
  return nullptr;
}

RunRecord PlayStage5(int difficulty, int playerIndex, Frozen& frozen) {
  StageRun run(4, playerIndex, difficulty);
  UseStagePoolSizes(run);
  Actor* actors = run.actors();
  for (int i = 2; i < kActorCount; ++i) {
    if (actors[i].kind == 0) actors[i].kind = Stage5PoolKind(i);
  }
  GameState& s = run.state();
  bool stoppedBefore = s.freeze != 0;
  int timeBefore = s.attackTimeLeft;
  const Bullet* watched = nullptr;
  Vector3 watchedAt{};
  int lastSection = s.section;
  int lastSlot = run.boss().role;
  const RunRecord out = PlayStageToClear(
      run, 40000,
      [&] {
        if (stoppedBefore && s.attackTimeLeft != timeBefore) frozen.timeFell = true;
        watched = s.freeze != 0 ? FirstLive(run.boss()) : nullptr;
        if (watched) watchedAt = watched->position;
      },
      [&](int) {
        if (watched && !(watched->position == watchedAt)) frozen.bulletMoved = true;
        if (s.freeze != 0) ++frozen.frames;
        if (s.section != lastSection || run.boss().role != lastSlot) {
          if (s.freeze != 0) frozen.atChange = true;
          lastSection = s.section;
          lastSlot = run.boss().role;
        }
        stoppedBefore = s.freeze != 0;
        timeBefore = s.attackTimeLeft;
      });
  EXPECT_EQ(kOutcomeCleared, s.gameOutcome) << "d " << difficulty;
  EXPECT_EQ(0, s.freeze) << "d " << difficulty;
  return out;
}

class Stage5Run : public WholeStageTest {};

// Each run's fixed reference: the random draws and the state hash at the
// clear, for the fixture's one seed. A change that alters play fails here; when
// the change is meant, renew the rows with
//   python3 tools/renew_run_references.py <build dir>
// (see tests/stage/run_reference.h).
constexpr RunReference kReferences[] = {
    {"stage5 d1", 89543u, 0xe0481ed61b414223ull},
    {"stage5 d3", 207073u, 0xf01c42b2e4238863ull},
};

// Each difficulty walks its own sequences: the midboss's entry, normal attack
// and card (32, or 33 on Hard and Lunatic), the second road, then the boss's
// entry, three bars of a normal attack and a time-stop card, and the
// after-defeat slot. Normal is played twice: the second run must repeat the
// first exactly.
struct Case {
  int d;
  int player;
  std::vector<int> midboss;
  std::vector<int> boss;
  std::vector<int> cards;
  int lastLine;  // 0: not checked here (the scene tests play every group)
};

RunRecord PlayAndExpect(const Case& c) {
  Frozen frozen;
  const RunRecord p = PlayStage5(c.d, c.player, frozen);
  std::vector<std::pair<int, int>> want{{kSectionMidboss, 0}};
  for (int slot : c.midboss) want.emplace_back(kSectionMidboss, slot);
  want.emplace_back(kSectionMidboss, -1);
  want.emplace_back(kSectionSecondRoad, -1);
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
  // Three stops of 89 frames and at least one of 40 in each of the last cards.
  EXPECT_GT(frozen.frames, 3 * 89) << "d " << c.d;
  EXPECT_FALSE(frozen.atChange) << "d " << c.d;
  EXPECT_FALSE(frozen.bulletMoved) << "d " << c.d;
  EXPECT_FALSE(frozen.timeFell) << "d " << c.d;
  ExpectRunReference(kReferences, "stage5 d" + std::to_string(c.d), p.draws, p.hash, __FILE__);
  return p;
}

TEST_F(Stage5Run, HardAndLunaticSequencePlaysToTheClear) {
  PlayAndExpect({3, 1, {1, 3}, {1, 5, 2, 7, 3, 9, 10}, {33, 37, 38, 39}, 23});
}

TEST_F(Stage5Run, EasyAndNormalSequencePlaysToTheClearTheSameWayTwice) {
  const Case normal{1, 2, {1, 2}, {1, 4, 2, 6, 3, 8, 10}, {32, 34, 35, 36}, 0};
  const RunRecord first = PlayAndExpect(normal);
  Frozen frozen;
  const RunRecord second = PlayStage5(normal.d, normal.player, frozen);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.draws, second.draws);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_GT(first.draws, 1000u);
}

}  // namespace

namespace {

void FillStage5Pool(StageRun& run) {
  Actor* actors = run.actors();
  for (int i = 2; i < kActorCount; ++i) {
    if (actors[i].kind == 0) actors[i].kind = Stage5PoolKind(i);
  }
}

// Card 34 (the Normal sequence's slot 4) fires far spheres whose pole
// bullets leave with no direction. Played to its end, no bullet stands in
// the DrawList; the card draws and moves exactly as it does with the marks
// cleared (the bullets as they were before), which shows every marked pole
// standing in sight (31 at once at the most).
TEST_F(Stage5Run, Card34ShowsNoStandingBulletAndKeepsItsRecordsAndDraws) {
  const auto [watched, unmarked] = WatchBossAttackBothWays(4, 1, 2, 4, FillStage5Pool);
  ASSERT_GT(watched.frames, 240);
  EXPECT_EQ(0, watched.maxStandingListed);
  EXPECT_GT(watched.maxMarked, 20);
  EXPECT_EQ(watched.maxMarked, unmarked.maxStandingListed);
  EXPECT_EQ(unmarked.frames, watched.frames);
  EXPECT_EQ(unmarked.draws, watched.draws);
  EXPECT_TRUE(unmarked.recordHashes == watched.recordHashes);
}

}  // namespace
