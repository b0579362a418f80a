// The midboss attacks of stage index 4: a normal attack of sweeping ring fans
// and arcs on a cycle of 158 frames, and the two jumping cards whose second
// form is the harder one.

#include "core/game_state.h"
#include "objects/bullet_spawn.h"
#include "platform/kit_math.h"
#include "scripts/spell_cards.h"
#include "scripts/stage5/stage5_common.h"
#include "scripts/stage_routines.h"

namespace {

using ::PlaySe;
using stage5::Ring;
using stage5::SpawnRing;

constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};

// The rows (F, U x F, F) with F the boss's forward axis turned by theta about
// its up axis U.
AxisRows TurnedAxes(const Actor& boss, float theta) {
  // Skips the rotation when theta is 0, which is how the jumping cards get the boss's own forward
  // axis.
  const Vector3 f = theta == 0.0f ? boss.forward : TransformDirection(boss.forward, RotationAboutAxis(boss.up, theta));
  return AxisRows{{f, Cross3(boss.up, f), f}};
}

// A fan sphere of the normal attack, turned by theta.
void FanSphere(Actor* actors, int d, float theta) {
  // Counts grow with difficulty: d = 2 gives a = 16, 8 per ring and 5 rings at speed 8.
  SpawnRing(actors, Ring{.a = 2 * d + 12,
                         .perRing = d + 6,
                         .rings = d + 3,
                         .group = 0,
                         .distance = 10.0f,
                         .axes = TurnedAxes(actors[1], theta),
                         .velocityMode = kVelocityRadial,
                         .baseSpeed = static_cast<float>(d + 6),
                         .lifetime = 10.0f});
}

// The arcs of one frame: for u = 0 to d an arc of `lastI` + 1 bullets at
// latitudes (first + 5 i) pi / 90, turned by base + sign (u pi / 10) / (d + 2).
struct ArcFrame {
  float base;  // radians
  float sign;
  int firstNumerator;
  int lastI;
  float roll;
};

void SpawnArcs(Actor* actors, int d, const ArcFrame& arc) {
  for (int u = 0; u <= d; ++u) {
    // Arc u turns a further u pi / (10 (d + 2)) and flies 1.2 faster; at d = 2 with base 0, arcs
    // 0, 1 and 2 turn by 0, pi / 40 and pi / 20 at speeds 4, 5.2 and 6.4.
    const float theta = arc.base + arc.sign * (static_cast<float>(u) * kPi / 10.0f) / static_cast<float>(d + 2);
    const AxisRows axes = TurnedAxes(actors[1], theta);
    const float speed = 0.5f * static_cast<float>(d) + 3.0f + 1.2f * static_cast<float>(u);
    // Bullets step 5 pi / 90 in the first angle; with firstNumerator 15 and lastI 12, for example,
    // an arc spans pi / 6 to 5 pi / 6.
    for (int i = 0; i <= arc.lastI; ++i) {
      SpawnBullet(actors, 1,
                  {.group = 10,
                   .offset = kZero,
                   .positionMode = kPositionRotated,
                   .distance = 5.0f,
                   .axes = axes,
                   .angles = {static_cast<float>(arc.firstNumerator + 5 * i) * kPi / 90.0f, kPi / 2.0f, arc.roll},
                   .vector = kZero,
                   .velocityMode = kVelocityViaPoint,
                   .speed = speed,
                   .jitter = 0.0f,
                   .lifetime = 1.0f,
                   .params = {},
                   .motion = &MotionConstant,
                   .additive = 0,
                   .subtractive = 0,
                   .size = 1.0f});
    }
  }
}

// The two jumping cards differ only in these values.
struct JumpCard {
  int card;
  int burstA[2];  // a = [0] d + [1]
  int burstPerRing[2];
  int burstRings[2];
  float burstSpeed;  // base speed = this + d + 0.8 (h / 6)
  int volleyA[2];
  int volleyPerRing[2];
  int volleyRings[2];
  int volleyN[4];     // the speed steps n of one volley frame; -1 ends
  float volleySpeed;  // base speed = d + this + n
};

// -1 in volleyN ends a volley frame early, so the first card fires two spheres per volley frame (n
// = 0, 2) and the second fires four (n = 0 to 3).
const JumpCard kJumpCards[2] = {
    {32, {2, 10}, {1, 6}, {1, 5}, 5.0f, {4, 16}, {1, 10}, {2, 4}, {0, 2, -1, -1}, 5.0f},
    {33, {4, 10}, {1, 6}, {2, 5}, 4.0f, {4, 8}, {1, 6}, {2, 3}, {0, 1, 2, 3}, 4.0f},
};

