// Stage 1's midboss and boss volleys value by value: the random draws of a
// frame replayed in the order the attacks make them, the speed and life
// limit of one bullet of each volley kind, and the shapes a player sees.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/kit_math.h"
#include "scripts/draw_replay.h"
#include "scripts/stage1/stage1_fixture.h"
#include "scripts/stage_routines.h"
#include "scripts/volley_checks.h"

namespace {

using draw_replay::Cross;
using draw_replay::ExpectNear3;
using draw_replay::Of;
using draw_replay::Replay;
using draw_replay::Turn;
using draw_replay::Vec;

using Stage1Volleys = Stage1Field;

// --- Draw order ---------------------------------------------------------

using DrawOrder = DrawOrderCase<Stage1Volleys>;

// A move drawn before anything else of its frame.
void MoveFirst(Stage1Volleys& f, Replay& r) { ExpectNear3(r.MoveTarget(), f.boss().moveTarget, 1e-3, "move target"); }

// Phase C's aimed pair: the axis v in the cone of pi/8 about f (tilt, then
// twist), then the two spheres' speeds; both spheres' poles fly along v, and
// the first sphere's first bullet lies on its top ring (i = d + 2 of
// a = 2d + 6, odd rings turned by half of 2pi / (2d + 6)): 10 (u x v) turned
// about v by the latitude, about u x v by pi/2, about v by the ring's turn.
std::function<void(Stage1Volleys&, Replay&)> AimedPair(int d, int g1, int g2) {
  return [d, g1, g2](Stage1Volleys& f, Replay& r) {
    const Vec v = r.InCone(Of(f.boss().forward), 0.0, 0.39269909);
    for (int g : {g1, g2}) {
      const std::vector<const Bullet*> got = f.BulletsOf(g);
      ASSERT_FALSE(got.empty()) << "group " << g;
      ExpectNear3(v, Normalize3(got.back()->velocity), 1e-4, "pole of group " + std::to_string(g));
    }
    const int a = 2 * d + 6;
    const int ring = a / 2 - 1;
    const double pi = 3.14159265358979;
    const Vec side = Cross(Of(f.boss().up), v);
    Vec offset = Turn(side * 10.0, v, pi * ring / a);
    offset = Turn(offset, side, pi / 2.0);
    offset = Turn(offset, v, pi * (ring % 2) / (2 * d + 6));
    ExpectNear3(Of(f.boss().position) + offset, f.BulletsOf(g1).front()->position, 1e-3, "first ring bullet");
  };
}

TEST_F(Stage1Volleys, EachFrameDrawsInTheOrderOfItsSteps) {
  const DrawOrder cases[] = {
      {"midboss 1 move", Stage1MidbossAttack1, 1, 290, MoveFirst},
      {"midboss 1 pair 0", Stage1MidbossAttack1, 1, 204, AimedPair(1, 9, 3)},
      {"midboss 1 pair 4", Stage1MidbossAttack1, 3, 216, AimedPair(3, 13, 15)},
      {"midboss 2 move before the Lunatic sphere", Stage1MidbossAttack2, 3, 270, MoveFirst},
      {"boss 1", Stage1BossAttack1, 3, 100, MoveFirst},
      {"boss 2", Stage1BossAttack2, 1, 200, MoveFirst},
      {"boss 3", Stage1BossAttack3, 2, 100, MoveFirst},
      {"boss 4", Stage1BossAttack4, 1, 100, MoveFirst},
      {"boss 5", Stage1BossAttack5, 1, 170, MoveFirst},
      {"boss 6", Stage1BossAttack6, 2, 100, MoveFirst},
      {"boss 7", Stage1BossAttack7, 1, 200, MoveFirst},
      {"boss 8", Stage1BossAttack8, 1, 100, MoveFirst},
      {"boss 9", Stage1BossAttack9, 1, 100, MoveFirst},
      {"boss 10 at c = 0", Stage1BossAttack10, 1, 150, MoveFirst},
      {"boss 10 at c = 60", Stage1BossAttack10, 2, 210, MoveFirst},
  };
  FaceBossObliquely();
  RunDrawOrderCases(*this, cases, 300u);
}

// --- Speeds and life limits ------------------------------------------------

// One bullet of each volley kind (index in its group's spawn order, -1 the
// last): its speed from the attack's formula, its life limit (10000 for a
// positive lifetime, -lifetime otherwise), and whether it leaves radially
// from the boss (velocity mode 2); the others are beams (group 10 of stage
// 1 holds beams, which keep their turning speed in the velocity's x).
struct SpeedCase {
  const char* name;
  StageRoutine routine;
  int d;
  int t;
  int group;
  int index;
  float speed;
  float lifeLimit;
  bool radial;
};

const SpeedCase kSpeeds[] = {
    // Midboss 1: phase A 6 + 1.5 i, phase B 1 + 0.1 e, phase C (d + 4) M / 7.
    {"midboss 1 A Easy", Stage1MidbossAttack1, 0, 0, 0, 0, 6.0f, 10000.0f, true},
    {"midboss 1 A Lunatic last sphere", Stage1MidbossAttack1, 3, 0, 0, -1, 15.0f, 10000.0f, true},
    {"midboss 1 A group 14", Stage1MidbossAttack1, 2, 136, 14, -1, 12.0f, 10000.0f, true},
    {"midboss 1 B e = 0", Stage1MidbossAttack1, 0, 49, 9, 0, 1.0f, 10000.0f, true},
    {"midboss 1 B e = 4", Stage1MidbossAttack1, 2, 61, 13, 0, 1.4f, 10000.0f, true},
    {"midboss 1 C first", Stage1MidbossAttack1, 0, 204, 9, 0, 4.0f, 10000.0f, true},
    {"midboss 1 C second", Stage1MidbossAttack1, 0, 204, 3, 0, 7.0f, 10000.0f, true},
    {"midboss 1 C Lunatic first", Stage1MidbossAttack1, 3, 216, 13, 0, 12.0f, 10000.0f, true},
    {"midboss 1 C Lunatic second", Stage1MidbossAttack1, 3, 216, 15, 0, 7.0f, 10000.0f, true},
    // Midboss 2: the beams turn at pi/300 per tick, the two fans opposite.
    {"midboss 2 first fan", Stage1MidbossAttack2, 0, 0, 10, 0, 0.010471975f, 80.0f, false},
    {"midboss 2 second fan", Stage1MidbossAttack2, 0, 0, 10, 5, -0.010471975f, 80.0f, false},
    {"midboss 2 sphere Easy", Stage1MidbossAttack2, 0, 0, 7, 0, 4.0f, 10000.0f, true},
    {"midboss 2 sphere Lunatic", Stage1MidbossAttack2, 3, 10, 7, 0, 7.0f, 10000.0f, true},
    // Boss 1: (0.5 d + 1.2) i + 3, i = 1, 2, 3.
    {"boss 1 Easy i = 1", Stage1BossAttack1, 0, 100, 2, 0, 4.2f, 10000.0f, true},
    {"boss 1 Easy i = 3", Stage1BossAttack1, 0, 100, 2, 2, 6.6f, 10000.0f, true},
    {"boss 1 Lunatic i = 3", Stage1BossAttack1, 3, 100, 2, 2, 11.1f, 10000.0f, true},
    {"boss 1 Lunatic ring", Stage1BossAttack1, 3, 132, 2, 0, 5.7f, 10000.0f, true},
    // Boss 3: (0.3 d + 1) i + 4, meridians d + 4 (lifetimes 80 and 60, both
    // positive: no limit).
    {"boss 3 i = 0", Stage1BossAttack3, 1, 100, 5, 0, 4.0f, 10000.0f, true},
    {"boss 3 i = 2", Stage1BossAttack3, 1, 100, 5, -1, 6.6f, 10000.0f, true},
    {"boss 3 Lunatic i = 2", Stage1BossAttack3, 3, 100, 5, -1, 7.8f, 10000.0f, true},
    {"boss 3 meridians", Stage1BossAttack3, 1, 100, 0, 0, 5.0f, 10000.0f, true},
    {"boss 3 Lunatic meridians", Stage1BossAttack3, 3, 120, 0, 0, 7.0f, 10000.0f, true},
    // Boss 4: 2d + 3 (lifetime 120: no limit).
    {"boss 4 group 0", Stage1BossAttack4, 2, 100, 0, 0, 7.0f, 10000.0f, true},
    {"boss 4 group 7", Stage1BossAttack4, 0, 120, 7, 0, 3.0f, 10000.0f, true},
    // Boss 6: (0.3 d + 0.6) i + 2, i = 1 .. 4.
    {"boss 6 Easy i = 1", Stage1BossAttack6, 0, 100, 1, 0, 2.6f, 10000.0f, true},
    {"boss 6 Easy i = 4", Stage1BossAttack6, 0, 100, 1, 3, 4.4f, 10000.0f, true},
    {"boss 6 Lunatic ring", Stage1BossAttack6, 3, 100, 1, 0, 3.5f, 10000.0f, true},
    // Boss 7: k + 2 + 0.5 d + (0.2 d + 1) i, k = (t mod 40) / 20.
    {"boss 7 ring k = 1", Stage1BossAttack7, 2, 100, 4, 0, 4.0f, 10000.0f, true},
    {"boss 7 ring k = 1 i = 1", Stage1BossAttack7, 2, 100, 4, -1, 5.4f, 10000.0f, true},
    {"boss 7 meridian k = 0", Stage1BossAttack7, 2, 120, 8, 0, 3.0f, 10000.0f, true},
    {"boss 7 ring k = 0", Stage1BossAttack7, 0, 200, 4, 0, 2.0f, 10000.0f, true},
    // Boss 8: k + 2.5 + d + (0.4 d + 1.2) i.
    {"boss 8 k = 1", Stage1BossAttack8, 1, 100, 6, 0, 4.5f, 10000.0f, true},
    {"boss 8 k = 1 i = 1", Stage1BossAttack8, 1, 100, 6, -1, 6.1f, 10000.0f, true},
    {"boss 8 k = 0", Stage1BossAttack8, 1, 120, 6, 0, 3.5f, 10000.0f, true},
    // The lopsided figures' pole bullets fly at V0 = d + 3.
    {"boss 2 pole", Stage1BossAttack2, 1, 100, 1, -1, 4.0f, 10000.0f, true},
    {"boss 9 pole", Stage1BossAttack9, 3, 105, 1, -1, 6.0f, 10000.0f, true},
    {"card 1 pole", Stage1BossAttack5, 2, 140, 0, -1, 5.0f, 10000.0f, true},
    {"card 2 lopsided pole", Stage1BossAttack10, 0, 240, 0, -1, 3.0f, 10000.0f, true},
    // Card 2's turning spheres: 3, lifetime 150.
    {"card 2 turning", Stage1BossAttack10, 0, 150, 3, 0, 3.0f, 10000.0f, true},
};

TEST_F(Stage1Volleys, OneBulletOfEachVolleyHasItsSpeedAndLifeLimit) {
  for (const SpeedCase& c : kSpeeds) {
    SCOPED_TRACE(c.name);
    ClearBullets();
    state->difficulty = c.d;
    boss().groupType[c.group] = c.radial ? 0 : 2;
    CallAt(c.routine, c.t);
    boss().groupType[c.group] = 0;
    const std::vector<const Bullet*> got = BulletsOf(c.group);
    ASSERT_FALSE(got.empty());
    const std::size_t i = c.index < 0 ? got.size() - 1 : static_cast<std::size_t>(c.index);
    ASSERT_LT(i, got.size());
    const Bullet& b = *got[i];
    EXPECT_EQ(c.lifeLimit, b.lifeLimit);
    if (!c.radial) {
      EXPECT_NEAR(c.speed, b.velocity.x, 1e-7f);
      continue;
    }
    EXPECT_NEAR(c.speed, Length3(b.velocity), 1e-4f);
    ExpectNear3(Of(Normalize3(b.position - boss().position)), Normalize3(b.velocity), 1e-4, "radial");
  }
}

// --- Layouts ---------------------------------------------------------------

// The boss faces +z with up +y, so s = u x f = +x; a bullet of a rotated
// position lies at 10 (or 30) s turned about f, then about s, then about f.
TEST_F(Stage1Volleys, FansAndRingsLieWhereTheirAnglesPutThem) {
  struct Case {
    const char* name;
    StageRoutine routine;
    int d;
    int t;
    int group;
    int index;
    Vec offset;  // from the boss
  };
  const Case cases[] = {
      // Fan 1 (a0 = 3pi/4): j = 0 at pi/2, j = 2 at pi/2 + pi/8;
      // 30 (cos a0, sin a0 cos b, sin a0 sin b).
      {"first fan j = 0", Stage1MidbossAttack2, 0, 0, 10, 2, {-21.213203, 0.0, 21.213203}},
      {"first fan j = 2", Stage1MidbossAttack2, 0, 0, 10, 4, {-21.213203, -8.1179415, 19.598444}},
      {"first fan j = -2", Stage1MidbossAttack2, 0, 0, 10, 0, {-21.213203, 8.1179415, 19.598444}},
      // Fan 2 (a0 = pi/4), j = 0.
      {"second fan j = 0", Stage1MidbossAttack2, 0, 0, 10, 7, {21.213203, 0.0, 21.213203}},
      // Boss 1 on Lunatic at c = 32: one ring i = 25 of a = 52 (odd: turned
      // by pi/8), longitude offset 2 pi/64; 10 (cos L cos p, cos L sin p, sin L).
      {"boss 1 ring", Stage1BossAttack1, 3, 132, 2, 0, {0.53249081, 0.28462227, 9.9817555}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBullets();
    state->difficulty = c.d;
    CallAt(c.routine, c.t);
    const std::vector<const Bullet*> got = BulletsOf(c.group);
    ASSERT_GT(got.size(), static_cast<std::size_t>(c.index));
    ExpectNear3(Of(boss().position) + c.offset, got[static_cast<std::size_t>(c.index)]->position, 1e-3, c.name);
  }
}

}  // namespace
