/*
 * Tests for what defeating an enemy, cancelling bullets and finishing a spell card produce. Each
 * case builds a fresh CollisionArena, sets the GameState fields the path reads, calls EnemyDefeat
 * or BulletCancel with the Actor array and the state, then counts the items that appeared in Actor
 * 0's item groups. RandomDrawCount is read before and after each call so that a case also pins how
 * many random numbers its path uses. SpellCardBonus is checked as a pure function of stage and
 * seconds.
 */
#include <gtest/gtest.h>

#include "objects/collision_arena.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace {

// Item counts for one call: live point items, and power items split by their params[5] flag into
// big (non-zero) and small.
struct Drops {
  int point;
  int small;
  int big;
};

// Point items come from the group's live count; power items need a walk over every record up to
// the group's capacity, so that big and small can be told apart.
Drops CountDrops(CollisionArena& arena) {
  Drops d{arena.Live(0, kPointItemGroup), 0, 0};
  for (int r = 0; r < arena.actors[0].groupCapacity[kPowerItemGroup]; ++r) {
    const Bullet& b = arena.At(0, kPowerItemGroup, r);
    // A negative age marks a free record, which must not be counted.
    if (b.age < 0.0f) continue;
    (b.params[5] != 0.0f ? d.big : d.small) += 1;
  }
  return d;
}

// Each drop kind gives a fixed mix that depends on power and stage. At power 126, kind 4 gives 2
// small and 2 big, while at 127 the same kind gives 3 point items and 1 big. Kind 6 at power 127
// gives 7 point and 1 big on stage 0, but 6 small and 2 big on stage 6.
TEST(EnemyDefeatTest, FixedDropsByDropKind) {
  struct Case {
    int dropKind;
    int power;
    int stage;
    Drops want;
    // The expected random draws: none for the one-item kinds 1 to 3, and two per item for kinds 4
    // to 6 (4 items use 8 draws, 5 use 10, 8 use 16).
    uint64_t draws;
  };
  const Case cases[] = {
      {1, 0, 0, {1, 0, 0}, 0},    {2, 0, 0, {0, 1, 0}, 0},    {3, 0, 0, {0, 0, 1}, 0},
      {4, 126, 0, {0, 2, 2}, 8},  {4, 127, 0, {3, 0, 1}, 8},  {5, 128, 0, {0, 4, 1}, 10},
      {6, 127, 0, {7, 0, 1}, 16}, {6, 127, 6, {0, 6, 2}, 16}, {6, 126, 0, {0, 6, 2}, 16},
  };
  for (const Case& c : cases) {
    CollisionArena arena;
    arena.state->power = c.power;
    arena.state->stageIndex = c.stage;
    // The counter starts at 1, and every case expects it to be 2 afterwards, with dropIndex still
    // 0. A fixed drop still advances the counter and never touches the rotating table.
    arena.state->dropCounter = 1;
    Actor& e = arena.Enemy(5, Vector3{10, 20, 30});
    e.dropKind = static_cast<int16_t>(c.dropKind);
    // The draw count is global, so only the difference across the call is meaningful.
    const uint64_t before = RandomDrawCount();
    EnemyDefeat(arena.actors.data(), *arena.state, 5);
    const Drops got = CountDrops(arena);
    EXPECT_EQ(c.want.point, got.point) << c.dropKind << " power " << c.power;
    EXPECT_EQ(c.want.small, got.small) << c.dropKind << " power " << c.power;
    EXPECT_EQ(c.want.big, got.big) << c.dropKind << " power " << c.power;
    EXPECT_EQ(c.draws, RandomDrawCount() - before) << c.dropKind;
    EXPECT_EQ(2, arena.state->dropCounter) << c.dropKind;
    EXPECT_EQ(0, arena.state->dropIndex) << c.dropKind;
  }
  // The big items come first, then the small; they leave along +z from
  // just in front of the enemy.
  CollisionArena arena;
  Actor& e = arena.Enemy(5, Vector3{10, 20, 30});
  e.dropKind = 3;
  EnemyDefeat(arena.actors.data(), *arena.state, 5);
  const Bullet& big = arena.At(0, kPowerItemGroup, 0);
  // One unit in +z from the enemy at (10, 20, 30), moving at (0, 0, 3) and given no life limit.
  ExpectNear3(Vector3{10, 20, 31}, big.position);
  ExpectNear3(Vector3{0, 0, 3}, big.velocity);
  EXPECT_EQ(kUnlimitedLife, big.lifeLimit);
}

