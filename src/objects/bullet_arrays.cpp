/*
 * Manages the Bullet vectors of a BulletArrayTable. An allocation replaces an entry's contents,
 * and the size and data lookups return 0 or nullptr for an entry out of range or empty.
 */
#include "objects/bullet_arrays.h"

namespace {
bool ValidEntry(int entry) { return entry >= 0 && entry < kBulletArrayCount; }
}  // namespace

Bullet* AllocateBulletArray(BulletArrayTable& table, int entry, int count) {
  if (!ValidEntry(entry)) return nullptr;
  std::vector<Bullet>& array = table.arrays[entry];
  array.clear();
  // A count below 1 also gives up the old storage, so later lookups on the entry see 0 records and
  // nullptr.
  if (count < 1) {
    array.shrink_to_fit();
    return nullptr;
  }
  array.assign(static_cast<std::size_t>(count), Bullet{});
  return array.data();
}

int BulletArraySize(const BulletArrayTable& table, int entry) {
  if (!ValidEntry(entry)) return 0;
  return static_cast<int>(table.arrays[entry].size());
}

Bullet* BulletArrayData(BulletArrayTable& table, int entry) {
  if (!ValidEntry(entry) || table.arrays[entry].empty()) return nullptr;
  return table.arrays[entry].data();
}
