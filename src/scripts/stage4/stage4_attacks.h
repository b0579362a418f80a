// Stage 4 (stage index 3): its RoadRoutines and AttackRoutines, and its
// attack table, one row per slot (see scripts/attack_table.h).
#pragma once

#include "scripts/attack_table.h"
#include "scripts/stage_script.h"

// Every routine shares this signature, the one the routine column of kStage4Attacks takes. The two
// road routines do not appear in that table.
void Stage4Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Boss slot 0, the named row that carries no time, life or card.
void Stage4BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Attack N fills boss slot N, for N from 1 to 20. Slots 1 and 2 are named rows with 39 seconds,
// 2400 life and no card. Slots 3 to 20 each carry a card with 220 life, at 29 seconds for slots 3
// to 5, 34 for 6 to 15 and 39 for 16 to 20. The card numbers cover 14 to 31, each used once, with
// the same value in both of the first two card fields.
void Stage4BossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack6(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack7(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack8(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack9(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack10(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack11(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack12(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack13(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack14(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack15(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slots 16 to 20 feed every player's boss sequence. Each Easy list names one of them with a minus
// sign, as -16 for player 0, and Normal and Hard add one or two more from that range.
void Stage4BossAttack16(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack17(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack18(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack19(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack20(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Boss slot 21; its row lists only the routine, with no name, time or card of its own.
void Stage4BossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// The midboss's single attack, slot 1, with 39 seconds and 2000 life; midboss slot 0 runs
// SkipToFirstAttack. These declarations must all come before kStage4Attacks, whose rows take their
// addresses. The table is inline constexpr, so every file that includes this header shares one
// definition.
void Stage4MidbossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Boss slot 21 has no table entry of its own (the boss's end at 20): table
// entry 21 is the midboss's slot 0, which holds the "wait" name and values.
// Fight, slot, routine, name, seconds, life, {card, availability rule, card name}.
inline constexpr AttackRow kStage4Attacks[] = {
    {Fight::Boss, 0, Stage4BossEntry, "前会話"},
    {Fight::Boss, 1, Stage4BossAttack1, "通常攻撃１", 39, 2400},
    {Fight::Boss, 2, Stage4BossAttack2, "通常攻撃２", 39, 2400},
    {Fight::Boss, 3, Stage4BossAttack3, nullptr, 29, 220, {14, 14, "Glass Sign \"Clear Pane\""}},
    {Fight::Boss, 4, Stage4BossAttack4, nullptr, 29, 220, {19, 19, "Lamp Sign \"Cold Glow\""}},
    {Fight::Boss, 5, Stage4BossAttack5, nullptr, 29, 220, {22, 22, "Step Sign \"Side Step\""}},
    {Fight::Boss, 6, Stage4BossAttack6, nullptr, 34, 220, {15, 15, "Glass Sign \"Frosted Pane\""}},
    {Fight::Boss, 7, Stage4BossAttack7, nullptr, 34, 220, {23, 23, "Step Sign \"Back Step\""}},
    {Fight::Boss, 8, Stage4BossAttack8, nullptr, 34, 220, {16, 16, "Mirror Sign \"Two Faces\""}},
    {Fight::Boss, 9, Stage4BossAttack9, nullptr, 34, 220, {20, 20, "Bell Sign \"First Chime\""}},
    {Fight::Boss, 10, Stage4BossAttack10, nullptr, 34, 220, {24, 24, "Fan Sign \"Paper Fan\""}},
    {Fight::Boss, 11, Stage4BossAttack11, nullptr, 34, 220, {18, 18, "Lamp Sign \"Warm Glow\""}},
    {Fight::Boss, 12, Stage4BossAttack12, nullptr, 34, 220, {26, 26, "Stream Sign \"Wall Stream\""}},
    {Fight::Boss, 13, Stage4BossAttack13, nullptr, 34, 220, {17, 17, "Mirror Sign \"Turned Image\""}},
    {Fight::Boss, 14, Stage4BossAttack14, nullptr, 34, 220, {21, 21, "Bell Sign \"Second Chime\""}},
    {Fight::Boss, 15, Stage4BossAttack15, nullptr, 34, 220, {25, 25, "Fan Sign \"Folding Fan\""}},
    {Fight::Boss, 16, Stage4BossAttack16, nullptr, 39, 220, {27, 27, "Pause Sign \"Held Breath\""}},
    {Fight::Boss, 17, Stage4BossAttack17, nullptr, 39, 220, {28, 28, "Turn Sign \"Quarter Turn\""}},
    {Fight::Boss, 18, Stage4BossAttack18, nullptr, 39, 220, {29, 29, "Turn Sign \"Half Turn\""}},
    {Fight::Boss, 19, Stage4BossAttack19, nullptr, 39, 220, {30, 30, "Last Sign \"Evening Bell\""}},
    {Fight::Boss, 20, Stage4BossAttack20, nullptr, 39, 220, {31, 31, "Last Sign \"Closing Door\""}},
    {Fight::Boss, 21, Stage4BossAfterDefeat, nullptr},
    {Fight::Midboss, 0, SkipToFirstAttack, "wait", 9999, 220},
    {Fight::Midboss, 1, Stage4MidbossAttack1, "Imsel攻撃", 39, 2000},
};
