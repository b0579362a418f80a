// The two roads of stage index 3: the enemy waves of each half as tables of
// clock values, the switch to the midboss at 1926 (which clears the arena and
// turns every bullet into a score item) and the switch to the boss at 2868.
#include <cmath>
#include <cstdint>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "core/shared_constants.h"
#include "objects/enemy_defeat.h"
#include "objects/enemy_spawn.h"
#include "objects/model_visibility.h"
#include "platform/kit_3d.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/figure_lines.h"
#include "scripts/script_helpers.h"
#include "scripts/stage4/stage4_common.h"
#include "scripts/stage_routines.h"

namespace {

constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};
constexpr int kMidbossSwitchFrame = 1926;
constexpr int kBossSwitchFrame = 2868;

Vector3 Unit(float a, float b, float c) { return Normalize3(Vector3{a, b, c}); }

// A stream of fur balls (ActorKind 8, life 6, BehaviourRoutine 19) from one
// point: member n of run r spawns at starts[r] + step n, n < count. The
// drop kind of a member is n mod 2 + 1 in runs that drop, else 0.
struct FurStream {
  int starts[4];
  int runs;
  int step;
  int count;
  Vector3 position;
  Vector3 p012;
  Vector3 p345;
  int16_t roles[4];
  bool drops[4];
  int16_t variant;
};

// The member of a stream's run that spawns at clock t; -1 when none does.
struct StreamHit {
  int run;
  int n;
};
StreamHit StreamMemberAt(const FurStream& s, int t) {
  for (int r = 0; r < s.runs; ++r) {
    const int k = t - s.starts[r];
    if (k < 0 || k % s.step != 0 || k / s.step >= s.count) continue;
    return StreamHit{r, k / s.step};
  }
  return StreamHit{-1, -1};
}

void SpawnStream(Actor* actors, const FurStream& s, int t) {
  const StreamHit hit = StreamMemberAt(s, t);
  if (hit.run < 0) return;
  SpawnEnemyWithParams(actors, {.position = s.position,
                                .kind = 8,
                                .life = 6.0f,
                                .behaviour = 19,
                                .role = s.roles[hit.run],
                                .variant = s.variant,
                                .dropKind = static_cast<int16_t>(s.drops[hit.run] ? hit.n % 2 + 1 : 0),
                                .params = {s.p012.x, s.p012.y, s.p012.z, s.p345.x, s.p345.y, s.p345.z}});
}

// One enemy at a fixed clock value.
struct FixedSpawn {
  int clock;
  EnemySpawn spawn;
};

void SpawnFixed(Actor* actors, const FixedSpawn* rows, int count, int t) {
  for (int i = 0; i < count; ++i) {
    if (rows[i].clock == t) SpawnEnemy(actors, rows[i].spawn);
  }
}

// The waves of the first road (rows A2 to A5): the first runs drop nothing
// (they end before 866 and 716), the last run of the lower streams fires the
// other volley and the third run of the higher ones turns the other way.
// clang-format off
const FurStream kRoad1Streams[4] = {
    {{430, 960, 1360, 0}, 3, 10, 7, {-150.0f, -120.0f, -20.0f}, Unit(4.0f, 1.0f, 1.0f), Unit(1.0f, 3.0f, 1.0f),
     {0, 0, 1, 0}, {false, true, true, false}, 1},
    {{426, 956, 1356, 0}, 3, 10, 7, {150.0f, -120.0f, -20.0f}, Unit(-4.0f, 1.0f, 1.0f), Unit(1.0f, -3.0f, -1.0f),
     {0, 0, 1, 0}, {false, true, true, false}, 2},
    {{544, 854, 1254, 1474}, 4, 10, 7, {-150.0f, -80.0f, -120.0f}, Unit(1.0f, 5.0f, 0.0f), {0.0f, 0.0f, -1.0f},
     {2, 2, 3, 2}, {false, true, true, true}, 3},
    {{540, 850, 1250, 1470}, 4, 10, 7, {150.0f, -80.0f, -120.0f}, Unit(-1.0f, 5.0f, 0.0f), {0.0f, 0.0f, 1.0f},
     {2, 2, 3, 2}, {false, true, true, true}, 4},
};
// clang-format on

// Rows A7 and A8: the two pairs of large volley fairies.
const FixedSpawn kRoad1Fixed[4] = {
    {1094, {{-100.0f, 20.0f, -175.0f}, {0.0f, 0.0f, 1.0f}, 3, 180.0f, 17, 0, 6, 4}},
    {1094, {{100.0f, 20.0f, -175.0f}, {0.0f, 0.0f, 1.0f}, 3, 180.0f, 17, 0, 6, 4}},
    {1106, {{-150.0f, -20.0f, -140.0f}, {1.0f, 0.0f, 0.0f}, 3, 180.0f, 17, 0, 7, 4}},
    {1106, {{150.0f, -20.0f, -140.0f}, {-1.0f, 0.0f, 0.0f}, 3, 180.0f, 17, 0, 7, 4}},
};

