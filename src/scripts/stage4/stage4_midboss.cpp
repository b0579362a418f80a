// The midboss of stage index 3: one normal attack of turning fans of arcs,
// fired while the midboss holds still, then a move and two familiars.
#include <cmath>

#include "core/game_state.h"
#include "objects/enemy_spawn.h"
#include "platform/kit_math.h"
#include "scripts/stage4/stage4_common.h"
#include "scripts/stage_routines.h"

namespace {

constexpr int kMidbossGroup = 16;

// One arc of n bullets about the direction D: from D turned a quarter turn
// about up x D, in steps of pi / n, each starting 1 unit out and flying
// outward at the given speed.
void FireArc(Actor* actors, Vector3 d, Vector3 fanForward, int n, float speed) {
  const Actor& boss = actors[1];
  const Vector3 a = Cross3(boss.up, d);
  const AxisRows axes{{fanForward, Cross3(boss.up, fanForward), fanForward}};
  for (int m = 0; m < n; ++m) {
    const float turn = kPi / 2.0f - static_cast<float>(m) * kPi / static_cast<float>(n);
    const Vector3 v = TransformDirection(d, RotationAboutAxis(a, turn));
    SpawnBullet(actors, 1,
                {.group = kMidbossGroup,
                 .offset = v,
                 .positionMode = kPositionOffset,
                 .distance = 0.0f,
                 .axes = axes,
                 .angles = {0.0f, 0.0f, 0.0f},
                 .vector = Vector3{0.0f, 0.0f, 0.0f},
                 .velocityMode = kVelocityRadial,
                 .speed = speed,
                 .jitter = 0.0f,
                 .lifetime = 10.0f,
                 .params = {},
                 .motion = &MotionConstant,
                 .additive = 0,
                 .subtractive = 0,
                 .size = 1.0f});
  }
}

}  // namespace

void Stage4MidbossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  Actor& boss = actors[1];
  const int r = t % 120;
  if (r == 0) {
    boss.lockTarget = -1;
    actors[199].lockTarget = -1;
  }
  if (r < 80 && r % 10 == 0) {
    const int s = t % 240 < 120 ? 2 * r : -2 * r;
    const float g = static_cast<float>(s) * kPi * 0.25f * 0.125f / 10.0f;
    PlaySe(sounds, kSoundShot1);
    const Vector3 fan = TransformDirection(boss.forward, RotationAboutAxis(boss.up, g));
    // Directions within 120 degrees of the forward axis fire.
    const float limit = std::cos(2.0943952f);
    const int n = 2 * state.difficulty + 8;
    const float speed = static_cast<float>(state.difficulty + 7);
    for (int k = 0; k < 8; ++k) {
      const Vector3 d = TransformDirection(fan, RotationAboutAxis(boss.up, static_cast<float>(k) * kPi * 0.25f));
      if (Dot3(d, boss.forward) >= limit) FireArc(actors, d, fan, n, speed);
    }
  }
  if (r == 80) {
    boss.moveTarget = BossMoveTarget(1);
    boss.lockTarget = 0;
    actors[199].lockTarget = 0;
  }
  if (r == 80 || r == 100) {
    SpawnEnemy(actors, {boss.position, {0.0f, 0.0f, 0.0f}, 7, 800.0f, 21, 0, 10, 0});
  }
}
