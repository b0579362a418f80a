// An Arena set up for the collision pass and the defeat drops: the player's
// shot, spark and item groups, a few boss groups, the StageWork and a
// SoundSet whose handles name their entries (500 + entry) in the kit's call
// log.
#pragma once

#include <algorithm>
#include <string>

#include "objects/arena.h"
#include "objects/collisions.h"
#include "objects/enemy_defeat.h"
#include "platform/kit_call_log.h"
#include "scripts/stage_script.h"

struct CollisionArena : Arena {
  StageWork work;

  CollisionArena() {
    work.records.assign(12, Vector3{0.0f, 0.0f, 0.0f});
    for (int k = 0; k < kSoundSetSize; ++k) sounds.entries[k] = 500 + k;
    Actor& p = actors[0];
    p.radius = 1.0f;
    p.position = Vector3{0.0f, 0.0f, 0.0f};
    SetGroup(0, 0, 20, kGroupImages, 5.0f);
    SetGroup(0, 1, 20, kGroupImages, 5.0f);
    SetGroup(0, 2, 10, kGroupImages, 15.0f);
    SetGroup(0, 3, 20, kGroupImages, 1.0f);
    SetGroup(0, kScoreItemGroup, 200, kGroupImages, 2.0f);
    SetGroup(0, kPointItemGroup, 50, kGroupImages, 3.0f);
    SetGroup(0, kPowerItemGroup, 50, kGroupImages, 3.0f);
    for (int g : kHitSparkGroups) SetGroup(0, g, 50, kGroupImages, 1.0f);
    SetGroup(0, kDefeatFlashGroup, 20, kGroupModels, 1.0f);
    SetGroup(0, kBombItemGroup, 2, kGroupImages, 5.0f);
    SetGroup(0, kLifeItemGroup, 2, kGroupImages, 5.0f);
    for (int g = 0; g < 4; ++g) SetGroup(1, g, 20, kGroupImages, 5.0f);
    SetGroup(1, 10, 100, kGroupImages, 5.0f);
    GameState& s = *state;
    s.shotDamage[0] = 3.0f;
    s.shotDamage[1] = 1.2f;
    s.shotDamage[2] = 18.0f;
    s.shotDamage[3] = 0.0f;
    s.difficulty = 1;
    s.sectionFrame = 0;
    s.hitCounter = 1;
    s.spellBonusValid = 1;
    s.section = 0;
  }

  // A bullet of Actor `owner`'s group at `p`, `age` ticks old.
  Bullet& Put(int owner, int g, int r, Vector3 p, float age = 5.0f, float lifeLimit = kUnlimitedLife) {
    Bullet& b = At(owner, g, r);
    b.position = p;
    b.age = age;
    b.lifeLimit = lifeLimit;
    return b;
  }

  Actor& Enemy(int slot, Vector3 p, float life = 10.0f, int16_t kind = 3) {
    Actor& e = actors[slot];
    e.model = -2;
    e.kind = kind;
    e.life = life;
    e.radius = 5.0f;
    e.position = p;
    e.forward = Vector3{0.0f, 0.0f, 1.0f};
    e.up = Vector3{0.0f, 1.0f, 0.0f};
    return e;
  }

  void Pass() { CollisionPass(sounds, work, *state, actors.data()); }

  int Live(int owner, int g) {
    int n = 0;
    for (int r = 0; r < actors[owner].groupCapacity[g]; ++r) n += At(owner, g, r).age >= 0.0f ? 1 : 0;
    return n;
  }
};

// The kit call log around one call.
template <typename F>
std::vector<std::string> Logged(F f) {
  ClearKitCallLog();
  EnableKitCallLog(true);
  f();
  EnableKitCallLog(false);
  return KitCallLog();
}

inline int CountSound(const std::vector<std::string>& log, int entry) {
  const std::string line = "StartSound " + std::to_string(500 + entry) + " 1 1";
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}
