// The roads of stage index 6: the pair, line and single waves of the first
// half and the switch to the midboss; the withdrawal of the midboss, the
// waves and flashers of the second half, the skip key and the switch to the
// boss. Every event is a test of the clock against one value or a short
// series; nothing is kept between frames.
#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/enemy_spawn.h"
#include "objects/model_visibility.h"
#include "platform/kit_image.h"
#include "platform/kit_input.h"
#include "platform/kit_keys.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "scripts/extra/extra_common.h"
#include "scripts/script_helpers.h"
#include "scripts/stage_routines.h"
#include "scripts/wave_series.h"

namespace {

constexpr int kMidbossSwitchFrame = 2219;
constexpr int kBossSwitchFrame = 1870;
constexpr float kWallZ = -175.0f;
constexpr const char* kBossPortrait = "image/ilvane.png";

// Drop kinds (or variants) of the paired waves: 2 for even members, 1 for odd
// ones; the ninth and last member carries 3 and 1.
int16_t PairW(int k) { return static_cast<int16_t>(k % 2 == 0 && k != 8 ? 2 : 1); }
int16_t PairV(int k) { return k == 8 ? int16_t{3} : PairW(k); }

// A pair series: two kind-4 enemies of behaviour 27, the second 10 to the
// right of the first; the first's x moves by 10 per member when `marching`.
// `pairedVariant`: the variants are v(k), w(k) and the drops `fixed`;
// otherwise the variants are `fixed` and the drops v(k), w(k).
struct PairSeries {
  int starts[2];  // 0: unused (clock 0 never starts a series)
  int steps[2];   // the spacing of each start's run
  int lastK[2];   // the last member of each start's run
  float x;        // the first enemy's x for k = 0
  float y;
  bool marching;
  Vector3 params;
  int16_t role;
  bool pairedVariant;
  int16_t fixed;
};

// Road 1, table A (role 0, every run k = 0 .. 8).
const PairSeries kRoad1Pairs[] = {
    {{163, 0}, {10, 10}, {8, 8}, 100, -75, false, {-1, -1, 0}, 0, true, 0},
    {{355, 0}, {10, 10}, {8, 8}, 100, 75, false, {1, -1, 0}, 0, false, 0},
    {{259, 0}, {10, 10}, {8, 8}, -100, 75, true, {1, 1, 0}, 0, false, 1},
    {{259, 451}, {10, 10}, {8, 8}, -100, -75, true, {-1, 1, 0}, 0, false, 1},
};

// Road 2, table F (role 1, variants fixed, drops v(k), w(k)); the second
// row's late run (spacing 4) ends after its fifth member, the fourth row's
// late run has spacing 4 as well.
const PairSeries kRoad2Pairs[] = {
    {{381, 1495}, {8, 8}, {8, 8}, 100, -75, false, {-1, -1, 0}, 1, false, 0},
    {{495, 1629}, {8, 4}, {8, 4}, 100, 75, false, {1, -1, 0}, 1, false, 1},
    {{439, 1553}, {8, 8}, {8, 8}, -100, 75, true, {1, 1, 0}, 1, false, 2},
    {{535, 1649}, {8, 4}, {8, 8}, -100, -75, true, {-1, 1, 0}, 1, false, 3},
};

void SpawnPair(Actor* actors, const PairSeries& s, int k) {
  const float x = s.marching ? s.x + 10.0f * static_cast<float>(k) : s.x;
  const int16_t first = PairV(k);
  const int16_t second = PairW(k);
  for (int i = 0; i < 2; ++i) {
    const int16_t paired = i == 0 ? first : second;
    SpawnEnemy(actors, {.position = {x + 10.0f * static_cast<float>(i), s.y, kWallZ},
                        .p012 = s.params,
                        .kind = 4,
                        .life = 5.0f,
                        .behaviour = 27,
                        .role = s.role,
                        .variant = s.pairedVariant ? paired : s.fixed,
                        .dropKind = s.pairedVariant ? s.fixed : paired});
  }
}

void RunPairs(Actor* actors, const PairSeries& s, int t) {
  for (int run = 0; run < 2; ++run) {
    if (s.starts[run] == 0) continue;
    const int k = SeriesMember(t, s.starts[run], s.steps[run], s.lastK[run]);
    if (k >= 0) SpawnPair(actors, s, k);
  }
}

// Road 1, table B: one kind-5 enemy per member along a diagonal of the far
// wall, k = 0 .. 11.
struct LineSeries {
  int start;
  Vector3 base;  // k = 0
  Vector3 step;  // per member
  Vector3 params;
};

const LineSeries kRoad1Lines[] = {
    {603, {-150, 150, kWallZ}, {25, -25, 0}, {1, -1, 0}},
    {733, {-150, -150, kWallZ}, {25, 25, 0}, {1, 1, 0}},
    {887, {150, 150, kWallZ}, {-25, -25, 0}, {-1, -1, 0}},
    {1017, {150, -150, kWallZ}, {-25, 25, 0}, {-1, 1, 0}},
};

// Road 1, table C: the kind-6 singles of behaviour 29.
struct Single {
  int t;
  float x;
  float life;
  int16_t role;
  int16_t variant;
};

const Single kRoad1Singles[] = {
    {1228, 0, 200, 0, 3},  {1285, -80, 200, 0, 3}, {1285, 80, 200, 0, 3}, {1343, 0, 400, 1, 3},
    {1401, 80, 400, 2, 3}, {1458, -80, 400, 1, 3}, {1516, 0, 400, 2, 3},  {1738, 0, 900, 3, 4},
};

// Road 2, table D: kind-5 enemies of behaviour 28 that leave in a random
// direction drawn just before each spawn.
struct Road2Single {
  int t;
  Vector3 position;
  Vector3 p012;
  int16_t role;
  int16_t variant;
  int16_t dropKind;
};

const Road2Single kRoad2Singles[] = {
    {87, {80, 80, kWallZ}, {0, 0, 1}, 1, 1, 3},   {101, {-80, -80, kWallZ}, {0, 0, 1}, 1, 1, 3},
    {117, {0, 0, kWallZ}, {0, 0, 1}, 1, 1, 3},    {95, {150, 0, -130}, {-1, 0, 0}, 2, 2, 4},
    {101, {-150, 0, -130}, {1, 0, 0}, 2, 2, 4},   {169, {-40, 40, kWallZ}, {0, 0, 1}, 1, 1, 3},
    {173, {40, -40, kWallZ}, {0, 0, 1}, 1, 1, 3}, {215, {-150, -30, -130}, {1, 0, 0}, 2, 2, 3},
    {219, {150, 30, -130}, {-1, 0, 0}, 2, 2, 3},  {223, {-150, 30, -130}, {1, 0, 0}, 2, 2, 3},
    {227, {150, -30, -130}, {-1, 0, 0}, 2, 2, 3}, {231, {-60, 0, -190}, {0, 0, 1}, 1, 2, 3},
    {231, {60, 0, -190}, {0, 0, 1}, 1, 2, 3},
};

void SpawnRoad2Enemy(Actor* actors, Vector3 position, Vector3 p012, Vector3 exit, int16_t role, int16_t variant,
                     int16_t dropKind) {
  SpawnEnemyWithParams(actors, {.position = position,
                                .kind = 5,
                                .life = 60.0f,
                                .behaviour = 28,
                                .role = role,
                                .variant = variant,
                                .dropKind = dropKind,
                                .params = {p012.x, p012.y, p012.z, exit.x, exit.y, exit.z}});
}

// Road 2, table E: two line series of eight, k = 0 .. 7.
void RunRoad2Lines(Actor* actors, int t) {
  const Vector3 in{0.0f, 0.0f, 1.0f};
  if (const int k = SeriesMember(t, 271, 2, 7); k >= 0) {
    const float s = k % 2 == 0 ? 1.0f : -1.0f;
    const float q = static_cast<float>(k / 2);
    SpawnRoad2Enemy(actors, {s * (30.0f * q + 15.0f), 0.0f, kWallZ}, in, {0.7f * s, 0.0f, 0.7f}, 1, 3, 3);
  }
  if (const int k = SeriesMember(t, 299, 2, 7); k >= 0) {
    const float s = k % 2 == 0 ? 1.0f : -1.0f;
    const float q = static_cast<float>(k / 2);
    SpawnRoad2Enemy(actors, {150.0f * s, 20.0f - 20.0f * q, kWallZ}, in, {-0.7f * s, 0.0f, 0.7f}, 2, 3, 3);
  }
}

// Road 2, table G: five runs of flashers; member j of a run has role 5 + j
// and appears at a random point about the home point.
struct FlasherRun {
  int start;
  int step;
};

const FlasherRun kFlasherRuns[] = {{771, 30}, {915, 24}, {1047, 20}, {1157, 15}, {1310, 5}};

void RunFlashers(Actor* actors, int t) {
  for (int j = 0; j <= 4; ++j) {
    for (const FlasherRun& run : kFlasherRuns) {
      if (t != run.start + run.step * j) continue;
      const Vector3 position = BossMoveTarget(1);
      SpawnEnemy(actors, {.position = position,
                          .p012 = {0.0f, 0.0f, 0.0f},
                          .kind = 8,
                          .life = 150.0f,
                          .behaviour = 30,
                          .role = static_cast<int16_t>(5 + j),
                          .variant = 5,
                          .dropKind = 0});
    }
  }
}

void StartBossFight(GameState& state, Actor* actors) {
  Actor& boss = actors[1];
  EnterBossSection(state, boss);
  boss.groupRadius[5] = 10.0f;
  boss.groupRadius[18] = 10.0f;
  boss.lockTarget = 0;
  ReleaseImage(boss.portraitImage);
  boss.portraitImage = LoadImageFile(kBossPortrait);
}

}  // namespace

