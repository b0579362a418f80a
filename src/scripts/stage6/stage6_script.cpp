// The routines of stage index 5: the two roads here; the midboss attacks in
// stage6_midboss.cpp, the boss's normal attacks in stage6_boss_normal.cpp and
// its cards in stage6_figure.cpp, stage6_pull_scatter.cpp and
// stage6_trail.cpp, the entry scenes in dialogue_scenes*.cpp.
#include <numbers>

#include "core/game_state.h"
#include "objects/enemy_spawn.h"
#include "objects/model_visibility.h"
#include "platform/kit_image.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/script_helpers.h"
#include "scripts/stage_routines.h"

namespace {

// Scripts the two road sections by section frame. Road1 scans two constant tables each frame,
// spawning a stream of kind-4 enemies and timed kind-3 pairs, then hands over to the midboss fight
// at frame 1174. Road2 withdraws the midboss, turns the decor and arena over frames 102 to 201,
// and enters the boss fight at frame 202. Each spawn fires on the one frame that equals its clock,
// so skipping a frame skips that spawn.
constexpr int kStreamFirst = 158;
// Stream clocks are s(k) = 158 + 15k for k = 0 to 25, so the last spawn comes at 533 + 6 = 539.
constexpr int kStreamStep = 15;
constexpr int kStreamCount = 26;
constexpr int kMidbossSwitchFrame = 1174;
constexpr int kBossSwitchFrame = 202;
constexpr int kDecorTurned = 5;
// The Actor index of the second character: shown when the midboss fight starts and hidden at frame
// -30 of Road2.
constexpr int kSecondCharacter = 199;

// One enemy of the kind-4 stream; the role is R(60) + 5 when positive,
// -5 - R(60) otherwise.
struct StreamEnemy {
  int delay;  // 0 or 6 after the member's clock
  Vector3 position;
  Vector3 direction;
  Vector3 axis;
  // Picks the sign of the role drawn in SpawnStreamEnemy.
  bool positiveRole;
  int16_t variant;
};

// In spawn order: the two of s(k), then the two of s(k) + 6.
constexpr StreamEnemy kStream[4] = {
    {0, {-150.0f, -40.0f, -60.0f}, {1.0f, 0.2f, -0.1f}, {0.2f, 1.0f, 1.0f}, true, 0},
    {0, {150.0f, -120.0f, -20.0f}, {-1.0f, -0.5f, -4.0f}, {1.0f, 4.0f, -2.0f}, false, 3},
    {6, {-150.0f, -120.0f, -20.0f}, {1.0f, -0.5f, -4.0f}, {1.0f, -4.0f, 2.0f}, false, 1},
    {6, {150.0f, -40.0f, -60.0f}, {-1.0f, 0.2f, -0.1f}, {0.2f, -1.0f, -1.0f}, true, 2},
};

// The kind-3 pairs: at each clock the first, then the second.
struct WavePair {
  int clock;
  Vector3 position[2];
  Vector3 direction[2];
};

// Each clock is distinct, so no frame spawns more than one pair.
constexpr WavePair kWaves[] = {
    {690, {{150.0f, 0.0f, -140.0f}, {-150.0f, 0.0f, -140.0f}}, {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}},
    {746, {{50.0f, 0.0f, -175.0f}, {-50.0f, 0.0f, -175.0f}}, {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}}},
    {806, {{150.0f, 0.0f, -80.0f}, {-150.0f, 0.0f, -80.0f}}, {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}},
    {948, {{150.0f, 100.0f, -100.0f}, {-150.0f, -100.0f, -100.0f}}, {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}},
    {958, {{150.0f, -100.0f, -80.0f}, {-150.0f, 100.0f, -80.0f}}, {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}},
    {968, {{100.0f, 150.0f, -100.0f}, {-100.0f, -150.0f, -100.0f}}, {{0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}},
    {978, {{-100.0f, 150.0f, -120.0f}, {100.0f, -150.0f, -120.0f}}, {{0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}},
    {988, {{150.0f, 0.0f, -140.0f}, {-150.0f, 0.0f, -140.0f}}, {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}},
};

void SpawnStreamEnemy(Actor* actors, const StreamEnemy& e, int k) {
  const Vector3 dir = Normalize3(e.direction);
  const Vector3 axis = Normalize3(e.axis);
  // A fresh draw per enemy; for example, a draw of 10 gives role 15 when positive and -15
  // otherwise.
  const int draw = RandomUpTo(60);
  const int role = e.positiveRole ? draw + 5 : -5 - draw;
  SpawnEnemyWithParams(actors, {.position = e.position,
                                .kind = 4,
                                .life = 6.0f,
                                .behaviour = 26,
                                .role = static_cast<int16_t>(role),
                                .variant = e.variant,
                                .dropKind = static_cast<int16_t>(k % 2 + 1),
                                .params = {dir.x, dir.y, dir.z, axis.x, axis.y, axis.z}});
}

void RunStream(Actor* actors, int t) {
  // Each frame tests all 26 clocks against both delays. Since the step of 15 never equals the
  // delay of 6, a frame matches at most one clock and delay, so at most two enemies spawn per
  // frame.
  for (int k = 0; k < kStreamCount; ++k) {
    const int s = kStreamFirst + kStreamStep * k;
    for (const StreamEnemy& e : kStream) {
      if (t == s + e.delay) SpawnStreamEnemy(actors, e, k);
    }
  }
}

void RunWaves(Actor* actors, int t) {
  for (const WavePair& w : kWaves) {
    if (t != w.clock) continue;
    for (int i = 0; i < 2; ++i) {
      SpawnEnemy(actors, {.position = w.position[i],
                          .p012 = w.direction[i],
                          .kind = 3,
                          .life = 80.0f,
                          .behaviour = 25,
                          .role = 0,
                          .variant = 4,
                          .dropKind = 6});
    }
  }
}

// Called at the switch frame; sectionFrame goes back to 0 last, after the boss, the second
// character and the dialogue timer are set up.
void StartMidbossFight(GameState& state, Actor* actors) {
  Actor& boss = actors[1];
  EnterMidbossSection(state, boss, Vector3{-150.0f, 150.0f, -175.0f}, 0);
  boss.lockTarget = 0;
  actors[kSecondCharacter].lockTarget = 0;
  boss.moveTarget = BossMoveTarget(0);
  ShowActorModel(actors[kSecondCharacter], 1);
  ShowActorModel(boss, 1);
  state.attackCheckHold = 1;
  state.midbossDialogue.timer = 0;
  state.sectionFrame = 0;
}

// The approach to the boss: decor 5 swings up about X while the arena tilts
// back, and decor 0 to 2 fade out over the first 50 frames.
void TurnDecor(GameState& state, int t) {
  if (t == 102) {
    ShowDecorModel(state, 4, 1);
    ShowDecorModel(state, kDecorTurned, 1);
  }
  if (t < 102 || t > 201) return;
  const int u = t - 102;
  // The angle rises by pi/200 per frame: u = 0 gives 0 and u = 99 gives 99pi/200, just short of
  // pi/2. StartBossFight then sets the exact end poses of -pi/16 and 0.
  const float a = static_cast<float>(u) * kPi / 100.0f * 0.5f;
  RotateModelEuler(state.stageModels[kDecorTurned], Vector3{a - kPi / 2.0f, 0.0f, 0.0f});
  RotateModelEuler(state.arenaModel, Vector3{kPi / 2.0f - a - kPi / 16.0f, kPi, 0.0f});
  // For example, u = 25 (t = 127) gives opacity 0.5. At u = 50 (t = 152) the three models are
  // hidden instead of faded further.
  if (2 * u < 100) {
    for (int i = 0; i <= 2; ++i) SetDecorOpacity(state, i, 1.0f - static_cast<float>(2 * u) / 100.0f);
  } else if (2 * u == 100) {
    for (int i = 0; i <= 2; ++i) ShowDecorModel(state, i, 0);
  }
}

void StartBossFight(GameState& state, Actor* actors) {
  state.spellBackground[0] = 180;
  state.spellBackground[1] = 56;
  state.spellBackground[2] = 0;
  RotateModelEuler(state.arenaModel, Vector3{-kPi / 16.0f, kPi, 0.0f});
  RotateModelEuler(state.stageModels[kDecorTurned], Vector3{0.0f, 0.0f, 0.0f});
  // Hides decor 0 to 2 again, so they are hidden even if the fade frames were not run.
  for (int i = 0; i <= 2; ++i) ShowDecorModel(state, i, 0);
  Actor& boss = actors[1];
  EnterBossSection(state, boss);
  // The midboss's portrait image is released before the boss's is loaded into the same field.
  ReleaseImage(boss.portraitImage);
  boss.portraitImage = LoadImageFile("image/morvyn.png");
}

}  // namespace

void Stage6Road1(GameState& state, Actor* actors, EffectSprite*, SoundSet, StageWork&) {
  const int t = state.sectionFrame;
  RunStream(actors, t);
  RunWaves(actors, t);
  // StartMidbossFight resets sectionFrame, but t here keeps 1174 for the rest of this call.
  if (t == kMidbossSwitchFrame) StartMidbossFight(state, actors);
}

void Stage6Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet, StageWork&) {
  Actor& boss = actors[1];
  const int t = state.sectionFrame;
  // Runs on every frame, negative ones included, with sprite index 4 and the frame.
  WithdrawMidboss(boss, sprites, 4, t);
  if (t == -30) ShowActorModel(actors[kSecondCharacter], 0);
  TurnDecor(state, t);
  if (t == kBossSwitchFrame) StartBossFight(state, actors);
}
