/*
 * Table-driven tests of the bullet motion functions. Each case places record 0 of Actor 1's group
 * 0 with a position, a velocity and six params. It then calls the motion at age t with a target
 * tag, and compares the returned step, the velocity stored back into the record and, optionally,
 * one param. The table test also checks that every entry of kBulletMotions is reached by some
 * case. Separate tests cover random draws, the global gravity flag gGravityDown (set to 1 by the
 * table and restored by the test that changes it), nearest-enemy homing and follower chains built
 * from two records.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/direction_helpers.h"
#include "objects/arena.h"
#include "objects/bullet_motions.h"
#include "objects/bullet_spawn.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace {

// Used as the turn angle, so turned vectors land on exact axes. For example, (0, 0, 2) turned
// about +x becomes (0, -2, 0).
constexpr float kQ = kPi / 2.0f;  // a quarter turn
// Default start: ten units in front of Actor 1, moving at speed 2 along +z toward the player at z
// 100.
constexpr Vector3 kP0{0, 0, 10};
constexpr Vector3 kV0{0, 0, 2};

// One bullet of Actor 1 with forward (0, 0, 1) and up (0, 1, 0) (its side
// axis up x forward is (1, 0, 0)); the player at (0, 0, 100) moving (0, 1, 0);
// Actor 1 at the origin facing +z.
struct MotionCase {
  // Shown by SCOPED_TRACE, so a failing comparison names its case.
  const char* name;
  BulletMotion motion;
  // Missing initialisers are zero, so {5} means p0 = 5 and the rest 0.
  float p[6];
  // Passed as the time and also written to the record's age before the call.
  float t;
  // 0 names the player as the target; -1 gives no target, and the aiming motions then leave the
  // velocity alone.
  int tag;
  Vector3 position;
  Vector3 velocity;
  // Returned by the motion. ReaimAtAge at age 5 returns the old (0, 0, 2) while it stores (0, -2,
  // 0): speed 2 aimed from (0, 10, 100) at the player at (0, 0, 100).
  Vector3 step;         // expected result
  // Read back from the record after the call, because the motion writes it through a reference.
  Vector3 newVelocity;  // expected stored velocity
  // Used where a motion keeps state in its params. DoubleTurnOnce clears param 2 from 1 to 0 once
  // it has turned, and RampOnSignal raises param 1 from 0.5 to 0.6.
  int paramIndex;       // -1: no parameter checked
  float paramValue;
};

// clang-format off
const MotionCase kCases[] = {
    {"Constant", &MotionConstant, {}, 1, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"ReaimAtAge at p0", &MotionReaimAtAge, {5}, 5, 0, {0, 10, 100}, kV0, kV0, {0, -2, 0}, -1, 0},
    {"ReaimAtAge before p0", &MotionReaimAtAge, {5}, 4, 0, {0, 10, 100}, kV0, kV0, kV0, -1, 0},
    {"ReaimAtAge without target", &MotionReaimAtAge, {5}, 5, -1, {0, 10, 100}, kV0, kV0, kV0, -1, 0},
    {"SpeedUpLinear", &MotionSpeedUpLinear, {0.5f}, 4, 0, kP0, kV0, {0, 0, 3}, kV0, -1, 0},
    {"SlowDownUntil before", &MotionSlowDownUntil, {10}, 3, 0, kP0, kV0, kV0, {0, 0, 1.9f}, -1, 0},
    {"SlowDownUntil at p0", &MotionSlowDownUntil, {10}, 10, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"SlowDownThenScale before", &MotionSlowDownThenScale, {10, 1.5f}, 3, 0, kP0, kV0, kV0, {0, 0, 1.9f}, -1, 0},
    {"SlowDownThenScale after", &MotionSlowDownThenScale, {10, 1.5f}, 12, 0, kP0, kV0, kV0, {0, 0, 3}, -1, 0},
    {"TurnTowardTag turns", &MotionTurnTowardTag, {kQ, 10}, 3, 0, {0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {0, 0, 2}, -1, 0},
    {"TurnTowardTag no tag", &MotionTurnTowardTag, {kQ, 10}, 3, -1, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}, -1, 0},
    {"TurnTowardTag after p1", &MotionTurnTowardTag, {kQ, 10}, 10, 0, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}, -1, 0},
    {"TurnTowardTag already aimed", &MotionTurnTowardTag, {kQ, 10}, 3, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"TurnTowardTag on the target", &MotionTurnTowardTag, {kQ, 10}, 3, 0, {0, 0, 100}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}, -1, 0},
    {"HomeToTag", &MotionHomeToTag, {}, 3, 0, kP0, kV0, {0, 0, 8}, kV0, -1, 0},
    {"Accelerate", &MotionAccelerate, {0.5f, -1, 0}, 3, 0, kP0, kV0, kV0, {0.5f, -1, 2}, -1, 0},
    {"AccelerateUntil before", &MotionAccelerateUntil, {0.5f, -1, 0, 10}, 5, 0, kP0, kV0, kV0, {0.5f, -1, 2}, -1, 0},
    {"AccelerateUntil at p3", &MotionAccelerateUntil, {0.5f, -1, 0, 10}, 10, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"TurnOnceAtAge", &MotionTurnOnceAtAge, {3, kQ}, 3, 0, kP0, kV0, kV0, {0, 2, 0}, -1, 0},
    {"TurnOnceAtAge other age", &MotionTurnOnceAtAge, {3, kQ}, 4, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"BrakeThenTurn braking", &MotionBrakeThenTurn, {4, kQ}, 3, 0, kP0, kV0, {0, 0, 1}, kV0, -1, 0},
    {"BrakeThenTurn at p0", &MotionBrakeThenTurn, {4, kQ}, 4, 0, kP0, kV0, kV0, {0, -2, 0}, -1, 0},
    {"BrakeThenTurnAbout at p0", &MotionBrakeThenTurnAbout, {4, kQ, 0, 1, 0}, 4, 0, kP0, kV0, kV0, {0, 2, 0}, -1, 0},
    {"BrakeThenTurnAbout braking", &MotionBrakeThenTurnAbout, {4, kQ, 0, 1, 0}, 1, 0, kP0, kV0, {0, 0, 1.7320508f}, kV0, -1, 0},
    {"StopThenRandom stop", &MotionStopThenRandom, {2, 5, 3}, 2, 0, kP0, kV0, {0, 0, 0}, {0, 0, 0}, -1, 0},
    {"StopThenRandom ramp", &MotionStopThenRandom, {2, 5, 3}, 10, 0, kP0, {0, 0, 3}, {0, 0, 0.5f}, {0, 0, 3}, -1, 0},
    {"StopThenRandom after ramp", &MotionStopThenRandom, {2, 5, 3}, 40, 0, kP0, {0, 0, 3}, {0, 0, 3}, {0, 0, 3}, -1, 0},
    {"SwirlEase within", &MotionSwirlEase, {0, 10, kQ, 1, 0, 0}, 5, 0, kP0, kV0, {0, 0, 1.3f}, {0, -2, 0}, -1, 0},
    {"SwirlEase after", &MotionSwirlEase, {0, 10, kQ, 1, 0, 0}, 20, 0, kP0, kV0, {0, 0, 1.2f}, kV0, -1, 0},
    {"Turn150AtAge", &MotionTurn150AtAge, {3}, 3, 0, kP0, {2, 0, 0}, {2, 0, 0}, {-1.7320508f, 0, 1}, -1, 0},
    {"Turn150AtAge along the owner", &MotionTurn150AtAge, {3}, 3, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"SideStep at 5", &MotionSideStep, {0, 1, 0, 20, 2, 0.1f}, 5, 0, kP0, kV0, kV0, {4, 0, 0}, -1, 0},
    {"SideStep turning", &MotionSideStep, {0, 1, 0, 20, 2, 0.1f}, 6, 0, kP0, kV0, kV0, {0.1996668f, 0, 1.9900083f}, -1, 0},
    {"SideStep after p3", &MotionSideStep, {0, 1, 0, 20, 2, 0.1f}, 20, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"SideStepFast at 5", &MotionSideStepFast, {0, 1, 0, 20, 2, 0.1f}, 5, 0, kP0, kV0, {0, 0, 3}, {4, 0, 0}, -1, 0},
    {"SideStepFast late", &MotionSideStepFast, {0, 1, 0, 20, 2, 0.1f}, 12, 0, kP0, kV0, kV0, {0.1996668f, 0, 1.9900083f}, -1, 0},
    {"FastStart early", &MotionFastStart, {}, 4, 0, kP0, kV0, {0, 0, 3.2f}, kV0, -1, 0},
    {"FastStart late", &MotionFastStart, {}, 12, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"TurnWindow within", &MotionTurnWindow, {2, 8, kQ, 1, 0, 0}, 5, 0, kP0, kV0, {0, 0, 3}, {0, -2, 0}, -1, 0},
    {"TurnWindow at p1", &MotionTurnWindow, {2, 8, kQ, 1, 0, 0}, 8, 0, kP0, kV0, {0, 0, 2.4f}, kV0, -1, 0},
    {"SetVelocityAt", &MotionSetVelocityAt, {1, 2, 3, 7}, 7, 0, kP0, kV0, kV0, {1, 2, 3}, -1, 0},
    {"PauseThenTurn pause", &MotionPauseThenTurn, {4, 8, kQ, 1, 0, 0}, 4, 0, kP0, kV0, kV0, {0, 0, 0.02f}, -1, 0},
    {"PauseThenTurn turn", &MotionPauseThenTurn, {4, 8, kQ, 1, 0, 0}, 8, 0, kP0, {0, 0, 0.02f}, {0, 0, 0.02f}, {0, -2, 0}, -1, 0},
    {"PauseThenTurn braking", &MotionPauseThenTurn, {4, 8, kQ, 1, 0, 0}, 2, 0, kP0, kV0, {0, 0, 1.4142135f}, kV0, -1, 0},
    {"DoubleTurnOnce", &MotionDoubleTurnOnce, {kQ, kQ, 1}, 3, 0, kP0, kV0, kV0, {0, 2, 0}, 2, 0},
    {"DoubleTurnOnce spent", &MotionDoubleTurnOnce, {kQ, kQ, 0}, 3, 0, kP0, kV0, kV0, kV0, 2, 0},
    {"PullToPoint at 5", &MotionPullToPoint, {kQ, 20, 0.1f, 0, 0, 20}, 5, 0, kP0, kV0, kV0, {0, 2, 0}, -1, 0},
    {"PullToPoint pulling", &MotionPullToPoint, {kQ, 20, 0.1f, 0, 0, 20}, 6, 0, kP0, kV0, kV0, {0, 0, 3}, -1, 0},
    {"PullToPoint after p1", &MotionPullToPoint, {kQ, 20, 0.1f, 0, 0, 20}, 20, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"Helix", &MotionHelix, {0, 0, kQ}, 3, 0, kP0, kV0, kV0, {2, 0, 0}, -1, 0},
    {"RestartRamp at p0", &MotionRestartRamp, {5, 0, 2}, 5, 0, kP0, kV0, {0, 0, 0}, {0, 0, 4}, -1, 0},
    {"RestartRamp ramping", &MotionRestartRamp, {5, 0, 2}, 20, 0, kP0, kV0, {0, 0, 1}, kV0, -1, 0},
    {"RestartRamp after", &MotionRestartRamp, {5, 0, 2}, 40, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"RampOnSignal signalled", &MotionRampOnSignal, {1, 0.5f}, 3, 0, kP0, kV0, {0, 0, 1.2f}, kV0, 1, 0.6f},
    {"RampOnSignal waiting", &MotionRampOnSignal, {-1, 0.0001f}, 3, 0, kP0, kV0, {0, 0, 0.0002f}, kV0, 1, 0.0001f},
    {"SpeedRampSlow", &MotionSpeedRampSlow, {0, -0.5f}, 3, 0, kP0, kV0, {0, 0, -0.94f}, kV0, 1, -0.47f},
    {"TurnTwice first leg", &MotionTurnTwice, {4, 6}, 2, 0, kP0, kV0, {0, 0, 1}, kV0, -1, 0},
    {"TurnTwice first turn", &MotionTurnTwice, {4, 6}, 4, 0, kP0, {2, 0, 0}, {2, 0, 0}, {-1.7320508f, 0, 1}, -1, 0},
    {"TurnTwice second leg", &MotionTurnTwice, {4, 6}, 7, 0, kP0, kV0, {0, 0, 1}, kV0, -1, 0},
    {"TurnTwice second turn", &MotionTurnTwice, {4, 6}, 10, 0, kP0, {2, 0, 0}, {2, 0, 0}, {-1.7320508f, 0, 1}, -1, 0},
    {"TurnTwice after", &MotionTurnTwice, {4, 6}, 11, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"TurnAboutGivenAxis at p4", &MotionTurnAboutGivenAxis, {1, 0, 0, kQ, 5}, 5, 0, kP0, kV0, kV0, {0, -2, 0}, -1, 0},
    {"TurnAboutGivenAxis before", &MotionTurnAboutGivenAxis, {1, 0, 0, kQ, 5}, 1, 0, kP0, kV0, {0, 0, 1.6f}, kV0, -1, 0},
    {"OrbitOrigin", &MotionOrbitOrigin, {kQ, 10, 3}, 3, 0, kP0, kV0, {-3, 0, 0}, {-3, 0, 0}, -1, 0},
    {"OrbitOrigin after p1", &MotionOrbitOrigin, {kQ, 10, 3}, 11, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"FollowPrevious of a free leader ends", &MotionFollowPrevious, {0, 0, 0, 1, 0, 1}, 3, 0, kP0, kV0, {0, 0, 0}, kV0, -1, 0},
    {"FallAndLand falling", &MotionFallAndLand, {0.5f, 0}, 3, 0, kP0, kV0, {0, -0.49f, 1.96f}, {0, -0.49f, 1.96f}, 1, 0},
    {"FallAndLand lands", &MotionFallAndLand, {0.5f, 0}, 3, 0, {0, -160, 0}, {0, -1, 0}, {0, 0, 0}, {0, 0, 0}, 1, -1},
    {"FallAndLand rising past the ceiling", &MotionFallAndLand, {-2.0f, -1}, 3, 0, {0, 160, 0}, {0, 1, 0}, {0, 2.94f, 0}, {0, 2.94f, 0}, 1, -1},
    {"ScaleSpeedAndSize", &MotionScaleSpeedAndSize, {0.5f}, 3, 0, kP0, kV0, kV0, {0, 0, 1}, -1, 0},
    {"SlowThenReaim slowing", &MotionSlowThenReaim, {5, 4, 0}, 2, 0, kP0, kV0, kV0, {0, 0, 1.8f}, -1, 0},
    {"SlowThenReaim aims", &MotionSlowThenReaim, {5, 4, 0}, 5, 0, {0, 10, 100}, kV0, kV0, {0, -4, 0}, -1, 0},
    {"SlowThenReaim leads", &MotionSlowThenReaim, {5, 4, 1}, 5, 0, {0, 10, 100}, kV0, kV0, {0, 4, 0}, -1, 0},
    {"SlowThenLaunch slowing", &MotionSlowThenLaunch, {5, 2, 0, 1, 0, 0}, 2, 0, kP0, kV0, kV0, {0, 0, 1.9f}, -1, 0},
    {"SlowThenLaunch launch", &MotionSlowThenLaunch, {5, 2, 0, 1, 0, 0}, 5, 0, kP0, kV0, kV0, {2, 0, 0}, -1, 0},
    {"SetZSpeedAtAge", &MotionSetZSpeedAtAge, {0, 3, 7}, 3, 0, kP0, kV0, kV0, {0, 0, 7}, -1, 0},
    {"SetZSpeedAtAge other age", &MotionSetZSpeedAtAge, {0, 3, 7}, 4, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"HomeNearestEnemy falls back to Actor 1", &MotionHomeNearestEnemy, {}, 3, 0, kP0, {2, 0, 0}, {1.9615706f, 0, -0.3901806f}, {1.9615706f, 0, -0.3901806f}, 0, 1},
    {"Spiral", &MotionSpiral, {}, 3, 0, kP0, kV0, kV0, {-0.0654382f, 0, 1.9989292f}, -1, 0},
    {"PeriodicTurn at p0", &MotionPeriodicTurn, {5, kQ, 10, 50}, 5, 0, kP0, kV0, kV0, {0, 2, 0}, -1, 0},
    {"PeriodicTurn reverses", &MotionPeriodicTurn, {5, kQ, 10, 50}, 15, 0, kP0, kV0, kV0, {0, 0, -2}, -1, 0},
    {"PeriodicTurn between", &MotionPeriodicTurn, {5, kQ, 10, 50}, 16, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"PeriodicTurn after p3", &MotionPeriodicTurn, {5, kQ, 10, 50}, 55, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"PeriodicTurn zero period", &MotionPeriodicTurn, {5, kQ, 0.5f, 50}, 15, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"BounceInBox x wall, damped", &MotionBounceInBox, {0, 0}, 3, 0, {180, 0, 0}, {2, 0, 0}, {2, 0, 0}, {-1.98f, 0, 0}, -1, 0},
    {"BounceInBox floor", &MotionBounceInBox, {0, 1}, 3, 0, {0, -160, 0}, {0, -1, 0}, {0, -1, 0}, {0, 1, 0}, -1, 0},
    {"BounceInBox ceiling at 150", &MotionBounceInBox, {0, 1}, 3, 0, {0, 160, 0}, {0, 1, 0}, {0, 1, 0}, {0, -1, 0}, -1, 0},
    {"BounceInBox z wall at 175", &MotionBounceInBox, {0, 1}, 3, 0, {0, 0, -176}, {0, 0, -1}, {0, 0, -1}, {0, 0, 1}, -1, 0},
    {"BounceInBox z inside 175", &MotionBounceInBox, {0, 1}, 3, 0, {0, 0, 160}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, -1, 0},
    {"BounceInBox moving inward", &MotionBounceInBox, {0, 1}, 3, 0, {180, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, -1, 0},
    {"BounceInBox walls off", &MotionBounceInBox, {1, 0}, 3, 0, {180, 0, 0}, {2, 0, 0}, {2, 0, 0}, {1.98f, 0, 0}, -1, 0},
    {"ClearFlagAtAge", &MotionClearFlagAtAge, {3}, 3, 0, kP0, kV0, kV0, kV0, -1, 0},
    {"FallAndBounce bounce", &MotionFallAndBounce, {-0.5f, 0}, 3, 0, {0, -160, 0}, {1, -2, 0}, {1, -2, 0}, {1, 1, 0}, 1, 1},
    {"FallAndBounce falling", &MotionFallAndBounce, {-0.5f, 0}, 3, 0, {0, 0, 0}, {1, -2, 0}, {1, -2, 0}, {1, -2.5f, 0}, 1, 0},
};
// clang-format on

struct MotionFixture {
  Arena arena;
  MotionFixture() {
    // Makes group 0 of Actor 1 usable. The chain tests treat record 4 as outside this group, so
    // only records 0 and 1 are used here.
    arena.SetGroup(1, 0, 4);
    // The player is the target for tag 0. Its velocity (0, 1, 0) is what the leading cases read.
    arena.actors[0].position = Vector3{0, 0, 100};
    arena.actors[0].velocity = Vector3{0, 1, 0};
    // Actor 1 faces +z with +y up, so its side axis up × forward is +x.
    arena.actors[1].forward = Vector3{0, 0, 1};
    arena.actors[1].up = Vector3{0, 1, 0};
  }
  // Overwrites whatever an earlier Place left in the record. It sets age 0, no life limit, the
  // standard frame and all six params.
  Bullet& Place(Vector3 position, Vector3 velocity, const float (&p)[6], int index = 0) {
    Bullet& b = arena.At(1, 0, index);
    b.age = 0.0f;
    b.lifeLimit = kUnlimitedLife;
    b.position = position;
    b.velocity = velocity;
    b.forward = Vector3{0, 0, 1};
    b.up = Vector3{0, 1, 0};
    for (int k = 0; k < 6; ++k) b.params[k] = p[k];
    return b;
  }
  // Age is set to t before the call, because some motions compare the record's own age
  // (FollowPrevious against lifeLimit). The motion receives references to the record's step,
  // velocity and frame, so its writes land in the record.
  Vector3 Call(BulletMotion motion, float t, int tag, int index = 0) {
    Bullet& b = arena.At(1, 0, index);
    BulletRef ref{1, 0, index};
    b.age = t;
    return motion(arena.actors.data(), ref, t, tag, b.params, b.step, b.velocity, b.forward, b.up, arena.motionClock);
  }
};

TEST(MotionTest, Table) {
  // One flag per family entry, set when a case's motion pointer matches that entry.
  bool covered[kBulletMotionCount] = {};
  // The FallAndLand cases expect the floor at -160 to stop a falling bullet, which needs gravity
  // down.
  gGravityDown = 1;
  for (const MotionCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture per case, so no motion's writes leak into the next case.
    MotionFixture f;
    Bullet& b = f.Place(c.position, c.velocity, c.p);
    const Vector3 step = f.Call(c.motion, c.t, c.tag);
    ExpectNear3(c.step, step);
    ExpectNear3(c.newVelocity, b.velocity);
    if (c.paramIndex >= 0) {
      EXPECT_NEAR(c.paramValue, b.params[c.paramIndex], 1e-5f);
    }
    for (int m = 0; m < kBulletMotionCount; ++m) covered[m] |= kBulletMotions[m].motion == c.motion;
  }
  // A motion left without a case fails here, and the failure names it.
  for (int m = 0; m < kBulletMotionCount; ++m) EXPECT_TRUE(covered[m]) << kBulletMotions[m].name;
}

TEST(MotionTest, FallAndLandFollowsGravityDown) {
  MotionFixture f;
  // With gravity up, the rising bullet at y 160 stops at the ceiling and records that in
  // params[1].
  gGravityDown = 0;
  Bullet& b = f.Place({0, 160, 0}, {0, 1, 0}, {0.5f, 0});
  ExpectNear3(Vector3{0, 0, 0}, f.Call(&MotionFallAndLand, 3, 0));  // stops at the ceiling
  EXPECT_EQ(1.0f, b.params[1]);
  // A bullet that stopped at the ceiling never stops on the floor.
  f.Place({0, -160, 0}, {0, -3, 0}, {0.5f, 1});
  ExpectNear3(Vector3{0, -2.45f, 0}, f.Call(&MotionFallAndLand, 3, 0));
  // Restores the value the table test relies on. The checks above are EXPECTs, so this line is
  // still reached when one of them fails.
  gGravityDown = 1;
}

TEST(MotionTest, StopThenRandomDrawsAtP1) {
  MotionFixture f;
  Bullet& b = f.Place(kP0, {0, 0, 0}, {2, 5, 3});
  // Seeding twice gives the direction the motion will draw. At age 5, which is p1, it draws twice
  // and stores a random direction of length p2 = 3.
  SeedRandom(99);
  const Vector3 expected = RandomDirection(3.0f);
  SeedRandom(99);
  const uint64_t before = RandomDrawCount();
  ExpectNear3(Vector3{0, 0, 0}, f.Call(&MotionStopThenRandom, 5, 0));
  EXPECT_EQ(before + 2, RandomDrawCount());
  ExpectNear3(expected, b.velocity);
  // At age 6 the draw is past, and the draw count must not move.
  f.Call(&MotionStopThenRandom, 6, 0);
  EXPECT_EQ(before + 2, RandomDrawCount());
}

TEST(MotionTest, ScaleSpeedAndSizeAndClearFlag) {
  MotionFixture f;
  Bullet& b = f.Place(kP0, kV0, {0.5f});
  b.sizeFactor = 3.0f;
  // The size factor 3 is scaled by p0 = 0.5, giving 1.5.
  f.Call(&MotionScaleSpeedAndSize, 3, 0);
  EXPECT_EQ(1.5f, b.sizeFactor);
  b.flagA = 1;
  b.params[0] = 3.0f;
  // params[0] = 3 is the age at which the flag clears. Age 2 leaves it set.
  f.Call(&MotionClearFlagAtAge, 2, 0);
  EXPECT_EQ(1, b.flagA);
  f.Call(&MotionClearFlagAtAge, 3, 0);
  EXPECT_EQ(0, b.flagA);
}

// From the bullet at z 10, slot 3 at z 60 (distance 50) beats slot 2 at z 110 (distance 100). Slot
// 4 is dead and slot 5 lies beyond 600, so neither can be chosen. The chosen slot is stored in
// params[0].
TEST(MotionTest, HomeNearestEnemyPicksTheNearestLiveActor) {
  MotionFixture f;
  Actor* a = f.arena.actors.data();
  a[2].life = 5.0f;
  a[2].position = Vector3{0, 0, 110};
  a[3].life = 5.0f;
  a[3].position = Vector3{0, 0, 60};
  a[4].life = 0.0f;  // dead, although nearest
  a[4].position = Vector3{0, 0, 15};
  a[5].life = 5.0f;  // beyond 600 units
  a[5].position = Vector3{0, 0, 700};
  Bullet& first = f.Place(kP0, kV0, {});
  f.Call(&MotionHomeNearestEnemy, 3, 0);
  EXPECT_EQ(3.0f, first.params[0]);
  // Record 1 leaves record 0's target to it.
  Bullet& second = f.Place(kP0, kV0, {}, 1);
  f.Call(&MotionHomeNearestEnemy, 3, 0, 1);
  EXPECT_EQ(2.0f, second.params[0]);
}

TEST(MotionTest, ZeroTurnAxisLeavesTheVelocity) {
  const float nan = std::nanf("");
  // A zero or NaN axis returns the vector unchanged instead of producing NaN.
  ExpectNear3(Vector3{1, 2, 3}, TurnVector(Vector3{1, 2, 3}, Vector3{0, 0, 0}, 1.0f));
  ExpectNear3(Vector3{1, 2, 3}, TurnVector(Vector3{1, 2, 3}, Vector3{nan, 0, 1}, 1.0f));
  // A homing bullet that sits on its target keeps its velocity.
  MotionFixture f;
  // The only live enemy sits exactly on the bullet, so the direction to it is zero. The velocity
  // must stay (0, 0, 2) and finite.
  f.arena.actors[2].life = 5.0f;
  f.arena.actors[2].position = kP0;
  Bullet& b = f.Place(kP0, kV0, {});
  const Vector3 step = f.Call(&MotionHomeNearestEnemy, 3, 0);
  ExpectNear3(kV0, step);
  EXPECT_TRUE(IsFinite3(b.velocity));
}

// Chains: the leader is the bullet named by params 3 to 5.
struct ChainFixture : MotionFixture {
  Bullet& leader;
  Bullet& follower;
  // Members are initialised in declaration order, so the leader (record 0 at z 50) is placed
  // before the follower (record 1 at z 40). The follower's params 3 to 5 = (1, 0, 0) name the
  // leader.
  ChainFixture() : leader(Place({0, 0, 50}, kV0, {})), follower(Place({0, 0, 40}, kV0, {0, 0, 0, 1, 0, 0}, 1)) {}
};

TEST(MotionTest, FollowPreviousMovesOntoItsLeader) {
  ChainFixture f;
  f.leader.age = 3.0f;
  f.follower.lifeLimit = 100.0f;
  // The step moves the follower onto the leader, 50 - 40 = 10 along z.
  ExpectNear3(Vector3{0, 0, 10}, f.Call(&MotionFollowPrevious, 3, 0, 1));
}

TEST(MotionTest, FollowPreviousEndsWithTheLeader) {
  ChainFixture f;
  f.leader.age = 3.0f;
  f.leader.lifeLimit = 100.0f;
  f.follower.lifeLimit = 4.0f;  // one tick left at age 3
  // With one tick left, the follower stops, and the leader's age is pushed to its life limit of
  // 100 so the leader ends too.
  ExpectNear3(Vector3{0, 0, 0}, f.Call(&MotionFollowPrevious, 3, 0, 1));
  EXPECT_EQ(100.0f, f.leader.age);
}

TEST(MotionTest, FollowPreviousOfAGoneLeader) {
  ChainFixture f;
  f.leader.age = kFreedAge;
  f.follower.lifeLimit = 60.0f;
  // A freed leader ends the follower: step zero, and age pushed to the lifeLimit of 60.
  ExpectNear3(Vector3{0, 0, 0}, f.Call(&MotionFollowPrevious, 3, 0, 1));
  EXPECT_EQ(60.0f, f.follower.age);
  // With five or fewer ticks left it keeps moving onto the leader's last place.
  f.follower.lifeLimit = 8.0f;
  // With lifeLimit 8 at age 3 (five ticks left), the follower still steps the 10 units to the
  // leader's last place and its age stays 3.
  ExpectNear3(Vector3{0, 0, 10}, f.Call(&MotionFollowPrevious, 3, 0, 1));
  EXPECT_EQ(3.0f, f.follower.age);
}

TEST(MotionTest, FollowPreviousWithAReferenceOutsideTheGroup) {
  // Record 4, a negative record, group 40, actor 250 and (0, 0, 0) are each handled like a gone
  // leader: zero step, and age pushed to 60.
  const float refs[][3] = {{1, 0, 4}, {1, 0, -1}, {1, 40, 0}, {250, 0, 0}, {0, 0, 0}};
  for (const auto& r : refs) {
    ChainFixture f;
    f.follower.params[3] = r[0];
    f.follower.params[4] = r[1];
    f.follower.params[5] = r[2];
    f.follower.lifeLimit = 60.0f;
    ExpectNear3(Vector3{0, 0, 0}, f.Call(&MotionFollowPrevious, 3, 0, 1));
    EXPECT_EQ(60.0f, f.follower.age) << r[0] << " " << r[1] << " " << r[2];
  }
}

TEST(MotionTest, FamilyTableIsComplete) {
  for (int i = 0; i < kBulletMotionCount; ++i) {
    EXPECT_NE(nullptr, kBulletMotions[i].motion);
    // Function pointers must be pairwise distinct, so each motion appears once in the table and
    // the coverage check in the table test is meaningful.
    for (int j = 0; j < i; ++j) EXPECT_NE(kBulletMotions[i].motion, kBulletMotions[j].motion) << i << " " << j;
  }
}

}  // namespace
