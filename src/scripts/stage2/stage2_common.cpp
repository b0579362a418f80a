/*
 * Defines the flat axis rows, the boss ring spawn and the flash that the header declares; each is
 * a thin wrapper that fixes the usual arguments before passing them to the shared spawn routines.
 */
#include "scripts/stage2/stage2_common.h"

#include "core/direction_helpers.h"
#include "platform/kit_math.h"
#include "scripts/stage_script.h"

namespace stage2 {

AxisRows FlatAxes(const Actor& boss) { return AxisRows{{boss.forward, Cross3(boss.up, boss.forward), kZero}}; }

void BossRing(Actor* actors, int a, int perRing, int rings, float latitude, float longitude,
              const SphereVolley& volley) {
  SpawnBossRingSphere(actors, RingLayout{a, perRing, rings, latitude, longitude, 1, 0, 1.0f}, volley);
}

void Flash(Actor* actors, int ticks) { SpawnFlash(actors, actors[1].position, -static_cast<float>(ticks)); }

}  // namespace stage2
