// The last four boss attacks of stage index 2: the turning kunai fans with
// their burst, and the three swirl cards (each fires only on the difficulties
// whose AttackSequence holds it, and otherwise only sounds and moves).
#include "core/game_state.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/spell_cards.h"
#include "scripts/stage3/stage3_common.h"
#include "scripts/stage_routines.h"

namespace {

using stage3::BossAxes;
using stage3::PlaySe;
using stage3::SwirlVolley;

constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};

// A bullet 'distance' out from the boss, radial, with the forward axis divided
// by `divisor` as its acceleration per tick.
BulletSpawn AcceleratingShot(const Actor& boss, float distance, float lifetime, float divisor) {
  // The acceleration goes into params[0..2]. A caller that switches motion, as KunaiFan does,
  // overwrites those slots with its own values.
  const Vector3 a = boss.forward / divisor;
  return BulletSpawn{.group = 0,
                     .offset = kZero,
                     .positionMode = kPositionRotated,
                     .distance = distance,
                     .axes = BossAxes(boss),
                     .angles = {0.0f, 0.0f, 0.0f},
                     .vector = kZero,
                     .velocityMode = kVelocityRadial,
                     .speed = 0.0f,
                     .jitter = 0.0f,
                     .lifetime = lifetime,
                     .params = {a.x, a.y, a.z, 0.0f, 0.0f, 0.0f},
                     .motion = &MotionAccelerate,
                     .additive = 0,
                     .subtractive = 0,
                     .size = 1.0f};
}

// Four shells of kunai fanned over a half sphere; the fan at c = 0 starts
// from the far pole, the one at c = 30 from the near one.
void KunaiFan(GameState& state, Actor* actors, bool first) {
  // Uses n = 2d + 10 meridians. Shell k has speed 1.5k + d + 2 and params[0] = 35 - 5d - 2k; for
  // example, d = 1 and k = 3 give speed 7.5 and 24.
  const int d = state.difficulty;
  const Actor& boss = actors[1];
  const int n = 2 * d + 10;
  const float nf = static_cast<float>(n);
  AxisRows axes = BossAxes(boss);
  axes.row[2] = kZero;  // the spawn skips the third turn
  BulletSpawn s = AcceleratingShot(boss, 20.0f, 160.0f, 1.0f);
  s.group = first ? 6 : 10;
  s.axes = axes;
  // From here params[0..2] hold the per-shell values set below rather than the acceleration from
  // AcceleratingShot.
  s.motion = &MotionTurn150AtAge;
  for (int k = 0; k < 4; ++k) {
    s.speed = 1.5f * static_cast<float>(k) + static_cast<float>(d) + 2.0f;
    s.params[0] = static_cast<float>(35 - 5 * d - 2 * k);
    s.params[1] = first ? 1.0f : -1.0f;
    s.params[2] = 0.0f;
    for (int m = 0; m < n; ++m) {
      // Odd meridians stop one latitude earlier so columns stagger. With n = 12, even m gets 5
      // latitudes and odd m gets 4.
      const int lastI = m % 2 == 1 ? n / 2 - 2 : n / 2 - 1;
      for (int i = 1; i <= lastI; ++i) {
        const float step = static_cast<float>(i) * kPi / nf;
        // The first fan counts latitudes down from pi; the second counts up from 0.
        s.angles[0] = first ? kPi - step : step;
        s.angles[1] = -static_cast<float>(m) * kPi / nf;
        s.angles[2] = 0.0f;
        SpawnBullet(actors, 1, s);
      }
    }
  }
}

