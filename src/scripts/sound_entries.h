// The entries of a stage's SoundSet that the stage routines play, by name;
// every stage loads its sounds in the same order, so one table serves all.
#pragma once

inline constexpr int kSoundPichu = 0;
inline constexpr int kSoundSpell = 4;
inline constexpr int kSoundClear = 7;
inline constexpr int kSoundShot1 = 8;
inline constexpr int kSoundShot2 = 9;
inline constexpr int kSoundLaser = 10;
inline constexpr int kSoundPw = 13;
inline constexpr int kSoundExtend = 15;
inline constexpr int kSoundKira = 17;
