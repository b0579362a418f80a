// The boss's normal attacks of stage index 0: two pools of four (slots 1-4
// and 6-9), each attack a 100-frame cycle that at its end hands the fight to
// another attack of its pool, chosen by one random draw. Slot 6 keeps its
// five aim lines in StageWork records 0-9 and fires them 40 frames later.
#include "core/game_state.h"
#include "platform/kit_math.h"
#include "scripts/figure_lines.h"
#include "scripts/stage1/stage1_common.h"
#include "scripts/stage_routines.h"

namespace {

using stage1::FireLopsided;
using stage1::FireMeridian;
using stage1::FlatAxes;
using stage1::kZero;
using stage1::Lopsided;
using stage1::Meridian;
using stage1::RePick;
using stage1::Ring;
using stage1::SpawnRing;

// The slot each normal attack hands over to, by the drawn r = 0, 1, 2.
constexpr int kNext1[3] = {2, 3, 4};
constexpr int kNext2[3] = {1, 3, 4};
constexpr int kNext3[3] = {1, 2, 4};
constexpr int kNext4[3] = {1, 2, 3};
constexpr int kNext6[3] = {7, 8, 9};
// Each table holds the three other slots of its pool, so an attack never picks itself or leaves
// its pool. kNext7 lists 9 before 8, which only changes which draw leads where.
constexpr int kNext7[3] = {6, 9, 8};
constexpr int kNext8[3] = {6, 7, 9};
constexpr int kNext9[3] = {6, 7, 8};

// Where unused or spent aim-line records are put.
constexpr Vector3 kParked{500.0f, 500.0f, 500.0f};
// Attack slot 6 keeps its aim lines in StageWork 0-11: line k from 2k to 2k + 1.
constexpr int kAimLineCount = 6;

// Called at c == 0 of every 100-frame cycle, so the boss gets a new BossMoveTarget(1) goal as each
// attack cycle starts.
void Move(Actor* actors) { actors[1].moveTarget = BossMoveTarget(1); }

// The lopsided sphere of slots 2 and 9.
void FireSlot2Figure(Actor* actors, const SoundSet& sounds, int d) {
  PlaySe(sounds, kSoundShot1);
  const float df = static_cast<float>(d);
  // For d = 0, a = 10, so rings run i = 4, 3, 2: three rings of n = 8 plus one pole bullet, 25 in
  // all. With speed 3 and amplitude 2, the first ring's bullets range from about 2.38 at lon0 = 0
  // to 3.62 at lon0 = pi.
  FireLopsided(actors, d,
               Lopsided{.a = 6 * d + 10,
                        .n = 2 * d + 8,
                        .b = 3 * d + 3,
                        .speed = static_cast<float>(d + 3),
                        .amplitude = 0.5f * df + 2.0f,
                        .sigma = 1.0f,
                        .group = 1,
                        .poleSpeed = static_cast<float>(d + 3)});
}

void ParkAimLines(StageWork& work) {
  for (int k = 0; k < 2 * kAimLineCount; ++k) {
    if (Vector3* r = StageWorkRecord(work, k)) *r = kParked;
  }
}

// Records line k from the boss toward the player (led by 40 times the
// player's velocity on Hard and Lunatic), 400 units long.
void RecordAimLine(Actor* actors, int d, StageWork& work, int k) {
  // Example at d = 2: a player at (0, 0, 100) with velocity (1, 0, 0) gives q = (40, 0, 100), and
  // the end sits 400 units from the boss along q - p.
  const Vector3 p = actors[1].position;
  const Actor& player = actors[0];
  const Vector3 q = d >= 2 ? player.position + player.velocity * 40.0f : player.position;
  Vector3* start = StageWorkRecord(work, 2 * k);
  Vector3* end = StageWorkRecord(work, 2 * k + 1);
  // Both records are needed; if either is null, the line is left as it was.
  if (start == nullptr || end == nullptr) return;
  *start = p;
  *end = p + Normalize3(q - p) * 400.0f;
}

// Fires line k as a standing beam from its start along the line, then parks
// the line.
void FireAimLine(Actor* actors, StageWork& work, int k) {
  Vector3* start = StageWorkRecord(work, 2 * k);
  Vector3* end = StageWorkRecord(work, 2 * k + 1);
  if (start == nullptr || end == nullptr) return;
  // Copies are taken first because both records are overwritten with kParked at the end.
  const Vector3 s = *start;
  const Vector3 e = *end;
  const Actor& boss = actors[1];
  // away is the start pushed back by the line's length: s = (0, 0, 0) and e = (0, 0, 400) give (0,
  // 0, -400).
  const Vector3 away = s * 2.0f - e;
  // The offset is s measured from the boss's current position, which can differ from the p stored
  // at recording time.
  SpawnBullet(actors, 1,
              {.group = 10,
               .offset = s - boss.position,
               .positionMode = kPositionOffset,
               .distance = 10.0f,
               .axes = {},
               .angles = {0.0f, 0.0f, 0.0f},
               .vector = s - e,
               .velocityMode = kVelocityViaPoint,
               .speed = 0.0f,
               .jitter = 0.0f,
               .lifetime = -50.0f,
               .params = {away.x, away.y, away.z, boss.up.x, boss.up.y, boss.up.z},
               .motion = &MotionConstant,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
  *start = kParked;
  *end = kParked;
}

}  // namespace

void Stage1BossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  // c is the frame within the current 100-frame cycle, while t keeps counting across cycles.
  const int c = t % 100;
  if (c == 0) Move(actors);
  // Volleys fall at c = 0, 16, 32, 48 and 64. rings = c * d / 65 truncates, so at d = 2 it is 0,
  // 0, 0, 1, 1, and at d = 0 it stays 0.
  if (c <= 64 && c % 16 == 0) {
    PlaySe(sounds, kSoundShot1);
    for (int i = 1; i <= 3; ++i) {
      // Three rings per volley differ only in speed; at d = 1 they move at 4.7, 6.4 and 8.1. Each
      // volley is turned pi/64 further than the last.
      SpawnRing(actors, Ring{.a = 64 - 4 * d,
                             .perRing = 8,
                             .rings = c * d / 65,
                             .longitudeOffset = static_cast<float>(c / 16) * (kPi / 64.0f),
                             .group = 2,
                             .distance = 10.0f,
                             .axes = BossAxes(actors[1]),
                             .velocityMode = kVelocityRadial,
                             .baseSpeed = (0.5f * static_cast<float>(d) + 1.2f) * static_cast<float>(i) + 3.0f,
                             .lifetime = 100.0f});
    }
  }
  if (c == 99) RePick(actors, kNext1);
}

void Stage1BossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 100;
  if (c == 0) Move(actors);
  // t % 10 == 0 exactly when c % 10 == 0, so d = 0 fires two figures (c = 0, 10) and every other d
  // fires four (c = 0-30).
  const int last = d == 0 ? 10 : 30;
  if (c <= last && t % 10 == 0) FireSlot2Figure(actors, sounds, d);
  if (c == 99) RePick(actors, kNext2);
}

