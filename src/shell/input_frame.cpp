/*
 * Builds each frame's input words. During playback they are read from the replay buffer, with the
 * viewer's own devices read separately as live words. In the tutorial, the live pad is used
 * together with virtual buttons that SetTutorialButtons presses. Otherwise the live pad and
 * devices are read and recorded into the buffer. InputFrame then opens the pause menu when the
 * pause binding is held, steps frame stop during playback, and handles lock-on, the playback
 * viewer's camera keys and zoom. Several bindings act on release: a GameState hold counter changes
 * while the binding is held, and the action fires on the first frame it is let go. The function
 * returns 1 only when the pause menu returns 1.
 */
#include "shell/input_frame.h"

#include <cmath>

#include "core/control_actions.h"
#include "core/game_state.h"
#include "core/stage_index.h"
#include "objects/lock_on.h"
#include "objects/model_visibility.h"
#include "platform/kit_input.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"

namespace {

// Kit key codes: K/J raise and lower the parallax, and M/N raise and lower the field of view.
constexpr int kKeyJ = 36;
constexpr int kKeyK = 37;
constexpr int kKeyN = 49;
constexpr int kKeyM = 50;

// A missing record reads as 0, so without record 4 the tutorial lesson is 0.
float WorkValue(StageWork& work, int record, int component) {
  const Vector3* r = StageWorkRecord(work, record);
  if (r == nullptr) return 0.0f;
  return component == 0 ? r->x : component == 1 ? r->y : r->z;
}

int TutorialLesson(StageWork& work) { return TruncToInt(WorkValue(work, 4, 0)); }

// Parallax only changes while it is above 0.05, in steps of 0.1 up to 10 and down to about 0.2.
// The field of view moves in steps of 1 within 30 to 100. Lessons 36 and 35 drive these in a
// 60-frame cycle: up for frames 30 to 59, down for 0 to 29.
void ViewerParallaxAndFov(StageWork& work, const GameState& state, ConfigRecord& live) {
  const bool tutorial = state.stageIndex == kTutorialStage;
  const int lesson = tutorial ? TutorialLesson(work) : -1;
  const int phase = state.sectionFrame % 60;
  if (live.parallax > 0.05f) {
    if (IsKeyDown(kKeyK) != 0 || (lesson == 36 && phase >= 30)) {
      if (live.parallax < 10.0f) live.parallax += 0.1f;
    }
    if (IsKeyDown(kKeyJ) != 0 || (lesson == 36 && phase < 30)) {
      if (live.parallax > 0.2f) live.parallax -= 0.1f;
    }
  }
  if (IsKeyDown(kKeyM) != 0 || (lesson == 35 && phase >= 30)) {
    if (live.fieldOfView < 100.0f) live.fieldOfView += 1.0f;
  }
  if (IsKeyDown(kKeyN) != 0 || (lesson == 35 && phase < 30)) {
    if (live.fieldOfView > 30.0f) live.fieldOfView -= 1.0f;
  }
}

// Flag by t mod 120 for the four-way lessons: <20 a, 20-59 b, 60-79 a,
// 80-99 c, 100-119 d.
void CycleOf120(int t, int a, int b, int c, int d) {
  // The double modulo maps a negative t into 0..119. For example, t = -10 gives m = 110, so flag d
  // is pressed.
  const int m = ((t % 120) + 120) % 120;
  int flag = m < 20 ? a : m < 60 ? b : m < 80 ? a : m < 100 ? c : d;
  gVirtualButtonFlags[flag] = 1;
}

bool PauseBitHeld(const ConfigRecord& config, int padWord, int extraWord) {
  if (config.pauseDevice == kDevicePad) return (padWord & config.pauseKey) != 0;
  if (config.pauseDevice == kDeviceMouse) return (extraWord & config.pauseKey) != 0;
  return true;
}

// A four-state cycle driven by the viewer's live shot binding during playback. Press 0 to 2,
// release 2 to 1 (stopped), press 1 to 3, release 3 to 0 (running). So one tap stops the frame and
// the next tap resumes it.
void FrameStop(GameState& state, const ConfigRecord& live) {
  const bool playback = state.playMode >= 0;
  const bool pressed = playback && ShotPressed(live, state.livePadWord, state.liveExtraWord) != 0;
  int& f = state.frameStop;
  if (pressed) {
    if (f == 0) {
      f = 2;
    } else if (f == 1) {
      f = 3;
    }
  } else {
    if (f == 2) {
      f = 1;
    } else if (f == 3) {
      f = 0;
    }
  }
}

void LockByBinding(GameState& state, const ConfigRecord& config, Actor* actors) {
  if (state.freeze != 0 || state.frameStop != 0 || state.attackActive == 0) return;
  Actor& player = actors[0];
  const bool pressed = LockPressed(config, state.padWord, state.extraWord) != 0;
  // In mode 0, lockHeld counts the frames since the last release. A press negates that count, and
  // the release acts: it clears an existing lock, or else picks a target. When the press came
  // fewer than 3 frames after the previous release, the runner-up is chosen. For example, a count
  // of 2 becomes -2 > -3, so the runner-up is picked, while a count of 5 picks the best. A press
  // while the count is 0 stays 0, so its release does nothing.
  if (config.lockMode == 0) {
    if (!pressed && state.lockHeld >= 0) state.lockHeld += 1;
    if (pressed && state.lockHeld > 0) state.lockHeld = -state.lockHeld;
    if (!pressed && state.lockHeld < 0) {
      if (player.lockTarget != -1) {
        player.lockTarget = -1;
      } else {
        const LockScan scan = ScanLockTargets(state, actors);
        const int chosen = (scan.runnerUp != -1 && state.lockHeld > -3) ? scan.runnerUp : scan.best;
        player.lockTarget = static_cast<int16_t>(chosen);
      }
      state.lockHeld = 0;
    }
  } else if (config.lockMode == 1) {
    if (pressed) {
      if (player.lockTarget == -1) {
        player.lockTarget = static_cast<int16_t>(ScanLockTargets(state, actors).best);
        state.lockHeld = 0;
      }
    } else {
      player.lockTarget = -1;
      state.lockHeld += 1;
    }
  }
}

void ViewerCameraKeys(GameState& state, const ConfigRecord& live, CameraRecord& camera, const Actor* actors) {
  // Zoom release cycles the camera target: -1 goes to 0, following the player at distance 60 with
  // the player's vectors. Any target below 1000 goes to 1000, and 1000 or above goes back to -1.
  if (live.viewpoint == 0) {
    const bool zoom = gVirtualButtonFlags[kVirtualZoom] != 0 ||
                      (gTutorialLevel >= kZoomGate &&
                       BindingPressed(live, BindingId::Zoom, state.livePadWord, state.liveExtraWord) != 0);
    if (zoom) {
      state.viewerZoomHeld -= 1;
    } else if (state.viewerZoomHeld < 0) {
      if (camera.cameraTarget == -1) {
        camera.cameraTarget = 0;
        camera.cameraDistance = 60.0f;
        camera.localUp = actors[0].up;
        camera.localEye = actors[0].forward;
        camera.vectorsFromActor = 1;
      } else if (camera.cameraTarget < 1000) {
        camera.cameraTarget = 1000;
      } else {
        camera.cameraTarget = -1;
      }
      state.viewerZoomHeld = 0;
    }
  }
  const bool lock =
      gVirtualButtonFlags[kVirtualLock] != 0 ||
      (gTutorialLevel >= 4 && BindingPressed(live, BindingId::Lock, state.livePadWord, state.liveExtraWord) != 0);
  if (lock) {
    state.viewerLockHeld -= 1;
  } else if (state.viewerLockHeld < 0) {
    // Lock release moves to the next actor index, keeping the 1000 offset. Index 1 counts when its
    // model is shown, and any other index counts when its life is positive. Past the last actor it
    // wraps to 0 without checking it. For example, 1003 with no living actor above 3 becomes 1000.
    if (camera.cameraTarget != -1) {
      const int base = camera.cameraTarget >= 1000 ? 1000 : 0;
      int index = camera.cameraTarget - base;
      for (;;) {
        index += 1;
        if (index > kActorCount - 1) {
          index = 0;
          break;
        }
        if (index == 1) {
          if (ActorModelShown(actors[1])) break;
          continue;
        }
        if (actors[index].life > 0.0f) break;
      }
      camera.cameraTarget = static_cast<int16_t>(base + index);
    }
    state.viewerLockHeld = 0;
  }
}

// Returns true while the Zoom binding is held (the pass ends there).
bool ZoomBinding(GameState& state, const ConfigRecord& config, CameraRecord& camera) {
  if (state.freeze != 0 || state.frameStop != 0 || camera.vectorsFromActor != 1) return false;
  const bool pressed =
      gVirtualButtonFlags[kVirtualZoom] != 0 ||
      (gTutorialLevel >= kZoomGate && BindingPressed(config, BindingId::Zoom, state.padWord, state.extraWord) != 0);
  if (pressed) {
    state.zoomHeld = -1;
    return true;
  }
  if (state.zoomHeld == -1) {
    // Each release toggles the distance between 60 and 120. Any other distance becomes 60.
    camera.cameraDistance = camera.cameraDistance == 60.0f ? 120.0f : 60.0f;
    state.zoomHeld = 0;
  }
  return false;
}

}  // namespace

