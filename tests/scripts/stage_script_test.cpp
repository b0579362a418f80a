#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/kit_random.h"
#include "scripts/placeholder_routines.h"
#include "scripts/spell_cards.h"
#include "scripts/stage_routines.h"
#include "shell/base/direction_helpers.h"
#include "shell/base/game_state.h"
#include "shell/base/save_files.h"
#include "shell/base/temp_working_dir.h"

namespace {

TEST(StageScriptHelpers, CycleColourGroup) {
  const int cases[][2] = {{-3, -3}, {7, 4}, {13, 0}, {0, 4}, {1, 1}, {2, 17}, {3, 16},
                          {4, 3},   {5, 15}, {6, 0},  {-7, 4}, {-8, -1}};
  for (const auto& c : cases) EXPECT_EQ(c[1], CycleColourGroup(c[0])) << c[0];
}

TEST(StageScriptHelpers, BossMoveTargetDrawsTwoNumbersInModeOne) {
  SeedRandom(99);
  const std::uint64_t before = RandomDrawCount();
  const Vector3 home = BossMoveTarget(0);
  EXPECT_EQ(before, RandomDrawCount());
  EXPECT_EQ(0.0f, home.x);
  EXPECT_EQ(-130.0f, home.z);
  const RandomSnapshot snapshot = SaveRandomState();
  const Vector3 v = RandomDirection(30.0f);
  RestoreRandomState(snapshot);
  const std::uint64_t start = RandomDrawCount();
  const Vector3 moved = BossMoveTarget(1, Vector3{5.0f, 5.0f, 5.0f});
  EXPECT_EQ(2u, RandomDrawCount() - start);
  EXPECT_EQ(4.0f * v.x, moved.x);
  EXPECT_EQ(4.0f * v.y, moved.y);
  EXPECT_EQ(v.z - 130.0f, moved.z);
}

TEST(StageScriptHelpers, StageWorkSizesAndBounds) {
  const int want[9] = {12, 5, 5, 5, 5, 200, 250, 400, 5};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(want[i], StageWorkSize(i));
  StageWork work;
  work.records.resize(5);
  EXPECT_NE(nullptr, StageWorkRecord(work, 4));
  EXPECT_EQ(nullptr, StageWorkRecord(work, 5));
  EXPECT_EQ(nullptr, StageWorkRecord(work, -1));
}

class RoutineTest : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    GlobalScoreBlock = ScoreBlock{};
    ResetGameState(*state);
    state->playMode = kPlayGame;
    for (Actor& a : actors) a = Actor{};
    work.records.resize(12);
  }
  void Call(StageRoutine routine) { routine(*state, actors.data(), sprites, sounds, work); }

  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  std::vector<Actor> actors = std::vector<Actor>(kActorCount);
  EffectSprite sprites[kEffectSpriteCount]{};
  SoundSet sounds{};
  StageWork work;
};

TEST_F(RoutineTest, SkipToFirstAttackTouchesOnlyMotionAndSlot) {
  state->sectionFrame = 17;
  actors[1].life = 33.0f;
  actors[1].motionCode = 4;
  Call(SkipToFirstAttack);
  EXPECT_EQ(13, actors[1].motionCode);
  EXPECT_EQ(1, actors[1].role);
  EXPECT_EQ(17, state->sectionFrame);
  EXPECT_EQ(33.0f, actors[1].life);
}

TEST_F(RoutineTest, SpellSlotDeclaresItsCardAtClockZeroOnly) {
  state->stageIndex = 3;
  state->playerIndex = 1;
  state->difficulty = 2;
  state->sectionFrame = -1;
  Call(Stage4BossAttack12);
  EXPECT_EQ(0, state->spellBannerTimer);
  state->sectionFrame = 0;
  Call(Stage4BossAttack12);
  EXPECT_EQ(40, state->spellBannerTimer);
  EXPECT_EQ(26, state->currentSpellCard);  // slot 12 of stage 4
  state->spellBannerTimer = 0;
  Call(Stage4BossAttack2);  // a normal attack
  EXPECT_EQ(0, state->spellBannerTimer);
}

TEST_F(RoutineTest, RoadsSwitchAtTheirFrames) {
  state->stageIndex = 6;
  state->midbossAttackLife[1] = 300;
  state->sectionFrame = 2218;
  Call(ExtraRoad1);
  EXPECT_EQ(kSectionFirstRoad, state->section);
  state->sectionFrame = 2219;
  Call(ExtraRoad1);
  EXPECT_EQ(kSectionMidboss, state->section);
  EXPECT_EQ(0, actors[1].role);
  EXPECT_EQ(300.0f, actors[1].life);
  EXPECT_EQ(3, state->lifeBarsLeft);
  EXPECT_EQ(1, state->attackCheckHold);
  EXPECT_EQ(0, state->sectionFrame);
  state->section = kSectionSecondRoad;
  state->sectionFrame = 1870;
  Call(ExtraRoad2);
  EXPECT_EQ(kSectionBoss, state->section);
  EXPECT_EQ(-1, state->lifeBarsLeft);
  EXPECT_EQ(1, state->attackCheckHold);
}

}  // namespace
