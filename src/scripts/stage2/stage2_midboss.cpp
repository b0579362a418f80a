// The midboss's one normal attack of stage index 1, on a cycle of 412
// frames: two sweeps of ring spheres whose axis turns about the midboss's up
// axis, each ending in a flash and a jump, then alternating plain and
// re-aiming bursts and a third jump.
#include "core/game_state.h"
#include "objects/bullet_motions.h"
#include "platform/kit_math.h"
#include "scripts/stage2/stage2_common.h"
#include "scripts/stage_routines.h"

namespace {

using namespace stage2;

constexpr int kCycle = 412;

// The flash at the old place, then the jump: position and move target both
// at one random point, so the midboss does not fly there.
void FlashAndJump(Actor* actors, const SoundSet& sounds) {
  PlaySe(sounds, kSoundShot1);
  Flash(actors, 6);
  Actor& boss = actors[1];
  const Vector3 p = BossMoveTarget(1);
  boss.position = p;
  boss.moveTarget = p;
  boss.lockTarget = 0;
}

// One sweep volley: the sphere's axis is f turned by `steps` x pi/15 about u.
void SweepVolley(Actor* actors, const SoundSet& sounds, int d, int steps, int group) {
  const Actor& boss = actors[1];
  const float e = static_cast<float>(steps) * PiOver(15);
  const Vector3 w = TransformDirection(boss.forward, RotationAboutAxis(boss.up, e));
  const AxisRows axes{{w, Cross3(boss.up, w), w}};
  PlaySe(sounds, kSoundShot1);
  Actor1Ring(actors, 2 * d + 10, d + 6, d + 4, 0.0f, 0.0f,
             CentreVolley(group, axes, 0.4f * static_cast<float>(d) + 5.0f, 10.0f));
}

}  // namespace

void Stage2MidbossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % kCycle;
  Actor& boss = actors[1];
  if (c == 0 || c == 120) boss.lockTarget = -1;
  if (c == 31 || c == 151 || c == 319) FlashAndJump(actors, sounds);
  if (c < 30 && t % 2 == 0) SweepVolley(actors, sounds, d, 30 - c, 8);
  if (c >= 120 && c < 150 && t % 2 == 0) SweepVolley(actors, sounds, d, 150 - c, 9);
  if (c >= 240 && c < 318 && t % 2 == 0) {
    SphereVolley volley = CentreVolley(7, BossAxes(boss), 0.8f * static_cast<float>(d) + 6.0f, 1.0f);
    if (t % 4 == 2) {
      volley.group = 1;
      volley.params[0] = static_cast<float>(20 - 2 * d);
      volley.motion = &MotionReaimAtAge;
    }
    PlaySe(sounds, kSoundShot1);
    Actor1Ring(actors, 4 * d + 8, 10, d, 0.0f, 0.0f, volley);
  }
}
