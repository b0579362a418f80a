/*
 * Checks that building a PlayStage fills the player, boss and free actor slots with group layouts,
 * bullet array pointers, shot damage, thrust and asset loads for each player index. Each test
 * constructs a stage and reads Actor fields through stage.player() or stage.actors. Bullet
 * pointers are compared with BulletArrayData on entries of stage.table. The logging tests use the
 * global kit call log in a fixed order: enable it, clear it, construct the stage, check the log,
 * then disable it so later tests do not see stale entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "objects/play_stage.h"
#include "platform/kit_call_log.h"
#include "platform/kit_math.h"

namespace {

struct GroupLayout {
  int capacity;
  int type;
  int pierce;
  float radius;
  float drawScale;  // 0: left unwritten
};

// One expected row per player index: the layout of groups 0 to 2, the shotDamage value for each of
// those groups, and the player's thrust.
struct IndexCase {
  int playerIndex;
  GroupLayout groups[3];
  float damage[3];
  float thrust;
};

// Six rows cover player indexes 0 to 5. For example, index 1's group 2 expects 4 records of type 3
// with radius 200 and 20 damage.
const IndexCase kIndexCases[] = {
    {0, {{300, 0, 0, 5.0f, 1.0f}, {300, 0, 0, 5.0f, 1.0f}, {30, 0, 0, 15.0f, 1.0f}}, {3.0f, 1.2f, 18.0f}, 24.0f},
    {1, {{300, 0, 0, 5.0f, 1.0f}, {100, 4, 0, 5.0f, 0.0f}, {4, 3, 0, 200.0f, 0.0f}}, {3.0f, 3.2f, 20.0f}, 24.0f},
    {2, {{300, 0, 0, 3.0f, 1.0f}, {300, 4, 0, 5.0f, 0.0f}, {200, 0, 0, 20.0f, 1.0f}}, {1.5f, 4.0f, 25.0f}, 28.0f},
    {3, {{300, 0, 0, 3.0f, 1.0f}, {6, 2, 0, 3.5f, 1.0f}, {9, 3, 0, 30.0f, 1.0f}}, {1.5f, 0.9f, 6.0f}, 28.0f},
    {4, {{300, 0, 0, 5.0f, 1.0f}, {100, 4, 0, 5.0f, 0.0f}, {2, 4, 1, 10.0f, 1.0f}}, {2.5f, 1.4f, 5.0f}, 26.0f},
    {5, {{300, 0, 0, 5.0f, 1.0f}, {100, 1, 0, 4.5f, 1.0f}, {5, 4, 1, 40.0f, 0.0f}}, {2.5f, 1.0f, 20.0f}, 26.0f},
};

TEST(PlayerSetupTest, PlayerGroupsDamageAndThrustByPlayerIndex) {
  // Maps group g to its table entry: group 0 to entry 0, group 1 to entry 1 and group 2 to entry
  // 3. Group 2's pointer must therefore be array 3's data.
  const int entries[3] = {0, 1, 3};
  for (const IndexCase& c : kIndexCases) {
    PlayStage stage(c.playerIndex);
    const Actor& p = stage.player();
    for (int g = 0; g < 3; ++g) {
      const GroupLayout& want = c.groups[g];
      EXPECT_EQ(want.capacity, p.groupCapacity[g]) << c.playerIndex << " group " << g;
      EXPECT_EQ(want.type, p.groupType[g]) << c.playerIndex << " group " << g;
      EXPECT_EQ(want.pierce, p.groupPierce[g]) << c.playerIndex << " group " << g;
      EXPECT_EQ(want.radius, p.groupRadius[g]) << c.playerIndex << " group " << g;
      EXPECT_EQ(want.drawScale, p.groupDrawScale[g]) << c.playerIndex << " group " << g;
      EXPECT_EQ(BulletArrayData(*stage.table, entries[g]), p.groupBullets[g]);
      // The capacity must equal the array's size exactly, so groups 0 to 2 use every record of
      // their array.
      EXPECT_EQ(want.capacity, BulletArraySize(*stage.table, entries[g]));
      EXPECT_EQ(c.damage[g], stage.state->shotDamage[g]);
    }
    EXPECT_EQ(c.thrust, p.thrust);
    // Only requires a non-empty bomb name; its text is not checked.
    EXPECT_NE('\0', stage.state->bombName[0]);
    EXPECT_EQ(46.0f, p.mass);
    EXPECT_EQ(1.0f, p.radius);
    EXPECT_EQ(400, p.portraitWidth);
    EXPECT_EQ(0, p.kind);
  }
}

// For index 4, groups 18 to 21 get 500 records each from arrays 4 to 7 (g - 14). Groups 20 and 21
// get radius 40 and pierce 1. Every other index leaves these groups empty, pointed at the spare
// array, with arrays 4 to 7 of size 0.
TEST(PlayerSetupTest, OnlyPlayerIndexFourKeepsGroupsEighteenToTwentyOne) {
  for (int index = 0; index < 6; ++index) {
    PlayStage stage(index);
    const Actor& p = stage.player();
    Bullet* spare = BulletArrayData(*stage.table, kSpareBulletArray);
    for (int g = 18; g <= 21; ++g) {
      if (index == 4) {
        EXPECT_EQ(500, p.groupCapacity[g]);
        EXPECT_EQ(BulletArrayData(*stage.table, g - 14), p.groupBullets[g]);
        EXPECT_EQ(g >= 20 ? 40.0f : 5.0f, p.groupRadius[g]);
        EXPECT_EQ(g >= 20 ? 1 : 0, p.groupPierce[g]);
      } else {
        EXPECT_EQ(0, p.groupCapacity[g]);
        EXPECT_EQ(spare, p.groupBullets[g]);
        EXPECT_EQ(0, BulletArraySize(*stage.table, g - 14));
      }
    }
    // Every group from 13 up must have a non-null pointer. Apart from index 4's groups 18 to 21,
    // they keep capacity 0, radius 5 and draw scale 1.
    for (int g = 13; g < kGroupCount; ++g) {
      EXPECT_NE(nullptr, p.groupBullets[g]);
      if (index != 4 || g < 18 || g > 21) {
        EXPECT_EQ(0, p.groupCapacity[g]);
        EXPECT_EQ(5.0f, p.groupRadius[g]);
        EXPECT_EQ(1.0f, p.groupDrawScale[g]);
      }
    }
  }
}

// Groups 3 to 12 are checked under index 2 alone. Here a capacity may be smaller than its array,
// as group 4 shows.
TEST(PlayerSetupTest, CommonGroupsPointAtTheStageArrays) {
  PlayStage stage(2);
  const Actor& p = stage.player();
  const struct {
    int group, entry, capacity, type;
    float radius;
  } cases[] = {{3, 2, 100, 0, 1.0f},  {4, 9, 3000, 0, 2.0f}, {5, 8, 100, 0, 3.0f},  {6, 10, 100, 0, 3.0f},
               {7, 13, 300, 0, 5.0f}, {8, 15, 300, 0, 1.0f}, {9, 14, 300, 0, 1.0f}, {10, 16, 200, 4, 1.0f},
               {11, 11, 2, 0, 5.0f},  {12, 12, 2, 0, 5.0f}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.capacity, p.groupCapacity[c.group]) << c.group;
    EXPECT_EQ(c.type, p.groupType[c.group]) << c.group;
    EXPECT_EQ(c.radius, p.groupRadius[c.group]) << c.group;
    EXPECT_EQ(1.0f, p.groupDrawScale[c.group]) << c.group;
    EXPECT_EQ(BulletArrayData(*stage.table, c.entry), p.groupBullets[c.group]) << c.group;
  }
  // Group 4 visits 3000 records of an array of 3500.
  EXPECT_EQ(3500, BulletArraySize(*stage.table, 9));
}

// Actor slot 1 holds the boss: each group's capacity follows stage.poolSizes, and a group with a
// zero pool points at the spare array. Slots from 2 up stay free, with model and kind -1 and no
// groups. ASSERT stops at the first bad slot.
TEST(PlayerSetupTest, BossAndFreeSlots) {
  PlayStage stage(0);
  const Actor& boss = stage.actors[1];
  EXPECT_EQ(1, boss.kind);
  EXPECT_EQ(40.0f, boss.radius);
  EXPECT_EQ(30.0f, boss.mass);
  EXPECT_EQ(24.0f, boss.thrust);
  EXPECT_EQ(0, boss.lockTarget);
  Bullet* spare = BulletArrayData(*stage.table, kSpareBulletArray);
  for (int g = 0; g < kGroupCount; ++g) {
    EXPECT_EQ(stage.poolSizes[g], boss.groupCapacity[g]) << g;
    EXPECT_EQ(1.5f, boss.groupDrawScale[g]);
    EXPECT_EQ(5.0f, boss.groupRadius[g]);
    if (stage.poolSizes[g] > 0) {
      EXPECT_EQ(BulletArrayData(*stage.table, kBossBulletArrayFirst + g), boss.groupBullets[g]);
    } else {
      EXPECT_EQ(spare, boss.groupBullets[g]);  // never null
    }
  }
  EXPECT_EQ(1, boss.groupCapacity[0]);  // a pool size of 1 gives one record
  for (int slot = 2; slot < kActorCount; ++slot) {
    const Actor& a = stage.actors[slot];
    EXPECT_EQ(-1, a.model);
    EXPECT_EQ(-1, a.kind);
    EXPECT_EQ(30.0f, a.radius);
    EXPECT_EQ(24.0f, a.thrust);
    for (int g = 0; g < kGroupCount; ++g) {
      ASSERT_EQ(0, a.groupCapacity[g]);
      ASSERT_EQ(spare, a.groupBullets[g]);
    }
  }
}

// Rerunning PlayerSetup after shrinking the boss's group 5 array to 3 records shows the capacity
// is bounded by the array size: a pool size of 40000 against 3 records gives 3.
TEST(PlayerSetupTest, BossCapacityNeverExceedsItsArray) {
  PlayStage stage(0);
  // A stage set-up that gave group 5 fewer records than its pool size.
  AllocateBulletArray(*stage.table, kBossBulletArrayFirst + 5, 3);
  stage.poolSizes[5] = 40000;  // also beyond a 16-bit count
  PlayerSetup(*stage.state, stage.a(), *stage.table, stage.poolSizes);
  EXPECT_EQ(3, stage.actors[1].groupCapacity[5]);
}

// Scans the whole global call log for an exact line match.
bool Logged(const std::string& line) {
  const auto& log = KitCallLog();
  return std::find(log.begin(), log.end(), line) != log.end();
}

// Counts the exact matches, for loads that must happen a set number of times.
int CountLogged(const std::string& line) {
  const auto& log = KitCallLog();
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

TEST(PlayerSetupTest, ModelByQualityAndOtherQualitiesLoadTheLowModel) {
  const struct {
    int playerIndex, quality;
    const char* path;
  } cases[] = {{0, 0, "Model/Kaelo/md.pmd"},      {1, 1, "Model/Kaelo/low/md.mv1"}, {2, 0, "Model/Vennar/md.pmd"},
               {3, 1, "Model/Vennar/low/md.mv1"}, {4, 0, "Model/Tirsa/md.pmd"},     {5, 1, "Model/Tirsa/low/md.mv1"},
               {2, 7, "Model/Vennar/low/md.mv1"}, {0, -1, "Model/Kaelo/low/md.mv1"}};
  EnableKitCallLog(true);
  for (const auto& c : cases) {
    ClearKitCallLog();
    PlayStage stage(c.playerIndex, 0, c.quality);
    EXPECT_TRUE(Logged(std::string("ModelLoad ") + c.path)) << c.path << " quality " << c.quality;
    // Without model files the kit answers -1, which names no object.
    EXPECT_EQ(-1, stage.player().model);
  }
  EnableKitCallLog(false);
}

// The inner braces destroy each stage before its loads are checked. A path ending in .mv1 must
// appear as a ModelLoad line, and any other path as a LoadImageFile line.
TEST(PlayerSetupTest, ImagesAndShotGraphics) {
  EnableKitCallLog(true);
  ClearKitCallLog();
  { PlayStage stage(3); }
  for (const char* path :
       {"image/Y.png", "image/vennar.png", "image/face/Vennar/face0.png", "image/face/Vennar/face5.png",
        "shot/normal/Q.png", "shot/own/V/L.mv1", "shot/normal/B.png", "shot/normal/M.png", "shot/system/graze.png",
        "shot/system/powerB.png", "shot/system/wave.mv1", "shot/system/up1.png"}) {
    const bool model = std::string(path).ends_with(".mv1");
    EXPECT_TRUE(Logged(std::string(model ? "ModelLoad " : "LoadImageFile ") + path)) << path;
  }
  EXPECT_EQ(2, CountLogged("LoadImageFile image/Y.png"));  // two option images, two handles
  ClearKitCallLog();
  { PlayStage stage(1); }
  EXPECT_EQ(2, CountLogged("ModelLoad shot/own/K/bom_r.mv1"));  // each barrier record loads its own
  EXPECT_EQ(2, CountLogged("ModelLoad shot/own/K/bom_b.mv1"));
  EXPECT_TRUE(Logged("LoadImageFile image/inyouL.png"));
  EXPECT_TRUE(Logged("LoadImageFile image/face/Kaelo/face3.png"));
  EnableKitCallLog(false);
}

// Under index 1, group 2 has 4 records. Record r faces -x, +x, +z, then -z, and every record's up
// vector is +y.
TEST(PlayerSetupTest, BarrierObjectsFaceOutward) {
  PlayStage stage(1);
  // The fixture's restart frees every bullet; look at the set-up's own values.
  PlayerSetup(*stage.state, stage.a(), *stage.table, stage.poolSizes);
  const Vector3 forward[4] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int r = 0; r < 4; ++r) {
    const Bullet& b = stage.player().groupBullets[2][r];
    EXPECT_TRUE(forward[r] == b.forward) << r;
    EXPECT_TRUE((Vector3{0, 1, 0}) == b.up) << r;
  }
}
}  // namespace
