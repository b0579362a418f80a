// The roads of stage index 1: the first road's swarm and four diagonal lines
// with their escorts and the switch into the midboss fight; the second road
// takes the midboss away, sends three swarms and two lines and starts the
// boss fight. The midboss attack is in stage2_midboss.cpp, the boss's in
// stage2_boss.cpp and stage2_cards.cpp.
#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/enemy_spawn.h"
#include "objects/model_visibility.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/script_helpers.h"
#include "scripts/stage2/stage2_common.h"
#include "scripts/stage_routines.h"
#include "scripts/wave_series.h"

namespace {

constexpr int kMidbossSwitchFrame = 1132;
constexpr int kBossSwitchFrame = 870;
constexpr float kWaveZ = -175.0f;
constexpr int16_t kEasyDelay = 10000;  // so late that the enemy never fires
constexpr int kMidbossActor = 199;     // holds the midboss's own model

// An enemy at a random point of the square x, y in -100 .. 100 at z = -175,
// its parameters a random direction within pi/4 of +z; `role` is its firing
// delay (0: none). Each kind spawned this way (5, 6, 7) flies under the
// behaviour of the same number. Draws: the direction (angle, twist), then x,
// then y.
void SpawnAtRandom(Actor* actors, int t, int kind, float life, int16_t role, int16_t dropKind) {
  const Vector3 p = RandomDirectionInCone(Vector3{0.0f, 0.0f, 1.0f}, 0.0f, stage2::PiOver(4));
  const int x = RandomUpTo(200) - 100;
  const int y = RandomUpTo(200) - 100;
  SpawnEnemy(actors, {.position = Vector3{static_cast<float>(x), static_cast<float>(y), kWaveZ},
                      .p012 = p,
                      .kind = kind,
                      .life = life,
                      .behaviour = static_cast<int16_t>(kind),
                      .role = role,
                      .variant = static_cast<int16_t>(t % 10),
                      .dropKind = dropKind});
}

// The firing delay of a first-road swarm enemy or escort: fixed on Easy
// (no draw), otherwise RandomUpTo(range).
int16_t FiringDelay(int difficulty, int range) {
  if (difficulty == 0) return kEasyDelay;
  return static_cast<int16_t>(RandomUpTo(range));
}

// A diagonal line of the first road: member k at (x0 + dx k, y0 + dy k).
struct Line {
  Series frames;
  float x0;
  float dx;
  float y0;
  float dy;
  int16_t variant;
};

// Tested in this order; no two share a frame.
const Line kRoad1Lines[] = {
    {{566, 8, 17}, -100, 12, -100, 12, 20},  // B
    {{394, 8, 17}, 100, -12, -100, 12, 21},  // A
    {{908, 8, 17}, -100, 12, 100, -12, 22},  // D
    {{736, 8, 17}, 100, -12, 100, -12, 23},  // C
};

bool HasEscort(int member) {
  for (int k : {1, 5, 11, 13, 14, 15}) {
    if (k == member) return true;
  }
  return false;
}

void RunLine(GameState& state, Actor* actors, const Line& line, int t) {
  const int k = MemberOf(line.frames, t);
  if (k < 0) return;
  const float kf = static_cast<float>(k);
  const Vector3 at{line.x0 + line.dx * kf, line.y0 + line.dy * kf, kWaveZ};
  SpawnEnemy(actors, {.position = at,
                      .p012 = Normalize3(actors[0].position - at),
                      .kind = 3,
                      .life = 8.0f,
                      .behaviour = 3,
                      .role = 0,
                      .variant = line.variant,
                      .dropKind = 0});
  if (!HasEscort(k)) return;
  const int16_t delay = FiringDelay(state.difficulty, 300 - 30 * state.difficulty);
  SpawnAtRandom(actors, t, 5, 6.0f, delay, 1);
}

// The midboss arrives as in stage 1, its own model (Actor 199) shown with it.
void StartMidbossFight(GameState& state, Actor* actors, EffectSprite* sprites) {
  ShowActorModel(actors[kMidbossActor], 1);
  MidbossArrivesWithSparkles(state, actors, sprites);
}

constexpr Series kRoad1Swarm{80, 3, 60};

// The second road's swarms (kind, life and behaviour alike) and lines.
struct Swarm {
  Series frames;
  int kind;
  float life;
};

const Swarm kRoad2Swarms[] = {
    {{0, 3, 70}, 6, 8.0f},
    {{224, 4, 47}, 7, 7.0f},
    {{508, 4, 47}, 7, 7.0f},
};

const Line kRoad2Lines[] = {
    {{258, 20, 11}, 100, -19, -100, 19, 51},  // E
    {{542, 20, 11}, -100, 19, 100, -19, 50},  // F
};

}  // namespace

void Stage2Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet, StageWork&) {
  const int t = state.sectionFrame;
  if (MemberOf(kRoad1Swarm, t) >= 0) {
    const int16_t delay = FiringDelay(state.difficulty, 150);
    SpawnAtRandom(actors, t, 5, 6.0f, delay, 0);
  }
  for (const Line& line : kRoad1Lines) RunLine(state, actors, line, t);
  if (t == kMidbossSwitchFrame) StartMidbossFight(state, actors, sprites);
}

void Stage2Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet, StageWork&) {
  Actor& boss = actors[1];
  const int t = state.sectionFrame;
  WithdrawMidboss(boss, sprites, 3, t);
  if (t == -30) {
    ShowActorModel(actors[kMidbossActor], 0);
    boss.lockTarget = 0;
  }
  for (const Swarm& s : kRoad2Swarms) {
    if (MemberOf(s.frames, t) >= 0) SpawnAtRandom(actors, t, s.kind, s.life, 0, 0);
  }
  for (const Line& line : kRoad2Lines) {
    const int k = MemberOf(line.frames, t);
    if (k < 0) continue;
    const float kf = static_cast<float>(k);
    SpawnEnemy(actors, {.position = Vector3{line.x0 + line.dx * kf, line.y0 + line.dy * kf, kWaveZ},
                        .p012 = Vector3{1.0f, -1.0f, 0.0f},
                        .kind = 4,
                        .life = 9.5f,
                        .behaviour = 4,
                        .role = 0,
                        .variant = line.variant,
                        .dropKind = 0});
  }
  if (t == kBossSwitchFrame) EnterBossSection(state, boss);
}
