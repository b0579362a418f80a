// Stage 2 (stage index 1): its RoadRoutines and AttackRoutines, and its
// attack table, one row per slot (see scripts/attack_table.h).
#pragma once

#include "scripts/attack_table.h"
#include "scripts/stage_script.h"

// The road routines are not rows of kStage2Attacks; every routine here has the one signature that
// the table's routine column takes.
void Stage2Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slot 0 of the boss fight, with an empty name and no seconds or life.
void Stage2BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slots 1 to 6 in order; slots 2, 4, 5 and 6 have no name of their own but carry a card entry with
// a card name.
void Stage2BossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2BossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2BossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2BossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2BossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2BossAttack6(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slot 7, given 9999 seconds and 16000 life.
void Stage2BossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// The midboss's only attack, slot 1; its slot 0 is SkipToFirstAttack.
void Stage2MidbossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Fight, slot, routine, name, seconds, life, {card, availability rule, card name}.
inline constexpr AttackRow kStage2Attacks[] = {
    {Fight::Boss, 0, Stage2BossEntry, ""},
    {Fight::Boss, 1, Stage2BossAttack1, "通常攻撃１", 24, 1300},
    {Fight::Boss, 2, Stage2BossAttack2, nullptr, 29, 160, {4, 2, "Stone Sign \"Rolling Hill\""}},
    {Fight::Boss, 3, Stage2BossAttack3, "通常攻撃２", 49, 1800},
    {Fight::Boss, 4, Stage2BossAttack4, nullptr, 39, 200, {5, 0, "Mist Sign \"Grey Veil\""}},
    {Fight::Boss, 5, Stage2BossAttack5, nullptr, 39, 160, {6, 3, "Mist Sign \"Morning Haze\""}},
    {Fight::Boss, 6, Stage2BossAttack6, nullptr, 29, 160, {3, 1, "Stone Sign \"Quiet Pebbles\""}},
    {Fight::Boss, 7, Stage2BossAfterDefeat, "最終会話", 9999, 16000},
    {Fight::Midboss, 0, SkipToFirstAttack, nullptr},
    {Fight::Midboss, 1, Stage2MidbossAttack1, nullptr, 31, 2200},
};
