// The actor update: once per frame, after the player's shots and control and
// before the collision pass. It moves the EffectSprites, runs every live
// Actor's BehaviourRoutine or its default physics, places and rights the
// Actors' models, applies each live bullet's step (returned by its motion
// earlier in the tick), orients the bullets and fills the DrawList.
//
// Draws no random number of its own; EffectSteer and the BehaviourRoutines
// draw, in sprite and slot order.
#pragma once

#include "objects/camera_record.h"
#include "objects/draw_list.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"

struct GameState;

// What the update lists in the frame's DrawList. A frame whose drawing no one
// observes lists the player's own entries only (its Actor and its bullets):
// play reads the player's defeat flashes back from the list (the frame sets
// their fade and growth from it, and the player's pickup test meets their
// scaled models), and listing everything ahead of them keeps them where a
// whole list has them, dropped alike when the list is full.
enum class DrawListing { kWhole, kPlayerOnly };

// `drawList` is emptied first, then filled as `listing` says; the state the
// update changes is the same either way.
void ActorUpdate(GameState& state, EffectSprite* sprites, Actor* actors, DrawList& drawList, DrawListing listing,
                 CameraRecord& camera, SoundSet* sounds);

// The EffectSprite motions.
// Steers toward the target Actor, at most 5 units per tick, tilted by pi/12
// about a random twist (one RandomUpTo draw).
Vector3 EffectSteer(Actor* actors, int target, Vector3 position, Vector3 velocity);
// Puts the sprite onto its target after the step.
Vector3 EffectToTarget(Actor* actors, int target, Vector3 position, Vector3 velocity);

// vector := vector x RotationAboutAxis(axis, angle).
void RotateAboutAxis(Vector3& vector, Vector3 axis, float angle);

// Distance of a point along the camera's view axis (from the eye toward the
// look-at point).
struct ViewAxis {
  Vector3 eye;
  Vector3 axis;  // lookAt - eye
  float length;  // |lookAt - eye|
};
ViewAxis ViewAxisOf(const CameraRecord& camera);
inline float ViewDepth(const ViewAxis& view, Vector3 p) {
  const Vector3 d{p.x - view.eye.x, p.y - view.eye.y, p.z - view.eye.z};
  return (d.x * view.axis.x + d.y * view.axis.y + d.z * view.axis.z) / view.length;
}
// Only entries deeper than this are drawn (the near clip distance).
inline constexpr float kNearDepth = 2.0f;

// Whether a bullet at p is inside the view cone of half-angle pi/3 about
// the view axis (with a margin of 12) and beyond the near distance.
bool BulletInViewCone(const ViewAxis& view, Vector3 p);
// The same test given the point's ViewDepth, worked out once by a caller
// that lists the bullet at that depth too.
bool BulletInViewConeAtDepth(const ViewAxis& view, Vector3 p, float depth);

// The midboss presentation: Actor 199's model stands in for Actor 1's while
// the section is -1 or 1 in stage indexes 1, 3, 5, 6 and 7.
bool MidbossStandIn(const GameState& state);

namespace actor_update_detail {
// The bullet part of the update for slot 0 or 1 (step, orientation, and
// the DrawList entries when given a list).
void UpdateBulletsOf(const GameState& state, Actor* actors, int slot, DrawList* drawList, const ViewAxis& view);
}  // namespace actor_update_detail
