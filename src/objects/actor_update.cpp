/*
 * Advances every Actor and effect sprite by one tick and builds the frame's draw list. ActorUpdate
 * clears the list and moves effect sprites through their motion functions. For each slot it then
 * moves the Actor, lists it and hands slots 0 and 1 to the bullet update. Finally it lists wall
 * and effect sprites when the whole list is wanted. The camera record is shared: moving the player
 * may carry its look-at point, so each slot's view axis is taken after that slot moves. On midboss
 * stages slot 1 is placed, oriented and listed through Actor 199's model.
 */
#include "objects/actor_update.h"

#include <cmath>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "core/stage_index.h"
#include "objects/behaviour_routines.h"
#include "objects/model_visibility.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"

namespace {

constexpr int kStandInSlot = 199;

bool GravityIsDown() { return gGravityDown != 0; }

void MoveEffectSprites(Actor* actors, EffectSprite* sprites) {
  for (int i = 0; i < kEffectSpriteCount; ++i) {
    EffectSprite& s = sprites[i];
    // Each sprite's motion returns its new velocity from the Actors and its target, and the
    // position then advances by that velocity.
    if (!IsEffectSpriteOn(s) || !s.motion) continue;
    s.velocity = s.motion(actors, s.target, s.position, s.velocity);
    s.position = s.position + s.velocity;
  }
}

// Rights a model's up axis toward the gravity side by a tenth of a half turn
// of its error per tick, with a kick out of the upside-down balance.
void RightUpAxis(Actor& a) {
  const Vector3 s = Cross3(a.up, a.forward);
  // s is the right axis, and its y component is the roll error, with the sign swapped when gravity
  // points the other way.
  const float tilt = GravityIsDown() ? -s.y : s.y;
  RotateAboutAxis(a.up, a.forward, tilt * kPi / 10.0f);
  const bool upsideDown = GravityIsDown() ? a.up.y < 0.0f : a.up.y > 0.0f;
  // Near the upside-down balance the correction is too small to leave it, so an extra pi/36 turn
  // breaks the balance.
  if (upsideDown && std::fabs(tilt) < kPi / 24.0f) RotateAboutAxis(a.up, a.forward, kPi / 36.0f);
}

bool SpinsWithTimer(const Actor& a) {
  switch (a.behaviourNumber) {
    case 5:
    case 11:
    case 12:
    case 19:
    case 26:
      return true;
    case 34:
      return a.role < 4;
    default:
      return false;
  }
}

void OrientActorModel(const Actor& a, int slot) {
  const Vector3 p012{a.params[0], a.params[1], a.params[2]};
  // Odd slots spin the other way, and a timer of 6 gives a quarter turn.
  const float spin = (slot % 2 == 1 ? -1.0f : 1.0f) * (a.timer * kPi / 12.0f);
  // Slots 0 and 1 always fall through to the default orientation below.
  if (slot >= 2) {
    if (SpinsWithTimer(a)) {
      OrientModelByAxes(a.model, -a.forward, a.up, spin);
      return;
    }
    if (a.behaviourNumber == 7) {
      OrientModelByAxes(a.model, Cross3(p012, a.up), a.up, spin);
      return;
    }
    if (a.behaviourNumber == 6) {
      OrientModelByAxes(a.model, p012, a.up, 0.0f);
      return;
    }
    if (a.behaviourNumber == 34) {  // role 4 and above
      // Uses params 3-5 and the move target as the two orienting axes.
      OrientModelByAxes(a.model, Vector3{a.params[3], a.params[4], a.params[5]}, a.moveTarget, 0.0f);
      return;
    }
  }
  OrientModelByAxes(a.model, -a.forward, a.up, 0.0f);
}

void MoveActor(GameState& state, Actor* actors, int slot, CameraRecord& camera, SoundSet* sounds) {
  Actor& a = actors[slot];
  const BehaviourRoutine routine = BehaviourRoutineFor(a.behaviourNumber);
  if (a.behaviourNumber != 0 && slot != 0) {
    // A behaviour with no routine keeps its velocity.
    if (routine) routine(state, actors, slot, sounds);
  } else {
    // The player and behaviour 0 use damped force. For example, with mass 10 and no force, a
    // velocity of 10 becomes 10 - 50 / 10 = 5.
    a.force = a.force + a.velocity * -5.0f;
    a.acceleration = a.force * (1.0f / a.mass);
    a.velocity = a.velocity + a.acceleration;
  }
  a.position = a.position + a.velocity;
  // The camera is carried only when the player has no lock target and the camera target is 0 or
  // 1000.
  if (slot == 0 && a.lockTarget == -1 && (camera.cameraTarget == 0 || camera.cameraTarget == 1000)) {
    camera.lookAt = camera.lookAt + a.velocity;  // the camera is carried along with the player
  }
  // Actors without a model stop here, after their position has moved.
  if (!ActorHasModel(a)) return;
  if (slot == 1 && MidbossStandIn(state)) {
    const KitHandle standIn = actors[kStandInSlot].model;
    PlaceModel(standIn, a.position);
    const Vector3 s = Cross3(a.up, a.forward);
    RotateAboutAxis(a.up, a.forward, -s.y * kPi / 10.0f);
    OrientModelByAxes(standIn, -a.forward, a.up, 0.0f);
    return;
  }
  PlaceModel(a.model, a.position);
  // The up axis is righted first, so the model is oriented with this tick's corrected axis.
  RightUpAxis(a);
  OrientActorModel(a, slot);
}

void ListActor(const GameState& state, const Actor* actors, int slot, DrawList& drawList, const ViewAxis& view) {
  const float depth = ViewDepth(view, actors[slot].position);
  // The negated test keeps a NaN depth from being listed.
  if (!(depth > kNearDepth)) return;
  const Actor* drawn = (slot == 1 && MidbossStandIn(state)) ? &actors[kStandInSlot] : &actors[slot];
  AppendDrawListEntry(drawList, DrawListEntry{drawn, depth, slot, kDrawKindActor, 0, Vector3{0, 0, 0}, 0});
}

void ListWallSprites(const GameState& state, DrawList& drawList, const ViewAxis& view) {
  if (state.stageIndex != kStage3 && state.stageIndex != kPhantasmStage) return;
  // The wall sprites follow the decor opacity of stage model 5.
  if (!(DecorOpacity(state, 5) > 0.5f)) return;
  for (int m = 5; m < kStageModelCount; ++m) {
    const Vector3 base = ModelPosition(state.stageModels[m]);
    for (int k = 0; k < 6; ++k) {
      // Six sprites stack every 30 units from 30 upward: k 0 sits at height 30 with offset 40, and
      // k 5 at 180 with offset 15.
      const Vector3 p = base + Vector3{0.0f, 30.0f + 30.0f * static_cast<float>(k), 0.0f};
      const float depth = ViewDepth(view, p);
      if (!(depth > kNearDepth)) continue;
      AppendDrawListEntry(drawList, DrawListEntry{&state.stageModels[4], depth, kDrawOwnerWallSprite, m, 0,
                                                  Vector3{40.0f - 5.0f * static_cast<float>(k), 0.0f, 0.0f}, k});
    }
  }
}

void ListEffectSprites(const EffectSprite* sprites, DrawList& drawList, const ViewAxis& view) {
  for (int i = 0; i < kEffectSpriteCount; ++i) {
    const EffectSprite& s = sprites[i];
    if (!IsEffectSpriteOn(s)) continue;
    const float depth = ViewDepth(view, s.position);
    if (!(depth > kNearDepth)) continue;
    AppendDrawListEntry(drawList, DrawListEntry{&s, depth, 1, kDrawKindEffectSprite, i, Vector3{0, 0, 0}, 0});
  }
}

}  // namespace

