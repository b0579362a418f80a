// The camera controller: once per frame, after the collision pass. Turns
// every live Actor that has a lock target toward it, and keeps the stage's
// CameraRecord: the look-at point, the eye and its smoothing, the view-centre
// offsets and the camera's up vector (GameState cameraVector), from which the
// frame renderer draws the frame.
//
// Camera modes by cameraTarget: -1 free; 0-999 the view point of that Actor
// (0, the player, is the play camera); 1000 and above the target camera on
// Actor cameraTarget - 1000. Only the replay viewer switches modes.
#pragma once

#include "objects/camera_record.h"
#include "objects/play_records.h"

struct ConfigRecord;
struct GameState;

// stageConfig: the ConfigRecord the stage is played with (its view-centre
// bindings are read in the frame's recorded words); liveConfig: the viewer's
// own record, whose bindings drive the replay-view controls in the live words.
void CameraController(GameState& state, CameraRecord& camera, const ConfigRecord& stageConfig,
                      const ConfigRecord& liveConfig, Actor* actors);

// The Actor the camera follows (view point or target mode), or -1 for the
// free camera and for a cameraTarget that names no Actor.
int FollowedActor(const CameraRecord& camera);
// The followed frame: rows x = forward x up, y = up, z = forward of the
// followed Actor; the free frame x (1, 0, 0), y (0, 1, 0), z (0, 0, -1).
Matrix4 CameraFrame(const CameraRecord& camera, const Actor* actors);
// The eye the camera moves toward: lookAt + (D localEye) x frame, D the
// camera distance plus, in the view-point modes, the Actor's distance to what
// it looks at.
Vector3 WantedEye(const CameraRecord& camera, const Actor* actors, const Matrix4& frame);
// The facing step: Actors with a lock target turn to face it.
void FaceLockTargets(Actor* actors, const GameState& state);
