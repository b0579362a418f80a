// The game tick: the first pass of every frame of a stage. Advances the
// attempt's counters and the attack clock, resets every live Actor's force
// and motion code, ages and moves every live bullet of Actors 0 and 1 through
// its BulletMotion (the only place where bullets age and expire), runs the
// player's miss sequence with the continue prompt, drops a lock-on whose
// target is gone, grants extends, repairs a broken aim and scrolls the
// stage's decor models.
#pragma once

#include "core/save_records.h"
#include "objects/camera_record.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "scripts/stage_script.h"

struct GameState;

void GameTick(StageWork& work, SoundSet& sounds, GameState& state, ConfigRecord stageConfig, CameraRecord& camera,
              EffectSprite* sprites, Actor* actors);

// The score thresholds of the extends.
inline constexpr int kExtendScores[5] = {10000000, 20000000, 40000000, 60000000, 100000000};
// Whether going from `previous` to `score` passes an extend threshold (the
// first one in order that lies above `previous`).
bool PassesExtend(int previous, int score);

// The modal continue prompt of a lost last life. Returns true when the
// player continues (the caller restores the player). Shown only in a game
// before stage index 6 with continues left; otherwise answers false at once.
bool ContinuePrompt(GameState& state, const SoundSet& sounds);

// The six power items of a lost life, from the player into its group 6.
void SpawnMissItems(Actor* actors);