// Fires one ring sphere 20 units out whose axes put -forward in rows 0 and 2. Its bullets
// accelerate by forward / (10 - d) per tick.
void KunaiBurst(GameState& state, Actor* actors) {
  const int d = state.difficulty;
  const Actor& boss = actors[1];
  const Vector3 f = boss.forward;
  const Vector3 a = f / static_cast<float>(10 - d);
  const AxisRows axes = BossAxes(boss);
  const RingLayout layout{.latitudeSteps = 4 * d + 20,
                          .perRing = 2 * d + 8,
                          .rings = 2 * d + 6,
                          .latitudeOffset = 0.0f,
                          .longitudeOffset = 0.0f,
                          .poles = 1,
                          .additive = 0,
                          .size = 1.0f};
  const SphereVolley volley{.group = 8,
                            .offset = kZero,
                            .distance = 20.0f,
                            .axes = AxisRows{{-f, axes.row[1], -f}},
                            .vector = f * 5.0f,
                            .velocityMode = kVelocityRadial,
                            .baseSpeed = 2.0f,
                            .jitter = 10.0f,
                            .spread = 3.0f,
                            .lifetime = 120.0f,
                            .params = {a.x, a.y, a.z, 0.0f, 0.0f, 0.0f},
                            .motion = &MotionAccelerate};
  SpawnRingSphere(actors, 1, layout, volley);
}

// Group of row i of each card's swirl volley.
int Card12Group(int i) { return i % 3 == 1 ? 1 : 0; }
// Rows 5, 11, 17 and so on take group 9; other rows take i mod 5, so i = 7 gives 2.
int Card13Group(int i) { return i % 6 == 5 ? 9 : i % 5; }
int Card11Group(int i) {
  static constexpr int kGroups[3] = {3, 4, 0};  // i mod 3 = 0, 1, 2
  return kGroups[i % 3];
}

// Card 12's stream: n columns of 2n leaves turning by pi / (4n) every 5 frames.
void LeafStream(GameState& state, Actor* actors, int n) {
  // Group cycles 9, 1, 2, 4 by row. Each bullet leaves at speed 2 and accelerates by forward / (9
  // - d).
  static constexpr int kGroups[4] = {9, 1, 2, 4};
  const int t = state.sectionFrame;
  const float nf = static_cast<float>(n);
  BulletSpawn s = AcceleratingShot(actors[1], 20.0f, 120.0f, static_cast<float>(9 - state.difficulty));
  s.speed = 2.0f;
  s.angles[1] = kPi / 2.0f;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < 2 * n; ++i) {
      s.group = kGroups[i % 4];
      s.angles[0] = static_cast<float>(i) * kPi / nf + (j % 2 == 1 ? kPi / (2.0f * nf) : 0.0f);
      s.angles[2] = static_cast<float>(j) * kPi / nf + static_cast<float>(t % 200) * kPi / (20.0f * nf);
      SpawnBullet(actors, 1, s);
    }
  }
}

// Card 11's rays: the same directions every volley, each bullet one draw for
// its speed.
void LeafRays(GameState& state, Actor* actors, int n) {
  static constexpr int kGroups[3] = {9, 1, 2};
  const int d = state.difficulty;
  const float nf = static_cast<float>(n);
  // Lifetime 20 and acceleration forward / 11 are fixed. Only the jitter, d + 5, depends on
  // difficulty.
  BulletSpawn s = AcceleratingShot(actors[1], 10.0f, 20.0f, 11.0f);
  s.jitter = static_cast<float>(d + 5);
  for (int j = 0; j < n; ++j) {
    // Odd columns stop one row earlier, so neighbouring columns interleave.
    const int lastI = j % 2 == 1 ? n - 2 : n - 1;
    for (int i = 1; i <= lastI; ++i) {
      const int r = RandomUpTo(30);
      s.group = kGroups[j % 3];
      s.angles[0] = static_cast<float>(i) * kPi / nf;
      s.angles[1] = static_cast<float>(j) * kPi / nf;
      s.angles[2] = 0.0f;
      s.speed = 2.0f + static_cast<float>(r) / 15.0f;
      SpawnBullet(actors, 1, s);
    }
  }
}

}  // namespace

