// The nine AttackDispatchers: per stage one table of AttackRoutines, the boss's
// slots 0 to N-1 first, then the midboss's (see attack_dispatch.h), read from
// the routines of the stage's attack table.
#include "scripts/stage_routines.h"
#include "stage/attack_dispatch.h"

namespace {

// Reads routines and count from the kDispatchRoutines array made for these rows and takes
// bossSlots from RoutineCount of the same rows for Fight::Boss, so the split between boss and
// midboss entries always follows the attack table the routines came from.
template <const auto& rows>
constexpr AttackDispatchTable DispatchTableOf() {
  return {kDispatchRoutines<rows>.data(), static_cast<int>(kDispatchRoutines<rows>.size()),
          RoutineCount(rows, Fight::Boss)};
}

}  // namespace

// Initializer order is the stage index order, with the tutorial last at index 8; each dispatcher
// below reads its table by that fixed index, and StageContentOf lists the contents in the same
// order, so reordering here sends a stage's slots to another stage's routines.
const AttackDispatchTable kAttackDispatchTables[kStageIndexCount] = {
    DispatchTableOf<kStage1Attacks>(), DispatchTableOf<kStage2Attacks>(),   DispatchTableOf<kStage3Attacks>(),
    DispatchTableOf<kStage4Attacks>(), DispatchTableOf<kStage5Attacks>(),   DispatchTableOf<kStage6Attacks>(),
    DispatchTableOf<kExtraAttacks>(),  DispatchTableOf<kPhantasmAttacks>(), DispatchTableOf<kTutorialAttacks>(),
};

// Each dispatcher only binds one table index to DispatchAttack, so all nine keep the same
// parameter list.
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
// The tutorial's table is the last entry, index 8, although its dispatcher is declared first in
// the header.
void TutorialAttackDispatcher(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds,
                              StageWork& work) {
  DispatchAttack(kAttackDispatchTables[8], state, actors, sprites, sounds, work);
}
