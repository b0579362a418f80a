// A whole stage played headless on the null backend as the in-game scene
// plays it, one whole frame at a time: the game tick (clock, forces, bullet
// ageing and motion, enemy timers), the input with Skip held (so every line
// of a conversation lasts 12 frames), the stage controller unless the frame
// is stopped, the player's shots and bomb, the player's control (which also
// removes enemies and bullets that leave the box), the actor update, and the
// dialogue display's step of the drawing. The collision pass is left out, so
// nobody is hit and nothing is shot down: every attack ends by its time
// unless a test takes the boss's life.
//
// The run records what every whole-stage test looks at: the (section, slot)
// steps, the cards declared, the busiest frame's bullets and enemies,
// whether every position stayed finite, the random draws made, and a hash
// which two runs of the same stage must share and which each run test holds
// as a fixed reference (run_reference.h). The hash mixes the moving state
// frame by frame (the boss, the clock, the enemies' and bullets' positions)
// and the game's whole play-state hash (the one replays check every frame)
// at each step, every sixteenth frame and at the run's end, so a change that
// leaves every position alone but alters a bullet's group or graphic, an
// effect sprite or a GameState field still shows.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "objects/actor_update.h"
#include "objects/bullet_arrays.h"
#include "objects/play_state_hash.h"
#include "objects/player_control.h"
#include "objects/player_setup.h"
#include "objects/player_shots.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "render/frame_renderer.h"
#include "shell/bullet_pool_sizes.h"
#include "shell/game_tick.h"
#include "stage/content_loader.h"
#include "stage/run_reference.h"
#include "stage/stage_fixture.h"

struct RunStep {
  int section;
  int slot;
  int t;  // the clock on the frame the step was seen
};

struct RunRecord {
  std::vector<RunStep> steps;  // (section, AttackSlot) at each change
  std::vector<int> cards;      // the spell cards made current, in order
  int frames = 0;
  int maxBullets = 0;  // of Actors 0 and 1, sampled every fourth frame
  int maxEnemies = 0;  // live Actors past 1, sampled every fourth frame
  bool finite = true;
  int lastLine = -1;  // the boss conversation's line when the run ended
  std::uint64_t draws = 0;
  std::uint64_t hash = 1469598103934665603ull;
};