// Runs a 150-frame cycle: fans at c = 0 and 30, a burst at 60 and a new move target at 90. It
// never calls ArrivalMark or touches the flag, and the move plays no sound.
void Stage3BossAttack5(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int c = t % 150;
  if (c == 0 || c == 30) {
    PlaySe(sounds, kSoundShot1);
    KunaiFan(state, actors, c == 0);
  }
  if (c == 60) {
    PlaySe(sounds, kSoundShot1);
    KunaiBurst(state, actors);
  }
  if (c == 90) actors[1].moveTarget = BossMoveTarget(1);
}

void Stage3BossAttack6(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  stage3::ArrivalMark(actors, sounds, work);
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int c = t % 100;
  const int d = state.difficulty;
  const bool fires = d >= 2;
  const bool lunatic = d >= 3;
  if (t == 0) DeclareSpellCard(sounds, state, 12);
  // Because 100 is a multiple of 5, this sounds at c = 5, 10, ..., 45 (nine ticks), but the stream
  // fires only from difficulty 2.
  if (t % 5 == 0 && c >= 1 && c <= 45) {
    PlaySe(sounds, kSoundShot1);
    if (fires) LeafStream(state, actors, lunatic ? 8 : 6);
  }
  // Requiring t >= 100 makes the first swirl come at t = 100. Lunatic uses 16 columns with rows
  // 2..13; hard uses 12 columns with rows 2..9.
  if (c == 0 && t >= 100 && fires) {
    const SwirlVolley volley = lunatic ? SwirlVolley{16, 13, kPi / 32.0f, kPi / 64.0f, &Card12Group, 5.0f, 2.0f}
                                       : SwirlVolley{12, 9, kPi / 24.0f, kPi / 448.0f, &Card12Group, 5.0f, 2.0f};
    stage3::SpawnSwirlVolley(actors, volley);
  }
  if (c == 90) stage3::MoveBoss(actors, sounds, work);
}

void Stage3BossAttack7(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  stage3::ArrivalMark(actors, sounds, work);
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  if (t == 0) DeclareSpellCard(sounds, state, 13);
  // The else-if makes the move at t mod 100 = 90 skip any frame that is also a multiple of 15,
  // such as t = 90 or 390.
  if (t % 15 == 0) {
    PlaySe(sounds, kSoundShot1);
    if (d >= 1) {
      // Uses n = 2d + 10 columns with rows up to 2d + 5, and fires only from difficulty 1.
      const int n = 2 * d + 10;
      const float nf = static_cast<float>(n);
      stage3::SpawnSwirlVolley(actors, {n, 2 * d + 5, kPi / (2.0f * nf), kPi / (4.0f * nf), &Card13Group, 5.0f, 2.0f});
    }
  } else if (t % 100 == 90) {
    stage3::MoveBoss(actors, sounds, work);
  }
}

void Stage3BossAttack8(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  stage3::ArrivalMark(actors, sounds, work);
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int c = t % 100;
  const int d = state.difficulty;
  // Fires only on difficulties 0 and 1. The swirl uses 12 or 16 columns, and LeafRays uses 6 or 8.
  const bool fires = d <= 1;
  const int n = d == 0 ? 12 : 16;
  const float nf = static_cast<float>(n);
  if (t == 0) DeclareSpellCard(sounds, state, 11);
  if (t % 5 == 0 && c >= 1 && c <= 45) {
    PlaySe(sounds, kSoundShot1);
    if (fires) LeafRays(state, actors, d == 0 ? 6 : 8);
  }
  if (c == 0 && t >= 100 && fires) {
    // Swirl speed is d + 4 and jitter is 5; the other two swirl cards use speed 5 and jitter 2.
    stage3::SpawnSwirlVolley(actors, {n, d == 0 ? 9 : 13, kPi / (2.0f * nf), kPi / (4.0f * nf), &Card11Group,
                                      static_cast<float>(d) + 4.0f, 5.0f});
  }
  if (c == 90) stage3::MoveBoss(actors, sounds, work);
}
