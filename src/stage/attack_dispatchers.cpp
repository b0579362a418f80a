// The nine AttackDispatchers: per stage one table of AttackRoutines, the boss's
// slots 0 to N-1 first, then the midboss's (see attack_dispatch.h).
#include "scripts/stage_routines.h"
#include "stage/attack_dispatch.h"

namespace {

const StageRoutine kStage1Routines[] = {
    Stage1BossEntry,    Stage1BossAttack1,     Stage1BossAttack2, Stage1BossAttack3,    Stage1BossAttack4,
    Stage1BossAttack5,  Stage1BossAttack6,     Stage1BossAttack7, Stage1BossAttack8,    Stage1BossAttack9,
    Stage1BossAttack10, Stage1BossAfterDefeat, SkipToFirstAttack, Stage1MidbossAttack1, Stage1MidbossAttack2,
};
const StageRoutine kStage2Routines[] = {
    Stage2BossEntry,   Stage2BossAttack1, Stage2BossAttack2,     Stage2BossAttack3, Stage2BossAttack4,
    Stage2BossAttack5, Stage2BossAttack6, Stage2BossAfterDefeat, SkipToFirstAttack, Stage2MidbossAttack1,
};
const StageRoutine kStage3Routines[] = {
    Stage3BossEntry,   Stage3BossAttack1,    Stage3BossAttack2,    Stage3BossAttack3,    Stage3BossAttack4,
    Stage3BossAttack5, Stage3BossAttack6,    Stage3BossAttack7,    Stage3BossAttack8,    Stage3BossAfterDefeat,
    SkipToFirstAttack, Stage3MidbossAttack1, Stage3MidbossAttack2, Stage3MidbossAttack3, Stage3MidbossAfterDefeat,
};
const StageRoutine kStage4Routines[] = {
    Stage4BossEntry,    Stage4BossAttack1,     Stage4BossAttack2,  Stage4BossAttack3,    Stage4BossAttack4,
    Stage4BossAttack5,  Stage4BossAttack6,     Stage4BossAttack7,  Stage4BossAttack8,    Stage4BossAttack9,
    Stage4BossAttack10, Stage4BossAttack11,    Stage4BossAttack12, Stage4BossAttack13,   Stage4BossAttack14,
    Stage4BossAttack15, Stage4BossAttack16,    Stage4BossAttack17, Stage4BossAttack18,   Stage4BossAttack19,
    Stage4BossAttack20, Stage4BossAfterDefeat, SkipToFirstAttack,  Stage4MidbossAttack1,
};
const StageRoutine kStage5Routines[] = {
    Stage5BossEntry,       Stage5BossAttack1,  Stage5BossAttack2,    Stage5BossAttack3,    Stage5BossAttack4,
    Stage5BossAttack5,     Stage5BossAttack6,  Stage5BossAttack7,    Stage5BossAttack8,    Stage5BossAttack9,
    Stage5BossAfterDefeat, Stage5MidbossEntry, Stage5MidbossAttack1, Stage5MidbossAttack2, Stage5MidbossAttack3,
};
const StageRoutine kStage6Routines[] = {
    Stage6BossEntry,    Stage6BossAttack1,    Stage6BossAttack2,    Stage6BossAttack3,  Stage6BossAttack4,
    Stage6BossAttack5,  Stage6BossAttack6,    Stage6BossAttack7,    Stage6BossAttack8,  Stage6BossAttack9,
    Stage6BossAttack10, Stage6BossAttack11,   Stage6BossAttack12,   Stage6BossAttack13, Stage6BossAttack14,
    Stage6MidbossEntry, Stage6MidbossAttack1, Stage6MidbossAttack2,
};
const StageRoutine kExtraRoutines[] = {
    ExtraBossEntry,    ExtraBossAttack1,    ExtraBossAttack2,    ExtraBossAttack3,    ExtraBossAttack4,
    ExtraBossAttack5,  ExtraBossAttack6,    ExtraBossAttack7,    ExtraBossAttack8,    ExtraBossAttack9,
    ExtraBossAttack10, ExtraBossAttack11,   ExtraBossAttack12,   ExtraBossAttack13,   ExtraBossAttack14,
    ExtraBossAttack15, ExtraBossAttack16,   ExtraBossAttack17,   ExtraBossAttack18,   ExtraBossAfterDefeat,
    ExtraMidbossEntry, ExtraMidbossAttack1, ExtraMidbossAttack2, ExtraMidbossAttack3,
};
const StageRoutine kPhantasmRoutines[] = {
    PhantasmBossEntry,      PhantasmBossAttack1,    PhantasmBossAttack2,    PhantasmBossAttack3,
    PhantasmBossAttack4,    PhantasmBossAttack5,    PhantasmBossAttack6,    PhantasmBossAttack7,
    PhantasmBossAttack8,    PhantasmBossAttack9,    PhantasmBossAttack10,   PhantasmBossAttack11,
    PhantasmBossAttack12,   PhantasmBossAttack13,   PhantasmBossAttack14,   PhantasmBossAfterDefeat,
    PhantasmMidbossEntry,   PhantasmMidbossAttack1, PhantasmMidbossAttack2, PhantasmMidbossAttack3,
    PhantasmMidbossAttack4, PhantasmMidbossAttack5,
};
const StageRoutine kTutorialRoutines[] = {
    SkipToFirstAttack,
    TutorialBossAttack1,
    SkipToFirstAttack,
};

}  // namespace

const AttackDispatchTable kAttackDispatchTables[kStageIndexCount] = {
    {kStage1Routines, 15, 12}, {kStage2Routines, 10, 8},    {kStage3Routines, 15, 10},
    {kStage4Routines, 24, 22}, {kStage5Routines, 15, 11},   {kStage6Routines, 18, 15},
    {kExtraRoutines, 24, 20},  {kPhantasmRoutines, 22, 16}, {kTutorialRoutines, 3, 2},
};

void Stage1AttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  DispatchAttack(kAttackDispatchTables[0], state, actors, sprites, sounds, work);
}
void Stage2AttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  DispatchAttack(kAttackDispatchTables[1], state, actors, sprites, sounds, work);
}
void Stage3AttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  DispatchAttack(kAttackDispatchTables[2], state, actors, sprites, sounds, work);
}
void Stage4AttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  DispatchAttack(kAttackDispatchTables[3], state, actors, sprites, sounds, work);
}
void Stage5AttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  DispatchAttack(kAttackDispatchTables[4], state, actors, sprites, sounds, work);
}
void Stage6AttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  DispatchAttack(kAttackDispatchTables[5], state, actors, sprites, sounds, work);
}
void ExtraAttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  DispatchAttack(kAttackDispatchTables[6], state, actors, sprites, sounds, work);
}
void PhantasmAttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds,
                              StageWork& work) {
  DispatchAttack(kAttackDispatchTables[7], state, actors, sprites, sounds, work);
}
void TutorialAttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds,
                              StageWork& work) {
  DispatchAttack(kAttackDispatchTables[8], state, actors, sprites, sounds, work);
}
