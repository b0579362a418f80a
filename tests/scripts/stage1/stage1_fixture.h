// The stage 3 calling field set up for stage index 0: the enemy pool of the
// stage's loader (kind 3 in slots 2 to 36, kind 4 in 37 to 199), the stage's
// twelve StageWork records, and a check of what a routine spawns and draws
// frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

#include "scripts/stage3/stage3_fixture.h"

inline int16_t Stage1PoolKind(int slot) {
  if (slot < 2) return 0;
  return slot <= 36 ? 3 : 4;
}

class Stage1Field : public Stage3Field {
 public:
  void SetUp() override {
    Stage3Field::SetUp();
    state->stageIndex = 0;
    for (int i = 0; i < kActorCount; ++i) actors[static_cast<std::size_t>(i)].kind = Stage1PoolKind(i);
    work.records.assign(12, Vector3{0.0f, 0.0f, 0.0f});
  }

  // Adds a volley of `bullets` to a frame's expectation: the bullets to their
  // group and one speed draw per bullet when it came from a sphere spawner.
  static void Add(Frame& f, int group, int bullets, bool sphere) {
    f.bullets[static_cast<std::size_t>(group)] += bullets;
    if (sphere) f.draws += static_cast<std::uint64_t>(bullets);
  }
};
