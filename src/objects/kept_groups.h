// The boss's groups that a miss's clearing leaves on the field, as a stage's
// content lists them.
#pragma once

inline constexpr int kAnySlot = -1;

// Group `group` of Actor 1 is kept: always (slot kAnySlot), or only while the
// boss's attack slot is `slot`.
struct KeptGroup {
  int group;
  int slot;
};

// Whether a list keeps group `group` while the boss's attack slot is
// `bossSlot`.
inline bool GroupKept(const KeptGroup* kept, int count, int group, int bossSlot) {
  for (int i = 0; i < count; ++i) {
    if (kept[i].group == group && (kept[i].slot == kAnySlot || kept[i].slot == bossSlot)) return true;
  }
  return false;
}
