// A field for calling the stage 3 routines one frame at a time: Actor 1 with
// roomy bullet groups at the home point facing +z, the player's group 10 for
// the arrival spark, the enemy pool of the stage's loader (kinds 3 to 6 in
// their slot runs), a StageWork of five records, a temporary working
// directory (declaring a card records it in "Score.dat") and a frame-by-frame
// check of what a routine spawns and draws.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/game_state.h"
#include "core/save_files.h"
#include "core/temp_working_dir.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage_script.h"

inline constexpr int kStage3GroupCapacity = 1024;

// Slot runs of the enemy kinds: 2-29 kind 3, 30-77 kind 4, 78-105 kind 5,
// 106-199 kind 6.
inline int16_t Stage3PoolKind(int slot) {
  if (slot < 2) return 0;
  if (slot <= 29) return 3;
  if (slot <= 77) return 4;
  if (slot <= 105) return 5;
  return 6;
}

// What an enemy spawn left in its slot.
struct SpawnedEnemy {
  int kind;
  Vector3 position;
  Vector3 p012;
  float params[6];
  float life;
  int behaviour;
  int role;
  int variant;
  int drop;
};

class Stage3Field : public TempWorkingDirTest {
 public:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    gGlobalScoreBlock = ScoreBlock{};
    ResetGameState(*state);
    state->playMode = kPlayGame;
    state->stageIndex = 2;
    state->currentSpellCard = -1;
    storage.assign(static_cast<std::size_t>(kGroupCount) * kStage3GroupCapacity, Bullet{});
    spare.assign(kGroupCount, Bullet{});
    for (Bullet& b : storage) b.age = b.lifeLimit = kFreedAge;
    for (Bullet& b : spare) b.age = b.lifeLimit = kFreedAge;
    for (int i = 0; i < kActorCount; ++i) {
      Actor& a = actors[static_cast<std::size_t>(i)];
      a = Actor{};
      a.kind = Stage3PoolKind(i);
      a.forward = Vector3{0.0f, 0.0f, 1.0f};
      a.up = Vector3{0.0f, 1.0f, 0.0f};
      for (int g = 0; g < kGroupCount; ++g) a.groupBullets[g] = &spare[static_cast<std::size_t>(g)];
    }
    Actor& boss = actors[1];
    for (int g = 0; g < kGroupCount; ++g) {
      boss.groupCapacity[g] = kStage3GroupCapacity;
      boss.groupBullets[g] = &storage[static_cast<std::size_t>(g) * kStage3GroupCapacity];
    }
    boss.life = 100.0f;
    boss.position = kBossHome;
    boss.moveTarget = Vector3{0.0f, 300.0f, -130.0f};  // far: no arrival mark
    sparks.assign(16, Bullet{});
    for (Bullet& b : sparks) b.age = b.lifeLimit = kFreedAge;
    actors[0].groupCapacity[10] = 16;
    actors[0].groupBullets[10] = sparks.data();
    actors[0].position = Vector3{0.0f, 0.0f, 150.0f};
    work.records.assign(5, Vector3{0.0f, 0.0f, 0.0f});
    SeedRandom(1234);
  }

  Actor* a() { return actors.data(); }
  Actor& boss() { return actors[1]; }

  // Turns the boss to face an oblique axis: with +z every component but one
  // is 0, so a vector scaled by a reciprocal instead of divided, or a sum
  // formed in the wrong order, cannot show.
  void FaceBossObliquely() {
    boss().forward = Normalize3(Vector3{0.3f, -0.5f, 0.8f});
    boss().up = Normalize3(Cross3(boss().forward, Vector3{1.0f, 0.0f, 0.0f}));
  }

  // Calls the routine at clock t and answers the number of random draws it made.
  std::uint64_t CallAt(StageRoutine routine, int t) {
    state->sectionFrame = t;
    const std::uint64_t before = RandomDrawCount();
    gLastSpawnedRef = BulletRef{-1, -1, -1};
    routine(*state, actors.data(), sprites, sounds, work);
    if (gLastSpawnedRef.actor != -1) dirty = true;
    return RandomDrawCount() - before;
  }

  int LiveBullets(int group) const {
    if (!dirty) return 0;
    int n = 0;
    for (int i = 0; i < kStage3GroupCapacity; ++i) {
      if (IsBulletLive(storage[static_cast<std::size_t>(group) * kStage3GroupCapacity + i])) ++n;
    }
    return n;
  }
  int AllLiveBullets() const {
    int n = 0;
    for (int g = 0; g < kGroupCount; ++g) n += LiveBullets(g);
    return n;
  }
  // The live bullets of a group, in record order (the order of their spawns
  // on empty groups).
  std::vector<const Bullet*> BulletsOf(int group) const {
    std::vector<const Bullet*> out;
    if (!dirty) return out;
    for (int i = 0; i < kStage3GroupCapacity; ++i) {
      const Bullet& b = storage[static_cast<std::size_t>(group) * kStage3GroupCapacity + i];
      if (IsBulletLive(b)) out.push_back(&b);
    }
    return out;
  }
  void ClearBullets() {
    if (!dirty) return;
    for (Bullet& b : storage) b.age = b.lifeLimit = kFreedAge;
    for (Bullet& b : sparks) b.age = b.lifeLimit = kFreedAge;
    dirty = false;
  }
  // What one frame should leave: live bullets per group, random draws and,
  // where the field checks them, live sparks in the player's group 10.
  struct Frame {
    std::array<int, kGroupCount> bullets{};
    int sparks = 0;
    std::uint64_t draws = 0;
  };
  bool checkSparks = false;

  // Calls the routine at every t of [from, to) on empty groups and compares
  // each frame with what `expect` works out for it.
  void CheckFrames(StageRoutine routine, int from, int to, const std::function<Frame(int t)>& expect) {
    for (int t = from; t < to; ++t) {
      ClearBullets();
      const Frame want = expect(t);
      const std::uint64_t draws = CallAt(routine, t);
      EXPECT_EQ(want.draws, draws) << "d " << state->difficulty << " t " << t;
      if (checkSparks) {
        EXPECT_EQ(want.sparks, LiveSparks()) << "d " << state->difficulty << " t " << t;
      }
      for (int g = 0; g < kGroupCount; ++g) {
        EXPECT_EQ(want.bullets[static_cast<std::size_t>(g)], LiveBullets(g))
            << "d " << state->difficulty << " t " << t << " group " << g;
      }
    }
  }

  int LiveSparks() const {
    int n = 0;
    for (const Bullet& b : sparks) n += IsBulletLive(b) ? 1 : 0;
    return n;
  }

  // The live enemies in slot order, freed again so the pool never fills.
  std::vector<SpawnedEnemy> TakeEnemies() {
    std::vector<SpawnedEnemy> out;
    for (int i = 2; i < kActorCount; ++i) {
      Actor& e = actors[static_cast<std::size_t>(i)];
      if (!IsActorLive(e)) continue;
      SpawnedEnemy s{};
      s.kind = e.kind;
      s.position = e.position;
      s.p012 = Vector3{e.params[0], e.params[1], e.params[2]};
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
  std::vector<Bullet> sparks;
  EffectSprite sprites[kEffectSpriteCount]{};
  SoundSet sounds{};
  StageWork work;
  bool dirty = false;  // a bullet was spawned since the last clear
};

// Bullets of a ring sphere with poles: rings x perRing, the north pole, and
// the south pole when the rings reach it (a - 1 rings).
inline int RingSphereCount(int a, int perRing, int rings) { return rings * perRing + 1 + (a - 1 == rings ? 1 : 0); }
// Bullets of a meridian sphere of b meridians: a - 1 on each, one fewer on
// the odd ones.
inline int MeridianSphereCount(int a, int b) { return b * (a - 1) - b / 2; }
// Draws of a volley of `bullets` from a sphere spawner: one for each speed,
// two more for the jitter when it is above 0.
inline int SphereDraws(int bullets, float jitter) { return bullets * (jitter > 0.0f ? 3 : 1); }
