#include "scripts/script_helpers.h"

#include "objects/model_visibility.h"
#include "platform/kit_math.h"
#include "core/direction_helpers.h"
#include "platform/kit_sound.h"

void PlaySe(const SoundSet& sounds, int entry) { StartSound(sounds.entries[entry], 1, 1); }

AxisRows BossAxes(const Actor& boss) {
  const Vector3 f = boss.forward;
  return AxisRows{{f, Cross3(boss.up, f), f}};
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

void WithdrawMidboss(Actor& boss, EffectSprite* sprites, int lastSprite, int t) {
  if (t == -59) boss.moveTarget = boss.position + Vector3{0.0f, 0.0f, -175.0f};
  if (t != -30) return;
  boss.position = Vector3{0.0f, 0.0f, 0.0f};
  boss.moveTarget = Vector3{0.0f, 0.0f, 0.0f};
  ShowActorModel(boss, 0);
  for (int i = 0; i <= lastSprite; ++i) sprites[i].size = -1;
}

void SpawnFlash(Actor* actors, Vector3 at, float lifetime) {
  const Vector3 v = RandomDirection(1.0f);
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
