// The roads of stage index 2: the enemy waves of both road halves as tables of
// arithmetic series, and the two switches into the fights. The attacks are in
// stage3_midboss.cpp and stage3_boss*.cpp, the entry and after-defeat scenes
// in dialogue_scenes*.cpp.
#include <cmath>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/enemy_spawn.h"
#include "objects/model_visibility.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/script_helpers.h"
#include "scripts/stage3/stage3_common.h"
#include "scripts/stage_routines.h"
#include "scripts/wave_series.h"

namespace {

using stage3::PlaySe;

constexpr float kEnemyZ = -175.0f;
constexpr Vector3 kWorldZ{0.0f, 0.0f, 1.0f};
constexpr int kMidbossSwitchFrame = 1767;
constexpr int kBossSwitchFrame = 1018;

// A cone draw of half-angle `angle` about world z: two draws, angle then twist.
Vector3 ConeDraw(float angle) { return RandomDirectionInCone(kWorldZ, 0.0f, angle); }

// The kind-6 streams: one enemy per member, flying along `direction` turned
// about `axis` by its BehaviourRoutine.
struct Stream {
  Vector3 direction;
  Vector3 axis;
  Vector3 position;
  int16_t behaviour;
  int16_t variant;
  int16_t hardRole;  // the role on Hard
};

// The role of a kind-6 enemy: 10000 on Easy and Normal, the stream's own on
// Hard, RandomUpTo(60) on Lunatic (drawn just before that enemy's spawn).
int16_t StreamRole(const GameState& state, const Stream& stream) {
  if (state.difficulty <= 1) return 10000;
  if (state.difficulty == 2) return stream.hardRole;
  return static_cast<int16_t>(RandomUpTo(60));
}

void SpawnStreamEnemy(const GameState& state, Actor* actors, const Stream& stream) {
  const Vector3 d = Normalize3(stream.direction);
  const Vector3 a = Normalize3(stream.axis);
  const int16_t role = StreamRole(state, stream);
  SpawnEnemyWithParams(actors, {.position = stream.position,
                                .kind = 6,
                                .life = 6.0f,
                                .behaviour = stream.behaviour,
                                .role = role,
                                .variant = stream.variant,
                                .dropKind = 0,
                                .params = {d.x, d.y, d.z, a.x, a.y, a.z}});
}

// The formations of kinds 4 and 5: a quad of four (s, h), (s, -h), (-s, h),
// (-s, -h) (variant 4), then a cross of four (r, 0), (-r, 0), (0, r), (0, -r)
// (variant 5), each enemy after its own cone draw of half-angle pi/3. The
// sizes run linearly in the member k.
struct Linear {
  float base;
  float step;
  float At(int k) const { return base + step * static_cast<float>(k); }
};
struct Formation {
  bool quad;
  Linear s;
  Linear h;
  bool cross;
  Linear r;
  int kind;
  int16_t behaviour;
  int16_t dropBySeries[6];
};

void SpawnConeEnemy(Actor* actors, float x, float y, int kind, int16_t behaviour, int16_t variant, int16_t drop) {
  const Vector3 p = ConeDraw(kPi / 3.0f);
  SpawnEnemy(actors, {.position = {x, y, kEnemyZ},
                      .p012 = p,
                      .kind = kind,
                      .life = 36.0f,
                      .behaviour = behaviour,
                      .role = 0,
                      .variant = variant,
                      .dropKind = drop});
}

void SpawnFormation(Actor* actors, const Formation& f, int k, int series) {
  const int16_t drop = f.dropBySeries[series];
  if (f.quad) {
    const float s = f.s.At(k);
    const float h = f.h.At(k);
    const float quad[4][2] = {{s, h}, {s, -h}, {-s, h}, {-s, -h}};
    for (const auto& q : quad) SpawnConeEnemy(actors, q[0], q[1], f.kind, f.behaviour, 4, drop);
  }
  if (f.cross) {
    const float r = f.r.At(k);
    const float cross[4][2] = {{r, 0.0f}, {-r, 0.0f}, {0.0f, r}, {0.0f, -r}};
    for (const auto& c : cross) SpawnConeEnemy(actors, c[0], c[1], f.kind, f.behaviour, 5, drop);
  }
}

// First road, wave 7: a cone draw of half-angle pi/4, then x and y drawn in
// -100 .. 100.
void SpawnRandomEnemy(Actor* actors) {
  const Vector3 p = ConeDraw(kPi / 4.0f);
  const float x = static_cast<float>(RandomUpTo(200) - 100);
  const float y = static_cast<float>(RandomUpTo(200) - 100);
  SpawnEnemy(actors, {.position = {x, y, kEnemyZ},
                      .p012 = p,
                      .kind = 5,
                      .life = 24.0f,
                      .behaviour = 10,
                      .role = 0,
                      .variant = 6,
                      .dropKind = 1});
}

// First road, waves 8a to 8d: two kind-3 enemies side by side.
struct Pair {
  float x0;
  float x1;
  float y;
  Vector3 p;
  int16_t variant;
};

void SpawnPair(Actor* actors, const Pair& pair) {
  for (float x : {pair.x0, pair.x1}) {
    SpawnEnemy(actors, {.position = {x, pair.y, kEnemyZ},
                        .p012 = pair.p,
                        .kind = 3,
                        .life = 8.0f,
                        .behaviour = 8,
                        .role = 0,
                        .variant = pair.variant,
                        .dropKind = 0});
  }
}

// Second road, wave 6: ten enemies on a circle of radius 70, each flying
// along the circle; no draws.
void SpawnWheel(Actor* actors) {
  for (int j = 0; j < 10; ++j) {
    const float a = static_cast<float>(j) * kPi / 5.0f;
    SpawnEnemy(actors, {.position = {70.0f * std::cos(a), 70.0f * std::sin(a), kEnemyZ},
                        .p012 = {std::sin(a), -std::cos(a), 0.0f},
                        .kind = 5,
                        .life = 36.0f,
                        .behaviour = 15,
                        .role = 0,
                        .variant = 5,
                        .dropKind = 1});
  }
}

// Second road, wave 8: eight enemies on an arc of radius 120 - 36k from 45
// degrees in steps of 22.5 degrees, each after its cone draw.
void SpawnArc(Actor* actors, int k) {
  const float r = 120.0f - 36.0f * static_cast<float>(k);
  for (int j = 0; j < 8; ++j) {
    const float a = kPi / 4.0f + static_cast<float>(j) * kPi / 8.0f;
    SpawnConeEnemy(actors, r * std::cos(a), r * std::sin(a), 4, 13, 5, 0);
  }
}

enum class WaveKind { Stream, Formation, Random, Pair, Wheel, Arc };

struct Wave {
  Series series[6];
  int seriesCount;
  WaveKind kind;
  int index;  // into the table of its kind
};

constexpr Stream kStreams[] = {
    {{-1.0f, 0.2f, -0.1f}, {0.2f, -1.0f, -1.0f}, {150.0f, -40.0f, -60.0f}, 11, 1, 20},   // 0: S1
    {{1.0f, 0.2f, -0.1f}, {0.2f, 1.0f, 1.0f}, {-150.0f, -40.0f, -60.0f}, 11, 0, 20},     // 1: S2
    {{-1.0f, -0.5f, -4.0f}, {1.0f, 4.0f, -2.0f}, {150.0f, -120.0f, -20.0f}, 12, 3, 10},  // 2: S3, T1
    {{1.0f, -0.5f, -4.0f}, {1.0f, -4.0f, 2.0f}, {-150.0f, -120.0f, -20.0f}, 12, 2, 10},  // 3: S4, T2
};

constexpr Formation kFormations[] = {
    // 0: first road, wave 5
    {true, {100, -20}, {100, -20}, false, {0, 0}, 4, 9, {1, 1}},
    // 1: first road, wave 6
    {false, {0, 0}, {0, 0}, true, {30, 20}, 4, 9, {1, 1}},
    // 2: second road, wave 3
    {true, {90, -20}, {100, -20}, true, {75, -20}, 4, 13, {0, 1}},
    // 3: second road, wave 4
    {true, {100, -30}, {100, -20}, true, {80, -30}, 4, 13, {0}},
    // 4: second road, wave 5
    {true, {100, -30}, {100, -20}, true, {80, -30}, 5, 14, {0, 1, 1}},
    // 5: second road, wave 7
    {true, {120, -36}, {100, -20}, true, {110, -36}, 4, 13, {1}},
};

constexpr Pair kPairs[] = {
    {95.0f, 105.0f, -75.0f, {-1.0f, -1.0f, 0.0f}, 7},   // 8a
    {95.0f, 105.0f, 75.0f, {1.0f, -1.0f, 0.0f}, 7},     // 8b
    {-105.0f, -95.0f, 75.0f, {1.0f, 1.0f, 0.0f}, 8},    // 8c
    {-105.0f, -95.0f, -75.0f, {-1.0f, 1.0f, 0.0f}, 8},  // 8d
};

// In the order the waves of one frame spawn.
constexpr Wave kRoad1Waves[] = {
    {{{137, 4, 14}, {1299, 4, 14}}, 2, WaveKind::Stream, 0},
    {{{193, 4, 14}, {1377, 4, 14}}, 2, WaveKind::Stream, 1},
    {{{249, 4, 12}, {1487, 4, 12}}, 2, WaveKind::Stream, 2},
    {{{297, 4, 12}, {1565, 4, 12}}, 2, WaveKind::Stream, 3},
    {{{481, 30, 4}, {1621, 4, 4}}, 2, WaveKind::Formation, 0},
    {{{653, 10, 3}, {1435, 6, 3}}, 2, WaveKind::Formation, 1},
    {{{779, 10, 5}, {865, 10, 5}, {997, 10, 5}, {1083, 10, 5}, {1357, 6, 5}, {1543, 6, 5}}, 6, WaveKind::Random, 0},
    {{{819, 6, 7}}, 1, WaveKind::Pair, 0},
    {{{1037, 6, 7}}, 1, WaveKind::Pair, 1},
    {{{905, 6, 7}}, 1, WaveKind::Pair, 2},
    {{{1123, 6, 7}}, 1, WaveKind::Pair, 3},
};

constexpr Wave kRoad2Waves[] = {
    {{{46, 8, 12}, {216, 4, 12}, {430, 4, 12}, {492, 4, 12}, {574, 4, 12}, {616, 4, 12}}, 6, WaveKind::Stream, 2},
    {{{42, 8, 12}, {214, 4, 12}, {428, 4, 12}, {490, 4, 12}, {552, 4, 12}, {614, 4, 12}}, 6, WaveKind::Stream, 3},
    {{{94, 14, 3}, {408, 14, 3}}, 2, WaveKind::Formation, 2},
    {{{12, 14, 3}}, 1, WaveKind::Formation, 3},
    {{{184, 14, 3}, {324, 14, 3}, {410, 14, 3}}, 3, WaveKind::Formation, 4},
    {{{738, 1, 1}}, 1, WaveKind::Wheel, 0},
    {{{778, 16, 5}}, 1, WaveKind::Formation, 5},
    {{{778, 16, 5}}, 1, WaveKind::Arc, 0},
};

void SpawnMember(const GameState& state, Actor* actors, const Wave& wave, int k, int series) {
  switch (wave.kind) {
    case WaveKind::Stream:
      SpawnStreamEnemy(state, actors, kStreams[wave.index]);
      break;
    case WaveKind::Formation:
      SpawnFormation(actors, kFormations[wave.index], k, series);
      break;
    case WaveKind::Random:
      SpawnRandomEnemy(actors);
      break;
    case WaveKind::Pair:
      SpawnPair(actors, kPairs[wave.index]);
      break;
    case WaveKind::Wheel:
      SpawnWheel(actors);
      break;
    case WaveKind::Arc:
      SpawnArc(actors, k);
      break;
  }
}

template <std::size_t N>
void RunWaves(const GameState& state, Actor* actors, const Wave (&waves)[N]) {
  const int t = state.sectionFrame;
  for (const Wave& wave : waves) {
    for (int i = 0; i < wave.seriesCount; ++i) {
      const int k = MemberOf(wave.series[i], t);
      if (k >= 0) SpawnMember(state, actors, wave, k, i);
    }
  }
}

// The midboss arrives from the upper left with four sparkles and heads for a
// point left of the home point; the controller's first transition then sends
// it home.
void StartMidbossFight(GameState& state, Actor* actors, EffectSprite* sprites, const SoundSet& sounds,
                       StageWork& work) {
  MidbossArrivesWithSparkles(state, actors, sprites);
  stage3::SetArrivalFlag(work, 0.0f);
  PlaySe(sounds, kSoundKira);
}

}  // namespace

void Stage3Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  RunWaves(state, actors, kRoad1Waves);
  if (state.sectionFrame == kMidbossSwitchFrame) StartMidbossFight(state, actors, sprites, sounds, work);
}

void Stage3Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet, StageWork&) {
  Actor& boss = actors[1];
  const int t = state.sectionFrame;
  WithdrawMidboss(boss, sprites, 3, t);
  RunWaves(state, actors, kRoad2Waves);
  if (t != kBossSwitchFrame) return;
  EnterBossSection(state, boss);
}
