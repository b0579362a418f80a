// The Phantasm stage played headless on the null backend from its first
// frame to its clear, a whole frame at a time as a player plays it (the
// clock and controller, the actor update and the conversation's step of the
// drawing, Skip held): both roads, the midboss and the boss with their entry
// and after-defeat scenes. Nobody shoots and nothing is hit; the attacks are
// cut short by taking the boss's life.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "objects/actor_update.h"
#include "objects/bullet_arrays.h"
#include "objects/lock_on.h"
#include "objects/player_control.h"
#include "platform/kit_call_log.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "core/save_files.h"
#include "core/temp_working_dir.h"
#include "shell/bullet_pool_sizes.h"
#include "shell/game_tick.h"
#include "stage/stage_fixture.h"

namespace {

struct Step {
  int section;
  int slot;
  bool operator==(const Step&) const = default;
};

struct Played {
  std::vector<Step> steps;  // (section, AttackSlot) at each change
  std::vector<int> cards;   // in the order declared
  int frames = 0;
  int maxBullets = 0;
  int maxEnemies = 0;
  int roadSpawnFailures = 0;  // enemies of the first road without a free slot
  bool finite = true;
  bool litDuringBubbles = false;  // the light card's flag seen at 1
  std::int16_t skyAtBoss[3] = {-1, -1, -1};
  std::uint64_t draws = 0;
  std::uint64_t hash = 1469598103934665603ull;
};

void Mix(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

// Actor 1's bullet groups with the records the game gives them in this
// stage, freed again by a restart.
void UseStagePoolSizes(StageRun& run) {
  std::int32_t sizes[kGroupCount];
  ResetBulletPoolSizes(sizes);
  SetBulletPoolSizes(7, sizes);
  Actor& boss = run.boss();
  for (int g = 0; g < kGroupCount; ++g) {
    Bullet* records = AllocateBulletArray(*run.stage.table, kBossBulletArrayFirst + g, sizes[g]);
    boss.groupCapacity[g] = static_cast<std::int16_t>(records != nullptr ? sizes[g] : 0);
    boss.groupBullets[g] = records != nullptr ? records : BulletArrayData(*run.stage.table, kSpareBulletArray);
  }
  run.Restart();
}

// Keeps the run short: the midboss's cards and most of the boss's end at
// their frame 1, the boss's normal attacks at frame 320 (past one whole
// cycle of recorded wall points and their beams), the light, emitter and
// ring cards at frame 200 (past their first bubbles, breaks, markers and
// beams); the scenes run by themselves.
void CutShort(StageRun& run) {
  const GameState& s = run.state();
  const int slot = run.boss().role;
  if (s.section >= 0 || slot < 1 || (s.section == kSectionBoss && slot == 15)) return;
  const bool boss = s.section == kSectionBoss;
  const bool normal = boss && slot <= 6;
  const bool played = boss && slot >= 12 && slot <= 14;
  if (s.sectionFrame == (normal ? 320 : played ? 200 : 1)) run.boss().life = 0.0f;
}

// One frame of the in-game scene without the player's shots and the
// collision pass (so the player is never hit): the game tick (clock, forces,
// bullet ageing, enemy timers), the stage controller with Skip held, the cut
// short, the steering, the actor update, and the conversation's step of the
// drawing (each line lasts 12 frames with Skip held).
void PlayFrame(StageRun& run) {
  GameState& s = run.state();
  GameTick(run.work, run.stage.sounds, s, run.stage.liveConfig, run.stage.camera, run.stage.sprites, run.actors());
  s.padWord = run.stage.config.skipKey;
  s.extraWord = 0;
  if (s.frameStop == 0) StageController(s, run.actors(), run.stage.sprites, run.work, run.stage.sounds);
  CutShort(run);
  PlayerControl(run.stage.camera, run.actors(), s, run.stage.liveConfig, run.stage.sounds);
  ActorUpdate(s, run.stage.sprites, run.actors(), *run.stage.drawList, run.stage.camera, &run.stage.sounds);
  DriveDialogue(run.work, s, run.stage.config);
}

Played PlayPhantasm(int playerIndex) {
  Played out;
  StageRun run(7, playerIndex, 4);
  UseStagePoolSizes(run);
  const std::uint64_t startDraws = RandomDrawCount();
  Step last{run.state().section, run.boss().role};
  int lastCard = run.state().currentSpellCard;
  ClearKitCallLog();
  EnableKitCallLog(true);
  for (int frame = 0; frame < 60000 && run.state().gameOutcome != kOutcomeCleared; ++frame) {
    PlayFrame(run);
    if (run.state().section == kSectionBoss && run.boss().role == 12 && run.boss().params[0] == 1.0f) {
      out.litDuringBubbles = true;
    }
    if (run.state().currentSpellCard != lastCard) {
      lastCard = run.state().currentSpellCard;
      if (lastCard >= 0) out.cards.push_back(lastCard);
    }
    ++out.frames;
    const Step now{run.state().section, run.boss().role};
    if (!(now == last)) {
      out.steps.push_back(now);
      if (now.section == kSectionMidboss && last.section == kSectionFirstRoad) {
        for (const std::string& line : KitCallLog()) {
          if (line.rfind("PrintToScreenLog", 0) == 0) ++out.roadSpawnFailures;
        }
        EnableKitCallLog(false);
      }
      if (now.section == kSectionBoss && last.section != kSectionBoss) {
        for (int i = 0; i < 3; ++i) out.skyAtBoss[i] = run.state().normalBackground[i];
      }
    }
    last = now;
    Mix(out.hash, &run.boss().position, sizeof(Vector3));
    Mix(out.hash, &run.state().sectionFrame, sizeof(int));
    if (frame % 4 != 0) continue;  // the enemies and bullets every fourth frame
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
  EnableKitCallLog(false);
  out.draws = RandomDrawCount() - startDraws;
  EXPECT_EQ(kOutcomeCleared, run.state().gameOutcome);
  return out;
}

class PhantasmRun : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    GlobalScoreBlock = ScoreBlock{};
    TargetHiddenActors = 0;
  }
  void TearDown() override {
    TargetHiddenActors = 0;  // the hidden-boss card sets it
    TempWorkingDirTest::TearDown();
  }
};

// The first road hands over to the midboss's five attacks, the second road
// to the boss, whose sequence runs 1, 8, 2, 13, 3, 14, 6, 11, 5, 12, 4, 10,
// 7, 9 and the after-defeat scene 15. Played twice: the same frames, draws
// and state.
TEST_F(PhantasmRun, PlaysToItsClearTheSameWayTwice) {
  const Played p = PlayPhantasm(0);
  std::vector<Step> want{{kSectionMidboss, 0}, {kSectionMidboss, 1}, {kSectionMidboss, 2}, {kSectionMidboss, 3},
                         {kSectionMidboss, 4}, {kSectionMidboss, 5}, {kSectionMidboss, -1}, {kSectionSecondRoad, -1},
                         {kSectionBoss, 0}};
  for (int slot : {1, 8, 2, 13, 3, 14, 6, 11, 5, 12, 4, 10, 7, 9, 15, -1}) want.push_back({kSectionBoss, slot});
  ASSERT_EQ(want.size(), p.steps.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].section, p.steps[i].section) << "step " << i;
    EXPECT_EQ(want[i].slot, p.steps[i].slot) << "step " << i;
  }
  EXPECT_TRUE(p.finite);
  EXPECT_EQ(0, p.roadSpawnFailures);  // every familiar and fairy of the road found a slot
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0, p.skyAtBoss[i]) << i;  // the dusk has fallen
  EXPECT_GT(p.maxBullets, 100);
  EXPECT_GT(p.maxEnemies, 20);
  // The midboss's five cards, then the boss's eight: slots 8, 13, 14, 11, 12, 10, 7, 9.
  EXPECT_EQ((std::vector<int>{64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76}), p.cards);
  EXPECT_TRUE(p.litDuringBubbles);  // the player at the centre stood in the origin bubble

  const Played again = PlayPhantasm(0);
  EXPECT_EQ(p.frames, again.frames);
  EXPECT_EQ(p.draws, again.draws);
  EXPECT_EQ(p.hash, again.hash);
  EXPECT_EQ(p.cards, again.cards);
  EXPECT_GT(p.draws, 1000u);
}

}  // namespace
