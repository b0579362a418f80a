// What the Phantasm midboss's five cards share: the sound entries they play,
// a walk over one of Actor 1's bullet groups and the stage work records they
// keep their state in.
#pragma once

#include "objects/bullet_spawn.h"
#include "objects/play_records.h"
#include "scripts/figure_lines.h"
#include "scripts/sound_entries.h"
#include "scripts/stage_script.h"

namespace phantasm_midboss {

// Calls fn(record) for every record of Actor 1's group, 0 to capacity - 1 in
// index order, whatever its age; the caller picks the records it acts on.
template <class Fn>
void ForEachRecord(Actor* actors, int group, Fn fn) {
  Actor& boss = actors[1];
  Bullet* records = boss.groupBullets[group];
  const int capacity = boss.groupCapacity[group];
  for (int i = 0; i < capacity; ++i) fn(records[i]);
}

// Record `index` of Actor 1's group, or nullptr when the group is smaller.
inline Bullet* GroupRecord(Actor* actors, int group, int index) {
  Actor& boss = actors[1];
  return index >= 0 && index < boss.groupCapacity[group] ? &boss.groupBullets[group][index] : nullptr;
}

// Spawns one bullet for Actor 1 and answers the record it filled, or nullptr
// when the group was full.
Bullet* SpawnAndFind(Actor* actors, const BulletSpawn& spawn);

}  // namespace phantasm_midboss

// The box of midboss attack slot 5, scaled by its StageWork record.
void DrawPhantasmMidboss5Box(const FigureView& view);
