// The stage's BulletArrayTable: the 58 Bullet arrays that the BulletGroups of
// Actors 0 and 1 point into. The stage set-up and the player set-up allocate
// the entries once per stage (zero-filled records); the table owns them and
// releases them with the stage.
//
// Entries 0-16 are the player's groups, 17 the one-record spare array that
// every group of capacity 0 points at, and 18 + g boss group g.
#pragma once

#include <vector>

#include "objects/play_records.h"

inline constexpr int kBulletArrayCount = 58;
inline constexpr int kSpareBulletArray = 17;
inline constexpr int kBossBulletArrayFirst = 18;

struct BulletArrayTable {
  std::vector<Bullet> arrays[kBulletArrayCount];
};

// Gives entry `entry` `count` zero-filled records (replacing what it held)
// and returns its first record; nullptr for an entry outside 0-57 or a count
// below 1 (the entry is then left empty).
Bullet* AllocateBulletArray(BulletArrayTable& table, int entry, int count);
// The number of records of an entry; 0 for an empty entry or one outside 0-57.
int BulletArraySize(const BulletArrayTable& table, int entry);
// The first record of an entry, or nullptr when it holds none.
Bullet* BulletArrayData(BulletArrayTable& table, int entry);
