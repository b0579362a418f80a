/*
 * Runs the player-control pass for one frame. PlayerControl turns the buttons into a motion code
 * for Actor 0 and steers every steered slot. For the player alone it runs a fixed chain on
 * state.aimDirection: pull from movement, aim keys, turning, facing front, lock-candidate update,
 * a clamp to 30° of forward, then the aiming mode. It then applies thrust, keeps bullets and the
 * player in the play box and pushes the player off nearby Actors. Bindings are gated by
 * gTutorialLevel, while gVirtualButtonFlags act at any level; turns carry the camera's lookAt with
 * the player.
 */
#include "objects/player_control.h"

#include <cmath>

#include "core/control_actions.h"
#include "core/game_state.h"
#include "core/save_records.h"
#include "objects/actor_steering.h"
#include "objects/actor_update.h"
#include "objects/lock_on.h"
#include "objects/model_visibility.h"
#include "platform/kit_math.h"

namespace {

// gVirtualButtonFlags read here directly.
constexpr int kFlagMoveUp = 0;
constexpr int kFlagMoveDown = 1;
constexpr int kFlagMoveRight = 2;
constexpr int kFlagMoveLeft = 3;
constexpr int kFlagForward = 4;
constexpr int kFlagBack = 5;
constexpr int kFlagAimUp = 6;
constexpr int kFlagAimDown = 7;
constexpr int kFlagAimLeft = 8;
constexpr int kFlagAimRight = 9;
constexpr int kFlagFaceForward = 21;

// gTutorialLevel from which each group of inputs acts.
constexpr int kMoveGate = 1;
constexpr int kAimKeyGate = 2;
constexpr int kFaceForwardGate = 3;

// The stage's front: facing it means forward along −z.
constexpr Vector3 kFrontDirection{0.0f, 0.0f, -1.0f};
// Per-frame angles: aim π/80 (2.25°), turn π/32, face-front π/128.
constexpr float kAimStep = kPi / 80.0f;
constexpr float kTurnStep = kPi / 32.0f;
constexpr float kFaceForwardStep = kPi / 128.0f;
// About 63.2 units, squared.
constexpr float kPushRangeSquared = 4000.0f;
// Divided by the squared distance, so at 50 units the push is 1.
constexpr float kPushStrength = 2500.0f;

bool Flag(int index) { return gVirtualButtonFlags[index] != 0; }

bool Held(const ConfigRecord& config, BindingId binding, int padWord, int extraWord) {
  return BindingPressed(config, binding, padWord, extraWord) != 0;
}

// The gate is tested first, so below it the scheme is never read.
bool SchemeHeld(int scheme, Direction d, int gate, int padWord, int extraWord) {
  return gTutorialLevel >= gate && SchemeDirectionPressed(scheme, d, padWord, extraWord) != 0;
}

// The aim step factor: a quarter while a lock is held.
float AimFactor(const Actor& player) { return player.lockTarget != -1 ? 0.25f : 1.0f; }

// Moving forward turns the aim away from the facing direction, moving back
// turns it toward it.
void PullAim(const Actor& player, GameState& state) {
  // Pulls only while the aim is more than π/64 off forward. Codes 9 to 17 leave the aim alone;
  // below 9 the step is −π/80 and from 18 up it is +π/80, a quarter of either while locked.
  static const float kNear = std::cos(kPi / 64.0f);
  const int code = player.motionCode;
  if (code >= 9 && code < 18) return;
  if (!(Dot3(state.aimDirection, player.forward) < kNear)) return;
  const float angle = (code < 9 ? -kAimStep : kAimStep) * AimFactor(player);
  RotateAboutAxis(state.aimDirection, Cross3(state.aimDirection, player.forward), angle);
}

void AimKeys(const Actor& player, GameState& state, const ConfigRecord& config) {
  const int pad = state.padWord;
  const int extra = state.extraWord;
  const int scheme = config.aimScheme;
  const float step = kAimStep * AimFactor(player);
  Vector3& aim = state.aimDirection;
  // Up wins over down, and right over left, when both are held; virtual flags act whatever the
  // tutorial level.
  if (Flag(kFlagAimUp) || SchemeHeld(scheme, Direction::Up, kAimKeyGate, pad, extra)) {
    RotateAboutAxis(aim, Cross3(aim, player.up), step);
  } else if (Flag(kFlagAimDown) || SchemeHeld(scheme, Direction::Down, kAimKeyGate, pad, extra)) {
    RotateAboutAxis(aim, Cross3(aim, player.up), -step);
  }
  if (Flag(kFlagAimRight) || SchemeHeld(scheme, Direction::Right, kAimKeyGate, pad, extra)) {
    RotateAboutAxis(aim, Cross3(aim, RightAxis(player)), step);
  } else if (Flag(kFlagAimLeft) || SchemeHeld(scheme, Direction::Left, kAimKeyGate, pad, extra)) {
    RotateAboutAxis(aim, Cross3(aim, RightAxis(player)), -step);
  }
}

void TurnByInput(CameraRecord& camera, Actor& player, GameState& state, const ConfigRecord& config) {
  const int pad = state.padWord;
  const int extra = state.extraWord;
  // turnMode 2 always turns, 1 turns only while the turn-hold binding is held, and any other value
  // never turns.
  const bool turning = config.turnMode == 2 || (config.turnMode == 1 && TurnHoldPressed(config, pad, extra) != 0);
  if (!turning) return;
  if (TurnUpPressed(config, pad, extra) != 0) {
    // Up turns by −π/32 about the right axis; there is at most one vertical and one horizontal
    // turn per frame.
    TurnPlayerFrame(camera, player, state, RightAxis(player), -kTurnStep);
  } else if (TurnDownPressed(config, pad, extra) != 0) {
    TurnPlayerFrame(camera, player, state, RightAxis(player), kTurnStep);
  }
  if (TurnRightPressed(config, pad, extra) != 0) {
    TurnPlayerFrame(camera, player, state, player.up, kTurnStep);
  } else if (TurnLeftPressed(config, pad, extra) != 0) {
    TurnPlayerFrame(camera, player, state, player.up, -kTurnStep);
  }
}

// One step of turning the player back toward the front of the stage.
void FaceFrontStep(CameraRecord& camera, Actor& player, GameState& state) {
  // Stops once forward is within π/36 (5°) of the front.
  static const float kFacing = std::cos(kPi / 36.0f);
  if (!(Dot3(player.forward, kFrontDirection) < kFacing)) return;
  Vector3 axis = Normalize3(Cross3(player.forward, kFrontDirection));
  // Facing (almost exactly) away from the front, as after a half turn, the
  // two directions span no plane: turn about up, which is square to forward.
  if (LengthSquared3(axis) == 0.0f) axis = player.up;
  TurnPlayerFrame(camera, player, state, axis, kFaceForwardStep);
}

void FaceForward(CameraRecord& camera, Actor& player, GameState& state, const ConfigRecord& config) {
  const int pad = state.padWord;
  const int extra = state.extraWord;
  // From tutorial level 3, KeyA with KeyB presses it, or KeyA alone when forwardMode is 1; the
  // virtual flag works at any level.
  const bool pressed =
      Flag(kFlagFaceForward) || (gTutorialLevel >= kFaceForwardGate && Held(config, BindingId::KeyA, pad, extra) &&
                                 (Held(config, BindingId::KeyB, pad, extra) || config.forwardMode == 1));
  if (pressed) {
    player.lockTarget = -1;
    FaceFrontStep(camera, player, state);
  }
  // In turnMode 0 without a lock this runs every frame, so a press in that mode gives two steps,
  // π/64 in all.
  if (config.turnMode == 0 && player.lockTarget == -1) FaceFrontStep(camera, player, state);
}

bool Aiming(const GameState& state, const ConfigRecord& config) {
  return AimingPressed(config, state.padWord, state.extraWord) != 0;
}

void AimingMode(const CameraRecord& camera, const Actor* actors, GameState& state, bool aiming) {
  static const float kNear = std::cos(kPi / 96.0f);
  const Actor& player = actors[0];
  if (!aiming) {
    // Aiming for four frames takes the aim angle from 0 to π/3 in steps of π/12; letting go brings
    // it back by the same steps.
    if (state.moveSpeedFactor < 1.2f) state.moveSpeedFactor += 0.1f;
    if (state.aimAngle > 0.0f) state.aimAngle -= kPi / 12.0f;
    return;
  }
  if (state.moveSpeedFactor > 0.8f) state.moveSpeedFactor -= 0.1f;
  if (state.aimAngle < kPi / 3.0f) state.aimAngle += kPi / 12.0f;
  // When the aim is more than π/96 off forward, it turns π/40 per frame toward forward, or toward
  // the lock candidate when no lock is held and the candidate is a slot from 1 up.
  if (!(Dot3(state.aimDirection, player.forward) < kNear)) return;
  Vector3 toward = player.forward;
  const int candidate = camera.lockCandidate;
  if (player.lockTarget == -1 && candidate >= 1 && candidate < kActorCount) {
    toward = Normalize3(actors[candidate].position - player.position);
  }
  RotateAboutAxis(state.aimDirection, Cross3(state.aimDirection, toward), kPi / 40.0f);
}

void AimingForceAndOpacity(Actor& player, GameState& state, bool aiming) {
  if (aiming) {
    player.force = player.force * 0.5f;
    // From 255 the opacity falls 30 a frame, stopping at 45 after seven frames (the first value
    // below 61), and climbs back to 255 in seven.
    if (state.playerOpacity >= 61) state.playerOpacity -= 30;
  } else if (state.playerOpacity < 255) {
    state.playerOpacity += 30;
  }
}

// A side or vertical move while locked bends the path around the target.
void LockAssist(Actor* actors) {
  Actor& player = actors[0];
  const Actor* target = ActorAtIndex(actors, player.lockTarget);
  // There is no pull without a lock, or for a code whose remainder by 9 is 4.
  if (target == nullptr || player.motionCode % 9 == 4) return;
  const Vector3 d = target->position - player.position;
  const float distanceSquared = LengthSquared3(d);
  if (!(distanceSquared > 0.0f)) return;  // standing on the target: no direction to pull in
  const Vector3 u = Normalize3(d);
  const float c = Dot3(u, Normalize3(player.velocity));
  // s is the squared sine of the angle between velocity and the way to the target; rounding can
  // push c² past 1, hence the check. The pull is mass·|v|²·s / d². Example: mass 1 and speed 2 at
  // right angles to a target 10 units away give 4/100 = 0.04 toward it.
  const float s = 1.0f - c * c;
  const float k = s > 0.0f ? s * LengthSquared3(player.velocity) : 0.0f;
  player.force = player.force + u * (k * player.mass / distanceSquared);
}

// One steered slot: its force, the player's own aim, turning, lock-on and
// aiming steps, the animation and force limit, then the player's aiming
// force and lock assist.
void SteerSlot(CameraRecord& camera, Actor* actors, int slot, GameState& state, const ConfigRecord& config) {
  Actor& a = actors[slot];
  AddMotionForce(a);
  bool aiming = false;
  if (slot == 0) {
    PullAim(a, state);
    AimKeys(a, state, config);
    TurnByInput(camera, a, state, config);
    FaceForward(camera, a, state, config);
    UpdateLockCandidate(camera, actors, state, config, PlayBoxHalfExtents(state));
    // The clamp runs after turning, facing and the lock update, and before AimingMode, whose turn
    // stays unclamped until the next frame.
    state.aimDirection = ClampAim(state.aimDirection, a.forward);
    aiming = Aiming(state, config);
    AimingMode(camera, actors, state, aiming);
  }
  // The blend and force limit come before the aiming halving and lock pull, so those two act on
  // the limited force.
  if (GetsAnimationAndLimit(a, slot)) {
    BlendMovementAnimation(actors, slot, state);
    LimitForce(a);
  }
  if (slot == 0) {
    AimingForceAndOpacity(a, state, aiming);
    LockAssist(actors);
  }
}

}  // namespace

