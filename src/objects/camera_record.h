// The stage's camera record: one per stage, owned by the in-game scene and
// reset by the stage restart. The actor update reads the eye and look-at
// points (the view axis of the DrawList depths) and the camera mode, and
// carries the look-at point along with the player.
#pragma once

#include <cstdint>

#include "platform/kit_types.h"

struct CameraRecord {
  float reserved0;  // first float, unused by the camera
  Vector3 eye;      // camera position
  Vector3 reservedVectors[2];
  Vector3 eyeStep;       // this tick's eye movement
  Vector3 lookAt;        // the point looked at
  Vector3 viewOffset;    // wanted view-centre shift
  Vector3 localUp;       // up direction in the followed frame
  Vector3 localEye;      // direction from lookAt to the eye in the followed frame
  int16_t cameraTarget;  // -1 free, 0..999 view point of that Actor, 1000+ target camera
  int16_t vectorsFromActor;
  int16_t lockCandidate;
  float smoothOffsetX;
  float smoothOffsetY;
  float cameraDistance;
};
