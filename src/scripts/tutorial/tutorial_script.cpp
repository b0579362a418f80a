// The tutorial's routines: the road that turns the stage into its one fight
// at once, and the lesson script that runs as that fight's only attack.
//
// The lesson is a numbered step (StageWork[4].x) with a page state
// (StageWork[3].z) shared with the tutorial panel of the frame renderer: the
// script runs each step's set-up once (while the page state is 0, then sets
// it to 1), its every-call actions, and tests its goal; a met goal asks the
// panel to advance (dialogueAutoAdvance := 1), which it does in the same
// frame. Steps without a goal wait for the player to press and release Skip;
// steps that hold dialogueAutoAdvance at -1 ignore Skip until their goal.
// The exercises themselves are in tutorial_exercises.cpp.
#include <array>

#include "core/control_actions.h"
#include "core/game_state.h"
#include "objects/enemy_spawn.h"
#include "objects/lock_on.h"
#include "objects/model_visibility.h"
#include "platform/kit_math.h"
#include "scripts/stage_routines.h"
#include "scripts/tutorial/tutorial_exercises.h"

namespace {

using tutorial::Lesson;

constexpr int kLastStep = 39;

// The shooting targets: kind 3 enemies with no drop and variant 0.
void SpawnTarget(Actor* actors, Vector3 position, Vector3 p012, float life, int16_t behaviour, int16_t role) {
  SpawnEnemy(actors, {.position = position,
                      .p012 = p012,
                      .kind = 3,
                      .life = life,
                      .behaviour = behaviour,
                      .role = role,
                      .variant = 0,
                      .dropKind = 0});
}

constexpr int16_t kTargetBehaviour = 31;  // role 0 stands still, roles 1-4 trace a square
constexpr int16_t kDefaultPhysics = 0;    // steered toward its move target
constexpr Vector3 kNoParams{0.0f, 0.0f, 0.0f};

bool Down(const Actor& a) { return a.life <= 0.0f; }

// --- Every-call actions ---------------------------------------------------

void OpenLesson(Lesson& l) {
  l.state.dialogueAutoAdvance = 0;
  gTutorialLevel = 0;
  gTargetHiddenActors = 0;
  if (l.pageState < -2.0f) l.pageState = 0.0f;
}

void HoldForGoal(Lesson& l) { l.state.dialogueAutoAdvance = -1; }
void AdvanceOnSkip(Lesson& l) { l.state.dialogueAutoAdvance = 0; }
void LevelNone(Lesson&) { gTutorialLevel = 0; }
void LevelShot(Lesson&) { gTutorialLevel = 2; }
void LevelTurning(Lesson&) { gTutorialLevel = 3; }
void LevelBomb(Lesson&) { gTutorialLevel = 5; }

void CollectItems(Lesson& l) {
  gTutorialLevel = 1;
  l.state.dialogueAutoAdvance = -1;
  if (l.t % 30 == 0) tutorial::SpawnPointItem(l);
}

void KeepFreshTarget(Lesson& l) { l.actors[2].life = 180.0f; }

void LockOnExercise(Lesson& l) {
  gTutorialLevel = 4;
  tutorial::LockOnVolleysAndRestore(l);
}

void EndTutorial(Lesson& l) { l.state.gameOutcome = kOutcomeGameOver; }  // 4: the tutorial is left

// --- Set-ups (once per step) -----------------------------------------------

void ShowPlayer(Lesson& l) {
  ShowActorModel(l.actors[0], 1);
  l.lessonClock = static_cast<float>(l.t);
}

void StartLessonClock(Lesson& l) { l.lessonClock = static_cast<float>(l.t); }

void SpawnFirstTarget(Lesson& l) {
  SpawnTarget(l.actors, BossMoveTarget(0), kNoParams, 100.0f, kTargetBehaviour, 0);
  l.actors[2].life = 100.0f;
}

void SpawnFourTargets(Lesson& l) {
  l.state.dialogueAutoAdvance = -1;
  SpawnTarget(l.actors, {50.0f, 0.0f, -150.0f}, kNoParams, 30.0f, kTargetBehaviour, 1);
  SpawnTarget(l.actors, {-50.0f, 0.0f, -150.0f}, kNoParams, 30.0f, kTargetBehaviour, 2);
  SpawnTarget(l.actors, {0.0f, 50.0f, -150.0f}, kNoParams, 30.0f, kTargetBehaviour, 3);
  SpawnTarget(l.actors, {0.0f, -50.0f, -150.0f}, kNoParams, 30.0f, kTargetBehaviour, 4);
}

void SpawnFreshTarget(Lesson& l) {
  SpawnTarget(l.actors, {0.0f, 0.0f, -150.0f}, kNoParams, 180.0f, kTargetBehaviour, 0);
}

void SpawnLockOnTargets(Lesson& l) {
  l.state.dialogueAutoAdvance = -1;
  SpawnTarget(l.actors, {-50.0f, 0.0f, -150.0f}, kNoParams, 100.0f, kDefaultPhysics, 0);
  SpawnTarget(l.actors, {50.0f, 0.0f, -150.0f}, kNoParams, 100.0f, kDefaultPhysics, 0);
  l.actors[2].moveTarget = BossMoveTarget(1);
  l.actors[3].moveTarget = BossMoveTarget(1);
}

void SpawnFarTarget(Lesson& l) {
  SpawnTarget(l.actors, {100.0f, -75.0f, -175.0f}, {-1.0f, -1.0f, 0.0f}, 500.0f, kTargetBehaviour, 6);
}

void Nothing(Lesson&) {}

// --- Goals -----------------------------------------------------------------

bool BackAtStart(const Lesson& l) { return tutorial::WithinReturnDistance(l.actors[0]); }
bool TenItems(const Lesson& l) { return l.state.pointItems >= 10; }
bool FirstTargetDown(const Lesson& l) { return Down(l.actors[2]); }
bool FourTargetsDown(const Lesson& l) {
  return Down(l.actors[2]) && Down(l.actors[3]) && Down(l.actors[4]) && Down(l.actors[5]);
}
bool TwoTargetsDown(const Lesson& l) { return Down(l.actors[2]) && Down(l.actors[3]); }

// --- The step table --------------------------------------------------------

using Action = void (*)(Lesson&);
using Goal = bool (*)(const Lesson&);

// One step: its set-up (run once, while the page state is 0), its
// every-call action (run after the set-up) and its goal (tested last).
// Null entries do nothing; a step without a goal waits for Skip.
struct Step {
  Action setUp;
  Action everyCall;
  Goal goal;
};

constexpr std::array<Step, kLastStep + 1> MakeSteps() {
  std::array<Step, kLastStep + 1> s{};
  s[0] = {nullptr, OpenLesson, nullptr};
  s[2] = {ShowPlayer, nullptr, nullptr};
  s[4] = s[5] = {StartLessonClock, nullptr, nullptr};
  s[7] = s[10] = s[24] = s[29] = {nullptr, tutorial::ReturnWalk, BackAtStart};
  s[8] = {nullptr, CollectItems, TenItems};
  s[12] = s[34] = {Nothing, nullptr, nullptr};
  s[13] = {SpawnFirstTarget, nullptr, nullptr};
  s[14] = s[27] = {nullptr, HoldForGoal, FirstTargetDown};
  s[15] = {SpawnFourTargets, LevelShot, FourTargetsDown};
  s[23] = {nullptr, LevelTurning, nullptr};
  s[26] = {SpawnFreshTarget, KeepFreshTarget, nullptr};
  s[28] = {SpawnLockOnTargets, LockOnExercise, TwoTargetsDown};
  s[30] = {nullptr, LevelNone, nullptr};
  s[31] = {SpawnFarTarget, HoldForGoal, FirstTargetDown};
  s[32] = {nullptr, AdvanceOnSkip, nullptr};
  s[37] = {nullptr, LevelBomb, nullptr};
  s[39] = {nullptr, EndTutorial, nullptr};
  return s;
}

constexpr std::array<Step, kLastStep + 1> kSteps = MakeSteps();

}  // namespace