void ExtraRoad1(GameState& state, Actor* actors, EffectSprite*, SoundSet, StageWork&) {
  const int t = state.sectionFrame;
  for (const PairSeries& s : kRoad1Pairs) RunPairs(actors, s, t);
  for (const LineSeries& line : kRoad1Lines) {
    const int k = SeriesMember(t, line.start, 10, 11);
    if (k < 0) continue;
    SpawnEnemy(actors, {.position = line.base + line.step * static_cast<float>(k),
                        .p012 = line.params,
                        .kind = 5,
                        .life = 15.0f,
                        .behaviour = 28,
                        .role = 0,
                        .variant = 2,
                        .dropKind = static_cast<int16_t>(k % 4 < 2 ? 1 : 3)});
  }
  for (const Single& s : kRoad1Singles) {
    if (s.t != t) continue;
    SpawnEnemy(actors, {.position = {s.x, 0.0f, kWallZ},
                        .p012 = {-1.0f, 1.0f, 0.0f},
                        .kind = 6,
                        .life = s.life,
                        .behaviour = 29,
                        .role = s.role,
                        .variant = s.variant,
                        .dropKind = 6});
  }
  if (t == kMidbossSwitchFrame) StartTalkingMidbossFight(state, actors);
}

void ExtraRoad2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  Actor& boss = actors[1];
  const int t = state.sectionFrame;
  if (t == -59) boss.moveTarget = boss.position + Vector3{0.0f, 0.0f, -175.0f};
  if (t == -30) {
    boss.position = Vector3{0.0f, 0.0f, 0.0f};
    boss.moveTarget = Vector3{0.0f, 0.0f, 0.0f};
    ShowActorModel(actors[199], 0);
    ShowActorModel(boss, 0);
    for (int i = 0; i <= 4; ++i) sprites[i].size = -1;
  }
  for (const Road2Single& s : kRoad2Singles) {
    if (s.t != t) continue;
    const Vector3 exit = RandomDirection(1.0f);
    SpawnRoad2Enemy(actors, s.position, s.p012, exit, s.role, s.variant, s.dropKind);
  }
  RunRoad2Lines(actors, t);
  for (const PairSeries& s : kRoad2Pairs) RunPairs(actors, s, t);
  RunFlashers(actors, t);
  // The skip key: read live every frame, not part of the recorded input.
  if (IsKeyDown(kKeyP) != 0) {
    PlaySe(sounds, kSoundExtend);
    state.sectionFrame = kBossSwitchFrame - 1;
  }
  if (state.sectionFrame == kBossSwitchFrame) StartBossFight(state, actors);
}
