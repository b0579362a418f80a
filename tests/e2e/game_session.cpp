#include "e2e/game_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/save_files.h"
#include "platform/kit_keys.h"
#include "platform/kit_random.h"
#include "platform/kit_system.h"
#include "replay_run.h"
#include "shell/in_game_scene.h"
#include "shell/title_loop.h"
#include "standin_data.h"

namespace fs = std::filesystem;

namespace {

// The menu presses: the key and the frame at which it goes down; each is
// held for a few frames. The gaps leave room for the title's logo, the
// fades and the menus' input delays.
struct Press {
  int key;
  int frame;
};
constexpr int kHeldFrames = 4;
constexpr Press kMenuPresses[] = {
    {kKeyZ, 200},     // the title's logo in place: the menu
    {kKeyDown, 260},  // Start -> Practice Start (Extra Start is locked)
    {kKeyZ, 320},     // the practice level list
    {kKeyZ, 420},     // the first level offered
    {kKeyZ, 500},     // the first character
    {kKeyZ, 580},     // its first shot type
    {kKeyZ, 720},     // play the stage under the cursor
};
// In the stage list, one press down per stage past the first.
constexpr int kStageListDowns[kPlayedStage] = {660, 690};
constexpr int kStageFrames = 760;

// The process's own scratch folder (test processes may run side by side),
// removed when the process ends.
struct ScratchFolder {
  fs::path path;
  ScratchFolder() : path(fs::current_path() / ("e2e_scratch_" + std::to_string(getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& ScratchRoot() {
  static const ScratchFolder folder;
  return folder.path;
}

struct RunState {
  GameRunRecord* record;
  const GameRunHooks* hooks;
  int stageFrames;
  int frames;
};

void BeforeFrame(void* context, const SceneView& view) {
  auto& run = *static_cast<RunState*>(context);
  if (run.record->stageIndex < 0) {
    run.record->stageIndex = view.state->stageIndex;
    run.record->firstStageFrame = run.hooks->presentCount();
  }
}

void AfterFrame(void* context, const SceneView& view) {
  auto& run = *static_cast<RunState*>(context);
  run.record->hashes.push_back(HashPlayState(*view.state, view.actors, view.sprites));
  run.frames += 1;
  if (run.hooks->afterFrame) run.hooks->afterFrame(run.frames, view);
  if (run.frames == run.stageFrames) run.hooks->closeWindow();
}

}  // namespace

bool MenuScriptHolds(int scanCode, int frame, int stage) {
  if (frame >= kStageFrames) return scanCode == kKeyZ;
  const auto held = [frame](int from) { return frame >= from && frame < from + kHeldFrames; };
  for (const Press& p : kMenuPresses) {
    if (p.key == scanCode && held(p.frame)) return true;
  }
  for (int k = 0; k < stage && k < kPlayedStage; ++k) {
    if (scanCode == kKeyDown && held(kStageListDowns[k])) return true;
  }
  return false;
}

const std::string& LooseSetDirectory() {
  static const std::string dir = [] {
    const fs::path p = ScratchRoot() / "loose";
    std::string error;
    EXPECT_TRUE(WriteStandInSet(p.string(), &error)) << error;
    return p.string();
  }();
  return dir;
}

const std::string& ArchiveSetDirectory() {
  static const std::string dir = [] {
    const fs::path p = ScratchRoot() / "archive";
    std::string error;
    EXPECT_TRUE(
        WriteStandInArchives(p.string(), (ScratchRoot() / "archive_loose").string(), kStandInArchiveKey, &error))
        << error;
    return p.string();
  }();
  return dir;
}

std::string EmptyDirectory(const std::string& name) {
  const fs::path p = ScratchRoot() / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

std::vector<std::string> AssetFailureLines(const std::string& directory) {
  std::vector<std::string> lines;
  std::ifstream log(fs::path(directory) / "Log.txt");
  EXPECT_TRUE(log.good()) << "no Log.txt in " << directory;
  for (std::string line; std::getline(log, line);) {
    const bool failure = line.find("not found") != std::string::npos || line.find("not loaded") != std::string::npos ||
                         line.find("not read") != std::string::npos || line.find("Error") != std::string::npos ||
                         line.find("失敗") != std::string::npos;
    if (failure) lines.push_back(line);
  }
  return lines;
}

GameRunRecord RunScriptedGame(const std::string& directory, int stageFrames, const GameRunHooks& hooks) {
  GameRunRecord record;
  const fs::path back = fs::current_path();
  fs::current_path(directory);
  ScoreBlock scores{};
  for (int& highest : scores.HighestStage) highest = kPlayedStage;
  if (hooks.progress) hooks.progress(scores);
  EXPECT_TRUE(WriteScoreFile(scores));
  // The kit seeds the generator from the clock as it starts. Started here
  // first (the game's own start-up then finds it running), the generator is
  // given a fixed seed after it, so every run draws the same stage seed.
  if (!IsKitStarted()) {
    EXPECT_EQ(0, StartKit());
  }
  SeedGeneratorState(4357u);
  RunState run{&record, &hooks, stageFrames, 0};
  const SceneObserver observer{&run, BeforeFrame, nullptr, AfterFrame, nullptr};
  SetSceneObserver(&observer);
  RunGame(InGameScene);
  SetSceneObserver(nullptr);
  fs::current_path(back);
  return record;
}
