// The boundary walls: each wall model fades in as the player comes within 20
// units of a face of the play box.
#pragma once

#include "objects/play_records.h"
#include "core/game_state.h"

void BoundaryWalls(GameState& state, const Actor& player);
