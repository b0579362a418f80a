// Two spell cards of the Phantasm boss: 22 floor shooters firing fountains
// and fountain heads bursting at their apex, paced by the boss's life; and
// giant bubbles rising from the floor and sinking from the ceiling along the
// back wall.
//
// The fountain card keeps thirty fountain slots in StageWork: record 2k the
// foot point of fountain k, record 2k + 1 (rising flag, frames since launch,
// rise time), and record 60's x the launch counter.
#include <cmath>
#include <cstddef>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_spawn.h"
#include "objects/enemy_spawn.h"
#include "objects/sphere_patterns.h"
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

constexpr int kFountainSlots = 30;
constexpr int kLaunchCounter = 60;
constexpr int kFirstShooter = 6;
constexpr int kLastShooter = 36;
constexpr int kFountainSlot = 9;  // the boss slot whose life and time pace the card
constexpr float kFloor = -150.0f;
constexpr Vector3 kDown{0.0f, -1.0f, 0.0f};
constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};

// How often a fountain head goes up (one launch when the counter passes N)
// and how fast the shooters fire (s): quicker as the boss loses life, fixed
// for the last quarter of the life or of the time.
struct Pace {
  int n;
  float s;
};

Pace FountainPace(const GameState& state, float life) {
  const float fullLife = static_cast<float>(state.bossAttackLife[kFountainSlot]);
  const float fullTime = static_cast<float>(state.bossAttackTime[kFountainSlot]);
  if (static_cast<float>(state.attackTimeLeft) >= 0.25f * fullTime && life >= 0.25f * fullLife) {
    // Real quotients: N runs from 53 down to 8 and s from 6 up to 9.
    const float n = 8.0f + 45.0f * (life - 0.25f * fullLife) / (0.75f * fullLife);
    const float s = 6.0f + 4.0f * (fullLife - life) / fullLife;
    return Pace{static_cast<int>(n), s};
  }
  return Pace{8, 9.0f};
}

bool HasFountainSlots(const StageWork& work) { return work.records.size() > static_cast<std::size_t>(kLaunchCounter); }

// Ring m of shooters: six at radius 50 m (odd rings turned by 30 degrees),
// those outside the box's 175 dropped.
void RaiseShooterRing(Actor* actors, int m) {
  const float r = 50.0f * static_cast<float>(m);
  for (int j = 0; j < 6; ++j) {
    const float a = PiTimes(2 * j, 6.0) + (m % 2 == 1 ? PiTimes(1, 6.0) : 0.0f);
    const float x = r * std::cos(a);
    const float z = r * std::sin(a);
    if (std::fabs(x) > 175.0f || std::fabs(z) > 175.0f) continue;
    SpawnEnemyKind7(actors, {.position = Vector3{x, kFloor, z},
                             .life = 99999.0f,
                             .role = 6,
                             .variant = 0,
                             .dropKind = 0,
                             .moveTarget = Vector3{0.0f, 0.0f, 1.0f},
                             .params = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}});
  }
}

// Every living shooter throws one bullet up within 30 degrees of the
// vertical; a pull of 0.5 per tick brings it down again.
void ShooterFountains(Actor* actors, float s) {
  const Vector3 p1 = actors[1].position;
  for (int k = kFirstShooter; k <= kLastShooter; ++k) {
    const Actor& shooter = actors[k];
    if (shooter.life <= 0.0f) continue;
    int group = k % 4 + 26;
    if (group >= 28) group += 1;
    const Vector3 d = RandomDirectionInCone(kDown, 0.0f, PiTimes(1, 6.0));
    const float speed = static_cast<float>(RandomUpTo(40)) / 10.0f + s;
    SpawnBullet(actors, 1,
                {.group = group,
                 .offset = shooter.position - p1,
                 .positionMode = kPositionOffset,
                 .distance = 10.0f,
                 .axes = {},
                 .angles = {0.0f, 0.0f, 0.0f},
                 .vector = d,
                 .velocityMode = kVelocityViaPoint,
                 .speed = speed,
                 .jitter = 0.0f,
                 .lifetime = 1.0f,
                 .params = {0.0f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f},
                 .motion = &MotionAccelerate,
                 .additive = 1,
                 .subtractive = 0,
                 .size = 1.0f});
  }
}

