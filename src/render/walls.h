// The boundary walls: each wall model fades in as the player comes within 20
// units of a face of the play box.
#pragma once

#include "core/game_state.h"
#include "objects/play_records.h"

void BoundaryWalls(GameState& state, const Actor& player);
