// Headless runs of the real game code on the null backend, for the replay
// checker (qv-replay), the tests and the benchmarks: the playback of a
// replay through the in-game scene, checked frame by frame by the play-state
// hash (objects/play_state_hash.h), and a scripted live recording that saves
// its replay as the save dialog would.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/game_state.h"
#include "core/save_records.h"
#include "objects/play_records.h"
#include "objects/play_state_hash.h"

// Starts the kit on the null backend (once per process); answers false when
// it cannot.
bool StartHeadlessKit();

// The per-frame record of a run.
struct StageReport {
  int stageIndex = -1;
  int frames = 0;  // frames completed in the last attempt
  int score = 0;
  int attempts = 0;
  std::uint64_t hash = 0;
  std::vector<std::uint64_t> frameHashes;  // one per completed frame (every attempt, in order)
  std::vector<int> frameAttempts;          // the attempt of each entry of frameHashes
  std::vector<float> frameMicros;          // wall time of each completed frame, when asked for
  // A modal wait (a prompt, the tally, the save dialog) that the scripted
  // answers did not end within kModalPumpLimit message pumps: the window was
  // closed to end the run, and the run's result is not to be trusted.
  bool modalTimedOut = false;
  bool replaySaved = false;  // recording with a slot: the replay file was written
  bool cleared = false;      // the last attempt ended with the stage cleared
};

// The message pumps a modal wait may take before the run is ended.
inline constexpr int kModalPumpLimit = 20000;

// A replay in memory: the header and the input log. A spell practice keeps
// its card here: the game saves no spell practice and its header has no
// place for the card, so only a recording of this tool carries one.
struct ReplayData {
  ReplayHeader header{};
  std::unique_ptr<ReplayInputBuffer> buffer = std::make_unique<ReplayInputBuffer>();
  int spellCard = -1;  // the card of a recorded spell practice, else -1
};

// Reads a replay file by path with the game's own loader (LoadReplayFile):
// a short log is completed with zero words, an unplayable header or a path
// that is not a regular file is refused, and stages that begin at or run
// past the end of the log read as not played.
bool ReadReplayFile(const char* path, ReplayData& replay);

// Plays a replay from stage `firstStage` (-1: the first played stage, that
// is with an end score above 0; nothing when there is none, when
// `firstStage` is past stage 8 or when its first input index lies outside
// the log) on,
// stage by stage while the records say the stage was played, each for the
// number of frames the recording ran (from the next stage's first input
// index) or `frameLimit` frames when that is smaller (0: no limit); a stage
// cut short that way carries the recorded end score into the next recorded
// stage. Every frame's hash is kept when `keepFrameHashes`; `hash` makes
// them and each stage's final hash.
// A spell practice (`spellCard` 0 or more) plays its one stage again as the
// same spell practice: the play mode names the card, so the game cannot
// read the log as a playback; the logged words are given to the live input
// frame by frame instead (the pause key taken out, as a playback does), with
// the recorded settings as both the stage's and the live settings.
std::vector<StageReport> PlayBackReplay(ReplayData& replay, int firstStage, int frameLimit, bool keepFrameHashes,
                                        bool keepFrameTimes = false, PlayStateHash hash = HashPlayState);

// A live stage driven by a seeded input script: a random walk of the
// movement keys with Shot held, some Lock, aiming and Bomb presses, each a
// function of the frame number (so a retried attempt gets the same input,
// unless the first attempt is given a script of its own); optionally the
// pause menu's retry at one frame of the first attempt.
// Every prompt gets a scripted answer: the continue prompt is declined, the
// clear tally is confirmed and the save dialog answered "no" (the recorder
// saves the replay itself).
struct ScriptedStage {
  int stageIndex = 0;
  int playerIndex = 0;
  int difficulty = 1;
  int playMode = kPlayGame;
  int seed = 12345;
  int frames = 300;                         // frames of the last attempt before the window closes
  std::uint32_t inputSeed = 1;              // seed of the script's own generator
  std::uint32_t firstAttemptInputSeed = 0;  // another seed for attempt 0 of a retried run (0: inputSeed)
  int retryAtFrame = -1;                    // frame of attempt 0 at which the pause menu retries
  int lastLifeLostAtFrame = -1;             // frame at which the player is shot down with no life left
  ConfigRecord config{};
  // The GameState an earlier run in this process left, to play on as the
  // title shell does with its one record; nullptr: a freshly cleared one.
  GameState* carriedState = nullptr;
};

// Plays the stage live and fills `replay` as the save dialog would save it
// (the name, the stage's settings copy); when `slot` is 0-11 the replay
// file is written too (replaySaved says whether it was). `hash` makes the
// frame hashes and the final one.
StageReport RecordScriptedStage(const ScriptedStage& script, ReplayData& replay, int slot = -1,
                                PlayStateHash hash = HashPlayState);