// A fountain head in free slot k: rise time Wz of 30 to 40 frames, a foot on
// the floor at random or under the player, a head rising at 30 and slowing by
// 30 / Wz per tick, and a tail of five bullets following it.
void LaunchFountain(Actor* actors, StageWork& work, const SoundSet& sounds, int k) {
  Vector3& slot = work.records[static_cast<std::size_t>(2 * k + 1)];
  const float riseTime = static_cast<float>(30 + RandomUpTo(10));
  slot = Vector3{1.0f, 0.0f, riseTime};
  PlaySe(sounds, kSoundKira);
  const int r = RandomUpTo(5);
  Vector3 foot{actors[0].position.x, kFloor, actors[0].position.z};
  if (r != 0) {
    const float x = static_cast<float>(RandomUpTo(200) - 100);
    const float z = static_cast<float>(RandomUpTo(200) - 100);
    foot = Vector3{x, kFloor, z};
  }
  const int group = RandomUpTo(5) + 2;
  BulletSpawn head{.group = group,
                   .offset = foot - actors[1].position,
                   .positionMode = kPositionOffset,
                   .distance = 10.0f,
                   .axes = {},
                   .angles = {0.0f, 0.0f, 0.0f},
                   .vector = kDown,
                   .velocityMode = kVelocityViaPoint,
                   .speed = 30.0f,
                   .jitter = 0.0f,
                   .lifetime = -(riseTime + 1.0f),
                   .params = {0.0f, -30.0f / riseTime, 0.0f, 0.0f, 0.0f, 0.0f},
                   .motion = &MotionAccelerate,
                   .additive = 1,
                   .subtractive = 0,
                   .size = 1.5f};
  SpawnBullet(actors, 1, head);
  work.records[static_cast<std::size_t>(2 * k)] = foot;
  BulletSpawn tail = head;
  tail.jitter = 5.0f;
  tail.motion = &MotionFollowPrevious;
  for (int i = 0; i < 5; ++i) SpawnBullet(actors, 1, tail);
}

// Two ring spheres at the apex Q + (0, 15 Wz, 0), the second turned by
// pi / 16 and slower; fewer rings the faster the pace.
void BurstFountain(Actor* actors, const SoundSet& sounds, Vector3 foot, float riseTime, float s) {
  const int n = static_cast<int>(s);
  const Vector3 apex{foot.x, foot.y + 15.0f * riseTime, foot.z};
  for (int i = 0; i < 2; ++i) {
    const int group = RandomUpTo(5) + 2;
    PlaySe(sounds, kSoundShot2);
    const Vector3 side = RandomDirectionOnCone(kDown, PiTimes(1, 2.0));
    SpawnBossRingSphere(actors,
                        {.latitudeSteps = 34 - 2 * n,
                         .perRing = 8,
                         .rings = 14 - n,
                         .latitudeOffset = 0.0f,
                         .longitudeOffset = PiTimes(i, 16.0),
                         .poles = 1,
                         .additive = 1,
                         .size = 1.0f},
                        {.group = group,
                         .offset = apex - actors[1].position,
                         .distance = 10.0f,
                         .axes = {{kDown, side, kDown}},
                         .vector = kZero,
                         .velocityMode = kVelocityViaPoint,
                         .baseSpeed = 8.0f - 1.5f * static_cast<float>(i),
                         .jitter = 7.0f,
                         .spread = 1.0f,
                         .lifetime = 1.0f,
                         .params = {20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                         .motion = &MotionClearFlagAtAge});
  }
}

// One bubble and its small companion: rising from below the floor (rising)
// or sinking from above the ceiling, in the plane of the back wall.
void Bubble(Actor* actors, int t, bool rising) {
  const float s8 = std::sin(PiTimes(1, 8.0));
  const float c8 = std::cos(PiTimes(1, 8.0));
  const int size = RandomUpTo(200) + (rising ? 20 : 100);
  // Integer quotient: the rise lasts whole ticks.
  const float riseTicks = static_cast<float>(size / 48);
  const float d = static_cast<float>(RandomUpTo(350) - 175);
  const float a = static_cast<float>(size);
  const Vector3 start = rising ? Vector3{d, -150.0f - a, -175.0f} : Vector3{d, a + 150.0f, -175.0f};
  const Vector3 v = RandomDirectionInCone(rising ? kDown : kUp, 0.0f, PiTimes(1, 5.0));
  const int group = (rising ? t / 2 : (t - 1) / 2) % 3 + 8;
  SpawnBullet(actors, 1,
              {.group = group,
               .offset = start,
               .positionMode = kPositionAbsolute,
               .distance = 10.0f,
               .axes = {},
               .angles = {0.0f, 0.0f, 0.0f},
               .vector = start + v,
               .velocityMode = kVelocityFromVector,
               .speed = 48.0f,
               .jitter = 0.0f,
               .lifetime = 1.0f,
               .params = {a, riseTicks, 4.0f, 0.0f, 0.0f, 0.0f},
               .motion = &MotionSetZSpeedAtAge,
               .additive = 1,
               .subtractive = 0,
               .size = a});
  const Vector3 wallPoint{d, rising ? -150.0f : 150.0f, -175.0f};
  const Vector3 along = rising ? Vector3{0.0f, s8, c8} : Vector3{0.0f, -s8, c8};
  const Vector3 across = rising ? Vector3{1.0f, 0.0f, 0.0f} : Vector3{-1.0f, 0.0f, 0.0f};
  SpawnRingSphere(actors, 1,
                  {.latitudeSteps = 4,
                   .perRing = 6,
                   .rings = 0,
                   .latitudeOffset = 0.0f,
                   .longitudeOffset = 1.0f,
                   .poles = 1,
                   .additive = 1,
                   .size = 1.0f},
                  {.group = 4,
                   .offset = wallPoint - actors[1].position,
                   .distance = 10.0f,
                   .axes = {{along, across, along}},
                   .vector = wallPoint,
                   .velocityMode = kVelocityFromVector,
                   .baseSpeed = 1.5f,
                   .jitter = 4.0f,
                   .spread = 2.0f,
                   .lifetime = 1.0f,
                   .params = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                   .motion = &MotionConstant});
}

}  // namespace

