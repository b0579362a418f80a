// The Extra stage (stage index 6): its RoadRoutines and AttackRoutines, and its
// attack table, one row per slot (see scripts/attack_table.h).
#pragma once

#include "scripts/attack_table.h"
#include "scripts/stage_script.h"

// Every routine declared here takes the same five arguments, so any of them can sit in the routine
// column of an AttackRow. The two road routines are the only ones that no row of kExtraAttacks
// names.
void ExtraRoad1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraRoad2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// ExtraBossEntry fills boss slot 0, the only boss row that gives a name but no seconds, life or
// card.
void ExtraBossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Attacks 1 to 8 each pass their own number to one runner in extra_boss.cpp, which reads row
// number minus one of an eight-entry parameter table. The number passed and that table must stay
// in step. All eight rows here give 29 seconds and life 2200.
void ExtraBossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack6(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack7(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack8(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// ExtraBossAttack9 declares card 54 at section frame 0. It redraws the boss's move target every
// 104 frames and runs the wall curtains on a 200-frame cycle.
void ExtraBossAttack9(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// ExtraBossAttack10 declares card 55 and starts laser strokes at section frame 60, one every 45
// frames. The strokes run only while StageWorkRecord returns a record for index 3.
void ExtraBossAttack10(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// ExtraBossAttack11 places actors 2 to 4 at the boss with life 500 at section frame 30. The boss's
// own volleys do not depend on any copy's life.
void ExtraBossAttack11(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// ExtraBossAttack12 keeps its wall anchors in work records 0 to 15. After frame 0's declaration it
// does nothing on any frame where record 15 is null.
void ExtraBossAttack12(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Attacks 13 to 18 take slots 13 to 18 and cards 58 to 63 in order. Slot 18 has the longest limit
// apart from the 9999 rows: 144 seconds with life 1200.
void ExtraBossAttack13(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack14(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack15(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack16(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack17(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack18(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// ExtraBossAfterDefeat runs in slot 19 with 9999 seconds, life 9000 and no card.
void ExtraBossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// The midboss entry has the same 9999-second limit but uses kKeepInt for life, as does midboss
// slot 4, whose row has no routine.
void ExtraMidbossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
// Midboss attacks 1 to 3 carry cards 51 to 53, just below the boss's first card, 54, with 34, 47
// and 39 seconds.
void ExtraMidbossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraMidbossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraMidbossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Fight, slot, routine, name, seconds, life, {card, availability rule, card name}.
inline constexpr AttackRow kExtraAttacks[] = {
    {Fight::Boss, 0, ExtraBossEntry, "会話"},
    {Fight::Boss, 1, ExtraBossAttack1, "通常攻撃１", 29, 2200},
    {Fight::Boss, 2, ExtraBossAttack2, "通常攻撃２", 29, 2200},
    {Fight::Boss, 3, ExtraBossAttack3, "通常攻撃３", 29, 2200},
    {Fight::Boss, 4, ExtraBossAttack4, "通常攻撃４", 29, 2200},
    {Fight::Boss, 5, ExtraBossAttack5, "通常攻撃５", 29, 2200},
    {Fight::Boss, 6, ExtraBossAttack6, "通常攻撃６", 29, 2200},
    {Fight::Boss, 7, ExtraBossAttack7, "通常攻撃７", 29, 2200},
    {Fight::Boss, 8, ExtraBossAttack8, "通常攻撃８", 29, 2200},
    {Fight::Boss, 9, ExtraBossAttack9, nullptr, 54, 290, {54, 5, "Wall Sign \"Curtain\""}},
    {Fight::Boss, 10, ExtraBossAttack10, nullptr, 54, 230, {55, 5, "Wall Sign \"Laser Curtain\""}},
    {Fight::Boss, 11, ExtraBossAttack11, nullptr, 64, 200, {56, 5, "Copy Sign \"Three Shadows\""}},
    {Fight::Boss, 12, ExtraBossAttack12, nullptr, 64, 250, {57, 5, "Wall Sign \"Closing Walls\""}},
    {Fight::Boss, 13, ExtraBossAttack13, nullptr, 59, 520, {58, 5, "Burst Sign \"Turning Burst\""}},
    {Fight::Boss, 14, ExtraBossAttack14, nullptr, 69, 250, {59, 5, "Colour Sign \"Painted Walls\""}},
    {Fight::Boss, 15, ExtraBossAttack15, nullptr, 69, 240, {60, 5, "Sphere Sign \"Salvo\""}},
    {Fight::Boss, 16, ExtraBossAttack16, nullptr, 69, 290, {61, 5, "Wander Sign \"Drifting Lights\""}},
    {Fight::Boss, 17, ExtraBossAttack17, nullptr, 85, 700, {62, 5, "Hidden Sign \"Empty Stage\""}},
    {Fight::Boss, 18, ExtraBossAttack18, nullptr, 144, 1200, {63, 5, "Sphere Sign \"Great Sphere\""}},
    {Fight::Boss, 19, ExtraBossAfterDefeat, nullptr, 9999, 9000},
    {Fight::Midboss, 0, ExtraMidbossEntry, "会話", 9999, kKeepInt},
    {Fight::Midboss, 1, ExtraMidbossAttack1, nullptr, 34, 300, {51, 5, "Night Sign \"First Bat\""}},
    {Fight::Midboss, 2, ExtraMidbossAttack2, nullptr, 47, 300, {52, 5, "Night Sign \"Second Bat\""}},
    {Fight::Midboss, 3, ExtraMidbossAttack3, nullptr, 39, 200, {53, 5, "Night Sign \"Third Bat\""}},
    {Fight::Midboss, 4, nullptr, nullptr, 9999, kKeepInt},
};