// Three defeats starting from a counter of 0 give exactly one drop and bring the counter back to
// 0. The drop comes from the rotating table at index 0, which then advances to 1.
TEST(EnemyDefeatTest, RotatingDropEveryThirdDefeat) {
  CollisionArena arena;
  arena.state->dropCounter = 0;
  arena.state->dropIndex = 0;
  for (int slot = 5; slot < 8; ++slot) {
    Actor& e = arena.Enemy(slot, Vector3{0, 0, 0});
    e.variant = 4;
    EnemyDefeat(arena.actors.data(), *arena.state, slot);
  }
  const Drops got = CountDrops(arena);
  EXPECT_EQ(0, got.point);
  EXPECT_EQ(1, got.small);  // table entry 0
  EXPECT_EQ(0, got.big);
  EXPECT_EQ(0, arena.state->dropCounter);
  EXPECT_EQ(1, arena.state->dropIndex);
  EXPECT_EQ(4.0f, arena.At(0, kPowerItemGroup, 0).params[4]);  // the batch is the variant

  // The table's last entry (a big item) wraps the index to 0.
  CollisionArena last;
  // Starting at index 31, the defeat yields a big item and the index wraps to 0.
  last.state->dropIndex = 31;
  last.Enemy(5, Vector3{0, 0, 0});
  EnemyDefeat(last.actors.data(), *last.state, 5);
  EXPECT_EQ(1, CountDrops(last).big);
  EXPECT_EQ(0, last.state->dropIndex);
}

// With the counter at 2, behaviours 26 and 27 drop in section 1. Behaviour 19 drops only in
// section 0 once sectionFrame reaches 900 (899 or section 1 gives nothing), and behaviour 3 gives
// nothing. Every case leaves the counter at 0.
TEST(EnemyDefeatTest, BehavioursThatAlwaysDrop) {
  const struct {
    int behaviour;
    int section;
    int frame;
    bool drops;
  } cases[] = {{26, 1, 0, true},    {27, 1, 0, true},    {19, 0, 900, true},
               {19, 0, 899, false}, {19, 1, 900, false}, {3, 0, 900, false}};
  for (const auto& c : cases) {
    CollisionArena arena;
    arena.state->dropCounter = 2;
    arena.state->section = c.section;
    arena.state->sectionFrame = c.frame;
    arena.Enemy(5, Vector3{0, 0, 0}).behaviourNumber = static_cast<int16_t>(c.behaviour);
    EnemyDefeat(arena.actors.data(), *arena.state, 5);
    const Drops d = CountDrops(arena);
    EXPECT_EQ(c.drops ? 1 : 0, d.point + d.small + d.big) << c.behaviour << " " << c.frame;
    EXPECT_EQ(0, arena.state->dropCounter);
  }
}

