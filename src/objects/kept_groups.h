// The bullet groups that a miss's clearing and a bomb's conversion leave on
// the field, as a stage's content lists them.
#pragma once

inline constexpr int kAnySlot = -1;

// Group `group` of Actor 1 is kept: always (slot kAnySlot), or only while the
// boss's attack slot is `slot`.
struct KeptGroup {
  int group;
  int slot;
};

// A stage's list (empty where the stage keeps none).
struct KeptGroups {
  const KeptGroup* list = nullptr;
  int count = 0;
};

// Whether the list keeps group `group` while the boss's attack slot is
// `bossSlot`.
inline bool GroupKept(KeptGroups kept, int group, int bossSlot) {
  for (int i = 0; i < kept.count; ++i) {
    if (kept.list[i].group == group && (kept.list[i].slot == kAnySlot || kept.list[i].slot == bossSlot)) return true;
  }
  return false;
}
