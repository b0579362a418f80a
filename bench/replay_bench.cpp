// Headless playback of whole stages: a scripted run of the stage is recorded
// once on the null backend, then played back through the in-game scene as
// fast as it goes. Reports frames per second and microseconds per frame of
// playback; stage 1 (index 0), stage 6 (index 5) and Extra (index 6), whose
// later sections are the heaviest of the game.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "replay_run.h"

namespace {

void BM_StagePlayback(benchmark::State& st) {
  const int stage = static_cast<int>(st.range(0));
  const int frames = static_cast<int>(st.range(1));
  char dir[] = "/tmp/qv_replay_bench_XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    st.SkipWithError("no temporary directory");
    return;
  }
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  ScriptedStage script;
  script.stageIndex = stage;
  script.frames = frames;
  script.inputSeed = 9;
  ReplayData recorded;
  RecordScriptedStage(script, recorded);
  long long played = 0;
  for (auto _ : st) {
    const std::vector<StageReport> reports = PlayBackReplay(recorded, stage, 0, false);
    played += reports.empty() ? 0 : reports[0].frames;
    benchmark::DoNotOptimize(reports);
  }
  st.counters["frames/s"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
  st.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(played) * 1e-6,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  std::filesystem::current_path(previous);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_StagePlayback)->Args({0, 3000})->Args({5, 3000})->Args({6, 3000})->Unit(benchmark::kMillisecond);

}  // namespace
