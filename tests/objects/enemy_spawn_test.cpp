/*
 * Tests for finding an enemy slot and filling it. EnemyArena lays out slot kinds, with a -1 kind
 * marking the end of the searched run. FindEnemySlot reports either the first usable slot of a
 * kind or that the end marker was met. The spawn calls fill the found slot, or else append a
 * CP932-encoded failure line to the screen log. Kind 1 is tied to slot 1.
 */
#include "objects/enemy_spawn.h"

#include <gtest/gtest.h>

#include <string>

#include "objects/arena.h"
#include "objects/test_support.h"
#include "platform/kit_system.h"
#include "platform/kit_text_encoding.h"

namespace {

// Slots 2-4 kind 3, 5-6 kind 7, 7 kind 4, slot 8 kind -1 ends the run
// (slots 9 and up have kinds but are never reached).
Arena EnemyArena() {
  // Nine kinds go into slots 2 to 10, and the player is placed at z 150 so a spawn's forward can
  // be checked against it.
  Arena arena;
  const int16_t kinds[] = {3, 3, 3, 7, 7, 4, -1, 3, 3};
  for (int i = 0; i < 9; ++i) arena.actors[2 + i].kind = kinds[i];
  arena.actors[0].position = Vector3{0, 0, 150};
  return arena;
}

// The exact bytes the spawn path is expected to log: the fixed message converted to CP932, with
// the kind number appended.
std::string FailureLine(int kind) {
  return Cp932FromUtf8("エラー：敵が確保できませんでした。:" + std::to_string(kind));
}

size_t LogSize() { return ScreenLogLines().size(); }

TEST(EnemySpawnTest, SlotSearchByKind) {
  Arena arena = EnemyArena();
  Actor* a = arena.actors.data();
  const struct {
    int kind;
    int slot;
    bool metEnd;
  } cases[] = {{3, 2, false}, {7, 5, false}, {4, 7, false}, {5, -1, true}, {1, 1, false}};
  for (const auto& c : cases) {
    const EnemySlotSearch found = FindEnemySlot(a, c.kind);
    EXPECT_EQ(c.slot, found.slot) << c.kind;
    EXPECT_EQ(c.metEnd, found.metEnd) << c.kind;
  }
  // A slot with positive life is in use, so the search for kind 3 moves on to slot 3.
  a[2].life = 1.0f;
  EXPECT_EQ(3, FindEnemySlot(a, 3).slot);
}

TEST(EnemySpawnTest, FillsTheSlot) {
  Arena arena = EnemyArena();
  Actor* a = arena.actors.data();
  a[2].timer = 77.0f;
  a[2].velocity = Vector3{1, 2, 3};
  a[2].model = 1234;
  // Slot 2 was given a timer, velocity and model beforehand, so the test can tell which fields the
  // spawn resets and which it leaves alone.
  SpawnEnemy(a, EnemySpawn{.position = {0, 0, 50},
                           .p012 = {1, 2, 3},
                           .kind = 3,
                           .life = 30.0f,
                           .behaviour = 8,
                           .role = 2,
                           .variant = 5,
                           .dropKind = 6});
  const Actor& e = a[2];
  EXPECT_EQ(30.0f, e.life);
  EXPECT_EQ(0.0f, e.timer);
  ExpectNear3(Vector3{0, 0, 50}, e.position);
  EXPECT_EQ(2, e.role);
  EXPECT_EQ(5, e.variant);
  EXPECT_EQ(6, e.dropKind);
  EXPECT_EQ(8, e.behaviourNumber);
  EXPECT_EQ(0, e.lockTarget);
  const float expected[6] = {1, 2, 3, 0, 0, 0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(expected[k], e.params[k]);
  // The enemy spawns at z 50 with the player at z 150, hence forward is +z.
  ExpectNear3(Vector3{0, 0, 1}, e.forward);  // faces the player
  ExpectNear3(Vector3{0, 1, 0}, e.up);
  // Left as the slot had them.
  ExpectNear3(Vector3{1, 2, 3}, e.velocity);
  EXPECT_EQ(1234, e.model);
  EXPECT_EQ(3, e.kind);
}

TEST(EnemySpawnTest, WithParamsAndKind7) {
  Arena arena = EnemyArena();
  Actor* a = arena.actors.data();
  // Kind 4 lands in slot 7. From (10, 0, 150), the player at (0, 0, 150) lies along -x, which
  // becomes forward.
  SpawnEnemyWithParams(a, EnemySpawnWithParams{.position = {10, 0, 150},
                                               .kind = 4,
                                               .life = 9.0f,
                                               .behaviour = 12,
                                               .role = 1,
                                               .variant = 2,
                                               .dropKind = 3,
                                               .params = {1, 2, 3, 4, 5, 6}});
  EXPECT_EQ(9.0f, a[7].life);
  EXPECT_EQ(12, a[7].behaviourNumber);
  EXPECT_EQ(6.0f, a[7].params[5]);
  ExpectNear3(Vector3{-1, 0, 0}, a[7].forward);

  // Kind 7 takes slot 5 and is given behaviour 34 whatever else is passed, along with its own
  // moveTarget.
  SpawnEnemyKind7(a, EnemySpawnKind7{.position = {0, 0, 0},
                                     .life = 100000.0f,
                                     .role = 4,
                                     .variant = 1,
                                     .dropKind = 0,
                                     .moveTarget = {7, 8, 9},
                                     .params = {0, 0, 0, 1, 0, 0}});
  EXPECT_EQ(100000.0f, a[5].life);
  EXPECT_EQ(34, a[5].behaviourNumber);
  EXPECT_EQ(4, a[5].role);
  ExpectNear3(Vector3{7, 8, 9}, a[5].moveTarget);
  EXPECT_EQ(1.0f, a[5].params[3]);
}

TEST(EnemySpawnTest, TwoSpawnsTakeTwoSlotsAndZeroLifeLeavesTheSlotFree) {
  Arena arena = EnemyArena();
  Actor* a = arena.actors.data();
  const EnemySpawn spawn{.position = {0, 0, 0}, .p012 = {}, .kind = 3, .life = 10.0f};
  SpawnEnemy(a, spawn);
  SpawnEnemy(a, spawn);
  EXPECT_EQ(10.0f, a[2].life);
  EXPECT_EQ(10.0f, a[3].life);
  EnemySpawn dead = spawn;
  dead.life = 0.0f;
  dead.behaviour = 9;
  // A spawn with zero life leaves the slot free, so the next spawn of kind 3 takes slot 4 again
  // and overwrites the behaviour.
  SpawnEnemy(a, dead);
  EXPECT_EQ(9, a[4].behaviourNumber);
  dead.behaviour = 10;
  SpawnEnemy(a, dead);
  EXPECT_EQ(10, a[4].behaviourNumber);  // the same slot again
}

TEST(EnemySpawnTest, FullKindWritesTheFailureEveryTime) {
  Arena arena = EnemyArena();
  Actor* a = arena.actors.data();
  const EnemySpawnKind7 familiar{.position = {0, 0, 0}, .life = 5.0f};
  // Kind 7 has two slots (5 and 6). The third and fourth spawns each fail, and each failure adds
  // its own log line.
  SpawnEnemyKind7(a, familiar);
  SpawnEnemyKind7(a, familiar);
  const size_t before = LogSize();
  SpawnEnemyKind7(a, familiar);
  SpawnEnemyKind7(a, familiar);
  ASSERT_EQ(before + 2, LogSize());
  EXPECT_EQ(FailureLine(7), ScreenLogLines().back());
  // A kind with no slots before the end marker fails the same way.
  SpawnEnemy(a, EnemySpawn{.position = {0, 0, 0}, .p012 = {}, .kind = 9, .life = 1.0f});
  EXPECT_EQ(FailureLine(9), ScreenLogLines().back());
  // Slots of the kind past the end marker are never taken.
  const EnemySpawn grunt{.position = {0, 0, 0}, .p012 = {}, .kind = 3, .life = 1.0f};
  // Kind 3 owns slots 2 to 4, so the fourth spawn fails even though slot 9 is kind 3. That slot
  // lies past the marker and keeps its negative life.
  for (int i = 0; i < 4; ++i) SpawnEnemy(a, grunt);
  EXPECT_EQ(FailureLine(3), ScreenLogLines().back());
  EXPECT_LT(a[9].life, 0.0f);
}

TEST(EnemySpawnTest, SearchPastSlot199FailsSilently) {
  Arena arena;
  Actor* a = arena.actors.data();
  // Every slot from 2 on holds a live kind 3 and no -1 marker exists, so the search runs off the
  // array. The test expects no log line for this case.
  for (int i = 2; i < kActorCount; ++i) {
    a[i].kind = 3;
    a[i].life = 1.0f;
  }
  const size_t before = LogSize();
  SpawnEnemy(a, EnemySpawn{.position = {0, 0, 0}, .p012 = {}, .kind = 3, .life = 1.0f});
  EXPECT_EQ(before, LogSize());
}

TEST(EnemySpawnTest, BossSlotTakesKind1) {
  Arena arena = EnemyArena();
  Actor* a = arena.actors.data();
  // Kind 1 goes straight to slot 1, the slot the search reported for that kind.
  SpawnEnemy(a, EnemySpawn{.position = {0, 0, 0}, .p012 = {}, .kind = 1, .life = 500.0f, .behaviour = 32});
  EXPECT_EQ(500.0f, a[1].life);
  EXPECT_EQ(32, a[1].behaviourNumber);
}

}  // namespace
