// The Phantasm midboss fight played headless on the null backend, from the
// first road's hand-over through the entry and all five cards to the fight's
// end: the stage controller runs the fight, the bullets age and move as the
// game tick and the actor update move them, and the frame's drawing runs. The
// player stands still (keeping to the marked point during the leash card)
// and is never hit; it brings the first four cards down at fixed clocks,
// past the parts worth playing, and the last card ends itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "objects/actor_update.h"
#include "objects/bullet_arrays.h"
#include "objects/player_setup.h"
#include "objects/lock_on.h"
#include "objects/model_visibility.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "platform/null/null_backend.h"
#include "scripts/phantasm_fixture.h"
#include "render/frame_renderer.h"
#include "shell/bullet_pool_sizes.h"
#include "shell/game_tick.h"
#include "stage/stage_fixture.h"

namespace {

// The clock at which the player empties the midboss's life, by AttackSlot;
// 0: never. Card 66 falls while the arena is faded out.
constexpr int kDefeatAt[6] = {0, 215, 250, 700, 260, 0};

struct Fought {
  int entryFrame = -1;  // the frame the midboss fight began
  int frames = 0;       // frames of the fight
  std::vector<int> cards;
  int lastCardEnd = -1;  // the clock of the last card's last frame
  std::vector<int> captured;
  bool playerHit = false;
  bool finite = true;
  float arenaDuringSwap = -1.0f;
  float arenaAfterSwap = -1.0f;
  float arenaNextCard = -1.0f;
  int maxBullets = 0;
  std::uint64_t draws = 0;
  std::uint64_t hash = 1469598103934665603ull;
};

void Mix(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

void MixVector(std::uint64_t& h, Vector3 v) {
  std::uint32_t w[3];
  static_assert(sizeof w == sizeof v);
  std::memcpy(w, &v, sizeof w);
  for (std::uint32_t x : w) h = (h ^ x) * 1099511628211ull;
}

Fought FightMidboss() {
  Fought out;
  StageRun run(7, 0, 4);
  GameState& s = run.state();
  Actor* actors = run.actors();
  // The boss's groups at the stage's own pool sizes, given their shapes again.
  SetBulletPoolSizes(7, run.stage.poolSizes);
  run.stage.AllocateStageArrays();
  PlayerSetup(s, actors, *run.stage.table, run.stage.poolSizes);
  run.stage.Restart();
  StageContentLoader(s, actors);
  run.Restart();
  // Stand-in scenery, so the fades are read back from models.
  PhantasmField::WriteQuadModel("standin.mv1");
  std::vector<KitHandle> models;
  s.arenaModel = ModelLoad("standin.mv1");
  models.push_back(s.arenaModel);
  for (int i = 0; i < kDecorModelCount; ++i) {
    *DecorModelSlot(s, i) = ModelLoad("standin.mv1");
    models.push_back(*DecorModelSlot(s, i));
  }
  float motionClock = 0.0f;
  const Vector3 stand = actors[0].position;
  int lastCard = s.currentSpellCard;
  int lastSlot = -1;
  int lastClock = 0;
  for (int frame = 0; frame < 20000; ++frame) {
    const bool inFight = s.section == kSectionMidboss;
    if (out.entryFrame >= 0 && !inFight) break;
    AgeAndMoveBullets(s, actors, motionClock);
    run.Frame();
    if (s.section == kSectionMidboss && out.entryFrame < 0) {
      out.entryFrame = frame;
      out.draws = RandomDrawCount();
    }
    const int slot = actors[1].role;
    if (out.entryFrame >= 0 && s.section == kSectionMidboss) {
      // The player keeps to the leash card's point across y and z.
      actors[0].position = slot == 3 ? Vector3{stand.x, run.work.records[0].y, run.work.records[0].z} : stand;
      if (slot == 3 && s.sectionFrame == 300) out.arenaDuringSwap = ModelOpacity(s.arenaModel);
      if (slot == 3 && s.sectionFrame == 470) out.arenaAfterSwap = ModelOpacity(s.arenaModel);
      if (slot == 4 && s.sectionFrame == 0) out.arenaNextCard = ModelOpacity(s.arenaModel);
      if (slot >= 1 && slot <= 5 && kDefeatAt[slot] > 0 && s.sectionFrame == kDefeatAt[slot]) actors[1].life = 0.0f;
    }
    if (lastSlot == 5 && slot != 5) out.lastCardEnd = lastClock;
    lastSlot = slot;
    lastClock = s.sectionFrame;
    ActorUpdate(s, run.stage.sprites, actors, *run.stage.drawList, run.stage.camera, &run.stage.sounds);
    // The frame's drawing: it also opens each card's bonus and runs its banner.
    DrawFrame(run.work, run.stage.sprites, s, *run.stage.drawList, run.stage.config, run.stage.liveConfig,
              run.stage.camera, actors);
    if (out.entryFrame < 0) continue;
    ++out.frames;
    if (actors[0].role != 0) out.playerHit = true;
    if (s.currentSpellCard != lastCard) {
      lastCard = s.currentSpellCard;
      if (lastCard >= 0) out.cards.push_back(lastCard);
    }
    Mix(out.hash, &s.sectionFrame, sizeof(int));
    Mix(out.hash, &actors[1].position, sizeof(Vector3));
    int bullets = 0;
    const Actor& boss = actors[1];
    for (int g = 0; g < kGroupCount; ++g) {
      for (int r = 0; r < boss.groupCapacity[g]; ++r) {
        const Bullet& b = boss.groupBullets[g][r];
        if (!IsBulletLive(b)) continue;
        ++bullets;
        if (!IsFinite3(b.position) || !IsFinite3(b.velocity)) out.finite = false;
        MixVector(out.hash, b.position);
      }
    }
    if (bullets > out.maxBullets) out.maxBullets = bullets;
  }
  out.draws = RandomDrawCount() - out.draws;
  for (int card = 64; card <= 68; ++card) {
    if (GlobalScoreBlock.SpellCaptured[0][4][card] != 0) out.captured.push_back(card);
  }
  for (KitHandle h : models) DestroyModel(h);
  return out;
}

class PhantasmMidbossRun : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    ResetNullBackend();
    GlobalScoreBlock = ScoreBlock{};
    TargetHiddenActors = 0;
  }
  void TearDown() override {
    TargetHiddenActors = 0;  // the last card sets it
    ResetNullBackend();
    TempWorkingDirTest::TearDown();
  }
};