int BuildExtraWord() {
  // The low 8 bits hold the mouse buttons. The stick beyond ±250 sets 0x100 to 0x800. The mouse
  // outside 280..320 vertically or 380..420 horizontally sets 0x1000 to 0x8000, and the wheel sets
  // 0x10000 or 0x20000. For example, the mouse at (400, 300) sets no position bit.
  int word = MouseButtons() & 0xFF;
  int sx = 0;
  int sy = 0;
  PadStick(&sx, &sy);
  if (sy > 250) {
    word |= 0x100;
  } else if (sy < -250) {
    word |= 0x200;
  }
  if (sx < -250) {
    word |= 0x400;
  } else if (sx > 250) {
    word |= 0x800;
  }
  int mx = 0;
  int my = 0;
  MousePosition(&mx, &my);
  if (my < 280) {
    word |= 0x1000;
  } else if (my > 320) {
    word |= 0x2000;
  }
  if (mx < 380) {
    word |= 0x4000;
  } else if (mx > 420) {
    word |= 0x8000;
  }
  const int wheel = MouseWheelDelta();
  if (wheel > 0) {
    word |= 0x10000;
  } else if (wheel < 0) {
    word |= 0x20000;
  }
  return word;
}

LockScan ScanLockTargets(const GameState& state, const Actor* actors) {
  // Candidates are actors 1 and up that are alive and shown (actor 1 also while
  // gTargetHiddenActors is set), that are not the current lock, and whose direction from the
  // player has a dot product above 0.5 with the aim. runnerUp is the best before the last better
  // one was found, not the second-highest overall. For dots 0.9 then 0.7, runnerUp stays -1.
  LockScan scan{-1, -1};
  float bestDot = 0.0f;
  const Actor& player = actors[0];
  for (int i = 1; i < kActorCount; ++i) {
    const Actor& a = actors[i];
    if (!(a.life > 0.0f)) continue;
    if (a.behaviourNumber == 34 && a.role >= 4) continue;
    if (!ActorModelShown(a) && !(i == 1 && gTargetHiddenActors != 0)) continue;
    if (i == player.lockTarget) continue;
    const Vector3 d = Normalize3(
        Vector3{a.position.x - player.position.x, a.position.y - player.position.y, a.position.z - player.position.z});
    const float dot = d.x * state.aimDirection.x + d.y * state.aimDirection.y + d.z * state.aimDirection.z;
    if (!(dot > 0.5f)) continue;
    if (dot > bestDot) {
      scan.runnerUp = scan.best;
      scan.best = i;
      bestDot = dot;
    }
  }
  return scan;
}

