// Stage 1 (stage index 0): its RoadRoutines and AttackRoutines, and its
// attack table, one row per slot (see scripts/attack_table.h).
#pragma once

#include "scripts/attack_table.h"
#include "scripts/stage_script.h"

// Every routine takes the same five arguments, so each fits the routine column of the AttackRow
// table below. Stage1BossAttackN sits in boss slot N.
void Stage1Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slot 0, with seconds kKeepInt and life 0 in the table.
void Stage1BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Attacks 1-4 form the first normal pool. Only slot 1 gives seconds and life (34, 1000); rows 2-4
// give only a name.
void Stage1BossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slot 5 is card 1, with 24 seconds and life 100. Its row has no name string, only the card's own
// name.
void Stage1BossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slots 6-9 are the second pool, with 29 seconds and life 1000 set on slot 6 only.
void Stage1BossAttack6(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAttack7(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAttack8(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAttack9(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slot 10 is card 2. Slot 11, the after-defeat routine, gets 9999 seconds and life 20.
void Stage1BossAttack10(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// The midboss's slot 0 runs the shared SkipToFirstAttack. Its card in slot 2 carries availability
// rule 2, where both boss cards carry 0.
void Stage1MidbossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1MidbossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Fight, slot, routine, name, seconds, life, {card, availability rule, card name}.
inline constexpr AttackRow kStage1Attacks[] = {
    {Fight::Boss, 0, Stage1BossEntry, "会話", kKeepInt, 0},
    {Fight::Boss, 1, Stage1BossAttack1, "通常攻撃１", 34, 1000},
    {Fight::Boss, 2, Stage1BossAttack2, "通常攻撃１"},
    {Fight::Boss, 3, Stage1BossAttack3, "通常攻撃１"},
    {Fight::Boss, 4, Stage1BossAttack4, "通常攻撃１"},
    {Fight::Boss, 5, Stage1BossAttack5, nullptr, 24, 100, {1, 0, "Leaf Sign \"Green Spiral\""}},
    {Fight::Boss, 6, Stage1BossAttack6, "通常攻撃２", 29, 1000},
    {Fight::Boss, 7, Stage1BossAttack7, "通常攻撃２"},
    {Fight::Boss, 8, Stage1BossAttack8, "通常攻撃２"},
    {Fight::Boss, 9, Stage1BossAttack9, "通常攻撃２"},
    {Fight::Boss, 10, Stage1BossAttack10, nullptr, 24, 90, {2, 0, "Wind Sign \"Meadow Gale\""}},
    {Fight::Boss, 11, Stage1BossAfterDefeat, "会話", 9999, 20},
    {Fight::Midboss, 0, SkipToFirstAttack, ""},
    {Fight::Midboss, 1, Stage1MidbossAttack1, "通常攻撃１", 23, 650},
    {Fight::Midboss, 2, Stage1MidbossAttack2, nullptr, 21, 80, {0, 2, "Leaf Sign \"Falling Grove\""}},
};
