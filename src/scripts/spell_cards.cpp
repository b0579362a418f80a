#include "scripts/spell_cards.h"

#include "platform/kit_draw2d.h"
#include "platform/kit_model.h"
#include "platform/kit_sound.h"
#include "platform/kit_text_encoding.h"
#include "core/game_state.h"
#include "core/save_files.h"

const int SpellCardSlot[kSpellCardCount] = {
    2, 5,  10, 6,  2,  4,  5,  2,  3,  2,  4,  8,  6,  7,  3,  6,  8,  13, 11, 4,
    9, 14, 5,  7,  10, 15, 12, 16, 17, 18, 19, 20, 2,  3,  4,  6,  8,  5,  7,  9,
    2, 5,  7,  9,  11, 13, 6,  8,  10, 12, 14, 1,  2,  3,  9,  10, 11, 12, 13, 14,
    15, 16, 17, 18, 1, 2,  3,  4,  5,  8,  13, 14, 11, 12, 10, 7,  9};

const int SpellCardAvailability[kSpellCardCount] = {
    2,  0,  0,  1,  2,  0,  3,  1,  2,  0,  2,  1,  2,  3,  14, 15, 16, 17, 18, 19,
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 1,  2,  1,  1,  1,  2,  2,  2,
    3,  4,  4,  4,  4,  4,  2,  2,  2,  2,  2,  5,  5,  5,  5,  5,  5,  5,  5,  5,
    5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5};

namespace {

// Rows as bit masks: bit r set = the card exists on row r.
constexpr unsigned kNone = 0;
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

// First card of each stage index 0-7, and the end.
constexpr int kStageFirstCard[9] = {0, 3, 7, 14, 32, 40, 51, 64, 77};

// Our own names for the cards, one table per stage.
const char* const kSpellCardNames[kSpellCardCount] = {
    // Stage 1
    "Leaf Sign \"Falling Grove\"", "Leaf Sign \"Green Spiral\"", "Wind Sign \"Meadow Gale\"",
    // Stage 2
    "Stone Sign \"Quiet Pebbles\"", "Stone Sign \"Rolling Hill\"", "Mist Sign \"Grey Veil\"",
    "Mist Sign \"Morning Haze\"",
    // Stage 3
    "Water Sign \"Small Ripple\"", "Water Sign \"Wide Ripple\"", "Rain Sign \"Soft Shower\"",
    "Rain Sign \"Long Shower\"", "River Sign \"Slow Current\"", "River Sign \"Fast Current\"",
    "Flood Sign \"Rising Bank\"",
    // Stage 4
    "Glass Sign \"Clear Pane\"", "Glass Sign \"Frosted Pane\"", "Mirror Sign \"Two Faces\"",
    "Mirror Sign \"Turned Image\"", "Lamp Sign \"Warm Glow\"", "Lamp Sign \"Cold Glow\"",
    "Bell Sign \"First Chime\"", "Bell Sign \"Second Chime\"", "Step Sign \"Side Step\"",
    "Step Sign \"Back Step\"", "Fan Sign \"Paper Fan\"", "Fan Sign \"Folding Fan\"",
    "Stream Sign \"Wall Stream\"", "Pause Sign \"Held Breath\"", "Turn Sign \"Quarter Turn\"",
    "Turn Sign \"Half Turn\"", "Last Sign \"Evening Bell\"", "Last Sign \"Closing Door\"",
    // Stage 5
    "Clock Sign \"Slow Second\"", "Clock Sign \"Long Minute\"", "Time Sign \"Still Hour\"",
    "Time Sign \"Paused Day\"", "Time Sign \"Frozen Week\"", "Hour Sign \"Silent Hand\"",
    "Hour Sign \"Stopped Hand\"", "Hour Sign \"Broken Spring\"",
    // Stage 6
    "Star Sign \"Faint Light\"", "Star Sign \"Bright Figure\"", "Moon Sign \"New Crescent\"",
    "Moon Sign \"Pulling Tide\"", "Sky Sign \"Long Trail\"", "Sky Sign \"Scattered Dust\"",
    "Star Sign \"Clear Figure\"", "Moon Sign \"Full Crescent\"", "Moon Sign \"Strong Tide\"",
    "Sky Sign \"Bright Trail\"", "Sky Sign \"Falling Dust\"",
    // Extra
    "Night Sign \"First Bat\"", "Night Sign \"Second Bat\"", "Night Sign \"Third Bat\"",
    "Wall Sign \"Curtain\"", "Wall Sign \"Laser Curtain\"", "Copy Sign \"Three Shadows\"",
    "Wall Sign \"Closing Walls\"", "Burst Sign \"Turning Burst\"", "Colour Sign \"Painted Walls\"",
    "Sphere Sign \"Salvo\"", "Wander Sign \"Drifting Lights\"", "Hidden Sign \"Empty Stage\"",
    "Sphere Sign \"Great Sphere\"",
    // Phantasm
    "Dream Sign \"First Echo\"", "Dream Sign \"Second Echo\"", "Dream Sign \"Third Echo\"",
    "Dream Sign \"Fourth Echo\"", "Dream Sign \"Fifth Echo\"", "Rain Sign \"Heavy Drops\"",
    "Spring Sign \"Fountain\"", "Arm Sign \"Sweeping Arm\"", "Bubble Sign \"Floating Ring\"",
    "Fuse Sign \"Short Fuse\"", "Light Sign \"Bubbles of Light\"", "Ring Sign \"Turning Ring\"",
    "Fan Sign \"Gravity Fan\""};

}  // namespace

