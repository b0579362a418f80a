/*
 * Drives the player's bomb through PlayerShotAndBomb one pass at a time and checks its effects on
 * the stage. BombStage fills the sound set with handles 500 + k, so SoundStarted can look a
 * started sound up by its index in the kit call log. It also gives the player two bombs and sets
 * up the rest of the state a bomb needs. Each test either presses the bomb key through Pass(true),
 * or puts a bomb already running at a chosen clock with RunningAt. It then places boss bullets and
 * enemies and passes once. Records with a negative age count as gone (see LiveIn), and random
 * draws are measured as the change in the global RandomDrawCount across the pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "objects/enemy_defeat.h"
#include "objects/play_stage.h"
#include "objects/player_bombs.h"
#include "objects/player_shots.h"
#include "objects/test_support.h"
#include "platform/kit_call_log.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace {

// Counts the live records of group g by scanning the whole group capacity; a record counts as live
// while its age is at least 0, so a cleared bullet (negative age) is not counted.
int LiveIn(const Actor& a, int g) {
  int n = 0;
  for (int r = 0; r < a.groupCapacity[g]; ++r) n += a.groupBullets[g][r].age >= 0.0f ? 1 : 0;
  return n;
}

struct BombStage : PlayStage {
  explicit BombStage(int playerIndex, int stageIndex = 0) : PlayStage(playerIndex, stageIndex) {
    // Handle 500 + k for entry k, so SoundStarted(505) checks entry 5 and SoundStarted(516) entry
    // 16.
    for (int k = 0; k < kSoundSetSize; ++k) sounds.entries[k] = 500 + k;
    state->shotFlag = 0;
    state->bombs = 2;
    // Copies the group-2 damage of this player index, so damage checks use the index's own value.
    state->shotDamage[2] = ShotDamageOf(playerIndex).group2;
  }
  KeptGroups kept;  // the stage's kept groups, which the bomb spares
  // The pad word is rewritten on every pass, so a pass without the bomb flag also releases the
  // key.
  void Pass(bool bomb = false) {
    state->padWord = bomb ? config.bombKey : 0;
    PlayerShotAndBomb(camera, sprites, *state, sounds, config, a(), kept);
  }
  // A boss bullet of group g, record r, at p, `age` ticks old.
  Bullet& BossBullet(int g, int r, Vector3 p, float age = 5.0f) {
    // Actor 1 is the boss, whose groups the bomb clears.
    Bullet& b = actors[1].groupBullets[g][r];
    b.position = p;
    b.age = age;
    // Unlimited life, so the bullet cannot expire during the pass and only the bomb can remove it.
    b.lifeLimit = kUnlimitedLife;
    return b;
  }
  // Puts the running bomb at clock t - 1, so the next tick runs t.
  void RunningAt(float t) {
    player().role = kPlayerStateBomb;
    player().timer = t - 1.0f;
    state->bombBannerTimer = 1;
  }
};

// Matches the exact log line for a start of the handle with both arguments 1. The log must have
// been cleared and enabled around the pass, or calls from other passes would match too.
bool SoundStarted(int handle) {
  const std::string line = "StartSound " + std::to_string(handle) + " 1 1";
  const auto& log = KitCallLog();
  return std::find(log.begin(), log.end(), line) != log.end();
}

// Each row sets the stock, cheat flag, key, player role, timer and banner, then checks whether one
// pass starts a bomb. The pair at 44 and 43 marks the boundary: a player in role 1 can still bomb
// with timer 44 but not with timer 43. Under the cheat flag a bomb starts with no stock and the
// stock stays at 0.
TEST(PlayerBombsTest, StartConditions) {
  struct Case {
    const char* name;
    int bombs;
    int cheat;
    bool pressed;
    int role;
    float timer;
    int banner;
    bool starts;
    int bombsAfter;
  };
  const Case cases[] = {
      {"normal", 2, 0, true, 0, 0.0f, 0, true, 1},
      {"not pressed", 2, 0, false, 0, 0.0f, 0, false, 2},
      {"no stock", 0, 0, true, 0, 0.0f, 0, false, 0},
      {"no stock under cheat", 0, 1, true, 0, 0.0f, 0, true, 0},
      {"miss rescued at 44", 2, 0, true, 1, 44.0f, 0, true, 1},
      {"miss too late at 43", 2, 0, true, 1, 43.0f, 0, false, 2},
      {"banner still up", 2, 0, true, 0, 0.0f, 1, false, 2},
  };
  for (const Case& c : cases) {
    BombStage stage(0);
    GameState& s = *stage.state;
    s.bombs = c.bombs;
    s.cheatFlag = c.cheat;
    s.spellBonusValid = 1;
    s.bombBannerTimer = c.banner;
    stage.player().role = static_cast<int16_t>(c.role);
    stage.player().timer = c.timer;
    stage.player().position = Vector3{3, 4, 5};
    // Logging is on only for this pass, so only sounds it started are found.
    ClearKitCallLog();
    EnableKitCallLog(true);
    stage.Pass(c.pressed);
    EnableKitCallLog(false);
    EXPECT_EQ(c.bombsAfter, s.bombs) << c.name;
    EXPECT_EQ(c.starts, SoundStarted(505)) << c.name;
    // A started bomb sets the bomb role, a banner of 40, a zero timer and an origin at the
    // player's position, and it clears the spell bonus; a refused one leaves the role and the
    // bonus as they were.
    if (c.starts) {
      EXPECT_EQ(kPlayerStateBomb, stage.player().role) << c.name;
      EXPECT_EQ(40, s.bombBannerTimer) << c.name;
      EXPECT_EQ(0, s.spellBonusValid) << c.name;
      EXPECT_EQ(0.0f, stage.player().timer) << c.name;
      EXPECT_EQ((Vector3{3, 4, 5}), s.bombOrigin) << c.name;
    } else {
      EXPECT_EQ(c.role, stage.player().role) << c.name;
      EXPECT_EQ(1, s.spellBonusValid) << c.name;
    }
  }
}

TEST(PlayerBombsTest, StartSpawnsTheObjectsOfEachIndex) {
  struct Case {
    int playerIndex;
    int objects;
    uint64_t draws;
  };
  // Index 2: 52 stars with a speed draw each; 4: two homing objects; 5: a
  // pentagon of five; 0, 1 and 3 spawn nothing at the start.
  const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 52, 52}, {3, 0, 0}, {4, 2, 0}, {5, 5, 0}};
  for (const Case& c : cases) {
    BombStage stage(c.playerIndex);
    // Taken just before the pass, because the draw counter is global and keeps counting across
    // stages.
    const uint64_t before = RandomDrawCount();
    stage.Pass(true);
    EXPECT_EQ(c.objects, LiveIn(stage.player(), kBombGroup)) << c.playerIndex;
    EXPECT_EQ(c.draws, RandomDrawCount() - before) << c.playerIndex;
  }
  BombStage stars(2);
  stars.Pass(true);
  const Bullet& star = stars.player().groupBullets[kBombGroup][0];
  // The first star sits 10 units from the player and moves at speed 4.
  EXPECT_NEAR(10.0f, Length3(star.position - stars.player().position), 1e-3f);
  EXPECT_NEAR(4.0f, Length3(star.velocity), 1e-4f);
}

TEST(PlayerBombsTest, EndsOnTick160AndMayStartAgainInTheSamePass) {
  // At clock 160 the bomb ends: normal role, banner 0, timer 0. With no stock, the pressed key
  // cannot start another bomb.
  BombStage stage(1);
  stage.RunningAt(160.0f);
  stage.state->bombs = 0;
  stage.Pass(true);
  EXPECT_EQ(kPlayerStateNormal, stage.player().role);
  EXPECT_EQ(0, stage.state->bombBannerTimer);
  EXPECT_EQ(0.0f, stage.player().timer);

  // With stock left, the same pass that ends the bomb starts a new one: the banner is back at 40
  // and the stock drops from 2 to 1.
  BombStage again(1);
  again.RunningAt(160.0f);
  again.Pass(true);
  EXPECT_EQ(kPlayerStateBomb, again.player().role);
  EXPECT_EQ(40, again.state->bombBannerTimer);
  EXPECT_EQ(1, again.state->bombs);

  // A time stop halts the bomb.
  BombStage frozen(1);
  frozen.RunningAt(10.0f);
  frozen.state->freeze = 1;
  frozen.Pass();
  // The timer stays at t - 1 = 9, so the frozen pass did not advance the bomb clock.
  EXPECT_EQ(9.0f, frozen.player().timer);
}

// On stage 6, ending the bomb sets the boss sprite's size to -1 when the boss role is 9, and
// leaves it at 80 when the role is 17.
TEST(PlayerBombsTest, EndUndoesTheBossBombLook) {
  BombStage stage(0, 6);
  stage.actors[1].role = 9;
  stage.sprites[1].size = 80;
  stage.RunningAt(160.0f);
  stage.Pass();
  EXPECT_EQ(-1, stage.sprites[1].size);

  BombStage other(0, 6);
  other.actors[1].role = 17;
  other.sprites[1].size = 80;
  other.RunningAt(160.0f);
  other.Pass();
  EXPECT_EQ(80, other.sprites[1].size);
}

TEST(PlayerBombsTest, OrbsSeventeenWithOneDrawEach) {
  BombStage stage(0);
  stage.Pass(true);
  const uint64_t before = RandomDrawCount();
  // Passes t = 1 to 119 after the starting pass; the draws in this span are one per orb, 17 in
  // all.
  for (int t = 1; t < 120; ++t) stage.Pass();
  EXPECT_EQ(17, LiveIn(stage.player(), kBombGroup));
  EXPECT_EQ(17u, RandomDrawCount() - before);
  const Bullet& first = stage.player().groupBullets[kBombGroup][0];
  EXPECT_EQ(120.0f - 5.0f, first.lifeLimit);  // lifetime t - 120 at t = 5
  // The first orb lies at an angle of pi/3 from the player's forward vector.
  EXPECT_NEAR(kPi / 3.0f, AngleBetween(first.position - stage.player().position, stage.player().forward), 1e-4f);
}

// Jitter draws per pass by bomb clock for index 1: 4 up to t = 30, 8 from 31 to 100, none at 101.
TEST(PlayerBombsTest, BarrierJitterDraws) {
  const struct {
    float t;
    uint64_t draws;
  } cases[] = {{1.0f, 4}, {30.0f, 4}, {31.0f, 8}, {100.0f, 8}, {101.0f, 0}};
  for (const auto& c : cases) {
    BombStage stage(1);
    stage.RunningAt(c.t);
    const uint64_t before = RandomDrawCount();
    stage.Pass();
    EXPECT_EQ(c.draws, RandomDrawCount() - before) << c.t;
  }
}

TEST(PlayerBombsTest, BarriersSweepOutward) {
  // t = 40: the slabs start 60 (x) and 80 (z) units out from the origin and
  // are 60 thick.
  BombStage stage(1);
  stage.state->bombOrigin = Vector3{0, 0, 0};
  // At t = 40 the +x slab spans 60 to 120 and the -x slab spans -60 to -120, which puts x = 90
  // inside it, x = 50 in the hole and x = -125 beyond it.
  stage.BossBullet(1, 0, Vector3{90, 500, 0});  // in the +x slab, whatever y
  stage.BossBullet(1, 1, Vector3{50, 0, 0});    // inside the sweep's hole
  stage.BossBullet(1, 2, Vector3{0, 0, -100});  // in the -z slab
  stage.BossBullet(1, 3, Vector3{-125, 0, 0});  // beyond the -x slab
  Actor& e = stage.PlaceEnemy(9, Vector3{-100, 0, 0});
  e.life = 50.0f;
  Actor& safe = stage.PlaceEnemy(10, Vector3{0, 0, 30});
  stage.RunningAt(40.0f);
  stage.Pass();
  EXPECT_LT(stage.actors[1].groupBullets[1][0].age, 0.0f);
  EXPECT_GE(stage.actors[1].groupBullets[1][1].age, 0.0f);
  EXPECT_LT(stage.actors[1].groupBullets[1][2].age, 0.0f);
  EXPECT_GE(stage.actors[1].groupBullets[1][3].age, 0.0f);
  EXPECT_EQ(30.0f, e.life);  // index 1 deals 20 per tick
  // The enemy at z = 30 lies inside the hole and keeps its starting life.
  EXPECT_EQ(10.0f, safe.life);

  // Up to t = 30 the test is on world coordinates: x above 100 or z above 120.
  BombStage early(1);
  early.BossBullet(1, 0, Vector3{101, 0, 0});
  early.BossBullet(1, 1, Vector3{0, 0, 121});
  early.BossBullet(1, 2, Vector3{99, 0, 119});
  early.RunningAt(10.0f);
  early.Pass();
  // Only the bullets at x = 101 and z = 121 cross the bounds; the one at (99, 0, 119) stays, so
  // two score items appear.
  EXPECT_EQ(2, LiveIn(early.player(), kScoreItemGroup));
}

// At t = 50 the band covers 175 and 225 from the origin but not 165 or 235. Each removed bullet
// becomes a score item at its own position that homes toward tag 0 with params[1] = 100.
TEST(PlayerBombsTest, StarShellBandConvertsIntoScoreItems) {
  BombStage stage(2);
  stage.state->bombOrigin = Vector3{0, 0, 0};
  const float distances[] = {165.0f, 175.0f, 225.0f, 235.0f};
  for (int r = 0; r < 4; ++r) stage.BossBullet(1, r, Vector3{distances[r], 0, 0});
  // Age 0 marks a bullet spawned this tick, which the band leaves in place at age 0.
  stage.BossBullet(1, 4, Vector3{0, 200, 0}, 0.0f);  // spawned this tick: spared
  stage.RunningAt(50.0f);
  stage.Pass();
  const Actor& boss = stage.actors[1];
  EXPECT_GE(boss.groupBullets[1][0].age, 0.0f);
  EXPECT_LT(boss.groupBullets[1][1].age, 0.0f);
  EXPECT_LT(boss.groupBullets[1][2].age, 0.0f);
  EXPECT_GE(boss.groupBullets[1][3].age, 0.0f);
  EXPECT_EQ(0.0f, boss.groupBullets[1][4].age);
  ASSERT_EQ(2, LiveIn(stage.player(), kScoreItemGroup));
  const Bullet& item = stage.player().groupBullets[kScoreItemGroup][0];
  EXPECT_EQ(100.0f, item.params[1]);
  EXPECT_EQ(&MotionHomeToTag, item.motion);
  EXPECT_EQ(0, item.tag);
  ExpectNear3(Vector3{175, 0, 0}, item.position, 1e-3f);

  // At t = 1 the band is -26 to 34: every bullet within 34 units goes.
  BombStage early(2);
  early.state->bombOrigin = Vector3{0, 0, 0};
  early.BossBullet(1, 0, Vector3{0, 0, 0});
  early.BossBullet(1, 1, Vector3{0, 33, 0});
  early.BossBullet(1, 2, Vector3{0, 35, 0});
  early.RunningAt(1.0f);
  early.Pass();
  EXPECT_EQ(2, LiveIn(early.player(), kScoreItemGroup));
}

// The Phantasm stage's kept groups: group 20, and group 15 while the boss's
// attack slot is 14, survive the bomb; other groups go.
TEST(PlayerBombsTest, PhantasmGroupsSurviveEveryBomb) {
  const KeptGroup phantasmList[] = {{20, kAnySlot}, {15, 14}};
  // Runs once with the boss in attack slot 0 and once in slot 14; the boss role is what the kept
  // list is matched against.
  for (int slot : {0, 14}) {
    BombStage stage(2, 7);
    stage.kept = KeptGroups{phantasmList, 2};
    stage.actors[1].role = static_cast<int16_t>(slot);
    stage.state->bombOrigin = Vector3{0, 0, 0};
    stage.BossBullet(20, 0, Vector3{0, 0, 10});
    stage.BossBullet(15, 0, Vector3{0, 0, 10});
    stage.BossBullet(16, 0, Vector3{0, 0, 10});
    stage.RunningAt(1.0f);
    stage.Pass();
    EXPECT_GE(stage.actors[1].groupBullets[20][0].age, 0.0f) << slot;
    // Group 15 survives only in slot 14, while group 20 survives in both slots.
    EXPECT_EQ(slot == 14, stage.actors[1].groupBullets[15][0].age >= 0.0f) << slot;
    EXPECT_LT(stage.actors[1].groupBullets[16][0].age, 0.0f) << slot;
  }
}

// Loss per pass for index 3's beam: 6 with no spell banner and a positive section frame, 0.6 while
// a spell banner is up, and 0.2 whenever the section frame is negative, banner or not. The second
// pass runs at t = 2, so the enemy loses twice the per-pass amount. The score gain of 40 over the
// two passes does not depend on the divisor.
TEST(PlayerBombsTest, BeamDamagePerTickAndDivisors) {
  struct Case {
    int spellBanner;
    int sectionFrame;
    float loss;
  };
  const Case cases[] = {{0, 10, 6.0f}, {5, 10, 0.6f}, {0, -5, 0.2f}, {5, -5, 0.2f}};
  for (const Case& c : cases) {
    BombStage stage(3);
    stage.state->spellBannerTimer = c.spellBanner;
    stage.state->sectionFrame = c.sectionFrame;
    stage.state->score = 0;
    Actor& e = stage.PlaceEnemy(9, Vector3{0, 0, 50});
    e.life = 100.0f;
    stage.RunningAt(1.0f);
    stage.Pass();
    stage.Pass();
    EXPECT_NEAR(100.0f - 2.0f * c.loss, e.life, 1e-4f);
    EXPECT_EQ(40, stage.state->score);
  }
  // A hidden enemy (no model) takes no damage.
  BombStage hidden(3);
  Actor& e = hidden.PlaceEnemy(9, Vector3{0, 0, 50}, -1);
  hidden.RunningAt(1.0f);
  hidden.Pass();
  EXPECT_EQ(10.0f, e.life);
}

TEST(PlayerBombsTest, BombDefeatDropsItemsAndPlaysTheVanishSound) {
  // A bomb kill drops its items and plays the sound at entry 16.
  BombStage stage(3);
  Actor& e = stage.PlaceEnemy(9, Vector3{0, 0, 50});
  e.life = 1.0f;
  e.dropKind = 3;
  stage.RunningAt(1.0f);
  ClearKitCallLog();
  EnableKitCallLog(true);
  stage.Pass();
  EnableKitCallLog(false);
  // Life is clamped to 0 rather than left negative.
  EXPECT_EQ(0.0f, e.life);
  EXPECT_TRUE(SoundStarted(516));
  EXPECT_EQ(1, LiveIn(stage.player(), kPowerItemGroup));
  EXPECT_EQ(1, LiveIn(stage.player(), kDefeatFlashGroup));
}

TEST(PlayerBombsTest, PetalsTrailAndBurst) {
  BombStage stage(4);
  stage.Pass(true);
  for (int t = 1; t <= 4; ++t) stage.Pass();
  // Petals on t = 2 and 4 into each trail group.
  EXPECT_EQ(2, LiveIn(stage.player(), 18));
  EXPECT_EQ(2, LiveIn(stage.player(), 19));
  // A petal at age 60 bursts without an enemy near.
  Bullet& petal = stage.player().groupBullets[18][0];
  petal.age = 60.0f;
  stage.Pass();
  EXPECT_LT(petal.age, 0.0f);
  ASSERT_EQ(1, LiveIn(stage.player(), 20));
  // The burst record carries flagA 1 and lasts 15 ticks.
  EXPECT_EQ(1, stage.player().groupBullets[20][0].flagA);
  EXPECT_EQ(15.0f, stage.player().groupBullets[20][0].lifeLimit);

  // A bullet close to two bursts yields one item only.
  BombStage two(4);
  two.RunningAt(3.0f);
  for (int r = 0; r < 2; ++r) {
    Bullet& burst = two.player().groupBullets[20][r];
    burst.age = 3.0f;
    burst.lifeLimit = 15.0f;
    // The two bursts sit at z = 0 and z = 10, both in reach of the bullet at z = 5.
    burst.position = Vector3{0, 0, 10.0f * static_cast<float>(r)};
  }
  two.BossBullet(0, 0, Vector3{0, 0, 5});
  two.Pass();
  // The bullet is converted by the first burst and is gone when the second burst checks it, so
  // only one item appears.
  EXPECT_EQ(1, LiveIn(two.player(), kScoreItemGroup));
}

// The ellipsoid test is x^2 + y^2 / 4 + z^2 < 10000 around the spinner. That admits y = 190 and z
// = 99, but not z = 101 or (80, 0, 80), which gives 12800.
TEST(PlayerBombsTest, SpinnersConvertWithinTheirEllipsoid) {
  BombStage stage(5);
  stage.RunningAt(3.0f);
  Bullet& o = stage.player().groupBullets[kBombGroup][0];
  o.age = 2.0f;
  o.lifeLimit = 160.0f;
  o.position = Vector3{0, 0, 0};
  stage.BossBullet(1, 0, Vector3{0, 190, 0});  // 190^2 / 4 < 10000
  stage.BossBullet(1, 1, Vector3{0, 0, 99});
  stage.BossBullet(1, 2, Vector3{0, 0, 101});
  stage.BossBullet(1, 3, Vector3{80, 0, 80});  // 12800: outside
  stage.Pass();
  EXPECT_EQ(2, LiveIn(stage.player(), kScoreItemGroup));
  // Also checks the spinner's forward vector after the pass at t = 3.
  ExpectNear3(Vector3{std::cos(kPi * 3.0f / 8.0f), 0.0f, std::sin(kPi * 3.0f / 12.0f)}, o.forward, 1e-3f);
}

}  // namespace
