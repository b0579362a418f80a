// The whole tutorial played headless through the in-game scene on the null
// backend, the way a player would: the real tutorial panel and input frame in
// every frame; Skip pressed and released on the pages that wait for it; the
// player steered under the point items and the four targets, and the lock
// held in the lock-on exercise. Everything else the lesson does by itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/control_actions.h"
#include "core/stage_index.h"
#include "core/temp_working_dir.h"
#include "model_fixtures.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "platform/null/null_backend.h"
#include "replay_run.h"
#include "shell/bullet_pool_sizes.h"
#include "shell/in_game_scene.h"
#include "stage/run_reference.h"

namespace {

constexpr int kLastStep = 39;
constexpr int kFrameLimit = 6000;

// Pad bits of the movement directions under the default scheme.
constexpr int kPadDown = 0x01;
constexpr int kPadLeft = 0x02;
constexpr int kPadRight = 0x04;
constexpr int kPadUp = 0x08;

// Steps that wait for their exercise rather than for Skip.
bool ExerciseStep(int step) {
  switch (step) {
    case 7:
    case 8:
    case 10:
    case 14:
    case 15:
    case 24:
    case 27:
    case 28:
    case 29:
    case 31:
      return true;
    default:
      return false;
  }
}

struct Player {
  int retryAtStep = -1;      // the pause menu's retry, once, in this step
  int retryAfterFrames = 0;  // frames into that step
  // Observed.
  int frames = 0;
  int attempts = 1;
  int lastStep = 0;
  int maxStep = 0;
  std::vector<int> firstFrameOfStep = std::vector<int>(kLastStep + 1, -1);
  std::uint64_t hash = 0;
  std::uint64_t draws = 0;  // random draws over the whole play
  bool retried = false;
  int framesInStep = 0;
  int targetsUpAtRetry = 0;
  int drainAtStep = -1;  // the lesson fight's life taken away once, in this step
  bool drained = false;
  int lastSequencePos = -1;
};

int StepOf(const SceneView& view) { return static_cast<int>(view.work->records[4].x); }

// Pad bits that move the player's (x, y) toward the point.
int Toward(const Actor& player, float x, float y) {
  int pad = 0;
  const float dx = x - player.position.x;
  const float dy = y - player.position.y;
  // Facing -z, the player's right is -x.
  if (dx > 1.0f) pad |= kPadLeft;
  if (dx < -1.0f) pad |= kPadRight;
  if (dy > 1.0f) pad |= kPadUp;
  if (dy < -1.0f) pad |= kPadDown;
  return pad;
}

// Pad bits that turn the aim (with the aiming key held) toward the point.
int AimToward(Vector3 aim, const Actor& player, Vector3 point) {
  const Vector3 d = Normalize3(point - player.position);
  const float ex = d.x - aim.x;
  const float ey = d.y - aim.y;
  int pad = 0;
  if (ex > 0.01f) pad |= kPadLeft;
  if (ex < -0.01f) pad |= kPadRight;
  if (ey > 0.01f) pad |= kPadUp;
  if (ey < -0.01f) pad |= kPadDown;
  return pad;
}

// The nearest point item still ahead of the player.
const Bullet* NextItem(const Actor& player) {
  const Bullet* best = nullptr;
  for (int k = 0; k < player.groupCapacity[5]; ++k) {
    const Bullet& b = player.groupBullets[5][k];
    if (!IsBulletLive(b) || b.position.z > player.position.z + 2.0f) continue;
    if (best == nullptr || b.position.z > best->position.z) best = &b;
  }
  return best;
}

int gMenuPumps = 0;
// The pause menu's keys for a retry: nothing, down, release, confirm, release.
void RetryMenuKeys(NullInput& input, int) {
  static constexpr int kPads[] = {0, 0, 0x01, 0, 0x10, 0};
  ++gMenuPumps;
  input.padButtons = gMenuPumps < 6 ? kPads[gMenuPumps] : 0;
}

void BeforeFrame(void* context, const SceneView& view) {
  auto& p = *static_cast<Player*>(context);
  const ConfigRecord config{};
  NullInput& input = NullBackendInput();
  input = NullInput{};
  SetNullInputScript(nullptr);
  const int step = StepOf(view);
  const Actor* actors = view.actors;
  const Actor& player = actors[0];
  int pad = 0;
  if (!ExerciseStep(step)) {
    if (p.frames % 2 == 0) pad |= config.skipKey;
  } else if (step == 8) {
    if (const Bullet* item = NextItem(player)) pad |= Toward(player, item->position.x, item->position.y);
  } else if (step == 15) {
    // The aim turned toward the first target still up.
    for (int slot = 2; slot <= 5; ++slot) {
      if (actors[slot].life > 0.0f) {
        pad |= config.aimingKey | AimToward(view.state->aimDirection, player, actors[slot].position);
        break;
      }
    }
  } else if (step == 28) {
    if (player.lockTarget == -1 && p.frames % 2 == 0) pad |= config.lockKey;
  }
  if (!p.drained && step == p.drainAtStep) {
    p.drained = true;
    view.actors[1].life = 0.0f;
  }
  if (!p.retried && step == p.retryAtStep && p.framesInStep == p.retryAfterFrames) {
    p.retried = true;
    for (int slot = 2; slot <= 5; ++slot) p.targetsUpAtRetry += actors[slot].life > 0.0f ? 1 : 0;
    pad |= config.pauseKey;
    gMenuPumps = 0;
    SetNullInputScript(RetryMenuKeys);
  }
  input.padButtons = pad;
}

void AfterFrame(void* context, const SceneView& view) {
  auto& p = *static_cast<Player*>(context);
  const int step = StepOf(view);
  p.framesInStep = step == p.lastStep ? p.framesInStep + 1 : 0;
  p.lastStep = step;
  if (step > p.maxStep) p.maxStep = step;
  if (step >= 0 && step <= kLastStep && p.firstFrameOfStep[static_cast<std::size_t>(step)] < 0) {
    p.firstFrameOfStep[static_cast<std::size_t>(step)] = p.frames;
  }
  p.frames += 1;
  p.attempts = view.attempt + 1;
  p.lastSequencePos = view.state->sequencePos;
  if (p.frames % 16 == 0)
    p.hash ^= HashPlayState(*view.state, view.actors, view.sprites) + static_cast<std::uint64_t>(p.frames);
  if (p.frames >= kFrameLimit) CloseNullWindow();
}

void StageEnd(void* context, const SceneView& view) {
  auto& p = *static_cast<Player*>(context);
  p.hash ^= HashPlayState(*view.state, view.actors, view.sprites);
  // Confirm held, should a tally wait for it.
  SetNullInputScript(nullptr);
  NullBackendInput() = NullInput{};
  NullBackendInput().padButtons = 0x10;
}

class TutorialRun : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    ASSERT_TRUE(StartHeadlessKit());
    // Stand-in models of the boss and the targets, as with the game's data:
    // the hidden boss takes no shots, the shown targets draw the homing
    // shots and the lock.
    for (const char* path : {"Model/Ilvane/low/md.mv1", "Model/fairy/R.mv1"}) {
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      ASSERT_TRUE(WriteModelFile(path, CubeModel(2.0f, "", ColorF{1.0f, 1.0f, 1.0f, 1.0f})));
    }
  }
  void TearDown() override {
    SetSceneObserver(nullptr);
    SetNullInputScript(nullptr);
    ResetNullBackend();
    TempWorkingDirTest::TearDown();
  }

  // Plays the tutorial as the title's Tutorial entry launches it.
  int Play(Player& player) {
    auto state = std::make_unique<GameState>();
    ResetGameState(*state);
    gTutorialLevel = kTutorialLevelAll;
    ClearVirtualButtons();
    ReplayHeader header{};
    header.stageRecords[kTutorialStage].lives = 3;
    header.stageRecords[kTutorialStage].bombs = 3;
    auto buffer = std::make_unique<ReplayInputBuffer>();
    ConfigRecord config{};
    ConfigRecord live{};
    ReplayList list{};
    std::int32_t pools[kGroupCount];
    ResetBulletPoolSizes(pools);
    SetBulletPoolSizes(kTutorialStage, pools);
    state->playMode = kPlayGame;
    state->stageIndex = kTutorialStage;
    state->difficulty = 1;
    state->playerIndex = 0;
    state->stageSeed = 4321;
    state->startLives = 3;
    state->bombs = 3;
    const SceneObserver observer{&player, BeforeFrame, nullptr, AfterFrame, StageEnd};
    SetSceneObserver(&observer);
    ResetNullBackend();
    const std::uint64_t drawsBefore = RandomDrawCount();
    InGameScene(header, *buffer, config, live, *state, list, pools, 0, 0);
    player.draws = RandomDrawCount() - drawsBefore;
    SetSceneObserver(nullptr);
    SetNullInputScript(nullptr);
    outcome = state->gameOutcome;
    return outcome;
  }
  int outcome = -1;
};

