// The boss's four spell cards of stage index 1: half-turns of braking
// meridians that turn as they restart (Hard and Lunatic only); ring spheres
// that all stop together and scatter after a flash; spheres laid out about
// random points near the boss; and tilted spokes that brake and turn
// (Easy and Normal only).
#include <cmath>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_motions.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/spell_cards.h"
#include "scripts/stage2/stage2_common.h"
#include "scripts/stage_routines.h"

namespace {

using namespace stage2;

// The meridian half-turns of the braking card on the difficulties that
// reach it.
struct HalfTurn {
  float step;     // w, between meridians and between bullets on one
  int meridians;  // N
  int divisor;    // D: p1 falls by pi/15 every D frames of the cycle
  float speeds[2];
};

constexpr HalfTurn kHardHalfTurn{PiOver(6), 6, 6, {4.5f, 5.3f}};
constexpr HalfTurn kLunaticHalfTurn{PiOver(8), 8, 8, {5.0f, 6.2f}};

void HalfTurnVolley(Actor* actors, const HalfTurn& h, int c, float p0) {
  const Actor& boss = actors[1];
  const AxisRows axes = BossAxes(boss);
  const float p1 = PiOver(3) - static_cast<float>(c / h.divisor) * PiOver(15);
  const float half = h.step / 2.0f;
  const float turn = static_cast<float>(c / 40) * h.step / 3.0f;
  for (int i = 0; i < h.meridians; ++i) {
    const float shift = i % 2 == 1 ? half : 0.0f;
    const float longitude = static_cast<float>(i) * h.step + turn;
    for (int j = 0; j < h.meridians - i % 2; ++j) {
      const float latitude = static_cast<float>(j) * h.step + half + shift;
      for (int k = 0; k <= 1; ++k) {
        SpawnBullet(actors, 1,
                    {.group = 1,
                     .offset = kZero,
                     .positionMode = kPositionRotated,
                     .distance = 10.0f + 10.0f * static_cast<float>(k),
                     .axes = axes,
                     .angles = {latitude, PiOver(2), longitude},
                     .vector = kZero,
                     .velocityMode = kVelocityRadial,
                     .speed = h.speeds[k],
                     .jitter = 0.0f,
                     .lifetime = 200.0f,
                     .params = {p0, p1, 0.0f, 0.0f, 0.0f, 0.0f},
                     .motion = &MotionBrakeThenTurn,
                     .additive = 0,
                     .subtractive = 0,
                     .size = 1.0f});
      }
    }
  }
}

// The spokes of the tilted-spoke card on the difficulties that reach it.
struct Spokes {
  int count;
  float step;
};

constexpr Spokes kEasySpokes{6, PiOver(3)};
constexpr Spokes kNormalSpokes{8, PiOver(4)};

void SpokeVolley(Actor* actors, const Spokes& s, int t) {
  const Actor& boss = actors[1];
  const Vector3 f = boss.forward;
  const Vector3 playerForward = actors[0].forward;
  const AxisRows axes = FlatAxes(boss);
  const float tilt = PiOver(10) - static_cast<float>(t % 90) * PiOver(300);
  const float sinTilt = std::sin(tilt);
  const float cosTilt = std::cos(tilt);
  for (int i = 0; i < s.count; ++i) {
    const float a0 = static_cast<float>(t % 40) * PiOver(240) + static_cast<float>(i) * s.step;
    for (float r : {10.0f, 40.0f, 70.0f}) {
      SpawnBullet(actors, 1,
                  {.group = 1,
                   .offset = playerForward * (r * sinTilt),
                   .positionMode = kPositionRotated,
                   .distance = r * cosTilt,
                   .axes = axes,
                   .angles = {a0, 0.0f, 0.0f},
                   .vector = kZero,
                   .velocityMode = kVelocityRadial,
                   .speed = 4.0f,
                   .jitter = 0.0f,
                   .lifetime = 100.0f,
                   .params = {25.0f, PiOver(2), f.x, f.y, f.z, 0.0f},
                   .motion = &MotionBrakeThenTurnAbout,
                   .additive = 0,
                   .subtractive = 0,
                   .size = 1.0f});
    }
  }
}

}  // namespace

