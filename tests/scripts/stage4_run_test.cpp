// Stage 4 played headless on the null backend from its first frame to its
// clear: the stage controller runs the roads and fights, the actor update
// moves the boss, enemies and bullets. Nobody shoots, so every attack ends
// by its time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "objects/actor_update.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage4_fixture.h"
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

// The enemy pool of the stage's loader.
void FillEnemyPool(Actor* actors) {
  for (int i = 2; i < kActorCount; ++i) actors[i].kind = Stage4PoolKind(i);
}

Played PlayStage4(int difficulty, int playerIndex) {
  Played out;
  StageRun run(3, playerIndex, difficulty);
  FillEnemyPool(run.actors());
  const std::uint64_t startDraws = RandomDrawCount();
  Step last{run.state().section, run.boss().role};
  int lastCard = run.state().currentSpellCard;
  for (int frame = 0; frame < 40000 && run.state().gameOutcome != kOutcomeCleared; ++frame) {
    run.PlayFrame();
    ++out.frames;
    const Step now{run.state().section, run.boss().role};
    if (!(now == last)) out.steps.push_back(now);
    last = now;
    if (run.state().currentSpellCard != lastCard) {
      lastCard = run.state().currentSpellCard;
      if (lastCard >= 0) out.cards.push_back(lastCard);
    }
    int live = 0;
    int enemies = 0;
    for (int a = 0; a < kActorCount; ++a) {
      const Actor& actor = run.actors()[a];
      if (!IsFinite3(actor.position)) out.finite = false;
      if (a >= 2 && IsActorLive(actor)) ++enemies;
      if (a != 1) continue;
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
    Mix(out.hash, &run.boss().position, sizeof(Vector3));
    Mix(out.hash, &run.state().sectionFrame, sizeof(int));
  }
  out.draws = RandomDrawCount() - startDraws;
  EXPECT_EQ(kOutcomeCleared, run.state().gameOutcome) << "d " << difficulty << " player " << playerIndex;
  return out;
}

class Stage4Run : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    GlobalScoreBlock = ScoreBlock{};
  }
};

// A run walks the midboss's one attack, then the boss's entry, the player's
// AttackSequence and the after-defeat scene, and clears.
TEST_F(Stage4Run, RunsPlayToTheirClearThroughThePlayersSequence) {
  struct Case {
    int d;
    int player;
    std::vector<int> boss;
    std::vector<int> cards;
  };
  const Case cases[] = {
      {0, 0, {1, 3, 2, 16, 21}, {14, 27}},
      {3, 3, {1, 14, 2, 12, 20, 18, 19, 21}, {21, 26, 31, 29, 30}},
  };
  for (const Case& c : cases) {
    const Played p = PlayStage4(c.d, c.player);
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
  }
}

// The road's switch writes clock -14, which no routine sees: the next frame's
// transition loads the midboss's attack at -50, and the first fan flies 51
// frames after the switch, from the home point where the road put the
// midboss.
TEST_F(Stage4Run, MidbossFiresItsFirstFan51FramesAfterTheSwitch) {
  StageRun run(3, 0, 1);
  FillEnemyPool(run.actors());
  int frame = 0;
  while (run.state().section != kSectionMidboss && frame < 3000) {
    run.Frame();
    ++frame;
  }
  ASSERT_EQ(1926, frame);
  EXPECT_EQ(-14, run.state().sectionFrame);
  const Actor& boss = run.boss();
  const int capacity = boss.groupCapacity[16];
  ASSERT_GT(capacity, 0);
  auto fired = [&] {
    int n = 0;
    for (int r = 0; r < capacity; ++r) n += IsBulletLive(boss.groupBullets[16][r]) ? 1 : 0;
    return n;
  };
  run.Frame();
  EXPECT_EQ(-50, run.state().sectionFrame);
  EXPECT_EQ(1, boss.role);
  EXPECT_FLOAT_EQ(2000.0f, boss.life);
  EXPECT_EQ(39, run.state().attackTimeLeft);
  EXPECT_TRUE(boss.position == kBossHome);
  for (int k = 2; k <= 50; ++k) {
    run.Frame();
    EXPECT_EQ(0, fired()) << k;
  }
  run.Frame();
  EXPECT_EQ(0, run.state().sectionFrame);
  // Five arcs of ten on Normal, as far as the test stage's group holds them.
  EXPECT_EQ(std::min(5 * 10, capacity), fired());
  EXPECT_EQ(-1, boss.lockTarget);
}

TEST_F(Stage4Run, TheSameRunTwiceGivesTheSameState) {
  const Played first = PlayStage4(2, 4);
  const Played second = PlayStage4(2, 4);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.draws, second.draws);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_GT(first.draws, 1000u);
}

}  // namespace
