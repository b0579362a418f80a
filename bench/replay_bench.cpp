// Headless playback of the game through the in-game scene on the null
// backend, as fast as it goes. A scripted run is recorded once, then played
// back; the counters give microseconds per frame of playback and how many
// times faster than real time that is (the game paces a frame at 34 ms).
// - BM_StagePlayback: the first 3000 frames of stage 1 (index 0), stage 6
//   (5) and Extra (6), whose later sections are the heaviest of the game.
// - BM_WholeStage: stage 1 from its start to its clear, the stage's set-up
//   included; the script's seed is one whose run reaches the clear (the
//   benchmark fails when it does not).
// - BM_HeavyPhase: the spell practice of one of the heaviest cards (Extra's
//   card 53, stage 6's card 50), the frames of the card only.
// - BM_EmptyField: the first frames of stage 1, before its first wave: the
//   fixed cost of a frame with next to nothing on the field.
// The last three run without any data (data:0: nothing loads, the screen
// log lists what failed) and with the stand-in data set (data:1).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <string>

#include "replay_run.h"
#include "scripts/spell_cards.h"
#include "standin_data.h"

namespace {

// The game's frame: 34 ms of pacing.
constexpr double kRealFrameMicros = 34000.0;

// Runs the benchmark's body in a fresh temporary directory (the game writes
// its score and log files there), empty or holding the stand-in data set
// (so models, images and sounds load as with the game's own data).
class TemporaryDirectory {
 public:
  explicit TemporaryDirectory(bool withData = false) {
    char dir[] = "/tmp/qv_replay_bench_XXXXXX";
    if (mkdtemp(dir) == nullptr) return;
    if (withData && !WriteStandInSet(dir, nullptr)) {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
      return;
    }
    path_ = dir;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TemporaryDirectory() {
    if (path_.empty()) return;
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  bool Made() const { return !path_.empty(); }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

void SetFrameCounters(benchmark::State& st, double frames, double micros) {
  const double perFrame = frames > 0 ? micros / frames : 0.0;
  st.counters["frames"] = frames / static_cast<double>(std::max<benchmark::IterationCount>(1, st.iterations()));
  st.counters["us_per_frame"] = perFrame;
  st.counters["x_real_time"] = perFrame > 0 ? kRealFrameMicros / perFrame : 0.0;
}

// Sum of the frame times from frame `first` (0-based) up to `last`.
double MicrosBetween(const StageReport& r, std::size_t first, std::size_t last) {
  last = std::min(last, r.frameMicros.size());
  if (first >= last) return 0.0;
  return std::accumulate(r.frameMicros.begin() + static_cast<std::ptrdiff_t>(first),
                         r.frameMicros.begin() + static_cast<std::ptrdiff_t>(last), 0.0);
}

void BM_StagePlayback(benchmark::State& st) {
  TemporaryDirectory dir;
  if (!dir.Made()) return st.SkipWithError("no temporary directory");
  const int stage = static_cast<int>(st.range(0));
  ScriptedStage script;
  script.stageIndex = stage;
  script.frames = static_cast<int>(st.range(1));
  script.inputSeed = 9;
  ReplayData recorded;
  RecordScriptedStage(script, recorded);
  double frames = 0;
  for (auto _ : st) {
    const std::vector<StageReport> reports = PlayBackReplay(recorded, stage, 0, false);
    frames += reports.empty() ? 0 : reports[0].frames;
    benchmark::DoNotOptimize(reports);
  }
  st.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  st.counters["us_per_frame"] =
      benchmark::Counter(frames * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  st.counters["x_real_time"] = benchmark::Counter(frames * kRealFrameMicros * 1e-6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StagePlayback)->Args({0, 3000})->Args({5, 3000})->Args({6, 3000})->Unit(benchmark::kMillisecond);

// The whole of stage 1 with eight lives. The script with input seed
// kWholeStageSeed plays it to the clear (with seed 5 the player is shot down
// for good at the boss); a run that does not reach the clear is reported as
// an error rather than timed as a shorter stage.
constexpr std::uint32_t kWholeStageSeed = 2;

void BM_WholeStage(benchmark::State& st) {
  TemporaryDirectory dir(st.range(1) != 0);
  if (!dir.Made()) return st.SkipWithError("no temporary directory");
  ScriptedStage script;
  script.stageIndex = static_cast<int>(st.range(0));
  script.frames = 20000;
  script.inputSeed = kWholeStageSeed;
  script.config.lives = 8;
  ReplayData recorded;
  const StageReport live = RecordScriptedStage(script, recorded);
  if (!live.cleared) return st.SkipWithError("the scripted run did not reach the clear");
  st.SetLabel("input seed " + std::to_string(kWholeStageSeed));
  double frames = 0;
  double micros = 0;
  for (auto _ : st) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<StageReport> reports = PlayBackReplay(recorded, script.stageIndex, 0, false);
    micros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    frames += reports.empty() ? 0 : reports[0].frames;
  }
  SetFrameCounters(st, frames, micros);
}
BENCHMARK(BM_WholeStage)
    ->Args({0, 0})
    ->Args({0, 1})
    ->ArgNames({"stage", "data"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

bool FindCardRow(int card, int& row, int& player) {
  for (row = 0; row < 5; ++row) {
    for (player = 0; player < 6; ++player) {
      if (SpellCardExists(card, player, row)) return true;
    }
  }
  return false;
}

// A spell practice of the card, frames 60 on (after the card's opening).
void BM_HeavyPhase(benchmark::State& st) {
  TemporaryDirectory dir(st.range(2) != 0);
  if (!dir.Made()) return st.SkipWithError("no temporary directory");
  const int card = static_cast<int>(st.range(0));
  const int length = static_cast<int>(st.range(1));
  int row = 0;
  int player = 0;
  if (!FindCardRow(card, row, player)) return st.SkipWithError("no such card");
  ScriptedStage script;
  script.stageIndex = SpellCardStage(card);
  script.playMode = SpellPracticePlayMode(card);
  script.difficulty = row;
  script.playerIndex = player;
  script.frames = length;
  script.inputSeed = static_cast<std::uint32_t>(card);
  ReplayData recorded;
  RecordScriptedStage(script, recorded);
  double frames = 0;
  double micros = 0;
  for (auto _ : st) {
    const std::vector<StageReport> reports = PlayBackReplay(recorded, -1, length, false, true);
    if (reports.empty()) continue;
    const StageReport& r = reports[0];
    frames += static_cast<double>(r.frameMicros.size() > 60 ? r.frameMicros.size() - 60 : 0);
    micros += MicrosBetween(r, 60, r.frameMicros.size());
  }
  SetFrameCounters(st, frames, micros);
}
BENCHMARK(BM_HeavyPhase)
    ->Args({53, 1800, 0})
    ->Args({50, 1800, 0})
    ->Args({53, 1800, 1})
    ->Args({50, 1800, 1})
    ->ArgNames({"card", "frames", "data"})
    ->Unit(benchmark::kMillisecond);

// Stage 1's frames 10 to 70: the stage is set up, its first wave comes at
// frame 80 of the road; the player moves and shoots.
void BM_EmptyField(benchmark::State& st) {
  TemporaryDirectory dir(st.range(0) != 0);
  if (!dir.Made()) return st.SkipWithError("no temporary directory");
  ScriptedStage script;
  script.stageIndex = 0;
  script.frames = 70;
  script.inputSeed = 9;
  ReplayData recorded;
  RecordScriptedStage(script, recorded);
  double frames = 0;
  double micros = 0;
  for (auto _ : st) {
    const std::vector<StageReport> reports = PlayBackReplay(recorded, 0, 70, false, true);
    if (reports.empty()) continue;
    frames += 60;
    micros += MicrosBetween(reports[0], 10, 70);
  }
  SetFrameCounters(st, frames, micros);
}
BENCHMARK(BM_EmptyField)->Arg(0)->Arg(1)->ArgName("data")->Unit(benchmark::kMillisecond);

}  // namespace
