// A run recorded after another run in the same process, on the one
// GameState the title shell keeps, plays back exactly from a freshly cleared
// state. The earlier run's attack tables stay behind past what the later
// stage's content loader writes (the loader writes only its own slots and
// sequences up to their ending 0); play never reads those entries, so the
// two runs agree in everything else at every frame.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/temp_working_dir.h"
#include "replay_run.h"

namespace {

class CarriedStateReplay : public TempWorkingDirTest {};

// The play-state hash with the attack time, life and sequence tables
// cleared: everything else play has, including what it took from those
// tables (the boss's life, the seconds left, the sequence position).
std::uint64_t HashWithoutAttackTables(const GameState& state, const Actor* actors, const EffectSprite* sprites) {
  static GameState copy;
  copy = state;
  std::memset(copy.bossAttackTime, 0, sizeof copy.bossAttackTime);
  std::memset(copy.midbossAttackTime, 0, sizeof copy.midbossAttackTime);
  std::memset(copy.bossAttackLife, 0, sizeof copy.bossAttackLife);
  std::memset(copy.midbossAttackLife, 0, sizeof copy.midbossAttackLife);
  std::memset(copy.bossSequence, 0, sizeof copy.bossSequence);
  std::memset(copy.midbossSequence, 0, sizeof copy.midbossSequence);
  return HashPlayState(copy, actors, sprites);
}

struct CarriedCase {
  int earlierStage;  // the run before, a few frames long: its loader fills the tables
  int stage;         // the recorded run, played to its clear
  int difficulty;
  int staleEntry;  // a boss sequence entry past the recorded stage's ending 0
};

// Stage 1's boss sequence ends at entry 5 and stage 3's (Easy) at entry 6;
// Phantasm's and the Extra stage's run on to entries 15 and 19.
const CarriedCase kCases[] = {
    {7, 0, 1, 6},
    {6, 2, 0, 7},
};

TEST_F(CarriedStateReplay, ARunAfterALongerStagePlaysBackFromAFreshStateFrameForFrame) {
  for (const CarriedCase& c : kCases) {
    SCOPED_TRACE("after stage index " + std::to_string(c.earlierStage) + ", stage index " + std::to_string(c.stage));
    auto state = std::make_unique<GameState>();
    ResetGameState(*state);
    ScriptedStage earlier;
    earlier.stageIndex = c.earlierStage;
    earlier.difficulty = 4;
    earlier.frames = 30;
    earlier.carriedState = state.get();
    ReplayData earlierReplay;
    ASSERT_EQ(30, RecordScriptedStage(earlier, earlierReplay).frames);

    ScriptedStage script;
    script.stageIndex = c.stage;
    script.difficulty = c.difficulty;
    script.frames = 40000;  // more than the stage takes to its clear
    script.inputSeed = 5;
    script.config.cheat = 1;  // no life is lost, so the scripted player reaches the clear
    script.carriedState = state.get();
    ReplayData recorded;
    const StageReport live = RecordScriptedStage(script, recorded, -1, HashWithoutAttackTables);
    ASSERT_TRUE(live.cleared);
    // The earlier run's entries were still there through the recorded run.
    EXPECT_EQ(0, state->bossSequence[c.staleEntry - 1]);
    EXPECT_NE(0, state->bossSequence[c.staleEntry]);

    const std::vector<StageReport> played = PlayBackReplay(recorded, c.stage, 0, true, false, HashWithoutAttackTables);
    ASSERT_EQ(1u, played.size());
    ASSERT_EQ(live.frameHashes.size(), played[0].frameHashes.size());
    for (std::size_t k = 0; k < live.frameHashes.size(); ++k) {
      ASSERT_EQ(live.frameHashes[k], played[0].frameHashes[k]) << "first difference at frame " << k + 1;
    }
    EXPECT_EQ(live.score, played[0].score);
    EXPECT_TRUE(played[0].cleared);
  }
}

}  // namespace
