// The roads of stage index 7: the familiar streams, side pairs, crosses,
// rising familiars, curtains and fairy lines of the first road, the dusk that
// fades the sky to black under the night dome, and the switch to the midboss;
// the object tossed from the defeated midboss and the switch to the boss in
// the second road. Every event is a test of the clock; nothing is kept
// between frames.
#include <array>
#include <cstdint>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_spawn.h"
#include "objects/enemy_spawn.h"
#include "objects/model_visibility.h"
#include "platform/kit_3d.h"
#include "platform/kit_image.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/phantasm/phantasm_common.h"
#include "scripts/script_helpers.h"
#include "scripts/stage_routines.h"
#include "scripts/wave_series.h"

namespace {

using phantasm::kNightDomeDecor;

constexpr int kDuskStart = 1700;
constexpr int kDuskEnd = 3200;  // the dome is fully in, the sky black
constexpr int kMidbossSwitchFrame = 3260;
constexpr int kTossFrame = -49;
constexpr int kBossSwitchFrame = 250;
constexpr const char* kBossPortrait = "image/exlurra.png";
constexpr Vector3 kRiseTarget{0.0f, 1.0f, 0.0f};

int16_t AlternateDrop(int n) { return static_cast<int16_t>(n % 2 + 1); }

// Familiar streams: kind 5 along unit(a), then unit(b); members 4 frames apart.
struct Stream {
  int start;
  int last;
  Vector3 position;
  Vector3 a;
  Vector3 b;
  int16_t role;
  int16_t variant;
};

const Stream kStreams[] = {
    {150, 13, {150, -40, -60}, {-1, 0.2f, -0.1f}, {0.2f, -1, -1}, 0, 0},
    {210, 13, {-150, -40, -60}, {1, 0.2f, -0.1f}, {0.2f, 1, 1}, 0, 1},
    {270, 11, {150, -120, -20}, {-1, -0.5f, -4}, {1, 4, -2}, 1, 2},
    {330, 11, {-150, -120, -20}, {1, -0.5f, -4}, {1, -4, 2}, 1, 3},
};

void RunStreams(Actor* actors, int t) {
  for (const Stream& s : kStreams) {
    const int n = SeriesMember(t, s.start, 4, s.last);
    if (n < 0) continue;
    const Vector3 a = Normalize3(s.a);
    const Vector3 b = Normalize3(s.b);
    SpawnEnemyWithParams(actors, {.position = s.position,
                                  .kind = 5,
                                  .life = 2.0f,
                                  .behaviour = 34,
                                  .role = s.role,
                                  .variant = s.variant,
                                  .dropKind = n == s.last ? int16_t{3} : AlternateDrop(n),
                                  .params = {a.x, a.y, a.z, b.x, b.y, b.z}});
  }
}

// A kind-6 pair from the side walls: the right one, then the left one.
struct SidePair {
  float y;
  std::array<float, 6> right;
  std::array<float, 6> left;
  float rightLife;
  float leftLife;
  int16_t dropKind;
};

void SpawnSidePair(Actor* actors, const SidePair& p) {
  const float x[2] = {175.0f, -175.0f};
  const std::array<float, 6>* params[2] = {&p.right, &p.left};
  const float life[2] = {p.rightLife, p.leftLife};
  for (int i = 0; i < 2; ++i) {
    SpawnEnemyWithParams(actors, {.position = {x[i], p.y, -150.0f},
                                  .kind = 6,
                                  .life = life[i],
                                  .behaviour = 35,
                                  .role = 0,
                                  .variant = 4,
                                  .dropKind = p.dropKind,
                                  .params = *params[i]});
  }
}

// The first side pairs come from t = 540, highest first, down to t = 550.
struct TimedHeight {
  int t;
  float y;
};
const TimedHeight kSidePairs[] = {{550, -110}, {548, -80}, {546, -50}, {544, -20}, {542, 10}, {540, 40}};

void RunSidePairs(Actor* actors, int t) {
  for (const TimedHeight& p : kSidePairs) {
    if (p.t != t) continue;
    SpawnSidePair(actors, {p.y, {-1, -1, 0, 0, 0, 1}, {1, -1, 0, 0, 0, 1}, 50.0f, 50.0f, 3});
  }
}

// The late side pairs, after the side cross of the same frame.
void RunLateSidePairs(Actor* actors, int t) {
  if (const int n = SeriesMember(t, 830, 8, 3); n >= 0) {
    const float y = -80.0f + 40.0f * static_cast<float>(n);
    SpawnSidePair(actors, {y, {-1, -1, 0, -0.5f, 0, 0.8f}, {1, -1, 0, 0.5f, 0, 0.8f}, 100.0f, 120.0f, 4});
  }
}

// The crosses: two kind-5 familiars per member from opposite points of the
// far wall; the second one's drop is 3 on every fifth member.
struct Cross {
  int start;
  Vector3 position[2];
  std::array<float, 6> params[2];
  int16_t variant[2];
};

const Cross kCrosses[] = {
    {800, {{0, 50, -175}, {0, -50, -175}}, {{1, 0, 1, 0, 0, -1}, {-1, 0, 1, 0, 0, -1}}, {5, 6}},
    {806, {{50, 0, -175}, {-50, 0, -175}}, {{0, 1, 1, 0, 0, 1}, {0, -1, 1, 0, 0, 1}}, {7, 8}},
};

void RunCrosses(Actor* actors, int t) {
  for (const Cross& c : kCrosses) {
    const int n = SeriesMember(t, c.start, 12, 19);
    if (n < 0) continue;
    for (int i = 0; i < 2; ++i) {
      const int16_t drop = i == 1 && n % 5 == 4 ? int16_t{3} : AlternateDrop(n);
      SpawnEnemyWithParams(actors, {.position = c.position[i],
                                    .kind = 5,
                                    .life = 20.0f,
                                    .behaviour = 34,
                                    .role = 2,
                                    .variant = c.variant[i],
                                    .dropKind = drop,
                                    .params = c.params[i]});
    }
  }
}

// Rising familiars: 90 in the first run, 40 in the second, 6 frames apart.
struct Run {
  int start;
  int last;
};
const Run kRisingRuns[] = {{1100, 89}, {2700, 39}};

void RunRising(Actor* actors, int t) {
  for (const Run& r : kRisingRuns) {
    if (SeriesMember(t, r.start, 6, r.last) < 0) continue;
    const float x = static_cast<float>(RandomUpTo(300) - 150);
    const float h = static_cast<float>(RandomUpTo(250));
    SpawnEnemyKind7(actors, {.position = {x, -150.0f, -175.0f},
                             .life = 40.0f,
                             .role = 8,
                             .variant = 5,
                             .dropKind = 3,
                             .moveTarget = kRiseTarget,
                             .params = {x, h, -175.0f, 0.0f, 0.0f, 1.0f}});
  }
}

// Curtains of familiars from one wall; member m at first + m x step. Some
// start outside the play box; the bounds rules of the familiars take them.
struct Curtain {
  int times[4];
  int count;
  Vector3 first;
  Vector3 step;
  std::array<float, 6> params;
};

const Curtain kCurtains[] = {
    {{1700, 2280, 2320, 2800}, 12, {175, 175, -175}, {0, -50, 0}, {-1.5f, 0, 0.01f, 0, 0, 1}},
    {{1900, 2070, 2400, 2800}, 12, {-175, 150, -175}, {0, -50, 0}, {1.5f, 0, 0.01f, 0, 0, 1}},
    {{1800, 2140, 2360, 2800}, 14, {175, 150, -175}, {-50, 0, 0}, {0, -1.5f, 0.01f, 0, 0, 1}},
    {{2000, 2210, 2400, 2800}, 14, {200, -150, -175}, {-50, 0, 0}, {0, 1.5f, 0.01f, 0, 0, 1}},
};

void RunCurtains(Actor* actors, int t) {
  Actor& boss = actors[1];
  for (const Curtain& c : kCurtains) {
    bool now = false;
    for (int at : c.times) now = now || at == t;
    if (!now) continue;
    // Shared by every curtain familiar: the turn of its aim and its end age.
    boss.params[3] = 0.001f;
    boss.params[5] = 260.0f;
    for (int m = 0; m < c.count; ++m) {
      SpawnEnemyKind7(actors, {.position = c.first + c.step * static_cast<float>(m),
                               .life = 150.0f,
                               .role = 4,
                               .variant = 5,
                               .dropKind = static_cast<int16_t>(2 - m % 2),
                               .moveTarget = kRiseTarget,
                               .params = c.params});
    }
  }
}

// Fairy lines: one kind-6 fairy every 10 frames along a line of the far wall,
// each heading within a quarter turn of +z.
struct FairyLine {
  int start;
  int last;
  Vector3 first;
  Vector3 step;
};

const FairyLine kFairyLines[] = {
    {1040, 14, {150, -100, -175}, {-20, 0, 0}}, {1160, 14, {-150, 100, -175}, {20, 0, 0}},
    {1280, 14, {-100, -150, -175}, {0, 20, 0}}, {1400, 14, {100, 150, -175}, {0, -20, 0}},
    {1640, 9, {150, 150, -175}, {-30, -30, 0}}, {1850, 9, {-150, 150, -175}, {30, -30, 0}},
    {2060, 9, {-150, -150, -175}, {30, 30, 0}}, {2270, 9, {150, -150, -175}, {-30, 30, 0}},
};

void RunFairyLines(Actor* actors, int t) {
  for (const FairyLine& line : kFairyLines) {
    const int n = SeriesMember(t, line.start, 10, line.last);
    if (n < 0) continue;
    const Vector3 p = RandomDirectionInCone(Vector3{0.0f, 0.0f, 1.0f}, 0.0f, kPi / 4.0f);
    SpawnEnemy(actors, {.position = line.first + line.step * static_cast<float>(n),
                        .p012 = p,
                        .kind = 6,
                        .life = 64.0f,
                        .behaviour = 35,
                        .role = 3,
                        .variant = 5,
                        .dropKind = AlternateDrop(n)});
  }
}

// The dusk: the night dome fades in over 400 frames (and is handed on past 1
// unclamped) while the sky colour falls linearly to black by t = 3200. The
// dome's fade is a real division: its frames show 0 to 1, not a step.
void Dusk(GameState& state, int t) {
  SetDecorOpacity(state, kNightDomeDecor, static_cast<float>(t - kDuskStart) / 400.0f);
  const int s = kDuskEnd - t;
  constexpr int kSky[3] = {254, 182, 123};
  for (int i = 0; i < 3; ++i) state.normalBackground[i] = static_cast<int16_t>(s * kSky[i] / 1500);
  SetFogRgb(state.normalBackground[0], state.normalBackground[1], state.normalBackground[2]);
}

// A single object tossed up from the defeated midboss that falls and bounces.
void TossFromMidboss(Actor* actors) {
  SpawnBullet(actors, 1,
              {.group = 36,
               .offset = {0.0f, 10.0f, 5.0f},
               .positionMode = kPositionOffset,
               .distance = 0.0f,
               .axes = {},
               .angles = {},
               .vector = {},
               .velocityMode = kVelocityRadial,
               .speed = 5.0f,
               .jitter = 0.0f,
               .lifetime = 1.0f,
               .params = {-0.5f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
               .motion = &MotionFallAndBounce,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
}

void StartBossFight(GameState& state, Actor* actors) {
  Actor& boss = actors[1];
  EnterBossSection(state, boss);
  ReleaseImage(boss.portraitImage);
  boss.portraitImage = LoadImageFile(kBossPortrait);
}

}  // namespace

void PhantasmRoad1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  RunStreams(actors, t);
  RunSidePairs(actors, t);
  RunCrosses(actors, t);
  RunLateSidePairs(actors, t);
  if (t == 1100 || t == 2700) PlaySe(sounds, kSoundPw);
  RunRising(actors, t);
  if (t == kDuskStart) {
    ShowDecorModel(state, kNightDomeDecor, 1);
    SetDecorOpacity(state, kNightDomeDecor, 0.0f);
  }
  if (t >= kDuskStart && t < kDuskEnd) Dusk(state, t);
  RunCurtains(actors, t);
  RunFairyLines(actors, t);
  if (t == kDuskEnd) {
    ShowDecorModel(state, kNightDomeDecor, 1);
    SetDecorOpacity(state, kNightDomeDecor, 1.0f);
  }
  if (t == kMidbossSwitchFrame) StartTalkingMidbossFight(state, actors);
}

void PhantasmRoad2(GameState& state, Actor* actors, EffectSprite*, SoundSet, StageWork&) {
  const int t = state.sectionFrame;
  if (t == kTossFrame) TossFromMidboss(actors);
  if (t == kBossSwitchFrame) StartBossFight(state, actors);
}
