// What the Phantasm stage's routines share: the sound entries they play, the
// decor index of the night-sky dome, and the member of a timed series.
#pragma once

#include "core/game_state.h"
#include "scripts/sound_entries.h"

namespace phantasm {

// The night-sky dome as a decor model (phantasmModels entry 9).
inline constexpr int kNightDomeDecor = kStageModelCount + kNightDome;

// The member n of t in the series start + step n, n = 0 .. last, or -1.
inline int SeriesMember(int t, int start, int step, int last) {
  if (t < start || (t - start) % step != 0) return -1;
  const int n = (t - start) / step;
  return n <= last ? n : -1;
}

}  // namespace phantasm