bool MidbossStandIn(const GameState& state) {
  // True only in sections -1 and 1 on the five midboss stages.
  if (state.section != -1 && state.section != 1) return false;
  switch (state.stageIndex) {
    case kStage2:
    case kStage4:
    case kStage6:
    case kExtraStage:
    case kPhantasmStage:
      return true;
    default:
      return false;
  }
}

void RotateAboutAxis(Vector3& vector, Vector3 axis, float angle) {
  vector = TransformDirection(vector, RotationAboutAxis(axis, angle));
}

ViewAxis ViewAxisOf(const CameraRecord& camera) {
  const Vector3 axis = camera.lookAt - camera.eye;
  // The axis is not normalized; its length is stored beside it.
  return ViewAxis{camera.eye, axis, Length3(axis)};
}

bool BulletInViewCone(const ViewAxis& view, Vector3 p) { return BulletInViewConeAtDepth(view, p, ViewDepth(view, p)); }

bool BulletInViewConeAtDepth(const ViewAxis& view, Vector3 p, float d) {
  // The half-angle is pi/3, whose tangent is about 1.732.
  static const float kTanHalfCone = std::tan(kPi / 3.0f);
  if (!(d > kNearDepth)) return false;
  // d * tan(acos(d / L)) is the distance from the axis, sqrt(L^2 - d^2); a
  // rounding that leaves d above L counts as on the axis.
  const float L = Length3(p - view.eye);
  const float offAxis2 = L * L - d * d;
  const float offAxis = offAxis2 > 0.0f ? std::sqrt(offAxis2) : 0.0f;
  // Points up to 12 units outside the cone are accepted. For example, d 100 and L 200 give offAxis
  // 173.2 and d*tan 173.2, which is on the edge and so in view.
  return offAxis - d * kTanHalfCone < 12.0f;
}

