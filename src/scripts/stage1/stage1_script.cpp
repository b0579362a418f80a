// The roads of stage index 0: the enemy waves of both road halves as tables
// of arithmetic series, the midboss switch with its sparkles and the switch
// into the boss fight. The attacks are in stage1_midboss.cpp, stage1_boss.cpp
// and stage1_cards.cpp; the entry and after-defeat scenes are with every
// other stage's scenes.
#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/enemy_spawn.h"
#include "objects/model_visibility.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/script_helpers.h"
#include "scripts/stage_routines.h"
#include "scripts/wave_series.h"

namespace {

constexpr float kEnemyZ = -175.0f;
constexpr int kMidbossSwitchFrame = 1129;
constexpr int kBossSwitchFrame = 692;

// Where member k of a fixed wave appears: (x + xStep k, y, -175).
struct Place {
  float x;
  float xStep;
  float y;
  Vector3 p;
};

enum class RoleRule { Zero, ZeroOnEveryThird, ZeroOnEveryThirdFromOne, Alternating };

int16_t RoleOf(RoleRule rule, int k) {
  switch (rule) {
    case RoleRule::Zero:
      return 0;
    case RoleRule::ZeroOnEveryThird:
      return k % 3 == 0 ? 0 : 1;
    case RoleRule::ZeroOnEveryThirdFromOne:
      return k % 3 == 1 ? 0 : 1;
    case RoleRule::Alternating:
      return static_cast<int16_t>(k % 2);
  }
  return 0;
}

// One wave: a random spawn per member, or one or two fixed places per member
// (spawned in the order listed).
struct Wave {
  Series series;
  bool random;
  int places;
  Place place[2];
  int16_t kind;
  float life;
  int16_t behaviour;
  RoleRule role;
  int16_t variant;
  int16_t drop;
};

// The fixed waves are all fairies of kind 3, life 5, behaviour 1, role 0, no drop.
constexpr Wave Fixed(Series s, int16_t variant, Place a) {
  return {s, false, 1, {a, {}}, 3, 5.0f, 1, RoleRule::Zero, variant, 0};
}
constexpr Wave Fixed(Series s, int16_t variant, Place a, Place b) {
  return {s, false, 2, {a, b}, 3, 5.0f, 1, RoleRule::Zero, variant, 0};
}
constexpr Wave Random(Series s, int16_t kind, float life, int16_t behaviour, RoleRule role, int16_t variant,
                      int16_t drop) {
  return {s, true, 0, {}, kind, life, behaviour, role, variant, drop};
}

constexpr Vector3 kDownLeft{-1.0f, -1.0f, 0.0f};
constexpr Vector3 kUpRight{1.0f, 1.0f, 0.0f};
constexpr Vector3 kDownRight{1.0f, -1.0f, 0.0f};
constexpr Vector3 kUpLeft{-1.0f, 1.0f, 0.0f};

const Wave kRoad1Waves[] = {
    Fixed({80, 10, 5}, 1, {100, -20, -75, kDownLeft}),
    Fixed({157, 8, 8}, 2, {-100, 10, 75, kUpRight}),
    Fixed({250, 8, 10}, 3, {100, -10, 75, kDownRight}, {-100, 20, -75, kUpLeft}),
    Random({361, 30, 6}, 4, 8.0f, 2, RoleRule::ZeroOnEveryThird, 5, 2),
    Random({541, 15, 4}, 4, 8.0f, 2, RoleRule::ZeroOnEveryThird, 6, 2),
    Random({601, 10, 6}, 4, 8.0f, 2, RoleRule::Alternating, 7, 2),
    Random({670, 5, 20}, 3, 5.0f, 1, RoleRule::Zero, 8, 0),
    Fixed({885, 10, 6}, 9, {100, -20, -75, kDownLeft}, {110, -20, -75, kDownLeft}),
    Fixed({941, 8, 8}, 10, {-100, 10, 75, kUpRight}, {-90, 10, 75, kUpRight}),
};

const Wave kRoad2Waves[] = {
    Random({0, 12, 27}, 4, 8.0f, 2, RoleRule::ZeroOnEveryThirdFromOne, 11, 0),
    Fixed({324, 8, 7}, 12, {100, -10, -75, kDownLeft}, {110, -10, -75, kDownLeft}),
    Fixed({380, 8, 8}, 13, {-100, 10, 75, kUpRight}, {-90, 10, 75, kUpRight}),
    Fixed({444, 8, 8}, 14, {100, -10, 75, kDownRight}, {110, -10, 75, kDownRight}),
    Fixed({508, 8, 8}, 15, {-100, 10, -75, kUpLeft}, {-90, 10, -75, kUpLeft}),
};

void SpawnMember(Actor* actors, const Wave& w, Vector3 position, Vector3 p, int k) {
  SpawnEnemy(actors, {.position = position,
                      .p012 = p,
                      .kind = w.kind,
                      .life = w.life,
                      .behaviour = w.behaviour,
                      .role = RoleOf(w.role, k),
                      .variant = w.variant,
                      .dropKind = w.drop});
}

// A direction across the z axis (one draw), then x and y in -100 .. 100.
void SpawnRandomMember(Actor* actors, const Wave& w, int k) {
  const Vector3 p = RandomDirectionOnCone(Vector3{0.0f, 0.0f, -1.0f}, kPi / 2.0f);
  const float x = static_cast<float>(RandomUpTo(200) - 100);
  const float y = static_cast<float>(RandomUpTo(200) - 100);
  SpawnMember(actors, w, Vector3{x, y, kEnemyZ}, p, k);
}

template <std::size_t N>
void RunWaves(Actor* actors, const Wave (&waves)[N], int t) {
  for (const Wave& w : waves) {
    const int k = MemberOf(w.series, t);
    if (k < 0) continue;
    if (w.random) {
      SpawnRandomMember(actors, w, k);
      continue;
    }
    for (int i = 0; i < w.places; ++i) {
      const Place& at = w.place[i];
      SpawnMember(actors, w, Vector3{at.x + at.xStep * static_cast<float>(k), at.y, kEnemyZ}, at.p, k);
    }
  }
}

}  // namespace

void Stage1Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet, StageWork&) {
  const int t = state.sectionFrame;
  RunWaves(actors, kRoad1Waves, t);
  if (t == kMidbossSwitchFrame)
    MidbossArrivesWithSparkles(state, actors, sprites);  // its first attack loads next frame
}

void Stage1Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet, StageWork&) {
  Actor& boss = actors[1];
  const int t = state.sectionFrame;
  if (t == -59) ShowActorModel(boss, 1);
  WithdrawMidboss(boss, sprites, 3, t);
  RunWaves(actors, kRoad2Waves, t);
  if (t != kBossSwitchFrame) return;
  EnterBossSection(state, boss);
}
