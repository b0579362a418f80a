// The walked range of a bullet group: the free-record search still finds
// the lowest free record when scripts free records behind its back, a
// record revived by index is walked again, and on a whole stage no record
// past a group's live end is ever one a pass would look at.
#include "objects/bullet_live_range.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/temp_working_dir.h"
#include "objects/bullet_spawn.h"
#include "platform/null/null_backend.h"
#include "replay_run.h"
#include "shell/observed_scene.h"

namespace {

constexpr int kGroup = 3;
constexpr int kCapacity = 8;

// Actor 1 with one image group of eight records, all free and trimmed.
struct OneGroup {
  std::vector<Actor> actors = std::vector<Actor>(kActorCount);
  std::vector<Bullet> records = std::vector<Bullet>(kCapacity);
  OneGroup() {
    Actor& a = actors[1];
    a.groupCapacity[kGroup] = kCapacity;
    a.groupType[kGroup] = kGroupImages;
    a.groupRadius[kGroup] = 10.0f;
    a.groupBullets[kGroup] = records.data();
    for (Bullet& b : records) {
      b.age = kFreedAge;
      b.lifeLimit = kFreedAge;
    }
    TrimGroupLiveEnd(a, kGroup);  // every record free: nothing walked
  }
  Actor& owner() { return actors[1]; }
  int Spawn() {
    BulletSpawn s{};
    s.group = kGroup;
    s.vector = Vector3{0.0f, 0.0f, 1.0f};
    s.speed = 1.0f;
    s.size = 100.0f;
    s.lifetime = 1.0f;  // no limit
    gLastSpawnedRef = BulletRef{-1, -1, -1};
    SpawnBullet(actors.data(), 1, s);
    return gLastSpawnedRef.index;
  }
  void FreeByScript(int i) { records[static_cast<std::size_t>(i)].age = kFreedAge; }
};

TEST(BulletLiveRange, SpawnFindsTheLowestFreeRecordAfterTrimsAndScriptFrees) {
  OneGroup g;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(i, g.Spawn());
  g.FreeByScript(4);
  g.FreeByScript(3);
  TrimGroupLiveEnd(g.owner(), kGroup);
  EXPECT_EQ(3, GroupLiveEnd(g.owner(), kGroup));
  g.FreeByScript(1);  // below the live end, not trimmed
  EXPECT_EQ(1, g.Spawn());
  EXPECT_EQ(3, g.Spawn());  // the first record past the live end
  EXPECT_EQ(4, GroupLiveEnd(g.owner(), kGroup));
  for (int i = 4; i < kCapacity; ++i) EXPECT_EQ(i, g.Spawn());
  EXPECT_EQ(-1, g.Spawn());  // full: dropped
  EXPECT_EQ(kCapacity, GroupLiveEnd(g.owner(), kGroup));
}

TEST(BulletLiveRange, TrimKeepsRecordsAPassStillLooksAt) {
  struct Case {
    float age;
    float lifeLimit;
    bool kept;
  };
  const Case cases[] = {
      {kFreedAge, kFreedAge, false}, {0.0f, 10.0f, true},  {-1.0f, 1.0f, true},
      {-1.0f, 0.0f, true},           {-1.0f, 2.0f, false}, {kFreedAge, 10000.0f, false},
  };
  for (const Case& c : cases) {
    OneGroup g;
    g.Spawn();
    g.records[5].age = 0.0f;  // a record filled by index, then noted
    NoteRecordUsed(g.owner(), kGroup, 5);
    EXPECT_EQ(6, GroupLiveEnd(g.owner(), kGroup));
    g.records[5].age = c.age;
    g.records[5].lifeLimit = c.lifeLimit;
    TrimGroupLiveEnd(g.owner(), kGroup);
    EXPECT_EQ(c.kept ? 6 : 1, GroupLiveEnd(g.owner(), kGroup)) << c.age << " " << c.lifeLimit;
  }
}

TEST(BulletLiveRange, UnknownTailWalksTheWholeGroup) {
  OneGroup g;
  g.owner().groupFreeTail[kGroup] = 0;
  EXPECT_EQ(kCapacity, GroupLiveEnd(g.owner(), kGroup));
  g.owner().groupFreeTail[kGroup] = kCapacity + 1;  // out of range: ignored
  EXPECT_EQ(kCapacity, GroupLiveEnd(g.owner(), kGroup));
  TrimGroupLiveEnd(g.owner(), kGroup);
  EXPECT_EQ(0, GroupLiveEnd(g.owner(), kGroup));
  EXPECT_EQ(0, g.Spawn());
}

// A whole stage through the in-game scene: after every frame each group of
// Actors 0 and 1 holds nothing a pass would visit past its live end.
struct RangeCheck {
  int frames = 0;
  int violations = 0;
  int shortGroups = 0;  // group-frames whose live end is below the capacity
};

constexpr int kStage = 5;
constexpr int kFrames = 1500;

void CheckRanges(void* context, const SceneView& view) {
  auto& c = *static_cast<RangeCheck*>(context);
  for (int slot = 0; slot < 2; ++slot) {
    const Actor& a = view.actors[slot];
    for (int g = 0; g < kGroupCount; ++g) {
      const int end = GroupLiveEnd(a, g);
      if (end < a.groupCapacity[g]) ++c.shortGroups;
      for (int i = end; i < a.groupCapacity[g]; ++i) {
        if (BulletMayBeVisited(a.groupBullets[g][i])) ++c.violations;
      }
    }
  }
  if (++c.frames >= kFrames) CloseNullWindow();
}

class BulletLiveRangeRun : public TempWorkingDirTest {
 protected:
  void TearDown() override {
    SetSceneObserver(nullptr);
    ResetNullBackend();
    TempWorkingDirTest::TearDown();
  }
};

TEST_F(BulletLiveRangeRun, NoVisitedRecordPastALiveEndOnAWholeStage) {
  ASSERT_TRUE(StartHeadlessKit());
  RangeCheck check;
  ObservedStage run;
  run.stage = kStage;
  run.difficulty = 3;
  run.player = 0;
  run.seed = 99;
  run.config.cheat = 1;  // the player is never taken out
  PlayObservedStage(run, SceneObserver{&check, nullptr, nullptr, CheckRanges, nullptr});
  EXPECT_EQ(kFrames, check.frames);
  EXPECT_EQ(0, check.violations);
  EXPECT_GT(check.shortGroups, kFrames);  // the ranges do shrink
}

}  // namespace
