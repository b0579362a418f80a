// The stage's road table and its AttackDispatchers. A dispatcher holds one
// table per stage: the boss's AttackRoutines for slots 0 to N-1 followed by
// the midboss's; in section -2 it calls entry AttackSlot, in any other
// section entry AttackSlot + N (so a boss slot N + k reaches midboss slot k).
#pragma once

#include "core/stage_index.h"
#include "scripts/stage_script.h"

struct AttackDispatchTable {
  const StageRoutine* routines;
  int count;      // entries of the table
  int bossSlots;  // N: the boss's slots
};
extern const AttackDispatchTable kAttackDispatchTables[kStageIndexCount];

// The table entry a slot reaches in a section, or -1 when the slot names no
// entry of the table (the call then does nothing).
int DispatchEntry(const AttackDispatchTable& table, int section, int slot);
// Calls the routine of Actor 1's AttackSlot; a slot outside the table calls
// nothing.
void DispatchAttack(const AttackDispatchTable& table, GameState& state, Actor* actors, EffectSprite* sprites,
                    SoundSet sounds, StageWork& work);

void TutorialAttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage1AttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage2AttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage3AttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage4AttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage5AttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void Stage6AttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void ExtraAttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void PhantasmAttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// The AttackDispatcher of a stage index, or nullptr outside 0-8.
StageRoutine AttackDispatcherOf(int stageIndex);
// The RoadRoutine of a stage index for section 0 (first road) or 1 (second
// road); nullptr for any other stage index or section.
StageRoutine RoadRoutineOf(int stageIndex, int section);
