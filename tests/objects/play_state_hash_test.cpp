// The play-state hashes: which changes of the play state each one sees.
#include "objects/play_state_hash.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "objects/arena.h"
#include "platform/kit_random.h"

namespace {

constexpr int kBoss = 1;
constexpr int kGroup = 3;
constexpr int kLiveEnemy = 2;
constexpr int kFreeEnemy = 3;

// A small field: in the boss's group 3 of 8 records, record 0 flies,
// record 1 was used and freed, record 2 holds what the restart gives every
// record, record 3 flies; records 4-7 lie past the group's live end: 4 was
// used and freed, 5-7 hold the restart's values. Slot 2
// is an enemy in play, slot 3 a free slot of kind 3 that an enemy used.
struct Field {
  Arena arena;

  Field() {
    arena.state->score = 1200;
    arena.SetGroup(kBoss, kGroup, 8);
    Fly(Record(0), Vector3{1.0f, 2.0f, 3.0f});
    Fly(Record(3), Vector3{-4.0f, 0.0f, 9.0f});
    UseAndFree(Record(1), Vector3{7.0f, 7.0f, 7.0f});
    UseAndFree(Record(4), Vector3{8.0f, 8.0f, 8.0f});
    arena.actors[kBoss].groupFreeTail[kGroup] = 4;

    Actor& live = arena.actors[kLiveEnemy];
    live.kind = 3;
    live.life = 20.0f;
    live.role = 2;
    live.behaviourNumber = 4;
    live.timer = 31.0f;
    live.params[2] = 0.5f;
    live.position = Vector3{10.0f, 0.0f, -40.0f};
    Actor& free = arena.actors[kFreeEnemy];
    free.kind = 3;
    free.life = 0.0f;
    free.role = 1;
    free.variant = 2;
    free.dropKind = 1;
    free.behaviourNumber = 4;
    free.timer = 80.0f;
    free.params[0] = 3.0f;
    free.position = Vector3{-30.0f, 5.0f, -60.0f};
    free.velocity = Vector3{0.0f, 0.0f, 1.5f};
    free.lockTarget = 0;
    arena.sprites[4].position = Vector3{2.0f, 2.0f, 2.0f};  // off (size -1)
    SeedRandom(77);
  }

  Bullet& Record(int k) { return arena.At(kBoss, kGroup, k); }

  static void Fly(Bullet& b, Vector3 at) {
    b.age = 12.0f;
    b.lifeLimit = kUnlimitedLife;
    b.tag = 0;
    b.position = at;
    b.velocity = Vector3{0.0f, 0.0f, 2.0f};
    b.step = b.velocity;
    b.forward = Vector3{0.0f, 0.0f, 1.0f};
    b.up = Vector3{0.70710677f, 0.70710677f, 0.0f};
    b.params[1] = 6.0f;
    b.sizeFactor = 1.0f;
  }

  // A record a bullet flew in, freed as the tick frees one.
  static void UseAndFree(Bullet& b, Vector3 at) {
    Fly(b, at);
    b.forward = Vector3{1.0f, 0.0f, 0.0f};
    b.up = Vector3{0.0f, 0.70710677f, 0.70710677f};
    b.age = kFreedAge;
    b.lifeLimit = kFreedAge;
  }

