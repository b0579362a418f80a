// Stage 5 (stage index 4): its RoadRoutines and AttackRoutines, and its
// attack table, one row per slot (see scripts/attack_table.h).
#pragma once

#include "scripts/attack_table.h"
#include "scripts/stage_script.h"

// Each routine takes the same five arguments, so any of them fits the routine column of an
// AttackRow; Stage5Road1 and Stage5Road2 have no row in kStage5Attacks.
void Stage5Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Fills slot 0 of the boss fight, a row that sets no seconds, life or card.
void Stage5BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slots 1 to 3 are the boss's normal attacks; each row gives 44 seconds and 2400 life.
void Stage5BossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slots 4 to 9 are cards with 29 seconds and 220 life; each routine declares the id in its row's
// card entry (34, 37, 35, 38, 36, 39 in slot order), and the rows alternate availability rules 1
// and 2.
void Stage5BossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAttack6(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAttack7(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAttack8(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAttack9(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slot 10 closes the boss fight, with 99999 seconds and 20 life in its row.
void Stage5BossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Midboss slot 0; like the boss's slot 0, its row has no seconds or life.
void Stage5MidbossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// The midboss's only normal attack, 39 seconds and 2000 life.
void Stage5MidbossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slots 2 and 3 of the midboss are cards 32 and 33, 29 seconds and 160 life each; the routines
// pass the same ids through kJumpCards.
void Stage5MidbossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5MidbossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Fight, slot, routine, name, seconds, life, {card, availability rule, card name}.
inline constexpr AttackRow kStage5Attacks[] = {
    {Fight::Boss, 0, Stage5BossEntry, "会話"},
    {Fight::Boss, 1, Stage5BossAttack1, "通常攻撃１", 44, 2400},
    {Fight::Boss, 2, Stage5BossAttack2, "通常攻撃２", 44, 2400},
    {Fight::Boss, 3, Stage5BossAttack3, "通常攻撃３", 44, 2400},
    {Fight::Boss, 4, Stage5BossAttack4, nullptr, 29, 220, {34, 1, "Time Sign \"Still Hour\""}},
    {Fight::Boss, 5, Stage5BossAttack5, nullptr, 29, 220, {37, 2, "Hour Sign \"Silent Hand\""}},
    {Fight::Boss, 6, Stage5BossAttack6, nullptr, 29, 220, {35, 1, "Time Sign \"Paused Day\""}},
    {Fight::Boss, 7, Stage5BossAttack7, nullptr, 29, 220, {38, 2, "Hour Sign \"Stopped Hand\""}},
    {Fight::Boss, 8, Stage5BossAttack8, nullptr, 29, 220, {36, 1, "Time Sign \"Frozen Week\""}},
    {Fight::Boss, 9, Stage5BossAttack9, nullptr, 29, 220, {39, 2, "Hour Sign \"Broken Spring\""}},
    {Fight::Boss, 10, Stage5BossAfterDefeat, "エンド会話", 99999, 20},
    {Fight::Midboss, 0, Stage5MidbossEntry, "会話"},
    {Fight::Midboss, 1, Stage5MidbossAttack1, "通常攻撃１", 39, 2000},
    {Fight::Midboss, 2, Stage5MidbossAttack2, nullptr, 29, 160, {32, 1, "Clock Sign \"Slow Second\""}},
    {Fight::Midboss, 3, Stage5MidbossAttack3, nullptr, 29, 160, {33, 2, "Clock Sign \"Long Minute\""}},
};
