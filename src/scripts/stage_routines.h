// Every RoadRoutine and AttackRoutine of every stage, under its name. The number
// that ends the name of a BossAttack or MidbossAttack routine is its AttackSlot.
// All have the StageRoutine signature (scripts/stage_script.h) and are reached
// through the stage controller's road table and attack dispatchers.
#pragma once

#include "scripts/stage_script.h"

// Stage index 0.
void Stage1Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAttack6(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAttack7(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAttack8(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAttack9(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAttack10(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1BossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1MidbossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1MidbossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Stage index 1.
void Stage2Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2BossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2BossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2BossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2BossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2BossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2BossAttack6(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2BossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2MidbossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Stage index 2.
void Stage3Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3BossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3BossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3BossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3BossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3BossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3BossAttack6(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3BossAttack7(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3BossAttack8(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3BossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3MidbossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3MidbossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3MidbossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3MidbossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Stage index 3.
void Stage4Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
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
void Stage4BossAttack16(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack17(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack18(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack19(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAttack20(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4BossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4MidbossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Stage index 4.
void Stage5Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAttack6(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAttack7(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAttack8(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAttack9(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5BossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5MidbossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5MidbossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5MidbossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5MidbossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Stage index 5.
void Stage6Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack6(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack7(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack8(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack9(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack10(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack11(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack12(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack13(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6BossAttack14(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6MidbossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6MidbossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6MidbossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Stage index 6.
void ExtraRoad1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraRoad2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack6(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack7(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack8(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack9(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack10(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack11(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack12(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack13(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack14(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack15(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack16(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack17(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAttack18(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraBossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraMidbossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraMidbossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraMidbossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraMidbossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Stage index 7.
void PhantasmRoad1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmRoad2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack6(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack7(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack8(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack9(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack10(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack11(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack12(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack13(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAttack14(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmBossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmMidbossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmMidbossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmMidbossAttack2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmMidbossAttack3(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmMidbossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmMidbossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Stage index 8.
void TutorialRoad(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void TutorialBossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