void Stage1BossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const float df = static_cast<float>(d);
  const int c = t % 100;
  if (c == 0) {
    Move(actors);
    PlaySe(sounds, kSoundShot1);
    for (int i = 0; i <= 2; ++i) {
      SpawnRing(actors, Ring{.a = 32,
                             .perRing = 2 * d + 4,
                             .rings = d + 1,
                             .group = 5,
                             .distance = 10.0f,
                             .axes = BossAxes(actors[1]),
                             .velocityMode = kVelocityRadial,
                             .baseSpeed = (0.3f * df + 1.0f) * static_cast<float>(i) + 4.0f,
                             .lifetime = 80.0f});
    }
  }
  // Extra meridian spheres come only for d >= 1, at c = 0, 20 and 40.
  if (d >= 1 && c <= 40 && t % 20 == 0) {
    PlaySe(sounds, kSoundShot1);
    const int steps = 4 * d + 4;
    // The half-step offset follows t, not c. t = 20 puts it on c = 20, but t = 100 and 140 put it
    // on c = 0 and 40 of the second cycle. At d = 1, steps = 8 and the offset is pi/16.
    const float e = t % 40 == 20 ? kPi / static_cast<float>(2 * steps) : 0.0f;
    FireMeridian(actors, Meridian{.a = steps,
                                  .b = steps,
                                  .offset = e,
                                  .group = 0,
                                  .axes = FlatAxes(actors[1]),
                                  .baseSpeed = static_cast<float>(d + 4),
                                  .lifetime = 60.0f});
  }
  if (c == 99) RePick(actors, kNext3);
}

void Stage1BossAttack4(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 100;
  if (c == 0) Move(actors);
  // Four volleys fall at c = 0, 20, 40 and 60; the outer two use group 0 and the middle two group
  // 7.
  if (c <= 60 && t % 20 == 0) {
    PlaySe(sounds, kSoundShot1);
    const int steps = 2 * d + 8;
    // The offset follows t: it falls on the volleys with t mod 40 = 20.
    const bool outer = c == 0 || c == 60;
    const float step = kPi / static_cast<float>(2 * steps);
    // When the offset applies, the outer volleys turn it the other way: -pi/20 instead of pi/20 at
    // d = 1, where steps = 10.
    const float e = t % 40 == 20 ? (outer ? -step : step) : 0.0f;
    FireMeridian(actors, Meridian{.a = steps,
                                  .b = steps,
                                  .offset = e,
                                  .group = outer ? 0 : 7,
                                  .axes = FlatAxes(actors[1]),
                                  .baseSpeed = static_cast<float>(2 * d + 3),
                                  .lifetime = 120.0f});
  }
  if (c == 99) RePick(actors, kNext4);
}

