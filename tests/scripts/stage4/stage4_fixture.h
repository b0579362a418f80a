// A field for calling the stage 4 routines one frame at a time: Actor 1 with
// roomy bullet groups at the home point facing +z (up +y, so S = U x F =
// +x), the player's score-item group 4, the enemy pool of the stage's loader
// (kinds 3 to 8 in their slot runs, slots 197 to 199 closed), a StageWork of
// five records and a temporary working directory (declaring a card records
// it in "Score.dat").
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/game_state.h"
#include "core/save_files.h"
#include "core/temp_working_dir.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "platform/kit_random.h"
#include "scripts/stage_script.h"

inline constexpr int kStage4GroupCapacity = 2048;
inline constexpr int kStage4ItemCapacity = 64;

// Slot runs of the enemy kinds: 2-21 kind 3, 22-61 kind 4, 62-71 kind 5,
// 72-81 kind 6, 82-121 kind 7, 122-196 kind 8; 197-199 none.
inline int16_t Stage4PoolKind(int slot) {
  if (slot < 2) return 0;
  if (slot <= 21) return 3;
  if (slot <= 61) return 4;
  if (slot <= 71) return 5;
  if (slot <= 81) return 6;
  if (slot <= 121) return 7;
  if (slot <= 196) return 8;
  return -1;
}

// What an enemy spawn left in its slot.
struct SpawnedEnemy {
  int slot;
  int kind;
  Vector3 position;
  float params[6];
  float life;
  int behaviour;
  int role;
  int variant;
  int drop;
};

class Stage4Field : public TempWorkingDirTest {
 public:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    gGlobalScoreBlock = ScoreBlock{};
    ResetGameState(*state);
    state->playMode = kPlayGame;
    state->stageIndex = 3;
    state->currentSpellCard = -1;
    state->midbossAttackLife[1] = 2000;
    storage.assign(static_cast<std::size_t>(kGroupCount) * kStage4GroupCapacity, Bullet{});
    spare.assign(kGroupCount, Bullet{});
    items.assign(kStage4ItemCapacity, Bullet{});
    for (Bullet& b : storage) b.age = b.lifeLimit = kFreedAge;
    for (Bullet& b : spare) b.age = b.lifeLimit = kFreedAge;
    for (Bullet& b : items) b.age = b.lifeLimit = kFreedAge;
    for (int i = 0; i < kActorCount; ++i) {
      Actor& a = actors[static_cast<std::size_t>(i)];
      a = Actor{};
      a.kind = Stage4PoolKind(i);
      a.model = -1;
      a.forward = Vector3{0.0f, 0.0f, 1.0f};
      a.up = Vector3{0.0f, 1.0f, 0.0f};
      for (int g = 0; g < kGroupCount; ++g) a.groupBullets[g] = &spare[static_cast<std::size_t>(g)];
    }
    Actor& boss = actors[1];
    for (int g = 0; g < kGroupCount; ++g) {
      boss.groupCapacity[g] = kStage4GroupCapacity;
      boss.groupBullets[g] = &storage[static_cast<std::size_t>(g) * kStage4GroupCapacity];
    }
    boss.life = 100.0f;
    boss.position = kBossHome;
    boss.moveTarget = kBossHome;
    actors[0].groupCapacity[4] = kStage4ItemCapacity;
    actors[0].groupBullets[4] = items.data();
    actors[0].position = Vector3{0.0f, 0.0f, 150.0f};
    actors[0].life = 3.0f;
    work.records.assign(5, Vector3{0.0f, 0.0f, 0.0f});
    SeedRandom(1234);
  }

  Actor* a() { return actors.data(); }
  Actor& boss() { return actors[1]; }

  // Calls the routine at clock t and answers the number of random draws it made.
  std::uint64_t CallAt(StageRoutine routine, int t) {
    state->sectionFrame = t;
    const std::uint64_t before = RandomDrawCount();
    routine(*state, actors.data(), sprites, sounds, work);
    return RandomDrawCount() - before;
  }

  Bullet& At(int group, int index) {
    return storage[static_cast<std::size_t>(group) * kStage4GroupCapacity + static_cast<std::size_t>(index)];
  }
  int LiveBullets(int group) {
    int n = 0;
    for (int i = 0; i < kStage4GroupCapacity; ++i) n += IsBulletLive(At(group, i)) ? 1 : 0;
    return n;
  }
  int AllLiveBullets() {
    int n = 0;
    for (const Bullet& b : storage) n += IsBulletLive(b) ? 1 : 0;
    return n;
  }
  // The live bullets of a group in record order (their spawn order on a
  // cleared field).
  std::vector<const Bullet*> BulletsOf(int group) {
    std::vector<const Bullet*> out;
    for (int i = 0; i < kStage4GroupCapacity; ++i) {
      if (IsBulletLive(At(group, i))) out.push_back(&At(group, i));
    }
    return out;
  }
  void ClearBullets() {
    for (Bullet& b : storage) b.age = b.lifeLimit = kFreedAge;
    for (Bullet& b : items) b.age = b.lifeLimit = kFreedAge;
  }
  int LiveItems() const {
    int n = 0;
    for (const Bullet& b : items) n += IsBulletLive(b) ? 1 : 0;
    return n;
  }

  // The live enemies in slot order, freed again so the pool never fills.
  std::vector<SpawnedEnemy> TakeEnemies() {
    std::vector<SpawnedEnemy> out;
    for (int i = 2; i < kActorCount; ++i) {
      Actor& e = actors[static_cast<std::size_t>(i)];
      if (!IsActorLive(e)) continue;
      SpawnedEnemy s{};
      s.slot = i;
      s.kind = e.kind;
      s.position = e.position;
      for (int k = 0; k < 6; ++k) s.params[k] = e.params[k];
      s.life = e.life;
      s.behaviour = e.behaviourNumber;
      s.role = e.role;
      s.variant = e.variant;
      s.drop = e.dropKind;
      out.push_back(s);
      e.life = 0.0f;
    }
    return out;
  }

  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  std::vector<Actor> actors = std::vector<Actor>(kActorCount);
  std::vector<Bullet> storage;
  std::vector<Bullet> spare;
  std::vector<Bullet> items;
  EffectSprite sprites[kEffectSpriteCount]{};
  SoundSet sounds{};
  StageWork work;
};

// Bullets of a ring sphere with poles: rings x perRing, the north pole, and
// the south pole when the rings reach it (a - 1 rings).
inline int RingSphereCount(int a, int perRing, int rings) { return rings * perRing + 1 + (a - 1 == rings ? 1 : 0); }
// Bullets of a meridian sphere of b meridians per half turn: a - 1 on each,
// one fewer on the odd ones.
inline int MeridianSphereCount(int a, int b) { return b * (a - 1) - b / 2; }
// The boss form runs its meridians over a full turn (2b of them).
inline int BossMeridianSphereCount(int a, int b) { return MeridianSphereCount(a, 2 * b); }
// Draws of a volley of `bullets` from a sphere spawner: one for each speed,
// two more for the jitter when it is above 0.
inline int SphereDraws(int bullets, float jitter) { return bullets * (jitter > 0.0f ? 3 : 1); }
