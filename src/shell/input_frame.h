// The input pass of every frame of a stage, after the game tick: the
// frame's two input words from the devices (recorded into the replay's input
// log in live play) or from the log (playback), the tutorial's virtual
// buttons, the viewer's parallax and field-of-view keys, the modal pause
// menu, the replay frame-stop, the Lock binding's choice of a lock-on target,
// the viewer's camera keys during playback and the Zoom binding.
#pragma once

#include "core/save_records.h"
#include "objects/camera_record.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "scripts/stage_script.h"

struct GameState;

// Everything the pass works on, by address (the stage's first input index
// by value). `stageConfig` is the copy the stage is played with (the live
// record's copy in live play, the replay's stored copy in playback);
// `liveConfig` is the viewer's own record.
struct InputFrameArgs {
  StageWork* work;
  GameState* state;
  int firstIndex;
  const ConfigRecord* stageConfig;
  ConfigRecord* liveConfig;
  const SoundSet* sounds;
  CameraRecord* camera;
  ReplayInputBuffer* buffer;
  Actor* actors;
};

// 1: the pause menu asked for a retry; 0: go on.
int InputFrame(const InputFrameArgs& args);

// The ExtraWord from the devices: mouse buttons, the right stick, the mouse
// position about the screen's centre and the wheel (read and cleared).
int BuildExtraWord();

// The lock-on scan over Actors 1-199: the best and the runner-up by the dot
// product of the direction to them with the aim (above 0.5 only).
struct LockScan {
  int best;
  int runnerUp;
};
LockScan ScanLockTargets(const GameState& state, const Actor* actors);

// The tutorial's virtual buttons of this frame, from the lesson held in the
// StageWork (sets flags; may set shotFlag and the camera's viewOffset).
void SetTutorialButtons(StageWork& work, GameState& state, const ConfigRecord& stageConfig, CameraRecord& camera,
                        const Actor* actors);

// The modal pause menu. Returns 1 for a retry, else 0 (resume, back to the
// title with gameOutcome 1, or a closed window).
int PauseMenu(const InputFrameArgs& args);
