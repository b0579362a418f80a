#include "objects/bullet_spawn.h"

#include <cmath>

#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "shell/base/direction_helpers.h"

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

Vector3 BulletSpawnPosition(const Actor& shooter, const BulletSpawn& s) {
  const Vector3 S = shooter.position;
  switch (s.positionMode) {
    case kPositionRotated:
    case kPositionRotated3: {
      Vector3 v = s.axes.row[1] * s.distance;
      for (int k = 0; k < 3; ++k) {
        if (IsZero(s.axes.row[k])) continue;
        v = TransformDirection(v, RotationAboutAxis(s.axes.row[k], s.angles[k]));
      }
      return S + s.offset + v;
    }
    case kPositionAbsolute:
      return s.offset;
    default:  // kPositionOffset; an unknown mode counts as it
      return S + s.offset;
  }
}

Vector3 BulletSpawnDirection(Actor* actors, const Actor& shooter, const BulletSpawn& s, Vector3 b, int groupType) {
  const Vector3 S = shooter.position;
  const Vector3 P = s.offset;
  const Vector3 V = s.vector;
  if (s.velocityMode == kVelocityAtLockTargetDirect) {
    // Aimed ahead of the moving target; every group type gets a velocity.
    // A lock target that names no Actor aims along the forward axis; a
    // target too fast to catch is aimed at where it stands.
    const Actor* target = ActorAtIndex(actors, shooter.lockTarget);
    if (!target) return Normalize3(shooter.forward) * s.speed;
    const Vector3 e = target->position - b;
    const float radicand = (Dot3(e, e) - 2.0f * Dot3(e, target->velocity)) / 20.0f;
    const float lead = radicand >= 0.0f ? std::sqrt(radicand) : 0.0f;
    const Vector3 d = e + target->velocity * lead;
    return Normalize3(d) * s.speed;
  }
  Vector3 J = kZero;
  if (s.jitter > 0.0f) J = RandomDirection(s.jitter);
  Vector3 d;
  switch (s.velocityMode) {
    case kVelocityAtLockTarget: {
      const Actor* target = ActorAtIndex(actors, shooter.lockTarget);
      d = target ? target->position + J - b : shooter.forward + J;
      break;
    }
    case kVelocityRadial: d = b - (S + J); break;
    case kVelocityViaPoint: d = b - (S + P + V + J); break;
    case kVelocityFromVector: d = b - (V + J); break;
    case kVelocityViaPoint2: d = (S + P + V + J) - b; break;
    case kVelocityVectorToOffset: d = (P + J) - V; break;
    case kVelocityOffsetToVector: d = V - (P + J); break;
    case kVelocityToOffsetPlusVector: d = (P + V + J) - b; break;
    default: d = shooter.forward + J; break;  // kVelocityForward; an unknown mode counts as it
  }
  const Vector3 unit = Normalize3(d);
  if (groupType == kGroupModelBeams || groupType == kGroupImageBeams) return unit;
  return unit * s.speed;
}

void SpawnBullet(Actor* actors, int shooter, const BulletSpawn& s) {
  if (shooter < 0 || shooter >= kActorCount || s.group < 0 || s.group >= kGroupCount) return;
  Actor& a = actors[shooter];
  Bullet* records = a.groupBullets[s.group];
  if (!records) return;
  const int capacity = a.groupCapacity[s.group];
  int index = 0;
  while (index < capacity && !(records[index].age < 0.0f)) ++index;
  if (index >= capacity) return;  // a full group drops the bullet silently
  Bullet& b = records[index];
  const int type = a.groupType[s.group];

  b.position = BulletSpawnPosition(a, s);
  const Vector3 r = BulletSpawnDirection(actors, a, s, b.position, type);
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
    b.params[3] = static_cast<float>(LastSpawnedRef.actor);
    b.params[4] = static_cast<float>(LastSpawnedRef.group);
    b.params[5] = static_cast<float>(LastSpawnedRef.index);
  }
  if (b.motion == &MotionSetZSpeedAtAge) {
    const float scale = s.size / 100.0f;
    ScaleModel(b.handle, Vector3{scale, scale, scale});
  }
  LastSpawnedRef = BulletRef{shooter, s.group, index};
}
