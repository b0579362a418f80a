/*
 * Picks the stage routines by stage index: each index has one attack dispatcher and a pair of road
 * routines. DispatchAttack runs the entry of an attack table chosen by the current section and the
 * role of actor 1. Indexes and slots out of range give nullptr or -1 instead of a call.
 */
#include "stage/attack_dispatch.h"

#include "core/game_state.h"
#include "scripts/stage_routines.h"

namespace {

struct RoadPair {
  StageRoutine first;
  StageRoutine second;
};

// The tutorial index gives TutorialRoad for both road sections.
constexpr RoadPair kRoads[kStageIndexCount] = {
    {Stage1Road1, Stage1Road2}, {Stage2Road1, Stage2Road2},     {Stage3Road1, Stage3Road2},
    {Stage4Road1, Stage4Road2}, {Stage5Road1, Stage5Road2},     {Stage6Road1, Stage6Road2},
    {ExtraRoad1, ExtraRoad2},   {PhantasmRoad1, PhantasmRoad2}, {TutorialRoad, TutorialRoad},
};

constexpr StageRoutine kDispatchers[kStageIndexCount] = {
    Stage1AttackDispatcher, Stage2AttackDispatcher,   Stage3AttackDispatcher,
    Stage4AttackDispatcher, Stage5AttackDispatcher,   Stage6AttackDispatcher,
    ExtraAttackDispatcher,  PhantasmAttackDispatcher, TutorialAttackDispatcher,
};

}  // namespace

int DispatchEntry(const AttackDispatchTable& table, int section, int slot) {
  // Boss entries come first and the others start bossSlots later: with bossSlots 3, slot 2 outside
  // the boss section is entry 5.
  const int entry = section == kSectionBoss ? slot : slot + table.bossSlots;
  if (slot < 0 || entry < 0 || entry >= table.count) return -1;
  return entry;
}

void DispatchAttack(const AttackDispatchTable& table, GameState& state, Actor* actors, EffectSprite* sprites,
                    SoundSet sounds, StageWork& work) {
  const int entry = DispatchEntry(table, state.section, actors[1].role);
  if (entry < 0) return;
  table.routines[entry](state, actors, sprites, sounds, work);
}

StageRoutine AttackDispatcherOf(int stageIndex) {
  if (stageIndex < 0 || stageIndex >= kStageIndexCount) return nullptr;
  return kDispatchers[stageIndex];
}

StageRoutine RoadRoutineOf(int stageIndex, int section) {
  if (stageIndex < 0 || stageIndex >= kStageIndexCount) return nullptr;
  if (section == kSectionFirstRoad) return kRoads[stageIndex].first;
  if (section == kSectionSecondRoad) return kRoads[stageIndex].second;
  return nullptr;
}