// Up wins over down and picks the base code; right and left held together cancel, as do forward
// and back. Right subtracts 1, left adds 1, forward subtracts 9 and back adds 9. Example: up, left
// and back give MotionCodeOf(1, 0, 1) + 1 + 9, and nothing held gives kMotionNeutral.
int InputMotionCode(const ConfigRecord& config, int padWord, int extraWord) {
  const int scheme = config.moveScheme;
  const bool up = Flag(kFlagMoveUp) || SchemeHeld(scheme, Direction::Up, kMoveGate, padWord, extraWord);
  const bool down = Flag(kFlagMoveDown) || SchemeHeld(scheme, Direction::Down, kMoveGate, padWord, extraWord);
  const bool right = Flag(kFlagMoveRight) || SchemeHeld(scheme, Direction::Right, kMoveGate, padWord, extraWord);
  const bool left = Flag(kFlagMoveLeft) || SchemeHeld(scheme, Direction::Left, kMoveGate, padWord, extraWord);
  const bool gate = gTutorialLevel >= kMoveGate;
  const bool forward = Flag(kFlagForward) || (gate && Held(config, BindingId::Forward, padWord, extraWord));
  const bool back = Flag(kFlagBack) || (gate && Held(config, BindingId::Back, padWord, extraWord));
  int code = kMotionNeutral;
  if (up) {
    code = MotionCodeOf(1, 0, 1);
  } else if (down) {
    code = MotionCodeOf(1, 2, 1);
  }
  if (right != left) code += right ? -1 : 1;
  if (forward != back) code += forward ? -9 : 9;
  return code;
}

