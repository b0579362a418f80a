// The Phantasm boss's turning-ring card: the night dome gives way to one of
// the Phantasm domes, the boss high at the back looks down and slowly turns
// its gaze, fires a ring that opens like an umbrella, sends homing markers
// that the ring's bullets destroy (a marker that reaches the player brings a
// counter-volley instead of a miss), and every 60 frames lays two beams that
// swing toward each other.
//
// StageWork record 0 holds the gaze target; record 5's x is the counter-volley
// flag, set by the collision pass when a marker reaches the player.
#include <algorithm>
#include <cstddef>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_spawn.h"
#include "objects/model_visibility.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/phantasm/phantasm_boss_cards.h"
#include "scripts/script_helpers.h"
#include "scripts/spell_cards.h"
#include "scripts/stage_routines.h"
#include "scripts/stage_script.h"

namespace {

using phantasm::kNightDomeDecor;
using phantasm::kZero;
using phantasm::PiTimes;
using phantasm::Turned;

constexpr std::size_t kGazeTarget = 0;
constexpr std::size_t kVolleyFlag = 5;
constexpr int kRingGroup = 15;
constexpr int kMarkerGroup = 39;
constexpr int kVolleyGroup = 4;
constexpr int kBeamGroup = 28;
constexpr int kMarkersScanned = 24;
constexpr int kDomeDecor = kStageModelCount + kPhantasmDomeFirst + 4;

KitHandle Decor(GameState& state, int index) { return *DecorModelSlot(state, index); }

void SetDark(KitHandle model, float b) { SetModelEmissiveScale(model, ColorF{b, b, b, 0.0f}); }

// The night dome fades out over 20 frames, the Phantasm dome in over the next
// 20. The fractions are real: the fades run in twentieths.
void Scenery(GameState& state, int t) {
  const KitHandle night = Decor(state, kNightDomeDecor);
  const KitHandle dome = Decor(state, kDomeDecor);
  if (t < 20) {
    SetDark(night, static_cast<float>(20 - t) / 20.0f);
  } else if (t == 20) {
    SetDark(night, 0.0f);
    ShowDecorModel(state, kNightDomeDecor, 0);
    ShowDecorModel(state, kDomeDecor, 1);
    SetDark(dome, 0.0f);
    RotateModelEuler(dome, Vector3{-PiTimes(1, 5.0), PiTimes(1, 1.0), 0.0f});
  } else if (t <= 40) {
    SetDark(dome, static_cast<float>(t - 20) / 20.0f);
  }
}

// One of the four corner points: 80 along the boss's up axis, turned about
// its forward axis by 45, 135, 225 or 315 degrees (m = 0, 2, 4, 6).
Vector3 CornerPoint(const Actor& boss, int m) {
  return Turned(80.0f * boss.up, boss.forward, PiTimes(m, 4.0) + PiTimes(1, 4.0));
}

// Four homing bullets from the corner points, turning at the player by up to
// pi / 12 a tick: the markers (homing only, subtractive) or the real volley.
void CornerVolley(Actor* actors, int group, bool outward, uint8_t additive, uint8_t subtractive) {
  const Actor& boss = actors[1];
  for (int m = 0; m <= 6; m += 2) {
    const Vector3 v = CornerPoint(boss, m);
    SpawnBullet(actors, 1,
                {.group = group,
                 .offset = boss.position + v,
                 .positionMode = kPositionAbsolute,
                 .distance = 10.0f,
                 .axes = {},
                 .angles = {0.0f, 0.0f, 0.0f},
                 .vector = outward ? v : kZero,
                 .velocityMode = kVelocityRadial,
                 .speed = 10.0f,
                 .jitter = 0.0f,
                 .lifetime = 1.0f,
                 .params = {PiTimes(1, 12.0), 10000.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                 .motion = &MotionTurnTowardTag,
                 .additive = additive,
                 .subtractive = subtractive,
                 .size = 1.0f});
  }
}

// One ring of 32 whose latitude opens to 7 pi / 16 and whose longitude turns
// by pi / 40 per ring.
void UmbrellaRing(Actor* actors, int t) {
  const Actor& boss = actors[1];
  // A real quotient: the latitude opens smoothly over the first 41 frames.
  const float latitude = std::min(static_cast<float>(t - 50) / 30.0f, PiTimes(7, 16.0));
  SpawnBossRingSphere(actors,
                      {.latitudeSteps = 3,
                       .perRing = 32,
                       .rings = 1,
                       .latitudeOffset = latitude,
                       .longitudeOffset = PiTimes(t, 80.0),
                       .poles = 0,
                       .additive = 0,
                       .size = 1.0f},
                      {.group = kRingGroup,
                       .offset = kZero,
                       .distance = 10.0f,
                       .axes = BossAxes(boss),
                       .vector = kZero,
                       .velocityMode = kVelocityRadial,
                       .baseSpeed = 5.0f,
                       .jitter = 0.0f,
                       .spread = 0.0f,
                       .lifetime = 1.0f,
                       .params = {},
                       .motion = &MotionConstant});
}

// Every marker (records 0-23) that a ring bullet has come within 10 of ends.
void RingEndsMarkers(Actor& boss) {
  Bullet* markers = boss.groupBullets[kMarkerGroup];
  const Bullet* ring = boss.groupBullets[kRingGroup];
  const int scanned = std::min<int>(kMarkersScanned, boss.groupCapacity[kMarkerGroup]);
  for (int r = 0; r < scanned; ++r) {
    Bullet& marker = markers[r];
    if (!(marker.age >= 0.0f)) continue;
    for (int i = 0; i < boss.groupCapacity[kRingGroup]; ++i) {
      if (ring[i].age >= 0.0f && LengthSquared3(ring[i].position - marker.position) < 100.0f) {
        marker.age = -1.0f;
        marker.lifeLimit = -1.0f;
        break;
      }
    }
  }
}

// The gaze turns by pi / 320 a frame about G x F while G and F are more than
// pi / 128 apart. With the right-handed rotation that turn carries F away
// from G; G lies 30 degrees off the reverse of the first forward axis, so
// turning away from it keeps the boss looking down into the arena. When G and
// F are parallel the axis has no length and F stays for that frame.
void TurnGaze(Actor& boss, Vector3 target) {
  if (!(AngleBetween(target, boss.forward) > PiTimes(1, 128.0))) return;
  const Vector3 axis = Normalize3(Cross3(target, boss.forward));
  if (LengthSquared3(axis) == 0.0f) return;
  const Matrix4 m = RotationAboutAxis(axis, PiTimes(1, 320.0));
  boss.forward = TransformDirection(boss.forward, m);
  boss.up = TransformDirection(boss.up, m);
}

// Two beams 30 from the boss along B, square to the gaze, revolving toward
// each other about B' through the boss by pi / 300 a tick for 80 ticks.
void Beams(Actor* actors) {
  const Actor& boss = actors[1];
  const Vector3 f = boss.forward;
  const Vector3 b = RandomDirectionOnCone(f, PiTimes(1, 2.0));
  const Vector3 pivot = Turned(b, f, PiTimes(1, 2.0));
  const Vector3 p1 = boss.position;
  const float swing = PiTimes(1, 300.0);
  const float firstAngles[2] = {PiTimes(3, 4.0), PiTimes(1, 4.0)};
  const float speeds[2] = {swing, -swing};
  for (int i = 0; i < 2; ++i) {
    SpawnBullet(actors, 1,
                {.group = kBeamGroup,
                 .offset = kZero,
                 .positionMode = kPositionRotated,
                 .distance = 30.0f,
                 .axes = {{f, b, kZero}},
                 .angles = {firstAngles[i], PiTimes(1, 2.0), 0.0f},
                 .vector = kZero,
                 .velocityMode = kVelocityRadial,
                 .speed = speeds[i],
                 .jitter = 0.0f,
                 .lifetime = -80.0f,
                 .params = {p1.x, p1.y, p1.z, pivot.x, pivot.y, pivot.z},
                 .motion = &MotionConstant,
                 .additive = 0,
                 .subtractive = 0,
                 .size = 1.0f});
  }
}

}  // namespace

void PhantasmBossAttack14(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  Actor& boss = actors[1];
  const bool hasRecords = work.records.size() > kVolleyFlag;
  if (t == 0) {
    DeclareSpellCard(sounds, state, 71);
    boss.lockTarget = -1;
    boss.forward = Normalize3(Vector3{0.0f, -1.5f, 1.7f});
    boss.up = Turned(boss.forward, Vector3{1.0f, 0.0f, 0.0f}, -PiTimes(1, 2.0));
    if (hasRecords) work.records[kVolleyFlag].x = 0.0f;
    boss.moveTarget = Vector3{0.0f, 130.0f, -130.0f};
    ShowDecorModel(state, kDomeDecor, 0);
  }
  Scenery(state, t);
  if (t < 50 || !hasRecords) return;
  float& volley = work.records[kVolleyFlag].x;
  if (volley == 1.0f) {
    PlaySe(sounds, kSoundShot1);
    CornerVolley(actors, kVolleyGroup, true, 1, 0);
    volley = 0.0f;
  }
  if (t % 2 == 0) UmbrellaRing(actors, t);
  if (t % 20 == 0 && t > 120) CornerVolley(actors, kMarkerGroup, false, 0, 1);
  RingEndsMarkers(boss);
  if (t < 120) return;
  Vector3& gaze = work.records[kGazeTarget];
  if (t % 30 == 0) gaze = RandomDirectionOnCone(Normalize3(Vector3{0.0f, 1.5f, -1.7f}), PiTimes(1, 6.0));
  TurnGaze(boss, gaze);
  if (t % 60 == 0) {
    PlaySe(sounds, kSoundLaser);
    Beams(actors);
  }
}
