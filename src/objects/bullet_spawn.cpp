#include "objects/bullet_spawn.h"

#include <cmath>

#include "core/direction_helpers.h"
#include "objects/bullet_live_range.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"

namespace {

constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};

bool IsZero(Vector3 a) { return a.x == 0.0f && a.y == 0.0f && a.z == 0.0f; }

// Player groups that hold items: their bullets fly to the player (tag 0).
bool IsItemGroup(int group) { return group == 4 || group == 5 || group == 6 || group == 11 || group == 12; }

int16_t BulletTag(const Actor* actors, int shooter, const BulletSpawn& s) {
  if (s.angles[2] == kTagIsShooterMarker) return static_cast<int16_t>(shooter);
  if (shooter == 0) {
    if (IsItemGroup(s.group)) return 0;
    if (actors[0].lockTarget == -1) return static_cast<int16_t>(TruncToInt(s.params[4]));
    return actors[0].lockTarget;
  }
  if (shooter == 1) return 0;
  return actors[shooter].lockTarget;
}

}  // namespace

Vector3 UpAxisForForward(Vector3 f) {
  if (std::fabs(f.z) > 0.001f) return Normalize3(Vector3{1.0f, 1.0f, -(f.x + f.y) / f.z});
  if (std::fabs(f.y) > 0.001f) return Vector3{0.0f, 0.0f, 1.0f};
  return Vector3{0.0f, 1.0f, 0.0f};
}

namespace {

// What a position or velocity mode sees: the shooter, the arguments, the
// bullet's new position b and the jitter vector J.
struct ModeInput {
  Actor* actors;
  const Actor& shooter;
  const BulletSpawn& s;
  Vector3 b;
  Vector3 J;
};

Vector3 PositionModeOffset(const ModeInput& in) { return in.shooter.position + in.s.offset; }

// v = distance x axis row 1, turned about rows 0, 1, 2 by angles 0, 1, 2 in
// that order; a zero row is skipped.
Vector3 PositionModeRotated(const ModeInput& in) {
  Vector3 v = in.s.axes.row[1] * in.s.distance;
  for (int k = 0; k < 3; ++k) {
    if (IsZero(in.s.axes.row[k])) continue;
    v = TransformDirection(v, RotationAboutAxis(in.s.axes.row[k], in.s.angles[k]));
  }
  return in.shooter.position + in.s.offset + v;
}

Vector3 PositionModeAbsolute(const ModeInput& in) { return in.s.offset; }

using ModeRoutine = Vector3 (*)(const ModeInput& in);
constexpr ModeRoutine kPositionModes[] = {&PositionModeOffset, &PositionModeRotated, &PositionModeAbsolute,
                                          &PositionModeRotated};

// The velocity modes answer the direction d; the spawner normalises it.
Vector3 VelocityModeForward(const ModeInput& in) { return in.shooter.forward + in.J; }

Vector3 VelocityModeAtLockTarget(const ModeInput& in) {
  // Without a lock target (-1, or any value that names no Actor) the
  // forward axis is used as in mode 0.
  const Actor* target = ActorAtIndex(in.actors, in.shooter.lockTarget);
  if (!target) return in.shooter.forward + in.J;
  return target->position + in.J - in.b;
}

Vector3 VelocityModeRadial(const ModeInput& in) { return in.b - (in.shooter.position + in.J); }
Vector3 VelocityModeViaPoint(const ModeInput& in) {
  return in.b - (in.shooter.position + in.s.offset + in.s.vector + in.J);
}
Vector3 VelocityModeFromVector(const ModeInput& in) { return in.b - (in.s.vector + in.J); }
Vector3 VelocityModeViaPoint2(const ModeInput& in) {
  return (in.shooter.position + in.s.offset + in.s.vector + in.J) - in.b;
}

// Aimed ahead of the moving target; no jitter. A lock target that names no
// Actor aims along the forward axis; a target too fast to catch (negative
// radicand) is aimed at where it stands.
Vector3 VelocityModeAtLockTargetDirect(const ModeInput& in) {
  const Actor* target = ActorAtIndex(in.actors, in.shooter.lockTarget);
  if (!target) return in.shooter.forward;
  const Vector3 e = target->position - in.b;
  const float radicand = (Dot3(e, e) - 2.0f * Dot3(e, target->velocity)) / 20.0f;
  const float lead = radicand >= 0.0f ? std::sqrt(radicand) : 0.0f;
  return e + target->velocity * lead;
}

Vector3 VelocityMode7(const ModeInput& in) { return (in.s.offset + in.J) - in.s.vector; }
Vector3 VelocityMode8(const ModeInput& in) { return in.s.vector - (in.s.offset + in.J); }
Vector3 VelocityMode9(const ModeInput& in) { return (in.s.offset + in.s.vector + in.J) - in.b; }

constexpr ModeRoutine kVelocityModes[] = {
    &VelocityModeForward,
    &VelocityModeAtLockTarget,
    &VelocityModeRadial,
    &VelocityModeViaPoint,
    &VelocityModeFromVector,
    &VelocityModeViaPoint2,
    &VelocityModeAtLockTargetDirect,
    &VelocityMode7,
    &VelocityMode8,
    &VelocityMode9,
};

}  // namespace

