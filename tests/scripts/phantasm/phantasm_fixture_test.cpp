// The Phantasm field against the stage as its loader really sets it up: the
// same enemy pool, the same StageWork size, and stand-in scenery whose
// visibility and opacity the decor calls set and read back.
#include "scripts/phantasm/phantasm_fixture.h"

#include <gtest/gtest.h>

#include "objects/model_visibility.h"
#include "stage/stage_fixture.h"

namespace {

TEST_F(PhantasmField, PoolAndStageWorkMatchTheLoadedStage) {
  StageRun run(7, 0, 4);
  for (int i = 0; i < kActorCount; ++i) {
    EXPECT_EQ(run.actors()[i].kind, actors[static_cast<std::size_t>(i)].kind) << "slot " << i;
  }
  EXPECT_EQ(run.work.records.size(), work.records.size());
  EXPECT_EQ(400u, work.records.size());
}

TEST_F(PhantasmField, StandInSceneryIsShownAndFollowsTheDecorCalls) {
  LoadStandInScenery();
  EXPECT_TRUE(IsModelShown(state->arenaModel));
  for (int i = 0; i < kDecorModelCount; ++i) {
    EXPECT_TRUE(DecorModelShown(*state, i)) << "decor " << i;
    EXPECT_FLOAT_EQ(1.0f, DecorOpacity(*state, i)) << "decor " << i;
  }
  ShowDecorModel(*state, kNightDomeDecor, 0);
  SetDecorOpacity(*state, kNightDomeDecor, 0.25f);
  EXPECT_FALSE(DecorModelShown(*state, kNightDomeDecor));
  EXPECT_FLOAT_EQ(0.25f, DecorOpacity(*state, kNightDomeDecor));
  EXPECT_TRUE(DecorModelShown(*state, kNightDomeDecor - 1));  // its neighbours untouched
  EXPECT_TRUE(DecorModelShown(*state, kNightDomeDecor + 1));
}

}  // namespace
