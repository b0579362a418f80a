// The frame of the stage scripts: the signature every RoadRoutine and
// AttackRoutine shares, the StageWork the routines of one stage share, and
// the helpers every stage uses (the boss's move target, the skip of an entry
// scene, the colour cycle of a bullet group).
//
// A routine is called once per frame while it is current, by the stage
// controller; it steers the stage through the GameState (section, clock,
// attack check hold, life bars), Actor 1 (AttackSlot in `role`, life, move
// target) and the spawners. Routines keep no state of their own between calls
// except in the StageWork, the GameState and the Actors.
#pragma once

#include "core/stage_work.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "platform/kit_types.h"

struct GameState;

// RoadRoutines and AttackRoutines. `actors` is the stage's 200 Actors,
// `sprites` its 20 EffectSprites; the SoundSet is passed by value.
using StageRoutine = void (*)(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Restarts the music caption when it is set to 0; the caption display counts
// it up. Reset by the stage restart and by the entry scenes.
extern int gBgmCaptionCounter;

// The boss's home point.
inline constexpr Vector3 kBossHome{0.0f, 0.0f, -130.0f};

// Mode 0: the home point (0, 0, -130), no random draw. Mode 1: v =
// RandomDirection(30) (two draws), result (4 v.x, 4 v.y, v.z - 130). Any
// other mode answers the home point. `unused` is not read.
Vector3 BossMoveTarget(int mode, Vector3 unused = Vector3{0.0f, 0.0f, 0.0f});

// Slot 0 of the fights without an entry scene: Actor 1's motionCode := 13
// and its AttackSlot := 1; nothing else.
void SkipToFirstAttack(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// r = n mod 7 (truncating, with the sign of n); r 0..6 give the bullet groups
// 4, 1, 17, 16, 3, 15, 0; a negative r is returned unchanged.
int CycleColourGroup(int n);

// Which fight a routine belongs to.
enum class Fight { Boss, Midboss };
