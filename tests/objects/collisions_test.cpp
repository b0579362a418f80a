#include <gtest/gtest.h>

#include "objects/collision_arena.h"
#include "objects/model_visibility.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace {

TEST(CollisionShapeTest, SphereSpheroidAndTheirGrazeBands) {
  struct Case {
    const char* name;
    int type;
    Vector3 d;
    ContactResult want;
  };
  // Bullet radius 2, body radius 1. Sphere: hit below 3, graze below 15.
  // Spheroid along z (foci at 2 sqrt 3): hit while the focal sum is below 9,
  // so it reaches 4.5 along its axis but under 2.9 across it.
  const Case cases[] = {
      {"sphere hit", 0, {0, 2.9f, 0}, ContactResult::Hit},
      {"sphere graze", 0, {0, 14.9f, 0}, ContactResult::Graze},
      {"sphere miss", 0, {0, 15.1f, 0}, ContactResult::Nothing},
      {"spheroid along the axis", 1, {0, 0, 4.4f}, ContactResult::Hit},
      {"spheroid past the tip", 1, {0, 0, 4.6f}, ContactResult::Graze},
      {"spheroid across", 1, {2.8f, 0, 0}, ContactResult::Hit},
      {"spheroid across, wider", 1, {2.95f, 0, 0}, ContactResult::Graze},
      {"spheroid graze edge", 1, {13.1f, 0, 0}, ContactResult::Nothing},
  };
  for (const Case& c : cases) {
    const ContactResult got =
        c.type == 0 ? SphereContact(c.d, 2.0f, 1.0f, false) : SpheroidContact(c.d, Vector3{0, 0, 1}, 2.0f, 1.0f);
    EXPECT_EQ(c.want, got) << c.name;
  }
  // Pickups reach 5 further.
  EXPECT_EQ(ContactResult::Hit, SphereContact(Vector3{0, 7.9f, 0}, 2.0f, 1.0f, true));
}

TEST(CollisionPassTest, BossBulletHitGrazeOrNothing) {
  struct Case {
    float distance;
    int role;
    int graze;
    int score;
    bool removed;
  };
  // Boss bullet radius 5, player radius 1: hit below 6, graze below 18.
  const Case cases[] = {{5.9f, 1, 0, 0, true}, {17.0f, 0, 1, 500, false}, {18.5f, 0, 0, 0, false}};
  for (const Case& c : cases) {
    CollisionArena arena;
    Bullet& b = arena.Put(1, 1, 0, Vector3{c.distance, 0, 0});
    std::vector<std::string> log;
    log = Logged([&] { arena.Pass(); });
    EXPECT_EQ(c.role, arena.actors[0].role) << c.distance;
    EXPECT_EQ(c.graze, arena.state->graze) << c.distance;
    EXPECT_EQ(c.score, arena.state->score) << c.distance;
    EXPECT_EQ(c.role == 1 ? 50.0f : 0.0f, arena.actors[0].timer) << c.distance;
    EXPECT_EQ(c.role == 1 ? 0 : 1, arena.state->spellBonusValid) << c.distance;
    EXPECT_EQ(c.role == 1 ? 1 : 0, CountSound(log, 0)) << c.distance;
    EXPECT_EQ(c.graze, CountSound(log, 11)) << c.distance;
    EXPECT_EQ(c.graze, arena.Live(0, kGrazeSparkGroup)) << c.distance;
    // A hit boss bullet lingers for five more ticks.
    EXPECT_EQ(c.removed ? 10000.0f : 5.0f, b.age) << c.distance;
    EXPECT_EQ(c.removed ? 10005.0f : kUnlimitedLife, b.lifeLimit) << c.distance;
  }
}

