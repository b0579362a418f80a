// Stage 5 played headless on the null backend from its first frame to its
// clear: the stage controller runs the roads and fights, the actor update
// moves the boss, enemies and bullets. Nobody shoots the boss, so every
// attack ends by its time; during a time stop the attack time stands, as the
// game tick keeps it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "objects/actor_update.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage5_fixture.h"
#include "core/temp_working_dir.h"
#include "stage/stage_fixture.h"

namespace {

constexpr int kRunGroupCapacity = 300;
constexpr int kRunGroups = 15;

struct Step {
  int section;
  int slot;
  bool operator==(const Step&) const = default;
};

struct Played {
  std::vector<Step> steps;
  std::vector<int> cards;
  int frames = 0;
  int frozenFrames = 0;
  int maxBullets = 0;
  bool finite = true;
  bool frozenAtChange = false;
  bool bulletMovedWhileFrozen = false;
  bool timeFellWhileFrozen = false;
  std::uint64_t draws = 0;
  std::uint64_t hash = 1469598103934665603ull;
};

void Mix(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

// The first live bullet of Actor 1's group 0, or null.
const Bullet* FirstLive(const Actor& boss) {
  for (int r = 0; r < boss.groupCapacity[0]; ++r) {
    if (IsBulletLive(boss.groupBullets[0][r])) return &boss.groupBullets[0][r];
  }
  return nullptr;
}

Played PlayStage5(int difficulty, int playerIndex) {
  Played out;
  StageRun run(4, playerIndex, difficulty);
  Actor* actors = run.actors();
  for (int i = 2; i < kActorCount; ++i) {
    if (actors[i].kind == 0) actors[i].kind = Stage5PoolKind(i);
  }
  // Boss groups 0 to 14 of one even size, small enough to keep the run quick
  // under the sanitizers; every conversion stays within them.
  std::vector<Bullet> storage(static_cast<std::size_t>(kRunGroups) * kRunGroupCapacity, Bullet{});
  for (Bullet& b : storage) b.age = b.lifeLimit = kFreedAge;
  for (int g = 0; g < kRunGroups; ++g) {
    run.boss().groupCapacity[g] = kRunGroupCapacity;
    run.boss().groupBullets[g] = &storage[static_cast<std::size_t>(g) * kRunGroupCapacity];
  }
  GameState& s = run.state();
  const std::uint64_t startDraws = RandomDrawCount();
  Step last{s.section, run.boss().role};
  int lastCard = s.currentSpellCard;
  for (int frame = 0; frame < 40000 && s.gameOutcome != kOutcomeCleared; ++frame) {
    const bool frozen = s.freeze != 0;
    const int timeBefore = s.attackTimeLeft;
    const Bullet* watched = nullptr;
    Vector3 watchedAt{};
    run.PlayFrame([&] {
      if (frozen && s.attackTimeLeft != timeBefore) out.timeFellWhileFrozen = true;
      watched = s.freeze != 0 ? FirstLive(run.boss()) : nullptr;
      if (watched) watchedAt = watched->position;
    });
    if (watched && !(watched->position == watchedAt)) out.bulletMovedWhileFrozen = true;
    ++out.frames;
    if (s.freeze != 0) ++out.frozenFrames;
    const Step now{s.section, run.boss().role};
    if (!(now == last)) {
      out.steps.push_back(now);
      if (s.freeze != 0) out.frozenAtChange = true;
    }
    last = now;
    if (s.currentSpellCard != lastCard) {
      lastCard = s.currentSpellCard;
      if (lastCard >= 0) out.cards.push_back(lastCard);
    }
    Mix(out.hash, &run.boss().position, sizeof(Vector3));
    Mix(out.hash, &s.sectionFrame, sizeof(int));
    if (frame % 4 != 0) continue;
    int live = 0;
    for (int a = 0; a < kActorCount; ++a) {
      const Actor& actor = actors[a];
      if (!IsFinite3(actor.position)) out.finite = false;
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
  }
  out.draws = RandomDrawCount() - startDraws;
  EXPECT_EQ(kOutcomeCleared, s.gameOutcome) << "d " << difficulty;
  EXPECT_EQ(0, s.freeze) << "d " << difficulty;
  return out;
}

class Stage5Run : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    GlobalScoreBlock = ScoreBlock{};
  }
};

// Each difficulty walks its own sequences: the midboss's entry, normal attack
// and card (32, or 33 on Hard and Lunatic), the second road, then the boss's
// entry, three bars of a normal attack and a time-stop card, and the
// after-defeat slot. Normal is played twice: the second run must repeat the
// first exactly.
struct Case {
  int d;
  std::vector<int> midboss;
  std::vector<int> boss;
  std::vector<int> cards;
};

void ExpectPlayed(const Case& c, const Played& p) {
  std::vector<Step> want{{kSectionMidboss, 0}};
  for (int slot : c.midboss) want.push_back({kSectionMidboss, slot});
  want.push_back({kSectionMidboss, -1});
  want.push_back({kSectionSecondRoad, -1});
  want.push_back({kSectionBoss, 0});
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
  // Three stops of 89 frames and at least one of 40 in each of the last cards.
  EXPECT_GT(p.frozenFrames, 3 * 89) << "d " << c.d;
  EXPECT_FALSE(p.frozenAtChange) << "d " << c.d;
  EXPECT_FALSE(p.bulletMovedWhileFrozen) << "d " << c.d;
  EXPECT_FALSE(p.timeFellWhileFrozen) << "d " << c.d;
}

TEST_F(Stage5Run, HardAndLunaticSequencePlaysToTheClear) {
  ExpectPlayed({3, {1, 3}, {1, 5, 2, 7, 3, 9, 10}, {33, 37, 38, 39}}, PlayStage5(3, 5));
}

TEST_F(Stage5Run, EasyAndNormalSequencePlaysToTheClearTheSameWayTwice) {
  const Case normal{1, {1, 2}, {1, 4, 2, 6, 3, 8, 10}, {32, 34, 35, 36}};
  const Played first = PlayStage5(1, 2);
  ExpectPlayed(normal, first);
  const Played second = PlayStage5(1, 2);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.draws, second.draws);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_GT(first.draws, 1000u);
}

}  // namespace