TEST(EnemyDefeatTest, BurstAndBulletConversionBehaviours) {
  // Behaviour 5 fires a ring sphere as the boss: difficulty 1 gives two rings
  // of four and one pole; two cone draws, then a speed draw per bullet.
  CollisionArena burst;
  // At difficulty 1 the burst puts 9 bullets in Actor 1's group 10. It uses 11 draws: 2 for the
  // cone plus one speed draw for each of the 9 bullets.
  burst.state->difficulty = 1;
  burst.state->dropCounter = 1;
  Actor& e = burst.Enemy(5, Vector3{0, 0, -50});
  e.behaviourNumber = 5;
  const uint64_t before = RandomDrawCount();
  EnemyDefeat(burst.actors.data(), *burst.state, 5);
  EXPECT_EQ(9, burst.Live(1, 10));
  EXPECT_EQ(11u, RandomDrawCount() - before);
  EXPECT_NEAR(3.9f, Length3(burst.At(1, 10, 0).velocity), 1e-4f);
  // The ring's radius is 10 x |up x r| (the side axis is not normalised).
  const float radius = Length3(burst.At(1, 10, 0).position - e.position);
  EXPECT_GT(radius, 7.0f);
  EXPECT_LE(radius, 10.0f + 1e-3f);

  // Behaviour 17 turns every live enemy bullet into a 100-point item.
  CollisionArena convert;
  convert.state->dropCounter = 1;
  convert.Enemy(5, Vector3{0, 0, -50}).behaviourNumber = 17;
  // This bullet is put with 0.0f, the value the cancel test gives its bullet of the current tick,
  // yet behaviour 17 still converts it along with the other.
  convert.Put(1, 0, 0, Vector3{1, 2, 3}, 0.0f);
  convert.Put(1, 2, 3, Vector3{4, 5, 6});
  EnemyDefeat(convert.actors.data(), *convert.state, 5);
  EXPECT_EQ(0, convert.Live(1, 0) + convert.Live(1, 2));
  ASSERT_EQ(2, convert.Live(0, kScoreItemGroup));
  EXPECT_EQ(100.0f, convert.At(0, kScoreItemGroup, 0).params[1]);
  // The score item is placed where the bullet was, and carries 100 in params[1].
  ExpectNear3(Vector3{1, 2, 3}, convert.At(0, kScoreItemGroup, 0).position);
}

// Ten bullets are spread over groups 0 to 3 (records 0 to 2) of Actor 1, with arguments 12 and 77.
// The test pins the return value 2045, ten score items each holding 577 in params[1], and homing
// as their motion. The extra bullet at group 0 record 5 must survive.
TEST(BulletCancelTest, TenBulletsGiveTheBonusAndScoreItems) {
  CollisionArena arena;
  arena.state->section = kSectionBoss;
  for (int r = 0; r < 10; ++r) arena.Put(1, r % 4, r / 4, Vector3{static_cast<float>(r), 0, -50});
  Bullet& young = arena.Put(1, 0, 5, Vector3{0, 0, -50}, 0.0f);
  EXPECT_EQ(2045, BulletCancel(arena.actors.data(), *arena.state, 12, 77));
  EXPECT_EQ(10, arena.Live(0, kScoreItemGroup));
  EXPECT_EQ(577.0f, arena.At(0, kScoreItemGroup, 0).params[1]);
  EXPECT_EQ(&MotionHomeToTag, arena.At(0, kScoreItemGroup, 0).motion);
  EXPECT_EQ(0.0f, young.age);  // a bullet of this tick stays
  EXPECT_EQ(1, arena.Live(1, 0));
}

// With 0 as the third argument, the bullets are freed and the call returns 0, and no score or
// power items are made.
TEST(BulletCancelTest, NoTimeLeftFreesWithoutItems) {
  CollisionArena arena;
  arena.state->section = kSectionBoss;
  arena.state->spellBannerTimer = 5;
  arena.state->bossSequence[1] = 3;
  for (int r = 0; r < 5; ++r) arena.Put(1, 1, r, Vector3{0, 0, -50});
  EXPECT_EQ(0, BulletCancel(arena.actors.data(), *arena.state, 0, 10));
  EXPECT_EQ(0, arena.Live(1, 1));
  EXPECT_EQ(0, arena.Live(0, kScoreItemGroup) + arena.Live(0, kPowerItemGroup));
}

