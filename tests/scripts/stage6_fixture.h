// The stage 3 field set up for stage index 5 (its enemy pool holds the kinds
// 3 and 4 stage 6 asks for) with the stage's 200 StageWork records, and a
// check of what a routine spawns and draws frame by frame.
#pragma once

#include <gtest/gtest.h>

#include "scripts/stage3_fixture.h"

class Stage6Field : public Stage3Field {
 public:
  void SetUp() override {
    Stage3Field::SetUp();
    state->stageIndex = 5;
    work.records.assign(200, Vector3{0.0f, 0.0f, 0.0f});
  }
};
