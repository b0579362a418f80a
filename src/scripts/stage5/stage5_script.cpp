// The roads of stage index 4: the fixed waves and side-wall streams of the
// first half, the random crossings and fixed waves of the second half, and the
// two switches into the fights. The attacks are in stage5_midboss.cpp,
// stage5_boss.cpp and stage5_cards*.cpp, the entry and after-defeat scenes in
// dialogue_scenes*.cpp.
#include "core/game_state.h"
#include "objects/enemy_spawn.h"
#include "objects/model_visibility.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/script_helpers.h"
#include "scripts/stage_routines.h"

namespace {

constexpr int kMidbossSwitchFrame = 1562;
constexpr int kBossSwitchFrame = 762;
constexpr float kWaveZ = -175.0f;

// A pair (or single) of kind-4 enemies of behaviour 23 at fixed frames.
struct FixedWave {
  int t[3];  // frames; 0 ends the list
  float x;   // the first at (x, y), the second (when mirrored) at (-x, -y)
  float y;
  bool mirrored;
  float p0;
  float life;
  int16_t role;
  int16_t variant;
  int16_t dropKind;
};

const FixedWave kRoad1Waves[] = {
    {{162}, 40, 0, true, 11, 160, 0, 1, 3},       {{622}, 70, 0, true, 11, 160, 0, 1, 3},
    {{358, 804}, 120, 0, true, 11, 160, 1, 2, 4}, {{1080}, 120, 0, true, 11, 160, 2, 3, 5},
    {{1122}, 80, 0, true, 12, 160, 2, 3, 5},      {{1166}, 40, 0, true, 13, 160, 2, 3, 5},
    {{1222}, 0, -65, false, 11, 220, 3, 4, 3},    {{1276}, 100, 65, false, 11, 220, 3, 4, 3},
    {{1330}, -100, -65, false, 11, 220, 3, 4, 3}, {{1378}, 0, 65, false, 11, 220, 3, 4, 3},
};

void SpawnWaveEnemy(Actor* actors, const FixedWave& w, Vector3 position) {
  SpawnEnemy(actors, {.position = position,
                      .p012 = {w.p0, 0.0f, 0.0f},
                      .kind = 4,
                      .life = w.life,
                      .behaviour = 23,
                      .role = w.role,
                      .variant = w.variant,
                      .dropKind = w.dropKind});
}

bool AtFrame(const int (&frames)[3], int t) {
  for (int f : frames) {
    if (f != 0 && f == t) return true;
  }
  return false;
}

// A stream of eight kind-3 enemies, one every 10 frames from each start:
// member k at base + k x step, flying along `direction`.
struct Stream {
  int starts[2];  // 0: unused
  Vector3 base;
  Vector3 step;
  Vector3 direction;
  int16_t variant;
};

const Stream kRoad1Streams[] = {
    {{278, 648}, {150, 60, -120}, {0, -15, 10}, {-1, 0, 0}, 6},
    {{442, 884}, {-150, -60, -120}, {0, 15, 10}, {1, 0, 0}, 7},
    {{720, 0}, {-60, -150, -150}, {15, 15, 10}, {0, 1, 0}, 8},
    {{812, 0}, {60, 150, -150}, {-15, 15, 10}, {0, -1, 0}, 9},
};

void RunStream(Actor* actors, const Stream& s, int t) {
  for (int start : s.starts) {
    if (start == 0 || t < start || (t - start) % 10 != 0 || (t - start) / 10 > 7) continue;
    const float k = static_cast<float>((t - start) / 10);
    SpawnEnemy(actors, {.position = s.base + s.step * k,
                        .p012 = s.direction,
                        .kind = 3,
                        .life = 12.0f,
                        .behaviour = 22,
                        .role = 0,
                        .variant = s.variant,
                        .dropKind = 1});
  }
}

void StartMidbossFight(GameState& state, Actor* actors, StageWork& work) {
  Actor& boss = actors[1];
  EnterMidbossSection(state, boss, Vector3{-150.0f, 150.0f, -175.0f}, 0);
  state.attackCheckHold = 1;
  state.midbossDialogue.timer = 0;
  boss.moveTarget = BossMoveTarget(0);
  ShowActorModel(boss, 1);
  if (Vector3* flag = StageWorkRecord(work, 0)) flag->x = 0.0f;
  state.sectionFrame = 0;
}

// One crossing of the second road's random phase, by the cycle frame: the
// wall it starts from and where it flies.
struct Crossing {
  int c;
  bool alongY;  // the drawn coordinate is y (side walls) or x (floor, ceiling)
  float wall;   // the fixed coordinate
  Vector3 direction;
  int16_t behaviour;
  int16_t roleBase;
  int16_t variant;
};

const Crossing kCrossings[] = {
    {0, true, -150, {1, 0, 0}, 22, 0, 1},
    {8, true, 150, {-1, 0, 0}, 23, 4, 2},
    {15, false, -150, {0, 1, 0}, 22, 0, 3},
    {23, false, 150, {0, -1, 0}, 23, 4, 4},
};

void RunCrossings(Actor* actors, int t) {
  if (t < 0 || t > 239) return;
  const int c = t % 30;
  for (const Crossing& x : kCrossings) {
    if (x.c != c) continue;
    const float along = static_cast<float>(RandomUpTo(260) - 130);
    const float z = static_cast<float>(RandomUpTo(50) - 150);
    const int16_t role = static_cast<int16_t>(RandomUpTo(1) + x.roleBase);
    const Vector3 position = x.alongY ? Vector3{x.wall, along, z} : Vector3{along, x.wall, z};
    SpawnEnemy(actors, {.position = position,
                        .p012 = x.direction,
                        .kind = 4,
                        .life = 12.0f,
                        .behaviour = x.behaviour,
                        .role = role,
                        .variant = x.variant,
                        .dropKind = 0});
  }
}

// The fixed waves of the second road: pairs at 352, 396 and 440, then two
// diagonal lines of three, one enemy every 10 frames.
struct Road2Wave {
  int t;
  Vector3 position;
  int16_t variant;
  int16_t dropKind;
};

const Road2Wave kRoad2Waves[] = {
    {352, {130, 0, -120}, 5, 4},  {352, {-130, 0, -120}, 5, 4}, {396, {100, 0, -140}, 6, 4},
    {396, {-100, 0, -140}, 6, 4}, {440, {70, 0, -160}, 7, 4},   {440, {-70, 0, -160}, 7, 4},
    {534, {120, 0, -90}, 8, 6},   {544, {90, 0, -130}, 8, 6},   {554, {60, 0, -170}, 8, 6},
    {540, {-120, 0, -90}, 9, 6},  {550, {-90, 0, -130}, 9, 6},  {560, {-60, 0, -170}, 9, 6},
};

}  // namespace