// Rotates forward, up, the aim and the camera's offset from the player by one matrix; lookAt is
// rewritten only when cameraTarget is 0, otherwise the rotated offset is dropped.
void TurnPlayerFrame(CameraRecord& camera, Actor& player, GameState& state, Vector3 axis, float angle) {
  const Matrix4 r = RotationAboutAxis(axis, angle);
  const Vector3 offset = TransformDirection(camera.lookAt - player.position, r);
  player.forward = TransformDirection(player.forward, r);
  player.up = TransformDirection(player.up, r);
  state.aimDirection = TransformDirection(state.aimDirection, r);
  if (camera.cameraTarget == 0) camera.lookAt = player.position + offset;
}

// An aim more than π/6 (30°) off forward is replaced by forward turned π/6 about aim × forward,
// which lands on the 30° cone; an aim within the cone is returned unchanged.
Vector3 ClampAim(Vector3 aim, Vector3 forward) {
  static const float kLimit = std::cos(kPi / 6.0f);
  if (!(Dot3(aim, forward) < kLimit)) return aim;
  Vector3 clamped = forward;
  RotateAboutAxis(clamped, Cross3(aim, forward), -kPi / 6.0f);
  return clamped;
}

// On each axis where the player is past the half extent, the force on that axis is replaced by
// −2·p·|v·m/p|, with a floor of 0.1 toward the centre. Example: p = 110 against a half of 100, v =
// 3 and mass 1 give −220·3/110 = −6; with v = 0 it is −0.1. Axes inside the box keep their force.
void PushPlayerIntoBox(Actor& player, Vector3 half) {
  const float halves[3] = {half.x, half.y, half.z};
  const float p[3] = {player.position.x, player.position.y, player.position.z};
  const float v[3] = {player.velocity.x, player.velocity.y, player.velocity.z};
  float* force[3] = {&player.force.x, &player.force.y, &player.force.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (!(std::fabs(p[axis]) > halves[axis])) continue;
    float f = -2.0f * p[axis] * std::fabs(v[axis] * player.mass / p[axis]);
    if (std::fabs(f) < 0.1f) f = -0.1f * p[axis] / std::fabs(p[axis]);
    *force[axis] = f;
  }
}

