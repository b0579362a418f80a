// The StageWork: the records the routines of one stage share, which the
// input pass and the collision pass read too.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/kit_types.h"

// The records of three floats the routines of one stage share. Allocated
// zero-filled by the in-game scene when a stage begins (StageWorkSize
// records) and kept across retries.
struct StageWork {
  std::vector<Vector3> records;
};

// The number of StageWork records of a stage index: 12 in stage 1, 200 in
// stage 6, 250 in the Extra stage, 400 in the Phantasm stage, 5 otherwise.
int StageWorkSize(int stageIndex);
// Sets the work to `records` zero records. False, with the work empty, when
// the memory cannot be had; the caller ends the process cleanly then.
bool AllocateStageWork(StageWork& work, std::size_t records);
// Record k, or nullptr outside the work's records.
Vector3* StageWorkRecord(StageWork& work, int k);
