// The control-action queries: whether the player performs an action in this
// frame, from a ConfigRecord's bindings and the frame's two input words
// (PadWord, ExtraWord), behind the tutorial's gVirtualButtonFlags and
// gTutorialLevel. Pure functions of their arguments and those two values: they
// draw no random numbers and change nothing, so a replay answers every query
// as the recording did.
//
// Every query answers 0 when not pressed and non-zero when pressed: the bit
// of the binding itself, 1 when a virtual button forces it, 2 for a forced
// Shot. A binding whose device is neither 0 nor 1, a scheme outside 0-3 and a
// mode outside 0-2 never read as pressed.
#pragma once

#include <cstdint>

#include "core/save_records.h"

// The highest group of actions unlocked: 0 nothing, 1 aiming, 2 Shot,
// 3 turning and camera, 4 Lock, 5 Bomb and Zoom, 7 everything (outside the
// tutorial; the initial value).
extern int gTutorialLevel;
inline constexpr int kTutorialLevelAll = 7;

// One byte per action; a non-zero byte makes the action read as pressed
// whatever the bindings, devices and gTutorialLevel say.
inline constexpr int kVirtualButtonCount = 24;
extern std::uint8_t gVirtualButtonFlags[kVirtualButtonCount];

// Flags that force a query here (0-9 and 21 are read by player control and
// the camera directly).
inline constexpr int kVirtualCameraUp = 10;
inline constexpr int kVirtualCameraDown = 11;
inline constexpr int kVirtualCameraLeft = 12;
inline constexpr int kVirtualCameraRight = 13;
inline constexpr int kVirtualTurnUp = 14;
inline constexpr int kVirtualTurnDown = 15;
inline constexpr int kVirtualTurnLeft = 16;
inline constexpr int kVirtualTurnRight = 17;
inline constexpr int kVirtualLock = 18;
inline constexpr int kVirtualShot = 19;
inline constexpr int kVirtualAiming = 20;
inline constexpr int kVirtualZoom = 22;
inline constexpr int kVirtualBomb = 23;

// The gTutorialLevel from which the Zoom binding acts (tested by the input
// frame with flag kVirtualZoom).
inline constexpr int kZoomGate = 5;

void ClearVirtualButtons();

// The bare binding test, without flags or gate: device 0 answers
// code AND padWord, device 1 code AND extraWord, any other device 0.
int BindingPressed(const ConfigRecord& config, BindingId binding, int padWord, int extraWord);

// Single-binding queries (forcing flags, gate, binding).
int ShotPressed(const ConfigRecord& config, int padWord, int extraWord);        // flag 19 (answers 2), gate 2
int LockPressed(const ConfigRecord& config, int padWord, int extraWord);        // flag 18, gate 4
int TurnHoldPressed(const ConfigRecord& config, int padWord, int extraWord);    // flags 14-17, gate 3
int AimingPressed(const ConfigRecord& config, int padWord, int extraWord);      // flag 20, gate 1
int CameraHoldPressed(const ConfigRecord& config, int padWord, int extraWord);  // flags 10-13, gate 3
int BombPressed(const ConfigRecord& config, int padWord, int extraWord);        // flag 23, gate 5

// Directional queries: forcing flag, gate 3, the mode (off / hold / constant)
// and the scheme's word and bit.
int TurnUpPressed(const ConfigRecord& config, int padWord, int extraWord);
int TurnDownPressed(const ConfigRecord& config, int padWord, int extraWord);
int TurnLeftPressed(const ConfigRecord& config, int padWord, int extraWord);
int TurnRightPressed(const ConfigRecord& config, int padWord, int extraWord);
int CameraUpPressed(const ConfigRecord& config, int padWord, int extraWord);
int CameraDownPressed(const ConfigRecord& config, int padWord, int extraWord);
int CameraLeftPressed(const ConfigRecord& config, int padWord, int extraWord);
int CameraRightPressed(const ConfigRecord& config, int padWord, int extraWord);

// Directions of the ControlSchemes.
enum class Direction : int { Up, Down, Left, Right };
// The bit of `direction` under `scheme`, tested in its word: answers
// bit AND word, 0 for a scheme outside 0-3. Player control reads the movement
// and aim schemes through this as well.
int SchemeDirectionPressed(int scheme, Direction direction, int padWord, int extraWord);
