// The capacities of the boss Actor's 40 bullet groups for the stage about to
// be played. Set before each stage; entries a stage does not name keep the
// value they had (1 after start-up, or what an earlier stage gave them).
#pragma once

#include <cstdint>

#include "objects/play_records.h"

// Overwrites the entries named for `stageIndex`; an index outside 0-8
// changes nothing.
void SetBulletPoolSizes(int stageIndex, std::int32_t (&sizes)[kGroupCount]);
// The start-up value: every entry 1.
void ResetBulletPoolSizes(std::int32_t (&sizes)[kGroupCount]);