void SetTutorialButtons(StageWork& work, GameState& state, const ConfigRecord& config, CameraRecord& camera,
                        const Actor* actors) {
  // The lesson comes from record 4 x, its start frame from record 3 x, and a flag from record 3 z.
  // t counts the frames since that start and can be negative.
  const int lesson = TutorialLesson(work);
  const int flagF = TruncToInt(WorkValue(work, 3, 2));
  const int t = TruncToInt(static_cast<float>(state.sectionFrame) - WorkValue(work, 3, 0));
  switch (lesson) {
    case 2:
    case 3:
    case 26:
    case 27:
      CycleOf120(t, 2, 3, 0, 1);
      break;
    case 4:
      gVirtualButtonFlags[kVirtualAiming] = 1;
      // Lesson 4 alternates virtual buttons 4 and 5 every 40 frames while aiming is held.
      gVirtualButtonFlags[((t % 80) + 80) % 80 < 40 ? 4 : 5] = 1;
      break;
    case 5:
    case 6: {
      if (lesson == 6) gVirtualButtonFlags[kVirtualAiming] = 1;
      const int m = ((t % 320) + 320) % 320;
      // Lessons 5 and 6 step through buttons 2, 0, 3 and 1, 80 frames each, over a 320-frame
      // cycle.
      gVirtualButtonFlags[m < 80 ? 2 : m < 160 ? 0 : m < 240 ? 3 : 1] = 1;
      break;
    }
    case 11:
    case 12:
      CycleOf120(t, 9, 8, 6, 7);
      break;
    case 14:
      gVirtualButtonFlags[kVirtualAiming] = 1;
      break;
    case 18:
      CycleOf120(t, 13, 12, 10, 11);
      break;
    case 19:
      camera.viewOffset = config.initialCamera == 1 ? Vector3{0.0f, 0.7f, -1.0f} : Vector3{0.0f, 0.0f, -1.0f};
      break;
    case 21:
      CycleOf120(t, 17, 16, 14, 15);
      break;
    case 22:
      gVirtualButtonFlags[21] = 1;
      break;
    case 32:
      if (actors[0].lockTarget == -1) gVirtualButtonFlags[21] = 1;
      break;
    case 33:
      if (state.sectionFrame % 50 == 0) gVirtualButtonFlags[kVirtualZoom] = 1;
      break;
    case 34:
      if (flagF == 0) gVirtualButtonFlags[kVirtualBomb] = 1;
      break;
    default:
      break;
  }
  // Lesson 27 also took the CycleOf120 case above, so it gets both the cycle and aiming.
  if (lesson == 27) gVirtualButtonFlags[kVirtualAiming] = 1;
  if (lesson >= 12 && gTutorialLevel == 0) {
    if (config.shotMode == 1) {
      gVirtualButtonFlags[kVirtualShot] = 1;
    } else if (config.shotMode == 0) {
      if (state.shotFlag == 0) gVirtualButtonFlags[kVirtualShot] = 1;
    } else if (config.shotMode == 2) {
      state.shotFlag = 1;
    }
  }
  // In lock mode 0, pressing only on even frames while nothing is locked gives alternating pressed
  // and unpressed frames.
  if (lesson >= 26 && gTutorialLevel == 0) {
    if (config.lockMode == 1) {
      gVirtualButtonFlags[kVirtualLock] = 1;
    } else if (config.lockMode == 0) {
      if (actors[0].lockTarget == -1 && state.sectionFrame % 2 == 0) gVirtualButtonFlags[kVirtualLock] = 1;
    }
  }
}

