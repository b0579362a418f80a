/*
 * Runs the per-frame camera step. It eases the look-at point toward what a view-point Actor sees
 * and turns Actors toward their lock targets. Unless frozen, it then builds the followed Actor's
 * frame, applies the replay-viewer and view-centre inputs, and eases the eye toward its wanted
 * position. cameraTarget picks the mode through the range predicates below. localUp and localEye
 * are kept in the followed frame and turned into world vectors each tick through CameraFrame, so
 * viewer turns rotate the local vectors. The frame is built after FaceLockTargets, so it uses this
 * tick's facing.
 */
#include "objects/camera_controller.h"

#include <cmath>

#include "core/control_actions.h"
#include "core/game_state.h"
#include "core/save_records.h"
#include "objects/actor_update.h"
#include "platform/kit_math.h"

namespace {

// cameraTarget values from here up select the target camera; subtracting this base gives the Actor
// index, e.g. 1003 follows Actor 3.
constexpr int kTargetCameraBase = 1000;
// The three follow factors are the share of the remaining gap closed each tick, e.g. a look-at
// point 10 units from its goal moves 2 units now and 1.6 on the next tick.
constexpr float kLookAtFollow = 0.2f;
constexpr float kOffsetFollow = 0.6f;
constexpr float kEyeFollow = 0.1f;
constexpr float kOffsetStep = 0.05f;
constexpr float kPanStep = 5.0f;
constexpr float kZoomStep = 5.0f;
constexpr float kNearestDistance = 10.0f;
constexpr float kFarthestDistance = 500.0f;
// Two degrees of roll per tick.
constexpr float kRollStep = kPi / 90.0f;

// gVirtualButtonFlags and gTutorialLevel gates of the replay-view controls.
constexpr int kFlagUp = 0;
constexpr int kFlagDown = 1;
constexpr int kFlagRight = 2;
constexpr int kFlagLeft = 3;
constexpr int kFlagForward = 4;
constexpr int kFlagBack = 5;
constexpr int kFlagAiming = 20;
constexpr int kFlagBomb = 23;
// A virtual-button flag always counts; a configured binding counts only once gTutorialLevel
// reaches the gate.
constexpr int kViewGate = 1;
constexpr int kRollGate = 5;

bool IsViewPoint(int target) { return target >= 0 && target < kTargetCameraBase; }
bool IsFree(int target) { return target == -1; }
// View-point modes (0-999) are excluded, so only the free and target cameras turn and roll.
bool IsTurnable(int target) { return target == -1 || target >= kTargetCameraBase; }

const Actor* ActorOrNull(const Actor* actors, int index) {
  return (index >= 0 && index < kActorCount) ? &actors[index] : nullptr;
}

// What an Actor looks at: its lock target's position, or nothing.
const Actor* LockTargetOf(const Actor* actors, const Actor& a) {
  return a.lockTarget == -1 ? nullptr : ActorOrNull(actors, a.lockTarget);
}

// Used to reject a rotation matrix whose first row has a NaN.
bool RowHasNaN(const Matrix4& m, int row) {
  return std::isnan(m.m[row][0]) || std::isnan(m.m[row][1]) || std::isnan(m.m[row][2]) || std::isnan(m.m[row][3]);
}

// Only view-point modes move lookAt here. The goal is the lock target's position, or else a point
// straight ahead of the Actor at the current look-at distance, so the look-at point swings with
// the Actor's facing without changing its range.
void SmoothLookAt(CameraRecord& camera, const Actor* actors) {
  if (!IsViewPoint(camera.cameraTarget)) return;
  const Actor* a = ActorOrNull(actors, camera.cameraTarget);
  if (a == nullptr) return;
  Vector3 goal;
  if (const Actor* t = LockTargetOf(actors, *a)) {
    goal = t->position;
  } else {
    // E.g. Actor at the origin facing +z with lookAt at (3, 4, 0): the length is 5, so the goal is
    // (0, 0, 5).
    goal = a->position + a->forward * Length3(a->position - camera.lookAt);
  }
  camera.lookAt = camera.lookAt + (goal - camera.lookAt) * kLookAtFollow;
}

// A viewer control in the live words: its flag, its gate, then its binding.
bool ViewerBinding(int flag, int gate, BindingId binding, const GameState& state, const ConfigRecord& live) {
  // A flag of -1 skips the virtual-button check, leaving only the gate and the binding.
  if (flag >= 0 && gVirtualButtonFlags[flag] != 0) return true;
  if (gTutorialLevel < gate) return false;
  return BindingPressed(live, binding, state.livePadWord, state.liveExtraWord) != 0;
}

bool ViewerDirection(int flag, Direction d, const GameState& state, const ConfigRecord& live) {
  if (gVirtualButtonFlags[flag] != 0) return true;
  if (gTutorialLevel < kViewGate) return false;
  return SchemeDirectionPressed(live.moveScheme, d, state.livePadWord, state.liveExtraWord) != 0;
}

// Rotating about localEye leaves localEye unchanged, which is why the roll calls pass false. Any
// turn also clears vectorsFromActor.
void TurnLocalVectors(CameraRecord& camera, Vector3 axis, float angle, bool turnEye) {
  const Matrix4 r = RotationAboutAxis(axis, angle);
  camera.localUp = TransformDirection(camera.localUp, r);
  if (turnEye) camera.localEye = TransformDirection(camera.localEye, r);
  camera.vectorsFromActor = 0;
}

// v and w are localEye and localUp in world space, and side is w x v. In free mode with Skip held,
// every control pans lookAt by 5 units. Otherwise forward and back zoom, and the four directions
// turn the camera.
void ReplayViewControls(CameraRecord& camera, const GameState& state, const ConfigRecord& live, Vector3 v, Vector3 w) {
  const int target = camera.cameraTarget;
  const bool pan = IsFree(target) && ViewerBinding(-1, 0, BindingId::Skip, state, live);
  const bool turnable = IsTurnable(target);
  const Vector3 side = Cross3(w, v);

  if (ViewerBinding(kFlagForward, kViewGate, BindingId::Forward, state, live)) {
    if (pan) {
      camera.lookAt = camera.lookAt - v * kPanStep;
    } else if (camera.cameraDistance > kNearestDistance) {
      camera.cameraDistance -= kZoomStep;
    }
  }
  if (ViewerBinding(kFlagBack, kViewGate, BindingId::Back, state, live)) {
    if (pan) {
      camera.lookAt = camera.lookAt + v * kPanStep;
    } else if (camera.cameraDistance < kFarthestDistance) {
      camera.cameraDistance += kZoomStep;
    }
  }
  // A fixed arc of about 1.57 units at the eye, whatever the distance.
  const auto arc = [&camera] { return (kPi / 2.0f) / camera.cameraDistance; };
  if (ViewerDirection(kFlagDown, Direction::Down, state, live)) {
    if (pan) {
      camera.lookAt = camera.lookAt - w * kPanStep;
    } else if (turnable) {
      // Pitch turns both vectors about localUp x localEye, the camera's side axis.
      TurnLocalVectors(camera, Cross3(camera.localUp, camera.localEye), arc(), true);
    }
  }
  if (ViewerDirection(kFlagUp, Direction::Up, state, live)) {
    if (pan) {
      camera.lookAt = camera.lookAt + w * kPanStep;
    } else if (turnable) {
      TurnLocalVectors(camera, Cross3(camera.localUp, camera.localEye), -arc(), true);
    }
  }
  if (ViewerDirection(kFlagRight, Direction::Right, state, live)) {
    if (pan) {
      camera.lookAt = camera.lookAt - side * kPanStep;
    } else if (turnable) {
      // Yaw turns about localUp itself, so only localEye swings.
      TurnLocalVectors(camera, camera.localUp, arc(), true);
    }
  }
  if (ViewerDirection(kFlagLeft, Direction::Left, state, live)) {
    if (pan) {
      camera.lookAt = camera.lookAt + side * kPanStep;
    } else if (turnable) {
      TurnLocalVectors(camera, camera.localUp, -arc(), true);
    }
  }
  if (pan || !turnable) return;
  // Roll with Bomb needs the higher gate of 5.
  if (ViewerBinding(kFlagBomb, kRollGate, BindingId::Bomb, state, live)) {
    TurnLocalVectors(camera, camera.localEye, kRollStep, false);
  }
  if (ViewerBinding(kFlagAiming, kViewGate, BindingId::Aiming, state, live)) {
    TurnLocalVectors(camera, camera.localEye, -kRollStep, false);
  }
}

// Only the play camera (target 0) takes this input, read from the recorded pad words with the
// stage's bindings. Mode 2 is always active and mode 1 only while the hold binding is pressed. Up
// wins over down and right over left. The y offset stays within about ±1 and x within about ±1.2,
// in steps of 0.05.
void ViewCentreControl(CameraRecord& camera, const GameState& state, const ConfigRecord& stage) {
  if (camera.cameraTarget != 0) return;
  const int pad = state.padWord;
  const int extra = state.extraWord;
  const bool active = stage.cameraMode == 2 || (stage.cameraMode == 1 && CameraHoldPressed(stage, pad, extra) != 0);
  if (!active) return;
  Vector3& o = camera.viewOffset;
  if (CameraUpPressed(stage, pad, extra) != 0) {
    if (o.y < 1.0f) o.y += kOffsetStep;
  } else if (CameraDownPressed(stage, pad, extra) != 0) {
    if (o.y > -1.0f) o.y -= kOffsetStep;
  }
  if (CameraRightPressed(stage, pad, extra) != 0) {
    if (o.x > -1.2f) o.x -= kOffsetStep;
  } else if (CameraLeftPressed(stage, pad, extra) != 0) {
    if (o.x < 1.2f) o.x += kOffsetStep;
  }
}

}  // namespace