TEST(CollisionPassTest, GrazeOnEveryThirdFrameAndOncePerPass) {
  for (int frame : {0, 1, 2, 3}) {
    CollisionArena arena;
    arena.state->sectionFrame = frame;
    arena.Put(1, 1, 0, Vector3{10, 0, 0});
    arena.Put(1, 2, 0, Vector3{-10, 0, 0});
    arena.Pass();
    EXPECT_EQ(frame % 3 == 0 ? 1 : 0, arena.state->graze) << frame;
  }
}

TEST(CollisionPassTest, BulletsOfThisTickTestedOnlyWithLifeLimitOneOrZero) {
  const struct {
    float lifeLimit;
    bool hit;
  } cases[] = {{kUnlimitedLife, false}, {5.0f, false}, {1.0f, true}, {0.0f, true}};
  for (const auto& c : cases) {
    CollisionArena arena;
    arena.Put(1, 1, 0, Vector3{1, 0, 0}, 0.0f, c.lifeLimit);
    arena.Pass();
    EXPECT_EQ(c.hit ? 1 : 0, arena.actors[0].role) << c.lifeLimit;
  }
  // A bullet whose limit is 1.0 is freed at once, not left to linger.
  CollisionArena once;
  Bullet& b = once.Put(1, 1, 0, Vector3{1, 0, 0}, 0.0f, 1.0f);
  once.Pass();
  EXPECT_EQ(kFreedAge, b.age);
}

TEST(CollisionPassTest, AfterAHitTheRestOfThePassSkipsThePlayer) {
  CollisionArena arena;
  Bullet& first = arena.Put(1, 1, 0, Vector3{1, 0, 0});
  Bullet& second = arena.Put(1, 1, 1, Vector3{-1, 0, 0});
  Bullet& other = arena.Put(1, 2, 0, Vector3{0, 1, 0});
  arena.Pass();
  EXPECT_EQ(10000.0f, first.age);
  EXPECT_EQ(5.0f, second.age);
  EXPECT_EQ(5.0f, other.age);
}

TEST(CollisionPassTest, CheatFlagPlaysTheSoundAndRemovesButKeepsThePlayer) {
  CollisionArena arena;
  arena.state->cheatFlag = 1;
  Bullet& first = arena.Put(1, 1, 0, Vector3{1, 0, 0});
  Bullet& other = arena.Put(1, 2, 0, Vector3{0, 1, 0});
  const auto log = Logged([&] { arena.Pass(); });
  EXPECT_EQ(0, arena.actors[0].role);
  EXPECT_EQ(0.0f, arena.actors[0].timer);
  EXPECT_EQ(1, arena.state->spellBonusValid);
  EXPECT_EQ(10000.0f, first.age);
  EXPECT_EQ(10000.0f, other.age);  // the player still takes part: the next group hits too
  EXPECT_EQ(2, CountSound(log, 0));
  // A lingering bullet that still touches hits again.
  const auto again = Logged([&] { arena.Pass(); });
  EXPECT_EQ(2, CountSound(again, 0));
}

TEST(CollisionPassTest, StageSpecialGroups) {
  // Phantasm: group 39 only signals the stage.
  CollisionArena phantasm;
  phantasm.state->stageIndex = 7;
  phantasm.SetGroup(1, 39, 4, kGroupImages, 5.0f);
  Bullet& signal = phantasm.Put(1, 39, 0, Vector3{1, 0, 0});
  const auto log = Logged([&] { phantasm.Pass(); });
  EXPECT_EQ(1.0f, phantasm.work.records[5].x);
  EXPECT_EQ(0, phantasm.actors[0].role);
  EXPECT_EQ(0, CountSound(log, 0));
  EXPECT_EQ(10000.0f, signal.age);

  // Stage index 5: the boss's group 11 is never tested.
  CollisionArena six;
  six.state->stageIndex = 5;
  six.SetGroup(1, 11, 4, kGroupImages, 5.0f);
  six.Put(1, 11, 0, Vector3{1, 0, 0});
  six.Pass();
  EXPECT_EQ(0, six.actors[0].role);
}

