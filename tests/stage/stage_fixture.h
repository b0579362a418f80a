// A stage as the in-game scene holds it, for the stage flow's tests: the
// play objects of a stage (player set-up run for real), the stage's content
// loaded, a StageWork and a replay header; the frame's clock and controller
// steps, and a frame of them with the actor update and the conversation's
// step (stage_run.h plays the whole in-game frame). Tests that run it live inside a temporary working directory,
// because declaring and capturing cards rewrites "Score.dat".
#pragma once

#include <cstring>

#include "core/save_files.h"
#include "objects/actor_update.h"
#include "objects/play_stage.h"
#include "render/frame_renderer.h"
#include "scripts/stage_script.h"
#include "stage/content_loader.h"
#include "stage/stage_controller.h"
#include "stage/stage_restart.h"

struct StageRun {
  PlayStage stage;
  StageWork work;
  ReplayHeader header{};

  StageRun(int stageIndex, int playerIndex, int difficulty, int playMode = kPlayGame) : stage(playerIndex, stageIndex) {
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

  void Restart() { StageRestart(stage.sprites, stage.camera, state(), header, work, actors(), stage.liveConfig); }

  // The clock step of the game tick (the attack time falls on every positive
  // multiple of 30, except while time stands still), then the controller.
  void Frame() {
    GameState& s = state();
    s.sectionFrame += 1;
    if (s.sectionFrame > 0 && s.sectionFrame % 30 == 0 && s.attackTimeLeft > 0 && s.freeze == 0) {
      s.attackTimeLeft -= 1;
    }
    StageController(s, actors(), stage.sprites, work, stage.sounds);
  }

  // A whole frame of play in the frame's order, with the Skip binding held
  // (so every line of a conversation lasts 12 frames): the clock and the
  // controller, then `afterController` (a test's look or push at the stage
  // before anything moves), the actor update, and last the dialogue
  // display's step of the frame renderer, which advances the conversation
  // the scenes watch.
  template <typename AfterController>
  void PlayFrame(AfterController&& afterController) {
    GameState& s = state();
    s.padWord = stage.config.skipKey;
    s.extraWord = 0;
    Frame();
    afterController();
    ActorUpdate(s, stage.sprites, actors(), *stage.drawList, DrawListing::kWhole, stage.camera, &stage.sounds);
    DriveDialogue(work, s, stage.config);
  }
  void PlayFrame() {
    PlayFrame([] {});
  }
};
