// The player's control pass on a busy frame: every boss group full of live
// bullets (the box test visits each of them), forty enemies steering toward
// their targets and pushing on the player.
#include <benchmark/benchmark.h>

#include "objects/play_stage.h"

namespace {

constexpr int kBulletsPerGroup = 500;

void FillArena(PlayStage& stage) {
  for (int g = 0; g < kGroupCount; ++g) {
    AllocateBulletArray(*stage.table, kBossBulletArrayFirst + g, kBulletsPerGroup);
    stage.poolSizes[g] = kBulletsPerGroup;
  }
  PlayerSetup(*stage.state, stage.a(), *stage.table, stage.poolSizes);
  stage.Restart();
  for (int g = 0; g < kGroupCount; ++g) {
    for (int i = 0; i < kBulletsPerGroup; ++i) {
      Bullet& b = stage.actors[1].groupBullets[g][i];
      b.age = 1.0f;
      b.lifeLimit = kUnlimitedLife;
      b.position = Vector3{static_cast<float>(i % 200) - 100.0f, static_cast<float>(g) * 5.0f - 100.0f, 0.0f};
    }
  }
  for (int slot = 2; slot < 42; ++slot) {
    Actor& e = stage.PlaceEnemy(slot, Vector3{static_cast<float>(slot) * 5.0f - 100.0f, 0.0f, 100.0f});
    e.moveTarget = Vector3{0.0f, 50.0f, -100.0f};
  }
}

void BM_PlayerControlBusyFrame(benchmark::State& bench) {
  PlayStage stage;
  FillArena(stage);
  int frame = 0;
  for (auto _ : bench) {
    stage.Control((frame++ & 16) ? 0x0C : 0x82);
    benchmark::DoNotOptimize(stage.actors[0].force);
  }
  bench.SetItemsProcessed(bench.iterations() * kGroupCount * kBulletsPerGroup);
}
BENCHMARK(BM_PlayerControlBusyFrame);

void BM_CameraController(benchmark::State& bench) {
  PlayStage stage;
  FillArena(stage);
  for (auto _ : bench) {
    CameraController(*stage.state, stage.camera, stage.config, stage.liveConfig, stage.a());
    benchmark::DoNotOptimize(stage.camera.eye);
  }
}
BENCHMARK(BM_CameraController);

}  // namespace
