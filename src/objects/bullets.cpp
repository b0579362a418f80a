#include "objects/bullets.h"

#include <cstring>

#include "objects/bullet_spawn.h"
#include "platform/kit_math.h"

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 has no padding to compare");

namespace {

// Bitwise, not ==: -0 and 0 give axes with different signs, and a NaN step
// gives the same NaN axes again.
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

}  // namespace

void OrientAlongStep(Bullet& b) {
  if (!SameBits(b.step, b.orientedStep)) {
    b.orientedStep = b.step;
    b.orientedForward = Normalize3(b.step);
    b.orientedUp = UpAxisForForward(b.orientedForward);
  }
  b.forward = b.orientedForward;
  b.up = b.orientedUp;
}
