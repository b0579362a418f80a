// The midboss attacks of stage index 2: a normal attack of sprays, aimed
// pairs and a burst on a cycle of 193 frames, and the twin flower cards whose
// second form is the harder one.
#include <cmath>
#include <numbers>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "scripts/spell_cards.h"
#include "scripts/stage3/stage3_common.h"
#include "scripts/stage_routines.h"

namespace {

using stage3::BossAxes;
using stage3::PlaySe;

constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};
constexpr Vector3 kWorldZ{0.0f, 0.0f, 1.0f};

// Every sphere here: latitude and longitude offsets 0, poles, no blending,
// size 1, distance 10, lifetime 1 (no limit), MotionConstant.
void MidbossSphere(Actor* actors, int a, int perRing, int rings, int group, Vector3 offset, int velocityMode,
                   float baseSpeed, float jitter, float spread) {
  const RingLayout layout{.latitudeSteps = a,
                          .perRing = perRing,
                          .rings = rings,
                          .latitudeOffset = 0.0f,
                          .longitudeOffset = 0.0f,
                          .poles = 1,
                          .additive = 0,
                          .size = 1.0f};
  const SphereVolley volley{.group = group,
                            .offset = offset,
                            .distance = 10.0f,
                            .axes = BossAxes(actors[1]),
                            .vector = kZero,
                            .velocityMode = velocityMode,
                            .baseSpeed = baseSpeed,
                            .jitter = jitter,
                            .spread = spread,
                            .lifetime = 1.0f,
                            .params = {},
                            .motion = &MotionConstant};
  // Goes through SpawnBossRingSphere rather than SpawnRingSphere with actor 1 as the boss routines
  // do.
  SpawnBossRingSphere(actors, layout, volley);
}

// The two flower cards differ only in these values.
struct FlowerCard {
  // Spell card number passed to DeclareSpellCard at t = 0.
  int card;
  int rings;             // I
  float swing;           // A: amplitude of the latitude swing
  int latitudeDivisor;   // R: ring i sits at i pi / R
  int lightDifficulty;   // the difficulty of the light form
  float lightSpeed1[2];  // V1 = [0] d + [1], light form
  float lightSpeed2[2];  // V2
  float fullSpeed1[2];   // full form
  float fullSpeed2[2];
  // Copied into every flower bullet's params. The second card's 40 and 20 go with its
  // MotionTurnTwice.
  float params[6];
  BulletMotion motion;
  int sphereA[2];  // a = [0] d + [1]
  int spherePerRing[2];
  int sphereRings[2];
};

// clang-format off
const FlowerCard kFlowerCards[2] = {
    {7, 4, kPi / 12.0f, 10, 0, {1.0f, 4.0f}, {1.0f, 4.0f}, {1.0f, 4.0f}, {1.0f, 4.0f}, {0, 0, 0, 0, 0, 0},
     &MotionConstant, {4, 20}, {2, 12}, {1, 5}},
    {8, 3, 5.0f * kPi / 48.0f, 8, 2, {1.0f, 3.5f}, {0.4f, 3.5f}, {1.0f, 4.0f}, {0.4f, 4.0f}, {40, 20, 0, 0, 0, 0},
     &MotionTurnTwice, {4, 16}, {2, 10}, {1, 5}},
};
// clang-format on

void FlowerBullet(Actor* actors, const AxisRows& axes, const FlowerCard& card, float latitude, float longitude,
                  float speed) {
  SpawnBullet(
      actors, 1,
      {.group = 1,
       .offset = kZero,
       .positionMode = kPositionRotated,
       .distance = 10.0f,
       .axes = axes,
       .angles = {latitude, kPi / 2.0f, longitude},
       .vector = {0.0f, 0.0f, -12.0f},
       .velocityMode = kVelocityViaPoint,
       .speed = speed,
       .jitter = 0.0f,
       .lifetime = 1.0f,
       .params = {card.params[0], card.params[1], card.params[2], card.params[3], card.params[4], card.params[5]},
       .motion = card.motion,
       .additive = 0,
       .subtractive = 0,
       .size = 1.0f});
}

