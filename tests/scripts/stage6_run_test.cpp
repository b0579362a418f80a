// Stage 6 played headless on the null backend from its first frame to its
// clear: the stage controller runs the roads and fights, the actor update
// moves the boss, enemies and bullets. Nobody shoots the boss, so every
// attack ends by its time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "objects/actor_update.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "core/save_files.h"
#include "core/temp_working_dir.h"
#include "stage/stage_fixture.h"

namespace {

// One observed point in the run: the stage section paired with the boss's role (its attack slot),
// compared field by field through the defaulted equality.
struct Step {
  int section;
  int slot;
  bool operator==(const Step&) const = default;
};

// Everything one play records, so that two plays or a play and a table can be compared after the
// fact.
struct Played {
  std::vector<Step> steps;  // (section, AttackSlot) at each change
  std::vector<int> cards;   // the spell cards made current, in order
  int frames = 0;
  int maxBullets = 0;
  int maxEnemies = 0;
  bool finite = true;
  std::uint64_t draws = 0;
  std::uint64_t hash = 1469598103934665603ull;
};

// Folds the bytes into the running hash in order: each byte is xored in, then the hash is
// multiplied by the 64-bit FNV prime, wrapping modulo 2^64, so the same bytes in another order
// give another hash.
void Mix(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

Played PlayStage6(int difficulty, int playerIndex) {
  Played out;
  StageRun run(5, playerIndex, difficulty);
  const std::uint64_t startDraws = RandomDrawCount();
  // Seeded from the state before the first frame, so only changes made by the frames are pushed;
  // the starting pair itself never appears in steps.
  Step last{run.state().section, run.boss().role};
  int lastCard = run.state().currentSpellCard;
  for (int frame = 0; frame < 40000 && run.state().gameOutcome != kOutcomeCleared; ++frame) {
    run.PlayFrame();
    ++out.frames;
    const Step now{run.state().section, run.boss().role};
    // Only changes are pushed: a pair held for many frames appears once, but a return to an
    // earlier pair is pushed again.
    if (!(now == last)) out.steps.push_back(now);
    last = now;
    if (run.state().currentSpellCard != lastCard) {
      lastCard = run.state().currentSpellCard;
      // A negative value (no card current) updates lastCard without being recorded, so a card that
      // comes back after a gap is listed a second time.
      if (lastCard >= 0) out.cards.push_back(lastCard);
    }
    // The raw bytes are hashed, so any bit-level difference in position (even 0.0 against -0.0)
    // changes the hash.
    Mix(out.hash, &run.boss().position, sizeof(Vector3));
    Mix(out.hash, &run.state().sectionFrame, sizeof(int));
    // Sampling runs on frames 0, 4, 8 and so on; bullet and enemy maxima and the finiteness of
    // bullets are only seen on those frames.
    if (frame % 4 != 0) continue;  // the bullets every fourth frame
    int live = 0;
    int enemies = 0;
    for (int a = 0; a < kActorCount; ++a) {
      const Actor& actor = run.actors()[a];
      if (!IsFinite3(actor.position)) out.finite = false;
      // Actors 0 and 1 have their bullet groups scanned; actors 2 to 198 are counted as enemies
      // when live; every actor has its position checked.
      if (a > 1) {
        if (a < 199 && IsActorLive(actor)) ++enemies;
        continue;
      }
      for (int g = 0; g < kGroupCount; ++g) {
        for (int r = 0; r < actor.groupCapacity[g]; ++r) {
          const Bullet& b = actor.groupBullets[g][r];
          if (!IsBulletLive(b)) continue;
          ++live;
          if (!IsFinite3(b.position) || !IsFinite3(b.velocity)) out.finite = false;
          Mix(out.hash, &b.position, sizeof b.position);
        }
      }
    }
    if (live > out.maxBullets) out.maxBullets = live;
    if (enemies > out.maxEnemies) out.maxEnemies = enemies;
  }
  out.draws = RandomDrawCount() - startDraws;
  // An EXPECT rather than an ASSERT, so the record is still returned to the caller even when the
  // stage never clears within 40000 frames.
  EXPECT_EQ(kOutcomeCleared, run.state().gameOutcome) << "d " << difficulty;
  return out;
}

class Stage6Run : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    GlobalScoreBlock = ScoreBlock{};
  }
};

// Normal walks slots 1, 5, 2, 7, 3, 9, 4, 11, 13 of the boss; the other
// difficulties 1, 6, 2, 8, 3, 10, 4, 12, 14. The midboss plays slot 1 and
// its card 40 on every difficulty.
TEST_F(Stage6Run, EveryDifficultyPlaysToItsClearThroughItsSequences) {
  struct Case {
    int d;
    std::vector<int> boss;
    std::vector<int> cards;
  };
  const Case cases[] = {
      {1, {1, 5, 2, 7, 3, 9, 4, 11, 13}, {40, 41, 42, 43, 44, 45}},
      {3, {1, 6, 2, 8, 3, 10, 4, 12, 14}, {40, 46, 47, 48, 49, 50}},
  };
  for (const Case& c : cases) {
    const Played p = PlayStage6(c.d, c.d);
    // Every difficulty shares this midboss prefix; the boss slots of the case follow, and the walk
    // ends at slot -1 in the boss section.
    std::vector<Step> want{{kSectionMidboss, 0},  {kSectionMidboss, 1},     {kSectionMidboss, 2},
                           {kSectionMidboss, -1}, {kSectionSecondRoad, -1}, {kSectionBoss, 0}};
    for (int slot : c.boss) want.push_back({kSectionBoss, slot});
    want.push_back({kSectionBoss, -1});
    // Asserted first so the indexed loop below can never read past the end of p.steps.
    ASSERT_EQ(want.size(), p.steps.size()) << "d " << c.d;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(want[i].section, p.steps[i].section) << "d " << c.d << " step " << i;
      EXPECT_EQ(want[i].slot, p.steps[i].slot) << "d " << c.d << " step " << i;
    }
    EXPECT_EQ(c.cards, p.cards) << "d " << c.d;
    EXPECT_TRUE(p.finite) << "d " << c.d;
    EXPECT_GT(p.maxBullets, 100) << "d " << c.d;
    EXPECT_GT(p.maxEnemies, 4) << "d " << c.d;
  }
}

// Both plays use difficulty 2 and player 4; the draw count above 1000 makes sure the equal hashes
// come from play that really used the random generator.
TEST_F(Stage6Run, TheSameRunTwiceGivesTheSameState) {
  const Played first = PlayStage6(2, 4);
  const Played second = PlayStage6(2, 4);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.draws, second.draws);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_GT(first.draws, 1000u);
}

}  // namespace