TEST_F(PhantasmMidbossRun, FightsFromEntryToEndTheSameWayTwice) {
  const Fought first = FightMidboss();
  ASSERT_GE(first.entryFrame, 0);
  EXPECT_EQ((std::vector<int>{64, 65, 66, 67, 68}), first.cards);
  // The last card ends itself: life 0 at its clock 2998, before its 3000
  // frames run out; every card is captured, the player never having missed.
  EXPECT_EQ(2998, first.lastCardEnd);
  EXPECT_EQ((std::vector<int>{64, 65, 66, 67, 68}), first.captured);
  EXPECT_FALSE(first.playerHit);  // the leash spares a player at its point
  EXPECT_TRUE(first.finite);
  // Card 66 fades the arena out and back; falling while it is out, the
  // arena is given back for the next card.
  EXPECT_FLOAT_EQ(0.0f, first.arenaDuringSwap);
  EXPECT_FLOAT_EQ(1.0f, first.arenaAfterSwap);
  EXPECT_FLOAT_EQ(1.0f, first.arenaNextCard);
  // Each card from its lead-in at -50 to its end.
  EXPECT_GE(first.frames, 215 + 250 + 700 + 260 + 2998 + 5 * 50);
  EXPECT_GT(first.maxBullets, 481);
  const Fought second = FightMidboss();
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.draws, second.draws);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_EQ(first.cards, second.cards);
}

}  // namespace
