// The player's control: once per frame, after the player's shots and bombs
// and before the actor update. Turns the frame's recorded input words and
// the stage's ConfigRecord into the player's movement code, aim direction,
// turns of its frame of axes, the lock-on candidate and the aiming mode; in
// the same pass it steers every Actor by its movement code, keeps bullets
// and enemies within the play box, keeps the player inside it and pushes the
// player away from nearby Actors.
//
// Input is read only through the control-action queries of the frame's
// words (GameState padWord and extraWord), so a replay of the same words
// repeats the pass exactly. Draws no random number and plays no sound.
#pragma once

#include "objects/camera_record.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"

struct ConfigRecord;
struct GameState;

void PlayerControl(CameraRecord& camera, Actor* actors, GameState& state, const ConfigRecord& config,
                   const SoundSet& sounds);

// The player's movement code from the input words (13 when nothing moves).
int InputMotionCode(const ConfigRecord& config, int padWord, int extraWord);

// Turns the player's frame (camera offset, forward, up, aimDirection) about
// `axis` by `angle` with one rotation; carries the camera's lookAt along
// when the camera follows the player (cameraTarget 0).
void TurnPlayerFrame(CameraRecord& camera, Actor& player, GameState& state, Vector3 axis, float angle);

// The aim clamp: an aim more than pi/6 from forward is put back at pi/6, on
// its own side.
Vector3 ClampAim(Vector3 aim, Vector3 forward);

// The player's box walls: a component outside the box is replaced by a
// force back into it.
void PushPlayerIntoBox(Actor& player, Vector3 half);

// The push of Actor `other` on the player: 2500 / distance squared within a
// squared distance of 4000.
void PushAwayFrom(Actor& player, const Actor& other);
