// Enemy spawners: bring an enemy to life in the first free Actor slot of the
// wanted kind. Slots 1 to 199 are searched in order; a slot of kind -1 ends
// the search and the failure is written to the kit's screen log with the
// wanted kind; a search that passes slot 199 fails silently.
//
// Each spawner takes one record whose fields are in its argument order, so
// call sites name every argument:
//   SpawnEnemy(actors, {.position = p, .p012 = {1, 0, 0}, .kind = 3, .life = 30, ...});
#pragma once

#include <array>
#include <cstdint>

#include "objects/play_records.h"

struct EnemySpawn {
  Vector3 position;
  Vector3 p012;  // params 0 to 2; params 3 to 5 become 0
  int kind;
  float life;
  int16_t behaviour;
  int16_t role;
  int16_t variant;
  int16_t dropKind;
};

struct EnemySpawnWithParams {
  Vector3 position;
  int kind;
  float life;
  int16_t behaviour;
  int16_t role;
  int16_t variant;
  int16_t dropKind;
  std::array<float, 6> params;
};

// A familiar of kind 7 with BehaviourRoutine 34.
struct EnemySpawnKind7 {
  Vector3 position;
  float life;
  int16_t role;
  int16_t variant;
  int16_t dropKind;
  Vector3 moveTarget;
  std::array<float, 6> params;
};

inline constexpr int kKind7 = 7;
inline constexpr int16_t kKind7Behaviour = 34;

void SpawnEnemy(Actor* actors, const EnemySpawn& spawn);
void SpawnEnemyWithParams(Actor* actors, const EnemySpawnWithParams& spawn);
void SpawnEnemyKind7(Actor* actors, const EnemySpawnKind7& spawn);

// The slot a spawn of this kind would take, or -1 when there is none (and
// whether the search met a slot of kind -1). Writes nothing.
struct EnemySlotSearch {
  int slot;
  bool metEnd;
};
EnemySlotSearch FindEnemySlot(const Actor* actors, int kind);