// Strips the target-camera base, then range-checks, e.g. 1003 gives 3, 5 gives 5, and -1 or any
// index outside the Actor array gives -1.
int FollowedActor(const CameraRecord& camera) {
  const int target = camera.cameraTarget;
  const int index = target >= kTargetCameraBase ? target - kTargetCameraBase : target;
  return (index >= 0 && index < kActorCount) ? index : -1;
}

// x = forward x up completes the followed Actor's axes, and the origin is zero, so the frame only
// rotates directions.
Matrix4 CameraFrame(const CameraRecord& camera, const Actor* actors) {
  const int followed = FollowedActor(camera);
  const Vector3 origin{0.0f, 0.0f, 0.0f};
  if (followed < 0) {
    return MatrixFromAxes(Vector3{1.0f, 0.0f, 0.0f}, Vector3{0.0f, 1.0f, 0.0f}, Vector3{0.0f, 0.0f, -1.0f}, origin);
  }
  const Actor& a = actors[followed];
  return MatrixFromAxes(Cross3(a.forward, a.up), a.up, a.forward, origin);
}

// In view-point modes the eye sits farther back by the Actor's distance to its lock target or to
// lookAt, e.g. cameraDistance 100 with a target 30 away puts the wanted eye 130 along localEye.
Vector3 WantedEye(const CameraRecord& camera, const Actor* actors, const Matrix4& frame) {
  float distance = camera.cameraDistance;
  if (IsViewPoint(camera.cameraTarget)) {
    if (const Actor* a = ActorOrNull(actors, camera.cameraTarget)) {
      const Actor* t = LockTargetOf(actors, *a);
      distance += Length3((t != nullptr ? t->position : camera.lookAt) - a->position);
    }
  }
  return camera.lookAt + TransformPoint(camera.localEye * distance, frame);
}

