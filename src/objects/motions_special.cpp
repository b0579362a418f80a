// The motions with state of their own: chains, gravity, homing, bouncing,
// periodic reversal; and the table of the whole family.
#include <cmath>

#include "objects/bullet_motions.h"
#include "objects/motion_support.h"

using namespace motion_detail;

namespace {

// Outward when the velocity component has the sign of the position's.
bool MovingOutward(float position, float velocity) {
  // A zero position or velocity counts as not outward, so nothing flips exactly on an axis.
  return (position > 0.0f && velocity > 0.0f) || (position < 0.0f && velocity < 0.0f);
}

}  // namespace

QV_BULLET_MOTION(MotionFollowPrevious) {
  Bullet& self = Self(actors, ref);
  const Vector3 still{0.0f, 0.0f, 0.0f};
  // The leader's reference is kept as floats in p[3], p[4] and p[5]; the returned step is the gap
  // to the leader, carrying the follower onto the leader's position.
  Bullet* leader = FindBulletByStoredRef(actors, p[3], p[4], p[5]);
  if (!leader) {
    // A reference that names no record of the group counts as a leader that
    // is gone.
    if (self.lifeLimit - self.age > 5.0f) self.age = self.lifeLimit;
    return still;
  }
  // The leader must be live with life left, and the follower must be on the tick with exactly one
  // tick of life left.
  if (leader->age > 0.0f && leader->lifeLimit - leader->age > 0.0f && self.lifeLimit - self.age == 1.0f) {
    leader->age = leader->lifeLimit;  // the leader ends with its last follower
    return still;
  }
  // A freed leader (age below 0) ends the follower like a missing one: its age jumps to its limit
  // when more than 5 ticks remain. Otherwise it only stands still.
  if (leader->age < 0.0f && self.lifeLimit - self.age > 5.0f) {
    self.age = self.lifeLimit;
    return still;
  }
  return leader->position - self.position;
}

QV_BULLET_MOTION(MotionFallAndLand) {
  Bullet& self = Self(actors, ref);
  // With gGravityDown at 1 the pull is -p[0]; when reversed it is +p[0]. For example, p[0] = 0.5
  // subtracts 0.5 from y before the 0.98 damping.
  const float pull = gGravityDown == 0 ? p[0] : -p[0];
  Vector3 w = v + Vector3{0.0f, pull, 0.0f};
  w = w * 0.98f;
  // p[1] records the landing side: -1 for the floor, 1 for the ceiling. After a ceiling landing
  // the floor test no longer applies, and the reverse holds too. While it holds, y is zeroed on
  // every tick the bullet presses outward.
  if (self.position.y < -150.0f && w.y < 0.0f && p[1] <= 0.0f) {
    p[1] = -1.0f;  // landed on the floor
    w.y = 0.0f;
  }
  if (self.position.y > 150.0f && w.y > 0.0f && p[1] >= 0.0f) {
    p[1] = 1.0f;  // landed on the ceiling
    w.y = 0.0f;
  }
  self.velocity = w;
  return w;
}

QV_BULLET_MOTION(MotionScaleSpeedAndSize) {
  Bullet& self = Self(actors, ref);
  self.velocity = v * p[0];
  // The size compounds by p[0] each tick: 1.1 over 10 ticks gives about 2.59.
  self.sizeFactor = self.sizeFactor * p[0];
  return v;
}

QV_BULLET_MOTION(MotionSlowThenReaim) {
  Bullet& self = Self(actors, ref);
  if (t < p[0]) {
    self.velocity = v * 0.9f;
  } else if (t == p[0]) {
    if (const Actor* target = TagActor(actors, tag)) {
      // p[2] == 0 aims at the target itself; otherwise it aims where the target would be after 30
      // ticks at its current velocity. With no target the velocity is left unchanged.
      const Vector3 aim = p[2] == 0.0f ? target->position : target->position + target->velocity * 30.0f;
      self.velocity = Normalize3(aim - self.position) * p[1];
    }
  }
  return v;
}

QV_BULLET_MOTION(MotionSlowThenLaunch) {
  Bullet& self = Self(actors, ref);
  if (t < p[0]) {
    self.velocity = v * 0.95f;
  } else if (t == p[0]) {
    // The direction vector is not normalised, so the speed is p[1] times its length.
    self.velocity = Vector3{p[3], p[4], p[5]} * p[1];
  }
  return v;
}

QV_BULLET_MOTION(MotionSetZSpeedAtAge) {
  if (t == p[1]) Self(actors, ref).velocity = Vector3{0.0f, 0.0f, p[2]};
  return v;
}

QV_BULLET_MOTION(MotionHomeNearestEnemy) {
  Bullet& self = Self(actors, ref);
  // If no live Actor lies within 600 units (360000 is 600 squared), the choice stays at Actor 1.
  // The loop starts at 1, so Actor 0 is never chosen.
  int best = 1;
  float bestDistance = 360000.0f;
  // The second object of a group leaves the first one's target to it.
  const bool second = ref.index == 1;
  const float firstTarget = actors[ref.actor].groupBullets[ref.group][0].params[0];
  for (int i = 1; i < kActorCount; ++i) {
    // Record 1 of a group skips the Actor chosen by record 0, so the two chase different Actors.
    if (second && static_cast<float>(i) == firstTarget) continue;
    if (!IsActorLive(actors[i])) continue;
    const float d2 = LengthSquared3(self.position - actors[i].position);
    if (d2 < bestDistance) {
      best = i;
      bestDistance = d2;
    }
  }
  p[0] = static_cast<float>(best);
  const Vector3 d = actors[best].position - self.position;
  self.velocity = TurnVector(v, Cross3(d, v), -kPi / 16.0f);
  return self.velocity;
}

