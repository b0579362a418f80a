// qv-replay: plays a replay file through the game code on the null backend
// as fast as it can and prints, per stage, the frames played, the final
// score and a hash of the play state; or records a scripted stage as a
// replay. The usage below says how (also printed by --help).
//
// Every prompt of a run gets a scripted answer and every modal wait is
// bounded; the exit status is non-zero when a wait ran out, when nothing was
// played, when a recorded replay could not be saved or when the output could
// not be written (2 for bad use).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "replay_run.h"
#include "tools/tool_args.h"

namespace {

constexpr const char* kTool = "qv-replay";
constexpr const char* kUsage =
    "usage: qv-replay [--stage 0..8] [--frames N] [--every N] [--bench] [--full-hash] FILE\n"
    "       qv-replay --record 0..11 [--stage 0..7] [--frames N] [--seed N] [--player 0..5] [--full-hash]\n"
    "  --stage   the stage index to start from (default: the first stage whose\n"
    "            end score is above 0)\n"
    "  --frames  at most this many frames per stage\n"
    "  --every   also print the hash every N frames\n"
    "  --bench   print the frames per second of the playback\n"
    "  --record  play a stage live from the scripted input (a seeded random walk\n"
    "            with Shot held) and save it as Replay/rep<SLOT>.dat\n"
    "  --seed    the script's seed (default 1)\n"
    "  --player  the player and shot type of the recording (default 0)\n"
    "  --full-hash  hash every record field by field, free ones too, as earlier\n"
    "            builds did, so that their output compares (slower)\n";

constexpr ToolOption kOptions[] = {
    {"--stage", true},  {"--frames", true}, {"--every", true},  {"--bench", false},
    {"--record", true}, {"--seed", true},   {"--player", true}, {"--full-hash", false},
};

struct IntOption {
  const char* name;
  int* target;
  long low, high;
};

int Run(int argc, char** argv) {
  const ToolArguments args = ParseToolArguments(argc, argv, kOptions);
  if (const int answer = AnswerHelpOrBadUse(args, kTool, kUsage); answer >= 0) return answer;
  int stage = -1;
  int frames = 0;
  int every = 0;
  int record = -1;
  int seed = 1;
  int player = 0;
  bool bench = false;
  PlayStateHash hash = HashPlayState;
  // Every number is checked against its range here, before any file is read.
  const IntOption ints[] = {
      {"--stage", &stage, 0, kReplayStageCount - 1},
      {"--frames", &frames, 0, 1000000000},
      {"--every", &every, 0, 1000000000},
      {"--record", &record, 0, 11},
      {"--seed", &seed, 0, 1000000000},
      {"--player", &player, 0, 5},
  };
  for (const ToolArguments::Given& given : args.options) {
    if (given.name == "--bench") {
      bench = true;
      continue;
    }
    if (given.name == "--full-hash") {
      hash = HashPlayStateEveryRecord;
      continue;
    }
    for (const IntOption& option : ints) {
      if (given.name != option.name) continue;
      if (!ParseIntInRange(given.value, option.low, option.high, *option.target)) {
        return BadUse(kTool,
                      given.name + " " + given.value + " is not a number in " + std::to_string(option.low) + ".." +
                          std::to_string(option.high),
                      kUsage);
      }
    }
  }
  if (args.positional.size() > 1) return BadUse(kTool, "one replay file at most", kUsage);
  const char* path = args.positional.empty() ? nullptr : args.positional[0].c_str();
  if (record >= 0) {
    if (path != nullptr) return BadUse(kTool, "--record takes no replay file", kUsage);
    // The tutorial records no input words, so it has no replay to save.
    if (stage >= 8) return BadUse(kTool, "--record cannot record the tutorial (stage 8)", kUsage);
    ScriptedStage script;
    script.stageIndex = stage < 0 ? 0 : stage;
    script.frames = frames > 0 ? frames : 600;
    script.inputSeed = static_cast<std::uint32_t>(seed);
    script.playerIndex = player;
    ReplayData replay;
    const StageReport r = RecordScriptedStage(script, replay, record, hash);
    if (r.modalTimedOut) {
      std::fprintf(stderr, "qv-replay: a prompt was still waiting after %d message pumps; run ended\n",
                   kModalPumpLimit);
      return 1;
    }
    std::printf("recorded stage %d frames %d score %d hash %016llx\n", r.stageIndex, r.frames, r.score,
                static_cast<unsigned long long>(r.hash));
    if (!r.replaySaved) {
      std::fprintf(stderr, "qv-replay: the replay could not be saved as Replay/rep%d.dat\n", record);
      return 1;
    }
    return r.frames > 0 ? 0 : 1;
  }
  if (path == nullptr) return BadUse(kTool, "no replay file given", kUsage);
  ReplayData replay;
  if (!ReadReplayFile(path, replay)) {
    std::fprintf(stderr, "qv-replay: %s is not a playable replay (or not a regular file)\n", path);
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::vector<StageReport> reports = PlayBackReplay(replay, stage, frames, every > 0, false, hash);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (reports.empty()) {
    std::fprintf(stderr, "qv-replay: nothing was played (no stage with an end score above 0; try --stage)\n");
    return 1;
  }
  long long total = 0;
  bool timedOut = false;
  for (const StageReport& r : reports) {
    timedOut = timedOut || r.modalTimedOut;
    std::printf("stage %d frames %d score %d hash %016llx\n", r.stageIndex, r.frames, r.score,
                static_cast<unsigned long long>(r.hash));
    if (every > 0) {
      for (std::size_t k = static_cast<std::size_t>(every) - 1; k < r.frameHashes.size(); k += every) {
        std::printf("  frame %zu hash %016llx\n", k + 1, static_cast<unsigned long long>(r.frameHashes[k]));
      }
    }
    total += r.frames;
  }
  if (timedOut) {
    std::fprintf(stderr, "qv-replay: a prompt was still waiting after %d message pumps; run ended\n", kModalPumpLimit);
    return 1;
  }
  if (bench) {
    std::printf("frames %lld seconds %.3f fps %.0f (x%.0f real time at 34 ms per frame)\n", total, seconds,
                seconds > 0 ? total / seconds : 0.0, seconds > 0 ? total * 0.034 / seconds : 0.0);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return RunTool(kTool, Run, argc, argv); }
