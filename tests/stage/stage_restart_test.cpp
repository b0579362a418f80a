#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/control_actions.h"
#include "core/temp_working_dir.h"
#include "objects/bullet_motions.h"
#include "objects/enemy_spawn.h"
#include "platform/kit_call_log.h"
#include "platform/kit_random.h"
#include "scripts/spell_cards.h"
#include "stage_fixture.h"

namespace {

// The generator written out again from its definition (Mersenne Twister,
// state filled by the 69069 linear congruence, the usual tempering), to
// check the restart's two draws without the kit's own code.
struct ReferenceTwister {
  std::uint32_t mt[624];
  int index = 624;

  explicit ReferenceTwister(std::uint32_t seed) {
    for (int i = 0; i < 624; ++i) {
      mt[i] = seed & 0xFFFF0000u;
      seed = 69069u * seed + 1u;
      mt[i] |= (seed & 0xFFFF0000u) >> 16;
      seed = 69069u * seed + 1u;
    }
  }
  std::uint32_t Next() {
    if (index >= 624) {
      for (int k = 0; k < 624; ++k) {
        const std::uint32_t y = (mt[k] & 0x80000000u) | (mt[(k + 1) % 624] & 0x7FFFFFFFu);
        mt[k] = mt[(k + 397) % 624] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
      }
      index = 0;
    }
    std::uint32_t y = mt[index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
  }
  // 0..max: the upper half of the 64-bit product of the output and max + 1.
  int UpTo(int max) {
    const std::uint64_t product = static_cast<std::uint64_t>(Next()) * static_cast<std::uint64_t>(max + 1);
    return static_cast<int>(product >> 32);
  }
};

class StageRestartTest : public TempWorkingDirTest {};

TEST_F(StageRestartTest, DropDrawsAreTheFirstTwoAfterSeedingOnEveryAttempt) {
  // The reference agrees with the independently computed table
  // (tools/mt19937_table.py) before it judges the restart.
  ReferenceTwister anchor(4357);
  ASSERT_EQ(2867219139u, anchor.Next());
  ASSERT_EQ(1585203162u, anchor.Next());
  for (int seed : {4357, 1, 987654321}) {
    StageRun run(0, 0, 1);
    run.state().stageSeed = seed;
    ReferenceTwister reference(static_cast<std::uint32_t>(seed));
    const int wantIndex = reference.UpTo(7);
    const int wantCounter = reference.UpTo(2);
    for (int attempt = 0; attempt < 2; ++attempt) {
      RandomUpTo(100);  // whatever the previous attempt drew
      run.state().dropIndex = -1;
      run.state().dropCounter = -1;
      run.Restart();
      EXPECT_EQ(wantIndex, run.state().dropIndex) << "seed " << seed;
      EXPECT_EQ(wantCounter, run.state().dropCounter) << "seed " << seed;
      // The next draw continues the seeded sequence.
      EXPECT_EQ(reference.UpTo(1000), RandomUpTo(1000));
      reference = ReferenceTwister(static_cast<std::uint32_t>(seed));
      reference.UpTo(7);
      reference.UpTo(2);
    }
  }
  StageRun seeded(0, 0, 1);
  EXPECT_EQ(5, seeded.state().dropIndex);
  EXPECT_EQ(1, seeded.state().dropCounter);
}

TEST_F(StageRestartTest, AttemptStartsFromTheStageRecordAndClearsTheAttempt) {
  StageRun run(0, 4, 2);
  GameState& s = run.state();
  run.header.stageRecords[0].bombs = 3;
  run.header.stageRecords[0].power = 96;
  run.header.continuesUsed = 2;
  s.stageStartScore = 12340;
  s.score = 99999;
  s.sectionFrame = 777;
  s.section = kSectionBoss;
  s.sequencePos = 4;
  s.graze = 50;
  s.gameOutcome = kOutcomeGameOver;
  run.actors()[0].lockTarget = 7;
  run.boss().role = 9;
  run.boss().life = 300.0f;
  run.work.records[2] = Vector3{1.0f, 2.0f, 3.0f};
  run.Restart();
  EXPECT_EQ(3, s.bombs);
  EXPECT_EQ(96, s.power);
  EXPECT_EQ(2, s.continuesUsed);
  EXPECT_EQ(12340, s.score);
  EXPECT_EQ(12340, s.previousScore);
  EXPECT_EQ(0, s.sectionFrame);
  EXPECT_EQ(kSectionFirstRoad, s.section);
  EXPECT_EQ(-1, s.sequencePos);
  EXPECT_EQ(0, s.graze);
  EXPECT_EQ(kOutcomeRunning, s.gameOutcome);
  EXPECT_EQ(-1, run.actors()[0].lockTarget);
  EXPECT_EQ(0, run.boss().role);
  EXPECT_EQ(0.0f, run.boss().life);
  EXPECT_EQ(2.0f, run.actors()[0].life);
  EXPECT_EQ(1, s.lifeBarsLeft);
  EXPECT_EQ(kTutorialLevelAll, gTutorialLevel);
  EXPECT_EQ(1, s.shotFlag);
  // The StageWork survives a retry.
  EXPECT_EQ(2.0f, run.work.records[2].y);
  EXPECT_EQ(kBoxOpening, s.bossDialogue.boxState);
  EXPECT_EQ(3, s.midbossDialogue.nameFlag);
}

// A retry must start from the field a freshly set-up stage starts from (its
// replay plays back from there): the enemies of the last attempt, alive,
// defeated or familiars with a move target, leave nothing in their slots.
TEST_F(StageRestartTest, RetryEmptiesEveryEnemySlotAsAFreshStageHasIt) {
  // The Extra stage has runs of kinds 3 to 9, kind 7 familiars among them.
  StageRun fresh(6, 0, 4);
  StageRun retried(6, 0, 4);
  Actor* a = retried.actors();
  for (int k = 0; k < 3; ++k) {
    SpawnEnemy(a, EnemySpawn{{10.0f * k, 20.0f, -30.0f}, {1.0f, 2.0f, 3.0f}, 4, 50.0f, 12, 2, 3, 5});
  }
  SpawnEnemyWithParams(a, EnemySpawnWithParams{{0.0f, 0.0f, -90.0f}, 9, 80.0f, 27, 1, 1, 2, {1, 2, 3, 4, 5, 6}});
  SpawnEnemyKind7(a, EnemySpawnKind7{{5.0f, 5.0f, 5.0f}, 40.0f, 8, 2, 1, {7.0f, 8.0f, 9.0f}, {1, 1, 1, 1, 1, 1}});
  // The copies of an Extra card come to life without a spawner.
  a[3].life = 500.0f;
  a[3].moveTarget = Vector3{0.0f, 30.0f, -100.0f};
  // One enemy was defeated by more than its life.
  const int defeated = FindEnemySlot(a, 4).slot;
  ASSERT_GT(defeated, 1);
  SpawnEnemy(a, EnemySpawn{{0.0f, 0.0f, 0.0f}, {}, 4, 10.0f, 5, 0, 0, 0});
  a[defeated].life = -7.5f;
  int live = 0;
  for (int i = 2; i < kActorCount; ++i) {
    a[i].timer = 99.0f;
    a[i].tilt = 0.5f;
    live += a[i].life > 0.0f ? 1 : 0;
  }
  ASSERT_EQ(6, live);

  retried.Restart();
  const Actor* want = fresh.actors();
  for (int i = 2; i < kActorCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(want[i].life, a[i].life);
    EXPECT_EQ(want[i].kind, a[i].kind);
    EXPECT_EQ(want[i].behaviourNumber, a[i].behaviourNumber);
    EXPECT_EQ(want[i].role, a[i].role);
    EXPECT_EQ(want[i].variant, a[i].variant);
    EXPECT_EQ(want[i].dropKind, a[i].dropKind);
    EXPECT_EQ(want[i].lockTarget, a[i].lockTarget);
    EXPECT_EQ(want[i].timer, a[i].timer);
    EXPECT_EQ(want[i].tilt, a[i].tilt);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(want[i].params[k], a[i].params[k]);
    for (const auto& [got, wanted] :
         {std::pair{a[i].moveTarget, want[i].moveTarget}, std::pair{a[i].position, want[i].position}}) {
      EXPECT_EQ(wanted.x, got.x);
      EXPECT_EQ(wanted.y, got.y);
      EXPECT_EQ(wanted.z, got.z);
    }
  }
  // Every slot is free again: the next spawn of a kind takes the same slot
  // as it does on a fresh stage.
  for (int kind : {3, 4, 7, 9}) {
    EXPECT_EQ(FindEnemySlot(want, kind).slot, FindEnemySlot(a, kind).slot) << "kind " << kind;
  }
}

// What an attempt leaves in a bullet record, in every field play can read:
// a live bullet, or one freed since (which keeps all but its markers).
void LeaveRecordUsed(Bullet& b, float v, bool live) {
  b.tag = 7;
  for (float& p : b.params) p = v;
  b.age = live ? 30.0f : kFreedAge;
  b.lifeLimit = live ? 10000.0f : kFreedAge;
  b.sizeFactor = 2.5f;
  b.flagA = 1;
  b.flagB = 1;
  b.position = Vector3{v, -v, 2.0f * v};
  b.step = Vector3{0.5f, 0.25f, -1.0f};
  b.velocity = Vector3{3.0f, -2.0f, 1.0f};
  b.forward = Vector3{1.0f, 0.0f, 0.0f};
  b.up = Vector3{0.0f, 0.0f, 1.0f};
  b.motion = &MotionAccelerate;
}

void ExpectSameVector(Vector3 want, Vector3 got, const char* field) {
  EXPECT_EQ(want.x, got.x) << field;
  EXPECT_EQ(want.y, got.y) << field;
  EXPECT_EQ(want.z, got.z) << field;
}

// A retry must start from the bullet records a freshly set-up stage holds
// (its replay plays back from there): scripts read free records too (the
// Phantasm's fuse search reads the params and position of every record of
// its group; stage 5's time stop revives records without setting their
// params, size or blending), so nothing the last attempt left may stay.
// Each record keeps its graphic, which belongs to the stage.
TEST_F(StageRestartTest, RetryPutsEveryBulletRecordBackAsAFreshStageHasIt) {
  for (int stageIndex : {4, 7}) {
    SCOPED_TRACE("stage index " + std::to_string(stageIndex));
    StageRun fresh(stageIndex, 0, 1);
    StageRun retried(stageIndex, 0, 1);
    Actor* a = retried.actors();
    std::vector<KitHandle> handles;
    int records = 0;
    for (int i = 0; i < 2; ++i) {
      for (int g = 0; g < kGroupCount; ++g) {
        for (int k = 0; k < a[i].groupCapacity[g]; ++k) {
          Bullet& b = a[i].groupBullets[g][k];
          // A graphic of its own for every record (numbers of no handle
          // kind, so showing or hiding them does nothing).
          b.handle = 100000 + records;
          handles.push_back(b.handle);
          LeaveRecordUsed(b, static_cast<float>(k + 1), k % 2 == 0);
          ++records;
        }
      }
    }
    ASSERT_GT(records, 100);

    retried.Restart();
    const Actor* want = fresh.actors();
    std::size_t n = 0;
    for (int i = 0; i < 2; ++i) {
      for (int g = 0; g < kGroupCount; ++g) {
        ASSERT_EQ(want[i].groupCapacity[g], a[i].groupCapacity[g]);
        for (int k = 0; k < a[i].groupCapacity[g]; ++k) {
          SCOPED_TRACE("actor " + std::to_string(i) + " group " + std::to_string(g) + " record " + std::to_string(k));
          const Bullet& w = want[i].groupBullets[g][k];
          const Bullet& b = a[i].groupBullets[g][k];
          EXPECT_EQ(handles[n++], b.handle);
          EXPECT_EQ(w.tag, b.tag);
          for (int p = 0; p < 6; ++p) EXPECT_EQ(w.params[p], b.params[p]) << "param " << p;
          EXPECT_EQ(w.age, b.age);
          EXPECT_EQ(w.lifeLimit, b.lifeLimit);
          EXPECT_EQ(w.sizeFactor, b.sizeFactor);
          EXPECT_EQ(w.flagA, b.flagA);
          EXPECT_EQ(w.flagB, b.flagB);
          ExpectSameVector(w.position, b.position, "position");
          ExpectSameVector(w.step, b.step, "step");
          ExpectSameVector(w.velocity, b.velocity, "velocity");
          ExpectSameVector(w.forward, b.forward, "forward");
          ExpectSameVector(w.up, b.up, "up");
          EXPECT_EQ(w.motion, b.motion);
          if (HasFailure()) return;  // the first record that differs tells enough
        }
      }
    }
  }
}

TEST_F(StageRestartTest, TutorialHoldsTheShotAndMarksItsLessonWork) {
  StageRun run(8, 0, 1);
  EXPECT_EQ(0, gTutorialLevel);
  EXPECT_EQ(0, run.state().shotFlag);
  EXPECT_EQ(-5.0f, run.work.records[3].z);
  EXPECT_EQ(0.0f, run.work.records[4].x);
  EXPECT_EQ(150.0f, run.actors()[0].moveTarget.z);
}

struct PracticeCase {
  int card;
  int stageIndex;
  int difficulty;
  int section;
  int slot;
  int sequencePos;
  float life;
  int seconds;
  int lifeBars;
  int power;
};

// Cards -> where their practice starts. Difficulty 2 for the stages that
// have Hard-only cards, 4 for the Extra and Phantasm stages.
const PracticeCase kPracticeCases[] = {
    {0, 0, 2, kSectionMidboss, 2, 1, 80.0f, 21, 0, 0},    {1, 0, 1, kSectionBoss, 5, 1, 100.0f, 24, 0, 16},
    {2, 0, 3, kSectionBoss, 10, 3, 90.0f, 24, 0, 128},    {4, 1, 2, kSectionBoss, 2, 1, 160.0f, 29, 0, 64},
    {8, 2, 2, kSectionMidboss, 3, 1, 200.0f, 19, 0, 32},  {13, 2, 1, kSectionBoss, 7, 5, 230.0f, 34, 0, 0},
    {14, 3, 0, kSectionBoss, 3, 1, 220.0f, 29, 0, 0},     {34, 4, 1, kSectionBoss, 4, 1, 220.0f, 29, 0, 0},
    {45, 5, 1, kSectionBoss, 13, 8, 750.0f, 119, 0, 0},   {52, 6, 4, kSectionMidboss, 2, 1, 300.0f, 47, 0, 0},
    {63, 6, 4, kSectionBoss, 18, 17, 1200.0f, 144, 0, 0}, {68, 7, 4, kSectionMidboss, 5, 4, 400.0f, 100, 9, 0},
    {76, 7, 4, kSectionBoss, 9, 13, 1300.0f, 144, 9, 0},
};

TEST_F(StageRestartTest, SpellPracticeStartsOnTheCardsSlot) {
  for (const PracticeCase& c : kPracticeCases) {
    StageRun run(c.stageIndex, 0, c.difficulty, SpellPracticePlayMode(c.card));
    run.header.stageRecords[c.stageIndex].power = c.power;
    run.Restart();
    const GameState& s = run.state();
    EXPECT_EQ(c.section, s.section) << "card " << c.card;
    EXPECT_EQ(c.slot, run.boss().role) << "card " << c.card;
    EXPECT_EQ(SpellCardSlot[c.card], run.boss().role) << "card " << c.card;
    EXPECT_EQ(c.sequencePos, s.sequencePos) << "card " << c.card;
    EXPECT_EQ(c.life, run.boss().life) << "card " << c.card;
    EXPECT_EQ(c.seconds, s.attackTimeLeft) << "card " << c.card;
    EXPECT_EQ(c.lifeBars, s.lifeBarsLeft) << "card " << c.card;
    EXPECT_EQ(c.power, s.power) << "card " << c.card;
    EXPECT_EQ(-50, s.sectionFrame) << "card " << c.card;
    EXPECT_EQ(-150.0f, run.boss().position.z) << "card " << c.card;
    EXPECT_EQ(-150.0f, run.boss().moveTarget.z) << "card " << c.card;
  }
}

TEST_F(StageRestartTest, SequenceSearchStopsAtTheEndOfItsTable) {
  const std::int32_t sequence[6] = {1, -2, 3, 4, 5, 6};
  EXPECT_EQ(1, FindSequencePosition(sequence, 6, 2));
  EXPECT_EQ(5, FindSequencePosition(sequence, 6, 6));
  EXPECT_EQ(-1, FindSequencePosition(sequence, 6, 7));
  EXPECT_EQ(-1, FindSequencePosition(sequence, 3, 4));
}

TEST_F(StageRestartTest, PracticeOfACardOutsideTheTableChangesNothing) {
  StageRun run(0, 0, 1);
  EXPECT_FALSE(StartSpellPractice(run.state(), run.actors(), 77));
  EXPECT_FALSE(StartSpellPractice(run.state(), run.actors(), -1));
  EXPECT_EQ(kSectionFirstRoad, run.state().section);
  EXPECT_EQ(0, run.boss().role);
}

}  // namespace

namespace {

class StageLookTest : public TempWorkingDirTest {
 protected:
  void TearDown() override {
    EnableKitCallLog(false);
    TempWorkingDirTest::TearDown();
  }
};

TEST_F(StageLookTest, EachStageStartsWithItsLifeBarsAndPortrait) {
  struct Case {
    int stage;
    int playMode;
    int lifeBars;
    const char* portrait;  // the image loaded into Actor 1's portrait, or nullptr
  };
  const Case cases[] = {
      {0, kPlayGame, 1, nullptr},
      {2, kPlayGame, 2, nullptr},
      {4, kPlayGame, 2, nullptr},
      {5, kPlayGame, 4, "LoadImageFile image/norwen.png"},
      {6, kPlayGame, 9, "LoadImageFile image/verdra.png"},
      {7, kPlayGame, 9, "LoadImageFile image/dorise.png"},
      {5, SpellPracticePlayMode(45), 0, "LoadImageFile image/morvyn.png"},
      {6, SpellPracticePlayMode(60), 0, "LoadImageFile image/ilvane.png"},
      {7, SpellPracticePlayMode(70), 9, "LoadImageFile image/exlurra.png"},
  };
  for (const Case& c : cases) {
    StageRun run(c.stage, 0, c.stage >= 6 ? 4 : 1, c.playMode);
    ClearKitCallLog();
    EnableKitCallLog(true);
    run.Restart();
    EnableKitCallLog(false);
    EXPECT_EQ(c.lifeBars, run.state().lifeBarsLeft) << c.stage << " " << c.playMode;
    std::string lastImage;
    for (const std::string& line : KitCallLog()) {
      if (line.rfind("LoadImageFile ", 0) == 0) lastImage = line;
    }
    EXPECT_EQ(c.portrait != nullptr ? c.portrait : "", lastImage) << c.stage << " " << c.playMode;
  }
}

TEST_F(StageLookTest, PhantasmMidbossCardLeavesTheBossWithoutAPortrait) {
  StageRun run(7, 0, 4, SpellPracticePlayMode(66));
  EXPECT_EQ(kSectionMidboss, run.state().section);
  EXPECT_EQ(kNoHandle, run.boss().portraitImage);
  // A further attempt releases the missing portrait, which does nothing.
  run.Restart();
  EXPECT_EQ(kNoHandle, run.boss().portraitImage);
  EXPECT_EQ(0, run.state().normalBackground[0]);
  StageRun game(7, 0, 4);
  EXPECT_EQ(254, game.state().normalBackground[0]);
  EXPECT_EQ(3.5f, StageRun(6, 0, 4).boss().groupRadius[5]);
}

}  // namespace
