// A stage as the in-game scene holds it, for the stage flow's tests: the
// play objects of a stage (player set-up run for real), the stage's content
// loaded, a StageWork and a replay header, and the frame's clock and
// controller steps. Tests that run it live inside a temporary working
// directory, because declaring and capturing cards rewrites "Score.dat".
#pragma once

#include <cstring>

#include "objects/play_stage.h"
#include "scripts/stage_script.h"
#include "shell/base/save_files.h"
#include "stage/content_loader.h"
#include "stage/stage_controller.h"
#include "stage/stage_restart.h"

struct StageRun {
  PlayStage stage;
  StageWork work;
  ReplayHeader header{};

  StageRun(int stageIndex, int playerIndex, int difficulty, int playMode = kPlayGame)
      : stage(playerIndex, stageIndex) {
    GameState& s = state();
    s.difficulty = difficulty;
    s.playMode = playMode;
    s.stageSeed = 4357;
    s.startLives = 2;
    s.bgmVolume = 255;
    s.currentSpellCard = playMode <= -3 ? -3 - playMode : -1;
    work.records.assign(static_cast<std::size_t>(StageWorkSize(stageIndex)), Vector3{0.0f, 0.0f, 0.0f});
    StageContentLoader(s, actors());
    Restart();
  }

  GameState& state() { return *stage.state; }
  Actor* actors() { return stage.actors.data(); }
  Actor& boss() { return stage.actors[1]; }

  void Restart() {
    StageRestart(stage.sprites, stage.camera, state(), header, work, actors(), stage.liveConfig);
  }

  // The clock step of the game tick (the attack time falls on every positive
  // multiple of 30), then the controller.
  void Frame() {
    GameState& s = state();
    s.sectionFrame += 1;
    if (s.sectionFrame > 0 && s.sectionFrame % 30 == 0 && s.attackTimeLeft > 0) s.attackTimeLeft -= 1;
    StageController(s, actors(), stage.sprites, work, stage.sounds);
  }
};