// Starts the boss fight in slot 0 on its first call. The stage controller
// then finds no time left and loads the sequence's first entry (slot 1) in
// the next frame, so slot 0 never runs.
void TutorialRoad(GameState& state, Actor* actors, EffectSprite*, SoundSet, StageWork&) {
  state.section = kSectionBoss;
  actors[1].role = 0;
  actors[1].life = static_cast<float>(state.bossAttackLife[1]);
  state.sectionFrame = 0;
}

// The lesson: runs on every call, before the clock reaches 0 too.
void TutorialBossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  Vector3* clock = StageWorkRecord(work, 3);
  const Vector3* stepRecord = StageWorkRecord(work, 4);
  if (clock == nullptr || stepRecord == nullptr) return;
  const int step = TruncToInt(stepRecord->x);
  const int page = TruncToInt(clock->z);
  if (step < 0 || step > kLastStep) return;
  const Step& row = kSteps[static_cast<std::size_t>(step)];
  Lesson lesson{state, actors, sounds, state.sectionFrame, clock->z, clock->x};
  if (row.setUp != nullptr && page == 0) {
    row.setUp(lesson);
    lesson.pageState = 1.0f;
  }
  if (row.everyCall != nullptr) row.everyCall(lesson);
  if (row.goal != nullptr && row.goal(lesson)) state.dialogueAutoAdvance = 1;
}
