// Small helpers shared by the bullet motion files.
#pragma once

#include "objects/play_records.h"
#include "platform/kit_math.h"

namespace motion_detail {

inline Bullet& Self(Actor* actors, const BulletRef& ref) { return BulletAt(actors, ref); }

// The Actor a bullet's tag names, or null when the tag is no Actor index
// (-1 after a restart): the tag motions then leave the velocity alone.
inline const Actor* TagActor(Actor* actors, int tag) { return ActorAtIndex(actors, tag); }

// The side axis of a bullet: up x forward.
inline Vector3 SideAxis(Vector3 up, Vector3 forward) { return Cross3(up, forward); }

// Step of the fast-start motions: v x (2 - t / 10) while t < 10.
inline Vector3 FastStartStep(Vector3 v, float t) { return t < 10.0f ? v * (2.0f - t / 10.0f) : v; }

// Step of the braking motions: v x sqrt((p0 - t) / p0) while t < p0.
Vector3 BrakeStep(Vector3 v, float t, float p0);

// v x num / den component by component, in that order of operations.
inline Vector3 ScaleRatio(Vector3 v, float num, float den) {
  return {v.x * num / den, v.y * num / den, v.z * num / den};
}

}  // namespace motion_detail