// Each case sets both the midboss and the boss sequence at sequencePos 2 and at the next position
// 3, so the same row works in either section. sequenceNext 0 stands for the last bar, which gives
// no power items after a boss card.
TEST(BulletCancelTest, DropsAfterCardsAndFightEndGifts) {
  struct Case {
    const char* name;
    int stage;
    int section;
    int spellBanner;
    int power;
    int sequenceHere;
    int sequenceNext;
    Drops drops;
    int bombItems;
    int lifeItems;
  };
  const Case cases[] = {
      {"boss card with more to come", 0, kSectionBoss, 5, 0, 0, 4, {0, 4, 1}, 0, 0},
      {"boss card at full power", 3, kSectionBoss, 5, 127, 0, 4, {8, 0, 0}, 0, 0},
      {"boss card, last bar", 0, kSectionBoss, 5, 0, 0, 0, {0, 0, 0}, 0, 0},
      {"boss normal attack", 0, kSectionBoss, 0, 0, 0, 4, {0, 0, 0}, 0, 0},
      {"midboss card, stage 5", 4, kSectionMidboss, 5, 0, 2, 3, {0, 11, 1}, 0, 0},
      {"midboss end, stage 2", 1, kSectionMidboss, 0, 0, 0, 0, {0, 0, 0}, 1, 0},
      {"midboss end, stage 4", 3, kSectionMidboss, 0, 0, 0, 0, {0, 7, 1}, 1, 0},
      {"midboss end, stage 5", 4, kSectionMidboss, 0, 0, 0, 0, {0, 11, 1}, 0, 1},
      {"midboss last card, stage 3", 2, kSectionMidboss, 5, 0, 3, 0, {0, 4, 1}, 0, 1},
      {"Extra midboss end", 6, kSectionMidboss, 0, 128, 0, 0, {20, 0, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    CollisionArena arena;
    GameState& s = *arena.state;
    s.stageIndex = c.stage;
    s.section = c.section;
    s.spellBannerTimer = c.spellBanner;
    s.power = c.power;
    s.sequencePos = 2;
    s.midbossSequence[2] = c.sequenceHere;
    s.midbossSequence[3] = c.sequenceNext;
    s.bossSequence[2] = c.sequenceHere;
    s.bossSequence[3] = c.sequenceNext;
    // Actor 1 (the boss) sits at z -130 and the player at z 100, so items heading to the player
    // have positive z velocity.
    arena.actors[1].position = Vector3{0, 0, -130};
    arena.actors[0].position = Vector3{0, 0, 100};
    BulletCancel(arena.actors.data(), s, 10, 0);
    const Drops got = CountDrops(arena);
    EXPECT_EQ(c.drops.point, got.point) << c.name;
    EXPECT_EQ(c.drops.small, got.small) << c.name;
    EXPECT_EQ(c.drops.big, got.big) << c.name;
    EXPECT_EQ(c.bombItems, arena.Live(0, kBombItemGroup)) << c.name;
    EXPECT_EQ(c.lifeItems, arena.Live(0, kLifeItemGroup)) << c.name;
  }
  // The items leave the boss toward the player.
  CollisionArena arena;
  arena.state->section = kSectionBoss;
  arena.state->spellBannerTimer = 5;
  arena.state->bossSequence[1] = 4;
  arena.actors[1].position = Vector3{0, 0, -130};
  arena.actors[0].position = Vector3{0, 0, 100};
  const uint64_t before = RandomDrawCount();
  BulletCancel(arena.actors.data(), *arena.state, 10, 0);
  EXPECT_EQ(10u, RandomDrawCount() - before);  // five items of jitter 5
  const Bullet& item = arena.At(0, kPowerItemGroup, 0);
  EXPECT_GT(item.velocity.z, 0.0f);
  EXPECT_NEAR(3.0f, Length3(item.velocity), 1e-4f);
  EXPECT_NEAR(-130.0f, item.position.z, 10.0f);
}

// Stages 6 and 7 give the same bonus. Zero or negative seconds give 0, and so do stages outside 0
// to 7 (8 and -1).
TEST(SpellCardBonusTest, BaseAndStepByStage) {
  const struct {
    int stage;
    int seconds;
    int bonus;
  } cases[] = {{0, 1, 220000},  {1, 10, 400000}, {2, 2, 300000}, {3, 3, 390000}, {4, 12, 880000}, {5, 1, 660000},
               {6, 5, 1050000}, {7, 5, 1050000}, {4, 0, 0},      {4, -3, 0},     {8, 10, 0},      {-1, 10, 0}};
  for (const auto& c : cases) EXPECT_EQ(c.bonus, SpellCardBonus(c.stage, c.seconds)) << c.stage;
}

}  // namespace
