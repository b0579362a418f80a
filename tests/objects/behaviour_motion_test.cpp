// How the BehaviourRoutines move their Actors, reset their aim and fade:
// tables of (routine, tick, expected value) worked out from the movement
// windows, the turns and the fades.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/behaviour_driver.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"

namespace {

using behaviour_test::Driver;
using behaviour_test::Record;
using behaviour_test::Spawn;
using behaviour_test::TestModel;

// Expected velocity of a standing Actor; the driver also starts every Actor's velocity at zero, so
// a routine that never writes velocity would pass these rows too.
constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};

// (0, 0, 1) turned about +y by angle, times s; about +x, (0, 0, 3) turned
// by angle is (0, -3 sin, 3 cos).
Vector3 TurnedAboutY(float angle, float s) { return Vector3{std::sin(angle) * s, 0.0f, std::cos(angle) * s}; }
// For angle pi/2 this gives (0, -3, 0): the swing keeps speed 3 whatever the angle, so a wrong
// angle shows as a wrong direction, not a wrong length.
Vector3 SwingAboutX(float angle) { return Vector3{0.0f, -3.0f * std::sin(angle), 3.0f * std::cos(angle)}; }

// Takes the Spawn by value so a designated-initializer temporary can be passed straight in and its
// params patched before the Driver sees them.
Spawn WithParams(Spawn s, std::vector<float> p) {
  // Only the first p.size() params are replaced, and never more than six; a shorter vector leaves
  // the rest at the Spawn defaults (0, 0, 1, 0, 1, 0), and extra values are ignored.
  for (size_t k = 0; k < p.size() && k < 6; ++k) s.params[k] = p[k];
  return s;
}

// One row of the velocity table: the routine is run tick + 1 ticks and the velocity its call set
// at timer value tick is compared with velocity. The default tolerance is 1e-4; rows whose course
// was turned dozens of times pass 1e-3 because float error builds up over the turns.
struct MotionCase {
  const char* name;
  Spawn spawn;
  int tick;
  Vector3 velocity;
  float tolerance = 1e-4f;
};

// Turning axis +y, course +z: TurnedAboutY gives the course after n turns.
const std::vector<float> kCourseZ = {0, 0, 1, 0, 1, 0};
// The swing's axis +x.
const std::vector<float> kSwingX = {1, 0, 0, 0, 0, 0};
// A spawn direction (0.6, 0, 0.8) and a second one (0, 1, 0).
const std::vector<float> kTilted = {0.6f, 0, 0.8f, 0, 1, 0};