Vector3 BulletSpawnPosition(const Actor& shooter, const BulletSpawn& s) {
  // An unknown mode counts as mode 0.
  const int mode = (s.positionMode >= 0 && s.positionMode < 4) ? s.positionMode : kPositionOffset;
  return kPositionModes[mode](ModeInput{nullptr, shooter, s, kZero, kZero});
}

Vector3 BulletSpawnHeading(Actor* actors, const Actor& shooter, const BulletSpawn& s, Vector3 b) {
  // An unknown mode counts as mode 0.
  const int mode = (s.velocityMode >= 0 && s.velocityMode < 10) ? s.velocityMode : kVelocityForward;
  if (mode == kVelocityAtLockTargetDirect) {
    return Normalize3(VelocityModeAtLockTargetDirect(ModeInput{actors, shooter, s, b, kZero}));
  }
  Vector3 J = kZero;
  if (s.jitter > 0.0f) J = RandomDirection(s.jitter);
  return Normalize3(kVelocityModes[mode](ModeInput{actors, shooter, s, b, J}));
}

namespace {

// The velocity mode's result from its heading: the heading alone for the
// beam groups, else the heading times the speed (mode 6: for every group).
Vector3 VelocityOfHeading(Vector3 heading, const BulletSpawn& s, int groupType) {
  const bool beam = groupType == kGroupModelBeams || groupType == kGroupImageBeams;
  if (beam && s.velocityMode != kVelocityAtLockTargetDirect) return heading;
  return heading * s.speed;
}

// Whether the bullet's first step is its velocity, read from the record as
// the spawn left it. The exceptions step by something else: toward the tag
// Actor or around the origin from where the bullet stands, or by a velocity
// the motion zeroes on its first tick (age 1) before stepping.
bool FirstStepIsVelocity(Actor* actors, const Bullet& b) {
  if (b.motion == &MotionHomeToTag) return ActorAtIndex(actors, b.tag) == nullptr;
  if (b.motion == &MotionOrbitOrigin) return !(1.0f <= b.params[1]);
  if (b.motion == &MotionStopThenRandom) return b.params[0] != 1.0f;
  return true;
}

// The no-direction marker of a freshly filled record. A zero heading leaves
// the bullet without a velocity where it was due one; a model beam only
// takes it as its forward axis, which the actor update sets from the beam's
// centre before anything reads it, and revolves by its angular speed. A
// chained bullet steps onto its leader whatever its own heading: it goes
// wherever the leader is, seen or not.
std::uint8_t DirectionlessMarker(Actor* actors, const Bullet& b, Vector3 heading, int groupType) {
  if (b.motion == &MotionFollowPrevious) {
    const Bullet* leader =
        FindBulletByStoredRef(actors, static_cast<float>(gLastSpawnedRef.actor),
                              static_cast<float>(gLastSpawnedRef.group), static_cast<float>(gLastSpawnedRef.index));
    return leader != nullptr ? leader->directionless : 0;
  }
  if (!IsZero(heading) || groupType == kGroupModelBeams) return 0;
  return FirstStepIsVelocity(actors, b) ? 1 : 0;
}

}  // namespace