constexpr int kRoad1Books[6] = {1600, 1618, 1636, 1662, 1684, 1714};

// Row A1: three squares of four small fairies closing in on the centre.
void Road1Squares(Actor* actors, int t) {
  if (t < 162 || (t - 162) % 12 != 0 || (t - 162) / 12 > 2) return;
  const float k = static_cast<float>(100 - 20 * ((t - 162) / 12));
  const Vector3 corners[4] = {{k, k, -175.0f}, {k, -k, -175.0f}, {-k, k, -175.0f}, {-k, -k, -175.0f}};
  const int16_t drops[4] = {1, 2, 2, 1};
  for (int i = 0; i < 4; ++i) {
    SpawnEnemy(actors, {corners[i], {0.0f, 0.0f, 1.0f}, 3, 65.0f, 18, 0, 0, drops[i]});
  }
}

// Row A6: three pairs from each side wall drifting inward.
void Road1SidePairs(Actor* actors, int t) {
  if (t < 674 || (t - 674) % 16 != 0 || (t - 674) / 16 > 2) return;
  const int n = (t - 674) / 16;
  const float a = static_cast<float>(130 + 20 * n);
  const float b = static_cast<float>(100 - 30 * n);
  const EnemySpawn rows[4] = {
      {{-a, b, -175.0f}, {1.5f, 0.0f, 0.0f}, 3, 65.0f, 18, 0, 5, 2},
      {{-a, -b, -175.0f}, {1.5f, 0.0f, 0.0f}, 3, 65.0f, 18, 0, 5, 2},
      {{a, b, -175.0f}, {-1.5f, 0.0f, 0.0f}, 3, 65.0f, 18, 0, 5, 2},
      {{a, -b, -175.0f}, {-1.5f, 0.0f, 0.0f}, 3, 65.0f, 18, 0, 5, 2},
  };
  for (const EnemySpawn& row : rows) SpawnEnemy(actors, row);
}

// Row A9: a blue book at a random point (draws x, y, z in this order).
void Road1Books(Actor* actors, int t) {
  for (int clock : kRoad1Books) {
    if (clock != t) continue;
    const int x = RandomUpTo(240) - 120;
    const int y = RandomUpTo(240) - 120;
    const int z = RandomUpTo(100) - 150;
    SpawnEnemy(actors,
               {{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}, kZero, 5, 600.0f, 20, 0, 8, 1});
  }
}

// The switch to the midboss: the midboss on Actor 1 at the home point, the
// four sparkle sprites about it, every enemy gone without drops and every
// bullet a score item worth 100.
void StartMidbossFight(GameState& state, Actor* actors, EffectSprite* sprites) {
  Actor& boss = actors[1];
  EnterMidbossSection(state, boss, BossMoveTarget(0), 0);
  boss.lockTarget = 0;
  actors[199].lockTarget = 0;
  boss.moveTarget = BossMoveTarget(0);
  ShowActorModel(actors[199], 1);
  ShowActorModel(boss, 1);
  PlaceSparkles(boss, sprites);
  state.sectionFrame = -14;
  for (int i = 2; i <= 198; ++i) actors[i].life = 0.0f;
  ConvertAllEnemyBullets(actors, nullptr, state);
}

// Rows B1 to B8 of the second road.
// clang-format off
const FurStream kRoad2Streams[8] = {
    {{108, 242, 0, 0}, 2, 10, 7, {-150.0f, -120.0f, -20.0f}, Unit(4.0f, 1.0f, 1.0f), Unit(1.0f, 3.0f, 1.0f),
     {-1, -1, 0, 0}, {true, true, false, false}, 0},
    {{104, 238, 0, 0}, 2, 10, 7, {150.0f, -120.0f, -20.0f}, Unit(-4.0f, 1.0f, 1.0f), Unit(1.0f, -3.0f, -1.0f),
     {-1, -1, 0, 0}, {true, true, false, false}, 1},
    {{524, 0, 0, 0}, 1, 10, 7, {-150.0f, -80.0f, -120.0f}, Unit(1.0f, 5.0f, 0.0f), {0.0f, 0.0f, -1.0f},
     {2, 0, 0, 0}, {true, false, false, false}, 2},
    {{380, 984, 0, 0}, 2, 10, 7, {150.0f, -80.0f, -120.0f}, Unit(-1.0f, 5.0f, 0.0f), {0.0f, 0.0f, 1.0f},
     {-4, -4, 0, 0}, {true, true, false, false}, 7},
    {{376, 980, 0, 0}, 2, 10, 7, {-150.0f, -80.0f, -120.0f}, Unit(1.0f, 5.0f, 0.0f), {0.0f, 0.0f, -1.0f},
     {-4, -4, 0, 0}, {true, true, false, false}, 8},
    {{510, 0, 0, 0}, 1, 10, 7, {150.0f, -80.0f, -120.0f}, Unit(-1.0f, 5.0f, 0.0f), {0.0f, 0.0f, 1.0f},
     {2, 0, 0, 0}, {true, false, false, false}, 3},
    {{1408, 0, 0, 0}, 1, 4, 16, {-150.0f, -80.0f, -120.0f}, Unit(1.0f, 5.0f, 0.0f), {0.0f, 0.0f, -1.0f},
     {2, 0, 0, 0}, {true, false, false, false}, 4},
    {{1600, 0, 0, 0}, 1, 4, 16, {150.0f, -80.0f, -120.0f}, Unit(-1.0f, 5.0f, 0.0f), {0.0f, 0.0f, 1.0f},
     {2, 0, 0, 0}, {true, false, false, false}, 5},
};
// clang-format on

