// The Phantasm midboss fight played headless on the null backend, from the
// first road's hand-over through the entry and all five cards to the fight's
// end, a whole frame at a time with Skip held and the whole drawing run. The
// player stands still (keeping to the marked point during the leash card)
// and is never hit; it brings the first four cards down at fixed clocks,
// past the parts worth playing, and the last card ends itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "objects/lock_on.h"
#include "objects/model_visibility.h"
#include "platform/kit_model.h"
#include "platform/null/null_backend.h"
#include "scripts/phantasm/phantasm_fixture.h"
#include "stage/stage_run.h"

namespace {

// The clock at which the player empties the midboss's life, by AttackSlot;
// 0: never. Card 66 falls while the arena is faded out.
constexpr int kDefeatAt[6] = {0, 215, 250, 700, 260, 0};

struct Fought {
  int entryFrame = -1;   // the frame the midboss fight began
  RunRecord run;         // from the fight's first frame to its end
  int lastCardEnd = -1;  // the clock of the last card's last frame
  std::vector<int> captured;
  bool playerHit = false;
  float arenaDuringSwap = -1.0f;
  float arenaAfterSwap = -1.0f;
  float arenaNextCard = -1.0f;
};

Fought FightMidboss() {
  Fought out;
  StageRun run(7, 0, 4);
  UseStagePoolSizes(run);
  GameState& s = run.state();
  Actor* actors = run.actors();
  // Stand-in scenery, so the fades are read back from models.
  PhantasmField::WriteQuadModel("standin.mv1");
  std::vector<KitHandle> models;
  s.arenaModel = ModelLoad("standin.mv1");
  models.push_back(s.arenaModel);
  for (int i = 0; i < kDecorModelCount; ++i) {
    *DecorModelSlot(s, i) = ModelLoad("standin.mv1");
    models.push_back(*DecorModelSlot(s, i));
  }
  const Vector3 stand = actors[0].position;
  int lastCard = s.currentSpellCard;
  int lastSlot = -1;
  int lastClock = 0;
  std::uint64_t startDraws = 0;
  for (int frame = 0; frame < 20000; ++frame) {
    if (out.entryFrame >= 0 && s.section != kSectionMidboss) break;
    PlayWholeFrame(
        run,
        [&] {
          if (s.section == kSectionMidboss && out.entryFrame < 0) {
            out.entryFrame = frame;
            startDraws = RandomDrawCount();
          }
          if (out.entryFrame < 0 || s.section != kSectionMidboss) return;
          const int slot = actors[1].role;
          // The player keeps to the leash card's point across y and z, and
          // stands there: it carries no speed into the frame's motion.
          actors[0].position = slot == 3 ? Vector3{stand.x, run.work.records[0].y, run.work.records[0].z} : stand;
          actors[0].velocity = Vector3{0.0f, 0.0f, 0.0f};
          if (slot == 3 && s.sectionFrame == 300) out.arenaDuringSwap = ModelOpacity(s.arenaModel);
          if (slot == 3 && s.sectionFrame == 470) out.arenaAfterSwap = ModelOpacity(s.arenaModel);
          if (slot == 4 && s.sectionFrame == 0) out.arenaNextCard = ModelOpacity(s.arenaModel);
          if (slot >= 1 && slot <= 5 && kDefeatAt[slot] > 0 && s.sectionFrame == kDefeatAt[slot]) {
            actors[1].life = 0.0f;
          }
        },
        RunDrawing::WholeDrawing);
    const int slot = actors[1].role;
    if (lastSlot == 5 && slot != 5) out.lastCardEnd = lastClock;
    const bool slotChanged = slot != lastSlot;
    lastSlot = slot;
    lastClock = s.sectionFrame;
    if (out.entryFrame < 0) continue;
    ++out.run.frames;
    if (actors[0].role != 0) out.playerHit = true;
    if (s.currentSpellCard != lastCard) {
      lastCard = s.currentSpellCard;
      if (lastCard >= 0) out.run.cards.push_back(lastCard);
    }
    if (slotChanged) MixPlayState(run, out.run);
    RecordFrame(run, frame, out.run);
  }
  MixPlayState(run, out.run);
  out.run.draws = RandomDrawCount() - startDraws;
  for (int card = 64; card <= 68; ++card) {
    if (gGlobalScoreBlock.SpellCaptured[0][4][card] != 0) out.captured.push_back(card);
  }
  for (KitHandle h : models) DestroyModel(h);
  return out;
}

// Each run's fixed reference: the random draws and the state hash at the
// fight's end, for the fixture's one seed. A change that alters play fails here; when
// the change is meant, renew the rows with
//   python3 tools/renew_run_references.py <build dir>
// (see tests/stage/run_reference.h).
constexpr RunReference kReferences[] = {
    {"phantasm midboss", 885188u, 0x26388a4fed1a0c1dull},
};

class PhantasmMidbossRun : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    ResetNullBackend();
    gGlobalScoreBlock = ScoreBlock{};
    gTargetHiddenActors = 0;
  }
  void TearDown() override {
    gTargetHiddenActors = 0;  // the last card sets it
    ResetNullBackend();
    TempWorkingDirTest::TearDown();
  }
};

TEST_F(PhantasmMidbossRun, FightsFromEntryToEndTheSameWayTwice) {
  const Fought first = FightMidboss();
  ASSERT_GE(first.entryFrame, 0);
  EXPECT_EQ((std::vector<int>{64, 65, 66, 67, 68}), first.run.cards);
  // The last card ends itself: life 0 at its clock 2998, before its 3000
  // frames run out; every card is captured, the player never having missed.
  EXPECT_EQ(2998, first.lastCardEnd);
  EXPECT_EQ((std::vector<int>{64, 65, 66, 67, 68}), first.captured);
  EXPECT_FALSE(first.playerHit);  // the leash spares a player at its point
  EXPECT_TRUE(first.run.finite);
  // Card 66 fades the arena out and back; falling while it is out, the
  // arena is given back for the next card.
  EXPECT_FLOAT_EQ(0.0f, first.arenaDuringSwap);
  EXPECT_FLOAT_EQ(1.0f, first.arenaAfterSwap);
  EXPECT_FLOAT_EQ(1.0f, first.arenaNextCard);
  // Each card from its lead-in at -50 to its end.
  EXPECT_GE(first.run.frames, 215 + 250 + 700 + 260 + 2998 + 5 * 50);
  EXPECT_GT(first.run.maxBullets, 481);
  ExpectRunReference(kReferences, "phantasm midboss", first.run.draws, first.run.hash, __FILE__);
  const Fought second = FightMidboss();
  EXPECT_EQ(first.run.frames, second.run.frames);
  EXPECT_EQ(first.run.draws, second.run.draws);
  EXPECT_EQ(first.run.hash, second.run.hash);
  EXPECT_EQ(first.run.cards, second.run.cards);
}

}  // namespace
