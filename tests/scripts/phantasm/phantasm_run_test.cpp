// The Phantasm stage played headless on the null backend from its first
// frame to its clear, a whole frame at a time with Skip held: both roads,
// the midboss and the boss with their entry and after-defeat scenes. Nobody shoots and nothing is hit; the attacks are
// cut short by taking the boss's life.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/save_files.h"
#include "core/temp_working_dir.h"
#include "objects/lock_on.h"
#include "platform/kit_call_log.h"
#include "stage/stage_run.h"

namespace {

// What the Phantasm run looks at beyond the shared record.
struct Seen {
  int roadSpawnFailures = 0;      // enemies of the first road without a free slot
  bool litDuringBubbles = false;  // the light card's flag seen at 1
  std::int16_t skyAtBoss[3] = {-1, -1, -1};
};

// Keeps the run short: the midboss's cards and most of the boss's end at
// their frame 1, the boss's normal attacks at frame 320 (past one whole
// cycle of recorded wall points and their beams), the light, emitter and
// ring cards at frame 200 (past their first bubbles, breaks, markers and
// beams); the scenes run by themselves.
void CutShort(StageRun& run) {
  const GameState& s = run.state();
  const int slot = run.boss().role;
  if (s.section >= 0 || slot < 1 || (s.section == kSectionBoss && slot == 15)) return;
  const bool boss = s.section == kSectionBoss;
  const bool normal = boss && slot <= 6;
  const bool played = boss && slot >= 12 && slot <= 14;
  if (s.sectionFrame == (normal ? 320 : played ? 200 : 1)) run.boss().life = 0.0f;
}

RunRecord PlayPhantasm(int playerIndex, Seen& seen) {
  StageRun run(7, playerIndex, 4);
  UseStagePoolSizes(run);
  GameState& s = run.state();
  int lastSection = s.section;
  ClearKitCallLog();
  EnableKitCallLog(true);
  const RunRecord out = PlayStageToClear(
      run, 60000, [&] { CutShort(run); },
      [&](int) {
        if (s.section == kSectionBoss && run.boss().role == 12 && run.boss().params[0] == 1.0f) {
          seen.litDuringBubbles = true;
        }
        if (s.section == kSectionMidboss && lastSection == kSectionFirstRoad) {
          for (const std::string& line : KitCallLog()) {
            if (line.rfind("PrintToScreenLog", 0) == 0) ++seen.roadSpawnFailures;
          }
          EnableKitCallLog(false);
        }
        if (s.section == kSectionBoss && lastSection != kSectionBoss) {
          for (int i = 0; i < 3; ++i) seen.skyAtBoss[i] = s.normalBackground[i];
        }
        lastSection = s.section;
      });
  EnableKitCallLog(false);
  EXPECT_EQ(kOutcomeCleared, s.gameOutcome);
  return out;
}

// Each run's fixed reference: the random draws and the state hash at the
// clear, for the fixture's one seed. A change that alters play fails here; when
// the change is meant, renew the rows with
//   python3 tools/renew_run_references.py <build dir>
// (see tests/stage/run_reference.h).
constexpr RunReference kReferences[] = {
    {"phantasm", 39011u, 0x70a2cb893364a140ull},
};

class PhantasmRun : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    gGlobalScoreBlock = ScoreBlock{};
    gTargetHiddenActors = 0;
  }
  void TearDown() override {
    gTargetHiddenActors = 0;  // the hidden-boss card sets it
    TempWorkingDirTest::TearDown();
  }
};

// The first road hands over to the midboss's five attacks, the second road
// to the boss, whose sequence runs 1, 8, 2, 13, 3, 14, 6, 11, 5, 12, 4, 10,
// 7, 9 and the after-defeat scene 15. Played twice: the same frames, draws
// and state.
TEST_F(PhantasmRun, PlaysToItsClearTheSameWayTwice) {
  Seen seen;
  const RunRecord p = PlayPhantasm(0, seen);
  std::vector<std::pair<int, int>> want{{kSectionMidboss, 0},  {kSectionMidboss, 1},     {kSectionMidboss, 2},
                                        {kSectionMidboss, 3},  {kSectionMidboss, 4},     {kSectionMidboss, 5},
                                        {kSectionMidboss, -1}, {kSectionSecondRoad, -1}, {kSectionBoss, 0}};
  for (int slot : {1, 8, 2, 13, 3, 14, 6, 11, 5, 12, 4, 10, 7, 9, 15, -1}) want.emplace_back(kSectionBoss, slot);
  EXPECT_EQ(want, StepSlots(p));
  EXPECT_TRUE(p.finite);
  EXPECT_EQ(0, seen.roadSpawnFailures);  // every familiar and fairy of the road found a slot
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0, seen.skyAtBoss[i]) << i;  // the dusk has fallen
  EXPECT_EQ(52, p.lastLine);                                         // the after-defeat scene's closing line
  EXPECT_GT(p.maxBullets, 100);
  EXPECT_GT(p.maxEnemies, 20);
  // The midboss's five cards, then the boss's eight: slots 8, 13, 14, 11, 12, 10, 7, 9.
  EXPECT_EQ((std::vector<int>{64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76}), p.cards);
  EXPECT_TRUE(seen.litDuringBubbles);  // the player at the centre stood in the origin bubble
  ExpectRunReference(kReferences, "phantasm", p.draws, p.hash, __FILE__);

  Seen seenAgain;
  const RunRecord again = PlayPhantasm(0, seenAgain);
  EXPECT_EQ(p.frames, again.frames);
  EXPECT_EQ(p.draws, again.draws);
  EXPECT_EQ(p.hash, again.hash);
  EXPECT_EQ(p.cards, again.cards);
  EXPECT_GT(p.draws, 1000u);
}

}  // namespace
