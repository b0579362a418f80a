/*
 * Builds the pieces that stage routines combine: starting a sound, spawn axes and move targets for
 * Actor 1, prefilled sphere volleys passed to the sphere spawners, the section switches, sparkle
 * sprites and a single flash bullet. The section helpers only write GameState and the given actor.
 * MidbossArrivesWithSparkles and StartTalkingMidbossFight build on EnterMidbossSection and then
 * set the move target, dialogue timer and clock themselves, because EnterMidbossSection leaves
 * those alone.
 */
#include "scripts/script_helpers.h"

#include "core/direction_helpers.h"
#include "objects/bullet_motions.h"
#include "objects/model_visibility.h"
#include "platform/kit_math.h"
#include "platform/kit_sound.h"
#include "scripts/stage_script.h"

void PlaySe(const SoundSet& sounds, int entry) { StartSound(sounds.entries[entry], 1, 1); }

AxisRows BossAxes(const Actor& boss) {
  const Vector3 f = boss.forward;
  // The first and third rows are both the forward axis. The middle row is up × forward, and its
  // length shrinks as up and forward approach parallel.
  return AxisRows{{f, Cross3(boss.up, f), f}};
}

void MoveBoss(Actor* actors) { actors[1].moveTarget = BossMoveTarget(1); }

SphereVolley CentreVolley(int group, const AxisRows& axes, float baseSpeed, float lifetime) {
  // Value-initialised, so any SphereVolley field not set below starts at zero, and callers
  // overwrite whatever differs.
  SphereVolley v{};
  v.group = group;
  v.offset = Vector3{0.0f, 0.0f, 0.0f};
  v.distance = 10.0f;
  v.axes = axes;
  v.vector = Vector3{0.0f, 0.0f, 0.0f};
  v.velocityMode = kVelocityRadial;
  v.baseSpeed = baseSpeed;
  v.jitter = 0.0f;
  v.spread = 0.0f;
  v.lifetime = lifetime;
  v.motion = &MotionConstant;
  return v;
}

void Actor1Ring(Actor* actors, int a, int perRing, int rings, float latitude, float longitude,
                const SphereVolley& volley) {
  SpawnRingSphere(actors, 1, RingLayout{a, perRing, rings, latitude, longitude, 1, 0, 1.0f}, volley);
}

void Actor1Meridian(Actor* actors, int a, int b, float latitude, float longitude, const SphereVolley& volley) {
  SpawnMeridianSphere(actors, 1, MeridianLayout{a, b, latitude, longitude}, volley);
}

void BossMeridian(Actor* actors, int a, int b, float latitude, float longitude, const SphereVolley& volley) {
  SpawnBossMeridianSphere(actors, MeridianLayout{a, b, latitude, longitude}, volley, 1.0f);
}

void EnterMidbossSection(GameState& state, Actor& boss, Vector3 at, int lifeBars) {
  state.section = kSectionMidboss;
  boss.role = 0;
  boss.position = at;
  boss.life = static_cast<float>(state.midbossAttackLife[1]);
  state.lifeBarsLeft = lifeBars;
}

void EnterBossSection(GameState& state, Actor& boss) {
  state.section = kSectionBoss;
  boss.role = 0;
  state.lifeBarsLeft = -1;
  state.sectionFrame = 0;
  state.attackCheckHold = 1;
  state.bossDialogue.timer = 0;
}

void PlaceSparkles(const Actor& fighter, EffectSprite* sprites) {
  constexpr int kSparkles = 4;
  // Sizes are set before the position loop so that sprite 0 stays the larger one. Positions are
  // drawn for sprites 0 to 3 in order, which fixes the order in which random directions are
  // consumed.
  sprites[0].size = 16;
  for (int i = 1; i < kSparkles; ++i) sprites[i].size = 12;
  for (int i = 0; i < kSparkles; ++i) {
    const Vector3 offset = RandomDirection(5.0f);
    sprites[i].position = fighter.position + offset;
  }
}

void MidbossArrivesWithSparkles(GameState& state, Actor* actors, EffectSprite* sprites) {
  Actor& boss = actors[1];
  // Enters at (-150, 150, -175), the same point the placeholder first road uses for the midboss.
  EnterMidbossSection(state, boss, Vector3{-150.0f, 150.0f, -175.0f}, 0);
  // The target is BossMoveTarget(0) shifted 75 units along -x.
  boss.moveTarget = BossMoveTarget(0) - Vector3{75.0f, 0.0f, 0.0f};
  ShowActorModel(boss, 1);
  PlaceSparkles(boss, sprites);
  // Set after EnterMidbossSection, which does not touch the clock, so the arrival begins 200 ticks
  // before frame 0.
  state.sectionFrame = -200;
}

void StartTalkingMidbossFight(GameState& state, Actor* actors) {
  Actor& boss = actors[1];
  // Placed directly at BossMoveTarget(0), so the midboss begins the fight at its home point.
  EnterMidbossSection(state, boss, BossMoveTarget(0), 3);
  state.attackCheckHold = 1;
  state.midbossDialogue.timer = 0;
  state.sectionFrame = 0;
}

void WithdrawMidboss(Actor& boss, EffectSprite* sprites, int lastSprite, int t) {
  // Called every tick with the current clock. At -59 the target is set once, 175 units along -z
  // from where the boss stands. At -30, 29 ticks later, the boss is reset and hidden.
  if (t == -59) boss.moveTarget = boss.position + Vector3{0.0f, 0.0f, -175.0f};
  if (t != -30) return;
  boss.position = Vector3{0.0f, 0.0f, 0.0f};
  boss.moveTarget = Vector3{0.0f, 0.0f, 0.0f};
  ShowActorModel(boss, 0);
  // lastSprite is inclusive, so 0..lastSprite clears lastSprite + 1 sprites.
  for (int i = 0; i <= lastSprite; ++i) sprites[i].size = -1;
}

void SpawnFlash(Actor* actors, Vector3 at, float lifetime) {
  const Vector3 v = RandomDirection(1.0f);
  // The bullet starts at at + v, one random unit step away, and takes its velocity from the vector
  // at with speed 0.01.
  SpawnBullet(actors, 0,
              {.group = 10,
               .offset = at + v,
               .positionMode = kPositionAbsolute,
               .distance = 0.0f,
               .axes = {},
               .angles = {0.0f, 0.0f, 0.0f},
               .vector = at,
               .velocityMode = kVelocityFromVector,
               .speed = 0.01f,
               .jitter = 0.0f,
               .lifetime = lifetime,
               .params = {},
               .motion = &MotionConstant,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
}
