// Kit sound and music: WAV and MP3 files (decoded whole at load) with a
// number of buffers each, so one effect can sound that many times at once.
// The kit's own mixer (kit_mixer.h) plays them on the backend's device.
#pragma once

#include "platform/kit_types.h"

// Reads the file through the kit's file layer and decodes it. bufferCount
// (1..64, clamped) is how many plays of the sound can overlap. The third
// argument is accepted for the calls that pass -1 and has no other use.
// Returns -1, with a line in the kit's log, when the file is missing or
// cannot be decoded.
KitHandle LoadSoundFile(const char* path, int bufferCount, int unused = -1);
enum SoundPlayType : int {
  kPlayNormal = 0,      // blocks until the sound ends
  kPlayBackground = 1,  // returns at once
  kPlayLoop = 3,        // loops from the loop-back position
};
// fromStart non-zero: plays from the beginning on a free buffer; when every
// buffer is sounding, the play started longest ago starts over (so the
// newest play is always heard). A looping play sounds alone: started from
// the beginning it replaces the sound's other plays, so restarting music
// that is playing starts it over instead of doubling it. fromStart 0: the
// buffer used last goes on from where it was halted, or keeps sounding if it
// is. 0, or -1 for an unknown handle or play type.
int StartSound(KitHandle sound, int playType, int fromStart);
// Stops every buffer of the sound (each fades out over a few milliseconds).
int HaltSound(KitHandle sound);
// 1 playing, 0 not, -1 unknown handle.
int IsSoundPlaying(KitHandle sound);
int ReleaseSound(KitHandle sound);
// 0..255 (clamped): 1000 x log10(level / 255) hundredths of a decibel, with a
// floor of -10000 (silence).
int SetSoundLevel(KitHandle sound, int level);
// Where a looping play goes on when it reaches the end; a position at or past
// the end loops from the beginning. -1 for a negative time.
int SetLoopStart(KitHandle sound, int milliseconds);

// The attenuation of a level (clamped to 0..255) in hundredths of a decibel,
// 0 at 255 and the floor -10000 at 0; and the linear gain of an attenuation
// (0 at the floor).
inline constexpr int kSoundLevelFloor = -10000;
int SoundLevelHundredthsDb(int level);
float GainFromHundredthsDb(int hundredthsDb);

// Called by StartKit and StopKit: opens the backend's audio device; releases
// every sound and closes the device.
void OpenKitAudio();
void CloseKitAudio();