void FaceLockTargets(Actor* actors, const GameState& state) {
  for (int i = 0; i < kActorCount; ++i) {
    Actor& a = actors[i];
    // Live Actors turn only while not frozen, but Actor 1 is always considered.
    if (!((IsActorLive(a) && state.freeze == 0) || i == 1)) continue;
    const Actor* t = LockTargetOf(actors, a);
    if (t == nullptr) continue;
    const Vector3 d = Normalize3(t->position - a.position);
    // An Actor standing on its target has no direction to face.
    if (LengthSquared3(d) == 0.0f) continue;
    // The same rotation that takes the old forward to d is applied to up, keeping up at the same
    // angle to forward.
    const Matrix4 r = RotationBetween(a.forward, d);
    // A rotation with a NaN in its first row is discarded and the Actor keeps its facing.
    if (RowHasNaN(r, 0)) continue;
    a.up = TransformDirection(a.up, r);
    a.forward = d;
  }
}

void CameraController(GameState& state, CameraRecord& camera, const ConfigRecord& stageConfig,
                      const ConfigRecord& liveConfig, Actor* actors) {
  // Facing still runs when frozen, but look-at smoothing and everything after the return wait for
  // the freeze to end.
  if (state.freeze == 0) SmoothLookAt(camera, actors);
  if (state.frameStop == 0) FaceLockTargets(actors, state);
  if (state.freeze != 0) return;

  const Matrix4 frame = CameraFrame(camera, actors);
  if (camera.cameraTarget >= kTargetCameraBase) {
    const int followed = FollowedActor(camera);
    // The target camera pins lookAt on the followed Actor before v, w and the wanted eye are
    // derived.
    if (followed >= 0) camera.lookAt = actors[followed].position;
  }
  const Vector3 v = TransformDirection(camera.localEye, frame);
  const Vector3 w = TransformDirection(camera.localUp, frame);

  // Replay-viewer controls only apply when playMode is non-negative.
  if (state.playMode >= 0) ReplayViewControls(camera, state, liveConfig, v, w);
  ViewCentreControl(camera, state, stageConfig);
  camera.smoothOffsetX += kOffsetFollow * (camera.viewOffset.x - camera.smoothOffsetX);
  camera.smoothOffsetY += kOffsetFollow * (camera.viewOffset.y - camera.smoothOffsetY);

  const Vector3 wanted = WantedEye(camera, actors, frame);
  const int target = camera.cameraTarget;
  // A view point on any Actor other than the player, when that Actor is missing or has no lock
  // target, stops here with the eye and cameraVector left as they were.
  if (target >= 1 && target < kTargetCameraBase) {
    const Actor* a = ActorOrNull(actors, target);
    if (a == nullptr || a->lockTarget == -1) return;
  }

  const Vector3 up = TransformDirection(camera.localUp, frame);
  const Vector3 view = camera.lookAt - camera.eye;
  // Turning the view direction 90 degrees about view x up gives a vector perpendicular to the view
  // in the view-up plane.
  state.cameraVector = TransformDirection(Normalize3(view), RotationAboutAxis(Cross3(view, up), kPi / 2.0f));
  // The eye closes 10% of its gap per tick, and the step is kept in eyeStep.
  camera.eyeStep = (wanted - camera.eye) * kEyeFollow;
  camera.eye = camera.eye + camera.eyeStep;
}
