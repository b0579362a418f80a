// Spell cards: the 77 named boss attacks (SpellCardId 0-76), their tables
// (name, the AttackSlot that plays each, for which players and difficulty
// rows each exists) and the declaration and end of a card's look. A card's
// slot, rule and name are given by the row of its stage's attack table.
//
// Ids by stage: 0-2 stage 1, 3-6 stage 2, 7-13 stage 3, 14-31 stage 4,
// 32-39 stage 5, 40-50 stage 6, 51-63 Extra, 64-76 Phantasm.
#pragma once

#include <array>
#include <cstddef>

#include "objects/sound_set.h"
#include "scripts/stage_script.h"

struct GameState;

inline constexpr int kSpellCardCount = 77;
inline constexpr std::size_t kSpellCardNameSize = 64;

// The AttackSlot that plays each card (the midboss slot for a midboss card).
extern const std::array<int, kSpellCardCount> SpellCardSlot;
// The availability rule number of each card.
extern const std::array<int, kSpellCardCount> SpellCardAvailability;

// Whether card `card` exists for `playerIndex` (0-5) on difficulty row `row`
// (0-3 Easy..Lunatic, 4 the Extra level). False for any argument out of range.
bool SpellCardExists(int card, int playerIndex, int row);
// The stage index of a card (0-7), or -1 outside 0-76.
int SpellCardStage(int card);
// Whether a card belongs to the midboss (cards 0, 7, 8, 32, 33, 40, 51-53,
// 64-68).
bool IsMidbossSpellCard(int card);
// The card played by `slot` of `fight` in stage `stageIndex`, or -1 when that
// slot plays none.
int SpellCardForSlot(int stageIndex, Fight fight, int slot);
// The display name of a card as UTF-8 (our own texts); "" outside 0-76.
const char* SpellCardNameUtf8(int card);
// The name as code page 932 bytes, zero-terminated, within 64 bytes; an empty
// text outside 0-76. Returns the number of bytes stored.
std::size_t CopySpellCardName(int card, char (&out)[kSpellCardNameSize]);

// A card's routine calls this on its first frame: plays the spell sound,
// gives the arena and decor the stage's spell tint and the screen the spell
// background, starts the banner (40), makes the card current and, in live
// play without the cheat flag, records it as seen (rewriting "Score.dat" the
// first time). A card outside 0-76 is made current but recorded nowhere.
void DeclareSpellCard(const SoundSet& sounds, GameState& state, int card);
// Gives the arena and decor their normal colour back and the screen the
// stage's normal background.
void EndSpellCard(GameState& state);
