// The collision pass: once per frame, after the actor update, skipped while
// the time stop is on; it returns at once while the replay frame-stop is on.
// Not built yet: the pass does nothing.
#pragma once

#include "objects/play_records.h"
#include "objects/sound_set.h"

struct GameState;
struct StageWork;

void CollisionPass(SoundSet& sounds, StageWork& work, GameState& state, Actor* actors);
