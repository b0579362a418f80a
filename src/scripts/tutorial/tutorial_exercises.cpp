/*
 * Carries out the tutorial's longer exercises on a Lesson, one call a frame. They turn the player
 * back toward -z and test its return, drop point items, and make the two lock-on targets fire ring
 * spheres while refilling them when no lock is held. Only the turn's cosine persists between
 * calls; all other state lives in the GameState and the Actors.
 */
#include "scripts/tutorial/tutorial_exercises.h"

#include <cmath>

#include "core/control_actions.h"
#include "objects/bullet_spawn.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "scripts/script_helpers.h"
#include "scripts/sound_entries.h"
#include "scripts/stage_script.h"

namespace tutorial {
namespace {

constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};
constexpr Vector3 kFacing{0.0f, 0.0f, -1.0f};  // the way the player faces at the start
constexpr float kTurnStep = 0.0872664675f;     // 5 degrees
constexpr float kReturnDistanceSquared = 500.0f;
// A player facing exactly +z has no turning axis toward -z (the cross
// product is zero); it is turned about the world's vertical instead.
constexpr Vector3 kAxisWhenOpposite{0.0f, 1.0f, 0.0f};

constexpr int kItemGroup = 5;  // the player's group of point items

// Fires one ring sphere from the target and sends its move target to a fresh random point from
// BossMoveTarget(1), so the target drifts between volleys.
void TargetVolley(Lesson& l, int slot) {
  Actor& target = l.actors[slot];
  PlaySe(l.sounds, kSoundShot1);
  target.moveTarget = BossMoveTarget(1);
  const RingLayout layout{.latitudeSteps = 8,
                          .perRing = 6,
                          .rings = 3,
                          .latitudeOffset = 0.0f,
                          .longitudeOffset = 0.0f,
                          .poles = 1,
                          .additive = 0,
                          .size = 1.0f};
  // Fired as Actor 1, centred on the target.
  const SphereVolley volley{.group = 0,
                            .offset = target.position - l.actors[1].position,
                            .distance = 10.0f,
                            .axes = BossAxes(target),
                            .vector = kZero,
                            .velocityMode = kVelocityViaPoint,
                            .baseSpeed = 3.0f,
                            .jitter = 0.0f,
                            .spread = 0.0f,
                            .lifetime = 1.0f,
                            .params = {},
                            .motion = &MotionConstant};
  SpawnBossRingSphere(l.actors, layout, volley);
}

}  // namespace

void ReturnWalk(Lesson& l) {
  l.state.dialogueAutoAdvance = -1;
  Actor& player = l.actors[0];
  player.lockTarget = -1;
  gTutorialLevel = 0;  // the player is steered to its move target

  // Computed on the first call only. The cosine of 5 degrees is about 0.9962, so the turning stops
  // once forward is within 5 degrees of -z.
  static const float kTurnCos = std::cos(kTurnStep);
  const Vector3 f = player.forward;
  if (!(Dot3(f, kFacing) < kTurnCos)) return;           // already facing -z, or not a number
  Vector3 axis = Normalize3(Vector3{-f.y, f.x, 0.0f});  // unit(f x (0, 0, -1))
  if (axis == kZero) axis = kAxisWhenOpposite;
  const Matrix4 turn = RotationAboutAxis(axis, kTurnStep);
  // One rotation turns forward, up and the aim together, so their angles to each other stay as
  // they were.
  player.forward = TransformDirection(player.forward, turn);
  player.up = TransformDirection(player.up, turn);
  l.state.aimDirection = TransformDirection(l.state.aimDirection, turn);
}

bool WithinReturnDistance(const Actor& player) {
  return LengthSquared3(player.moveTarget - player.position) <= kReturnDistanceSquared;
}

void SpawnPointItem(Lesson& l) {
  // Each call makes a new random draw, so each item starts at its own point.
  const Vector3 v = BossMoveTarget(1);
  // Spawned as Actor 0's bullet at the absolute point v with 1 added to z. The frame clock t goes
  // into the fifth motion parameter.
  SpawnBullet(l.actors, 0,
              {.group = kItemGroup,
               .offset = {v.x, v.y, v.z + 1.0f},
               .positionMode = kPositionAbsolute,
               .distance = 0.0f,
               .axes = {},
               .angles = {0.0f, 0.0f, 0.0f},
               .vector = v,
               .velocityMode = kVelocityFromVector,
               .speed = 3.0f,
               .jitter = 0.0f,
               .lifetime = 1.0f,
               .params = {0.0f, 0.0f, 0.0f, 0.0f, static_cast<float>(l.t), 0.0f},
               .motion = &MotionConstant,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
}

void LockOnVolleysAndRestore(Lesson& l) {
  Actor* a = l.actors;
  // With t = 100 Actor 2 fires, and with t = 150 Actor 3 fires, each every 100 frames. A dead
  // target stops firing.
  if (l.t % 100 == 0 && a[2].life > 0.0f) TargetVolley(l, 2);
  if (l.t % 100 == 50 && a[3].life > 0.0f) TargetVolley(l, 3);
  // Damage only holds while a lock is held. Without one, each live target is refilled to 100 every
  // frame, and a downed target stays down.
  if (a[0].lockTarget == -1) {
    for (int slot : {2, 3}) {
      if (a[slot].life > 0.0f) a[slot].life = 100.0f;
    }
  }
}

}  // namespace tutorial
