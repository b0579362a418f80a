// The Extra stage's enemy pool as its loader lays it out, for tests that call
// its routines without loading the models.
#pragma once

#include <cstdint>

// Slot runs: 2-4 boss copies (kind 3), 5-84 kind 4, 85-114 kind 5, 115-124
// kind 6, 125-129 kind 7, 130-144 kind 8, 145-149 kind 9; the rest end the
// spawnable slots.
inline int16_t ExtraPoolKind(int slot) {
  struct Run {
    int last;
    int16_t kind;
  };
  constexpr Run kRuns[] = {{1, 0}, {4, 3}, {84, 4}, {114, 5}, {124, 6}, {129, 7}, {144, 8}, {149, 9}};
  for (const Run& r : kRuns) {
    if (slot <= r.last) return r.kind;
  }
  return -1;
}
