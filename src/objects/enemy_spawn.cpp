/*
 * Brings enemies to life in reused Actor slots. Each spawner calls TakeSlot, which runs
 * FindEnemySlot and reports a failed search, and then Fill copies one SlotFill record into the
 * slot. The spawners differ only in how they build that record; the kind-7 spawner also sets
 * moveTarget and always uses behaviour 34.
 */
#include "objects/enemy_spawn.h"

#include <string>

#include "platform/kit_math.h"
#include "platform/kit_system.h"
#include "platform/kit_text_encoding.h"

namespace {

struct SlotFill {
  Vector3 position;
  float life;
  int16_t role;
  int16_t variant;
  int16_t dropKind;
  int16_t behaviour;
  float params[6];
};

void ReportNoSlot(int kind) {
  // Built once, on first use, and already converted to CP932 for the screen log.
  static const std::string prefix = Cp932FromUtf8("エラー：敵が確保できませんでした。:");
  const std::string line = prefix + std::to_string(kind);
  PrintToScreenLog("%s", line.c_str());
}

// Takes the slot or reports the failure; returns the slot or null.
Actor* TakeSlot(Actor* actors, int kind) {
  const EnemySlotSearch found = FindEnemySlot(actors, kind);
  if (found.slot < 0) {
    if (found.metEnd) ReportNoSlot(kind);
    return nullptr;
  }
  return &actors[found.slot];
}

void Fill(Actor* actors, Actor& a, const SlotFill& f) {
  a.life = f.life;
  // The slot is reused, so its timer has to restart from 0.
  a.timer = 0.0f;
  a.position = f.position;
  a.role = f.role;
  a.variant = f.variant;
  a.lockTarget = 0;  // aimed shots aim at the player
  for (int k = 0; k < 6; ++k) a.params[k] = f.params[k];
  // Each enemy starts facing the player's position at the moment it spawns.
  a.forward = Normalize3(actors[0].position - f.position);
  a.up = Vector3{0.0f, 1.0f, 0.0f};
  a.behaviourNumber = f.behaviour;
  a.dropKind = f.dropKind;
}

}  // namespace

EnemySlotSearch FindEnemySlot(const Actor* actors, int kind) {
  for (int slot = 1; slot < kActorCount; ++slot) {
    const Actor& a = actors[slot];
    if (a.kind == -1) return {-1, true};
    // A slot is free when its kind matches and its life is 0 or less; Fill never writes kind, so
    // spawning never changes a slot's kind.
    if (a.kind == kind && a.life <= 0.0f) return {slot, false};
  }
  return {-1, false};
}

void SpawnEnemy(Actor* actors, const EnemySpawn& s) {
  Actor* a = TakeSlot(actors, s.kind);
  if (!a) return;
  Fill(actors, *a,
       SlotFill{s.position,
                s.life,
                s.role,
                s.variant,
                s.dropKind,
                s.behaviour,
                {s.p012.x, s.p012.y, s.p012.z, 0.0f, 0.0f, 0.0f}});
}

void SpawnEnemyWithParams(Actor* actors, const EnemySpawnWithParams& s) {
  Actor* a = TakeSlot(actors, s.kind);
  if (!a) return;
  Fill(actors, *a,
       SlotFill{s.position,
                s.life,
                s.role,
                s.variant,
                s.dropKind,
                s.behaviour,
                {s.params[0], s.params[1], s.params[2], s.params[3], s.params[4], s.params[5]}});
}

void SpawnEnemyKind7(Actor* actors, const EnemySpawnKind7& s) {
  Actor* a = TakeSlot(actors, kKind7);
  if (!a) return;
  // Fill leaves moveTarget untouched, so the value set here stays.
  a->moveTarget = s.moveTarget;
  Fill(actors, *a,
       SlotFill{s.position,
                s.life,
                s.role,
                s.variant,
                s.dropKind,
                kKind7Behaviour,
                {s.params[0], s.params[1], s.params[2], s.params[3], s.params[4], s.params[5]}});
}
