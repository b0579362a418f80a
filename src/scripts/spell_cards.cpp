/*
 * Builds every card's record at compile time by walking each stage's attack table, then answers
 * lookups from those records: slot, availability rule, stage, midboss flag and name.
 * SpellCardExists resolves a card's rule number through kRules, where each player index has a
 * five-bit mask of difficulty rows. DeclareSpellCard and EndSpellCard switch the arena, the decor
 * and the clear colour between the stage's spell look and normal look. A declaration also records
 * a card's first sighting in the global score block.
 */
#include "scripts/spell_cards.h"

#include <array>

#include "core/game_state.h"
#include "core/save_files.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_model.h"
#include "platform/kit_sound.h"
#include "platform/kit_text_encoding.h"
#include "scripts/stage_routines.h"

namespace {

// Rows as bit masks: bit r set = the card exists on row r.
constexpr unsigned kNone = 0;
// Bit r stands for difficulty row r. For example, kH_L is 0b01100, with bits 2 and 3 set, so the
// card exists on rows 2 and 3 only.
constexpr unsigned kE_L = 0b01111;  // rows 0-3
constexpr unsigned kE_N = 0b00011;  // rows 0-1
constexpr unsigned kH_L = 0b01100;  // rows 2-3
constexpr unsigned kN_L = 0b01110;  // rows 1-3
constexpr unsigned kN = 0b00010;    // row 1
constexpr unsigned kX = 0b10000;    // row 4

struct AvailabilityRule {
  int number;
  unsigned rows[6];  // per player index
};

// Rules are looked up by number, not by position, and the first entry with a matching number wins.
// A card whose rule number is absent from this table exists on no row.
constexpr AvailabilityRule kRules[] = {
    {0, {kE_L, kE_L, kE_L, kE_L, kE_L, kE_L}},
    {1, {kE_N, kE_N, kE_N, kE_N, kE_N, kE_N}},
    {2, {kH_L, kH_L, kH_L, kH_L, kH_L, kH_L}},
    {3, {kN_L, kN_L, kN_L, kN_L, kN_L, kN_L}},
    {4, {kN, kN, kN, kN, kN, kN}},
    {5, {kX, kX, kX, kX, kX, kX}},
    {14, {kE_N, kNone, kNone, kNone, kNone, kE_N}},
    {15, {kNone, kE_N, kNone, kNone, kNone, kN}},
    {16, {kNone, kNone, kE_N, kNone, kNone, kNone}},
    {17, {kNone, kNone, kNone, kE_N, kNone, kNone}},
    {18, {kNone, kNone, kNone, kN, kE_N, kNone}},
    {19, {kH_L, kNone, kN, kNone, kNone, kH_L}},
    {20, {kNone, kN, kH_L, kNone, kN, kNone}},
    {21, {kN, kNone, kNone, kH_L, kNone, kNone}},
    {22, {kNone, kNone, kH_L, kNone, kNone, kNone}},
    {23, {kNone, kH_L, kNone, kNone, kNone, kH_L}},
    {24, {kNone, kH_L, kNone, kNone, kH_L, kNone}},
    {25, {kH_L, kNone, kNone, kNone, kNone, kNone}},
    {26, {kNone, kNone, kNone, kH_L, kH_L, kNone}},
    {27, {kE_L, kNone, kH_L, kNone, kN_L, kNone}},
    {28, {kH_L, kNone, kE_L, kNone, kH_L, kN_L}},
    {29, {kNone, kE_L, kNone, kN_L, kNone, kH_L}},
    {30, {kN_L, kN_L, kNone, kH_L, kNone, kE_L}},
    {31, {kNone, kH_L, kN_L, kE_L, kE_L, kNone}},
};

// Each card's slot, rule, name, stage index and fight, gathered from the
// stages' attack tables. A card number out of range, given twice or played by
// no slot fails to compile.
struct CardRecord {
  int slot = -1;
  int availability = 0;
  const char* name = nullptr;
  // A stage of -1 marks a record that no attack table has filled, and kCards rejects any record
  // left that way.
  int stage = -1;
  bool midboss = false;
};
using CardRecords = std::array<CardRecord, kSpellCardCount>;

template <std::size_t N>
constexpr void AddCards(CardRecords& out, const AttackRow (&rows)[N], int stageIndex) {
  for (const AttackRow& row : rows) {
    const SpellCardEntry& card = row.card;
    // Rows with a negative card number are attacks without a card, and they are skipped.
    if (card.number < 0) continue;
    // This runs during constant evaluation, so reaching the throw makes kCards' initializer
    // non-constant and stops the build. The stage >= 0 test catches a second row that gives the
    // same card number.
    if (card.number >= kSpellCardCount || out[card.number].stage >= 0) throw "a card out of range or given twice";
    out[card.number] = {row.slot, card.availability, card.name, stageIndex, row.fight == Fight::Midboss};
  }
}

constexpr CardRecords kCards = [] {
  CardRecords out{};
  AddCards(out, kStage1Attacks, 0);
  AddCards(out, kStage2Attacks, 1);
  AddCards(out, kStage3Attacks, 2);
  AddCards(out, kStage4Attacks, 3);
  AddCards(out, kStage5Attacks, 4);
  AddCards(out, kStage6Attacks, 5);
  AddCards(out, kExtraAttacks, 6);
  AddCards(out, kPhantasmAttacks, 7);
  // Tutorial rows are recorded with stage index 8, but SpellCardForSlot only accepts stage indexes
  // 0-7.
  AddCards(out, kTutorialAttacks, 8);
  for (const CardRecord& card : out) {
    if (card.stage < 0) throw "a card no slot plays";
  }
  return out;
}();

template <typename Field>
constexpr std::array<int, kSpellCardCount> CardColumn(Field field) {
  std::array<int, kSpellCardCount> out{};
  // Copies one field of every record into a plain array, indexed by card number.
  for (int c = 0; c < kSpellCardCount; ++c) out[c] = field(kCards[c]);
  return out;
}

}  // namespace