TEST(CollisionPassTest, ModelBeamTestedAsASegment) {
  // Radius 3.5, draw scale 1: 400 units long; a one-tick beam (limit 0)
  // counts at its full radius: hit within 0.8 x 3.5 + 1.
  const struct {
    Vector3 at;
    int role;
    int graze;
  } cases[] = {{{3.7f, 0, 100}, 1, 0}, {{10, 0, 100}, 0, 1}, {{10, 0, -410}, 0, 0}, {{0, 0, -3.7f}, 1, 0}};
  for (const auto& c : cases) {
    CollisionArena arena;
    arena.SetGroup(1, 5, 4, kGroupModelBeams, 3.5f, 1.0f);
    // The player sits at the origin; the beam starts at (x, 0, -z) and runs
    // along +z.
    Bullet& beam = arena.Put(1, 5, 0, Vector3{c.at.x, c.at.y, -c.at.z}, 3.0f, 0.0f);
    beam.forward = Vector3{0, 0, 1};
    arena.Pass();
    EXPECT_EQ(c.role, arena.actors[0].role) << c.at.x << " " << c.at.z;
    EXPECT_EQ(c.graze, arena.state->graze) << c.at.x << " " << c.at.z;
    // A beam is never removed.
    EXPECT_EQ(3.0f, beam.age);
  }
}

TEST(CollisionPassTest, ModelGroupsAskTheKitAfterThePreTest) {
  // The kit's answer lands in modelHitResult (and its list is released);
  // a bullet that fails the cheap pre-test never reaches the kit.
  const struct {
    float distance;
    bool asked;
  } cases[] = {{10.0f, true}, {30.0f, false}};
  for (const auto& c : cases) {
    CollisionArena arena;
    arena.SetGroup(1, 6, 2, kGroupModels, 5.0f);
    Bullet& b = arena.Put(1, 6, 0, Vector3{c.distance, 0, 0});
    b.sizeFactor = 1.0f;
    arena.state->modelHitResult = ModelHitResult{-1, 99};
    arena.Pass();
    EXPECT_EQ(c.asked ? 0 : 99, arena.state->modelHitResult.hitCount) << c.distance;
    EXPECT_EQ(-1, arena.state->modelHitResult.hitList);
    EXPECT_EQ(0, arena.actors[0].role);  // the model answered no polygon
  }
}