int InputFrame(const InputFrameArgs& args) {
  GameState& state = *args.state;
  const ConfigRecord& config = *args.stageConfig;
  ConfigRecord& live = *args.liveConfig;
  ViewerParallaxAndFov(*args.work, state, live);

  const bool playback = state.playMode >= 0;
  const int index = args.firstIndex + state.frameIndex;
  if (playback) {
    // The replay buffer's pause bit is cleared before the words are read, so a recorded pause
    // never reopens the menu during playback. The viewer pauses through the live binding below
    // instead.
    if (index >= 0 && index < kReplayFrames) {
      std::int32_t* word = config.pauseDevice == kDevicePad     ? &args.buffer->padWords[index]
                           : config.pauseDevice == kDeviceMouse ? &args.buffer->extraWords[index]
                                                                : nullptr;
      if (word != nullptr && (*word & config.pauseKey) != 0) *word &= ~config.pauseKey;
    }
    const ReplayWords words = ReadReplayWords(*args.buffer, index);
    state.padWord = words.padWord;
    state.extraWord = words.extraWord;
    state.livePadWord = PadBits();
    state.liveExtraWord = BuildExtraWord();
  } else if (state.stageIndex == kTutorialStage) {
    // Virtual buttons are cleared every tutorial frame, so only the ones SetTutorialButtons
    // presses this frame stay set.
    ClearVirtualButtons();
    state.forcedSkip = 0;
    state.padWord = PadBits();
    SetTutorialButtons(*args.work, state, config, *args.camera, args.actors);
  } else {
    state.padWord = PadBits();
    state.extraWord = BuildExtraWord();
    // The words are recorded at firstIndex + frameIndex, the same index playback reads from.
    RecordReplayWords(*args.buffer, index, state.padWord, state.extraWord);
  }

  bool opens = PauseBitHeld(config, state.padWord, state.extraWord);
  if (playback && PauseBitHeld(live, state.livePadWord, state.liveExtraWord)) opens = true;
  if (opens && PauseMenu(args) == 1) return 1;

  FrameStop(state, live);
  LockByBinding(state, config, args.actors);
  if (playback) ViewerCameraKeys(state, live, *args.camera, args.actors);
  ZoomBinding(state, config, *args.camera);
  return 0;
}
