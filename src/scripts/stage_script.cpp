#include "scripts/stage_script.h"

#include <new>
#include <stdexcept>

#include "shell/base/direction_helpers.h"
#include "shell/base/game_state.h"

int BgmCaptionCounter = 0;

int StageWorkSize(int stageIndex) {
  switch (stageIndex) {
    case 0: return 12;
    case 5: return 200;
    case 6: return 250;
    case 7: return 400;
    default: return 5;
  }
}

bool AllocateStageWork(StageWork& work, std::size_t records) {
  try {
    work.records.assign(records, Vector3{0.0f, 0.0f, 0.0f});
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  work.records.clear();
  return false;
}

Vector3* StageWorkRecord(StageWork& work, int k) {
  if (k < 0 || static_cast<std::size_t>(k) >= work.records.size()) return nullptr;
  return &work.records[static_cast<std::size_t>(k)];
}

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
