// Stage 1 played headless on the null backend from its first frame to its
// clear, as a player holding Skip would: the stage controller runs the roads,
// the fights and their conversations, the actor update moves the boss,
// enemies and bullets. Nobody shoots the boss, so every attack ends by its
// time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "core/save_files.h"
#include "core/temp_working_dir.h"
#include "stage/stage_fixture.h"

namespace {

struct Step {
  int section;
  int slot;
  int t;  // the clock when the step was seen
};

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

void Mix(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

Played PlayStage1(int difficulty, int playerIndex) {
  Played out;
  StageRun run(0, playerIndex, difficulty);
  GameState& s = run.state();
  const std::uint64_t startDraws = RandomDrawCount();
  int lastSection = s.section;
  int lastSlot = run.boss().role;
  int lastCard = s.currentSpellCard;
  for (int frame = 0; frame < 40000 && s.gameOutcome != kOutcomeCleared; ++frame) {
    run.PlayFrame();
    ++out.frames;
    if (s.section != lastSection || run.boss().role != lastSlot) {
      lastSection = s.section;
      lastSlot = run.boss().role;
      out.steps.push_back({lastSection, lastSlot, s.sectionFrame});
    }
    if (s.currentSpellCard != lastCard) {
      lastCard = s.currentSpellCard;
      if (lastCard >= 0) out.cards.push_back(lastCard);
    }
    Mix(out.hash, &run.boss().position, sizeof(Vector3));
    Mix(out.hash, &s.sectionFrame, sizeof(int));
    if (frame % 4 != 0) continue;  // the bullets and enemies every fourth frame
    int live = 0;
    int enemies = 0;
    for (int a = 0; a < kActorCount; ++a) {
      const Actor& actor = run.actors()[a];
      if (!IsFinite3(actor.position)) out.finite = false;
      if (a > 1) {
        if (IsActorLive(actor)) {
          ++enemies;
          Mix(out.hash, &actor.position, sizeof actor.position);
        }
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
  EXPECT_EQ(kOutcomeCleared, s.gameOutcome) << "d " << difficulty;
  return out;
}

class Stage1Run : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    GlobalScoreBlock = ScoreBlock{};
  }
};

// The boss's steps from the first attack to the end: bar 1 a chain of slots
// 1-4 opened by slot 1, card 5, bar 2 a chain of 6-9 opened by slot 6, card
// 10, the after-defeat scene 11, then the end. Within a chain every hand-over
// falls on the last frame of a 100-frame cycle and names another slot.
void ExpectBossChains(const std::vector<Step>& boss, int d) {
  ASSERT_GE(boss.size(), 6u) << "d " << d;
  std::size_t i = 0;
  const int chains[2][3] = {{1, 4, 5}, {6, 9, 10}};  // first slot, last pool slot, card
  for (const auto& chain : chains) {
    ASSERT_LT(i, boss.size());
    EXPECT_EQ(chain[0], boss[i].slot) << "d " << d;
    ++i;
    for (; i < boss.size() && boss[i].slot != chain[2]; ++i) {
      EXPECT_GE(boss[i].slot, chain[0]) << "d " << d << " step " << i;
      EXPECT_LE(boss[i].slot, chain[1]) << "d " << d << " step " << i;
      EXPECT_NE(boss[i - 1].slot, boss[i].slot) << "d " << d << " step " << i;
      EXPECT_EQ(99, boss[i].t % 100) << "d " << d << " step " << i;
    }
    ASSERT_LT(i, boss.size()) << "d " << d;
    ++i;  // the card
  }
  ASSERT_EQ(i + 2, boss.size()) << "d " << d;
  EXPECT_EQ(11, boss[i].slot);
  EXPECT_EQ(-1, boss[i + 1].slot);
}

// Every difficulty twice: the second run must repeat the first exactly.
TEST_F(Stage1Run, EveryDifficultyPlaysToItsClearTheSameWayTwice) {
  for (int d = 0; d <= 3; ++d) {
    const Played first = PlayStage1(d, d);
    std::vector<Step> midboss;
    std::vector<Step> boss;
    std::vector<int> roads;
    for (const Step& st : first.steps) {
      if (st.section == kSectionMidboss) midboss.push_back(st);
      if (st.section == kSectionSecondRoad) roads.push_back(st.slot);
      if (st.section == kSectionBoss && st.slot != 0) boss.push_back(st);
    }
    std::vector<int> midbossSlots;
    for (const Step& st : midboss) midbossSlots.push_back(st.slot);
    const std::vector<int> wantMidboss = d >= 2 ? std::vector<int>{0, 1, 2, -1} : std::vector<int>{0, 1, -1};
    EXPECT_EQ(wantMidboss, midbossSlots) << "d " << d;
    ASSERT_FALSE(midboss.empty());
    EXPECT_EQ(-200, midboss[0].t) << "d " << d;
    EXPECT_EQ(std::vector<int>{-1}, roads) << "d " << d;
    ExpectBossChains(boss, d);
    const std::vector<int> wantCards = d >= 2 ? std::vector<int>{0, 1, 2} : std::vector<int>{1, 2};
    EXPECT_EQ(wantCards, first.cards) << "d " << d;
    EXPECT_TRUE(first.finite) << "d " << d;
    EXPECT_GT(first.maxBullets, 100) << "d " << d;
    EXPECT_GT(first.maxEnemies, 3) << "d " << d;

    const Played second = PlayStage1(d, d);
    EXPECT_EQ(first.frames, second.frames) << "d " << d;
    EXPECT_EQ(first.draws, second.draws) << "d " << d;
    EXPECT_EQ(first.hash, second.hash) << "d " << d;
  }
}

}  // namespace