// Rows B9 and B15 to B18 and B20, in the order the road tests them.
const FixedSpawn kRoad2Fixed[] = {
    {598, {{-80.0f, 0.0f, -120.0f}, kZero, 5, 800.0f, 20, 1, 8, 2}},
    {598, {{80.0f, 0.0f, -120.0f}, kZero, 5, 800.0f, 20, 1, 9, 2}},
    {896, {{-80.0f, 0.0f, -120.0f}, kZero, 5, 800.0f, 20, 1, 8, 2}},
    {896, {{80.0f, 0.0f, -120.0f}, kZero, 5, 800.0f, 20, 1, 9, 2}},
};
const FixedSpawn kRoad2FixedLate[] = {
    {1336, {{60.0f, 0.0f, -175.0f}, {0.0f, 0.0f, 1.0f}, 3, 500.0f, 17, 0, 11, 4}},
    {1332, {{-70.0f, -10.0f, -140.0f}, kZero, 5, 650.0f, 20, -1, 12, 0}},
    {1332, {{-50.0f, 10.0f, -140.0f}, kZero, 5, 650.0f, 20, -1, 12, 0}},
    {1532, {{-60.0f, 0.0f, -175.0f}, {0.0f, 0.0f, 1.0f}, 3, 500.0f, 17, -1, 13, 4}},
    {1528, {{70.0f, -10.0f, -140.0f}, kZero, 5, 650.0f, 20, -1, 14, 0}},
    {1528, {{50.0f, 10.0f, -140.0f}, kZero, 5, 650.0f, 20, -1, 14, 0}},
};
const FixedSpawn kRoad2Trio[] = {
    {2472, {{80.0f, 0.0f, -150.0f}, {0.0f, 0.0f, 1.0f}, 3, 240.0f, 17, -1, 23, 4}},
    {2464, {{0.0f, 0.0f, -130.0f}, {0.0f, 0.0f, 1.0f}, 3, 240.0f, 17, -1, 23, 4}},
    {2468, {{-80.0f, 0.0f, -150.0f}, {0.0f, 0.0f, 1.0f}, 3, 240.0f, 17, -1, 23, 4}},
};

// Rows B10 to B14: n-gons of large fairies, member i at angle i pi / d.
struct Polygon {
  int clocks[3];
  int clockCount;
  int count;
  float divisor;
  float rx;
  float ry;
  float z;
  int16_t drop;
};
const Polygon kRoad2Polygons[5] = {
    {{636, 896, 1058}, 3, 7, 3.5f, 130.0f, 130.0f, -175.0f, 1}, {{646, 0, 0}, 1, 6, 3.0f, 100.0f, 90.0f, -155.0f, 2},
    {{1068, 0, 0}, 1, 5, 2.5f, 70.0f, 80.0f, -135.0f, 3},       {{906, 0, 0}, 1, 4, 2.0f, 70.0f, 70.0f, -135.0f, 2},
    {{656, 916, 1078}, 3, 3, 1.5f, 40.0f, 40.0f, -115.0f, 1},
};

void SpawnPolygon(Actor* actors, const Polygon& p, int t) {
  bool now = false;
  for (int k = 0; k < p.clockCount; ++k) now = now || p.clocks[k] == t;
  if (!now) return;
  for (int i = 0; i < p.count; ++i) {
    const float angle = static_cast<float>(i) * kPi / p.divisor;
    const float x = static_cast<float>(p.rx * std::cos(static_cast<double>(angle)));
    const float y = static_cast<float>(p.ry * std::sin(static_cast<double>(angle)));
    SpawnEnemy(actors, {{x, y, p.z}, {0.0f, 0.0f, 1.0f}, 4, 50.0f, 18, 1, 10, p.drop});
  }
}

