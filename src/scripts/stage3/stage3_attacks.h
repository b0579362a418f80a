// Stage 3 (stage index 2): its RoadRoutines and AttackRoutines, and its
// attack table, one row per slot (see scripts/attack_table.h).
#pragma once

#include "scripts/attack_table.h"
#include "scripts/stage_script.h"

// Road routines are declared here but have no row in kStage3Attacks, which lists only boss and
// midboss routines.
void Stage3Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Boss slot 0: its row gives only the routine and an empty name, with no seconds, life or card.
void Stage3BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slots 1, 3 and 5 (Attack1, 3 and 5) each carry a name and 2000 life with no card. Slots 2, 4, 6,
// 7 and 8 carry a null name and a card triple instead.
void Stage3BossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slot 2 declares card 9 under availability rule 0, with 29 seconds and life 200.
void Stage3BossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3BossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3BossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3BossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3BossAttack6(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Attack7 sits in slot 7 with card 13 and Attack8 in slot 8 with card 11, so card numbers do not
// follow slot order.
void Stage3BossAttack7(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3BossAttack8(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// The last boss slot, 9, has 9999 seconds and 1000 life and no card.
void Stage3BossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Midboss slot 0 uses the shared SkipToFirstAttack, so these three routines fill slots 1 to 3.
// Slots 2 and 3 carry cards 7 and 8 with 19 seconds each.
void Stage3MidbossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3MidbossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3MidbossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Midboss slot 4 has 9999 seconds and only 10 life.
void Stage3MidbossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Fight, slot, routine, name, seconds, life, {card, availability rule, card name}.
inline constexpr AttackRow kStage3Attacks[] = {
    {Fight::Boss, 0, Stage3BossEntry, ""},
    {Fight::Boss, 1, Stage3BossAttack1, "通常攻撃１", 29, 2000},
    {Fight::Boss, 2, Stage3BossAttack2, nullptr, 29, 200, {9, 0, "Rain Sign \"Soft Shower\""}},
    {Fight::Boss, 3, Stage3BossAttack3, "通常攻撃２", 39, 2000},
    {Fight::Boss, 4, Stage3BossAttack4, nullptr, 34, 200, {10, 2, "Rain Sign \"Long Shower\""}},
    {Fight::Boss, 5, Stage3BossAttack5, "通常攻撃３", 34, 2000},
    {Fight::Boss, 6, Stage3BossAttack6, nullptr, 34, 250, {12, 2, "River Sign \"Fast Current\""}},
    {Fight::Boss, 7, Stage3BossAttack7, nullptr, 34, 230, {13, 3, "Flood Sign \"Rising Bank\""}},
    {Fight::Boss, 8, Stage3BossAttack8, nullptr, 34, 250, {11, 1, "River Sign \"Slow Current\""}},
    {Fight::Boss, 9, Stage3BossAfterDefeat, nullptr, 9999, 1000},
    {Fight::Midboss, 0, SkipToFirstAttack, ""},
    {Fight::Midboss, 1, Stage3MidbossAttack1, "通常攻撃１", 29, 2200},
    {Fight::Midboss, 2, Stage3MidbossAttack2, nullptr, 19, 200, {7, 1, "Water Sign \"Small Ripple\""}},
    {Fight::Midboss, 3, Stage3MidbossAttack3, nullptr, 19, 200, {8, 2, "Water Sign \"Wide Ripple\""}},
    {Fight::Midboss, 4, Stage3MidbossAfterDefeat, nullptr, 9999, 10},
};