const std::array<int, kSpellCardCount> SpellCardSlot = CardColumn([](const CardRecord& c) { return c.slot; });
const std::array<int, kSpellCardCount> SpellCardAvailability =
    CardColumn([](const CardRecord& c) { return c.availability; });

bool SpellCardExists(int card, int playerIndex, int row) {
  if (card < 0 || card >= kSpellCardCount || playerIndex < 0 || playerIndex > 5 || row < 0 || row > 4) {
    return false;
  }
  const int rule = SpellCardAvailability[card];
  for (const AvailabilityRule& r : kRules) {
    // Example: rule 19 gives kH_L for player 0. Row 2 then yields (0b01100 >> 2) & 1 = 1, and row
    // 1 yields 0.
    if (r.number == rule) return (r.rows[playerIndex] >> row) & 1u;
  }
  return false;
}

int SpellCardStage(int card) {
  if (card < 0 || card >= kSpellCardCount) return -1;
  return kCards[card].stage;
}

bool IsMidbossSpellCard(int card) { return card >= 0 && card < kSpellCardCount && kCards[card].midboss; }

int SpellCardForSlot(int stageIndex, Fight fight, int slot) {
  if (stageIndex < 0 || stageIndex > 7) return -1;
  const bool midboss = fight == Fight::Midboss;
  for (int c = 0; c < kSpellCardCount; ++c) {
    // Scans all 77 records linearly. The midboss flag must match too, so a boss slot and a midboss
    // slot with the same number stay apart.
    if (kCards[c].stage == stageIndex && kCards[c].slot == slot && kCards[c].midboss == midboss) return c;
  }
  return -1;
}

const char* SpellCardNameUtf8(int card) {
  if (card < 0 || card >= kSpellCardCount) return "";
  return kCards[card].name;
}

std::size_t CopySpellCardName(int card, char (&out)[kSpellCardNameSize]) {
  return CopyUtf8AsCp932(out, kSpellCardNameSize, SpellCardNameUtf8(card));
}

void DeclareSpellCard(const SoundSet& sounds, GameState& state, int card) {
  StartSound(sounds.entries[4], 1, 1);
  // The arena and every stage model get the same spellTint emissive scale, and spellBackground
  // becomes the clear colour.
  SetModelEmissiveScale(state.arenaModel, state.spellTint);
  state.spellBannerTimer = 40;
  SetClearColor(state.spellBackground[0], state.spellBackground[1], state.spellBackground[2]);
  for (KitHandle model : state.stageModels) SetModelEmissiveScale(model, state.spellTint);
  state.currentSpellCard = card;
  // The look, the banner and currentSpellCard are already set at this point. Replays (playMode >=
  // 0) and cheat play therefore show the card but leave the seen table untouched.
  if (state.playMode >= 0 || state.cheatFlag != 0) return;
  if (card < 0 || card >= kSpellCardCount || state.playerIndex < 0 || state.playerIndex >= kPlayerCount ||
      state.difficulty < 0 || state.difficulty >= kDifficultyCount) {
    return;
  }
  std::uint8_t& seen = gGlobalScoreBlock.SpellSeen[state.playerIndex][state.difficulty][card];
  // The score file is rewritten only on the first sighting for a given player, difficulty and
  // card. Later declarations of the same card cause no write.
  if (seen == 0) {
    seen = 1;
    WriteScoreFile();
  }
}

void EndSpellCard(GameState& state) {
  // An emissive scale of (1, 1, 1, 1) restores the normal look. The banner timer and
  // currentSpellCard are left as they are.
  const ColorF normal = MakeColorF(1.0f, 1.0f, 1.0f, 1.0f);
  SetModelEmissiveScale(state.arenaModel, normal);
  for (KitHandle model : state.stageModels) SetModelEmissiveScale(model, normal);
  SetClearColor(state.normalBackground[0], state.normalBackground[1], state.normalBackground[2]);
}