// Row B19: eight streams of twelve fur balls, member n of stream j at
// 1852 + 6n + offset j.
struct CrossStream {
  int offset;
  Vector3 position;
  Vector3 p012;
};
const CrossStream kRoad2Cross[8] = {
    {-78, {60.0f, 60.0f, -175.0f}, {0.0f, 0.0f, 1.0f}},    {0, {0.0f, 0.0f, -175.0f}, {0.0f, 0.0f, 1.0f}},
    {76, {150.0f, 30.0f, -100.0f}, {-1.0f, 0.0f, 0.0f}},   {154, {-150.0f, -30.0f, -80.0f}, {1.0f, 0.0f, 0.0f}},
    {230, {-60.0f, -60.0f, -175.0f}, {0.0f, 0.0f, 1.0f}},  {308, {0.0f, 0.0f, -175.0f}, {0.0f, 0.0f, 1.0f}},
    {384, {-60.0f, -150.0f, -100.0f}, {0.0f, 1.0f, 0.0f}}, {460, {60.0f, 150.0f, -100.0f}, {0.0f, -1.0f, 0.0f}},
};

void Road2Cross(Actor* actors, int t) {
  for (int n = 0; n < 12; ++n) {
    const int v = 1852 + 6 * n;
    for (int j = 0; j < 8; ++j) {
      const CrossStream& s = kRoad2Cross[j];
      if (t != v + s.offset) continue;
      SpawnEnemy(actors,
                 {s.position, s.p012, 8, 6.0f, 19, 6, static_cast<int16_t>(15 + j), static_cast<int16_t>(n % 2 + 1)});
    }
  }
}

// Row B21: a pair of fur-ball streams from the side walls, the right one 4
// frames behind the left.
void Road2LastPairs(Actor* actors, int t) {
  for (int n = 0; n < 12; ++n) {
    const int v = 2512 + 6 * n;
    const int16_t drop = static_cast<int16_t>(n % 2 + 1);
    if (t == v + 4) SpawnEnemy(actors, {{150.0f, 0.0f, -150.0f}, {-1.0f, 0.0f, 0.0f}, 8, 6.0f, 19, 6, 24, drop});
    if (t == v) SpawnEnemy(actors, {{-150.0f, 0.0f, -150.0f}, {1.0f, 0.0f, 0.0f}, 8, 6.0f, 19, 6, 24, drop});
  }
}

template <int N>
constexpr int Count(const FixedSpawn (&)[N]) {
  return N;
}

}  // namespace

void Stage4Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet, StageWork&) {
  const int t = state.sectionFrame;
  Road1Squares(actors, t);
  for (const FurStream& s : kRoad1Streams) SpawnStream(actors, s, t);
  Road1SidePairs(actors, t);
  SpawnFixed(actors, kRoad1Fixed, Count(kRoad1Fixed), t);
  Road1Books(actors, t);
  if (t == kMidbossSwitchFrame) StartMidbossFight(state, actors, sprites);
}

void Stage4Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet, StageWork&) {
  const int t = state.sectionFrame;
  Actor& boss = actors[1];
  if (t == -59) boss.moveTarget = boss.position + Vector3{0.0f, 0.0f, -175.0f};
  if (t == -30) {
    boss.position = kZero;
    boss.moveTarget = kZero;
    ShowActorModel(actors[199], 0);
    ShowActorModel(boss, 0);
    for (int i = 0; i <= 3; ++i) sprites[i].size = -1;
  }
  for (const FurStream& s : kRoad2Streams) SpawnStream(actors, s, t);
  SpawnFixed(actors, kRoad2Fixed, Count(kRoad2Fixed), t);
  for (const Polygon& p : kRoad2Polygons) SpawnPolygon(actors, p, t);
  SpawnFixed(actors, kRoad2FixedLate, Count(kRoad2FixedLate), t);
  Road2Cross(actors, t);
  SpawnFixed(actors, kRoad2Trio, Count(kRoad2Trio), t);
  Road2LastPairs(actors, t);
  if (t == kBossSwitchFrame) {
    EnterBossSection(state, boss);
    boss.lockTarget = 0;
  }
}

void DrawStage4RoadLines(const FigureView& view) {
  // Road 2's enemies of role 2 in slots 82-121 each trail a line 300 units along +z.
  constexpr int kFirst = 82;
  constexpr int kLast = 121;
  constexpr int kLinedRole = 2;
  for (int i = kFirst; i <= kLast; ++i) {
    const Actor& a = view.actors[i];
    if (a.role == kLinedRole) DrawSegment3D(a.position, a.position + Vector3{0.0f, 0.0f, 300.0f}, kShared.White);
  }
}
