// The Extra boss's eight normal attacks: one family. The boss drifts to a new
// random point every 52 frames and, once per period, fires a small salvo of
// ring spheres along a direction near its forward axis; the members differ in
// the period, the spheres' shape, group and speeds, and how the direction is
// chosen.
#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_motions.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "scripts/extra/extra_common.h"
#include "scripts/script_helpers.h"
#include "scripts/stage_routines.h"

namespace {

constexpr int kMovePeriod = 52;

enum class Aim { Cone, ConeFanned, AheadOfPlayer };

struct NormalAttack {
  int period;
  int spheres;  // per salvo, i = 1 .. spheres
  int latitudeSteps;
  int perRing;
  int rings;
  float longitudeStep;  // sphere i's longitude offset is i x this
  int group;
  float speedPerSphere;  // base speed = i x this + speedBase
  float speedBase;
  Aim aim;
};

// Slots 1 to 8.
const NormalAttack kAttacks[8] = {
    {28, 2, 24, 12, 8, 0.0f, 10, 2.0f, 2.0f, Aim::Cone},
    {14, 2, 20, 10, 6, 0.0f, 10, 2.0f, 2.0f, Aim::Cone},
    {28, 3, 18, 12, 6, 0.0f, 10, 2.0f, 2.0f, Aim::Cone},
    {28, 2, 20, 12, 7, 0.0f, 11, 3.0f, 3.0f, Aim::Cone},
    {14, 2, 18, 10, 6, 0.0f, 11, 3.0f, 3.0f, Aim::Cone},
    {14, 2, 20, 12, 7, 0.0f, 11, 3.0f, 5.0f, Aim::Cone},
    {14, 3, 16, 10, 6, 0.0f, 11, 3.0f, 3.0f, Aim::ConeFanned},
    {14, 6, 6, 4, 2, kPi / 8.0f, 11, 2.5f, 3.0f, Aim::AheadOfPlayer},
};

void SpawnSphere(Actor* actors, const NormalAttack& a, int i, Vector3 v, Vector3 up) {
  const float fi = static_cast<float>(i);
  SpawnRingSphere(actors, 1,
                  RingLayout{.latitudeSteps = a.latitudeSteps,
                             .perRing = a.perRing,
                             .rings = a.rings,
                             .latitudeOffset = 0.0f,
                             .longitudeOffset = fi * a.longitudeStep,
                             .poles = 1,
                             .additive = 0,
                             .size = 1.0f},
                  SphereVolley{.group = a.group,
                               .offset = {0.0f, 0.0f, 0.0f},
                               .distance = 10.0f,
                               .axes = AxisRows{{v, Cross3(up, v), v}},
                               .vector = {0.0f, 0.0f, 0.0f},
                               .velocityMode = kVelocityRadial,
                               .baseSpeed = fi * a.speedPerSphere + a.speedBase,
                               .jitter = 0.0f,
                               .spread = 0.0f,
                               .lifetime = 1.0f,
                               .params = {},
                               .motion = &MotionConstant});
}

// The direction at the player's position led by its velocity times one
// eighteenth of its distance from the boss.
Vector3 AheadOfPlayer(const Actor* actors) {
  const Actor& boss = actors[1];
  const Actor& player = actors[0];
  const float k = Length3(player.position - boss.position) / 18.0f;
  return Normalize3(player.position + player.velocity * k - boss.position);
}

void Salvo(Actor* actors, const SoundSet& sounds, const NormalAttack& a) {
  const Actor& boss = actors[1];
  const Vector3 f = boss.forward;
  const Vector3 u = boss.up;
  PlaySe(sounds, kSoundShot1);
  if (a.aim == Aim::AheadOfPlayer) {
    const Vector3 v = AheadOfPlayer(actors);
    for (int i = 1; i <= a.spheres; ++i) SpawnSphere(actors, a, i, v, u);
    return;
  }
  Vector3 v = RandomDirectionInCone(f, 0.0f, kPi / 32.0f);
  if (a.aim == Aim::Cone) {
    for (int i = 1; i <= a.spheres; ++i) SpawnSphere(actors, a, i, v, u);
    return;
  }
  // Fanned: each sphere turns v once more about a random perpendicular.
  const Vector3 w = RandomDirectionOnCone(v, kPi / 2.0f);
  const Matrix4 turn = RotationAboutAxis(w, kPi / 96.0f);
  for (int i = 1; i <= a.spheres; ++i) {
    v = TransformDirection(v, turn);
    SpawnSphere(actors, a, i, v, u);
  }
}

void RunNormalAttack(const GameState& state, Actor* actors, const SoundSet& sounds, int slot) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const NormalAttack& a = kAttacks[slot - 1];
  if (t % kMovePeriod == 0) actors[1].moveTarget = BossMoveTarget(1);
  if (t % a.period == a.period - 1) Salvo(actors, sounds, a);
}

}  // namespace

void ExtraBossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  RunNormalAttack(state, actors, sounds, 1);
}
void ExtraBossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  RunNormalAttack(state, actors, sounds, 2);
}
void ExtraBossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  RunNormalAttack(state, actors, sounds, 3);
}
void ExtraBossAttack4(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  RunNormalAttack(state, actors, sounds, 4);
}
void ExtraBossAttack5(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  RunNormalAttack(state, actors, sounds, 5);
}
void ExtraBossAttack6(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  RunNormalAttack(state, actors, sounds, 6);
}
void ExtraBossAttack7(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  RunNormalAttack(state, actors, sounds, 7);
}
void ExtraBossAttack8(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  RunNormalAttack(state, actors, sounds, 8);
}
