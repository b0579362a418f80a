// Which records of a bullet group the bullet passes visit.
//
// Each group keeps a count of records at its end that are known free
// (Actor::groupFreeTail): the passes and the free-record search walk only
// the records before them, in index order, so a pass costs what the group
// holds rather than its capacity. The count is conservative: it grows only
// when a pass sees the top records free (TrimGroupLiveEnd), and shrinks
// whenever a record is filled (NoteRecordUsed). Scripts that free a record
// by writing its age directly need not tell it: the record is left inside
// the walked range until a pass trims it.
//
// A record counts as possibly visited while any pass would look at it: live
// (age not below 0), or with a life limit of 0 or 1, which the collision
// pass tests even once the age was set back.
#pragma once

#include <algorithm>

#include "objects/play_records.h"

inline bool BulletMayBeVisited(const Bullet& b) {
  return !(b.age < 0.0f) || b.lifeLimit == 0.0f || b.lifeLimit == 1.0f;
}

// One past the last record of group `g` that a pass may have to visit.
inline int GroupLiveEnd(const Actor& a, int g) {
  const int capacity = a.groupCapacity[g];
  const int tail = a.groupFreeTail[g];
  return tail > 0 && tail <= capacity ? capacity - tail : capacity;
}

// Record `index` of group `g` was just filled (or revived): it is walked
// from now on.
inline void NoteRecordUsed(Actor& a, int g, int index) {
  const int capacity = a.groupCapacity[g];
  if (index < 0 || index >= capacity) return;
  if (GroupLiveEnd(a, g) <= index) a.groupFreeTail[g] = static_cast<std::int16_t>(capacity - index - 1);
}

// Drops the free records at the top of the walked range of group `g`.
inline void TrimGroupLiveEnd(Actor& a, int g) {
  const Bullet* records = a.groupBullets[g];
  if (records == nullptr) return;
  int end = GroupLiveEnd(a, g);
  while (end > 0 && !BulletMayBeVisited(records[end - 1])) --end;
  a.groupFreeTail[g] = static_cast<std::int16_t>(a.groupCapacity[g] - end);
}
