// Runs of the whole game (title, menus, a stage) for the end-to-end tests:
// the menu input that leads from the title to a stage practice, the stand-in
// data set written once per process, and what the kit's log says.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/save_records.h"
#include "shell/in_game_scene.h"

// The stage the runs play: the third (index 2), a busy one.
inline constexpr int kPlayedStage = 2;

// A run that has not reached its end by this presented frame is closed.
inline constexpr int kGiveUpFrame = 5000;

// Whether the menu script holds the key (a kit scan code) while the game
// makes frame `frame` (the number of frames presented so far): from the
// title through stage practice, the first level offered, character and shot
// type, down the stage list to stage `stage` (0 to kPlayedStage); in the
// stage, Shot held.
bool MenuScriptHolds(int scanCode, int frame, int stage = kPlayedStage);

// The stand-in set, written once per process: loose files, and archives.
const std::string& LooseSetDirectory();
const std::string& ArchiveSetDirectory();
// An empty directory (no data at all) under the test's scratch folder.
std::string EmptyDirectory(const std::string& name);

// The lines of the kit's log ("Log.txt") in `directory` that report a file
// that was not found or not loaded, or a failed model display.
std::vector<std::string> AssetFailureLines(const std::string& directory);

// What one scripted game run saw.
struct GameRunRecord {
  int stageIndex = -1;           // the stage the scene played (-1: none reached)
  int firstStageFrame = 0;       // frames presented when the stage began
  std::vector<uint64_t> hashes;  // the play state's hash after each frame
};

// Hooks of a run for the backend in use: the frames presented so far, and
// a way to end the run (the window reports closed from the next pump on).
struct GameRunHooks {
  std::function<int()> presentCount;
  std::function<void()> closeWindow;
  // Called after every completed stage frame with its number (1, 2, ...)
  // and the scene's records.
  std::function<void(int frame, const SceneView& view)> afterFrame;
  // Changes the progress written to "Score.dat" before the run (cards seen,
  // for the spell-card list), after the played stage is reached everywhere.
  std::function<void(ScoreBlock& scores)> progress;
};

// Runs the real game (RunGame with the in-game scene) in `directory` with
// the kit backend already selected, after writing a "Score.dat" there in
// which every player has reached the played stage on every level, so stage
// practice offers it. The run ends `stageFrames` frames into the stage.
GameRunRecord RunScriptedGame(const std::string& directory, int stageFrames, const GameRunHooks& hooks);
