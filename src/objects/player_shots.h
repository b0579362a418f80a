// The player's shots and bombs: once per frame, after the stage controller
// and before the player's control. Not built yet: the pass does nothing.
#pragma once

#include "objects/camera_record.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"

struct ConfigRecord;
struct GameState;

void PlayerShotAndBomb(CameraRecord& camera, EffectSprite* sprites, GameState& state, SoundSet& sounds,
                       const ConfigRecord& stageConfig, Actor* actors);
