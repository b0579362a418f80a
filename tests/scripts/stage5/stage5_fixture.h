// The stage 3 calling field set up for stage index 4: the enemy pool of the
// stage's loader (kinds 3, 4 and 5 in slots 2 to 93, nothing beyond) and a
// boss with the player's effect group ready for the flashes.
#pragma once

#include "scripts/stage3/stage3_fixture.h"

// Slot runs of the enemy kinds: 2-41 kind 3, 42-81 kind 4, 82-93 kind 5, the
// rest -1 (the end of the spawnable slots).
inline int16_t Stage5PoolKind(int slot) {
  if (slot < 2) return 0;
  if (slot <= 41) return 3;
  if (slot <= 81) return 4;
  if (slot <= 93) return 5;
  return -1;
}

class Stage5Field : public Stage3Field {
 public:
  void SetUp() override {
    Stage3Field::SetUp();
    state->stageIndex = 4;
    for (int i = 0; i < kActorCount; ++i) actors[static_cast<std::size_t>(i)].kind = Stage5PoolKind(i);
  }

  // Calls the routine for t = first .. last, clearing the bullets before
  // each call; `check` sees t and the call's draws.
  template <typename Check>
  void EachFrame(StageRoutine routine, int first, int last, Check check) {
    for (int t = first; t <= last; ++t) {
      ClearBullets();
      const std::uint64_t draws = CallAt(routine, t);
      check(t, draws);
    }
  }
};