TEST(CollisionPassTest, PickupsByGroup) {
  struct Case {
    const char* name;
    int stage;
    int difficulty;
    int group;
    float z;
    float value;
    int score;
  };
  const Case cases[] = {
      {"score item", 0, 1, kScoreItemGroup, 0.0f, 12345.0f, 12345},
      {"point item at the far end, Lunatic", 0, 3, kPointItemGroup, 175.0f, 0.0f, 31665 + 350 * 270},
      {"point item at the near end, Lunatic", 0, 3, kPointItemGroup, -175.0f, 0.0f, 31665},
      {"point item, Normal", 0, 1, kPointItemGroup, 0.0f, 0.0f, 13900 + 175 * 100},
      {"point item, Extra", 6, 4, kPointItemGroup, -175.0f, 0.0f, 35600},
      {"point item, unknown difficulty", 0, 4, kPointItemGroup, 0.0f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    CollisionArena arena;
    arena.state->stageIndex = c.stage;
    arena.state->difficulty = c.difficulty;
    // The player stands where the item is.
    arena.actors[0].position = Vector3{0, 0, c.z};
    Bullet& item = arena.Put(0, c.group, 0, Vector3{0, 1, c.z});
    item.params[1] = c.value;
    const auto log = Logged([&] { arena.Pass(); });
    EXPECT_EQ(c.score, arena.state->score) << c.name;
    EXPECT_EQ(kFreedAge, item.age) << c.name;
    EXPECT_EQ(1, CountSound(log, 11)) << c.name;
    EXPECT_EQ(c.group == kPointItemGroup ? 1 : 0, arena.state->pointItems) << c.name;
  }
  // A score item's value is added exactly, also to a large score.
  CollisionArena big;
  big.state->score = 123456789;
  big.Put(0, kScoreItemGroup, 0, Vector3{0, 1, 0}).params[1] = 503.0f;
  big.Pass();
  EXPECT_EQ(123457292, big.state->score);
}

TEST(CollisionPassTest, PetalsAndBurstsAroundThePlayerAreNoItems) {
  CollisionArena arena;
  for (int g = 18; g <= 22; ++g) {
    arena.SetGroup(0, g, 2, kGroupImages, 5.0f);
    arena.Put(0, g, 0, Vector3{0, 1, 0});
  }
  const auto log = Logged([&] { arena.Pass(); });
  for (int g = 18; g <= 21; ++g) EXPECT_EQ(1, arena.Live(0, g)) << g;
  EXPECT_EQ(0, arena.Live(0, 22));  // any other player group is collected (and gives nothing)
  EXPECT_EQ(1, CountSound(log, 11));
}

TEST(CollisionPassTest, BombAndExtraLifeItems) {
  CollisionArena arena;
  arena.state->bombs = 1;
  arena.Put(0, kBombItemGroup, 0, Vector3{0, 1, 0});
  arena.Put(0, kLifeItemGroup, 0, Vector3{1, 0, 0});
  const auto log = Logged([&] { arena.Pass(); });
  EXPECT_EQ(2, arena.state->bombs);
  EXPECT_EQ(4.0f, arena.actors[0].life);
  EXPECT_EQ(3, CountSound(log, 11));  // the bomb item plays it twice, the life item once
  EXPECT_EQ(1, CountSound(log, 15));
}

TEST(CollisionPassTest, PowerItemsUpToFullPowerAndBeyond) {
  // A big item at 125: three raises, the powerup sound once at 128, ten
  // points, and every enemy bullet becomes a 100-point score item.
  CollisionArena arena;
  arena.state->power = 125;
  arena.Put(0, kPowerItemGroup, 0, Vector3{0, 1, 0}).params[5] = 1.0f;
  arena.Put(1, 2, 0, Vector3{100, 0, 0});
  arena.Put(1, 3, 4, Vector3{0, 100, 0}, 0.0f);
  const auto log = Logged([&] { arena.Pass(); });
  EXPECT_EQ(128, arena.state->power);
  EXPECT_EQ(1, CountSound(log, 14));
  EXPECT_EQ(10, arena.state->score);
  EXPECT_EQ(50, arena.state->fullPowerTimer);
  EXPECT_EQ(0, arena.Live(1, 2) + arena.Live(1, 3));
  ASSERT_EQ(2, arena.Live(0, kScoreItemGroup));
  EXPECT_EQ(100.0f, arena.At(0, kScoreItemGroup, 0).params[1]);
  EXPECT_EQ(&MotionHomeToTag, arena.At(0, kScoreItemGroup, 0).motion);

  // Small items from 6: one raise each, the sound at 8.
  CollisionArena small;
  small.state->power = 7;
  small.Put(0, kPowerItemGroup, 0, Vector3{0, 1, 0});
  const auto smallLog = Logged([&] { small.Pass(); });
  EXPECT_EQ(8, small.state->power);
  EXPECT_EQ(1, CountSound(smallLog, 14));

  // At full power the counter rises: the 11th item gives 100 points, a big
  // one adds 7.
  const struct {
    int counter;
    float size;
    int counterAfter;
    int score;
  } full[] = {{10, 0.0f, 11, 100}, {10, 1.0f, 17, 700}, {25, 0.0f, 26, 6000}, {32, 1.0f, 39, 51200}, {1, 0.0f, 2, 20}};
  for (const auto& c : full) {
    CollisionArena at;
    at.state->power = 128;
    at.state->hitCounter = c.counter;
    at.Put(0, kPowerItemGroup, 0, Vector3{0, 1, 0}).params[5] = c.size;
    at.Pass();
    EXPECT_EQ(c.counterAfter, at.state->hitCounter) << c.counter;
    EXPECT_EQ(c.score, at.state->score) << c.counter;
    EXPECT_EQ(0, at.state->fullPowerTimer);
  }
}

TEST(CollisionPassTest, FullPowerItemScoreAtEachBandEdge) {
  // The counter after the pickup sets the points: 10 c up to 10, 100 (c - 10)
  // up to 20, 1000 (c - 20) up to 32, 51200 above. Each edge is checked just
  // below, at and just above; at 10 and 20 the bands meet at the same value,
  // so a band ending one early gives 0 there.
  const struct {
    int counterAfter;
    int score;
  } edges[] = {{9, 90},    {10, 100},   {11, 100},   {19, 900},   {20, 1000},
               {21, 1000}, {31, 11000}, {32, 12000}, {33, 51200}, {34, 51200}};
  for (const auto& e : edges) {
    CollisionArena at;
    at.state->power = 128;
    at.state->hitCounter = e.counterAfter - 1;
    at.Put(0, kPowerItemGroup, 0, Vector3{0, 1, 0});
    at.Pass();
    ASSERT_EQ(e.counterAfter, at.state->hitCounter);
    EXPECT_EQ(e.score, at.state->score) << "counter " << e.counterAfter;
  }
  // A big item adds 7 at once and is scored by where the counter lands.
  const struct {
    int counter;
    int score;
  } big[] = {{3, 100}, {13, 1000}, {25, 12000}, {26, 51200}};
  for (const auto& b : big) {
    CollisionArena at;
    at.state->power = 128;
    at.state->hitCounter = b.counter;
    at.Put(0, kPowerItemGroup, 0, Vector3{0, 1, 0}).params[5] = 1.0f;
    at.Pass();
    EXPECT_EQ(b.score, at.state->score) << "big item from " << b.counter;
  }
}

TEST(CollisionPassTest, MagnetAndBatchAttraction) {
  struct Case {
    const char* name;
    float distance;
    int bombBanner;
    int role;
    float timer;
    bool homing;
  };
  // Power item radius 3, player 1: pickup reach 9, magnet reach 49.
  const Case cases[] = {
      {"within reach", 48.0f, 0, 0, 0.0f, true},
      {"out of reach", 50.0f, 0, 0, 0.0f, false},
      {"bomb draws everything", 400.0f, 3, 0, 0.0f, true},
      {"fresh miss", 20.0f, 0, 1, 40.0f, false},
      {"late miss", 20.0f, 0, 1, 34.0f, true},
      {"fresh miss with a bomb", 20.0f, 3, 1, 40.0f, true},
  };
  for (const Case& c : cases) {
    CollisionArena arena;
    arena.state->bombBannerTimer = c.bombBanner;
    arena.actors[0].role = static_cast<int16_t>(c.role);
    arena.actors[0].timer = c.timer;
    Bullet& item = arena.Put(0, kPowerItemGroup, 0, Vector3{c.distance, 0, 0});
    arena.Pass();
    EXPECT_EQ(c.homing, item.motion == &MotionHomeToTag) << c.name;
  }
  // Collecting an item draws in the rest of its batch, and only that batch.
  CollisionArena batch;
  batch.Put(0, kPointItemGroup, 0, Vector3{0, 1, 0}).params[4] = 7.0f;
  Bullet& mate = batch.Put(0, kPowerItemGroup, 3, Vector3{300, 0, 0});
  mate.params[4] = 7.0f;
  Bullet& stranger = batch.Put(0, kPowerItemGroup, 4, Vector3{300, 0, 0});
  stranger.params[4] = 8.0f;
  batch.Pass();
  EXPECT_EQ(&MotionHomeToTag, mate.motion);
  EXPECT_EQ(&MotionConstant, stranger.motion);
}

TEST(CollisionPassTest, ShotDamageFactorsAndDivisors) {
  struct Case {
    const char* name;
    float age;
    float lifeLimit;
    int spellBanner;
    int sectionFrame;
    float loss;
  };
  const Case cases[] = {
      {"old shot", 20.0f, kUnlimitedLife, 0, 0, 3.0f},
      {"young shot", 10.0f, kUnlimitedLife, 0, 0, 3.0f * 1.1f},
      {"shot of this tick with limit 0", 0.0f, 0.0f, 0, 0, 3.0f * 1.2f},
      {"during a spell card", 20.0f, kUnlimitedLife, 5, 0, 0.3f},
      {"before the clock starts", 20.0f, kUnlimitedLife, 5, -1, 0.1f},
  };
  for (const Case& c : cases) {
    CollisionArena arena;
    arena.state->spellBannerTimer = c.spellBanner;
    arena.state->sectionFrame = c.sectionFrame;
    Actor& e = arena.Enemy(5, Vector3{0, 0, -100}, 50.0f);
    Bullet& shot = arena.Put(0, 0, 0, Vector3{0, 0, -97}, c.age, c.lifeLimit);
    const uint64_t before = RandomDrawCount();
    const auto log = Logged([&] { arena.Pass(); });
    EXPECT_NEAR(50.0f - c.loss, e.life, 1e-4f) << c.name;
    EXPECT_EQ(20, arena.state->score) << c.name;
    EXPECT_EQ(kFreedAge, shot.age) << c.name;
    EXPECT_EQ(4u, RandomDrawCount() - before) << c.name;  // two hit sparks
    EXPECT_EQ(1, CountSound(log, 12)) << c.name;
    for (int g : kHitSparkGroups) EXPECT_EQ(1, arena.Live(0, g)) << c.name << " group " << g;
  }
}

TEST(CollisionPassTest, DamageSoundOncePerPassAndHoldBlocksDamage) {
  CollisionArena arena;
  Actor& e = arena.Enemy(5, Vector3{0, 0, -100}, 50.0f);
  arena.Put(0, 0, 0, Vector3{0, 0, -97});
  arena.Put(0, 0, 1, Vector3{0, 0, -103});
  const auto log = Logged([&] { arena.Pass(); });
  EXPECT_EQ(1, CountSound(log, 12));
  EXPECT_NEAR(50.0f - 2.0f * 3.0f * 1.15f, e.life, 1e-4f);  // two shots of age 5

  CollisionArena hold;
  hold.state->attackCheckHold = 1;
  Actor& held = hold.Enemy(5, Vector3{0, 0, -100}, 50.0f);
  Bullet& shot = hold.Put(0, 0, 0, Vector3{0, 0, -97});
  hold.Pass();
  EXPECT_EQ(50.0f, held.life);
  EXPECT_EQ(kFreedAge, shot.age);
  EXPECT_EQ(0, hold.state->score);
}

TEST(CollisionPassTest, RemovalRulesOfThePlayersShots) {
  struct Case {
    int playerIndex;
    int group;
    int pierce;
    bool removed;
  };
  const Case cases[] = {{0, 0, 0, true}, {0, 0, 1, false}, {1, 2, 0, false}, {0, 2, 0, true}, {0, 3, 0, false}};
  for (const Case& c : cases) {
    CollisionArena arena;
    arena.state->playerIndex = c.playerIndex;
    arena.state->shotDamage[c.group] = 0.5f;
    arena.actors[0].groupPierce[c.group] = static_cast<int16_t>(c.pierce);
    arena.Enemy(5, Vector3{0, 0, -100}, 50.0f);
    Bullet& shot = arena.Put(0, c.group, 0, Vector3{0, 0, -99});
    arena.Pass();
    EXPECT_EQ(c.removed, shot.age < 0.0f) << c.playerIndex << " group " << c.group;
    EXPECT_LT(arena.actors[5].life, 50.0f) << c.playerIndex << " group " << c.group;
  }
  // Index 2's stars never hit.
  CollisionArena stars;
  stars.state->playerIndex = 2;
  Actor& e = stars.Enemy(5, Vector3{0, 0, -100}, 50.0f);
  stars.Put(0, 2, 0, Vector3{0, 0, -99});
  stars.Pass();
  EXPECT_EQ(50.0f, e.life);
}

TEST(CollisionPassTest, DefeatByAShotDropsAndTheShotFliesOn) {
  CollisionArena arena;
  Actor& first = arena.Enemy(5, Vector3{0, 0, -100}, 1.0f);
  first.dropKind = 1;
  Actor& second = arena.Enemy(6, Vector3{0, 2, -100}, 1.0f);
  second.dropKind = 2;
  Actor& boss = arena.Enemy(1, Vector3{0, -2, -100}, 1.0f, 1);
  Bullet& shot = arena.Put(0, 0, 0, Vector3{0, 0, -100});
  arena.state->dropCounter = 1;
  const auto log = Logged([&] { arena.Pass(); });
  // The boss (kind 1) falls first but is left to the stage controller.
  EXPECT_EQ(0.0f, boss.life);
  EXPECT_EQ(0.0f, first.life);
  EXPECT_EQ(0.0f, second.life);
  EXPECT_EQ(5.0f, shot.age);
  EXPECT_EQ(2, CountSound(log, 16));
  EXPECT_EQ(1, arena.Live(0, kPointItemGroup));
  EXPECT_EQ(1, arena.Live(0, kPowerItemGroup));
  EXPECT_EQ(0, arena.state->dropCounter);  // two defeats from 1
  ASSERT_EQ(3, arena.Live(0, kDefeatFlashGroup));
  EXPECT_EQ(6.0f, arena.At(0, kDefeatFlashGroup, 0).lifeLimit);  // the boss's flash
  EXPECT_EQ(3.0f, arena.At(0, kDefeatFlashGroup, 1).lifeLimit);
}

TEST(CollisionPassTest, HiddenBodiesAndFrameStop) {
  CollisionArena stopped;
  stopped.state->frameStop = 1;
  stopped.Put(1, 1, 0, Vector3{1, 0, 0});
  stopped.Pass();
  EXPECT_EQ(0, stopped.actors[0].role);

  // Whether a body takes part is the game's own shown flag, whatever the
  // handle: a hidden enemy is not hit, a shown one is even when its model
  // failed to load (-1), and a slot never given a model counts as hidden.
  struct Case {
    KitHandle model;
    int given;  // given a model by the loader (flag starts at 1)
    int shown;  // -1: no ShowActorModel call after that
    bool hit;
  };
  const Case cases[] = {
      {-1, 0, -1, false},   {-1, 1, -1, true},   {-1, 1, 0, false}, {-1, 0, 1, true},
      {12345, 1, 0, false}, {12345, 1, 1, true}, {-2, 0, 0, true},
  };
  for (const Case& c : cases) {
    CollisionArena hidden;
    Actor& e = hidden.Enemy(5, Vector3{0, 0, -100}, 50.0f);
    if (c.given) {
      GiveActorModel(e, c.model);
    } else {
      e.model = c.model;
    }
    if (c.shown >= 0) ShowActorModel(e, c.shown);
    hidden.Put(0, 0, 0, Vector3{0, 0, -99});
    hidden.Pass();
    EXPECT_EQ(c.hit, e.life < 50.0f) << c.model << " " << c.given << " " << c.shown;
  }

  // A hidden player neither is hit nor collects.
  CollisionArena player;
  ShowActorModel(player.actors[0], 0);
  player.Put(1, 1, 0, Vector3{1, 0, 0});
  player.Put(0, kPointItemGroup, 0, Vector3{0, 1, 0});
  player.Pass();
  EXPECT_EQ(0, player.actors[0].role);
  EXPECT_EQ(0, player.state->pointItems);
}

}  // namespace
