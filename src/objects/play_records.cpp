/*
 * Holds the process-wide play globals. It also converts floats to ints, mapping non-finite or
 * out-of-range values to 0, so that FindBulletByStoredRef can bounds-check a reference stored in
 * params before indexing.
 */
#include "objects/play_records.h"

#include <cmath>

uint8_t gGravityDown = 1;
float gMotionScale = 1.0f;
BulletRef gLastSpawnedRef = {0, 0, 0};

int TruncToInt(float value) {
  if (!std::isfinite(value)) return 0;
  const float t = std::trunc(value);
  // 2147483648 is 2 to the 31st, so for example 3e9 returns 0.
  if (t < -2147483648.0f || t >= 2147483648.0f) return 0;
  return static_cast<int>(t);
}

Bullet* FindBulletByStoredRef(Actor* actors, float actor, float group, float index) {
  const int a = TruncToInt(actor);
  const int g = TruncToInt(group);
  const int i = TruncToInt(index);
  if (a < 0 || a >= kActorCount || g < 0 || g >= kGroupCount) return nullptr;
  const Actor& owner = actors[a];
  if (i < 0 || i >= owner.groupCapacity[g] || owner.groupBullets[g] == nullptr) return nullptr;
  return &owner.groupBullets[g][i];
}
