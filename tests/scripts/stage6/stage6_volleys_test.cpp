// The speed and life limit of one bullet of every volley kind of the stage 6
// routines, per difficulty where they differ: the first bullet of its kind
// in its group (or the one named), on empty groups. A volley with a spread
// draws each bullet's speed as base + R(100) x spread / 100; the table names
// which draw of the frame that is. A jittered volley then draws the two
// angles of its jitter, which turn the bullet's direction.
#include <gtest/gtest.h>

#include <string>

#include "platform/kit_random.h"
#include "scripts/stage6/stage6_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using Stage6Volleys = Stage6Field;

constexpr float kNoLimit = 10000.0f;  // positive lifetimes

struct Volley {
  const char* what;
  StageRoutine routine;
  int d;
  int before;  // a frame played first (the figure laid out, carriers fired), or -1
  int t;
  int group;
  int index;  // the bullet's place in its group
  float base;
  float spread;
  int draw;  // which draw of frame t is its speed, when spread > 0
  float life;
  float jitter = 0.0f;  // radial volleys: the two draws after the speed turn its direction
};

const Volley kVolleys[] = {
    // Midboss: the ring fans out at d + 7 and back at d + 6; the card's spheres
    // at 5 + 0.6 d with a spread of 9, lifetime 9.
    {"midboss sweep out", Stage6MidbossAttack1, 0, -1, 0, 8, 0, 7.0f, 0.0f, 0, kNoLimit},
    {"midboss sweep out", Stage6MidbossAttack1, 3, -1, 18, 8, 0, 10.0f, 0.0f, 0, kNoLimit},
    {"midboss sweep back", Stage6MidbossAttack1, 1, -1, 30, 8, 0, 7.0f, 0.0f, 0, kNoLimit},
    {"midboss sweep back", Stage6MidbossAttack1, 2, -1, 48, 8, 0, 8.0f, 0.0f, 0, kNoLimit},
    {"midboss card", Stage6MidbossAttack2, 0, -1, 0, 0, 0, 5.0f, 9.0f, 0, kNoLimit, 5.0f},
    {"midboss card", Stage6MidbossAttack2, 3, -1, 2, 0, 0, 6.8f, 9.0f, 0, kNoLimit, 5.0f},
    // Attack 1: fan d + 7, meridians d + 8.5 (group 5) and d + 7 (group 3).
    {"attack 1 fan", Stage6BossAttack1, 0, -1, 0, 0, 0, 7.0f, 0.0f, 0, kNoLimit},
    {"attack 1 fan", Stage6BossAttack1, 3, -1, 0, 0, 0, 10.0f, 0.0f, 0, kNoLimit},
    {"attack 1 meridian 5", Stage6BossAttack1, 0, -1, 0, 5, 0, 8.5f, 0.0f, 0, kNoLimit},
    {"attack 1 meridian 5", Stage6BossAttack1, 3, -1, 6, 5, 0, 11.5f, 0.0f, 0, kNoLimit},
    {"attack 1 meridian 3", Stage6BossAttack1, 1, -1, 0, 3, 0, 8.0f, 0.0f, 0, kNoLimit},
    {"attack 1 meridian 3", Stage6BossAttack1, 2, -1, 6, 3, 0, 9.0f, 0.0f, 0, kNoLimit},
    // Attack 2, outer quarter (t = 50): straight 0.4 d + 9, ring 0.4 d + 4
    // spread 5, ring 0.4 d + 2.5 spread 6 after the first ring's 3 x (8 (d + 2) + 1) draws.
    {"attack 2 straight", Stage6BossAttack2, 1, -1, 50, 5, 0, 9.4f, 0.0f, 0, kNoLimit},
    {"attack 2 outer large", Stage6BossAttack2, 1, -1, 50, 4, 0, 4.4f, 5.0f, 0, kNoLimit, 2.0f},
    {"attack 2 outer small", Stage6BossAttack2, 1, -1, 50, 1, 0, 2.9f, 6.0f, 75, kNoLimit, 3.0f},
    {"attack 2 straight", Stage6BossAttack2, 3, -1, 50, 5, 0, 10.2f, 0.0f, 0, kNoLimit},
    {"attack 2 outer large", Stage6BossAttack2, 3, -1, 50, 4, 0, 5.2f, 5.0f, 0, kNoLimit, 2.0f},
    {"attack 2 outer small", Stage6BossAttack2, 3, -1, 50, 1, 0, 3.7f, 6.0f, 123, kNoLimit, 3.0f},
    // Attack 2, middle half (t = 152, d = 2): the first ring (24, 4, 3) has
    // 13 bullets of three draws before the second.
    {"attack 2 burst straight", Stage6BossAttack2, 2, -1, 152, 5, 0, 9.8f, 0.0f, 0, kNoLimit},
    {"attack 2 burst large", Stage6BossAttack2, 2, -1, 152, 4, 0, 4.8f, 5.0f, 0, kNoLimit, 1.0f},
    {"attack 2 burst small", Stage6BossAttack2, 2, -1, 152, 1, 0, 3.3f, 6.0f, 39, kNoLimit, 3.0f},
    // Attack 3: d + 10 in both series.
    {"attack 3 rising", Stage6BossAttack3, 0, -1, 0, 9, 0, 10.0f, 0.0f, 0, kNoLimit},
    {"attack 3 rising", Stage6BossAttack3, 3, -1, 125, 9, 0, 13.0f, 0.0f, 0, kNoLimit},
    {"attack 3 falling", Stage6BossAttack3, 1, -1, 60, 8, 0, 11.0f, 0.0f, 0, kNoLimit},
    // Attack 4: bats 5 spread 10; drifting meridians d + 3 spread 4; rings
    // 3 d + 10; fire 2 d + 8.
    {"attack 4 bats", Stage6BossAttack4, 2, -1, 30, 11, 0, 5.0f, 10.0f, 0, kNoLimit, 4.0f},
    {"attack 4 drift", Stage6BossAttack4, 2, -1, 45, 2, 0, 5.0f, 4.0f, 0, kNoLimit, 4.0f},
    {"attack 4 drift", Stage6BossAttack4, 0, -1, 50, 2, 0, 3.0f, 4.0f, 0, kNoLimit, 4.0f},
    {"attack 4 ring", Stage6BossAttack4, 1, -1, 150, 5, 0, 13.0f, 0.0f, 0, kNoLimit},
    {"attack 4 ring", Stage6BossAttack4, 2, -1, 150, 5, 0, 16.0f, 0.0f, 0, kNoLimit},
    {"attack 4 fire", Stage6BossAttack4, 0, -1, 245, 12, 0, 8.0f, 0.0f, 0, kNoLimit},
    {"attack 4 fire", Stage6BossAttack4, 3, -1, 250, 12, 0, 14.0f, 0.0f, 0, kNoLimit},
    // Figure cards: rays stand (speed 0, the six inner points 0.0001) for 85
    // ticks, chords 70, star lines 55; the bursts 2.5 without a limit.
    {"figure ray", Stage6BossAttack5, 1, 30, 45, 10, 0, 0.0f, 0.0f, 0, 85.0f},
    {"figure inner ray", Stage6BossAttack5, 1, 30, 45, 10, 60, 0.0001f, 0.0f, 0, 85.0f},
    {"figure chord", Stage6BossAttack5, 1, 30, 60, 10, 0, 0.0001f, 0.0f, 0, 70.0f},
    {"figure star line", Stage6BossAttack5, 1, 30, 75, 6, 0, 0.0001f, 0.0f, 0, 55.0f},
    {"figure burst", Stage6BossAttack5, 1, 30, 75, 3, 0, 2.5f, 0.0f, 0, kNoLimit},
    {"figure star line", Stage6BossAttack6, 2, 30, 75, 10, 0, 0.0001f, 0.0f, 0, 55.0f},
    {"figure meridian 6", Stage6BossAttack6, 0, -1, 30, 6, 0, 5.0f, 0.0f, 0, kNoLimit},
    {"figure meridian 3", Stage6BossAttack6, 3, -1, 50, 3, 0, 8.0f, 0.0f, 0, kNoLimit},
    // Pull cards: layers 2 (lifetime 120: no limit), pulled spheres 5 from
    // group 2's 73rd bullet on; card 8's pair 0.4 d + 4 and 0.4 d + 5.
    {"pull layers", Stage6BossAttack7, 1, -1, 15, 2, 0, 2.0f, 0.0f, 0, kNoLimit},
    {"pull sphere", Stage6BossAttack7, 1, -1, 15, 2, 72, 5.0f, 0.0f, 0, kNoLimit},
    {"pull pair first", Stage6BossAttack8, 0, -1, 0, 2, 0, 4.0f, 0.0f, 0, kNoLimit},
    {"pull pair second", Stage6BossAttack8, 0, -1, 0, 2, 104, 5.0f, 0.0f, 0, kNoLimit},
    {"pull pair first", Stage6BossAttack8, 3, -1, 15, 2, 0, 5.2f, 0.0f, 0, kNoLimit},
    {"pull pair second", Stage6BossAttack8, 3, -1, 15, 2, 209, 6.2f, 0.0f, 0, kNoLimit},
    {"pull sphere", Stage6BossAttack8, 2, -1, 120, 9, 0, 5.0f, 0.0f, 0, kNoLimit},
    // Trail cards: carriers 8, 2 d + 10, 4 and 6, 10; trails 0.1.
    {"card 9 carriers", Stage6BossAttack9, 1, -1, 0, 8, 0, 8.0f, 0.0f, 0, kNoLimit},
    {"card 9 trail", Stage6BossAttack9, 1, 0, 19, 1, 0, 0.1f, 0.0f, 0, kNoLimit},
    {"card 10 carriers", Stage6BossAttack10, 0, -1, 0, 7, 0, 10.0f, 0.0f, 0, kNoLimit},
    {"card 10 carriers", Stage6BossAttack10, 3, -1, 60, 7, 0, 16.0f, 0.0f, 0, kNoLimit},
    {"card 10 trail", Stage6BossAttack10, 2, -1, 0, 1, 0, 0.1f, 0.0f, 0, kNoLimit},
    {"card 13 carriers", Stage6BossAttack13, 1, -1, 120, 7, 0, 4.0f, 0.0f, 0, kNoLimit},
    {"card 13 outer carriers", Stage6BossAttack13, 1, -1, 540, 7, 54, 6.0f, 0.0f, 0, kNoLimit},
    {"card 13 trail", Stage6BossAttack13, 1, 0, 19, 1, 0, 0.1f, 0.0f, 0, kNoLimit},
    {"card 14 carriers", Stage6BossAttack14, 2, -1, 100, 7, 0, 10.0f, 0.0f, 0, kNoLimit},
    {"card 14 trail", Stage6BossAttack14, 2, 0, 9, 1, 0, 0.1f, 0.0f, 0, kNoLimit},
    // Scatter card 11 at c = 60: group 5's 11 plain draws, then four rings of
    // 11 bullets with three draws each before group 1. At c = 150: 5, then
    // three rings of 5; group 1's sixth ring (2.5 + 0.5 x 5) starts at its
    // 26th bullet.
    {"card 11 large", Stage6BossAttack11, 1, -1, 60, 5, 0, 10.0f, 0.0f, 0, kNoLimit},
    {"card 11 middle", Stage6BossAttack11, 1, -1, 60, 4, 0, 5.0f, 2.0f, 11, kNoLimit, 2.5f},
    {"card 11 small", Stage6BossAttack11, 1, -1, 60, 1, 0, 2.5f, 4.0f, 143, kNoLimit, 5.0f},
    {"card 11 wide large", Stage6BossAttack11, 1, -1, 150, 5, 0, 10.0f, 0.0f, 0, kNoLimit},
    {"card 11 wide middle", Stage6BossAttack11, 1, -1, 150, 4, 0, 4.0f, 6.0f, 5, kNoLimit, 3.0f},
    {"card 11 wide small", Stage6BossAttack11, 1, -1, 150, 1, 0, 2.5f, 5.0f, 50, kNoLimit, 5.0f},
    {"card 11 wide small", Stage6BossAttack11, 1, -1, 150, 1, 25, 5.0f, 5.0f, 125, kNoLimit, 5.0f},
    // Scatter card 12 on difficulty 2: the volley (t = 35) and the burst
    // (t = 64); the burst's ring (16, 4, 2) has 9 bullets before group 1's.
    {"card 12 straight", Stage6BossAttack12, 2, -1, 35, 5, 0, 9.8f, 0.0f, 0, kNoLimit},
    {"card 12 volley large", Stage6BossAttack12, 2, -1, 35, 4, 0, 4.8f, 6.0f, 0, kNoLimit, 2.0f},
    {"card 12 volley small", Stage6BossAttack12, 2, -1, 35, 1, 0, 3.3f, 5.0f, 51, kNoLimit, 3.0f},
    {"card 12 burst straight", Stage6BossAttack12, 2, -1, 64, 5, 7, 9.8f, 0.0f, 0, kNoLimit},
    {"card 12 burst large", Stage6BossAttack12, 2, -1, 64, 4, 0, 4.8f, 6.0f, 0, kNoLimit, 1.0f},
    {"card 12 burst small", Stage6BossAttack12, 2, -1, 64, 1, 0, 3.3f, 5.0f, 27, kNoLimit, 3.0f},
};