TEST(BehaviourMotion, VelocityTable) {
  // Several routines share a pattern and their rows reuse the same expected values. For example,
  // "26 turns as 11" expects TurnedAboutY(pi/25, 7) at tick 16 exactly as routine 11 does, and "34
  // role 1" repeats routine 12's 30 turns at tick 50.
  const MotionCase cases[] = {
      {"31 role 0 stands", {.number = 31, .role = 0}, 5, kZero},
      {"31 role 1 first side", {.number = 31, .role = 1}, 49, {-2, -2, 0}},
      {"31 role 1 second side from 50", {.number = 31, .role = 1}, 50, {-2, 2, 0}},
      {"31 role 1 second side to 99", {.number = 31, .role = 1}, 99, {-2, 2, 0}},
      {"31 role 1 third side", {.number = 31, .role = 1}, 100, {2, 2, 0}},
      {"31 role 1 fourth side", {.number = 31, .role = 1}, 150, {2, -2, 0}},
      {"31 role 1 back to the first at 200", {.number = 31, .role = 1}, 200, {-2, -2, 0}},
      {"31 role 6 swings", WithParams({.number = 31, .role = 6}, kSwingX), 55, SwingAboutX(kPi / 1.8f)},
      {"swing straight before 15", WithParams({.number = 1}, kSwingX), 14, {0, 0, 3}},
      {"swing at 15: pi / 3.8", WithParams({.number = 1}, kSwingX), 15, SwingAboutX(kPi / 3.8f)},
      {"swing at 55: pi / 1.8", WithParams({.number = 8}, kSwingX), 55, SwingAboutX(kPi / 1.8f)},
      {"swing at 94: pi / 3.75", WithParams({.number = 27}, kSwingX), 94, SwingAboutX(kPi / 3.75f)},
      {"swing straight again at 95", WithParams({.number = 27}, kSwingX), 95, {0, 0, 3}},
      {"2 comes in", {.number = 2}, 19, {0, 0, 3}},
      {"2 stops at 20", {.number = 2}, 20, kZero},
      {"2 still at 39", {.number = 2}, 39, kZero},
      {"2 backs away from 40", {.number = 2}, 40, {0, 0, -3}},
      {"3 flies at 5 p", WithParams({.number = 3}, kTilted), 10, {3, 0, 4}},
      {"5 flies in", WithParams({.number = 5, .role = -1}, kCourseZ), 59, {0, 0, 2.5f}},
      {"5 brakes", WithParams({.number = 5, .role = -1}, kCourseZ), 70, {0, 0, 1.25f}},
      {"5 stops at 75", WithParams({.number = 5, .role = -1}, kCourseZ), 75, kZero},
      {"5 turns back from 90", WithParams({.number = 5, .role = -1}, kCourseZ), 90, {0, 0, -2.5f}},
      {"6 flies at 7 p", WithParams({.number = 6}, kTilted), 3, {4.2f, 0, 5.6f}},
      {"7 flies at 10 p", WithParams({.number = 7}, kTilted), 3, {6, 0, 8}},
      {"9 stops at 12", {.number = 9}, 12, kZero},
      {"9 comes in until 11", {.number = 9}, 11, {0, 0, 3}},
      {"9 backs away from 52", {.number = 9}, 52, {0, 0, -3}},
      {"11 straight before 16", WithParams({.number = 11, .role = 10000}, kCourseZ), 15, {0, 0, 7}},
      {"11 first turn at 16", WithParams({.number = 11, .role = 10000}, kCourseZ), 16, TurnedAboutY(kPi / 25.0f, 7.0f)},
      {"11 after 38 turns", WithParams({.number = 11, .role = 10000}, kCourseZ), 60,
       TurnedAboutY(38.0f * kPi / 25.0f, 7.0f), 1e-3f},
      {"12 straight before 10", WithParams({.number = 12, .role = 10000}, kCourseZ), 9, {0, 0, 7}},
      {"12 after 30 turns", WithParams({.number = 12, .role = 10000}, kCourseZ), 50,
       TurnedAboutY(30.0f * kPi / 40.0f, 7.0f), 1e-3f},
      {"13 dips as 9", {.number = 13}, 30, kZero},
      {"14 comes in fast", {.number = 14}, 19, {0, 0, 6}},
      {"14 stops at 20", {.number = 14}, 20, kZero},
      {"14 backs away", {.number = 14}, 40, {0, 0, -3}},
      {"15 leaves along p", WithParams({.number = 15}, kTilted), 40, {1.8f, 0, 2.4f}},
      {"16 comes in until 11", {.number = 16}, 11, {0, 0, 3}},
      {"16 waits until 211", {.number = 16}, 211, kZero},
      {"16 leaves along p at 212", WithParams({.number = 16}, kTilted), 212, {1.8f, 0, 2.4f}},
      {"17 waits until 275", {.number = 17}, 275, kZero},
      {"17 backs away at 276", {.number = 17}, 276, {0, 0, -3}},
      {"18 comes in along p", WithParams({.number = 18}, kTilted), 19, {1.8f, 0, 2.4f}},
      {"18 stops at 20", WithParams({.number = 18}, kTilted), 20, kZero},
      {"19 role 0: half a turn", WithParams({.number = 19, .role = 0}, kCourseZ), 50, {0, 0, -7}, 1e-3f},
      {"19 role 2: the S-bend", WithParams({.number = 19, .role = 2}, kCourseZ), 90,
       TurnedAboutY(-45.0f * kPi / 20.0f, 7.0f), 1e-3f},
      {"19 role 4: the short S-bend", WithParams({.number = 19, .role = 4}, kCourseZ), 60, {-7, 0, 0}, 1e-3f},
      {"19 role -4 turns as role 4", WithParams({.number = 19, .role = -4}, kCourseZ), 60, {-7, 0, 0}, 1e-3f},
      {"19 role 6 never turns", WithParams({.number = 19, .role = 6}, kCourseZ), 60, {0, 0, 7}},
      {"20 stands", WithParams({.number = 20}, kTilted), 30, kZero},
      {"21 stands", WithParams({.number = 21, .role = 1}, kTilted), 30, kZero},
      {"22 flies at 3 p", WithParams({.number = 22, .role = 2}, kTilted), 30, {1.8f, 0, 2.4f}},
      {"23 role 0 stops at 25", {.number = 23, .role = 0}, 25, kZero},
      {"23 role 0 flies on at 61", {.number = 23, .role = 0}, 61, {0, 0, 3}},
      {"23 role 5 flies at 3 p", WithParams({.number = 23, .role = 5}, kTilted), 30, {1.8f, 0, 2.4f}},
      {"24 glides at 2", {.number = 24, .params = {0, 0, 0, 100, 0, 0}, .position = kZero}, 34, {2, 0, 0}},
      {"24 stops within 31.6", {.number = 24, .params = {0, 0, 0, 100, 0, 0}, .position = kZero}, 35, kZero},
      {"25 flies at 3 p until 14", WithParams({.number = 25}, kTilted), 14, {1.8f, 0, 2.4f}},
      {"26 turns as 11", WithParams({.number = 26, .role = 1000}, kCourseZ), 16, TurnedAboutY(kPi / 25.0f, 7.0f)},
      {"28 role 0 stops at 20", {.number = 28, .role = 0}, 20, kZero},
      {"28 role 0 still at 54", {.number = 28, .role = 0}, 54, kZero},
      {"28 role 0 backs away at 55", {.number = 28, .role = 0}, 55, {0, 0, -3}},
      {"28 role 1 comes in along p012", WithParams({.number = 28, .role = 1}, kTilted), 14, {1.8f, 0, 2.4f}},
      {"28 role 1 stops at 15", WithParams({.number = 28, .role = 1}, kTilted), 15, kZero},
      {"28 role 1 leaves along p345 at 30", WithParams({.number = 28, .role = 1}, kTilted), 30, {0, 3, 0}},
      {"29 role 0 stops at 25", {.number = 29, .role = 0}, 25, kZero},
      {"29 role 0 flies on at 43", {.number = 29, .role = 0}, 43, {0, 0, 3}},
      {"29 role 1 flies on at 99", {.number = 29, .role = 1}, 99, {0, 0, 3}},
      {"29 role 2 still at 108", {.number = 29, .role = 2}, 108, kZero},
      {"29 role 2 flies on at 109", {.number = 29, .role = 2}, 109, {0, 0, 3}},
      {"29 role 3 still at 248", {.number = 29, .role = 3}, 248, kZero},
      {"30 never moves", WithParams({.number = 30, .role = 1}, kTilted), 30, kZero},
      {"34 role 0 turns as 11", WithParams({.number = 34, .role = 0}, kCourseZ), 60,
       TurnedAboutY(38.0f * kPi / 25.0f, 7.0f), 1e-3f},
      {"34 role 1 turns as 12", WithParams({.number = 34, .role = 1}, kCourseZ), 50,
       TurnedAboutY(30.0f * kPi / 40.0f, 7.0f), 1e-3f},
      {"34 role 2 turns every tick", WithParams({.number = 34, .role = 2}, kCourseZ), 15, {7, 0, 0}, 1e-3f},
      {"34 role 8 glides toward p012", {.number = 34, .role = 8, .params = {0, 0, 1, 0, 0, 1}}, 0, {0, 0, 10.1f}},
      {"35 role 0 dives at 3 p",
       {.number = 35, .role = 0, .params = {0, -1, 0, 1, 0, 0}, .position = kZero},
       3,
       {0, -3, 0}},
      {"35 role 2 climbs at 3 p", {.number = 35, .role = 2, .params = {0, 1, 0, 1, 0, 0}}, 3, {0, 3, 0}},
      {"35 role 3 stops at 20", {.number = 35, .role = 3}, 20, kZero},
      {"35 role 3 backs away at 40", {.number = 35, .role = 3}, 40, {0, 0, -3}},
  };
  // Each row gets a fresh Driver, so no timer, bullet group or random position carries from one
  // row to the next.
  for (const MotionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Driver driver(c.spawn);
    // The driver adds 1 to the timer after each call and starts it at 0, so the call recorded at
    // index tick ran with timer value tick.
    const Record r = driver.Run(c.spawn.slot, c.tick + 1);
    // Run stops after the tick that ends the Actor, so a routine that kills itself early records
    // fewer velocities; this assertion catches that before the index below runs past the end.
    ASSERT_EQ(static_cast<size_t>(c.tick + 1), r.velocity.size());
    ExpectNear3(c.velocity, r.velocity[static_cast<size_t>(c.tick)], c.tolerance);
  }
}

