#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/temp_working_dir.h"
#include "scripts/spell_cards.h"
#include "stage/attack_dispatch.h"
#include "stage_fixture.h"

namespace {

class SequenceTablesTest : public TempWorkingDirTest {};

// Every slot the sequences of every stage, difficulty and player name is an
// entry of the stage's dispatcher table, and every card that exists for a
// player and difficulty stands in that sequence.
TEST_F(SequenceTablesTest, SequencesNameTableEntriesAndHoldEveryExistingCard) {
  for (int stage = 0; stage < 8; ++stage) {
    // The highest slots any sequence of the stage names: each table is as
    // long as its sequences need, no entry short and none past them.
    int lastBossSlot = 0;
    int lastMidbossSlot = -1;
    const int difficulties[] = {0, 1, 2, 3};
    for (int player = 0; player < 6; ++player) {
      for (int d : stage >= 6 ? std::vector<int>{4} : std::vector<int>(difficulties, difficulties + 4)) {
        StageRun run(stage, player, d);
        const GameState& s = run.state();
        const AttackDispatchTable& table = kAttackDispatchTables[stage];
        bool inBoss[64] = {};
        bool inMidboss[64] = {};
        for (int k = 0; k < kBossSlots && s.bossSequence[k] != 0; ++k) {
          const int slot = std::abs(s.bossSequence[k]);
          EXPECT_GE(DispatchEntry(table, kSectionBoss, slot), 0) << stage << " boss slot " << slot;
          inBoss[slot] = true;
          lastBossSlot = std::max(lastBossSlot, slot);
        }
        for (int k = 0; k < kMidbossSlots && s.midbossSequence[k] != 0; ++k) {
          const int slot = std::abs(s.midbossSequence[k]);
          EXPECT_GE(DispatchEntry(table, kSectionMidboss, slot), 0) << stage << " midboss slot " << slot;
          inMidboss[slot] = true;
          lastMidbossSlot = std::max(lastMidbossSlot, slot);
        }
        EXPECT_LT(std::abs(s.bossSequence[0]), 2) << stage;  // every sequence starts with slot 1
        for (int card = 0; card < kSpellCardCount; ++card) {
          if (SpellCardStage(card) != stage || !SpellCardExists(card, player, d)) continue;
          const bool listed = IsMidbossSpellCard(card) ? inMidboss[SpellCardSlot[card]] : inBoss[SpellCardSlot[card]];
          EXPECT_TRUE(listed) << "card " << card << " player " << player << " difficulty " << d;
        }
      }
    }
    const AttackDispatchTable& table = kAttackDispatchTables[stage];
    EXPECT_EQ(lastBossSlot + 1, table.bossSlots) << stage;
    EXPECT_EQ(table.bossSlots + lastMidbossSlot + 1, table.count) << stage;
  }
}

TEST(DispatchTest, TheMidbossHalfFollowsTheBossHalf) {
  const AttackDispatchTable& tutorial = kAttackDispatchTables[8];
  EXPECT_EQ(2, DispatchEntry(tutorial, kSectionBoss, 2));  // boss slot 2 = midboss slot 0
  EXPECT_EQ(tutorial.routines[2], &SkipToFirstAttack);
  EXPECT_EQ(-1, DispatchEntry(tutorial, kSectionBoss, 3));
  EXPECT_EQ(-1, DispatchEntry(tutorial, kSectionMidboss, 1));
  EXPECT_EQ(-1, DispatchEntry(tutorial, kSectionBoss, -1));
  EXPECT_EQ(14, DispatchEntry(kAttackDispatchTables[0], kSectionMidboss, 2));
  EXPECT_EQ(nullptr, AttackDispatcherOf(9));
  EXPECT_EQ(nullptr, RoadRoutineOf(0, -1));
  EXPECT_EQ(RoadRoutineOf(8, 0), RoadRoutineOf(8, 1));
}

}  // namespace
