// What the Phantasm stage's routines share: the sound entries they play, the
// decor index of the night-sky dome, and the member of a timed series.
#pragma once

#include "core/game_state.h"

namespace phantasm {

inline constexpr int kSoundShot1 = 8;
inline constexpr int kSoundLaser = 10;
inline constexpr int kSoundPw = 13;
inline constexpr int kSoundKira = 17;

// The night-sky dome as a decor model (phantasmModels entry 9).
inline constexpr int kNightDomeDecor = kStageModelCount + kNightDome;

// The member n of t in the series start + step n, n = 0 .. last, or -1.
inline int SeriesMember(int t, int start, int step, int last) {
  if (t < start || (t - start) % step != 0) return -1;
  const int n = (t - start) / step;
  return n <= last ? n : -1;
}

}  // namespace phantasm
