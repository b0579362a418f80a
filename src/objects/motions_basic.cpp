// The motions that scale, accelerate, turn or re-aim the velocity at fixed
// ages.
#include <cmath>

#include "core/direction_helpers.h"
#include "objects/bullet_motions.h"
#include "objects/motion_support.h"

using namespace motion_detail;

namespace {
constexpr float kTurn150 = 5.0f * kPi / 6.0f;
}  // namespace

// Rotates w by angle about axis through RotationAboutAxis. The test is written as !(>=), so a NaN
// length also returns w. Callers pass cross products, which are zero for parallel vectors: a
// bullet already flying straight at its target keeps v.
Vector3 TurnVector(Vector3 w, Vector3 axis, float angle) {
  // A zero or broken axis has no turn: the vector stays as it is.
  if (!IsFinite3(axis) || !(LengthSquared3(axis) >= 1e-12f)) return w;
  return TransformDirection(w, RotationAboutAxis(axis, angle));
}

// Before age p0, v is scaled by sqrt((p0 - t) / p0), which falls from 1 at age 0 towards 0; for
// example p0 = 16 and t = 12 give sqrt(4/16) = 0.5. From p0 on, v passes through unchanged.
Vector3 motion_detail::BrakeStep(Vector3 v, float t, float p0) {
  if (t < p0) return v * std::sqrt((p0 - t) / p0);
  return v;
}

QV_BULLET_MOTION(MotionConstant) { return v; }

QV_BULLET_MOTION(MotionReaimAtAge) {
  Bullet& self = Self(actors, ref);
  const Actor* target = TagActor(actors, tag);
  // This fires only on the tick the age equals p[0] exactly, and only with a target. The stored
  // velocity is re-aimed at the target with the length of v, while the returned step stays v.
  if (t == p[0] && target) self.velocity = Normalize3(target->position - self.position) * Length3(v);
  return v;
}

// The length is 1 + p[0] * t along v's direction; for example p[0] = 0.1 at age 20 gives 3.
QV_BULLET_MOTION(MotionSpeedUpLinear) { return Normalize3(v) * (1.0f + p[0] * t); }

QV_BULLET_MOTION(MotionSlowDownUntil) {
  if (t < p[0]) Self(actors, ref).velocity = v * 0.95f;
  return v;
}

QV_BULLET_MOTION(MotionSlowDownThenScale) {
  // Before p[0] each tick stores 0.95 of v; from p[0] on, every tick stores v times p[1].
  Self(actors, ref).velocity = t < p[0] ? v * 0.95f : v * p[1];
  return v;
}

QV_BULLET_MOTION(MotionTurnTowardTag) {
  Bullet& self = Self(actors, ref);
  const Actor* target = TagActor(actors, tag);
  // A tag of -1 means no target. While the age is below p[1], the velocity turns by -p[0] about
  // the axis normal to both the line to the target and v, and the turned velocity is returned as
  // this tick's step.
  if (tag != -1 && t < p[1] && target) {
    const Vector3 d = target->position - self.position;
    self.velocity = TurnVector(v, Cross3(d, v), -p[0]);
    return self.velocity;
  }
  return v;
}

QV_BULLET_MOTION(MotionHomeToTag) {
  const Actor* target = TagActor(actors, tag);
  if (!target) return v;
  // The speed is a fixed 8 along the line to the target; with no target, v passes through.
  return Normalize3(target->position - Self(actors, ref).position) * 8.0f;
}

QV_BULLET_MOTION(MotionAccelerate) {
  Self(actors, ref).velocity = v + Vector3{p[0], p[1], p[2]};
  return v;
}

QV_BULLET_MOTION(MotionAccelerateUntil) {
  // The same per-tick addition as MotionAccelerate, stopping once the age reaches p[3].
  if (t < p[3]) Self(actors, ref).velocity = v + Vector3{p[0], p[1], p[2]};
  return v;
}

QV_BULLET_MOTION(MotionTurnOnceAtAge) {
  // At age p[0] the velocity is replaced by the side axis of up and forward, given v's length,
  // then turned p[1] about forward.
  if (t == p[0]) Self(actors, ref).velocity = TurnVector(SideAxis(up, forward) * Length3(v), forward, p[1]);
  return v;
}