inline void MixBytes(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

// How often a run mixes the whole play state in between its steps: often
// enough that a state that lasts a banner's 40 frames is seen, rarely enough
// that hashing stays a few hundredths of a run's time.
constexpr int kPlayStatePeriod = 16;

// Mixes the game's play-state hash into the record. It reads every field of
// the play records in use but no handle or address, so two runs that play
// the same, in one process or two, with or without the data files, give the
// same value. It costs about what the pools hold (on every frame it would
// make a run about two thirds slower), so a run takes it at its steps, at
// its end and every kPlayStatePeriod frames.
inline void MixPlayState(StageRun& run, RunRecord& out) {
  const std::uint64_t state = HashPlayState(run.state(), run.actors(), run.stage.sprites);
  MixBytes(out.hash, &state, sizeof state);
}

// Gives the stage the bullet pool sizes a fresh game gives it (the
// fixture's defaults are small), then sets the player, the content and the
// stage up again on them.
inline void UseStagePoolSizes(StageRun& run) {
  GameState& s = run.state();
  ResetBulletPoolSizes(run.stage.poolSizes);
  SetBulletPoolSizes(s.stageIndex, run.stage.poolSizes);
  run.stage.AllocateStageArrays();
  PlayerSetup(s, run.actors(), *run.stage.table, run.stage.poolSizes);
  run.stage.Restart();
  StageContentLoader(s, run.actors());
  run.Restart();
}

// How much of the drawing a run plays: the conversation's step alone, or
// the whole drawing without its present (which also opens each card's bonus
// and runs its banner).
enum class RunDrawing { DialogueOnly, WholeDrawing };

// One whole frame; `afterController` sees the stage right after the
// controller step (a test's cut short or push) before anything moves. It may
// return how much of the frame the DrawList is to hold (the whole list when
// it returns nothing), as the scene lists less on a frame nobody sees; play
// is the same either way. The whole drawing needs the whole list.
template <typename AfterController>
void PlayWholeFrame(StageRun& run, AfterController&& afterController, RunDrawing drawing = RunDrawing::DialogueOnly) {
  GameState& s = run.state();
  PlayStage& p = run.stage;
  GameTick(run.work, p.sounds, s, p.config, p.camera, p.sprites, run.actors());
  s.padWord = p.config.skipKey;
  s.extraWord = 0;
  if (s.frameStop == 0) StageController(s, run.actors(), p.sprites, run.work, p.sounds);
  DrawListing listing = DrawListing::kWhole;
  if constexpr (std::is_same_v<std::invoke_result_t<AfterController>, DrawListing>) {
    const DrawListing asked = afterController();
    if (drawing == RunDrawing::DialogueOnly) listing = asked;
  } else {
    afterController();
  }
  PlayerShotAndBomb(p.camera, p.sprites, s, p.sounds, p.config, run.actors(), KeptGroupsOf(s.stageIndex));
  PlayerControl(p.camera, run.actors(), s, p.config, p.sounds);
  ActorUpdate(s, p.sprites, run.actors(), *p.drawList, listing, p.camera, &p.sounds);
  if (drawing == RunDrawing::WholeDrawing) {
    DrawFrame(run.work, p.sprites, s, *p.drawList, p.config, p.liveConfig, p.camera, run.actors());
  } else {
    DriveDialogue(run.work, s, p.config);
  }
}

// Mixes the frame's moving state into the record: the boss and the clock on
// every frame, the enemies and bullets (and their counts) every fourth, the
// whole play state every sixteenth.
inline void RecordFrame(StageRun& run, int frame, RunRecord& out) {
  const GameState& s = run.state();
  MixBytes(out.hash, &run.boss().position, sizeof(Vector3));
  MixBytes(out.hash, &s.sectionFrame, sizeof(int));
  if (frame % kPlayStatePeriod == 0) MixPlayState(run, out);
  if (frame % 4 != 0) return;
  int live = 0;
  int enemies = 0;
  for (int a = 0; a < kActorCount; ++a) {
    const Actor& actor = run.actors()[a];
    if (!IsFinite3(actor.position)) out.finite = false;
    if (a > 1) {
      if (IsActorLive(actor)) {
        ++enemies;
        MixBytes(out.hash, &actor.position, sizeof actor.position);
      }
      continue;
    }
    for (int g = 0; g < kGroupCount; ++g) {
      for (int r = 0; r < actor.groupCapacity[g]; ++r) {
        const Bullet& b = actor.groupBullets[g][r];
        if (!IsBulletLive(b)) continue;
        ++live;
        if (!IsFinite3(b.position) || !IsFinite3(b.velocity)) out.finite = false;
        MixBytes(out.hash, &b.position, sizeof b.position);
      }
    }
  }
  if (live > out.maxBullets) out.maxBullets = live;
  if (enemies > out.maxEnemies) out.maxEnemies = enemies;
}

// Plays whole frames until the stage is cleared (or `maxFrames` have
// passed). `afterController` runs inside each frame as PlayWholeFrame says;
// `afterFrame(frame)` after each frame is recorded.
template <typename AfterController, typename AfterFrame>
RunRecord PlayStageToClear(StageRun& run, int maxFrames, AfterController&& afterController, AfterFrame&& afterFrame) {
  RunRecord out;
  GameState& s = run.state();
  const std::uint64_t startDraws = RandomDrawCount();
  int lastSection = s.section;
  int lastSlot = run.boss().role;
  int lastCard = s.currentSpellCard;
  for (int frame = 0; frame < maxFrames && s.gameOutcome != kOutcomeCleared; ++frame) {
    PlayWholeFrame(run, afterController);
    ++out.frames;
    if (s.section != lastSection || run.boss().role != lastSlot) {
      lastSection = s.section;
      lastSlot = run.boss().role;
      out.steps.push_back({lastSection, lastSlot, s.sectionFrame});
      MixPlayState(run, out);
    }
    if (s.currentSpellCard != lastCard) {
      lastCard = s.currentSpellCard;
      if (lastCard >= 0) out.cards.push_back(lastCard);
    }
    RecordFrame(run, frame, out);
    afterFrame(frame);
  }
  MixPlayState(run, out);
  out.draws = RandomDrawCount() - startDraws;
  out.lastLine = s.bossDialogue.line;
  return out;
}

inline RunRecord PlayStageToClear(StageRun& run, int maxFrames) {
  return PlayStageToClear(
      run, maxFrames, [] {}, [](int) {});
}

// The steps of one section, in order.
inline std::vector<RunStep> StepsIn(const RunRecord& r, int section) {
  std::vector<RunStep> out;
  for (const RunStep& st : r.steps) {
    if (st.section == section) out.push_back(st);
  }
  return out;
}

// The (section, slot) pairs of every step, for comparing with a table.
inline std::vector<std::pair<int, int>> StepSlots(const RunRecord& r) {
  std::vector<std::pair<int, int>> out;
  for (const RunStep& st : r.steps) out.emplace_back(st.section, st.slot);
  return out;
}
