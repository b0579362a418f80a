// The stage 3 calling field set up for stage index 1: the enemy pool of the
// stage's loader (kinds 3 to 7 in their slot runs, nothing beyond slot 177)
// and a frame-by-frame check of what a routine spawns and draws.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

#include "scripts/stage3_fixture.h"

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
    for (int i = 0; i < kActorCount; ++i) actors[static_cast<std::size_t>(i)].kind = Stage2PoolKind(i);
  }

  // What one frame should leave: live bullets per group, live sparks in the
  // player's group 10, and random draws.
  struct Frame {
    std::array<int, kGroupCount> bullets{};
    int sparks = 0;
    std::uint64_t draws = 0;
  };

  // Calls the routine at every t of [from, to) on empty groups and compares
  // each frame with what `expect` works out for it.
  void CheckFrames(StageRoutine routine, int from, int to, const std::function<Frame(int t)>& expect) {
    for (int t = from; t < to; ++t) {
      ClearBullets();
      const Frame want = expect(t);
      const std::uint64_t draws = CallAt(routine, t);
      EXPECT_EQ(want.draws, draws) << "d " << state->difficulty << " t " << t;
      EXPECT_EQ(want.sparks, LiveSparks()) << "d " << state->difficulty << " t " << t;
      for (int g = 0; g < kGroupCount; ++g) {
        EXPECT_EQ(want.bullets[static_cast<std::size_t>(g)], LiveBullets(g))
            << "d " << state->difficulty << " t " << t << " group " << g;
      }
    }
  }
};