Vector3 EffectSteer(Actor* actors, int target, Vector3 position, Vector3 velocity) {
  const Actor* t = ActorAtIndex(actors, target);
  if (!t) return velocity;
  const Vector3 d = t->position - position;
  const float L = Length3(d);
  // The pull scales the displacement by the distance, so it grows with the square of the distance.
  constexpr float kPull = (kPi / 128.0f) * (kPi / 128.0f);
  Vector3 v = velocity + d * L * kPull;
  // Speed is capped at 5 before the direction is handed to RandomDirectionOnCone with pi/12.
  if (Length3(v) > 5.0f) v = Normalize3(v) * 5.0f;
  return RandomDirectionOnCone(v, kPi / 12.0f);
}

Vector3 EffectToTarget(Actor* actors, int target, Vector3 position, Vector3 velocity) {
  const Actor* t = ActorAtIndex(actors, target);
  if (!t) return velocity;
  // Returns the whole displacement, so once MoveEffectSprites adds it the sprite sits on the
  // target.
  return t->position - position;
}

void ActorUpdate(GameState& state, EffectSprite* sprites, Actor* actors, DrawList& drawList, DrawListing listing,
                 CameraRecord& camera, SoundSet* sounds) {
  drawList.count = 0;
  const bool whole = listing == DrawListing::kWhole;
  // frameStop halts every sprite and Actor, but the draw list is still rebuilt.
  if (!state.frameStop) MoveEffectSprites(actors, sprites);

  for (int slot = 0; slot < kActorCount; ++slot) {
    Actor& a = actors[slot];
    // Actor 1 is processed even when it is not live.
    if (!IsActorLive(a) && slot != 1) continue;
    // A freeze stops every Actor except Actor 1.
    const bool moves = !state.frameStop && (slot == 1 || !state.freeze);
    if (moves) MoveActor(state, actors, slot, camera, sounds);

    const bool listed = whole || slot == 0;
    const bool hasBullets = slot == 0 || slot == 1;
    // Outside the whole listing only the player is listed, but Actor 1's bullets still update.
    if (!listed && !hasBullets) continue;
    // The view follows the camera, which the player's movement may carry.
    const ViewAxis view = ViewAxisOf(camera);
    if (listed) ListActor(state, actors, slot, drawList, view);
    // Passing a null draw list lets the bullet update run without listing anything.
    if (hasBullets) actor_update_detail::UpdateBulletsOf(state, actors, slot, listed ? &drawList : nullptr, view);
  }

  // Wall and effect sprites are listed only in the whole listing, with the camera as it stands
  // after every Actor has moved.
  if (!whole) return;
  const ViewAxis view = ViewAxisOf(camera);
  ListWallSprites(state, drawList, view);
  ListEffectSprites(sprites, drawList, view);
}