void Stage2BossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 120;
  if (t == 0) DeclareSpellCard(sounds, state, 4);
  if (c == 100) MoveBoss(actors);
  if (c > 100 || t % 20 != 0) return;
  PlaySe(sounds, kSoundShot1);
  // One stop time for the whole volley; drawn on every difficulty, the
  // bullets come only on the two that reach the card.
  const int r = RandomUpTo(30);
  const float p0 = static_cast<float>(r + 45);
  if (d == 2) HalfTurnVolley(actors, kHardHalfTurn, c, p0);
  if (d == 3) HalfTurnVolley(actors, kLunaticHalfTurn, c, p0);
}

void Stage2BossAttack4(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const float df = static_cast<float>(d);
  const int c = t % 400;
  const Actor& boss = actors[1];
  if (t == 0) DeclareSpellCard(sounds, state, 5);
  if (c <= 180) {
    if (c % 40 == 0) MoveBoss(actors);
    if (t % 20 == 0 || (d >= 2 && t % 10 == 0)) {
      PlaySe(sounds, kSoundShot1);
      // Every bullet stops at c = 200 and scatters at c = 350, whenever it
      // was fired.
      SphereVolley volley = CentreVolley(3, BossAxes(boss), 0.5f * df + 2.0f, 1.0f);
      volley.jitter = 4.0f;
      volley.spread = 4.0f;
      volley.params[0] = static_cast<float>(200 - c);
      volley.params[1] = static_cast<float>(350 - c);
      volley.params[2] = 3.0f;
      volley.motion = &MotionStopThenRandom;
      const int a = 12 + 2 * (d % 2);
      Actor1Ring(actors, a, a, d + 6, 0.0f, 0.0f, volley);
    }
  }
  if (c >= 200 && c <= 300) {
    if (c % 40 == 0) MoveBoss(actors);
    if (t % 5 == 0) {
      PlaySe(sounds, kSoundShot1);
      SphereVolley volley = CentreVolley(0, BossAxes(boss), df + 4.0f, 80.0f);
      volley.distance = 20.0f;
      volley.jitter = 2.0f;
      Actor1Ring(actors, 10, 2 * d + 6, d + 1, 0.0f, 0.0f, volley);
    }
  }
  if (c == 345) Flash(actors, 12);
}

void Stage2BossAttack5(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const Actor& boss = actors[1];
  if (t == 0) DeclareSpellCard(sounds, state, 6);
  if (t % 40 == 0) MoveBoss(actors);
  if (t % 5 != 0) return;
  PlaySe(sounds, kSoundShot1);
  const int rho = RandomUpTo(40) + 15;
  const Vector3 v = RandomDirection(static_cast<float>(rho));
  SphereVolley volley = CentreVolley(1, BossAxes(boss), 1.0f, 1.0f);
  volley.offset = v;
  volley.velocityMode = kVelocityForward;
  volley.jitter = 6.0f;
  volley.spread = 4.0f;
  Actor1Ring(actors, 2 * d + 6, 2 * d + 6, d + 3, 0.0f, 0.0f, volley);
}

void Stage2BossAttack6(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t == -49) actors[1].moveTarget = Vector3{0.0f, 130.0f, -100.0f};
  if (t < 0) return;
  const int d = state.difficulty;
  if (t == 0) DeclareSpellCard(sounds, state, 3);
  if (t % 10 == 0) {
    PlaySe(sounds, kSoundShot1);
    if (d == 0) SpokeVolley(actors, kEasySpokes, t);
    if (d == 1) SpokeVolley(actors, kNormalSpokes, t);
  }
  if (d == 1 && t % 30 == 0) {
    Actor1Meridian(actors, 12, 12, PiOver(12), PiOver(12), CentreVolley(5, FlatAxes(actors[1]), 5.5f, 100.0f));
  }
}