QV_BULLET_MOTION(MotionBrakeThenTurn) {
  Bullet& self = Self(actors, ref);
  if (t == p[0]) self.velocity = TurnVector(v, Cross3(self.up, self.forward), p[1]);
  return BrakeStep(v, t, p[0]);
}

QV_BULLET_MOTION(MotionBrakeThenTurnAbout) {
  // The axis is v crossed with (p[2], p[3], p[4]), so a v parallel to that vector is not turned.
  if (t == p[0]) Self(actors, ref).velocity = TurnVector(v, Cross3(v, Vector3{p[2], p[3], p[4]}), p[1]);
  return BrakeStep(v, t, p[0]);
}

QV_BULLET_MOTION(MotionStopThenRandom) {
  Bullet& self = Self(actors, ref);
  if (t == p[0]) {
    self.velocity = Vector3{0.0f, 0.0f, 0.0f};
    // v takes the new value so that this same tick's return already uses it.
    v = self.velocity;
  }
  if (t == p[1]) {
    self.velocity = RandomDirection(p[2]);
    v = self.velocity;
  }
  // For 30 ticks from p[1], the step comes from ScaleRatio with the ticks since p[1] against 30.
  if (p[1] <= t && t < p[1] + 30.0f) return ScaleRatio(v, t - p[1], 30.0f);
  return v;
}

QV_BULLET_MOTION(MotionSwirlEase) {
  if (p[0] <= t && t < p[1]) Self(actors, ref).velocity = TurnVector(v, Vector3{p[3], p[4], p[5]}, p[2]);
  // Before p[1] the factor falls linearly from 1 towards 0.3, then rises by 0.03 a tick. With p[1]
  // = 50, age 25 gives 0.65 and age 60 gives 0.6.
  if (t < p[1]) return v * (1.0f - 0.7f * t / p[1]);
  return v * (0.3f + 0.03f * (t - p[1]));
}

QV_BULLET_MOTION(MotionTurn150AtAge) {
  if (t == p[0]) {
    // ref.actor is the Actor owning the group, so the turn axis follows that Actor's forward.
    const Vector3 ownerForward = actors[ref.actor].forward;
    Self(actors, ref).velocity = TurnVector(v, Cross3(v, ownerForward), kTurn150);
  }
  return v;
}

namespace {
// Shared by both side-step motions. At age 5 exactly, the velocity becomes the side axis with v's
// length times p[4]; between 5 and p[3] it turns by p[5] about (p[0], p[1], p[2]) each tick.
void SideStepTurn(Actor* actors, const BulletRef& ref, float t, const float (&p)[6], Vector3 v, Vector3 forward,
                  Vector3 up) {
  Bullet& self = Self(actors, ref);
  if (t == 5.0f) {
    self.velocity = SideAxis(up, forward) * (Length3(v) * p[4]);
  } else if (5.0f < t && t < p[3]) {
    self.velocity = TurnVector(v, Vector3{p[0], p[1], p[2]}, p[5]);
  }
}
}  // namespace

QV_BULLET_MOTION(MotionSideStep) {
  SideStepTurn(actors, ref, t, p, v, forward, up);
  return v;
}

QV_BULLET_MOTION(MotionSideStepFast) {
  SideStepTurn(actors, ref, t, p, v, forward, up);
  return FastStartStep(v, t);
}

QV_BULLET_MOTION(MotionFastStart) { return FastStartStep(v, t); }

QV_BULLET_MOTION(MotionTurnWindow) {
  if (p[0] <= t && t < p[1]) Self(actors, ref).velocity = TurnVector(v, Vector3{p[3], p[4], p[5]}, p[2]);
  return FastStartStep(v, t);
}

QV_BULLET_MOTION(MotionSetVelocityAt) {
  if (t == p[3]) Self(actors, ref).velocity = Vector3{p[0], p[1], p[2]};
  return v;
}