QV_BULLET_MOTION(MotionSpiral) {
  // At π/96 a tick, a full circle about the owner's up takes 192 ticks.
  Self(actors, ref).velocity = TurnVector(v, actors[ref.actor].up, -kPi / 96.0f);
  return v;
}

QV_BULLET_MOTION(MotionPeriodicTurn) {
  Bullet& self = Self(actors, ref);
  if (t == p[0]) {
    self.velocity = TurnVector(SideAxis(up, forward) * Length3(v), forward, p[1]);
  } else if (p[0] < t && t < p[3]) {
    // A period below one tick has no reversals.
    const int period = TruncToInt(p[2]);
    // Reversals count from p[0]: with p[0] = 10 and p[2] = 15, the velocity flips at ages 25, 40
    // and so on, until p[3].
    if (period != 0 && TruncToInt(t - p[0]) % period == 0) self.velocity = -self.velocity;
  }
  return v;
}

QV_BULLET_MOTION(MotionBounceInBox) {
  Bullet& self = Self(actors, ref);
  // p[1] == 0 damps the bullet by 1% a tick, and p[0] == 0 enables the walls at 175 on x and z and
  // 150 on y. Only a component moving outward flips, so a bullet already past a wall is not
  // flipped back every tick.
  Vector3 w = p[1] == 0.0f ? v * 0.99f : v;
  if (p[0] == 0.0f) {
    const Vector3 at = self.position;
    if (std::fabs(at.x) >= 175.0f && MovingOutward(at.x, w.x)) w.x = -w.x;
    if (std::fabs(at.z) >= 175.0f && MovingOutward(at.z, w.z)) w.z = -w.z;
    if (std::fabs(at.y) >= 150.0f && MovingOutward(at.y, w.y)) w.y = -w.y;
  }
  self.velocity = w;
  return v;
}

QV_BULLET_MOTION(MotionClearFlagAtAge) {
  if (t == p[0]) Self(actors, ref).flagA = 0;
  return v;
}

QV_BULLET_MOTION(MotionFallAndBounce) {
  Bullet& self = Self(actors, ref);
  // Moving down below -150, the bounce reverses y at half speed (for example -4 becomes 2) and
  // sets p[1] to 1. Otherwise p[0] is added to y, regardless of gGravityDown.
  if (self.position.y < -150.0f && v.y < 0.0f) {
    p[1] = 1.0f;
    self.velocity = Vector3{v.x, -0.5f * v.y, v.z};
  } else {
    self.velocity = Vector3{v.x, v.y + p[0], v.z};
  }
  return v;
}

#define QV_NAMED(m) \
  { #m, &m }
// Each entry pairs a motion's name with its function. Its position is the index MotionIndex in
// play_state_hash.cpp folds into the hashes, so reordering the table changes the hash of every
// bullet.
const NamedBulletMotion kBulletMotions[kBulletMotionCount] = {
    QV_NAMED(MotionConstant),           QV_NAMED(MotionReaimAtAge),
    QV_NAMED(MotionSpeedUpLinear),      QV_NAMED(MotionSlowDownUntil),
    QV_NAMED(MotionSlowDownThenScale),  QV_NAMED(MotionTurnTowardTag),
    QV_NAMED(MotionHomeToTag),          QV_NAMED(MotionAccelerate),
    QV_NAMED(MotionAccelerateUntil),    QV_NAMED(MotionTurnOnceAtAge),
    QV_NAMED(MotionBrakeThenTurn),      QV_NAMED(MotionBrakeThenTurnAbout),
    QV_NAMED(MotionStopThenRandom),     QV_NAMED(MotionSwirlEase),
    QV_NAMED(MotionTurn150AtAge),       QV_NAMED(MotionSideStep),
    QV_NAMED(MotionSideStepFast),       QV_NAMED(MotionFastStart),
    QV_NAMED(MotionTurnWindow),         QV_NAMED(MotionSetVelocityAt),
    QV_NAMED(MotionPauseThenTurn),      QV_NAMED(MotionDoubleTurnOnce),
    QV_NAMED(MotionPullToPoint),        QV_NAMED(MotionHelix),
    QV_NAMED(MotionRestartRamp),        QV_NAMED(MotionRampOnSignal),
    QV_NAMED(MotionSpeedRampSlow),      QV_NAMED(MotionTurnTwice),
    QV_NAMED(MotionTurnAboutGivenAxis), QV_NAMED(MotionOrbitOrigin),
    QV_NAMED(MotionFollowPrevious),     QV_NAMED(MotionFallAndLand),
    QV_NAMED(MotionScaleSpeedAndSize),  QV_NAMED(MotionSlowThenReaim),
    QV_NAMED(MotionSlowThenLaunch),     QV_NAMED(MotionSetZSpeedAtAge),
    QV_NAMED(MotionHomeNearestEnemy),   QV_NAMED(MotionSpiral),
    QV_NAMED(MotionPeriodicTurn),       QV_NAMED(MotionBounceInBox),
    QV_NAMED(MotionClearFlagAtAge),     QV_NAMED(MotionFallAndBounce),
};
#undef QV_NAMED
