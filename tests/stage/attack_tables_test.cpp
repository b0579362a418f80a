// Each stage's attack table feeds the stage's dispatcher, the attack names and
// attack-table rows of its content and the spell-card tables. These tests
// hold what is read from them against the stages' worked slot tables.
#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "scripts/attack_table.h"
#include "scripts/spell_cards.h"
#include "scripts/stage_routines.h"
#include "stage/attack_dispatch.h"
#include "stage/content_loader.h"

namespace {

// Marks a missing card and an unwritten time or life; each is compared as a plain int, so an
// absent field must be exactly -1.
constexpr int kNone = -1;  // no card; a time or life that is not written

// What a slot's table entry reads in a stage's content: the names row (text
// or card; nullptr text and no card: no row) and the time and life written.
struct SlotSeen {
  const char* text = nullptr;
  int card = kNone;
  bool named = false;
  int seconds = kNone;
  int life = kNone;
};

// Boss and midboss slots share one entry numbering: a boss slot is its own entry, and a midboss
// slot is shifted past the kBossSlots boss entries. Fields with no matching row keep their
// defaults of nullptr, kNone and false.
SlotSeen SeenInContent(int stageIndex, Fight fight, int slot) {
  const StageContent& content = *StageContentOf(stageIndex);
  const int entry = fight == Fight::Boss ? slot : kBossSlots + slot;
  SlotSeen seen;
  // Each entry may have at most one names row. A second one fails the current test, but the scan
  // goes on and the last row's text and card are kept.
  for (int i = 0; i < content.nameCount; ++i) {
    if (content.names[i].entry != entry) continue;
    EXPECT_FALSE(seen.named) << "entry " << entry << " named twice";
    seen.named = true;
    seen.text = content.names[i].text;
    seen.card = content.names[i].card;
  }
  // Time and life rows are not checked for duplicates; if there are several, the last matching row
  // wins.
  for (int i = 0; i < content.slotCount; ++i) {
    if (content.slots[i].entry != entry) continue;
    seen.seconds = content.slots[i].time;
    seen.life = content.slots[i].life;
  }
  return seen;
}

// One expected slot: the names row, time and life its stage's content should hold, and the routine
// its stage's dispatcher should call.
struct SlotCase {
  int stage;
  Fight fight;
  int slot;
  const char* text;  // nullptr: a card's row, or no row when card is kNone
  int card;
  int seconds;
  int life;
  StageRoutine routine;  // what the dispatcher calls; nullptr: nothing
};

// Short aliases keep each row of kSlotCases on one line.
constexpr Fight B = Fight::Boss;
constexpr Fight M = Fight::Midboss;

// A few slots per stage, from the stages' slot tables.
const SlotCase kSlotCases[] = {
    {0, B, 0, "会話", kNone, kNone, 0, Stage1BossEntry},
    {0, B, 1, "通常攻撃１", kNone, 34, 1000, Stage1BossAttack1},
    {0, B, 2, "通常攻撃１", kNone, kNone, kNone, Stage1BossAttack2},
    {0, B, 10, nullptr, 2, 24, 90, Stage1BossAttack10},
    {0, M, 0, "", kNone, kNone, kNone, SkipToFirstAttack},
    {0, M, 2, nullptr, 0, 21, 80, Stage1MidbossAttack2},
    {1, B, 6, nullptr, 3, 29, 160, Stage2BossAttack6},
    {1, B, 7, "最終会話", kNone, 9999, 16000, Stage2BossAfterDefeat},
    {1, M, 1, nullptr, kNone, 31, 2200, Stage2MidbossAttack1},
    {2, B, 8, nullptr, 11, 34, 250, Stage3BossAttack8},
    {2, B, 9, nullptr, kNone, 9999, 1000, Stage3BossAfterDefeat},
    {2, M, 3, nullptr, 8, 19, 200, Stage3MidbossAttack3},
    {2, M, 4, nullptr, kNone, 9999, 10, Stage3MidbossAfterDefeat},
    {3, B, 12, nullptr, 26, 34, 220, Stage4BossAttack12},
    {3, B, 20, nullptr, 31, 39, 220, Stage4BossAttack20},
    // Boss row 21 is also the midboss's row 0.
    {3, B, 21, "wait", kNone, 9999, 220, Stage4BossAfterDefeat},
    {3, M, 0, "wait", kNone, 9999, 220, SkipToFirstAttack},
    {3, M, 1, "Imsel攻撃", kNone, 39, 2000, Stage4MidbossAttack1},
    {4, B, 5, nullptr, 37, 29, 220, Stage5BossAttack5},
    {4, B, 10, "エンド会話", kNone, 99999, 20, Stage5BossAfterDefeat},
    {4, M, 0, "会話", kNone, kNone, kNone, Stage5MidbossEntry},
    {4, M, 3, nullptr, 33, 29, 160, Stage5MidbossAttack3},
    {5, B, 0, "", kNone, kNone, kNone, Stage6BossEntry},
    {5, B, 4, "通常攻撃４", kNone, 39, 600, Stage6BossAttack4},
    {5, B, 14, nullptr, 50, 139, 800, Stage6BossAttack14},
    {5, M, 2, nullptr, 40, 14, 160, Stage6MidbossAttack2},
    {6, B, 8, "通常攻撃８", kNone, 29, 2200, ExtraBossAttack8},
    {6, B, 18, nullptr, 63, 144, 1200, ExtraBossAttack18},
    {6, B, 19, nullptr, kNone, 9999, 9000, ExtraBossAfterDefeat},
    {6, M, 0, "会話", kNone, 9999, kNone, ExtraMidbossEntry},
    {6, M, 4, nullptr, kNone, 9999, kNone, nullptr},
    {7, B, 0, "会話", kNone, 44, 1800, PhantasmBossEntry},
    {7, B, 9, nullptr, 76, 144, 1300, PhantasmBossAttack9},
    {7, B, 15, "会話２", kNone, 9999, 400, PhantasmBossAfterDefeat},
    // Past the boss's routines a boss slot reaches the midboss's.
    {7, B, 16, nullptr, kNone, 9999, kNone, PhantasmMidbossEntry},
    {7, M, 0, "", kNone, 44, 200, PhantasmMidbossEntry},
    {7, M, 5, nullptr, 68, 100, 400, PhantasmMidbossAttack5},
    {8, B, 1, "２", kNone, 9999, 1600, TutorialBossAttack1},
    {8, B, 2, "３", kNone, 9999, 1600, SkipToFirstAttack},
    {8, M, 0, nullptr, kNone, kNone, kNone, SkipToFirstAttack},
};

// Labels failures, for example "stage 3 boss 21", since every case is checked in one loop.
std::string Where(const SlotCase& c) {
  return "stage " + std::to_string(c.stage) + (c.fight == B ? " boss " : " midboss ") + std::to_string(c.slot);
}

// A row is expected whenever a text or a card is given, so "" means a names row with empty text
// while nullptr with kNone means no row. EXPECT_STREQ treats two nullptrs as equal and a nullptr
// against any text as different.
TEST(AttackTables, ContentRowsNameAndValueEachSlot) {
  for (const SlotCase& c : kSlotCases) {
    const SlotSeen seen = SeenInContent(c.stage, c.fight, c.slot);
    EXPECT_EQ(c.text != nullptr || c.card != kNone, seen.named) << Where(c);
    EXPECT_EQ(c.card, seen.card) << Where(c);
    EXPECT_STREQ(c.text, seen.text) << Where(c);
    EXPECT_EQ(c.seconds, seen.seconds) << Where(c);
    EXPECT_EQ(c.life, seen.life) << Where(c);
  }
}

TEST(AttackTables, DispatchersCallEachSlotsRoutine) {
  for (const SlotCase& c : kSlotCases) {
    const AttackDispatchTable& table = kAttackDispatchTables[c.stage];
    // A negative entry means the dispatcher has no routine for that slot, which is compared as
    // nullptr; stage 6's midboss slot 4 is such a case.
    const int entry = DispatchEntry(table, c.fight == B ? kSectionBoss : kSectionMidboss, c.slot);
    EXPECT_EQ(c.routine, entry < 0 ? nullptr : table.routines[entry]) << Where(c);
  }
  // The boss's slots, then the midboss's: entry, attacks, after-defeat.
  struct Size {
    int bossSlots;
    int count;
  };
  // Each stage's pair is the number of boss routines and the number of all routines, so the
  // midboss has the difference: stage 0 has 12 and 15, leaving 3 midboss routines.
  const Size sizes[kStageIndexCount] = {{12, 15}, {8, 10},  {10, 15}, {22, 24}, {11, 15},
                                        {15, 18}, {20, 24}, {16, 22}, {2, 3}};
  for (int stage = 0; stage < kStageIndexCount; ++stage) {
    EXPECT_EQ(sizes[stage].bossSlots, kAttackDispatchTables[stage].bossSlots) << stage;
    EXPECT_EQ(sizes[stage].count, kAttackDispatchTables[stage].count) << stage;
  }
}

// Checks both directions for each card: slot to card through SpellCardForSlot, then card back to
// its slot, its stage and whether it belongs to a midboss.
TEST(AttackTables, EachCardSlotPlaysItsCard) {
  for (const SlotCase& c : kSlotCases) {
    // Stage index 8 is left out here, so SpellCardForSlot is only asked about stages 0 to 7.
    if (c.stage > 7) continue;
    EXPECT_EQ(c.card, SpellCardForSlot(c.stage, c.fight, c.slot)) << Where(c);
    if (c.card == kNone) continue;
    EXPECT_EQ(c.slot, SpellCardSlot[c.card]) << Where(c);
    EXPECT_EQ(c.stage, SpellCardStage(c.card)) << Where(c);
    EXPECT_EQ(c.fight == M, IsMidbossSpellCard(c.card)) << Where(c);
  }
}

TEST(AttackTables, SpellCardSlotsRulesAndFights) {
  const int slots[kSpellCardCount] = {2,  5,  10, 6,  2,  4,  5,  2,  3,  2,  4,  8,  6,  7,  3,  6,  8,  13, 11, 4,
                                      9,  14, 5,  7,  10, 15, 12, 16, 17, 18, 19, 20, 2,  3,  4,  6,  8,  5,  7,  9,
                                      2,  5,  7,  9,  11, 13, 6,  8,  10, 12, 14, 1,  2,  3,  9,  10, 11, 12, 13, 14,
                                      15, 16, 17, 18, 1,  2,  3,  4,  5,  8,  13, 14, 11, 12, 10, 7,  9};
  // Availability rules come from three ranges. Cards 0 to 13 are looked up in firstRules, and
  // cards 32 to 50 in stageFiveSixRules, where card 40 reads index 8, giving 3. Cards 14 to 31
  // carry their own number, and card 51 onward has rule 5.
  const int firstRules[14] = {2, 0, 0, 1, 2, 0, 3, 1, 2, 0, 2, 1, 2, 3};
  const int stageFiveSixRules[19] = {1, 2, 1, 1, 1, 2, 2, 2, 3, 4, 4, 4, 4, 4, 2, 2, 2, 2, 2};
  const int midbossCards[] = {0, 7, 8, 32, 33, 40, 51, 52, 53, 64, 65, 66, 67, 68};
  for (int card = 0; card < kSpellCardCount; ++card) {
    EXPECT_EQ(slots[card], SpellCardSlot[card]) << card;
    int rule = 5;  // the Extra and Phantasm cards
    if (card < 14)
      rule = firstRules[card];
    else if (card < 32)
      rule = card;  // stage 4: card k has rule k
    else if (card < 51)
      rule = stageFiveSixRules[card - 32];
    EXPECT_EQ(rule, SpellCardAvailability[card]) << card;
    bool midboss = false;
    // A linear search of midbossCards is enough for this small list.
    for (int m : midbossCards) midboss = midboss || m == card;
    EXPECT_EQ(midboss, IsMidbossSpellCard(card)) << card;
  }
  // Values just outside the card range on either side must read as not a midboss card rather than
  // index past the table.
  EXPECT_FALSE(IsMidbossSpellCard(-1));
  EXPECT_FALSE(IsMidbossSpellCard(kSpellCardCount));
}

// The table's readers on a small table of their own.
void RoutineA(GameState&, Actor*, EffectSprite*, SoundSet, StageWork&) {}
// These are distinct functions with one signature, so the readers' outputs can be told apart by
// address alone.
void RoutineB(GameState&, Actor*, EffectSprite*, SoundSet, StageWork&) {}
void RoutineC(GameState&, Actor*, EffectSprite*, SoundSet, StageWork&) {}

// Five rows: a row with a null routine adds nothing to the routine list, a row adds a names row
// only when it has a text or a card, and it adds a values row only when a time or life is given.
constexpr AttackRow kSmallTable[] = {
    {Fight::Boss, 0, RoutineA, "entry"},
    {Fight::Boss, 1, RoutineB, nullptr, 20, 300, {9, 0, "card nine"}},
    {Fight::Boss, 2, nullptr, nullptr, 9999, kKeepInt},
    {Fight::Midboss, 0, RoutineC, nullptr},
    {Fight::Midboss, 1, RoutineA, "last", kKeepInt, 40},
};

TEST(AttackTables, ReadersOfASmallTable) {
  const auto& routines = kDispatchRoutines<kSmallTable>;
  // Four routines from five rows, because the boss slot 2 row has a null routine; they keep table
  // order, so RoutineA appears twice.
  ASSERT_EQ(4u, routines.size());
  EXPECT_EQ(&RoutineA, routines[0]);
  EXPECT_EQ(&RoutineB, routines[1]);
  EXPECT_EQ(&RoutineC, routines[2]);
  EXPECT_EQ(&RoutineA, routines[3]);
  // The boss has three rows but only two routines, since the row without a routine is not counted.
  EXPECT_EQ(2, RoutineCount(kSmallTable, Fight::Boss));
  EXPECT_EQ(2, RoutineCount(kSmallTable, Fight::Midboss));

  // The names rows come from rows 0, 1 and 4. A row with text and no card reads card -1, and a
  // card row has nullptr text.
  const auto& names = kPhaseNameRows<kSmallTable>;
  ASSERT_EQ(3u, names.size());
  EXPECT_EQ(0, names[0].entry);
  EXPECT_STREQ("entry", names[0].text);
  EXPECT_EQ(-1, names[0].card);
  EXPECT_EQ(1, names[1].entry);
  EXPECT_EQ(nullptr, names[1].text);
  EXPECT_EQ(9, names[1].card);
  EXPECT_EQ(22, names[2].entry);  // midboss slot 1 follows the boss's 21 entries
  EXPECT_STREQ("last", names[2].text);

  // The values rows come from rows 1, 2 and 4. kKeepInt passes through unchanged in the field it
  // was written to, and a row still gets a values row when only its other field is set.
  const auto& values = kAttackSlotValues<kSmallTable>;
  ASSERT_EQ(3u, values.size());
  const AttackSlotValues expected[3] = {{1, 20, 300}, {2, 9999, kKeepInt}, {22, kKeepInt, 40}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(expected[i].entry, values[i].entry) << i;
    EXPECT_EQ(expected[i].time, values[i].time) << i;
    EXPECT_EQ(expected[i].life, values[i].life) << i;
  }
}

}  // namespace
