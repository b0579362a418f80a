// The stage 3 field set up for stage index 5 (its enemy pool holds the kinds
// 3 and 4 stage 6 asks for) with the stage's 200 StageWork records, and a
// check of what a routine spawns and draws frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

#include "scripts/stage3_fixture.h"

class Stage6Field : public Stage3Field {
 public:
  void SetUp() override {
    Stage3Field::SetUp();
    state->stageIndex = 5;
    work.records.assign(200, Vector3{0.0f, 0.0f, 0.0f});
  }

  // What one frame should leave: live bullets per group and random draws.
  struct Frame {
    std::array<int, kGroupCount> bullets{};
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
      for (int g = 0; g < kGroupCount; ++g) {
        EXPECT_EQ(want.bullets[static_cast<std::size_t>(g)], LiveBullets(g))
            << "d " << state->difficulty << " t " << t << " group " << g;
      }
    }
  }
};