// Every 6 frames, fires for each ring i = 1..rings pairs of bullets at longitudes base + turn and
// base - turn, at speed1 and speed2, so the two streams spin in opposite directions. A ring sphere
// fires whenever t mod 40 is 39.
void FlowerCardRoutine(GameState& state, Actor* actors, const SoundSet& sounds, const FlowerCard& card) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const float df = static_cast<float>(d);
  if (t == 0) DeclareSpellCard(sounds, state, card.card);
  if (t % 6 == 0) {
    // The light form runs only on the card's lightDifficulty: 0 for card 7, 2 for card 8. It takes
    // j = 0..6 (4 pairs) with step pi/4; otherwise j = 0..8 (5 pairs) with step pi/5.
    const bool light = d == card.lightDifficulty;
    const int lastJ = light ? 6 : 8;
    const float S = light ? kPi / 4.0f : kPi / 5.0f;
    const float* v1 = light ? card.lightSpeed1 : card.fullSpeed1;
    const float* v2 = light ? card.lightSpeed2 : card.fullSpeed2;
    // For example, card 8's full form at d = 3 gives speed1 = 1·3 + 4 = 7 and speed2 = 0.4·3 + 4 =
    // 5.2.
    const float speed1 = v1[0] * df + v1[1];
    const float speed2 = v2[0] * df + v2[1];
    const AxisRows axes = BossAxes(actors[1]);
    // The angle sums are formed in double precision and stored as floats.
    constexpr double pi = std::numbers::pi;
    const double td = static_cast<double>(t);
    for (int i = 1; i <= card.rings; ++i) {
      // Latitude swings with a 30-frame period and the card's amplitude about the ring centre
      // i·pi/R. For card 7, ring 2 centres at pi/5.
      const float latitude = static_cast<float>(static_cast<double>(card.swing) * std::sin(2.0 * pi * td / 30.0) +
                                                static_cast<double>(i) * pi / card.latitudeDivisor);
      for (int j = 0; j <= lastJ; j += 2) {
        const double base = static_cast<double>(j) * S + static_cast<double>(i) * S;
        // The turn covers 2pi every 150 frames.
        const double turn = 2.0 * td * pi / 150.0;
        FlowerBullet(actors, axes, card, latitude, static_cast<float>(base + turn), speed1);
        FlowerBullet(actors, axes, card, latitude, static_cast<float>(base - turn), speed2);
      }
    }
  }
  if (t % 40 == 39) {
    // For card 7 at d = 3: a = 32, perRing = 18 and rings = 8, at speed 0.5·3 + 3 = 4.5.
    MidbossSphere(actors, card.sphereA[0] * d + card.sphereA[1], card.spherePerRing[0] * d + card.spherePerRing[1],
                  card.sphereRings[0] * d + card.sphereRings[1], 0, kZero, kVelocityRadial, 0.5f * df + 3.0f, 0.0f,
                  0.0f);
  }
}

}  // namespace

// Runs a 193-frame cycle: sprays every 6 frames for c < 48 (eight), moves at 78 and 126, aimed
// pairs at 84 and 132 from difficulty 2 and at 96 and 144 on difficulty 3, and a burst at 126.
void Stage3MidbossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  stage3::ArrivalMark(actors, sounds, work);
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int c = t % 193;
  const int d = state.difficulty;
  const float df = static_cast<float>(d);
  if (c == 78 || c == 126) {
    // Clears the arrival flag so ArrivalMark marks again at the new target.
    stage3::SetArrivalFlag(work, 0.0f);
    PlaySe(sounds, kSoundKira);
    actors[1].moveTarget = BossMoveTarget(1);
  }
  if (c < 48 && c % 6 == 0) {
    PlaySe(sounds, kSoundShot1);
    const Vector3 w = RandomDirection(4.0f);
    // The spray offset climbs 2 units of z per frame of c, from 0 at c = 0 to 84 at c = 42, plus a
    // fresh RandomDirection(4.0f) draw.
    MidbossSphere(actors, 2 * d + 12, 2 * d + 8, d + 6, 5, w + Vector3{0.0f, 0.0f, 2.0f * static_cast<float>(c)},
                  kVelocityViaPoint, 0.4f * df + 2.4f, 3.0f, 3.0f);
  }
  const bool aimed = (d >= 2 && (c == 84 || c == 132)) || (d == 3 && (c == 96 || c == 144));
  if (aimed) {
    PlaySe(sounds, kSoundShot1);
    for (int i = 0; i < 2; ++i) {
      const Vector3 v = RandomDirectionInCone(kWorldZ, 0.0f, kPi / 6.0f);
      // The second sphere of each pair is 0.8 faster. Each offset is 50 units along its own
      // direction within pi/6 of world +z.
      MidbossSphere(actors, 2 * d + 12, 2 * d + 8, 2 * d + 11, 0, v * 50.0f, kVelocityViaPoint,
                    0.4f * df + 3.7f + 0.8f * static_cast<float>(i), 0.0f, 0.0f);
    }
  }
  if (c == 126) {
    // The burst is 36 by 18 by 18 at d = 0 and 54 by 27 by 27 at d = 3, always at speed 3.
    MidbossSphere(actors, 6 * d + 36, 3 * d + 18, 3 * d + 18, 7, kZero, kVelocityRadial, 3.0f, 0.0f, 0.0f);
  }
}

// Uses the card 7 row, whose light and full speeds are equal.
void Stage3MidbossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  FlowerCardRoutine(state, actors, sounds, kFlowerCards[0]);
}

// Uses the card 8 row with MotionTurnTwice; its light form is on difficulty 2.
void Stage3MidbossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  FlowerCardRoutine(state, actors, sounds, kFlowerCards[1]);
}
