// Checks shared by the stages' volley tests: a seeded frame of an attack
// replayed draw by draw, and one bullet of a shape standing at its
// hand-worked offset from the boss.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/draw_replay.h"
#include "scripts/stage_routines.h"

// One frame of an attack, seeded; `check` takes the draws in the order the
// attack should make them and compares what the attack did with them.
template <class Field>
struct DrawOrderCase {
  const char* name;
  StageRoutine routine;
  int d;
  int t;
  std::function<void(Field&, draw_replay::Replay&)> check;
};

// Runs each case with the boss's move target far off so a move shows (and
// the boss put at `bossAt` when given), the generator seeded with
// seedBase + t before the call and replayed from the same seed for the check.
template <class Field, std::size_t N>
void RunDrawOrderCases(std::type_identity_t<Field>& f, const DrawOrderCase<Field> (&cases)[N], std::uint32_t seedBase,
                       std::optional<Vector3> bossAt = std::nullopt) {
  for (const DrawOrderCase<Field>& c : cases) {
    SCOPED_TRACE(c.name);
    f.ClearBullets();
    f.state->difficulty = c.d;
    f.boss().moveTarget = Vector3{0.0f, 300.0f, -130.0f};
    if (bossAt) f.boss().position = *bossAt;
    const std::uint32_t seed = seedBase + static_cast<std::uint32_t>(c.t);
    SeedRandom(static_cast<int>(seed));
    ASSERT_GT(f.CallAt(c.routine, c.t), 0u);
    draw_replay::Replay replay(static_cast<int>(seed));
    c.check(f, replay);
  }
}

// Bullet `index` of a group stands at home + offset (2e-3) and, when radial,
// flies straight out along the offset (1e-4).
inline void ExpectStandsAt(const std::vector<const Bullet*>& group, int index, Vector3 home, Vector3 offset,
                           bool radial, const char* name) {
  ASSERT_GT(group.size(), static_cast<std::size_t>(index)) << name;
  const Bullet& bullet = *group[static_cast<std::size_t>(index)];
  SCOPED_TRACE(name);
  ExpectNear3(home + offset, bullet.position, 2e-3f);
  if (radial) ExpectNear3(Normalize3(offset), Normalize3(bullet.velocity), 1e-4f);
}
