// Two spell cards of the Phantasm boss: darkness that lifts only while the
// player stays inside one of four expanding light bubbles, and a ball thrown
// every 90 frames that breaks on a wall into four emitters gliding along it.
//
// The light card keeps StageWork[9].x: 1 once the origin bubble was given for
// the player's current life. The frame renderer reads whether the player is
// lit from Actor 1's first parameter.
//
// The emitter card keeps sixty emitters in StageWork: record 3k the position
// of emitter k, 3k + 1 its unit direction of travel, 3k + 2 (active flag,
// age, duration); record 190's x counts the frames of sound still to play
// after a break.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_spawn.h"
#include "objects/model_visibility.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/phantasm/phantasm_boss_cards.h"
#include "scripts/script_helpers.h"
#include "scripts/spell_cards.h"
#include "scripts/stage_routines.h"
#include "scripts/stage_script.h"

namespace {

using phantasm::kNightDomeDecor;
using phantasm::kZero;
using phantasm::PiTimes;

// ------------------------------------------------------------ light bubbles

constexpr std::size_t kOriginGiven = 9;
constexpr int kBossRingGroup = 23;
constexpr int kOriginGroup = 17;
constexpr int kFirstLightGroup = 14;  // the bubbles at Q0, Q1, Q2 use 14, 15, 16

// The centres of the three light bubbles: 75 from (0, 0, 100), a third of a
// turn apart.
std::array<Vector3, 3> LightPoints() {
  std::array<Vector3, 3> q{};
  for (int k = 0; k < 3; ++k) {
    const float a = k == 0 ? 0.0f : PiTimes(2 * k, 3.0);
    q[static_cast<std::size_t>(k)] = Vector3{75.0f * std::cos(a), 75.0f * std::sin(a), 100.0f};
  }
  return q;
}

// Expanding spheres centred on `centre`, one per turn angle (a turning
// bubble wall rather than a single shell).
void Bubble(Actor* actors, int group, Vector3 centre, const RingLayout& layout, float speed, float lifetime,
            float turnAge, int spheres, double turnStep, float turnPeriod) {
  const Actor& boss = actors[1];
  for (int j = 0; j < spheres; ++j) {
    const int i = 2 * j;
    const float turn = PiTimes(i, turnStep) + PiTimes(1, 6.0);
    SpawnBossRingSphere(actors, layout,
                        {.group = group,
                         .offset = centre - boss.position,
                         .distance = 10.0f,
                         .axes = BossAxes(boss),
                         .vector = kZero,
                         .velocityMode = kVelocityViaPoint,
                         .baseSpeed = speed,
                         .jitter = 0.0f,
                         .spread = 0.0f,
                         .lifetime = lifetime,
                         .params = {turnAge, turn, turnPeriod, 100000.0f, 0.0f, 0.0f},
                         .motion = &MotionPeriodicTurn});
  }
}

void OriginBubble(Actor* actors) {
  Bubble(actors, kOriginGroup, kZero,
         {.latitudeSteps = 8,
          .perRing = 6,
          .rings = 7,
          .latitudeOffset = 0.0f,
          .longitudeOffset = 0.0f,
          .poles = 1,
          .additive = 0,
          .size = 1.0f},
         4.0f, -210.0f, 30.0f, 3, 3.0, 90.0f);
}

void LightBubble(Actor* actors, int k) {
  Bubble(actors, kFirstLightGroup + k, LightPoints()[static_cast<std::size_t>(k)],
         {.latitudeSteps = 5,
          .perRing = 5,
          .rings = 4,
          .latitudeOffset = 0.0f,
          .longitudeOffset = 0.0f,
          .poles = 1,
          .additive = 0,
          .size = 1.0f},
         0.8f, -330.0f, 10.0f, 5, 5.0, 160.0f);
}

// The squared distance from `centre` of the group's first record (in index
// order) whose age is above 0; 0 when there is none.
float MeasuredRadiusSquared(const Actor& boss, int group, Vector3 centre) {
  const Bullet* records = boss.groupBullets[group];
  for (int r = 0; r < boss.groupCapacity[group]; ++r) {
    if (records[r].age > 0.0f) return LengthSquared3(records[r].position - centre);
  }
  return 0.0f;
}

// Whether the player stands strictly nearer to a bubble's centre than that
// bubble's first live bullet: the origin bubble first, then Q0, Q1, Q2.
bool PlayerLit(const Actor* actors) {
  const Actor& boss = actors[1];
  const Vector3 p0 = actors[0].position;
  if (LengthSquared3(p0) < MeasuredRadiusSquared(boss, kOriginGroup, kZero)) return true;
  const std::array<Vector3, 3> q = LightPoints();
  for (int k = 0; k < 3; ++k) {
    const Vector3 c = q[static_cast<std::size_t>(k)];
    if (LengthSquared3(p0 - c) < MeasuredRadiusSquared(boss, kFirstLightGroup + k, c)) return true;
  }
  return false;
}

void SetGlow(const Actor& boss, float v) { SetModelEmissiveScale(boss.model, ColorF{v, v, v, 0.0f}); }

// The night dome's opacity, kept within 0..1 before any arithmetic on it so
// the background worked out from it stays within its shorts.
float NightDomeOpacity(const GameState& state) { return std::clamp(DecorOpacity(state, kNightDomeDecor), 0.0f, 1.0f); }

void WarmBackground(GameState& state, float o) {
  const float open = 1.0f - o;
  state.spellBackground[0] = static_cast<std::int16_t>(254.0f * open);
  state.spellBackground[1] = static_cast<std::int16_t>(182.0f * open);
  state.spellBackground[2] = static_cast<std::int16_t>(123.0f * open);
}

// ------------------------------------------------------------ wall emitters

constexpr int kEmitters = 60;
constexpr std::size_t kBreakSound = 190;
constexpr int kBallGroup = 34;
constexpr int kEmitterGroup = 26;

std::size_t EmitterPosition(int k) { return static_cast<std::size_t>(3 * k); }
std::size_t EmitterDirection(int k) { return static_cast<std::size_t>(3 * k + 1); }
std::size_t EmitterState(int k) { return static_cast<std::size_t>(3 * k + 2); }

bool HasEmitterSlots(const StageWork& work) { return work.records.size() > kBreakSound; }

void ThrowBall(Actor* actors) {
  const Actor& boss = actors[1];
  SpawnBullet(actors, 1,
              {.group = kBallGroup,
               .offset = boss.forward,
               .positionMode = kPositionOffset,
               .distance = 10.0f,
               .axes = {},
               .angles = {0.0f, 0.0f, 0.0f},
               .vector = kZero,
               .velocityMode = kVelocityRadial,
               .speed = 10.0f,
               .jitter = 0.0f,
               .lifetime = 1.0f,
               .params = {},
               .motion = &MotionConstant,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
}

// The wall a ball has met, as the normal of the plane its emitters glide in
// (the x walls decide first, then z, then floor and ceiling), or nothing.
bool MetWall(const Vector3& p, Vector3* normal) {
  if (std::fabs(p.x) >= 175.0f) {
    *normal = Vector3{1.0f, 0.0f, 0.0f};
  } else if (std::fabs(p.z) >= 175.0f) {
    *normal = Vector3{0.0f, 0.0f, 1.0f};
  } else if (std::fabs(p.y) >= 150.0f) {
    *normal = Vector3{0.0f, 1.0f, 0.0f};
  } else {
    return false;
  }
  return true;
}

// The ball breaks into up to four free emitters and is removed.
void BreakBall(StageWork& work, Bullet& ball, Vector3 normal) {
  auto& w = work.records;
  w[kBreakSound].x = 14.0f;
  int made = 0;
  for (int k = 0; k < kEmitters && made < 4; ++k) {
    Vector3& st = w[EmitterState(k)];
    if (st.x != 0.0f) continue;
    w[EmitterPosition(k)] = ball.position;
    st.x = 1.0f;
    st.y = 0.0f;
    st.z = static_cast<float>(RandomUpTo(60) + 50);
    w[EmitterDirection(k)] = RandomDirectionOnCone(normal, PiTimes(1, 2.0));
    ++made;
  }
  ball.age = -1.0f;
  ball.lifeLimit = -1.0f;
}

// An active emitter glides 3 along its direction and fires three bullets at
// the player, on its last frame too.
void RunEmitter(Actor* actors, StageWork& work, int k) {
  auto& w = work.records;
  Vector3& st = w[EmitterState(k)];
  Vector3& position = w[EmitterPosition(k)];
  position = position + 3.0f * w[EmitterDirection(k)];
  st.y += 1.0f;
  if (st.y >= st.z) st.x = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const Vector3 d = Normalize3(position - actors[0].position);
    // A real quotient: the speeds run from 1 to 4 in tenths.
    const float speed = static_cast<float>(RandomUpTo(30)) / 10.0f + 1.0f;
    SpawnBullet(actors, 1,
                {.group = kEmitterGroup,
                 .offset = position - actors[1].position,
                 .positionMode = kPositionOffset,
                 .distance = 10.0f,
                 .axes = {},
                 .angles = {0.0f, 0.0f, 0.0f},
                 .vector = d,
                 .velocityMode = kVelocityViaPoint,
                 .speed = speed,
                 .jitter = 4.0f,
                 .lifetime = 1.0f,
                 .params = {},
                 .motion = &MotionConstant,
                 .additive = 0,
                 .subtractive = 0,
                 .size = 1.0f});
  }
}

}  // namespace

void PhantasmBossAttack12(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  Actor& boss = actors[1];
  const bool hasFlag = work.records.size() > kOriginGiven;
  if (t == 0) {
    DeclareSpellCard(sounds, state, 73);
    boss.params[0] = 0.0f;
    ShowModel(state.arenaModel, 1);
    SetModelEmissiveScale(state.arenaModel, ColorF{1.0f, 1.0f, 1.0f, 1.0f});
    if (hasFlag) work.records[kOriginGiven].x = 0.0f;
  }
  if (t % 120 == 0) boss.moveTarget = BossMoveTarget(1);
  if (t % 24 == 0 && t > 80) {
    PlaySe(sounds, kSoundShot1);
    SpawnBossRingSphere(actors,
                        {.latitudeSteps = 24,
                         .perRing = 10,
                         .rings = 7,
                         .latitudeOffset = 0.0f,
                         .longitudeOffset = 0.0f,
                         .poles = 1,
                         .additive = 0,
                         .size = 1.0f},
                        {.group = kBossRingGroup,
                         .offset = kZero,
                         .distance = 10.0f,
                         .axes = BossAxes(boss),
                         .vector = kZero,
                         .velocityMode = kVelocityRadial,
                         .baseSpeed = 6.0f,
                         .jitter = 4.0f,
                         .spread = 2.0f,
                         .lifetime = 1.0f,
                         .params = {},
                         .motion = &MotionConstant});
  }
  if (hasFlag) {
    float& given = work.records[kOriginGiven].x;
    const bool inPlay = actors[0].role == 0;
    if (!inPlay) given = 0.0f;
    if (t >= 40 && given == 0.0f && inPlay) {
      PlaySe(sounds, kSoundPw);
      given = 1.0f;
      OriginBubble(actors);
    }
  }
  if (t >= 120) {
    const int phase = (t - 120) % 360;
    if (phase % 120 == 0) LightBubble(actors, phase / 120);
  }
  float o = 0.0f;
  if (PlayerLit(actors)) {
    boss.params[0] = 1.0f;
    SetGlow(boss, 1.0f);
    o = NightDomeOpacity(state);
    if (o > 0.0f) {
      o = std::max(o - 0.1f, 0.0f);
      SetDecorOpacity(state, kNightDomeDecor, o);
    }
  } else {
    boss.params[0] = 0.0f;
    if (t >= 50 && t < 60) {
      // A real quotient: the glow runs from 2.0 down to 1.1.
      SetGlow(boss, static_cast<float>(10 - (t - 60)) / 10.0f);
    }
    if (t < 60) return;
    SetGlow(boss, 0.0f);
    o = NightDomeOpacity(state);
    if (o < 1.0f) {
      o = std::min(o + 0.1f, 1.0f);
      SetDecorOpacity(state, kNightDomeDecor, o);
    }
  }
  WarmBackground(state, o);
}

void PhantasmBossAttack13(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  if (t == 0) DeclareSpellCard(sounds, state, 70);
  if (!HasEmitterSlots(work)) return;
  auto& w = work.records;
  if (t == 0) {
    for (int i = 0; i < 3 * kEmitters; ++i) w[static_cast<std::size_t>(i)] = kZero;
  }
  if (t % 90 == 0) {
    PlaySe(sounds, kSoundPw);
    w[kBreakSound].x = 0.0f;
  }
  if (t % 90 == 30) {
    PlaySe(sounds, kSoundShot1);
    ThrowBall(actors);
    actors[1].moveTarget = RandomDirection(130.0f);
  }
  Actor& boss = actors[1];
  Bullet* balls = boss.groupBullets[kBallGroup];
  for (int r = 0; r < boss.groupCapacity[kBallGroup]; ++r) {
    Bullet& ball = balls[r];
    Vector3 normal{};
    if (ball.age > 10.0f && MetWall(ball.position, &normal)) BreakBall(work, ball, normal);
  }
  if (w[kBreakSound].x > 0.0f) {
    w[kBreakSound].x -= 1.0f;
    PlaySe(sounds, kSoundShot1);
  }
  for (int k = 0; k < kEmitters; ++k) {
    if (w[EmitterState(k)].x != 0.0f) RunEmitter(actors, work, k);
  }
}
