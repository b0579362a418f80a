/*
 * Converts a stage5::Ring into the RingLayout and SphereVolley that SpawnRingSphere takes, always
 * for shooter 1 with additive 0 and size 1. Every Ring field maps one to one. Flash only forwards
 * to SpawnFlash with a fixed -6.
 */
#include "scripts/stage5/stage5_common.h"

#include "core/direction_helpers.h"
#include "objects/bullet_spawn.h"
#include "platform/kit_math.h"

namespace stage5 {

void SpawnRing(Actor* actors, const Ring& r) {
  const RingLayout layout{.latitudeSteps = r.a,
                          .perRing = r.perRing,
                          .rings = r.rings,
                          .latitudeOffset = r.latitudeOffset,
                          .longitudeOffset = r.longitudeOffset,
                          .poles = r.poles,
                          .additive = 0,
                          .size = 1.0f};
  const SphereVolley volley{.group = r.group,
                            .offset = r.offset,
                            .distance = r.distance,
                            .axes = r.axes,
                            .vector = r.vector,
                            .velocityMode = r.velocityMode,
                            .baseSpeed = r.baseSpeed,
                            .jitter = r.jitter,
                            .spread = r.spread,
                            .lifetime = r.lifetime,
                            .params = {r.params[0], r.params[1], r.params[2], r.params[3], r.params[4], r.params[5]},
                            .motion = r.motion};
  SpawnRingSphere(actors, 1, layout, volley);
}

void Flash(Actor* actors, Vector3 at) { SpawnFlash(actors, at, -6.0f); }

}  // namespace stage5