// The fixed references of the plays below: the random draws and the state
// hash at the end, for the one seed of Play. A change that alters play fails
// here; when the change is meant, renew the rows with
//   python3 tools/renew_run_references.py <build dir>
// (see tests/stage/run_reference.h).
constexpr RunReference kReferences[] = {
    {"tutorial", 2788u, 0x1618252d8963f510ull},
    {"tutorial retry", 1694u, 0x5e7c87d10e4fa53cull},
};

// Every step is reached in order, the last one ends the stage, and a second
// play repeats the first exactly.
TEST_F(TutorialRun, PlaysFromTheFirstStepToTheEndTheSameWayTwice) {
  Player first;
  EXPECT_EQ(kOutcomeGameOver, Play(first));
  EXPECT_EQ(kLastStep, first.maxStep);
  EXPECT_LT(first.frames, kFrameLimit);
  for (int s = 1; s <= kLastStep; ++s) {
    EXPECT_GT(first.firstFrameOfStep[static_cast<std::size_t>(s)],
              first.firstFrameOfStep[static_cast<std::size_t>(s - 1)])
        << "step " << s;
  }
  // Ten items, one every 30 frames: the first at once at the earliest.
  EXPECT_GE(first.firstFrameOfStep[9] - first.firstFrameOfStep[8], 9 * 30);
  ExpectRunReference(kReferences, "tutorial", first.draws, first.hash, __FILE__);
  Player second;
  Play(second);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.firstFrameOfStep, second.firstFrameOfStep);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_EQ(0, first.lastSequencePos);  // the first entry held the fight throughout
}

// A retry in the middle of the four-target exercise, with some targets still
// up, starts the lesson over and it still reaches its end.
TEST_F(TutorialRun, ARetryDuringTheFourTargetsStillFinishes) {
  Player player;
  player.retryAtStep = 15;
  player.retryAfterFrames = 20;
  EXPECT_EQ(kOutcomeGameOver, Play(player));
  EXPECT_TRUE(player.retried);
  EXPECT_GT(player.targetsUpAtRetry, 0);
  EXPECT_EQ(2, player.attempts);
  EXPECT_EQ(kLastStep, player.lastStep);
  ExpectRunReference(kReferences, "tutorial retry", player.draws, player.hash, __FILE__);
}

// The lesson fight's life running out hands the fight to the next slot,
// which hands it straight back: the lesson goes on where it was.
TEST_F(TutorialRun, TheFightsLifeRunningOutKeepsTheLessonWhereItWas) {
  Player player;
  player.drainAtStep = 20;
  EXPECT_EQ(kOutcomeGameOver, Play(player));
  EXPECT_TRUE(player.drained);
  EXPECT_EQ(kLastStep, player.lastStep);
  EXPECT_EQ(1, player.lastSequencePos);  // the sequence's second entry was loaded
}

}  // namespace
