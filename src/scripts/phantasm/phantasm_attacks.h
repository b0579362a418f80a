// The Phantasm stage (stage index 7): its RoadRoutines and AttackRoutines, and its
// attack table, one row per slot (see scripts/attack_table.h).
#pragma once

#include "scripts/attack_table.h"
#include "scripts/stage_script.h"

// Neither road routine has a row in kPhantasmAttacks below; that table names only the boss and
// midboss routines.
void PhantasmRoad1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmRoad2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Boss slots 1 to 6 are the normal attacks, each 44 seconds long. Their life is 1800 for slots 1
// to 3, then rises to 2000, 2400 and 3000.
void PhantasmBossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack6(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Slots 7 to 14 are the cards, with ids 69 to 76 in a different order from the slots. Slot 9 has
// the most time, 144 seconds, and the most life, 1300.
void PhantasmBossAttack7(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack8(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack9(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack10(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack11(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack12(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack13(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack14(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Boss slot 15 ("会話２"), 9999 seconds. Each frame it shows the arena model and clears attackActive.
// At timer 0, while attackCheckHold is 0, it starts the after-defeat scene and sets
// normalBackground to 254, 182, 123. On the fade line, timers 2 to 9 lower the dome's opacity
// (timer 4 gives 0.6), and timer 10 hides it. At timer 10 of the closing line it hides the boss
// and sets its life to 0.
void PhantasmBossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmMidbossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Midboss slots 1 to 5 hold card ids 64 to 68 in order. Slot 5 has the longest time, 100 seconds.
void PhantasmMidbossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmMidbossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmMidbossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmMidbossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmMidbossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Boss slot 16 has time and life but no routine: no sequence reaches it.
// Fight, slot, routine, name, seconds, life, {card, availability rule, card name}.
inline constexpr AttackRow kPhantasmAttacks[] = {
    {Fight::Boss, 0, PhantasmBossEntry, "会話", 44, 1800},
    {Fight::Boss, 1, PhantasmBossAttack1, "通常攻撃１", 44, 1800},
    {Fight::Boss, 2, PhantasmBossAttack2, "通常攻撃２", 44, 1800},
    {Fight::Boss, 3, PhantasmBossAttack3, "通常攻撃３", 44, 1800},
    {Fight::Boss, 4, PhantasmBossAttack4, "通常攻撃４", 44, 2000},
    {Fight::Boss, 5, PhantasmBossAttack5, "通常攻撃５", 44, 2400},
    {Fight::Boss, 6, PhantasmBossAttack6, "通常攻撃６", 44, 3000},
    {Fight::Boss, 7, PhantasmBossAttack7, nullptr, 84, 400, {75, 5, "Ring Sign \"Turning Ring\""}},
    {Fight::Boss, 8, PhantasmBossAttack8, nullptr, 44, 360, {69, 5, "Rain Sign \"Heavy Drops\""}},
    {Fight::Boss, 9, PhantasmBossAttack9, nullptr, 144, 1300, {76, 5, "Fan Sign \"Gravity Fan\""}},
    {Fight::Boss, 10, PhantasmBossAttack10, nullptr, 44, 500, {74, 5, "Light Sign \"Bubbles of Light\""}},
    {Fight::Boss, 11, PhantasmBossAttack11, nullptr, 44, 400, {72, 5, "Bubble Sign \"Floating Ring\""}},
    {Fight::Boss, 12, PhantasmBossAttack12, nullptr, 64, 600, {73, 5, "Fuse Sign \"Short Fuse\""}},
    {Fight::Boss, 13, PhantasmBossAttack13, nullptr, 64, 400, {70, 5, "Spring Sign \"Fountain\""}},
    {Fight::Boss, 14, PhantasmBossAttack14, nullptr, 64, 400, {71, 5, "Arm Sign \"Sweeping Arm\""}},
    {Fight::Boss, 15, PhantasmBossAfterDefeat, "会話２", 9999, 400},
    {Fight::Boss, 16, nullptr, nullptr, 9999, kKeepInt},
    {Fight::Midboss, 0, PhantasmMidbossEntry, "", 44, 200},
    {Fight::Midboss, 1, PhantasmMidbossAttack1, nullptr, 44, 200, {64, 5, "Dream Sign \"First Echo\""}},
    {Fight::Midboss, 2, PhantasmMidbossAttack2, nullptr, 44, 400, {65, 5, "Dream Sign \"Second Echo\""}},
    {Fight::Midboss, 3, PhantasmMidbossAttack3, nullptr, 53, 700, {66, 5, "Dream Sign \"Third Echo\""}},
    {Fight::Midboss, 4, PhantasmMidbossAttack4, nullptr, 64, 300, {67, 5, "Dream Sign \"Fourth Echo\""}},
    {Fight::Midboss, 5, PhantasmMidbossAttack5, nullptr, 100, 400, {68, 5, "Dream Sign \"Fifth Echo\""}},
};