TEST_F(Stage6Volleys, SpeedAndLifeLimitOfEachVolleyKind) {
  for (const Volley& v : kVolleys) {
    const std::string what = std::string(v.what) + " d " + std::to_string(v.d) + " t " + std::to_string(v.t);
    state->difficulty = v.d;
    ClearBullets();
    if (v.before >= 0) CallAt(v.routine, v.before);
    SeedRandom(s6::kSeed);
    for (int i = 0; i < v.draw; ++i) RandomUpTo(0);
    const int r = RandomUpTo(100);
    const int ji = RandomUpTo(1000);
    const int jj = RandomUpTo(1000);
    SeedRandom(s6::kSeed);
    CallAt(v.routine, v.t);
    const auto bullets = BulletsOf(v.group);
    ASSERT_LT(static_cast<std::size_t>(v.index), bullets.size()) << what;
    const Bullet& b = *bullets[static_cast<std::size_t>(v.index)];
    const float want = v.spread > 0.0f ? v.base + static_cast<float>(r) * v.spread / 100.0f : v.base;
    EXPECT_NEAR(want, s6::Length(b.velocity), want * 1e-4 + 1e-7) << what;
    EXPECT_EQ(v.life, b.lifeLimit) << what;
    if (v.jitter > 0.0f) {
      // Velocity mode 2 with the jitter: outward from the boss's position
      // plus RandomDirection(jitter), drawn just after the speed.
      const Vector3 j = s6::Direction(ji, jj, v.jitter);
      s6::ExpectNear(s6::Unit(b.position - boss().position - j), s6::Unit(b.velocity), 1e-4, what + " jitter");
    }
  }
}

}  // namespace
