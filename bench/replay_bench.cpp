// Headless playback of stage 1: a scripted run of the stage is recorded once
// on the null backend, then played back through the in-game scene as fast
// as it goes. Reports frames per second of playback.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "replay_run.h"

namespace {

void BM_Stage1Playback(benchmark::State& st) {
  const int frames = static_cast<int>(st.range(0));
  char dir[] = "/tmp/qv_replay_bench_XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    st.SkipWithError("no temporary directory");
    return;
  }
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  ScriptedStage script;
  script.frames = frames;
  script.inputSeed = 9;
  ReplayData recorded;
  RecordScriptedStage(script, recorded);
  long long played = 0;
  for (auto _ : st) {
    const std::vector<StageReport> reports = PlayBackReplay(recorded, 0, 0, false);
    played += reports.empty() ? 0 : reports[0].frames;
    benchmark::DoNotOptimize(reports);
  }
  st.counters["frames/s"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
  std::filesystem::current_path(previous);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_Stage1Playback)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
