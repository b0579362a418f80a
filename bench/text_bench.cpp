// The play screen's texts drawn through the null backend: the panel of one
// stage frame (level, score, counters, frames per second, the view texts)
// with the score changing every frame as in play; the replay's camera
// caption and key help (Japanese, unchanged from frame to frame); and the
// measuring of a spell-card name as the banner does.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/cp932_text.h"
#include "core/game_state.h"
#include "core/save_records.h"
#include "objects/camera_record.h"
#include "objects/play_records.h"
#include "platform/kit_backend.h"
#include "platform/kit_font.h"
#include "platform/kit_system.h"
#include "platform/null/null_backend.h"
#include "render/hud.h"

namespace {

// The kit on the null backend with the play screen's two fonts, as the
// stage set-up makes them.
struct HudScene {
  HudScene() {
    ResetNullBackend();
    SelectKitBackend(NullBackend());
    StartKit();
    ResetGameState(*state);
    state->popFont20 = MakeFont(QV_CP932("HG創英角ﾎﾟｯﾌﾟ体"), 20, 3, 3);
    state->font14 = MakeFont(nullptr, 14, 6, 3);
    state->difficulty = 1;
    state->playMode = -1;
    state->section = 1;
    state->bombs = 3;
    state->power = 128;
    state->graze = 250;
    state->pointItems = 40;
    actors[0].life = 3.0f;
  }
  ~HudScene() {
    ResetFonts();
    StopKit();
    ResetNullBackend();
  }
  bool Ready() const { return state->popFont20 > 0 && state->font14 > 0; }

  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  std::unique_ptr<Actor[]> actors = std::make_unique<Actor[]>(kActorCount);
  ConfigRecord live{};
  CameraRecord camera{};
};

void BM_HudPanelFrame(benchmark::State& st) {
  HudScene scene;
  if (!scene.Ready()) {
    st.SkipWithError("no font");
    return;
  }
  for (auto _ : st) {
    scene.state->score += 1370;
    DrawResultsAndPanel(*scene.state, scene.actors.get());
    DrawViewTexts(scene.live);
  }
  st.counters["quads"] = static_cast<double>(NullQuadCount()) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_HudPanelFrame)->Unit(benchmark::kMicrosecond);

void BM_ReplayKeyHelpFrame(benchmark::State& st) {
  HudScene scene;
  if (!scene.Ready()) {
    st.SkipWithError("no font");
    return;
  }
  scene.state->playMode = 3;
  scene.live.replaySubtitles = 1;
  scene.live.replayHelp = 1;
  scene.camera.cameraTarget = -1;
  for (auto _ : st) DrawReplayCaptions(*scene.state, scene.live, scene.camera);
}
BENCHMARK(BM_ReplayKeyHelpFrame)->Unit(benchmark::kMicrosecond);

void BM_MeasureSpellName(benchmark::State& st) {
  HudScene scene;
  const char* name = QV_CP932("霊符「夢想封印　集」");
  for (auto _ : st) benchmark::DoNotOptimize(TextWidth(name, 80));
}
BENCHMARK(BM_MeasureSpellName)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
