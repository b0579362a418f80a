#include "objects/behaviour_routines.h"

// The enemies' own routines arrive with the enemy behaviours; until then
// every number runs a routine that leaves its Actor as it is (its position
// still follows its velocity).
void BehaviourRoutine1(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine2(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine3(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine4(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine5(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine6(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine7(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine8(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine9(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine10(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine11(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine12(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine13(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine14(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine15(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine16(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine17(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine18(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine19(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine20(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine21(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine22(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine23(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine24(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine25(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine26(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine27(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine28(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine29(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine30(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine31(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine32(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine33(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine34(GameState&, Actor*, int, SoundSet*) {}
void BehaviourRoutine35(GameState&, Actor*, int, SoundSet*) {}

const BehaviourRoutine kBehaviourRoutines[kBehaviourCount] = {
    &BehaviourRoutine1,
    &BehaviourRoutine2,
    &BehaviourRoutine3,
    &BehaviourRoutine4,
    &BehaviourRoutine5,
    &BehaviourRoutine6,
    &BehaviourRoutine7,
    &BehaviourRoutine8,
    &BehaviourRoutine9,
    &BehaviourRoutine10,
    &BehaviourRoutine11,
    &BehaviourRoutine12,
    &BehaviourRoutine13,
    &BehaviourRoutine14,
    &BehaviourRoutine15,
    &BehaviourRoutine16,
    &BehaviourRoutine17,
    &BehaviourRoutine18,
    &BehaviourRoutine19,
    &BehaviourRoutine20,
    &BehaviourRoutine21,
    &BehaviourRoutine22,
    &BehaviourRoutine23,
    &BehaviourRoutine24,
    &BehaviourRoutine25,
    &BehaviourRoutine26,
    &BehaviourRoutine27,
    &BehaviourRoutine28,
    &BehaviourRoutine29,
    &BehaviourRoutine30,
    &BehaviourRoutine31,
    &BehaviourRoutine32,
    &BehaviourRoutine33,
    &BehaviourRoutine34,
    &BehaviourRoutine35,
};

BehaviourRoutine BehaviourRoutineFor(int number) {
  if (number < 1 || number > kBehaviourCount) return nullptr;
  return kBehaviourRoutines[number - 1];
}