QV_BULLET_MOTION(MotionPauseThenTurn) {
  Bullet& self = Self(actors, ref);
  if (t == p[0]) self.velocity = v * 0.01f;
  // The factor 100 matches the 0.01 of the pause (0.01 × 100 = 1).
  if (t == p[1]) self.velocity = TurnVector(v, Vector3{p[3], p[4], p[5]}, p[2]) * 100.0f;
  return BrakeStep(v, t, p[0]);
}

QV_BULLET_MOTION(MotionDoubleTurnOnce) {
  // p[2] serves as a run-once switch: any positive value lets the double turn (p[0] about up, then
  // p[1] about forward) happen once, and zeroing it stops it on later ticks.
  if (p[2] > 0.0f) {
    Self(actors, ref).velocity = TurnVector(TurnVector(v, up, p[0]), forward, p[1]);
    p[2] = 0.0f;
  }
  return v;
}

QV_BULLET_MOTION(MotionPullToPoint) {
  Bullet& self = Self(actors, ref);
  if (t == 5.0f) {
    self.velocity = TurnVector(SideAxis(up, forward) * Length3(v), forward, p[0]);
  } else if (5.0f < t && t < p[1]) {
    // Each tick adds the offset to the point (p[3], p[4], p[5]) times p[2], pulling the bullet
    // towards that point.
    self.velocity = v + (Vector3{p[3], p[4], p[5]} - self.position) * p[2];
  }
  return v;
}

QV_BULLET_MOTION(MotionHelix) {
  // The axis is up turned p[0] about forward; each tick the velocity turns p[2] about it.
  Self(actors, ref).velocity = TurnVector(v, TurnVector(up, forward, p[0]), p[2]);
  return v;
}

QV_BULLET_MOTION(MotionRestartRamp) {
  if (t == p[0]) Self(actors, ref).velocity = v * p[2];
  // This is a 30-tick ScaleRatio ramp from p[0], after the velocity was scaled by p[2].
  if (p[0] <= t && t < p[0] + 30.0f) return ScaleRatio(v, t - p[0], 30.0f);
  return v;
}

QV_BULLET_MOTION(MotionRampOnSignal) {
  // p[0] == 1 is the signal. p[1] then grows by 0.1 a tick until it is no longer below 1, so from
  // 0 it takes about ten ticks, and 0.95 overshoots to 1.05.
  if (p[0] == 1.0f && p[1] < 1.0f) p[1] += 0.1f;
  return v * p[1];
}

QV_BULLET_MOTION(MotionSpeedRampSlow) {
  // There is no signal here: from 0, p[1] needs 34 steps of 0.03 to pass 1 (1.02).
  if (p[1] < 1.0f) p[1] += 0.03f;
  return v * p[1];
}

QV_BULLET_MOTION(MotionTurnTwice) {
  // The 150-degree turn happens twice, at p[0] and at p[0] + p[1]. Each leg's step shrinks through
  // ScaleRatio over that leg's length.
  if (t == p[0] || t == p[0] + p[1]) {
    const Vector3 ownerForward = actors[ref.actor].forward;
    Self(actors, ref).velocity = TurnVector(v, Cross3(v, ownerForward), kTurn150);
  }
  if (t < p[0]) return ScaleRatio(v, p[0] - t, p[0]);
  if (t < p[0] + p[1]) return ScaleRatio(v, p[0] + p[1] - t, p[1]);
  return v;
}

QV_BULLET_MOTION(MotionTurnAboutGivenAxis) {
  if (t == p[4]) Self(actors, ref).velocity = TurnVector(v, Vector3{p[0], p[1], p[2]}, p[3]);
  if (t < p[4]) return ScaleRatio(v, p[4] - t, p[4]);
  return v;
}

QV_BULLET_MOTION(MotionOrbitOrigin) {
  Bullet& self = Self(actors, ref);
  if (t <= p[1]) {
    // Up to and including age p[1], the velocity is the direction to the origin, turned p[0] about
    // the bullet's up and scaled by p[2], and it is also this tick's step.
    self.velocity = TurnVector(-Normalize3(self.position), self.up, p[0]) * p[2];
    return self.velocity;
  }
  return v;
}