void PushAwayFrom(Actor& player, const Actor& other) {
  const Vector3 d = player.position - other.position;
  const float squared = LengthSquared3(d);
  // Two bodies at one point have no direction to part in.
  if (!(squared < kPushRangeSquared) || !(squared > 0.0f)) return;
  player.force = player.force + Normalize3(d) * (kPushStrength / squared);
}

void PlayerControl(CameraRecord& camera, Actor* actors, GameState& state, const ConfigRecord& config,
                   const SoundSet& /*sounds: the pass plays none*/) {
  const Vector3 half = PlayBoxHalfExtents(state);
  // The half extents are read before this return; a frame stop skips the whole pass.
  if (state.frameStop != 0) return;

  SetMoveTargetCodes(actors);
  // Under freeze the input is ignored but steering still runs; a neutral code keeps the previous
  // motion code.
  if (state.freeze == 0) {
    const int code = InputMotionCode(config, state.padWord, state.extraWord);
    if (code != kMotionNeutral) actors[0].motionCode = static_cast<int16_t>(code);
  }
  for (int slot = 0; slot < kActorCount; ++slot) {
    if (IsSteeredSlot(actors, slot, state)) SteerSlot(camera, actors, slot, state, config);
  }

  ApplyThrust(actors, state);
  KeepBulletsInBox(actors, state, half);
  PushPlayerIntoBox(actors[0], half);
  for (int slot = 1; slot < kActorCount; ++slot) {
    const Actor& other = actors[slot];
    // Live Actors push, and so does Actor 1 while its model is shown; only those slots are checked
    // for leaving the box.
    const bool pushes = IsActorLive(other) || (slot == 1 && ActorModelShown(other));
    if (!pushes) continue;
    PushAwayFrom(actors[0], other);
    RemoveIfLeftBox(actors, slot, state, half);
  }
}
