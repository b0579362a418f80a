// Two spell cards of the Phantasm boss: the hidden boss bouncing through the
// arena and shedding bullets under a gravity that flips thirteen times, and
// the 240-frame cycle of fans, a twisted fan, snakes and a relaunching burst.
#include <array>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_spawn.h"
#include "objects/lock_on.h"
#include "objects/model_visibility.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/phantasm/phantasm_boss_cards.h"
#include "scripts/script_helpers.h"
#include "scripts/spell_cards.h"
#include "scripts/stage_routines.h"
#include "scripts/stage_script.h"

namespace {

using phantasm::kZero;
using phantasm::PiTimes;
using phantasm::Turned;

constexpr int kRainGroup = 26;
constexpr int kRainBoss = 32;  // BehaviourRoutine that flies the boss by p0 to p2

// The frames at which the gravity turns: gaps of 240 narrowing to 60.
constexpr std::array<int, 13> kGravityFlips = {360,  600,  840,  1080, 1290, 1500, 1710,
                                               1890, 2070, 2220, 2340, 2430, 2490};

void SetBossVelocity(Actor& boss, Vector3 v) {
  boss.params[0] = v.x;
  boss.params[1] = v.y;
  boss.params[2] = v.z;
}

// Two bullets flying out from the boss, sizes 1 and 0.6, each pulled by its
// own gravity of 0.05 to 0.217 per tick.
void ShedRain(Actor* actors) {
  const Vector3 p1 = actors[1].position;
  for (int i = 0; i < 2; ++i) {
    // Real quotients: the pull runs from 0.05 to 0.2167, the speed from 2.5 to 7.5.
    const float pull = static_cast<float>(RandomUpTo(10)) / 60.0f + 0.05f;
    const Vector3 d = RandomDirection(10.0f);
    const float speed = static_cast<float>(RandomUpTo(50)) / 10.0f + 2.5f;
    SpawnBullet(actors, 1,
                {.group = kRainGroup,
                 .offset = p1 + d,
                 .positionMode = kPositionAbsolute,
                 .distance = 10.0f,
                 .axes = {},
                 .angles = {0.0f, 0.0f, 0.0f},
                 .vector = kZero,
                 .velocityMode = kVelocityRadial,
                 .speed = speed,
                 .jitter = 0.0f,
                 .lifetime = 1.0f,
                 .params = {pull, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                 .motion = &MotionFallAndLand,
                 .additive = 0,
                 .subtractive = 0,
                 .size = 1.0f - 0.4f * static_cast<float>(i)});
  }
}

bool IsGravityFlip(int t) {
  for (int f : kGravityFlips) {
    if (f == t) return true;
  }
  return false;
}

// How one of the two fans of card 8 flies.
struct FanKind {
  float topSpeed;
  float lifetime;
  float scale;   // velocity and size factor per tick
  bool twisted;  // each direction turned once more about the up axis
};

constexpr FanKind kPlainFan{8.0f, -12.0f, 0.9f, false};
constexpr FanKind kTwistedFan{15.0f, -48.0f, 1.0f, true};

void SpawnFanBullet(Actor* actors, int group, Vector3 w, float speed, const FanKind& kind) {
  SpawnBullet(actors, 1,
              {.group = group,
               .offset = actors[1].position + w * 20.0f,
               .positionMode = kPositionAbsolute,
               .distance = 10.0f,
               .axes = {},
               .angles = {0.0f, 0.0f, 0.0f},
               .vector = kZero,
               .velocityMode = kVelocityRadial,
               .speed = speed,
               .jitter = 0.0f,
               .lifetime = kind.lifetime,
               .params = {kind.scale, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
               .motion = &MotionScaleSpeedAndSize,
               .additive = 1,
               .subtractive = 0,
               .size = 2.5f});
}

// Six pairs of large bullets, mirrored about the boss's tilted up axis v;
// the colour of each pair cycles with t.
void Fan(Actor* actors, int t, Vector3 v, const FanKind& kind) {
  const Actor& boss = actors[1];
  const float theta = kind.twisted ? PiTimes((t - 210) % 240, 60.0) : 0.0f;
  for (int i = 0; i < 6; ++i) {
    const float a = PiTimes(18 + 3 * i, 48.0);
    const int group = (t + i) % 6 + 2;
    Vector3 w1 = Turned(v, boss.forward, a);
    Vector3 w2 = Turned(v, boss.forward, -a);
    if (kind.twisted) {
      w1 = Turned(w1, boss.up, theta);
      w2 = Turned(w2, boss.up, -theta);
    }
    // i / 3 is a real quotient: the pairs slow by a third each.
    const float speed = kind.topSpeed - 2.0f * static_cast<float>(i % 2) - static_cast<float>(i) / 3.0f;
    SpawnFanBullet(actors, group, w1, speed, kind);
    SpawnFanBullet(actors, group, w2, speed, kind);
  }
}

// A leader that slows and then turns at the player, and five followers each
// chained to the bullet spawned before it.
void Snake(Actor* actors, int t, int k) {
  const Actor& boss = actors[1];
  const Vector3 w = Turned(boss.up, boss.forward, PiTimes(k, 15.0));
  const float aimAhead = static_cast<float>((t % 4) / 2);
  SpawnBullet(actors, 1,
              {.group = 2,
               .offset = boss.position + w - boss.forward,
               .positionMode = kPositionAbsolute,
               .distance = 10.0f,
               .axes = {},
               .angles = {0.0f, 0.0f, 0.0f},
               .vector = kZero,
               .velocityMode = kVelocityRadial,
               .speed = 12.0f,
               .jitter = 0.0f,
               .lifetime = 1.0f,
               .params = {20.0f, 15.0f, aimAhead, 0.0f, 0.0f, 0.0f},
               .motion = &MotionSlowThenReaim,
               .additive = 1,
               .subtractive = 0,
               .size = 1.0f});
  for (int j = 0; j < 5; ++j) {
    SpawnBullet(actors, 1,
                {.group = 3 + j,
                 .offset = boss.position + w,
                 .positionMode = kPositionAbsolute,
                 .distance = 10.0f,
                 .axes = {},
                 .angles = {0.0f, 0.0f, 0.0f},
                 .vector = kZero,
                 .velocityMode = kVelocityRadial,
                 .speed = 8.0f,
                 .jitter = 0.0f,
                 .lifetime = 1.0f,
                 .params = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                 .motion = &MotionFollowPrevious,
                 .additive = 1,
                 .subtractive = 0,
                 .size = 1.0f});
  }
}

// Thirty bullets leaving 60 to 90 degrees off the boss's forward axis; all of
// them launch along their own cone direction at the frame k = 210.
void RelaunchingBurst(Actor* actors, int k) {
  const Actor& boss = actors[1];
  const float launchAge = static_cast<float>(210 - k);
  for (int j = 0; j < 30; ++j) {
    // A real quotient: launch speeds of 0.2 to 5.7.
    const float launchSpeed = static_cast<float>(RandomUpTo(55)) / 10.0f + 0.2f;
    const Vector3 launch = RandomDirectionInCone(boss.forward, 0.0f, PiTimes(1, 5.0));
    const Vector3 out = RandomDirectionInCone(boss.forward, PiTimes(1, 3.0), PiTimes(1, 2.0));
    const float speed = static_cast<float>(RandomUpTo(90)) / 10.0f + 2.5f;
    SpawnBullet(actors, 1,
                {.group = j % 6 + 2,
                 .offset = boss.position + out,
                 .positionMode = kPositionAbsolute,
                 .distance = 10.0f,
                 .axes = {},
                 .angles = {0.0f, 0.0f, 0.0f},
                 .vector = kZero,
                 .velocityMode = kVelocityRadial,
                 .speed = speed,
                 .jitter = 0.0f,
                 .lifetime = 1.0f,
                 .params = {launchAge, launchSpeed, 0.0f, launch.x, launch.y, launch.z},
                 .motion = &MotionSlowThenLaunch,
                 .additive = 0,
                 .subtractive = 0,
                 .size = 1.0f});
  }
}

}  // namespace

void PhantasmBossAttack7(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  Actor& boss = actors[1];
  if (t == 0) {
    DeclareSpellCard(sounds, state, 75);
    ShowActorModel(boss, 0);
    boss.behaviourNumber = kRainBoss;
    SetBossVelocity(boss, RandomDirection(0.01f));
    gTargetHiddenActors = 1;
  }
  if (t == 90) {
    SetBossVelocity(boss, RandomDirection(8.0f));
    PlaySe(sounds, kSoundSpell);
  }
  // Ending by life five frames early spares the card its time-out.
  if (t == 30 * state.bossAttackTime[7] - 5) boss.life = 0.0f;
  ShedRain(actors);
  if (IsGravityFlip(t)) {
    PlaySe(sounds, kSoundKira);
    gGravityDown = static_cast<uint8_t>(1 - gGravityDown);
  }
}

void PhantasmBossAttack8(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int k = t % 240;
  Actor& boss = actors[1];
  const Vector3 right = Cross3(boss.up, boss.forward);
  const Vector3 v = Turned(boss.up, right, PiTimes(1, 12.0));
  if (t == 0) DeclareSpellCard(sounds, state, 69);
  if (k == 90 || k == 210) {
    boss.moveTarget = BossMoveTarget(1);
    PlaySe(sounds, kSoundPw);
  }
  if (k <= 210) {
    Fan(actors, t, v, kPlainFan);
  } else if (t % 2 == 0) {
    Fan(actors, t, v, kTwistedFan);
  }
  if (t % 2 == 1) return;
  if (k < 90) {
    PlaySe(sounds, kSoundShot1);
    Snake(actors, t, k);
  }
  if (k >= 180 && k < 210) {
    PlaySe(sounds, kSoundShot1);
    RelaunchingBurst(actors, k);
  }
}
