/*
 * Runs each bullet record through its tick. AgeAndMoveBullets walks every group of Actors 0 and 1
 * through ForEachLiveBullet, ages each record, stores its motion's step, and frees the record
 * through FreeBullet once it passes its life limit; it then trims the group's walked range.
 * ClearBossBulletsOnMiss frees Actor 1's groups that are not kept in the same way. OrientAlongStep
 * keeps the axes of the last step in the record and works them out again only when the step's bits
 * change.
 */
#include "objects/bullets.h"

#include <cstring>

#include "core/game_state.h"
#include "objects/bullet_spawn.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 has no padding to compare");

namespace {

bool IsModelGroup(int groupType) { return groupType == kGroupModelBeams || groupType == kGroupModels; }

// Bitwise, not ==: -0 and 0 give axes with different signs, and a NaN step
// gives the same NaN axes again.
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

}  // namespace

void FreeBullet(Bullet& b, int groupType) {
  if (IsModelGroup(groupType)) ShowModel(b.handle, 0);
  b.age = kFreedAge;
  b.lifeLimit = kFreedAge;
}

void AgeAndMoveBullets(GameState& state, Actor* actors, float& motionClock) {
  for (int actor = 0; actor < 2; ++actor) {
    Actor& owner = actors[actor];
    for (int g = 0; g < kGroupCount; ++g) {
      const int type = owner.groupType[g];
      // A motion may fill a record above the end; it is aged in this pass.
      ForEachLiveBullet(owner, g, [&](Bullet& b, int i) {
        BulletRef ref{actor, g, i};
        if (state.freeze == 0) b.age += 1.0f;
        if (b.motion != nullptr) {
          b.step = b.motion(actors, ref, b.age, b.tag, b.params, b.step, b.velocity, b.forward, b.up, motionClock);
        }
        const float radiusScale = owner.groupRadius[g] / 100.0f;
        if (b.age > 10000.0f && type == kGroupModels) {
          // Worked: with radiusScale 0.5 and lifeLimit - age at 5, 4, 3, 2, 1 over the last ticks,
          // the scale goes 0.5, 0.4, 0.3, 0.2, 0.1.
          const float s = radiusScale * (b.lifeLimit - b.age) / 5.0f;
          ScaleModel(b.handle, Vector3{s, s, s});
        }
        if (b.age > b.lifeLimit) {
          if (type == kGroupModels && b.age > 10000.0f) {
            ScaleModel(b.handle, Vector3{radiusScale, radiusScale, radiusScale});
          }
          FreeBullet(b, type);
        }
      });
      // This runs after the whole group has been walked, so records freed at the top this tick
      // leave the walked range before the next pass or free-record search.
      TrimGroupLiveEnd(owner, g);
    }
  }
}

void ClearBossBulletsOnMiss(Actor* actors, KeptGroups kept) {
  Actor& boss = actors[1];
  for (int g = 0; g < kGroupCount; ++g) {
    if (GroupKept(kept, g, boss.role)) continue;
    const int type = boss.groupType[g];
    ForEachLiveBullet(boss, g, [type](Bullet& b, int) { FreeBullet(b, type); });
  }
}

void OrientAlongStep(Bullet& b) {
  if (!SameBits(b.step, b.orientedStep)) {
    b.orientedStep = b.step;
    b.orientedForward = Normalize3(b.step);
    b.orientedUp = UpAxisForForward(b.orientedForward);
  }
  b.forward = b.orientedForward;
  b.up = b.orientedUp;
}