  std::uint64_t Live() { return HashPlayState(*arena.state, arena.actors.data(), arena.sprites); }
  std::uint64_t Every() { return HashPlayStateEveryRecord(*arena.state, arena.actors.data(), arena.sprites); }
};

struct Change {
  const char* what;
  std::function<void(Field&)> apply;
  bool liveSees;   // HashPlayState changes
  bool everySees;  // HashPlayStateEveryRecord changes
};

const Change kChanges[] = {
    // Records in use count in full.
    {"flying record's position", [](Field& f) { f.Record(0).position.x += 1.0f; }, true, true},
    {"flying record's param 5", [](Field& f) { f.Record(3).params[5] = 1.0f; }, true, true},
    {"flying record's tag", [](Field& f) { f.Record(0).tag = 1; }, true, true},
    {"flying record's step", [](Field& f) { f.Record(0).step.y = 0.25f; }, true, true},
    {"flying record's motion", [](Field& f) { f.Record(3).motion = &MotionHomeToTag; }, true, true},
    {"flying record's subtractive flag", [](Field& f) { f.Record(0).flagB = 1; }, true, true},
    {"flying record's age", [](Field& f) { f.Record(0).age = 13.0f; }, true, true},
    // A record freed with a life limit of 1 is still tested by the collision pass.
    {"freed record with life limit 1, its position",
     [](Field& f) {
       f.Record(1).lifeLimit = 1.0f;
       const std::uint64_t before = f.Live();
       f.Record(1).position.z = 0.0f;
       EXPECT_NE(before, f.Live());
     },
     true, true},
    // A free record within the live end: the fields it keeps.
    {"freed record's forward",
     [](Field& f) {
       f.Record(1).forward = Vector3{0.0f, 1.0f, 0.0f};
     },
     true, false},
    {"freed record's up", [](Field& f) { f.Record(1).up.z = 0.5f; }, true, false},
    {"freed record's velocity", [](Field& f) { f.Record(1).velocity.y = 3.0f; }, true, false},
    {"freed record's position", [](Field& f) { f.Record(1).position.x = 0.0f; }, true, false},
    {"freed record's param 0", [](Field& f) { f.Record(1).params[0] = 2.0f; }, true, false},
    {"freed record's size", [](Field& f) { f.Record(1).sizeFactor = 3.0f; }, true, false},
    {"freed record's additive flag", [](Field& f) { f.Record(1).flagA = 1; }, true, false},
    {"freed record's age marker", [](Field& f) { f.Record(1).age = -1.0f; }, true, true},
    {"freed record's life limit marker", [](Field& f) { f.Record(1).lifeLimit = -1.0f; }, true, true},
    {"restart record's forward",
     [](Field& f) {
       f.Record(2).forward = Vector3{0.0f, 0.0f, 1.0f};
     },
     true, false},
    {"restart record's velocity -0", [](Field& f) { f.Record(2).velocity.x = -0.0f; }, true, false},
    {"freed record moved one place on",
     [](Field& f) {
       f.Record(2) = f.Record(1);
       f.Record(1).forward = Vector3{0.0f, 0.0f, -1.0f};
       f.Record(1).up = Vector3{0.0f, 1.0f, 0.0f};
       f.Record(1).velocity = Vector3{0.0f, 0.0f, 0.0f};
     },
     true, false},
    // ... and what it does not keep: every spawn sets these.
    {"freed record's tag", [](Field& f) { f.Record(1).tag = 5; }, false, false},
    {"freed record's step", [](Field& f) { f.Record(1).step.x = 1.0f; }, false, false},
    {"freed record's motion", [](Field& f) { f.Record(1).motion = &MotionHomeToTag; }, false, false},
    {"bullet handle", [](Field& f) { f.Record(0).handle = 9; }, false, false},
    // A record holding the restart's values: what an earlier attempt left.
    {"restart record's position", [](Field& f) { f.Record(2).position.y = 4.0f; }, false, false},
    {"restart record's param 3", [](Field& f) { f.Record(2).params[3] = 4.0f; }, false, false},
    // Records past the live end.
    {"freed record past the end, forward", [](Field& f) { f.Record(4).forward.y = 1.0f; }, false, false},
    {"freed record past the end, position", [](Field& f) { f.Record(4).position.y = 1.0f; }, false, false},
    {"restart record past the end, up", [](Field& f) { f.Record(6).up.x = 1.0f; }, false, false},
    {"restart record past the end, age", [](Field& f) { f.Record(7).age = -2.0f; }, false, true},
    // Actors in use count in full, Actors 0 and 1 always.
    {"enemy's role", [](Field& f) { f.arena.actors[kLiveEnemy].role = 3; }, true, true},
    {"enemy's param 2", [](Field& f) { f.arena.actors[kLiveEnemy].params[2] = 0.0f; }, true, true},
    {"enemy's timer", [](Field& f) { f.arena.actors[kLiveEnemy].timer = 32.0f; }, true, true},
    {"enemy's behaviour", [](Field& f) { f.arena.actors[kLiveEnemy].behaviourNumber = 5; }, true, true},
    {"enemy's variant", [](Field& f) { f.arena.actors[kLiveEnemy].variant = 1; }, true, true},
    {"enemy's drop kind", [](Field& f) { f.arena.actors[kLiveEnemy].dropKind = 2; }, true, true},
    {"enemy's position", [](Field& f) { f.arena.actors[kLiveEnemy].position.z = -41.0f; }, true, true},
    {"enemy's group radius", [](Field& f) { f.arena.actors[kLiveEnemy].groupRadius[7] = 6.0f; }, true, true},
    {"boss's role with no life", [](Field& f) { f.arena.actors[kBoss].role = 4; }, true, true},
    {"boss's timer with no life", [](Field& f) { f.arena.actors[kBoss].timer = 2.0f; }, true, true},
    {"player's thrust", [](Field& f) { f.arena.actors[0].thrust = 24.0f; }, true, true},
    // A free slot: what it keeps and what play reads of it.
    {"free slot's kind", [](Field& f) { f.arena.actors[kFreeEnemy].kind = 4; }, true, true},
    {"free slot's velocity", [](Field& f) { f.arena.actors[kFreeEnemy].velocity.x = 1.0f; }, true, true},
    {"free slot's force", [](Field& f) { f.arena.actors[kFreeEnemy].force.y = 1.0f; }, true, true},
    {"free slot's mass", [](Field& f) { f.arena.actors[kFreeEnemy].mass = 31.0f; }, true, true},
    {"free slot's position", [](Field& f) { f.arena.actors[kFreeEnemy].position.x = 0.0f; }, true, true},
    {"free slot's forward", [](Field& f) { f.arena.actors[kFreeEnemy].forward.x = 1.0f; }, true, true},
    {"free slot's lock target", [](Field& f) { f.arena.actors[kFreeEnemy].lockTarget = -1; }, true, true},
    {"free slot's move target", [](Field& f) { f.arena.actors[kFreeEnemy].moveTarget.y = 3.0f; }, true, true},
    {"free slot's model shown", [](Field& f) { f.arena.actors[kFreeEnemy].modelShown = 1; }, true, true},
    {"free slot's group capacity", [](Field& f) { f.arena.actors[kFreeEnemy].groupCapacity[0] = 1; }, true, true},
    {"free slot's group draw scale", [](Field& f) { f.arena.actors[kFreeEnemy].groupDrawScale[39] = 2.0f; }, true,
     true},
    {"last slot's group pierce", [](Field& f) { f.arena.actors[kActorCount - 1].groupPierce[20] = 1; }, true, true},
    {"free slot's life", [](Field& f) { f.arena.actors[kFreeEnemy].life = -1.0f; }, true, true},
    // ... and what every spawn sets.
    {"free slot's role", [](Field& f) { f.arena.actors[kFreeEnemy].role = 0; }, false, true},
    {"free slot's variant", [](Field& f) { f.arena.actors[kFreeEnemy].variant = 0; }, false, true},
    {"free slot's drop kind", [](Field& f) { f.arena.actors[kFreeEnemy].dropKind = 0; }, false, true},
    {"free slot's behaviour", [](Field& f) { f.arena.actors[kFreeEnemy].behaviourNumber = 0; }, false, true},
    {"free slot's timer", [](Field& f) { f.arena.actors[kFreeEnemy].timer = 81.0f; }, false, true},
    {"free slot's param 0", [](Field& f) { f.arena.actors[kFreeEnemy].params[0] = 0.0f; }, false, true},
    {"enemy's tilt", [](Field& f) { f.arena.actors[kLiveEnemy].tilt = 0.3f; }, false, false},
    {"enemy's model handle", [](Field& f) { f.arena.actors[kLiveEnemy].model = 12; }, false, false},
    // Effect sprites, the GameState and the generator.
    {"off sprite's position", [](Field& f) { f.arena.sprites[4].position.x = 0.0f; }, true, true},
    {"sprite's target", [](Field& f) { f.arena.sprites[0].target = 0; }, true, true},
    {"sprite's image", [](Field& f) { f.arena.sprites[0].image = 3; }, false, false},
    {"score", [](Field& f) { f.arena.state->score = 1300; }, true, true},
    {"aim direction", [](Field& f) { f.arena.state->aimDirection.y = 1.0f; }, true, true},
    {"bomb origin", [](Field& f) { f.arena.state->bombOrigin.y = 1.0f; }, false, false},
    {"one random draw", [](Field&) { RandomUpTo(10); }, true, true},
};

TEST(PlayStateHash, SeesWhatPlayReadsAndLeavesOutWhatItDoesNot) {
  for (const Change& c : kChanges) {
    Field f;
    const std::uint64_t live = f.Live();
    const std::uint64_t every = f.Every();
    ASSERT_EQ(live, f.Live()) << "the same state hashes the same";
    c.apply(f);
    EXPECT_EQ(c.liveSees, f.Live() != live) << c.what;
    EXPECT_EQ(c.everySees, f.Every() != every) << c.what;
  }
}

// A free record comes into the hash with the frame it is filled again, past
// the live end too, with what it kept.
TEST(PlayStateHash, ARecordFilledPastTheLiveEndCountsWithWhatItKept) {
  Field a;
  Field b;
  b.Record(4).forward = Vector3{0.0f, -1.0f, 0.0f};
  ASSERT_EQ(a.Live(), b.Live());
  for (Field* f : {&a, &b}) {
    f->Record(4).age = 0.0f;
    f->Record(4).lifeLimit = kUnlimitedLife;
    f->arena.actors[kBoss].groupFreeTail[kGroup] = 3;  // as the spawner leaves it: record 4 is walked
  }
  EXPECT_NE(a.Live(), b.Live());
}

}  // namespace
