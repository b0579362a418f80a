// The player's bombs: steps 1 (the running bomb's tick) and 5 (the bomb
// start) of the weapon pass. A bomb is the player's PlayerState 2; its clock
// is the player's timer and its centre the GameState's bombOrigin. While it
// runs, the player index's bomb objects turn enemy bullets into score items
// and hurt enemies.
//
// Random draws, in order: the orbs' directions (one each), the barriers'
// jitters (four per tick up to t = 30, eight from 31 to 100), the stars'
// speeds at the start (52), two per defeat flash and what EnemyDefeat draws.
#pragma once

#include "objects/camera_record.h"
#include "objects/kept_groups.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"

struct ConfigRecord;
struct GameState;

inline constexpr int kPlayerStateNormal = 0;
inline constexpr int kPlayerStateMiss = 1;
inline constexpr int kPlayerStateBomb = 2;
inline constexpr int kBombLength = 160;
inline constexpr int kBombGroup = 2;

// Step 1: a running bomb's tick (PlayerState 2, no time stop or frame
// stop): t += 1; at 160 the bomb ends, otherwise the index's behaviour runs.
// The bullets of the `spared` groups (the stage's kept groups) are never
// converted.
void BombTick(const CameraRecord& camera, EffectSprite* sprites, GameState& state, const SoundSet& sounds,
              Actor* actors, KeptGroups spared);

// Step 5: starts a bomb when the Bomb binding is pressed, no bomb runs, one
// is in stock (or cheatFlag is 1) and the player is normal or at most six
// frames into a miss (timer 44 or more).
void BombStart(const ConfigRecord& config, GameState& state, const SoundSet& sounds, Actor* actors);

// The bomb's end: banner off, PlayerState 0, the barrier or spinning models
// hidden and the bomb look of two bosses undone.
void BombEnd(EffectSprite* sprites, GameState& state, Actor* actors);
