#include "objects/bullets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "objects/test_support.h"

namespace {

struct OrientCase {
  Vector3 step;
  Vector3 forward;
  Vector3 up;
};

// forward = step / |step|; up = unit(1, 1, -(fx + fy) / fz) when |fz| > 0.001,
// else (0, 0, 1) when |fy| > 0.001, else (0, 1, 0).
// (3, 0, 4): forward (0.6, 0, 0.8); up (1, 1, -0.75) / 1.6007810.
// (0, 0, -5): forward (0, 0, -1); up (1, 1, 0) / 1.4142136.
const OrientCase kOrientCases[] = {
    {{3.0f, 0.0f, 4.0f}, {0.6f, 0.0f, 0.8f}, {0.6246950f, 0.6246950f, -0.4685213f}},
    {{0.0f, 2.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {{0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, -1.0f}, {0.7071068f, 0.7071068f, 0.0f}},
    {{-2.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
};

// Each step in turn, then each again with forward and up scribbled over in
// between (as a script may do): the axes always follow the step, whether
// they are worked out or copied from the last time.
TEST(OrientAlongStep, AxesFollowTheStepWhetherWorkedOutOrKept) {
  Bullet b{};
  for (int pass = 0; pass < 2; ++pass) {
    for (const OrientCase& c : kOrientCases) {
      for (int repeat = 0; repeat < 2; ++repeat) {
        const std::string what = "step (" + std::to_string(c.step.x) + ", " + std::to_string(c.step.y) + ", " +
                                 std::to_string(c.step.z) + ") pass " + std::to_string(pass) + " repeat " +
                                 std::to_string(repeat);
        b.step = c.step;
        b.forward = Vector3{9.0f, 9.0f, 9.0f};
        b.up = Vector3{-9.0f, -9.0f, -9.0f};
        OrientAlongStep(b);
        ExpectNear3(c.forward, b.forward, 1e-6f, what);
        ExpectNear3(c.up, b.up, 1e-6f, what);
      }
    }
  }
}

// A step of -0 in x after one of +0 is a new step: forward.x keeps the sign
// of the step's x, as working it out gives.
TEST(OrientAlongStep, NegativeZeroIsANewStep) {
  Bullet b{};
  b.step = Vector3{0.0f, 0.0f, 5.0f};
  OrientAlongStep(b);
  EXPECT_FALSE(std::signbit(b.forward.x));
  b.step = Vector3{-0.0f, 0.0f, 5.0f};
  OrientAlongStep(b);
  EXPECT_TRUE(std::signbit(b.forward.x));
  EXPECT_EQ(1.0f, b.forward.z);
}

}  // namespace
