// The placeholder of each kind of stage routine: the least a routine does so
// that the stage controller can play a stage from its first frame to its
// clear. The stage files route every routine that has no script of its own
// yet through these.
#pragma once

#include <cstdint>

#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "scripts/stage_script.h"

struct GameState;

// Where a stage's roads hand over to its fights.
struct RoadSwitch {
  int midbossFrame;    // first road: clock value of the switch to the midboss
  bool midbossScene;   // the midboss fight opens with an entry scene (slot 0)
  int midbossBars;     // LifeBarsLeft set at the midboss switch
  bool secondModel;    // Actor 199 carries the midboss's model
  int bossFrame;       // second road: clock value of the switch to the boss
};
// The switch frames of stage indexes 0-7; nullptr for any other index.
const RoadSwitch* RoadSwitchOf(int stageIndex);

// The number of life bars after the first in an AttackSequence: its negative
// entries before the end mark 0, counting at most `length` entries.
int SequenceLifeBars(const std::int32_t* sequence, int length);

// What an entry scene does when its dialogue is over: releases the hold and
// starts slot 1 of the fight with its time and life, the clock at -50, the
// sequence at position 0 and the fight's remaining life bars.
void ArmFirstAttack(GameState& state, Actor* actors, Fight fight);

// First road: at the switch frame starts the midboss fight in slot 0.
void PlaceholderRoad1(GameState& state, Actor* actors, EffectSprite* sprites, const SoundSet& sounds);
// Second road: takes the midboss away at -30 and at the switch frame starts
// the boss fight in slot 0 with the entry scene's hold.
void PlaceholderRoad2(GameState& state, Actor* actors, EffectSprite* sprites, const SoundSet& sounds);
// Entry scene: brings the fighter in, closes the dialogue box, changes to
// the boss music (boss fight) and arms slot 1 on its first call.
void PlaceholderEntry(GameState& state, Actor* actors, const SoundSet& sounds, Fight fight);
// An attack: waits for its time or life to run out; a spell-card slot
// declares its card at clock 0.
void PlaceholderAttack(GameState& state, Actor* actors, const SoundSet& sounds, Fight fight, int slot);
// After-defeat scene: from clock 0 releases the hold and ends the fight by
// setting Actor 1's life to 0.
void PlaceholderAfterDefeat(GameState& state, Actor* actors);
