// The stage set-up: once per stage, called by the in-game scene after it has
// allocated the Actor array, the StageWork and the DrawList, and before the
// first attempt (StageRestart). Records the stage's start values in the
// replay header (live play), loads what every stage needs (sound effects,
// fonts, images, screens, common models), allocates the bullet pools, runs
// the player set-up and the stage's content loader, prepares every Actor and
// bullet for play (model copies, animations, outlines) and raises the
// highest stage reached.
#pragma once

#include <cstdint>

#include "objects/bullet_arrays.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"

struct GameState;
struct ReplayHeader;

void StageSetup(GameState& state, const std::int32_t (&bulletPoolSizes)[kGroupCount], BulletArrayTable& table,
                ReplayHeader& header, SoundSet& sounds, EffectSprite* sprites, Actor* actors);

// The 18 sound effects: the file of each SoundSet entry for a player and
// stage index, the order in which the entries are loaded and the order in
// which their volumes are set.
const char* SoundSetFile(int entry, int playerIndex, int stageIndex);
extern const int kSoundLoadOrder[kSoundSetSize];
extern const int kSoundVolumeOrder[kSoundSetSize];
// Loads the SoundSet in its load order with 3 buffers each, then sets the
// volumes to the GameState's seVolume.
void LoadSoundSet(SoundSet& sounds, const GameState& state);