// The drawn course is random and no seed is set here, so only its length and its angle to +z are
// checked, not the exact vector.
TEST(BehaviourMotion, NewCoursesAreUnitVectorsInTheirCone) {
  // 18 at t = 20 and 25 at t = 15 draw a course within pi/3 of +z and fly it
  // at speed 3.
  const struct {
    int number;
    // Each tick lies after the routine's draw, so the recorded velocity is the new course and not
    // the approach it flew before.
    int tick;
  } cases[] = {{18, 40}, {25, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    // kTilted sets the approach course to (0.6, 0, 0.8); difficulty is pinned at 0 so the row does
    // not depend on the Spawn default.
    Driver driver(WithParams({.number = c.number, .difficulty = 0}, kTilted));
    const Record r = driver.Run(8, c.tick + 1);
    // v.z / 3 is the cosine of the angle between v and +z, so comparing it with cos(pi/3) = 0.5
    // tests the cone's edge directly.
    const Vector3 v = r.velocity[static_cast<size_t>(c.tick)];
    EXPECT_NEAR(3.0f, Length3(v), 1e-4f);
    EXPECT_GE(v.z / 3.0f, std::cos(kPi / 3.0f) - 1e-5f);
  }
}

// After the call at timer value tick, lockTarget must equal the given value; forwardReset true
// means forward must be (0, 0, 1), false means it must still be the spawned side vector.
struct AimCase {
  const char* name;
  Spawn spawn;
  int tick;
  int lockTarget;
  bool forwardReset;
};

TEST(BehaviourMotion, AimResets) {
  // Spawned with lockTarget 0 and forward (1, 0, 0).
  const Vector3 side{1, 0, 0};
  // The spawned lockTarget is 0, so rows expecting 0 show the aim was kept or restored, and rows
  // expecting -1 show it was cleared. Routine 9's rows show both: 0 until 31, -1 from 32 to 51, 0
  // again at 52.
  const AimCase cases[] = {
      {"9 before its first volley", {.number = 9, .forward = side}, 31, 0, false},
      {"9 from its first volley", {.number = 9, .forward = side}, 32, -1, false},
      {"9 until 51", {.number = 9, .forward = side}, 51, -1, false},
      {"9 aims again at 52", {.number = 9, .forward = side}, 52, 0, false},
      {"13 resets every tick and keeps -1", {.number = 13, .forward = side}, 70, -1, true},
      {"14 resets while coming in", {.number = 14, .forward = side}, 0, -1, true},
      {"16 as 9", {.number = 16, .forward = side}, 52, 0, false},
      {"16 during its volleys", {.number = 16, .forward = side}, 40, -1, false},
      {"17 resets", {.number = 17, .forward = side}, 0, -1, true},
      {"20 resets", {.number = 20, .forward = side}, 0, -1, true},
      {"21 beam familiar resets", {.number = 21, .role = 1, .forward = side}, 0, -1, true},
      {"21 burst familiar keeps its aim", {.number = 21, .role = 0, .forward = side}, 5, 0, false},
      {"22 role 1 resets", {.number = 22, .role = 1, .forward = side}, 0, -1, true},
      {"22 role 2 keeps its aim", {.number = 22, .role = 2, .forward = side}, 0, 0, false},
      {"23 role 3 resets", {.number = 23, .role = 3, .forward = side}, 0, -1, true},
      {"23 role 0 keeps its aim", {.number = 23, .role = 0, .forward = side}, 0, 0, false},
      {"29 role 2 resets", {.number = 29, .role = 2, .forward = side}, 0, -1, true},
      {"30 role 1 resets", {.number = 30, .role = 1, .forward = side}, 0, -1, true},
      {"30 role 2 keeps its aim", {.number = 30, .role = 2, .forward = side}, 0, 0, false},
      {"30 role 4 keeps its aim", {.number = 30, .role = 4, .forward = side}, 0, 0, false},
      {"30 role 6 resets", {.number = 30, .role = 6, .forward = side}, 0, -1, true},
      {"30 role 8 keeps its aim", {.number = 30, .role = 8, .forward = side}, 0, 0, false},
  };
  // lockTarget and forward are recorded right after each call, before the timer step, so index
  // tick holds what the routine left at timer value tick.
  for (const AimCase& c : cases) {
    SCOPED_TRACE(c.name);
    Driver driver(c.spawn);
    const Record r = driver.Run(c.spawn.slot, c.tick + 1);
    const size_t t = static_cast<size_t>(c.tick);
    EXPECT_EQ(c.lockTarget, r.lockTarget[t]);
    // Using (1, 0, 0) as the spawned forward lets a reset to (0, 0, 1) be told apart from keeping
    // it.
    ExpectNear3(c.forwardReset ? Vector3{0, 0, 1} : side, r.forward[t]);
  }
}

// Expected opacity after the call at timer value tick; used both for the model opacity read back
// from the kit and for the sprite opacity that routines keep in params[0].
struct FadeCase {
  const char* name;
  Spawn spawn;
  int tick;
  float opacity;
};

TEST(BehaviourMotion, ModelFades) {
  // One clone serves every row, and it is destroyed after the loop; no ASSERT inside the loop can
  // return before that.
  const KitHandle model = TestModel();
  ASSERT_GE(model, 0);
  const FadeCase cases[] = {
      {"20 role 0 fades in over 14", {.number = 20, .role = 0}, 7, 0.5f},
      {"20 role 0 stays", {.number = 20, .role = 0}, 190, 1.0f},
      {"20 role -1 fades out after 160", {.number = 20, .role = -1}, 166, 0.5f},
      {"20 role 1 fades in over 12", {.number = 20, .role = 1}, 6, 0.5f},
      {"20 role 1 full until 204", {.number = 20, .role = 1}, 204, 1.0f},
      {"20 role 1 fades out after 204", {.number = 20, .role = 1}, 210, 0.5f},
      {"30 role 0 fades in over 12", {.number = 30, .role = 0}, 6, 0.5f},
      {"30 role 5 fades in", {.number = 30, .role = 5}, 3, 0.25f},
      {"30 role 5 full", {.number = 30, .role = 5}, 54, 1.0f},
      {"30 role 5 fades out", {.number = 30, .role = 5}, 60, 0.5f},
      {"34 role 5 fades in over 10", {.number = 34, .role = 5}, 5, 0.5f},
      {"34 role 6 fades in over 10", {.number = 34, .role = 6}, 4, 0.4f},
      {"34 role 8 fades in over 10", {.number = 34, .role = 8}, 10, 1.0f},
  };
  for (FadeCase c : cases) {
    SCOPED_TRACE(c.name);
    // Setting 0.123 before each row means a routine that never sets opacity leaves a value no row
    // expects, instead of the previous row's result.
    SetModelOpacity(model, 0.123f);
    // The handle goes into the row's own copy, which is why the loop takes each case by value.
    c.spawn.model = model;
    Driver driver(c.spawn);
    const Record r = driver.Run(c.spawn.slot, c.tick + 1);
    // Rows sit at points where the fade gives plain numbers, e.g. "20 role 0 fades in over 14"
    // expects 0.5 at tick 7, halfway through the fade.
    EXPECT_NEAR(c.opacity, r.opacity[static_cast<size_t>(c.tick)], 1e-5f);
  }
  // The model was cloned from a process-wide base, and only this clone is destroyed here.
  DestroyModel(model);
}

TEST(BehaviourMotion, SpriteFadesInP0) {
  const FadeCase cases[] = {
      {"21 burst familiar fades in", {.number = 21, .role = 0}, 5, 0.3f},
      {"21 burst familiar holds 0.6 to 40", {.number = 21, .role = 0}, 40, 0.6f},
      {"21 burst familiar fades out", {.number = 21, .role = 0}, 45, 0.3f},
      {"21 beam familiar holds 0.6 to 158", {.number = 21, .role = 1}, 158, 0.6f},
      {"21 beam familiar fades out", {.number = 21, .role = 1}, 163, 0.3f},
      {"24 fades in", {.number = 24}, 0, 0.0f},
      {"24 holds", {.number = 24}, 110, 0.6f},
      {"24 fades out", {.number = 24}, 115, 0.3f},
  };
  for (FadeCase c : cases) {
    SCOPED_TRACE(c.name);
    // A negative handle makes the driver record -1 for model opacity instead of querying the kit,
    // so only params[0] carries the fade in these rows.
    c.spawn.model = -2;
    c.spawn.params[0] = 0.9f;  // overwritten at the first tick
    Driver driver(c.spawn);
    const Record r = driver.Run(c.spawn.slot, c.tick + 1);
    // The "24 fades in" row expects 0 at tick 0, which passes only if the first call wrote
    // params[0] over the 0.9 seed. The 0.6 holds show the sprite fade tops out below full opacity.
    EXPECT_NEAR(c.opacity, r.spriteOpacity[static_cast<size_t>(c.tick)], 1e-5f);
  }
}

}  // namespace
