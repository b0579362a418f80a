// The start of every attempt of a stage (the first, a retry from the pause
// menu, a retry from the replay save dialog). Seeds the random generator
// with the stage seed before anything else, so every attempt and its
// playback draw the same numbers, then puts the counters, Actors, bullets,
// effect sprites, camera, dialogues and the stage's look back to the stage's
// start (the enemy slots emptied as the stage set-up leaves them, so a retry
// starts from the field its replay plays back from); in a spell practice it
// places the chosen card's attack first.
#pragma once

#include "objects/camera_record.h"
#include "objects/play_records.h"
#include "scripts/stage_script.h"

struct ConfigRecord;
struct GameState;
struct ReplayHeader;

void StageRestart(EffectSprite* sprites, CameraRecord& camera, GameState& state, ReplayHeader& header, StageWork& work,
                  Actor* actors, ConfigRecord& liveConfig);

// The spell-practice start of card `card` (0-76) on a stage whose tables are
// loaded: Actor 1's AttackSlot, the section, the sequence position found in
// the fight's sequence, the attack's life and time, the boss's place and the
// clock. Returns false (and changes nothing) for a card outside 0-76.
bool StartSpellPractice(GameState& state, Actor* actors, int card);

// The first position k of a sequence of `length` entries whose absolute
// value is `slot`; -1 when no entry within the sequence holds it.
int FindSequencePosition(const std::int32_t* sequence, int length, int slot);
