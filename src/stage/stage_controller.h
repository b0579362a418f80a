// The stage controller: once per frame (after the input pass, never while
// the frame stop is on) it runs exactly one stage routine, chosen by the
// section, the stage index and, in a fight, Actor 1's AttackSlot; or it
// performs one transition of a fight and runs nothing. In the road sections
// it runs the stage's RoadRoutine; in a fight it ends the running attack when
// its time or the boss's life runs out (cancelling the boss's bullets,
// showing the result, recording a captured card), walks the fight's
// AttackSequence with its life bars, ends the fight and, 100 frames after the
// boss's last attack, the stage. It keeps no state of its own.
#pragma once

#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "scripts/stage_script.h"

struct GameState;

void StageController(GameState& state, Actor* actors, EffectSprite* sprites, StageWork& work, SoundSet sounds);

// The entry of the fight's AttackSequence at `position`, read as 0 (the end
// mark) outside the sequence.
int SequenceEntryAt(const GameState& state, int section, int position);
// The music fade at the end of a fight: while 5 x (100 - clock) is below the
// music volume, the track's volume := 3 x (85 - clock), held within 0..255.
void FadeOutMusic(const GameState& state, KitHandle track);
