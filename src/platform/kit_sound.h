// Kit sound and music: WAV and MP3 files (MP3 decoded whole at load) with a
// number of buffers each, so one effect can sound that many times at once.
#pragma once

#include "platform/kit_types.h"

// -1 when the file is missing or cannot be decoded.
KitHandle LoadSoundFile(const char* path, int bufferCount);
enum SoundPlayType : int {
  kPlayNormal = 0,      // blocks until the sound ends
  kPlayBackground = 1,  // returns at once
  kPlayLoop = 3,        // loops from the loop-back position
};
int StartSound(KitHandle sound, int playType, int fromStart);
int HaltSound(KitHandle sound);
// 1 playing, 0 not, -1 unknown handle.
int IsSoundPlaying(KitHandle sound);
int ReleaseSound(KitHandle sound);
// 0..255 (clamped): 1000 x log10(level / 255) hundredths of a decibel, with a
// floor of -10000 (silence).
int SetSoundLevel(KitHandle sound, int level);
int SetLoopStart(KitHandle sound, int milliseconds);