void JumpCardRoutine(GameState& state, Actor* actors, const SoundSet& sounds, const JumpCard& card) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const float df = static_cast<float>(d);
  // h runs a 121-frame jump cycle, and s flips each cycle: when s is 1 the boss heads for the -140
  // x side and then jumps to +140, and the next cycle mirrors that.
  const int h = t % 121;
  const float s = t % 242 < 121 ? 1.0f : -1.0f;
  const Vector3 side{140.0f * s, 0.0f, 0.0f};
  Actor& boss = actors[1];
  if (t == 0) DeclareSpellCard(sounds, state, card.card);
  if (h == 0) boss.moveTarget = BossMoveTarget(0) - side;
  if (h == 30) {
    stage5::Flash(actors, boss.position);
    boss.moveTarget = BossMoveTarget(0) + side;
    // Setting position as well as moveTarget makes the boss jump at once; the flash marks the spot
    // it left.
    boss.position = BossMoveTarget(0) + side;
  }
  if (h == 120) {
    stage5::Flash(actors, boss.position);
    // At h = 120, the last frame of a cycle, the boss jumps to (0, 0, -130) with a flash at its
    // old place.
    boss.moveTarget = Vector3{0.0f, 0.0f, -130.0f};
    boss.position = Vector3{0.0f, 0.0f, -130.0f};
  }
  if (h <= 28 && h % 2 == 0) {
    PlaySe(sounds, kSoundShot1);
    // Fifteen bursts at h = 0 to 28; speed steps 0.8 every 6 frames of h, e.g. 5 + 2 + 1.6 = 8.6
    // for the first card at d = 2, h = 12.
    SpawnRing(actors, Ring{.a = card.burstA[0] * d + card.burstA[1],
                           .perRing = card.burstPerRing[0] * d + card.burstPerRing[1],
                           .rings = card.burstRings[0] * d + card.burstRings[1],
                           .group = 10,
                           .distance = 10.0f,
                           .axes = TurnedAxes(boss, 0.0f),
                           .velocityMode = kVelocityRadial,
                           .baseSpeed = card.burstSpeed + df + 0.8f * static_cast<float>(h / 6),
                           .lifetime = 10.0f});
  }
  // Three volley frames; the sound plays once for the frame and once more for each sphere.
  if (h == 40 || h == 48 || h == 56) {
    PlaySe(sounds, kSoundShot1);
    for (int n : card.volleyN) {
      if (n < 0) break;
      PlaySe(sounds, kSoundShot1);
      SpawnRing(actors, Ring{.a = card.volleyA[0] * d + card.volleyA[1],
                             .perRing = card.volleyPerRing[0] * d + card.volleyPerRing[1],
                             .rings = card.volleyRings[0] * d + card.volleyRings[1],
                             .group = 0,
                             .distance = 10.0f,
                             .axes = TurnedAxes(boss, 0.0f),
                             .velocityMode = kVelocityRadial,
                             .baseSpeed = df + card.volleySpeed + static_cast<float>(n),
                             .lifetime = 10.0f});
    }
  }
}

}  // namespace

// 158-frame cycle: fans every fourth frame at c = 14 to 50 turn from -pi / 2 to 2 pi / 5, arcs
// follow at c = 50 to 59, then fans at c = 96 to 132 sweep back from pi / 2 to -2 pi / 5, with
// mirrored arcs at c = 132 to 141.
void Stage5MidbossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 158;
  // Frame 50 also fires the last fan and the first arc frame, and the boss's only move in the
  // cycle comes here.
  if (c == 50) actors[1].moveTarget = BossMoveTarget(1);
  if (c >= 14 && c <= 50 && (c - 14) % 4 == 0) {
    const int k = (c - 14) / 4;
    PlaySe(sounds, kSoundShot1);
    FanSphere(actors, d, static_cast<float>(k - 5) * kPi / 10.0f);
  }
  if (c >= 50 && c <= 59) {
    const int m = c - 50;
    PlaySe(sounds, kSoundShot1);
    SpawnArcs(actors, d,
              ArcFrame{.base = static_cast<float>(5 - m) * kPi / 10.0f + kPi / 20.0f,
                       .sign = 1.0f,
                       .firstNumerator = 35 - 10 * d,
                       .lastI = 4 * d + 4,
                       .roll = 3.0f * kPi / 8.0f});
  }
  if (c >= 96 && c <= 132 && (c - 96) % 4 == 0) {
    const int k = (c - 96) / 4;
    PlaySe(sounds, kSoundShot1);
    FanSphere(actors, d, static_cast<float>(5 - k) * kPi / 10.0f);
  }
  if (c >= 132 && c <= 141) {
    const int m = c - 132;
    PlaySe(sounds, kSoundShot1);
    SpawnArcs(actors, d,
              ArcFrame{.base = static_cast<float>(m - 5) * kPi / 10.0f - kPi / 20.0f,
                       .sign = -1.0f,
                       .firstNumerator = 30 - 10 * d,
                       .lastI = 4 * d + 6,
                       .roll = -3.0f * kPi / 8.0f});
  }
}

void Stage5MidbossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  JumpCardRoutine(state, actors, sounds, kJumpCards[0]);
}

void Stage5MidbossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  JumpCardRoutine(state, actors, sounds, kJumpCards[1]);
}