void Stage1BossAttack6(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  // Before the section starts, every line is reset to kParked.
  if (t < 0) {
    ParkAimLines(work);
    return;
  }
  const int d = state.difficulty;
  const int c = t % 100;
  if (c == 0) {
    Move(actors);
    for (int i = 1; i <= 4; ++i) {
      // rings is d, so 0 at d = 0.
      SpawnRing(actors, Ring{.a = 32,
                             .perRing = 12,
                             .rings = d,
                             .group = 1,
                             .distance = 10.0f,
                             .axes = BossAxes(actors[1]),
                             .velocityMode = kVelocityRadial,
                             .baseSpeed = (0.3f * static_cast<float>(d) + 0.6f) * static_cast<float>(i) + 2.0f,
                             .lifetime = 1.0f});
    }
  }
  // Aim lines k = c / 5 = 0-4 are recorded at c = 0-20.
  if (t % 5 == 0 && c <= 20) {
    PlaySe(sounds, kSoundShot1);
    RecordAimLine(actors, d, work, c / 5);
    return;
  }
  if (t % 5 == 0 && c >= 40 && c <= 60) {
    PlaySe(sounds, kSoundLaser);
    FireAimLine(actors, work, c / 5 - 8);
    return;
  }
  if (c == 99) RePick(actors, kNext6);
}

void Stage1BossAttack7(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const float df = static_cast<float>(d);
  const int c = t % 100;
  if (c == 0) Move(actors);
  if (c <= 40 && t % 20 == 0) {
    PlaySe(sounds, kSoundShot1);
    // k comes from t, not c: 0 at t = 0, 1 at t = 20, and 1 again for c = 0 of the second cycle (t
    // = 100).
    const int k = (t % 40) / 20;
    for (int i = 0; i <= 1; ++i) {
      // At d = 0 and k = 0, the two layers move at 2 and 3.
      const float speed = static_cast<float>(k + 2) + 0.5f * df + (0.2f * df + 1.0f) * static_cast<float>(i);
      // The middle volley is a meridian sphere in group 8; the first and last are rings in group
      // 4.
      if (c == 20) {
        FireMeridian(actors, Meridian{.a = 4 * d + 6,
                                      .b = 4 * d + 6,
                                      .offset = 0.0f,
                                      .group = 8,
                                      .axes = FlatAxes(actors[1]),
                                      .baseSpeed = speed,
                                      .lifetime = 1.0f});
      } else {
        SpawnRing(actors, Ring{.a = 2 * d + 6,
                               .perRing = 2 * d + 6,
                               .rings = d + 3,
                               .group = 4,
                               .distance = 10.0f,
                               .axes = BossAxes(actors[1]),
                               .velocityMode = kVelocityRadial,
                               .baseSpeed = speed,
                               .lifetime = 1.0f});
      }
    }
  }
  if (c == 99) RePick(actors, kNext7);
}

void Stage1BossAttack8(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const float df = static_cast<float>(d);
  const int c = t % 100;
  if (c == 0) Move(actors);
  if (c <= 40 && t % 20 == 0) {
    PlaySe(sounds, kSoundShot1);
    const int k = (t % 40) / 20;
    // The middle volley at c = 20 is the smaller ring. At d = 1 it has perRing 6 and rings 3,
    // against 12 and 6 at c = 0 and 40.
    const bool middle = c == 20;
    for (int i = 0; i <= 1; ++i) {
      // At d = 1 and k = 0, the two layers move at 3.5 and 5.1.
      const float speed = static_cast<float>(k) + 2.5f + df + (0.4f * df + 1.2f) * static_cast<float>(i);
      SpawnRing(actors, Ring{.a = middle ? 2 * d + 6 : 4 * d + 12,
                             .perRing = middle ? 2 * d + 4 : 4 * d + 8,
                             .rings = middle ? d + 2 : 2 * d + 4,
                             .group = 6,
                             .distance = 10.0f,
                             .axes = BossAxes(actors[1]),
                             .velocityMode = kVelocityRadial,
                             .baseSpeed = speed,
                             .lifetime = 1.0f});
    }
  }
  if (c == 99) RePick(actors, kNext8);
}

void Stage1BossAttack9(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 100;
  if (c == 0) Move(actors);
  // Volleys come every 5 frames instead of slot 2's 10: two at d = 0 (c = 0, 5) and four otherwise
  // (c = 0-15).
  const int last = d == 0 ? 5 : 15;
  if (c <= last && t % 5 == 0) FireSlot2Figure(actors, sounds, d);
  if (c == 99) RePick(actors, kNext9);
}

void DrawStage1AimLines(const FigureView& view) { WorkSegmentPairs(view.work, kAimLineCount); }
