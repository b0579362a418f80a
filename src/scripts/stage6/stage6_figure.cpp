// The boss's figure cards of stage index 5: every 150 frames a figure of 176
// points is laid out around the boss in the StageWork and drawn with
// standing marker bullets (rays, chords, star lines); the easier card ends
// each figure in small ring spheres from its points, the harder one fires
// meridian pairs meanwhile.
#include "core/game_state.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "scripts/figure_lines.h"
#include "scripts/script_helpers.h"
#include "scripts/spell_cards.h"
#include "scripts/stage6/stage6_common.h"
#include "scripts/stage_routines.h"

namespace {

using stage6::kZero;

// Frames per figure; FigureRoutine and DrawStage6Figure both reduce sectionFrame by it.
constexpr int kCycle = 150;
// Records 0 to 161 hold G(s, j, m), 54 per series, and C and D fill 162 to 173; kFigureRecords
// covers the highest index, the centre at 199.
constexpr int kInnerFirst = 162;  // C(j); D(j) follow at 168
constexpr int kAhead = 198;       // A
constexpr int kCentre = 199;      // O
constexpr int kFigureRecords = 200;
// Latitude of each series, from 2 pi/5 for series 0 down to pi/5 for series 2.
constexpr float kLatitudes[3] = {2.0f * kPi / 5.0f, 3.0f * kPi / 10.0f, kPi / 5.0f};  // beta(s)

// The settings that separate the two figure cards: the card number declared at frame 0, meridian
// pairs at c 30 to 50, the star-line group, and ring bursts at c 75.
struct FigureCard {
  int card;
  bool meridianPairs;
  int starGroup;
  bool bursts;
};

constexpr FigureCard kEasyFigure{41, false, 6, true};
constexpr FigureCard kHardFigure{46, true, 10, false};

// The side axis scaled to r, turned by alpha about the forward axis, a
// quarter turn about the side axis, then gamma about the forward axis.
Vector3 FigurePoint(Vector3 f, Vector3 s, float r, float alpha, float gamma) {
  const Vector3 a = stage6::Turn(s * r, f, alpha);
  const Vector3 b = stage6::Turn(a, s, kPi / 2.0f);
  return stage6::Turn(b, f, gamma);
}

// j is wrapped into 0 to 5 first, so callers may pass j - 1 or j + 1: G(1, -1, 7) = 54 + 45 + 7 =
// 106.
int G(int s, int j, int m) { return 54 * s + 9 * ((j % 6 + 6) % 6) + m; }
int C(int j) { return kInnerFirst + (j % 6 + 6) % 6; }
int D(int j) { return kInnerFirst + 6 + (j % 6 + 6) % 6; }

// Runs at c 30 from the boss's pose on that frame, so later markers and drawn lines use these
// points even as the boss moves. Points m 0 to 3 lie 100 out, a pi/32 step off (beta, phi) in each
// sign pair; m 4 to 7 double them to 200, and m 8 sits at 300 on (beta, phi) itself.
void LayOutFigure(const Actor& boss, std::vector<Vector3>& w) {
  const Vector3 f = boss.forward;
  const Vector3 side = Cross3(boss.up, f);
  const Vector3 p = boss.position;
  w[kCentre] = p;
  w[kAhead] = p + f * 300.0f;
  for (int s = 0; s < 3; ++s) {
    const float beta = kLatitudes[s];
    for (int j = 0; j < 6; ++j) {
      // Series 1 is turned pi/6, so its six groups fall between those of series 0 and 2.
      const float phi = (s == 1 ? kPi / 6.0f : 0.0f) + static_cast<float>(j) * kPi / 3.0f;
      for (int i = 0; i < 4; ++i) {
        const float da = (i < 2 ? -kPi : kPi) / 32.0f;
        const float dg = (i % 2 == 0 ? -kPi : kPi) / 32.0f;
        const Vector3 small = FigurePoint(f, side, 100.0f, beta + da, phi + dg);
        w[static_cast<std::size_t>(G(s, j, i))] = small;
        // Doubling works because the points are still relative to the boss at this point.
        w[static_cast<std::size_t>(G(s, j, 4 + i))] = small * 2.0f;
      }
      w[static_cast<std::size_t>(G(s, j, 8))] = FigurePoint(f, side, 300.0f, beta, phi);
    }
  }
  for (int j = 0; j < 6; ++j) {
    const Vector3 c = FigurePoint(f, side, 100.0f, 7.0f * kPi / 16.0f, static_cast<float>(j) * kPi / 3.0f);
    w[static_cast<std::size_t>(C(j))] = c;
    w[static_cast<std::size_t>(D(j))] = c * 2.0f;
  }
  // Only records 0 to 173 are relative; the ahead and centre points were written absolute above.
  for (int e = 0; e <= 173; ++e) w[static_cast<std::size_t>(e)] = w[static_cast<std::size_t>(e)] + p;
}

// A standing marker at p pointing toward q.
void Marker(Actor* actors, Vector3 p, Vector3 q, int group, float speed, float lifetime) {
  SpawnBullet(actors, 1,
              {.group = group,
               .offset = p - actors[1].position,
               .positionMode = kPositionOffset,
               .distance = 0.0f,
               .axes = {},
               .angles = {0.0f, 0.0f, 0.0f},
               .vector = p - q,
               .velocityMode = kVelocityViaPoint,
               .speed = speed,
               .jitter = 0.0f,
               .lifetime = lifetime,
               .params = {},
               .motion = &MotionConstant,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
}

// Group points drawn by the rays and chords: four per group on series 0
// and 1, two on series 2.
int DrawnPoints(int s) { return s < 2 ? 4 : 2; }

// Markers from the centre to the first DrawnPoints(s) points of each group, then to each C point:
// 6 × (4 + 4 + 2) + 6 = 66 markers.
void Rays(Actor* actors, const std::vector<Vector3>& w) {
  const Vector3 o = w[kCentre];
  for (int s = 0; s < 3; ++s) {
    for (int j = 0; j < 6; ++j) {
      for (int m = 0; m < DrawnPoints(s); ++m)
        Marker(actors, o, w[static_cast<std::size_t>(G(s, j, m))], 10, 0.0f, -85.0f);
    }
  }
  for (int j = 0; j < 6; ++j) Marker(actors, o, w[static_cast<std::size_t>(C(j))], 10, 0.0001f, -85.0f);
}

// Joins point m to 7 - m within each group, then each C(j) to the doubled inner point three groups
// round; for example, C(0) joins D(3) = 171.
void Chords(Actor* actors, const std::vector<Vector3>& w) {
  for (int s = 0; s < 3; ++s) {
    for (int j = 0; j < 6; ++j) {
      for (int m = 0; m < DrawnPoints(s); ++m) {
        Marker(actors, w[static_cast<std::size_t>(G(s, j, m))], w[static_cast<std::size_t>(G(s, j, 7 - m))], 10,
               0.0001f, -70.0f);
      }
    }
  }
  for (int j = 0; j < 6; ++j) {
    Marker(actors, w[static_cast<std::size_t>(C(j))], w[static_cast<std::size_t>(D(j + 3))], 10, 0.0001f, -70.0f);
  }
}

// The eleven star lines of group j as (from, to) entries.
void StarLines(Actor* actors, const std::vector<Vector3>& w, int group) {
  // Each line ends at A or at a 300-radius point of series 0 or 1, giving 66 markers in the card's
  // starGroup.
  for (int j = 0; j < 6; ++j) {
    const int lines[11][2] = {
        {G(0, j, 6), kAhead},         {G(0, j, 7), kAhead},     {C(j), G(0, j, 8)},
        {G(1, j - 1, 7), G(0, j, 8)}, {G(0, j, 6), G(0, j, 8)}, {G(0, j + 1, 4), G(1, j, 8)},
        {G(2, j + 1, 6), G(1, j, 8)}, {G(0, j, 5), G(1, j, 8)}, {G(2, j, 7), G(1, j, 8)},
        {G(1, j - 1, 5), G(0, j, 8)}, {G(1, j, 4), G(0, j, 8)},
    };
    for (const auto& line : lines) {
      Marker(actors, w[static_cast<std::size_t>(line[0])], w[static_cast<std::size_t>(line[1])], group, 0.0001f,
             -55.0f);
    }
  }
}

// One small ring sphere at each of the 144 points m 0 to 7 of the 18 groups, its offset being that
// point relative to the boss.
void Bursts(Actor* actors, const std::vector<Vector3>& w) {
  const Actor& boss = actors[1];
  const AxisRows axes = stage6::AxesAlong(boss, boss.forward);
  for (int s = 0; s < 3; ++s) {
    for (int j = 0; j < 6; ++j) {
      for (int m = 0; m < 8; ++m) {
        stage6::FireRing(actors,
                         {.a = 3,
                          .perRing = 3,
                          .rings = 1,
                          .group = 3,
                          .baseSpeed = 2.5f,
                          .jitter = 3.0f,
                          .spread = 0.0f,
                          .lifetime = 1.0f,
                          .offset = w[static_cast<std::size_t>(G(s, j, m))] - boss.position,
                          .velocityMode = kVelocityViaPoint},
                         axes);
      }
    }
  }
}

// n 0 to 4 moves the longitude by pi/12 per call from pi/2, with the two spheres at +theta and
// -theta; the second is also shifted in latitude by pi/(2a), which is pi/18 at d 2 (a 9).
void MeridianPair(Actor* actors, const SoundSet& sounds, int d, int n) {
  PlaySe(sounds, kSoundShot1);
  const float theta = kPi / 2.0f + static_cast<float>(n) * kPi / 12.0f;
  const int a = 2 * d + 5;
  const AxisRows flat = stage6::FlatAxes(actors[1]);
  const float speed = static_cast<float>(d) + 5.0f;
  stage6::FireMeridian(actors,
                       {.a = a,
                        .b = 4,
                        .latitudeOffset = 0.0f,
                        .longitudeOffset = theta,
                        .group = 6,
                        .baseSpeed = speed,
                        .jitter = 0.0f,
                        .spread = 0.0f},
                       flat, stage6::kNoParams, &MotionConstant);
  stage6::FireMeridian(actors,
                       {.a = a,
                        .b = 4,
                        .latitudeOffset = kPi / static_cast<float>(2 * a),
                        .longitudeOffset = -theta,
                        .group = 3,
                        .baseSpeed = speed,
                        .jitter = 0.0f,
                        .spread = 0.0f},
                       flat, stage6::kNoParams, &MotionConstant);
}

// Each cycle runs in a fixed order: layout at c 30, rays at 45, chords at 60, star lines and any
// bursts at 75, and a move target at 149; the markers read the points laid out at c 30.
void FigureRoutine(GameState& state, Actor* actors, const SoundSet& sounds, StageWork& work, const FigureCard& card) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int c = t % kCycle;
  if (t == 0) DeclareSpellCard(sounds, state, card.card);
  if (card.meridianPairs && c >= 30 && c <= 50 && c % 5 == 0)
    MeridianPair(actors, sounds, state.difficulty, (c - 30) / 5);
  // The figure needs the stage's full work; a smaller one draws no figure.
  if (work.records.size() >= static_cast<std::size_t>(kFigureRecords)) {
    std::vector<Vector3>& w = work.records;
    if (c == 30) LayOutFigure(actors[1], w);
    if (c == 45) Rays(actors, w);
    if (c == 60) Chords(actors, w);
    if (c == 75) {
      StarLines(actors, w, card.starGroup);
      if (card.bursts) {
        PlaySe(sounds, kSoundShot1);
        Bursts(actors, w);
      }
    }
  }
  if (c == 149) actors[1].moveTarget = BossMoveTarget(1);
}

}  // namespace

void Stage6BossAttack5(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  FigureRoutine(state, actors, sounds, work, kEasyFigure);
}

void Stage6BossAttack6(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  FigureRoutine(state, actors, sounds, work, kHardFigure);
}

void DrawStage6Figure(const FigureView& view) {
  StageWork& work = view.work;
  // Wrapped into 0 to 149 even for a negative sectionFrame: -1 gives 149.
  const int t = ((view.state.sectionFrame % kCycle) + kCycle) % kCycle;
  // Slot 6 draws group A and the chords as rays.
  const bool rays = view.actors[1].role == 6;
  // Figure point i = 6s + j holds its nine points at 9i..9i + 8 (G(s, j, m)).
  if (t >= 30 && t < 45) {
    for (int i = 0; i < 18; ++i) {
      const int kCount = i >= 12 ? 2 : 4;
      for (int k = 0; k < kCount; ++k) WorkLine(work, kCentre, 9 * i + k, rays);
    }
    for (int j = 0; j < 6; ++j) WorkLine(work, kCentre, C(j), rays);
  }
  // Like the ray window, each window opens at the layout frame 30 and closes when FigureRoutine
  // spawns the matching markers: chords at 60 and star lines at 75.
  if (t >= 30 && t < 60) {
    for (int i = 0; i < 18; ++i) {
      WorkLine(work, 9 * i, 9 * i + 7, rays);
      WorkLine(work, 9 * i + 1, 9 * i + 6, rays);
      if (i < 12) {
        WorkLine(work, 9 * i + 2, 9 * i + 5, rays);
        WorkLine(work, 9 * i + 3, 9 * i + 4, rays);
      }
    }
    for (int j = 0; j < 6; ++j) WorkLine(work, C(j), D(j + 3), rays);
  }
  if (t >= 30 && t < 75) {
    for (int i = 0; i < 6; ++i) {
      const int a = 9 * i;
      // p, q, r and u are wrapped G indexes written out: p = G(1, i - 1, 7) = 52 + 9i, which wraps
      // to 106 at i 0, and q = G(0, i + 1, 4) wraps to 4 at i 5.
      const int p = i == 0 ? 106 : 52 + a;
      const int q = i < 5 ? 13 + a : 4;
      const int r = i < 5 ? 123 + a : 114;
      const int u = i == 0 ? 104 : 50 + a;
      const int pairs[11][2] = {{6 + a, kAhead},   {7 + a, kAhead}, {D(i), 8 + a},  {p, 8 + a},
                                {60 + a, 8 + a},   {q, 62 + a},     {r, 62 + a},    {5 + a, 62 + a},
                                {115 + a, 62 + a}, {u, 8 + a},      {58 + a, 8 + a}};
      for (const auto& pr : pairs) WorkLine(work, pr[0], pr[1], true);
    }
  }
}
