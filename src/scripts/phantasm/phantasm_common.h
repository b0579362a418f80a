// What the Phantasm stage's routines share: the sound entries they play, the
// decor index of the night-sky dome.
#pragma once

#include "core/game_state.h"
#include "scripts/figure_lines.h"
#include "scripts/sound_entries.h"

namespace phantasm {

// The night-sky dome as a decor model (phantasmModels entry 9).
inline constexpr int kNightDomeDecor = kStageModelCount + kNightDome;

}  // namespace phantasm

// The wall-to-aim lines of boss attack slot 4.
void DrawPhantasmBeamLines(const FigureView& view);
