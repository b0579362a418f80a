// Stage 2 played headless on the null backend from its first frame to its
// clear, as a player plays it with Skip held through the conversations: the
// stage controller runs the roads and fights, the actor update moves the
// boss, enemies and bullets. Nobody shoots the boss, so every attack ends by
// its time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage2_fixture.h"
#include "core/temp_working_dir.h"
#include "stage/stage_fixture.h"

namespace {

struct Step {
  int section;
  int slot;
  bool operator==(const Step&) const = default;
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

Played PlayStage2(int difficulty, int playerIndex) {
  Played out;
  StageRun run(1, playerIndex, difficulty);
  Actor* actors = run.actors();
  GameState& s = run.state();
  const std::uint64_t startDraws = RandomDrawCount();
  Step last{s.section, run.boss().role};
  int lastCard = s.currentSpellCard;
  for (int frame = 0; frame < 30000 && s.gameOutcome != kOutcomeCleared; ++frame) {
    run.PlayFrame();
    ++out.frames;
    const Step now{s.section, run.boss().role};
    if (!(now == last)) out.steps.push_back(now);
    last = now;
    if (s.currentSpellCard != lastCard) {
      lastCard = s.currentSpellCard;
      if (lastCard >= 0) out.cards.push_back(lastCard);
    }
    Mix(out.hash, &run.boss().position, sizeof(Vector3));
    Mix(out.hash, &s.sectionFrame, sizeof(int));
    if (frame % 4 != 0) continue;  // enemies and bullets every fourth frame
    int live = 0;
    int enemies = 0;
    for (int a = 0; a < kActorCount; ++a) {
      const Actor& actor = actors[a];
      if (!IsFinite3(actor.position)) out.finite = false;
      if (a >= 2 && IsActorLive(actor)) {
        ++enemies;
        Mix(out.hash, &actor.position, sizeof actor.position);
      }
      if (a > 1) continue;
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

class Stage2Run : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    GlobalScoreBlock = ScoreBlock{};
  }
};

// Each difficulty walks its own boss AttackSequence (cards 3 and 5 on Easy,
// 3, 5 and 6 on Normal, 4, 5 and 6 on Hard and Lunatic) after the midboss's
// one attack and the second road, and is played twice: the second run must
// repeat the first exactly.
TEST_F(Stage2Run, EveryDifficultyPlaysToItsClearTheSameWayTwice) {
  struct Case {
    int d;
    int player;
    std::vector<int> boss;
    std::vector<int> cards;
  };
  const Case cases[] = {
      {0, 0, {1, 6, 3, 4, 7}, {3, 5}},
      {1, 2, {1, 6, 3, 4, 5, 7}, {3, 5, 6}},
      {2, 4, {1, 2, 3, 4, 5, 7}, {4, 5, 6}},
      {3, 5, {1, 2, 3, 4, 5, 7}, {4, 5, 6}},
  };
  for (const Case& c : cases) {
    const Played p = PlayStage2(c.d, c.player);
    std::vector<Step> want{{kSectionMidboss, 0}, {kSectionMidboss, 1}, {kSectionMidboss, -1},
                           {kSectionSecondRoad, -1}, {kSectionBoss, 0}};
    for (int slot : c.boss) want.push_back({kSectionBoss, slot});
    want.push_back({kSectionBoss, -1});
    ASSERT_EQ(want.size(), p.steps.size()) << "d " << c.d;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(want[i].section, p.steps[i].section) << "d " << c.d << " step " << i;
      EXPECT_EQ(want[i].slot, p.steps[i].slot) << "d " << c.d << " step " << i;
    }
    EXPECT_EQ(c.cards, p.cards) << "d " << c.d;
    EXPECT_TRUE(p.finite) << "d " << c.d;
    EXPECT_GT(p.maxBullets, 100) << "d " << c.d;
    EXPECT_GT(p.maxEnemies, 10) << "d " << c.d;
    EXPECT_GT(p.draws, 1000u) << "d " << c.d;

    const Played again = PlayStage2(c.d, c.player);
    EXPECT_EQ(p.frames, again.frames) << "d " << c.d;
    EXPECT_EQ(p.draws, again.draws) << "d " << c.d;
    EXPECT_EQ(p.hash, again.hash) << "d " << c.d;
  }
}

}  // namespace
