// The 42 BulletMotions. The game tick calls the motion of every live bullet
// of Actors 0 and 1 once per tick, after ageing it, and stores the result as
// the bullet's step; the actor update applies the step.
//
// Common arguments: t is the bullet's age after this tick's increment (the
// same age again while time is frozen, so events "at t = p" fire again on
// every frozen tick); v, forward and up are the bullet's stored velocity and
// axes as passed. A motion that changes the stored velocity, size or flag
// reaches its own record through the BulletRef; the new velocity shows from
// the next tick unless the motion says otherwise. p0..p5 are params[0..5].
#pragma once

#include "objects/play_records.h"

// Every motion has the BulletMotion signature; not every motion reads every
// argument.
#define QV_BULLET_MOTION(name)                                                                            \
  Vector3 name([[maybe_unused]] Actor* actors, [[maybe_unused]] BulletRef& ref, [[maybe_unused]] float t, \
               [[maybe_unused]] int tag, [[maybe_unused]] float(&p)[6], [[maybe_unused]] Vector3 step,    \
               [[maybe_unused]] Vector3 v, [[maybe_unused]] Vector3 forward, [[maybe_unused]] Vector3 up, \
               [[maybe_unused]] float& motionClock)

QV_BULLET_MOTION(MotionConstant);            // step = v
QV_BULLET_MOTION(MotionReaimAtAge);          // at p0: aim at the tag Actor, speed kept
QV_BULLET_MOTION(MotionSpeedUpLinear);       // step = unit(v) x (1 + p0 t)
QV_BULLET_MOTION(MotionSlowDownUntil);       // while t < p0: v x 0.95
QV_BULLET_MOTION(MotionSlowDownThenScale);   // t < p0: v x 0.95, then v x p1
QV_BULLET_MOTION(MotionTurnTowardTag);       // while t < p1: turn toward the tag Actor by p0
QV_BULLET_MOTION(MotionHomeToTag);           // step = unit(tag Actor - position) x 8
QV_BULLET_MOTION(MotionAccelerate);          // v += (p0, p1, p2)
QV_BULLET_MOTION(MotionAccelerateUntil);     // while t < p3: v += (p0, p1, p2)
QV_BULLET_MOTION(MotionTurnOnceAtAge);       // at p0: side axis turned by p1 about forward
QV_BULLET_MOTION(MotionBrakeThenTurn);       // brake until p0, then turn by p1 about up x forward
QV_BULLET_MOTION(MotionBrakeThenTurnAbout);  // the same about v x (p2, p3, p4)
QV_BULLET_MOTION(MotionStopThenRandom);      // stop at p0, random direction of length p2 at p1
QV_BULLET_MOTION(MotionSwirlEase);           // turn about (p3, p4, p5) by p2 in [p0, p1); eased step
QV_BULLET_MOTION(MotionTurn150AtAge);        // at p0: turn by 5 pi / 6 about v x owner forward
QV_BULLET_MOTION(MotionSideStep);            // at 5: side axis x |v| p4; then turn until p3
QV_BULLET_MOTION(MotionSideStepFast);        // as MotionSideStep with a fast start
QV_BULLET_MOTION(MotionFastStart);           // step = v x (2 - t / 10) while t < 10
QV_BULLET_MOTION(MotionTurnWindow);          // turn about (p3, p4, p5) by p2 in [p0, p1); fast start
QV_BULLET_MOTION(MotionSetVelocityAt);       // at p3: v := (p0, p1, p2)
QV_BULLET_MOTION(MotionPauseThenTurn);       // at p0: v x 0.01; at p1: turned and x 100
QV_BULLET_MOTION(MotionDoubleTurnOnce);      // once while p2 > 0: two turns
QV_BULLET_MOTION(MotionPullToPoint);         // at 5: sideways; then pulled toward (p3, p4, p5)
QV_BULLET_MOTION(MotionHelix);               // v circles about up turned by p0, p2 per tick
QV_BULLET_MOTION(MotionRestartRamp);         // at p0: v x p2; step ramps over 30 ticks
QV_BULLET_MOTION(MotionRampOnSignal);        // p0 = 1 starts p1 rising by 0.1; step = v x p1
QV_BULLET_MOTION(MotionSpeedRampSlow);       // p1 rises by 0.03 up to 1; step = v x p1
QV_BULLET_MOTION(MotionTurnTwice);           // turns at p0 and p0 + p1
QV_BULLET_MOTION(MotionTurnAboutGivenAxis);  // at p4: turn by p3 about (p0, p1, p2)
QV_BULLET_MOTION(MotionOrbitOrigin);         // until p1: direction to the origin turned by p0, x p2
QV_BULLET_MOTION(MotionFollowPrevious);      // chained: moves onto the leader named by p3..p5
QV_BULLET_MOTION(MotionFallAndLand);         // gravity p0, lands on floor or ceiling (p1)
QV_BULLET_MOTION(MotionScaleSpeedAndSize);   // velocity and size x p0 per tick
QV_BULLET_MOTION(MotionSlowThenReaim);       // slow until p0, then aim at the tag Actor at p1
QV_BULLET_MOTION(MotionSlowThenLaunch);      // slow until p0, then (p3, p4, p5) x p1
QV_BULLET_MOTION(MotionSetZSpeedAtAge);      // at p1: v := (0, 0, p2)
QV_BULLET_MOTION(MotionHomeNearestEnemy);    // turns toward the nearest live Actor
QV_BULLET_MOTION(MotionSpiral);              // turn by -pi/96 about the owner's up
QV_BULLET_MOTION(MotionPeriodicTurn);        // turn at p0, then reverse every trunc(p2) ticks
QV_BULLET_MOTION(MotionBounceInBox);         // damped by p1 = 0, bounces at the box by p0 = 0
QV_BULLET_MOTION(MotionClearFlagAtAge);      // at p0: additive blending ends
QV_BULLET_MOTION(MotionFallAndBounce);       // gravity p0, bounces off the floor

inline constexpr int kBulletMotionCount = 42;

struct NamedBulletMotion {
  const char* name;
  BulletMotion motion;
};
// The family in its fixed order.
extern const NamedBulletMotion kBulletMotions[kBulletMotionCount];

// w turned about the axis a by the angle x (right-handed, row vectors). An
// axis that is (nearly) zero or not finite leaves w unchanged.
Vector3 TurnVector(Vector3 w, Vector3 axis, float angle);
