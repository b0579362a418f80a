// Menu keys that act on release, as the continue prompt and the replay save
// dialog read them: the first non-zero pad word of a press is remembered and
// becomes the key word in the frame in which every bit is up again; the next
// all-up frame clears it. Bits already held when the menu opens are ignored
// until everything has been released once.
#pragma once

struct ReleaseKeys {
  int pressWord = 0;
  int keyWord = 0;
  bool blocked = false;
};

inline ReleaseKeys StartReleaseKeys(int padNow) {
  ReleaseKeys keys;
  keys.blocked = padNow != 0;
  return keys;
}

// Feeds this frame's pad word; returns the frame's key word.
inline int StepReleaseKeys(ReleaseKeys& keys, int pad) {
  if (keys.blocked) {
    if (pad == 0) keys.blocked = false;
    keys.keyWord = 0;
    return 0;
  }
  if (pad != 0) {
    if (keys.pressWord == 0) keys.pressWord = pad;
    keys.keyWord = 0;
    return 0;
  }
  keys.keyWord = keys.pressWord;
  keys.pressWord = 0;
  return keys.keyWord;
}
