// A stage played through the real in-game scene on the headless kit, as a
// game started from the title plays it (three lives and three bombs), with
// an observer watching every frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/game_state.h"
#include "core/save_records.h"
#include "core/temp_working_dir.h"
#include "objects/play_records.h"
#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_system.h"
#include "platform/null/null_backend.h"
#include "shell/bullet_pool_sizes.h"
#include "shell/in_game_scene.h"

struct ObservedStage {
  int stage = 0;
  int difficulty = 1;
  int player = 0;
  int seed = 1;
  int modelQuality = 0;
  ConfigRecord config{};
};

inline void PlayObservedStage(const ObservedStage& run, const SceneObserver& observer) {
  auto state = std::make_unique<GameState>();
  ResetGameState(*state);
  std::int32_t pools[kGroupCount];
  ResetBulletPoolSizes(pools);
  SetBulletPoolSizes(run.stage, pools);
  ReplayHeader header{};
  header.stageRecords[run.stage].lives = 3;
  header.stageRecords[run.stage].bombs = 3;
  auto buffer = std::make_unique<ReplayInputBuffer>();
  ConfigRecord live = run.config;
  ReplayList list{};
  state->playMode = kPlayGame;
  state->stageIndex = run.stage;
  state->difficulty = run.difficulty;
  state->playerIndex = run.player;
  state->modelQuality = run.modelQuality;
  state->stageSeed = run.seed;
  state->startLives = 3;
  state->bombs = 3;
  SetSceneObserver(&observer);
  InGameScene(header, *buffer, run.config, live, *state, list, pools, run.stage, 0);
  SetSceneObserver(nullptr);
}

// Stage 1 on the hard difficulty with player 1 and seed 4242, the player
// never taken out (so no continue prompt).
inline ObservedStage Stage1HardRun() {
  ObservedStage run;
  run.stage = 0;
  run.difficulty = 2;
  run.player = 1;
  run.seed = 4242;
  run.config.cheat = 1;
  return run;
}

// Scenes played on a kit started afresh on a headless backend; the
// observer, the call log and the null backend are put back afterwards.
class ObservedSceneTest : public TempWorkingDirTest {
 protected:
  static void StartKitOn(const KitBackend& backend) {
    if (IsKitStarted()) StopKit();
    ASSERT_TRUE(SelectKitBackend(backend));
    ResetNullBackend();
    ASSERT_EQ(0, StartKit());
  }
  void TearDown() override {
    SetSceneObserver(nullptr);
    EnableKitCallLog(false);
    ClearKitCallLog();
    StopKit();
    SelectKitBackend(NullBackend());
    ResetNullBackend();
    TempWorkingDirTest::TearDown();
  }
};
