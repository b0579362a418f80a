// The stage 3 calling field set up for stage index 1: the enemy pool of the
// stage's loader (kinds 3 to 7 in their slot runs, nothing beyond slot 177)
// and the frame-by-frame check counting the player's sparks too.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "scripts/stage3/stage3_fixture.h"

// Slot runs of the enemy kinds: 2-35 kind 3, 36-57 kind 4, 58-117 kind 5,
// 118-152 kind 6, 153-177 kind 7, the rest -1 (the end of the spawnable
// slots).
inline int16_t Stage2PoolKind(int slot) {
  if (slot < 2) return 0;
  if (slot <= 35) return 3;
  if (slot <= 57) return 4;
  if (slot <= 117) return 5;
  if (slot <= 152) return 6;
  if (slot <= 177) return 7;
  return -1;
}

class Stage2Field : public Stage3Field {
 public:
  void SetUp() override {
    Stage3Field::SetUp();
    state->stageIndex = 1;
    checkSparks = true;
    for (int i = 0; i < kActorCount; ++i) actors[static_cast<std::size_t>(i)].kind = Stage2PoolKind(i);
  }
};
