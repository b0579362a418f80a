// A stretch of a stage played twice through the in-game scene in one
// process: once with its drawing observed (the call log on), once without
// (the call log off, as the replay checker, the benchmarks and the
// whole-stage tests run). The play state is the same after every frame,
// while the world's drawing reaches the backend only in the first run.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/temp_working_dir.h"
#include "platform/kit_call_log.h"
#include "platform/kit_keys.h"
#include "platform/kit_system.h"
#include "platform/null/null_backend.h"
#include "render/world_draw_counter.h"
#include "replay_run.h"
#include "shell/observed_scene.h"

namespace {

constexpr int kFrames = 600;

struct Played {
  std::vector<std::uint64_t> hashes;  // HashPlayState after every frame
  ConfigRecord config{};
};

// Shots run on their own; a bomb now and then, Lock held in stretches and a
// slow drift towards a corner of the box, so the player meets the walls.
void Before(void* context, const SceneView& view) {
  const auto& p = *static_cast<Played*>(context);
  const int frame = view.state->frameIndex + 1;
  int pad = p.config.skipKey;
  if (frame % 200 == 120) pad |= p.config.bombKey;
  if ((frame / 50) % 3 == 1) pad |= p.config.lockKey;
  if ((frame / 25) % 4 != 0) pad |= kPadRight | kPadDown;
  NullBackendInput().padButtons = pad;
}

void After(void* context, const SceneView& view) {
  auto& p = *static_cast<Played*>(context);
  p.hashes.push_back(HashPlayState(*view.state, view.actors, view.sprites));
  ClearKitCallLog();
  if (static_cast<int>(p.hashes.size()) >= kFrames) CloseNullWindow();
}

class UnobservedPlayTest : public ObservedSceneTest {
 protected:
  void SetUp() override {
    ObservedSceneTest::SetUp();
    StartKitOn(WorldDrawCountingBackend());
  }

  static Played Play(bool callLog, WorldDrawCounts& draws) {
    Played p;
    const ObservedStage run = Stage1HardRun();
    p.config = run.config;
    ResetNullBackend();
    ResetWorldDraws();
    EnableKitCallLog(callLog);
    PlayObservedStage(run, SceneObserver{&p, Before, nullptr, After, nullptr});
    EnableKitCallLog(false);
    ClearKitCallLog();
    draws = WorldDraws();
    return p;
  }
};

TEST_F(UnobservedPlayTest, EveryFrameIsTheSameWithAndWithoutTheWorldDrawn) {
  WorldDrawCounts observedDraws;
  WorldDrawCounts unobservedDraws;
  const Played observed = Play(true, observedDraws);
  const Played unobserved = Play(false, unobservedDraws);

  // Observed, every frame draws at least the 12 box edges into its world
  // layer; unobserved, nothing reaches a world layer at all.
  EXPECT_GE(observedDraws.offScreen, 12 * kFrames);
  EXPECT_EQ(0, unobservedDraws.offScreen);
  EXPECT_EQ(observedDraws.backBuffer, unobservedDraws.backBuffer);

  ASSERT_EQ(static_cast<std::size_t>(kFrames), observed.hashes.size());
  ASSERT_EQ(observed.hashes.size(), unobserved.hashes.size());
  for (std::size_t f = 0; f < observed.hashes.size(); ++f) {
    ASSERT_EQ(observed.hashes[f], unobserved.hashes[f]) << "frame " << f + 1;
  }
}

}  // namespace
