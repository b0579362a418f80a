// A spell card of the Phantasm boss: an arm of five beam segments that the
// boss swings through a quarter turn while it shoots through them, and up
// to twenty fuses of nearly still bullets laid across the arena, which burn
// outward from the point where a shot of the arm touches them.
//
// StageWork: records 0 to 9 the segments (2k its position from the boss,
// 2k + 1 its direction), record 10 (-, sweep clock Y, last fuse index in
// use), record 11 the sweep axis, records 12 + 3i to 14 + 3i fuse i (start
// point, unit direction, (state, step counter, hit step)) and record 72's x
// the count of quick repeats left.
#include <cmath>
#include <cstddef>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_spawn.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/phantasm/phantasm_boss_cards.h"
#include "scripts/script_helpers.h"
#include "scripts/spell_cards.h"
#include "scripts/stage_routines.h"

namespace {

using phantasm::kZero;
using phantasm::PiTimes;
using phantasm::Turned;

constexpr int kSegments = 5;
constexpr int kSweep = 10;
constexpr int kSweepAxis = 11;
constexpr int kFuseCount = 20;
constexpr int kFirstFuse = 12;
constexpr int kRepeats = 72;  // a record no other part of the card uses
constexpr int kLastRecord = kRepeats;

constexpr int kSegmentGroup = 25;
constexpr int kArmGroup = 2;
constexpr int kFuseGroup = 29;
constexpr int kFlashGroup = 7;

// Fuse states.
constexpr float kUnused = -1.0f;
constexpr float kGrowing = 0.0f;
constexpr float kFinished = 1.0f;
constexpr float kBurning = 2.0f;  // 2 + the steps burnt on each side

constexpr float kFuseStep = 15.0f;
constexpr float kTouch = 10.0f;
constexpr float kNearestFrom = 160000.0f;  // 400 squared

// How far each trailing segment lags behind segment 0, in position and in
// direction, as fractions of pi.
struct Lag {
  int numerator;
  int denominator;
};
constexpr Lag kPositionLag[kSegments] = {{0, 1}, {-1, 65}, {-2, 39}, {-3, 65}, {-4, 65}};
constexpr Lag kDirectionLag[kSegments] = {{0, 1}, {-3, 130}, {-3, 65}, {-9, 130}, {-6, 65}};

std::size_t SegmentPosition(int k) { return static_cast<std::size_t>(2 * k); }
std::size_t SegmentDirection(int k) { return static_cast<std::size_t>(2 * k + 1); }
std::size_t FuseStart(int i) { return static_cast<std::size_t>(kFirstFuse + 3 * i); }
std::size_t FuseDirection(int i) { return static_cast<std::size_t>(kFirstFuse + 3 * i + 1); }
std::size_t FuseState(int i) { return static_cast<std::size_t>(kFirstFuse + 3 * i + 2); }

// A new start point on one of the six walls and a direction into the arena
// at most 45 degrees off that wall's normal.
void PlaceFuse(StageWork& work, int i) {
  const int wall = RandomUpTo(5);
  Vector3 start{};
  Vector3 normal{};
  switch (wall) {
    case 0:
    case 1: {
      const float x = static_cast<float>(RandomUpTo(300) - 150);
      const float y = static_cast<float>(RandomUpTo(250) - 125);
      start = Vector3{x, y, wall == 0 ? 175.0f : -175.0f};
      normal = Vector3{0.0f, 0.0f, wall == 0 ? -1.0f : 1.0f};
      break;
    }
    case 2:
    case 3: {
      const float y = static_cast<float>(RandomUpTo(250) - 125);
      const float z = static_cast<float>(RandomUpTo(300) - 150);
      start = Vector3{wall == 2 ? 175.0f : -175.0f, y, z};
      normal = Vector3{wall == 2 ? -1.0f : 1.0f, 0.0f, 0.0f};
      break;
    }
    default: {
      const float x = static_cast<float>(RandomUpTo(300) - 150);
      const float z = static_cast<float>(RandomUpTo(300) - 150);
      start = Vector3{x, wall == 4 ? 150.0f : -150.0f, z};
      normal = Vector3{0.0f, wall == 4 ? -1.0f : 1.0f, 0.0f};
      break;
    }
  }
  work.records[FuseStart(i)] = start;
  work.records[FuseDirection(i)] = RandomDirectionInCone(normal, 0.0f, PiTimes(1, 4.0));
}

void LayFuseAnew(StageWork& work, int i) {
  PlaceFuse(work, i);
  work.records[FuseState(i)] = Vector3{kGrowing, 0.0f, 0.0f};
}

// Each segment drawn for one frame as a scaled model pointing along its
// direction.
void DrawSegments(Actor* actors, const StageWork& work) {
  const Vector3 p1 = actors[1].position;
  for (int k = 0; k < kSegments; ++k) {
    const Vector3 at = p1 + work.records[SegmentPosition(k)];
    SpawnBullet(actors, 1,
                {.group = kSegmentGroup,
                 .offset = at,
                 .positionMode = kPositionAbsolute,
                 .distance = 10.0f,
                 .axes = {},
                 .angles = {0.0f, 0.0f, 0.0f},
                 .vector = at - work.records[SegmentDirection(k)],
                 .velocityMode = kVelocityFromVector,
                 .speed = 0.05f,
                 .jitter = 0.0f,
                 .lifetime = -1.0f,
                 .params = {100.0f, 20.0f, 4.0f, 0.0f, 0.0f, 0.0f},
                 .motion = &MotionSetZSpeedAtAge,
                 .additive = 1,
                 .subtractive = 0,
                 .size = 100.0f});
  }
}

// A new arm 50 units from the boss, square to its forward axis at a random
// angle, every segment pointing a quarter turn back about the sweep axis.
void SetUpArm(const Actor& boss, StageWork& work) {
  auto& w = work.records;
  const Vector3 first = RandomDirectionOnCone(boss.forward * 50.0f, PiTimes(1, 2.0));
  const Vector3 axis = Normalize3(Cross3(first, boss.forward));
  w[kSweepAxis] = axis;
  const Vector3 direction = TransformDirection(first, RotationAboutAxis(axis, -PiTimes(1, 2.0)));
  for (int k = 0; k < kSegments; ++k) {
    w[SegmentPosition(k)] = first;
    w[SegmentDirection(k)] = direction;
  }
}

// Segment 0 swings by pi / 13 and turns by 3 pi / 26; the others follow at
// their lags.
void SwingArm(StageWork& work) {
  auto& w = work.records;
  const Vector3 axis = w[kSweepAxis];
  const Vector3 lead = Turned(w[SegmentPosition(0)], axis, PiTimes(1, 13.0));
  const Vector3 leadDirection = Turned(w[SegmentDirection(0)], axis, PiTimes(3, 26.0));
  w[SegmentPosition(0)] = lead;
  w[SegmentDirection(0)] = leadDirection;
  for (int k = 1; k < kSegments; ++k) {
    w[SegmentPosition(k)] = Turned(lead, axis, PiTimes(kPositionLag[k].numerator, kPositionLag[k].denominator));
    w[SegmentDirection(k)] =
        Turned(leadDirection, axis, PiTimes(kDirectionLag[k].numerator, kDirectionLag[k].denominator));
  }
}

// One bullet straight out from the boss through each segment.
void ShootThroughArm(Actor* actors, const StageWork& work) {
  for (int k = 0; k < kSegments; ++k) {
    SpawnBullet(actors, 1,
                {.group = kArmGroup,
                 .offset = work.records[SegmentPosition(k)],
                 .positionMode = kPositionOffset,
                 .distance = 1.0f,
                 .axes = {},
                 .angles = {0.0f, 0.0f, 0.0f},
                 .vector = kZero,
                 .velocityMode = kVelocityRadial,
                 .speed = 11.0f,
                 .jitter = 0.0f,
                 .lifetime = 1.0f,
                 .params = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                 .motion = &MotionConstant,
                 .additive = 1,
                 .subtractive = 0,
                 .size = 2.0f});
  }
}

// A growing fuse lays one nearly still bullet at its end, and is finished
// once that end has left the box (the bound test is strict: a bullet on the
// wall itself does not finish it).
void GrowFuse(Actor* actors, StageWork& work, int i) {
  Vector3& fuse = work.records[FuseState(i)];
  const Vector3 end = work.records[FuseStart(i)] + work.records[FuseDirection(i)] * (kFuseStep * fuse.y);
  const Vector3 wobble = RandomDirection(1.0f);
  SpawnBullet(actors, 1,
              {.group = kFuseGroup,
               .offset = end - actors[1].position,
               .positionMode = kPositionOffset,
               .distance = 1.0f,
               .axes = {},
               .angles = {0.0f, 0.0f, 0.0f},
               .vector = wobble,
               .velocityMode = kVelocityViaPoint,
               .speed = 0.002f,
               .jitter = 0.0f,
               .lifetime = 1.0f,
               .params = {static_cast<float>(i), fuse.y, 0.0f, 0.0f, 0.0f, 0.0f},
               .motion = &MotionConstant,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
  if (std::fabs(end.x) > 175.0f || std::fabs(end.y) > 150.0f || std::fabs(end.z) > 175.0f) fuse.x = kFinished;
  fuse.y += 1.0f;
}

// A finished fuse touched by a live shot of the arm starts burning at the
// step of its bullet nearest to that shot; the last touching shot decides.
// When no bullet of group 29 carries the fuse's index the fuse stays
// finished.
void TestFuseForTouch(const Actor* actors, StageWork& work, int i) {
  const Actor& boss = actors[1];
  Vector3& fuse = work.records[FuseState(i)];
  const Vector3 start = work.records[FuseStart(i)];
  const Vector3 end = start + work.records[FuseDirection(i)] * (kFuseStep * fuse.y);
  const float index = static_cast<float>(i);
  const Bullet* shots = boss.groupBullets[kArmGroup];
  const Bullet* fuseBullets = boss.groupBullets[kFuseGroup];
  for (int r = 0; r < boss.groupCapacity[kArmGroup]; ++r) {
    const Bullet& shot = shots[r];
    if (!(shot.age > 0.0f) || !(SegmentPointDistance(start, end, shot.position) < kTouch)) continue;
    float best = kNearestFrom;
    const Bullet* nearest = nullptr;
    for (int f = 0; f < boss.groupCapacity[kFuseGroup]; ++f) {
      const Bullet& b = fuseBullets[f];
      if (b.params[0] != index) continue;
      const float d2 = LengthSquared3(b.position - shot.position);
      if (d2 < best) {
        best = d2;
        nearest = &b;
      }
    }
    if (nearest == nullptr) continue;
    fuse.z = nearest->params[1];
    fuse.x = kBurning;
  }
}

// The bullets of a burning fuse one step further out on each side flash and
// fly off; a fuse with nothing left to burn is laid anew and brings one more
// fuse into play while fewer than twenty are in use.
void BurnFuse(Actor* actors, StageWork& work, const SoundSet& sounds, int i) {
  Actor& boss = actors[1];
  Vector3& fuse = work.records[FuseState(i)];
  const float reach = fuse.x - kBurning;
  const float index = static_cast<float>(i);
  bool burnt = false;
  Bullet* fuseBullets = boss.groupBullets[kFuseGroup];
  for (int f = 0; f < boss.groupCapacity[kFuseGroup]; ++f) {
    Bullet& b = fuseBullets[f];
    if (!(b.age > 0.0f) || b.params[0] != index) continue;
    if (b.params[1] != fuse.z + reach && b.params[1] != fuse.z - reach) continue;
    const Vector3 scatter = RandomDirection(1.0f);
    SpawnBullet(actors, 1,
                {.group = kFlashGroup,
                 .offset = b.position - boss.position,
                 .positionMode = kPositionOffset,
                 .distance = 1.0f,
                 .axes = {},
                 .angles = {0.0f, 0.0f, 0.0f},
                 .vector = scatter,
                 .velocityMode = kVelocityViaPoint,
                 .speed = 0.01f,
                 .jitter = 0.0f,
                 .lifetime = -20.0f,
                 .params = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                 .motion = &MotionConstant,
                 .additive = 1,
                 .subtractive = 0,
                 .size = 3.0f});
    b.velocity = b.velocity * 1000.0f;
    b.params[0] = -1.0f;
    b.params[1] = -1.0f;
    burnt = true;
  }
  fuse.x += 1.0f;
  if (burnt) return;
  PlaySe(sounds, kSoundKira);
  float& lastInUse = work.records[kSweep].z;
  if (lastInUse < static_cast<float>(kFuseCount - 1)) {
    lastInUse += 1.0f;
    LayFuseAnew(work, static_cast<int>(lastInUse));
  }
  LayFuseAnew(work, i);
}

}  // namespace

void PhantasmBossAttack11(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  Actor& boss = actors[1];
  if (t == 0) {
    DeclareSpellCard(sounds, state, 72);
    boss.thrust = 12.0f;
  }
  if (work.records.size() <= static_cast<std::size_t>(kLastRecord)) return;
  auto& w = work.records;
  float& sweep = w[kSweep].y;
  float& repeats = w[kRepeats].x;
  if (t == 0) {
    sweep = -60.0f;
    w[kSweep].z = 9.0f;
    repeats = 1.0f;
    PlaySe(sounds, kSoundKira);
    for (int i = 0; i < 10; ++i) LayFuseAnew(work, i);
    for (int i = 10; i < kFuseCount; ++i) w[FuseState(i)].x = kUnused;
  }
  if (sweep > 1.0f && sweep < 15.0f) DrawSegments(actors, work);
  if (sweep == 1.0f) {
    SetUpArm(boss, work);
    PlaySe(sounds, kSoundShot1);
  }
  if (sweep >= 2.0f && sweep < 15.0f) SwingArm(work);
  if (sweep >= 2.0f && sweep < 14.0f) ShootThroughArm(actors, work);
  if (sweep == 80.0f || (sweep == 20.0f && repeats > 0.0f)) {
    sweep = 0.0f;
    if (repeats > 0.0f) {
      repeats -= 1.0f;
    } else {
      repeats = static_cast<float>(RandomUpTo(1) + 1);
    }
    boss.moveTarget = actors[0].position;
  }
  sweep += 1.0f;
  if (t % 3 != 0) return;
  for (int i = 0; i < kFuseCount; ++i) {
    const float s = w[FuseState(i)].x;
    if (s == kGrowing) {
      GrowFuse(actors, work, i);
    } else if (s == kFinished) {
      TestFuseForTouch(actors, work, i);
    } else if (s >= kBurning) {
      BurnFuse(actors, work, sounds, i);
    }
  }
}
