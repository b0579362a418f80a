// The Extra stage played headless on the null backend from its first frame to
// its clear: the stage controller runs both roads and both fights, the actor
// update moves everything. The player here ends every attack at its first
// checked frame by emptying the boss's life, so the run walks the whole
// sequence quickly; the roads run their full length.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "objects/actor_update.h"
#include "objects/lock_on.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/extra_fixture.h"
#include "core/temp_working_dir.h"
#include "stage/stage_fixture.h"

namespace {

struct Played {
  int frames = 0;
  int firstRoadEnd = -1;   // the frame the midboss fight began
  int secondRoadEnd = -1;  // the frame the boss fight began
  std::vector<int> cards;  // in the order declared
  int maxEnemies = 0;  // live enemies in one frame
  bool finite = true;
  std::uint64_t draws = 0;
  std::uint64_t hash = 1469598103934665603ull;
};

void Mix(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

Played PlayExtra(int difficulty) {
  Played out;
  StageRun run(6, 0, difficulty);
  Actor* actors = run.actors();
  for (int i = 2; i < kActorCount; ++i) {
    if (actors[i].kind == 0) actors[i].kind = ExtraPoolKind(i);
  }
  GameState& s = run.state();
  const std::uint64_t startDraws = RandomDrawCount();
  int lastSection = s.section;
  int lastCard = s.currentSpellCard;
  for (int frame = 0; frame < 20000 && s.gameOutcome != kOutcomeCleared; ++frame) {
    run.PlayFrame([&] {
      // The fight is past its entry and lead-in: the attack falls at once.
      if (s.section < 0 && s.attackCheckHold == 0 && run.boss().role > 0 && s.sectionFrame > 30) {
        run.boss().life = 0.0f;
      }
    });
    ++out.frames;
    if (s.section != lastSection) {
      if (s.section == kSectionMidboss && out.firstRoadEnd < 0) out.firstRoadEnd = frame;
      if (s.section == kSectionBoss && out.secondRoadEnd < 0) out.secondRoadEnd = frame;
      lastSection = s.section;
    }
    if (s.currentSpellCard != lastCard) {
      lastCard = s.currentSpellCard;
      if (lastCard >= 0) out.cards.push_back(lastCard);
    }
    Mix(out.hash, &s.sectionFrame, sizeof(int));
    int enemies = 0;
    for (int a = 0; a < kActorCount; ++a) {
      const Actor& actor = actors[a];
      if (!IsActorLive(actor)) continue;
      if (a >= 2) ++enemies;
      if (!IsFinite3(actor.position)) out.finite = false;
      Mix(out.hash, &actor.position, sizeof(Vector3));
      for (int g = 0; g < kGroupCount; ++g) {
        for (int r = 0; r < actor.groupCapacity[g]; ++r) {
          const Bullet& b = actor.groupBullets[g][r];
          if (!IsBulletLive(b)) continue;
          if (!IsFinite3(b.position) || !IsFinite3(b.velocity)) out.finite = false;
          Mix(out.hash, &b.position, sizeof b.position);
        }
      }
    }
    if (enemies > out.maxEnemies) out.maxEnemies = enemies;
  }
  out.draws = RandomDrawCount() - startDraws;
  EXPECT_EQ(kOutcomeCleared, s.gameOutcome) << "d " << difficulty;
  return out;
}

class ExtraRun : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    GlobalScoreBlock = ScoreBlock{};
    TargetHiddenActors = 0;
  }
  void TearDown() override {
    TargetHiddenActors = 0;  // the hidden boss's card sets it
    TempWorkingDirTest::TearDown();
  }
};

TEST_F(ExtraRun, PlaysToTheClearTheSameWayTwice) {
  const Played first = PlayExtra(4);
  // The first road hands over on its clock 2219; the second road starts at
  // -60 after the midboss and switches at its clock 1870.
  EXPECT_GE(first.firstRoadEnd, 2218);
  EXPECT_LE(first.firstRoadEnd, 2220);
  EXPECT_GT(first.secondRoadEnd, first.firstRoadEnd + 1870 + 60);
  EXPECT_TRUE(first.finite);
  // The midboss's three cards, then the boss's ten (slots 9 to 18).
  ASSERT_GE(first.cards.size(), 3u);
  EXPECT_EQ((std::vector<int>{51, 52, 53}), std::vector<int>(first.cards.begin(), first.cards.begin() + 3));
  EXPECT_EQ(13u, first.cards.size());
  EXPECT_GT(first.maxEnemies, 3);
  const Played second = PlayExtra(4);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.secondRoadEnd, second.secondRoadEnd);
  EXPECT_EQ(first.draws, second.draws);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_EQ(first.cards, second.cards);
  // The second road's thirteen exits and twenty-five flashers at least.
  EXPECT_GE(first.draws, 76u);
}

}  // namespace
