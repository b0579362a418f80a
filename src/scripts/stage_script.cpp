/*
 * Holds the storage of the music caption counter and the helpers every stage script shares: the
 * boss's move target, the skip of an entry scene and the bullet colour cycle.
 */
#include "scripts/stage_script.h"

#include "core/direction_helpers.h"
#include "core/game_state.h"

int gBgmCaptionCounter = 0;

Vector3 BossMoveTarget(int mode, Vector3) {
  if (mode != 1) return kBossHome;
  const Vector3 v = RandomDirection(30.0f);
  return Vector3{4.0f * v.x, 4.0f * v.y, v.z - 130.0f};
}

void SkipToFirstAttack(GameState&, Actor* actors, EffectSprite*, SoundSet, StageWork&) {
  actors[1].motionCode = 13;
  actors[1].role = 1;
}

int CycleColourGroup(int n) {
  static constexpr int kGroups[7] = {4, 1, 17, 16, 3, 15, 0};
  const int r = n % 7;
  if (r < 0) return r;
  return kGroups[r];
}
