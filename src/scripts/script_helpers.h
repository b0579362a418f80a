// Small helpers that the routines of several stages share: a sound effect
// played from its start and the spawn axes built from the boss's orientation.
#pragma once

#include "objects/bullet_spawn.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"

// Plays a sound effect in the background from its start.
void PlaySe(const SoundSet& sounds, int entry);

// The rows (f, u x f, f) of Actor 1's forward axis f and up axis u as they
// stand now (u x f is not normalised).
AxisRows BossAxes(const Actor& boss);