void Stage5Road1(GameState& state, Actor* actors, EffectSprite*, SoundSet, StageWork& work) {
  const int t = state.sectionFrame;
  for (const FixedWave& w : kRoad1Waves) {
    if (!AtFrame(w.t, t)) continue;
    SpawnWaveEnemy(actors, w, Vector3{w.x, w.y, kWaveZ});
    if (w.mirrored) SpawnWaveEnemy(actors, w, Vector3{-w.x, -w.y, kWaveZ});
  }
  for (const Stream& s : kRoad1Streams) RunStream(actors, s, t);
  if (t == kMidbossSwitchFrame) StartMidbossFight(state, actors, work);
}

void Stage5Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet, StageWork&) {
  Actor& boss = actors[1];
  const int t = state.sectionFrame;
  WithdrawMidboss(boss, sprites, 4, t);
  RunCrossings(actors, t);
  for (const Road2Wave& w : kRoad2Waves) {
    if (w.t != t) continue;
    SpawnEnemy(actors, {.position = w.position,
                        .p012 = {11.0f, 0.0f, 0.0f},
                        .kind = 4,
                        .life = 120.0f,
                        .behaviour = 23,
                        .role = 6,
                        .variant = w.variant,
                        .dropKind = w.dropKind});
  }
  if (t != kBossSwitchFrame) return;
  EnterBossSection(state, boss);
}