Vector3 BulletSpawnDirection(Actor* actors, const Actor& shooter, const BulletSpawn& s, Vector3 b, int groupType) {
  return VelocityOfHeading(BulletSpawnHeading(actors, shooter, s, b), s, groupType);
}

void SpawnBullet(Actor* actors, int shooter, const BulletSpawn& s) {
  if (shooter < 0 || shooter >= kActorCount || s.group < 0 || s.group >= kGroupCount) return;
  Actor& a = actors[shooter];
  Bullet* records = a.groupBullets[s.group];
  if (!records) return;
  const int capacity = a.groupCapacity[s.group];
  // Records from the group's live end on are all free, so the first of
  // them is the lowest free one when none below is.
  const int liveEnd = GroupLiveEnd(a, s.group);
  int index = 0;
  while (index < liveEnd && !(records[index].age < 0.0f)) ++index;
  if (index >= capacity) return;  // a full group drops the bullet silently
  NoteRecordUsed(a, s.group, index);
  Bullet& b = records[index];
  const int type = a.groupType[s.group];

  b.position = BulletSpawnPosition(a, s);
  const Vector3 heading = BulletSpawnHeading(actors, a, s, b.position);
  const Vector3 r = VelocityOfHeading(heading, s, type);
  if (type == kGroupModelBeams) {
    b.velocity.x = s.speed;
    b.forward = r;
  } else {
    b.velocity = r;
  }

  const float lifeLimit = s.lifetime > 0.0f ? kUnlimitedLife : -s.lifetime;
  if (type == kGroupModelBeams || type == kGroupModels) {
    ShowModel(b.handle, 1);
    PlaceModel(b.handle, b.position);
  }
  if (type == kGroupModels) {
    const float scale = a.groupRadius[s.group] * s.size / 100.0f;
    ScaleModel(b.handle, Vector3{scale, scale, scale});
    if (!IsZero(b.velocity)) {
      b.forward = Normalize3(b.velocity);
      b.up = UpAxisForForward(b.forward);
      OrientModelByAxes(b.handle, -b.forward, b.up, 0.0f);
    }
  } else if (type == kGroupModelBeams) {
    // A long-lived beam starts small; the collision pass grows it.
    const float scale = a.groupRadius[s.group] > 2.0f * lifeLimit ? a.groupRadius[s.group] / 100.0f : 0.01f;
    ScaleModel(b.handle, Vector3{scale, scale, scale});
  }

  b.motion = s.motion ? s.motion : &MotionConstant;
  for (int k = 0; k < 6; ++k) b.params[k] = s.params[k];
  b.age = 0.0f;
  b.sizeFactor = s.size;
  b.lifeLimit = lifeLimit;
  b.tag = BulletTag(actors, shooter, s);
  b.step = kZero;
  b.flagA = s.additive;
  b.flagB = s.subtractive;
  if (b.motion == &MotionFollowPrevious) {
    b.params[3] = static_cast<float>(gLastSpawnedRef.actor);
    b.params[4] = static_cast<float>(gLastSpawnedRef.group);
    b.params[5] = static_cast<float>(gLastSpawnedRef.index);
  }
  if (b.motion == &MotionSetZSpeedAtAge) {
    const float scale = s.size / 100.0f;
    ScaleModel(b.handle, Vector3{scale, scale, scale});
  }
  b.directionless = DirectionlessMarker(actors, b, heading, type);
  gLastSpawnedRef = BulletRef{shooter, s.group, index};
}
