// The two normal attacks of the stage index 3 boss: sweeping beams, aimed
// clusters or bursts about the boss from the second cycle on, and nested
// ring spheres; the second attack adds a meridian sphere every cycle.
#include "core/game_state.h"
#include "platform/kit_math.h"
#include "scripts/stage4/stage4_common.h"
#include "scripts/stage_routines.h"

namespace {

using namespace stage4;

// A ring sphere's layout and base speed.
struct RingCall {
  int a;
  int perRing;
  int rings;
  float speed;
};

// What tells the two normal attacks apart.
struct NormalAttack {
  int beamGroup;
  float beamSign;         // +1: the first beams turn forward (c = 0), the second back
  bool meridianAt30;      // the second attack's meridian sphere at c = 30
  RingCall bursts[4][2];  // second half of the 480 cycle; rings 0 = no second call
  int ringGroup;
  RingCall rings[4];  // nested spheres; speed k x ringStep + base
  float ringStep;
};

const NormalAttack kAttack1 = {
    2,
    1.0f,
    false,
    {{{8, 6, 2, 4.0f}, {}},
     {{10, 7, 2, 4.5f}, {}},
     {{10, 7, 2, 4.0f}, {10, 7, 2, 5.0f}},
     {{12, 8, 3, 4.5f}, {12, 8, 3, 5.5f}}},
    1,
    {{8, 6, 3, 3.5f}, {10, 7, 4, 4.0f}, {12, 8, 5, 4.5f}, {14, 9, 6, 5.0f}},
    1.0f,
};
const NormalAttack kAttack2 = {
    3,
    -1.0f,
    true,
    {{{6, 6, 2, 4.0f}, {}},
     {{8, 7, 2, 4.5f}, {}},
     {{8, 7, 2, 4.0f}, {8, 7, 2, 5.0f}},
     {{10, 8, 3, 4.5f}, {10, 8, 3, 5.5f}}},
    0,
    {{6, 5, 2, 4.0f}, {8, 6, 3, 6.0f}, {10, 7, 4, 8.0f}, {12, 8, 5, 10.0f}},
    1.5f,
};

// Beam speeds in radians per tick: pi / 300 .. pi / 225 forward, pi / 290 ..
// pi / 260 back.
const float kBeamForward[4] = {kPi / 300.0f, kPi / 275.0f, kPi / 250.0f, kPi / 225.0f};
const float kBeamBack[4] = {kPi / 290.0f, kPi / 280.0f, kPi / 270.0f, kPi / 260.0f};

// Aimed clusters: the first call's speed, the second call's rings and speed.
struct ClusterSpeeds {
  float s1;
  int b2;
  float s2;
};
constexpr ClusterSpeeds kClusters[4] = {{4.0f, 0, 6.0f}, {5.0f, 0, 7.0f}, {6.0f, 1, 8.0f}, {7.0f, 1, 9.0f}};

struct MeridianCall {
  int a;
  float speed;
};
constexpr MeridianCall kMeridians[4] = {{10, 4.0f}, {12, 4.5f}, {14, 5.0f}, {16, 5.5f}};

void Beams(Actor* actors, const BossFrame& fr, int group, float w) {
  const Actor& boss = actors[1];
  for (int i = 0; i <= 1; ++i) {
    for (int j = -2; j <= 2; ++j) {
      SpawnBullet(actors, 1,
                  {.group = group,
                   .offset = Vector3{0.0f, 0.0f, 0.0f},
                   .positionMode = kPositionRotated,
                   .distance = 30.0f,
                   .axes = RowsFS0(fr),
                   .angles = {static_cast<float>(i) * kPi * 0.5f + kPi / 4.0f,
                              static_cast<float>(j) * kPi * 0.0625f + kPi / 2.0f, 0.0f},
                   .vector = Vector3{0.0f, 0.0f, 0.0f},
                   .velocityMode = kVelocityRadial,
                   .speed = w,
                   .jitter = 0.0f,
                   .lifetime = -80.0f,
                   .params = {boss.position.x, boss.position.y, boss.position.z, fr.u.x, fr.u.y, fr.u.z},
                   .motion = &MotionConstant,
                   .additive = 0,
                   .subtractive = 0,
                   .size = 1.0f});
    }
  }
}

void Clusters(Actor* actors, const BossFrame& fr, const NormalAttack& at, int t, int c, int d) {
  const int n = c == 60 ? 8 : 4;
  const bool aimed = t % 480 < 240;
  const Vector3 q = aimed ? fr.s * 50.0f : fr.u * 30.0f;
  for (int k = 0; k < n; ++k) {
    const float turn = static_cast<float>(2 * k) * kPi / static_cast<float>(n) + kPi / 4.0f;
    const Vector3 p = TransformDirection(q, RotationAboutAxis(fr.f, turn));
    if (aimed) {
      SphereVolley v = CentreVolley(1, RowsFSF(fr), kClusters[d].s1, 100.0f);
      v.offset = p;
      v.velocityMode = kVelocityAtLockTarget;
      Actor1Ring(actors, 6, 4, 1, 0.0f, 0.0f, v);
      v.baseSpeed = kClusters[d].s2;
      Actor1Ring(actors, 6, 4, kClusters[d].b2, 0.0f, 0.0f, v);
    } else {
      for (const RingCall& call : at.bursts[d]) {
        if (call.a == 0) continue;
        SphereVolley v = CentreVolley(1, RowsFSF(fr), call.speed, 100.0f);
        v.offset = p;
        v.velocityMode = kVelocityViaPoint;
        Actor1Ring(actors, call.a, call.perRing, call.rings, 0.0f, 0.0f, v);
      }
    }
  }
}

void NormalAttackFrame(GameState& state, Actor* actors, const SoundSet& sounds, const NormalAttack& at) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int c = t % 240;
  const int d = DifficultyRow(state);
  const BossFrame fr = FrameOf(actors[1]);
  if (c == 0 || c == 40) {
    PlaySe(sounds, kSoundLaser);
    const float w = c == 0 ? at.beamSign * kBeamForward[d] : -at.beamSign * kBeamBack[d];
    Beams(actors, fr, at.beamGroup, w);
  }
  if (at.meridianAt30 && c == 30) {
    Actor1Meridian(actors, kMeridians[d].a, kMeridians[d].a, 0.0f, 0.0f,
                   CentreVolley(0, RowsFS0(fr), kMeridians[d].speed, 100.0f));
  }
  if ((c == 0 || c == 30 || c == 60 || c == 90) && t >= 240) {
    PlaySe(sounds, kSoundShot1);
    Clusters(actors, fr, at, t, c, d);
  }
  if (c >= 120 && c <= 220 && c % 20 == 0) {
    PlaySe(sounds, kSoundShot1);
    const RingCall& r = at.rings[d];
    for (int k = 0; k <= 3; ++k) {
      const float speed = static_cast<float>(k) * at.ringStep + r.speed;
      Actor1Ring(actors, r.a, r.perRing, r.rings, 0.0f, 0.0f, CentreVolley(at.ringGroup, RowsFSF(fr), speed, 100.0f));
    }
  }
  if (t % 150 == 75 || t % 150 == 105) MoveBoss(actors);
}

}  // namespace

void Stage4BossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  NormalAttackFrame(state, actors, sounds, kAttack1);
}
void Stage4BossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  NormalAttackFrame(state, actors, sounds, kAttack2);
}
