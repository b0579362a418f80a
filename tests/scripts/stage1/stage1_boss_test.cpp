/*
 * Checks the stage 1 boss's normal attacks against a hand-built timetable. Each Frame gives the
 * random draws and the bullets each group should gain, and CheckFrames is given the routine, a
 * range of t and that timetable. Every attack runs a 100-frame cycle c = t % 100, with a move at c
 * = 0 and a re-pick of the next slot at c = 99. The other tests call a routine at a single t
 * through CallAt and read the bullets or work.records, to pin attack 1's ring counts, the
 * re-pick's choices, the meridian offsets and attack 6's aim lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/script_helpers.h"
#include "scripts/stage1/stage1_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using Stage1Boss = Stage1Field;
using Frame = Stage1Field::Frame;

// Bullets of a lopsided sphere: b rings of n, and its pole bullet.
int LopsidedCount(int n, int b) { return n * b + 1; }

// Every normal attack: a move at c = 0 (two draws) and the re-pick at c = 99
// (one draw), around the volleys of the attack.
Frame NormalFrame(int t, const std::function<void(Frame&, int c)>& volleys) {
  Frame f;
  if (t < 0) return f;
  // c is the place in the cycle: for example t = 199 gives c = 99, the re-pick frame with its one
  // draw.
  const int c = t % 100;
  if (c == 0) f.draws += 2;
  if (c == 99) f.draws += 1;
  volleys(f, c);
  return f;
}

struct AttackCase {
  const char* name;
  StageRoutine routine;
  std::function<void(Frame&, int d, int t, int c)> volleys;
};

const AttackCase kNormalAttacks[] = {
    {"1", Stage1BossAttack1,
     [](Frame& f, int d, int, int c) {
       // Attack 1 fires three ring spheres in group 2 at c = 0, 16, 32, 48 and 64. The ring count
       // c d / 65 is 0 on Easy and Normal, so there only the pole bullets come out.
       if (c <= 64 && c % 16 == 0) Stage1Field::Add(f, 2, 3 * RingSphereCount(64 - 4 * d, 8, c * d / 65), true);
     }},
    {"2", Stage1BossAttack2,
     [](Frame& f, int d, int t, int c) {
       // Attack 2 fires a lopsided sphere in group 1 every 10 frames, up to c = 10 on Easy (two
       // volleys) or up to c = 30 otherwise (four volleys).
       if (c <= (d == 0 ? 10 : 30) && t % 10 == 0) Stage1Field::Add(f, 1, LopsidedCount(2 * d + 8, 3 * d + 3), false);
     }},
    {"3", Stage1BossAttack3,
     [](Frame& f, int d, int t, int c) {
       if (c == 0) Stage1Field::Add(f, 5, 3 * RingSphereCount(32, 2 * d + 4, d + 1), true);
       // t % 20 picks the same frames as c % 20 because 20 divides 100. The meridian volleys only
       // start from Normal up.
       if (d >= 1 && c <= 40 && t % 20 == 0) Stage1Field::Add(f, 0, MeridianSphereCount(4 * d + 4, 4 * d + 4), true);
     }},
    {"4", Stage1BossAttack4,
     [](Frame& f, int d, int t, int c) {
       if (c <= 60 && t % 20 == 0) {
         // The volleys at c = 0 and 60 go to group 0, and those at c = 20 and 40 go to group 7.
         Stage1Field::Add(f, c == 0 || c == 60 ? 0 : 7, MeridianSphereCount(2 * d + 8, 2 * d + 8), true);
       }
     }},
    {"7", Stage1BossAttack7,
     [](Frame& f, int d, int, int c) {
       if (c == 0 || c == 40) Stage1Field::Add(f, 4, 2 * RingSphereCount(2 * d + 6, 2 * d + 6, d + 3), true);
       if (c == 20) Stage1Field::Add(f, 8, 2 * MeridianSphereCount(4 * d + 6, 4 * d + 6), true);
     }},
    {"8", Stage1BossAttack8,
     [](Frame& f, int d, int, int c) {
       if (c == 0 || c == 40) Stage1Field::Add(f, 6, 2 * RingSphereCount(4 * d + 12, 4 * d + 8, 2 * d + 4), true);
       if (c == 20) Stage1Field::Add(f, 6, 2 * RingSphereCount(2 * d + 6, 2 * d + 4, d + 2), true);
     }},
    {"9", Stage1BossAttack9,
     [](Frame& f, int d, int t, int c) {
       // Attack 9 has attack 2's shape at twice the rate: every 5 frames, up to c = 5 on Easy or c
       // = 15 otherwise.
       if (c <= (d == 0 ? 5 : 15) && t % 5 == 0) Stage1Field::Add(f, 1, LopsidedCount(2 * d + 8, 3 * d + 3), false);
     }},
};

TEST_F(Stage1Boss, NormalAttacksVolleysAndDrawsFrameByFrame) {
  for (const AttackCase& a : kNormalAttacks) {
    for (int d = 0; d <= 3; ++d) {
      state->difficulty = d;
      SCOPED_TRACE(std::string("attack ") + a.name);
      // Starting at -49, the range covers the lead-in, two whole cycles and the first frame of a
      // third.
      CheckFrames(a.routine, -49, 200,
                  [&](int t) { return NormalFrame(t, [&](Frame& f, int c) { a.volleys(f, d, t, c); }); });
    }
  }
}

TEST_F(Stage1Boss, Attack1RingsGrowOnlyOnHardAndLunatic) {
  struct Case {
    int d;
    int c;
    int bullets;
  };
  // 64 - 4d latitude steps, eight a ring, floor(c d / 65) rings, three spheres.
  const Case cases[] = {{0, 64, 3}, {1, 64, 3},  {2, 32, 3},  {2, 48, 27}, {2, 64, 27},
                        {3, 16, 3}, {3, 32, 27}, {3, 48, 51}, {3, 64, 51}};
  for (const Case& c : cases) {
    ClearBullets();
    state->difficulty = c.d;
    // Calling at 100 + c puts the frame in the second cycle at cycle frame c. For example d = 3, c
    // = 48 gives 144 / 65 = 2 rings of eight plus the pole, 17 bullets a sphere and 51 for three
    // spheres.
    CallAt(Stage1BossAttack1, 100 + c.c);
    EXPECT_EQ(c.bullets, LiveBullets(2)) << "d " << c.d << " c " << c.c;
  }
}

// The slot each normal attack hands over to for r = 0, 1, 2.
struct RePickCase {
  StageRoutine routine;
  int slot;
  int next[3];
};

TEST_F(Stage1Boss, RePickDrawsOnceAndNeverPicksItself) {
  const RePickCase cases[] = {
      {Stage1BossAttack1, 1, {2, 3, 4}}, {Stage1BossAttack2, 2, {1, 3, 4}}, {Stage1BossAttack3, 3, {1, 2, 4}},
      {Stage1BossAttack4, 4, {1, 2, 3}}, {Stage1BossAttack6, 6, {7, 8, 9}}, {Stage1BossAttack7, 7, {6, 9, 8}},
      {Stage1BossAttack8, 8, {6, 7, 9}}, {Stage1BossAttack9, 9, {6, 7, 8}},
  };
  for (const RePickCase& c : cases) {
    bool seen[3] = {false, false, false};
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
      SeedRandom(seed);
      // Reseeding with the same seed makes the routine's draw at t = 399 (c = 99) give this same
      // r, so next[r] is the slot it must pick.
      const int r = RandomUpTo(2);
      seen[r] = true;
      SeedRandom(seed);
      boss().role = static_cast<int16_t>(c.slot);
      EXPECT_EQ(1u, CallAt(c.routine, 399));
      EXPECT_EQ(c.next[r], boss().role) << "slot " << c.slot << " r " << r;
      EXPECT_NE(c.slot, boss().role);
      boss().role = static_cast<int16_t>(c.slot);
      // At c = 98 there is no re-pick, so the slot stays as it was.
      CallAt(c.routine, 398);
      EXPECT_EQ(c.slot, boss().role);
    }
    // The 24 seeds must reach all three values of r, so every entry of next gets checked.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "slot " << c.slot;
  }
}

// The meridian spheres' offset e follows t: expected volleys fired by the
// sphere spawner itself with the offset the timetable gives.
struct OffsetCase {
  StageRoutine routine;
  int d;
  int t;
  int group;
  int steps;  // a = b
  float speed;
  float lifetime;
  float e;
};

TEST_F(Stage1Boss, MeridianOffsetsFollowTheClockNotTheCycle) {
  const float e3 = kPi / 16.0f;  // pi / (2 (4d + 4)), d = 1
  const float e4 = kPi / 20.0f;  // pi / (2 (2d + 8)), d = 1
  // Attack 4 shows the same c taking different offsets in different hundreds: at c = 0 the offset
  // is -e4 for t = 100 but 0 for t = 200.
  const OffsetCase cases[] = {
      {Stage1BossAttack3, 1, 0, 0, 8, 5.0f, 60.0f, 0.0f},
      {Stage1BossAttack3, 1, 20, 0, 8, 5.0f, 60.0f, e3},
      {Stage1BossAttack3, 1, 120, 0, 8, 5.0f, 60.0f, 0.0f},
      {Stage1BossAttack3, 1, 140, 0, 8, 5.0f, 60.0f, e3},
      // Slot 4: an odd hundred puts the offset on c = 0 and 40, an even one on 20 and 60.
      {Stage1BossAttack4, 1, 100, 0, 10, 5.0f, 120.0f, -e4},
      {Stage1BossAttack4, 1, 140, 7, 10, 5.0f, 120.0f, e4},
      {Stage1BossAttack4, 1, 120, 7, 10, 5.0f, 120.0f, 0.0f},
      {Stage1BossAttack4, 1, 160, 0, 10, 5.0f, 120.0f, 0.0f},
      {Stage1BossAttack4, 1, 200, 0, 10, 5.0f, 120.0f, 0.0f},
      {Stage1BossAttack4, 1, 220, 7, 10, 5.0f, 120.0f, e4},
      {Stage1BossAttack4, 1, 260, 0, 10, 5.0f, 120.0f, -e4},
  };
  for (const OffsetCase& c : cases) {
    state->difficulty = c.d;
    ClearBullets();
    CallAt(c.routine, c.t);
    std::vector<Vector3> got;
    // The routine's own volley is recorded and then cleared, so the reference sphere below starts
    // from an empty group.
    for (const Bullet* b : BulletsOf(c.group)) got.push_back(b->position);
    ClearBullets();
    const Vector3 f = boss().forward;
    // The reference volley uses the boss's forward and up × forward as its axes, with the case's
    // steps, speed and lifetime. The positions must match exactly, not only in count.
    SpawnMeridianSphere(a(), 1, MeridianLayout{c.steps, c.steps, c.e, c.e},
                        SphereVolley{.group = c.group,
                                     .offset = {0, 0, 0},
                                     .distance = 10.0f,
                                     .axes = AxisRows{{f, Cross3(boss().up, f), {0, 0, 0}}},
                                     .vector = {0, 0, 0},
                                     .velocityMode = kVelocityRadial,
                                     .baseSpeed = c.speed,
                                     .jitter = 0.0f,
                                     .spread = 0.0f,
                                     .lifetime = c.lifetime,
                                     .params = {},
                                     .motion = &MotionConstant});
    dirty = true;
    std::vector<Vector3> want;
    for (const Bullet* b : BulletsOf(c.group)) want.push_back(b->position);
    ASSERT_EQ(want.size(), got.size()) << "t " << c.t;
    EXPECT_TRUE(want == got) << "t " << c.t;
  }
}

// Slot 6: four spheres at c = 0 (pole bullets alone on Easy), then five aim
// lines recorded every 5 frames and fired 40 frames later.
Frame Attack6Frame(int d, int t) {
  Frame f;
  if (t < 0) return f;
  const int c = t % 100;
  if (c == 0) {
    f.draws += 2;
    // With d rings of twelve, Easy fires only the four pole bullets.
    Stage1Field::Add(f, 1, 4 * RingSphereCount(32, 12, d), true);
  }
  // One aim line goes to group 10 at each of c = 40, 45, 50, 55 and 60.
  if (c >= 40 && c <= 60 && c % 5 == 0) Stage1Field::Add(f, 10, 1, false);
  if (c == 99) f.draws += 1;
  return f;
}

TEST_F(Stage1Boss, Attack6VolleysAndDrawsFrameByFrame) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    CheckFrames(Stage1BossAttack6, -49, 200, [d](int t) { return Attack6Frame(d, t); });
  }
  state->difficulty = 0;
  ClearBullets();
  CallAt(Stage1BossAttack6, 0);
  EXPECT_EQ(4, LiveBullets(1));
}

TEST_F(Stage1Boss, Attack6ParksItsLinesDuringTheLeadIn) {
  // The records are filled with a marker first, so the check shows that the lead-in frame itself
  // writes (500, 500, 500) into the first twelve.
  for (Vector3& r : work.records) r = Vector3{1, 2, 3};
  CallAt(Stage1BossAttack6, -49);
  for (int k = 0; k < 12; ++k) EXPECT_EQ((Vector3{500, 500, 500}), work.records[k]) << "record " << k;
}

TEST_F(Stage1Boss, Attack6LinesAimAtThePlayerAndFireFromWhereTheyWereRecorded) {
  struct Case {
    int d;
    Vector3 aim;  // the point aimed at, from the player at (30, -40, 150) moving (1, 0.5, 0)
  };
  // Hard and Lunatic aim 40 frames ahead: (30, -40, 150) + 40 × (1, 0.5, 0) = (70, -20, 150). Easy
  // and Normal aim at the player's current position.
  const Case cases[] = {{0, {30, -40, 150}}, {1, {30, -40, 150}}, {2, {70, -20, 150}}, {3, {70, -20, 150}}};
  for (const Case& c : cases) {
    state->difficulty = c.d;
    actors[0].position = Vector3{30, -40, 150};
    actors[0].velocity = Vector3{1, 0.5f, 0};
    CallAt(Stage1BossAttack6, -1);
    const Vector3 p{10, 20, -130};
    boss().position = p;
    CallAt(Stage1BossAttack6, 105);  // line 1
    const Vector3 end = p + Normalize3(c.aim - p) * 400.0f;
    EXPECT_EQ(p, work.records[2]) << "d " << c.d;
    EXPECT_EQ(end, work.records[3]) << "d " << c.d;
    EXPECT_EQ((Vector3{500, 500, 500}), work.records[0]) << "d " << c.d;
    EXPECT_NEAR(400.0f, Length3(work.records[3] - work.records[2]), 1e-3f);

    boss().position = Vector3{-60, 0, -100};  // the boss moved since
    ClearBullets();
    CallAt(Stage1BossAttack6, 145);  // fires line 1
    const std::vector<const Bullet*> beams = BulletsOf(10);
    ASSERT_EQ(1u, beams.size());
    const Bullet& beam = *beams[0];
    // The beam starts at the recorded point, not at the boss's new position.
    EXPECT_NEAR(p.x, beam.position.x, 1e-4f);
    EXPECT_NEAR(p.y, beam.position.y, 1e-4f);
    EXPECT_NEAR(p.z, beam.position.z, 1e-4f);
    EXPECT_EQ(50.0f, beam.lifeLimit);
    // params 0 to 2 hold p reflected away from the end point (2p - end), and params 3 to 5 hold
    // the boss's up vector.
    const Vector3 away = p * 2.0f - end;
    EXPECT_EQ(away.x, beam.params[0]);
    EXPECT_EQ(away.y, beam.params[1]);
    EXPECT_EQ(away.z, beam.params[2]);
    EXPECT_EQ(boss().up.x, beam.params[3]);
    EXPECT_EQ(boss().up.y, beam.params[4]);
    EXPECT_EQ(boss().up.z, beam.params[5]);
    // Firing parks the line's two records again.
    EXPECT_EQ((Vector3{500, 500, 500}), work.records[2]);
    EXPECT_EQ((Vector3{500, 500, 500}), work.records[3]);
  }
}

}  // namespace