void PhantasmBossAttack9(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  Actor& boss = actors[1];
  const Pace pace = FountainPace(state, boss.life);
  if (t == 0) {
    DeclareSpellCard(sounds, state, 76);
    boss.moveTarget = Vector3{0.0f, kFloor, 0.0f};
  }
  if (!HasFountainSlots(work)) return;
  auto& w = work.records;
  if (t == 0) {
    for (int k = 0; k < kFountainSlots; ++k) {
      w[static_cast<std::size_t>(2 * k)] = kZero;
      w[static_cast<std::size_t>(2 * k + 1)].x = 0.0f;
    }
    w[kLaunchCounter].x = 0.0f;
  }
  if (t == 40) PlaySe(sounds, kSoundPw);
  if (t >= 50 && t <= 80 && t % 10 == 0) RaiseShooterRing(actors, (t - 40) / 10);
  if (t == 80) {
    boss.thrust = 64.0f;
    boss.moveTarget = Vector3{0.0f, 400.0f, 0.0f};
    PlaySe(sounds, kSoundShot1);
  }
  if (t >= 120) ShooterFountains(actors, pace.s);
  float& counter = w[kLaunchCounter].x;
  counter += 1.0f;
  if (counter > static_cast<float>(pace.n) && t >= 200) {
    counter = 0.0f;
    for (int k = 0; k < kFountainSlots; ++k) {
      if (w[static_cast<std::size_t>(2 * k + 1)].x == 0.0f) {
        LaunchFountain(actors, work, sounds, k);
        break;
      }
    }
  }
  for (int k = 0; k < kFountainSlots; ++k) {
    Vector3& slot = w[static_cast<std::size_t>(2 * k + 1)];
    if (slot.x != 1.0f) continue;
    if (slot.y == slot.z) {
      BurstFountain(actors, sounds, w[static_cast<std::size_t>(2 * k)], slot.z, pace.s);
      slot.x = 0.0f;
      PlaySe(sounds, kSoundShot2);
    } else {
      slot.y += 1.0f;
    }
  }
}

void PhantasmBossAttack10(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  if (t == 0) DeclareSpellCard(sounds, state, 74);
  if (t % 120 == 0) actors[1].moveTarget = BossMoveTarget(1);
  if (t % 6 == 0) PlaySe(sounds, kSoundShot1);
  Bubble(actors, t, t % 2 == 0);
}
