// qv-replay: plays a replay file through the game code on the null backend
// as fast as it can and prints, per stage, the frames played, the final
// score and a hash of the play state.
//
//   qv-replay [--stage N] [--frames N] [--every N] [--bench] FILE
//   qv-replay --record SLOT [--stage N] [--frames N] [--seed N] [--player N]
//
// --stage   the stage index to start from (default: the first stage whose
//           end score is above 0)
// --frames  at most this many frames per stage
// --every   also print the hash every N frames
// --bench   print the frames per second of the playback
// --record  play a stage live from the scripted input (a seeded random walk
//           with Shot held) and save it as "Replay/rep<SLOT>.dat"
// --seed    the script's seed (default 1)
// --player  the player and shot type 0-5 of the recording (default 0)
//
// Every prompt of a run gets a scripted answer and every modal wait is
// bounded; the exit status is non-zero when a wait ran out, when nothing was
// played, or when a recorded replay could not be saved.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "replay_run.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: qv-replay [--stage N] [--frames N] [--every N] [--bench] FILE\n"
               "       qv-replay --record SLOT [--stage N] [--frames N] [--seed N] [--player N]\n");
  return 2;
}

bool ParseInt(const char* text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 0 || v > 1000000000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int stage = -1;
  int frames = 0;
  int every = 0;
  int record = -1;
  int seed = 1;
  int player = 0;
  bool bench = false;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--bench") == 0) {
      bench = true;
    } else if (i + 1 < argc && (std::strcmp(a, "--stage") == 0 || std::strcmp(a, "--frames") == 0 ||
                                std::strcmp(a, "--every") == 0 || std::strcmp(a, "--record") == 0 ||
                                std::strcmp(a, "--seed") == 0 || std::strcmp(a, "--player") == 0)) {
      int& target = std::strcmp(a, "--stage") == 0    ? stage
                    : std::strcmp(a, "--frames") == 0 ? frames
                    : std::strcmp(a, "--every") == 0  ? every
                    : std::strcmp(a, "--record") == 0 ? record
                    : std::strcmp(a, "--player") == 0 ? player
                                                      : seed;
      if (!ParseInt(argv[++i], target)) return Usage();
    } else if (a[0] != '-' && path == nullptr) {
      path = a;
    } else {
      return Usage();
    }
  }
  if (record >= 0) {
    // The tutorial records no input words, so it has no replay to save.
    if (path != nullptr || record >= 12 || stage >= 8 || player < 0 || player > 5) return Usage();
    ScriptedStage script;
    script.stageIndex = stage < 0 ? 0 : stage;
    script.frames = frames > 0 ? frames : 600;
    script.inputSeed = static_cast<std::uint32_t>(seed);
    script.playerIndex = player;
    ReplayData replay;
    const StageReport r = RecordScriptedStage(script, replay, record);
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
  if (path == nullptr) return Usage();
  ReplayData replay;
  if (!ReadReplayFile(path, replay)) {
    std::fprintf(stderr, "qv-replay: %s is not a playable replay\n", path);
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::vector<StageReport> reports = PlayBackReplay(replay, stage, frames, every > 0);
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
    std::fprintf(stderr, "qv-replay: a prompt was still waiting after %d message pumps; run ended\n",
                 kModalPumpLimit);
    return 1;
  }
  if (bench) {
    std::printf("frames %lld seconds %.3f fps %.0f (x%.0f real time at 34 ms per frame)\n", total, seconds,
                seconds > 0 ? total / seconds : 0.0, seconds > 0 ? total * 0.034 / seconds : 0.0);
  }
  return 0;
}
