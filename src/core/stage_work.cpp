/*
 * Sizes, allocates and indexes the Vector3 records one stage shares; StageWorkRecord refuses any
 * index outside what AllocateStageWork last set up.
 */
#include "core/stage_work.h"

#include <new>
#include <stdexcept>

int StageWorkSize(int stageIndex) {
  switch (stageIndex) {
    case 0:
      return 12;
    case 5:
      return 200;
    case 6:
      return 250;
    case 7:
      return 400;
    default:
      return 5;
  }
}

bool AllocateStageWork(StageWork& work, std::size_t records) {
  try {
    work.records.assign(records, Vector3{0.0f, 0.0f, 0.0f});
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // Clearing after a failed assign keeps the promise that a failed allocation leaves the work
  // empty.
  work.records.clear();
  return false;
}

Vector3* StageWorkRecord(StageWork& work, int k) {
  if (k < 0 || static_cast<std::size_t>(k) >= work.records.size()) return nullptr;
  return &work.records[static_cast<std::size_t>(k)];
}