bool SpellCardExists(int card, int playerIndex, int row) {
  if (card < 0 || card >= kSpellCardCount || playerIndex < 0 || playerIndex > 5 || row < 0 || row > 4) {
    return false;
  }
  const int rule = SpellCardAvailability[card];
  for (const AvailabilityRule& r : kRules) {
    if (r.number == rule) return (r.rows[playerIndex] >> row) & 1u;
  }
  return false;
}

int SpellCardStage(int card) {
  if (card < 0 || card >= kSpellCardCount) return -1;
  for (int s = 0; s < 8; ++s) {
    if (card < kStageFirstCard[s + 1]) return s;
  }
  return -1;
}

bool IsMidbossSpellCard(int card) {
  switch (card) {
    case 0: case 7: case 8: case 32: case 33: case 40: case 51: case 52: case 53:
    case 64: case 65: case 66: case 67: case 68:
      return true;
    default:
      return false;
  }
}

int SpellCardForSlot(int stageIndex, Fight fight, int slot) {
  if (stageIndex < 0 || stageIndex > 7) return -1;
  const bool midboss = fight == Fight::Midboss;
  for (int c = kStageFirstCard[stageIndex]; c < kStageFirstCard[stageIndex + 1]; ++c) {
    if (SpellCardSlot[c] == slot && IsMidbossSpellCard(c) == midboss) return c;
  }
  return -1;
}

const char* SpellCardNameUtf8(int card) {
  if (card < 0 || card >= kSpellCardCount) return "";
  return kSpellCardNames[card];
}

std::size_t CopySpellCardName(int card, char (&out)[kSpellCardNameSize]) {
  return CopyUtf8AsCp932(out, kSpellCardNameSize, SpellCardNameUtf8(card));
}

void DeclareSpellCard(const SoundSet& sounds, GameState& state, int card) {
  StartSound(sounds.entries[4], 1, 1);
  SetModelEmissiveScale(state.arenaModel, state.spellTint);
  state.spellBannerTimer = 40;
  SetClearColor(state.spellBackground[0], state.spellBackground[1], state.spellBackground[2]);
  for (KitHandle model : state.stageModels) SetModelEmissiveScale(model, state.spellTint);
  state.currentSpellCard = card;
  if (state.playMode >= 0 || state.cheatFlag != 0) return;
  if (card < 0 || card >= kSpellCardCount || state.playerIndex < 0 || state.playerIndex >= kPlayerCount ||
      state.difficulty < 0 || state.difficulty >= kDifficultyCount) {
    return;
  }
  std::uint8_t& seen = GlobalScoreBlock.SpellSeen[state.playerIndex][state.difficulty][card];
  if (seen == 0) {
    seen = 1;
    WriteScoreFile();
  }
}

void EndSpellCard(GameState& state) {
  const ColorF normal = MakeColorF(1.0f, 1.0f, 1.0f, 1.0f);
  SetModelEmissiveScale(state.arenaModel, normal);
  for (KitHandle model : state.stageModels) SetModelEmissiveScale(model, normal);
  SetClearColor(state.normalBackground[0], state.normalBackground[1], state.normalBackground[2]);
}
