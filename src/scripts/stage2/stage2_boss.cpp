// The boss's two normal attacks of stage index 1, each on a cycle of 240
// frames: nested ring spheres and meridian spheres fired from a moving boss;
// then ring spheres in two layers and a row of large balls thrown from a
// standing boss.
#include "core/game_state.h"
#include "objects/bullet_motions.h"
#include "platform/kit_math.h"
#include "scripts/stage2/stage2_common.h"
#include "scripts/stage_routines.h"

namespace {

using namespace stage2;

constexpr int kCycle = 240;

// Five ring spheres one inside the other, fired through the point 11 f in
// front of the boss, and on Hard and Lunatic meridian spheres with them.
void NestedVolley(Actor* actors, const SoundSet& sounds, int d) {
  const Actor& boss = actors[1];
  const float df = static_cast<float>(d);
  MoveBoss(actors);
  PlaySe(sounds, kSoundShot1);
  for (int n = 0; n <= 4; ++n) {
    const float nf = static_cast<float>(n);
    SphereVolley volley = CentreVolley(1, BossAxes(boss), 0.8f * df + 5.5f - 0.5f * nf, 1.0f);
    volley.distance = static_cast<float>(20 - 2 * n);
    volley.vector = boss.forward * 11.0f;
    volley.velocityMode = kVelocityViaPoint;
    BossRing(actors, 128 - 20 * n, 2 * d + 6, n / 4 + 1, 0.0f, nf * PiOver(256), volley);
  }
  if (d >= 2) {
    Actor1Meridian(actors, 2 * d + 10, 2 * d + 10, 0.0f, 0.0f, CentreVolley(0, FlatAxes(boss), df + 6.5f, 1.0f));
  }
  if (d == 3) {
    Actor1Meridian(actors, 16, 16, PiOver(32), PiOver(32), CentreVolley(0, FlatAxes(boss), 10.0f, 100.0f));
  }
}

// The boss stops where it stands and aims nowhere while it throws.
void StandStill(Actor& boss) {
  boss.velocity = kZero;
  boss.acceleration = kZero;
  boss.force = kZero;
  boss.moveTarget = boss.position;
  boss.lockTarget = -1;
}

}  // namespace

void Stage2BossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const float df = static_cast<float>(d);
  const int c = t % kCycle;
  Actor& boss = actors[1];
  if (c <= 80) {
    boss.motionCode = 13;
    if (t % 40 == 0) NestedVolley(actors, sounds, d);
    return;
  }
  if (c < 120) return;
  if (t % 20 == 0) {
    MoveBoss(actors);
    PlaySe(sounds, kSoundShot1);
    SphereVolley volley = CentreVolley(0, FlatAxes(boss), df + 4.5f, 1.0f);
    volley.distance = static_cast<float>(d + 9);
    Actor1Meridian(actors, 2 * d + 8, 2 * d + 8, 0.0f, 0.0f, volley);
  }
  if (t % 40 == 10) {
    SphereVolley volley = CentreVolley(1, BossAxes(boss), 0.8f * df + 6.5f, 100.0f);
    volley.distance = 9.0f;
    volley.params[0] = 10.0f;
    volley.motion = &MotionReaimAtAge;
    BossMeridian(actors, 8, 8, 0.0f, 0.0f, volley);
  }
}

void Stage2BossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const float df = static_cast<float>(d);
  const int c = t % kCycle;
  Actor& boss = actors[1];
  if (c < 120) {
    if (c == 0) MoveBoss(actors);
    if (t % 10 == 0) {
      PlaySe(sounds, kSoundShot1);
      SphereVolley volley = CentreVolley(0, BossAxes(boss), 0.5f * df + 5.0f, 6.0f);
      volley.distance = 20.0f;
      volley.jitter = 1.0f;
      Actor1Ring(actors, 2 * d + 12, d + 7, d + 2, 0.0f, 0.0f, volley);
    }
    if (t % 10 == 5) {
      PlaySe(sounds, kSoundShot1);
      SphereVolley volley = CentreVolley(4, BossAxes(boss), 0.5f * df + 3.0f, 10.0f);
      volley.distance = 20.0f;
      volley.jitter = 1.5f;
      Actor1Ring(actors, 2 * d + 8, d + 5, d + 2, 0.0f, PiOver(12), volley);
    }
    return;
  }
  const int m = c % 40;
  if (m == 0) {
    boss.lockTarget = 0;
    PlaySe(sounds, kSoundLaser);
    if (d >= 1) {
      for (int k = 0; k <= 1; ++k) {
        const float offset = static_cast<float>(k) * kPi / static_cast<float>(2 * (4 * d + 10));
        Actor1Meridian(actors, 2 * d + 10, 2 * d + 10, offset, offset,
                       CentreVolley(0, FlatAxes(boss), static_cast<float>(k) + 0.2f * df + 2.5f, 100.0f));
      }
    }
  }
  if (m <= 25 && m % 5 == 0) {
    StandStill(boss);
    SphereVolley volley = CentreVolley(2, BossAxes(boss), df + 7.0f, 100.0f);
    volley.distance = 20.0f;
    Actor1Ring(actors, 2 * d + 12, d + 4, d / 2 + 1, 0.0f, 0.0f, volley);
  }
  if (m == 26) {
    MoveBoss(actors);
    boss.lockTarget = 0;
  }
}
