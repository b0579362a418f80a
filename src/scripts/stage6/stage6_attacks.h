// Stage 6 (stage index 5): its RoadRoutines and AttackRoutines, and its
// attack table, one row per slot (see scripts/attack_table.h).
#pragma once

#include "scripts/attack_table.h"
#include "scripts/stage_script.h"

// Stage6Road1 and Stage6Road2 take the same five parameters as the attack routines but have no row
// in kStage6Attacks.
void Stage6Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Its row, boss slot 0, gives only fight, slot, routine and an empty name, so seconds, life and
// card keep the AttackRow defaults; midboss slot 0 differs only in having a name.
void Stage6BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slots 1 to 4 run 44 seconds with life 2000 for slots 1 to 3, then 39 seconds with life 600 for
// slot 4; each returns at once while state.sectionFrame is negative.
void Stage6BossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slots 5 and 6 both run FigureRoutine; their cards 41 and 46 are the numbers kEasyFigure and
// kHardFigure pass to DeclareSpellCard at section frame 0.
void Stage6BossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack6(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// From slot 5 on, the cards come in pairs: each odd slot takes the next of cards 41 to 45 with
// availability rule 4, and each even slot the next of 46 to 50 with rule 2, so slot 7 is card 42
// and slot 8 is card 47.
void Stage6BossAttack7(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack8(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack9(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack10(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slots 11 and 12 drop to 29 seconds, while slots 13 and 14 run longest, at 119 and 139 seconds
// with life 750 and 800.
void Stage6BossAttack11(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack12(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack13(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack14(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6MidbossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Midboss slot 1 runs 16 seconds with life 1600; slot 2 runs 14 seconds with life 160 and card 40
// under rule 3, the number kMidbossCard declares.
void Stage6MidbossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6MidbossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Fight, slot, routine, name, seconds, life, {card, availability rule, card name}.
inline constexpr AttackRow kStage6Attacks[] = {
    {Fight::Boss, 0, Stage6BossEntry, ""},
    {Fight::Boss, 1, Stage6BossAttack1, "通常攻撃１", 44, 2000},
    {Fight::Boss, 2, Stage6BossAttack2, "通常攻撃２", 44, 2000},
    {Fight::Boss, 3, Stage6BossAttack3, "通常攻撃３", 44, 2000},
    {Fight::Boss, 4, Stage6BossAttack4, "通常攻撃４", 39, 600},
    {Fight::Boss, 5, Stage6BossAttack5, nullptr, 39, 200, {41, 4, "Star Sign \"Bright Figure\""}},
    {Fight::Boss, 6, Stage6BossAttack6, nullptr, 39, 200, {46, 2, "Star Sign \"Clear Figure\""}},
    {Fight::Boss, 7, Stage6BossAttack7, nullptr, 39, 200, {42, 4, "Moon Sign \"New Crescent\""}},
    {Fight::Boss, 8, Stage6BossAttack8, nullptr, 39, 200, {47, 2, "Moon Sign \"Full Crescent\""}},
    {Fight::Boss, 9, Stage6BossAttack9, nullptr, 39, 200, {43, 4, "Moon Sign \"Winding Trail\""}},
    {Fight::Boss, 10, Stage6BossAttack10, nullptr, 39, 200, {48, 2, "Moon Sign \"Ringed Trail\""}},
    {Fight::Boss, 11, Stage6BossAttack11, nullptr, 29, 200, {44, 4, "Sky Sign \"Parting Shells\""}},
    {Fight::Boss, 12, Stage6BossAttack12, nullptr, 29, 200, {49, 2, "Sky Sign \"Sweeping Shells\""}},
    {Fight::Boss, 13, Stage6BossAttack13, nullptr, 119, 750, {45, 4, "Sky Sign \"Scattered Dust\""}},
    {Fight::Boss, 14, Stage6BossAttack14, nullptr, 139, 800, {50, 2, "Sky Sign \"Falling Dust\""}},
    {Fight::Midboss, 0, Stage6MidbossEntry, "会話"},
    {Fight::Midboss, 1, Stage6MidbossAttack1, "通常攻撃１", 16, 1600},
    {Fight::Midboss, 2, Stage6MidbossAttack2, nullptr, 14, 160, {40, 3, "Star Sign \"Faint Light\""}},
};
