#include "scripts/phantasm/phantasm_midboss_common.h"

namespace phantasm_midboss {

Bullet* SpawnAndFind(Actor* actors, const BulletSpawn& spawn) {
  // The spawner fills the first free record: find it first.
  Bullet* free = nullptr;
  ForEachRecord(actors, spawn.group, [&](Bullet& b) {
    if (free == nullptr && b.age < 0.0f) free = &b;
  });
  SpawnBullet(actors, 1, spawn);
  return free != nullptr && free->age >= 0.0f ? free : nullptr;
}

}  // namespace phantasm_midboss
