// The BehaviourRoutines: number N (1 to 35) of an Actor's behaviourNumber
// runs BehaviourRoutine N once per tick from the actor update; number 0 is
// the default physics. A routine updates its own Actor in place (velocity,
// axes, life, spawns); the position step follows in the actor update.
#pragma once

#include "objects/play_records.h"
#include "objects/sound_set.h"

// A forward declaration is enough here because the routines take GameState by reference; the
// routine bodies that read its difficulty include the full type themselves.
struct GameState;

using BehaviourRoutine = void (*)(GameState& state, Actor* actors, int slot, SoundSet* sounds);

// Every routine matches BehaviourRoutine so that it can fill a table entry: it reads and writes
// actors[slot], may spawn bullets or enemies into the same array, and may pass sounds, which can
// be null, on to PlaySound.
void BehaviourRoutine1(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine2(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine3(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine4(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine5(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine6(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine7(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine8(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine9(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine10(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine11(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine12(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine13(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine14(GameState& state, Actor* actors, int slot, SoundSet* sounds);
// Numbers 14 and 15 share one body and differ only in the direction they leave along after their
// burst.
void BehaviourRoutine15(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine16(GameState& state, Actor* actors, int slot, SoundSet* sounds);
// Numbers 17 to 26 are defined together with their shared sprite fade and single-bullet helpers;
// numbers 1 to 16 and 31 are defined with theirs.
void BehaviourRoutine17(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine18(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine19(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine20(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine21(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine22(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine23(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine24(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine25(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine26(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine27(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine28(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine29(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine30(GameState& state, Actor* actors, int slot, SoundSet* sounds);
// Number 31 moves the tutorial targets without firing; it ignores the GameState and the sounds.
void BehaviourRoutine31(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine32(GameState& state, Actor* actors, int slot, SoundSet* sounds);
// Its body is empty, so an Actor given 33 keeps whatever velocity it already had, while its table
// entry still holds a callable routine.
void BehaviourRoutine33(GameState& state, Actor* actors, int slot, SoundSet* sounds);
void BehaviourRoutine34(GameState& state, Actor* actors, int slot, SoundSet* sounds);
// The table has kBehaviourCount entries and is filled in number order, so adding a routine past 35
// needs its declaration, a table entry and a larger count together.
void BehaviourRoutine35(GameState& state, Actor* actors, int slot, SoundSet* sounds);

// Entry N - 1 is BehaviourRoutine N.
extern const BehaviourRoutine kBehaviourRoutines[kBehaviourCount];
// The routine of a behaviour number, or null for 0 and numbers outside 1..35.
BehaviourRoutine BehaviourRoutineFor(int number);
