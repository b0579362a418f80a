/*
 * Drives each stage 3 boss attack routine one frame at a time on Stage3Field and checks four
 * things per frame: the bullets it leaves in the boss's groups, the random draws it makes, the
 * arrival flag in work.records[0].x, and the spell card it declares. Expected counts come from the
 * fixture's RingSphereCount, MeridianSphereCount and SphereDraws, so a change to a sphere's shape
 * or jitter must be matched there. EachFrame clears the field and sets the flag to 1 before every
 * call, so a 0 afterwards means the routine began a boss move in that very frame; such moves also
 * cost 2 draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/bullet_motions.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage3/stage3_fixture.h"
#include "scripts/stage_routines.h"

namespace {

constexpr float kPiF = 3.14159265358979f;

using Stage3Boss = Stage3Field;

// Length of the velocity, taken as the square root of its squared length; the tests use it as the
// bullet's speed.
float Speed(const Bullet& b) { return std::sqrt(LengthSquared3(b.velocity)); }

// Runs t = first .. last with the arrival flag held at 1 (no marks) and the
// field cleared before each call; `check` sees t and the call's draws.
template <typename Check>
void EachFrame(Stage3Field& f, StageRoutine routine, int first, int last, Check check) {
  for (int t = first; t <= last; ++t) {
    f.ClearBullets();
    // Resetting the flag every frame keeps a move started in one frame from showing in the checks
    // of later frames.
    f.work.records[0].x = 1.0f;
    const std::uint64_t draws = f.CallAt(routine, t);
    check(t, draws);
  }
}

// Attack 1 repeats every 100 frames (c = t mod 100). Meridian spheres fire every 5 frames up to c
// = 50, 11 volleys, with one draw per bullet. At c = 55 it fires a ring sphere and the boss moves.
// On Easy the meridian sphere is MeridianSphereCount(6, 12) = 54 and the ring is
// RingSphereCount(16, 8, 3) = 25, so c = 55 costs 2 + 3 * 25 = 77 draws.
TEST_F(Stage3Boss, Attack1SpheresSpeedUpThenTheBossMovesWithARing) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    const int meridian = MeridianSphereCount(2 * d + 6, 2 * d + 12);
    const int ring = RingSphereCount(4 * d + 16, 4 * d + 8, d + 3);
    EachFrame(*this, Stage3BossAttack1, 100, 299, [&](int t, std::uint64_t draws) {
      const int c = t % 100;
      int want = 0, wantDraws = 0;
      if (c <= 50 && c % 5 == 0) {
        want = meridian;
        wantDraws = meridian;
      } else if (c == 55) {
        want = ring;
        wantDraws = 2 + SphereDraws(ring, 4.0f);
      }
      ASSERT_EQ(want, LiveBullets(0)) << "d " << d << " t " << t;
      ASSERT_EQ(want, AllLiveBullets());
      ASSERT_EQ(static_cast<std::uint64_t>(wantDraws), draws) << "d " << d << " t " << t;
      ASSERT_EQ(c == 55 ? 0.0f : 1.0f, work.records[0].x);
      if (c == 0 || c == 50) {
        // The first bullet's speed climbs from d + 3 at c = 0 to d + 8 at c = 50, so the volley
        // speed rises by 0.1 per frame.
        EXPECT_NEAR(static_cast<float>(d) + (c == 0 ? 3.0f : 8.0f), Speed(*BulletsOf(0)[0]), 1e-4f);
      }
    });
  }
}

// The first meridian bullet sits at latitude pi / a + g, longitude g, with g =
// -c pi / 240 while t mod 200 < 100 and +c pi / 240 after.
TEST_F(Stage3Boss, Attack1TurnsOneWayThenTheOther) {
  state->difficulty = 0;
  for (int t : {50, 150}) {
    ClearBullets();
    CallAt(Stage3BossAttack1, t);
    // t = 50 and t = 150 both have c = 50; only the sign of g, which flips every 100 frames, tells
    // them apart. On Easy a = 6, so the latitude is pi / 6 + g on a radius of 10.
    const float g = (t == 50 ? -1.0f : 1.0f) * 50.0f * kPiF / 240.0f;
    const float a0 = kPiF / 6.0f + g;
    const Vector3 want{10 * std::cos(a0), 10 * std::sin(a0) * std::cos(g), 10 * std::sin(a0) * std::sin(g)};
    ExpectNear3(kBossHome + want, BulletsOf(0)[0]->position, 1e-3f);
  }
}

TEST_F(Stage3Boss, Attack2VolleysByDifficulty) {
  const int perVolley[4] = {55, 70, 65, 90};
  for (int d = 0; d <= 3; ++d) {
    // Hard and Lunatic also fire on the odd multiples of 5, which doubles their volley rate. No
    // frame draws at random.
    state->difficulty = d;
    // The timer is zeroed for each difficulty, so reading 40 after the loop shows the routine
    // itself declared card 9.
    state->spellBannerTimer = 0;
    EachFrame(*this, Stage3BossAttack2, 0, 40, [&](int t, std::uint64_t draws) {
      const bool volley = t % 10 == 0 || (d >= 2 && t % 5 == 0);
      ASSERT_EQ(volley ? perVolley[d] : 0, AllLiveBullets()) << "d " << d << " t " << t;
      ASSERT_EQ(0u, draws);
    });
    EXPECT_EQ(9, state->currentSpellCard);
    EXPECT_EQ(40, state->spellBannerTimer);
  }
  // Easy: fan A is h = 0..4 x 3 in groups 0..4, fan B 20 in each of groups 1 and 2.
  state->difficulty = 0;
  ClearBullets();
  CallAt(Stage3BossAttack2, 10);
  // Fan A puts 3 in each of groups 0..4 and fan B adds 20 to groups 1 and 2: 15 + 40 = 55, Easy's
  // volley size.
  const int groups[5] = {3, 23, 23, 3, 3};
  for (int g = 0; g < 5; ++g) EXPECT_EQ(groups[g], LiveBullets(g)) << g;
}

// After 200 frames fan A has turned a full turn and fan B starts again from
// its base longitudes: the volley at t = 200 covers the one at t = 0.
TEST_F(Stage3Boss, Attack2FansComeBackAfter200Frames) {
  state->difficulty = 3;
  // One volley on the full Lunatic fans, collected group by group in spawn order, so positions can
  // be paired index by index with the volley at t = 200.
  CallAt(Stage3BossAttack2, 0);
  std::vector<Vector3> first;
  for (int g = 0; g < 5; ++g) {
    for (const Bullet* b : BulletsOf(g)) first.push_back(b->position);
  }
  ClearBullets();
  CallAt(Stage3BossAttack2, 200);
  std::vector<Vector3> later;
  for (int g = 0; g < 5; ++g) {
    for (const Bullet* b : BulletsOf(g)) later.push_back(b->position);
  }
  ASSERT_EQ(first.size(), later.size());
  for (std::size_t i = 0; i < first.size(); ++i) ExpectNear3(first[i], later[i], 1e-3f);
}

// Attack 3 repeats every 240 frames. It spawns four enemies at c = 0, 14, 28 and 42, 2 draws each.
// Jittered meridian spheres fire at c = 0, 5, 10, 40, 45, 50, 80, 85 and 90. Grids of n x n fire
// at c = 120, 160 and 200, 3 draws per bullet. Moves at c = 90 and 200 add 2 more. On Easy a
// sphere is MeridianSphereCount(6, 6) = 27 and a grid is 36.
TEST_F(Stage3Boss, Attack3EnemiesSpheresGridsAndMoves) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    const int meridian = MeridianSphereCount(2 * d + 6, 2 * d + 6);
    const int n = 2 * d + 6;
    EachFrame(*this, Stage3BossAttack3, 240, 479, [&](int t, std::uint64_t draws) {
      const int c = t % 240;
      int wantEnemies = 0, want = 0, wantDraws = 0;
      if (c == 0 || c == 14 || c == 28 || c == 42) {
        wantEnemies = 4;
        wantDraws += 8;
      }
      if (c < 120 && c % 40 < 15 && c % 5 == 0) {
        want += meridian;
        wantDraws += SphereDraws(meridian, 5.0f);
      }
      if (c == 120 || c == 160 || c == 200) {
        want += n * n;
        wantDraws += 3 * n * n;
      }
      if (c == 90 || c == 200) wantDraws += 2;
      const std::vector<SpawnedEnemy> enemies = TakeEnemies();
      ASSERT_EQ(static_cast<std::size_t>(wantEnemies), enemies.size()) << "d " << d << " c " << c;
      ASSERT_EQ(want, LiveBullets(5)) << "d " << d << " c " << c;
      ASSERT_EQ(want, AllLiveBullets());
      ASSERT_EQ(static_cast<std::uint64_t>(wantDraws), draws) << "d " << d << " c " << c;
      ASSERT_EQ(c == 90 || c == 200 ? 0.0f : 1.0f, work.records[0].x);
      if (wantEnemies > 0) {
        // The corners close in as the waves pass: c / 14 is 0, 1, 2 and 3, giving s = 100, 80, 60
        // and 40.
        const float s = 100.0f - 20.0f * static_cast<float>(c / 14);
        const Vector3 corners[4] = {{s, s, -175}, {s, -s, -175}, {-s, s, -175}, {-s, -s, -175}};
        for (int i = 0; i < 4; ++i) {
          ExpectNear3(corners[i], enemies[i].position);
          EXPECT_EQ(4, enemies[i].kind);
          EXPECT_EQ(16, enemies[i].behaviour);
          EXPECT_EQ(4, enemies[i].variant);
          EXPECT_EQ(0, enemies[i].drop);
        }
      }
      if (c == 120) {
        for (const Bullet* b : BulletsOf(5)) {
          // Grid bullets start between 1 + 0.5d and 3 + 0.5d, accelerate, and carry 1 / (11 - d)
          // in params[2]; on Easy that is 1 / 11.
          EXPECT_GE(Speed(*b), 1.0f + 0.5f * d - 1e-4f);
          EXPECT_LE(Speed(*b), 3.0f + 0.5f * d + 1e-4f);
          EXPECT_EQ(&MotionAccelerate, b->motion);
          EXPECT_NEAR(1.0f / static_cast<float>(11 - d), b->params[2], 1e-6f);
        }
      }
    });
  }
}

// Hard and Lunatic: every 15 frames five ring spheres, speed B for the first
// two volleys of each 60 frames and B - 1 for the other two; Easy and Normal
// fire nothing. Every 200 frames the boss moves.
TEST_F(Stage3Boss, Attack4PentagonOnHardAndLunaticOnly) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    // Lunatic spheres are RingSphereCount(12, 10, 4) = 41; the others are RingSphereCount(10, 8,
    // 3) = 25, so a Hard volley is 125 bullets.
    const int sphere = d == 3 ? RingSphereCount(12, 10, 4) : RingSphereCount(10, 8, 3);
    const float B = d == 3 ? 6.0f : 5.0f;
    EachFrame(*this, Stage3BossAttack4, 0, 210, [&](int t, std::uint64_t draws) {
      const int want = (t % 15 == 0 && d >= 2) ? 5 * sphere : 0;
      ASSERT_EQ(want, LiveBullets(5)) << "d " << d << " t " << t;
      ASSERT_EQ(want, AllLiveBullets());
      const int moves = t % 200 == 0 ? 2 : 0;
      // Easy and Normal spawn nothing, so their only draws are the 2 of the moves at t = 0 and t =
      // 200.
      ASSERT_EQ(static_cast<std::uint64_t>(SphereDraws(want, 5.0f) + moves), draws) << "d " << d << " t " << t;
      if (want > 0) {
        // In each 60-frame block, the volleys at 0 and 15 fly at B and those at 30 and 45 at B -
        // 1.
        const float speed = (t % 60) / 30 == 0 ? B : B - 1.0f;
        for (const Bullet* b : BulletsOf(5)) ASSERT_NEAR(speed, Speed(*b), 1e-4f) << t;
      }
    });
    EXPECT_EQ(10, state->currentSpellCard);
  }
}

// The pentagon's spheres stand 70 units (t mod 30 = 15) or 40 units (t mod
// 30 = 0) from the forward axis.
TEST_F(Stage3Boss, Attack4SpheresAlternateBetweenTwoRadii) {
  state->difficulty = 2;
  for (int t : {15, 30}) {
    ClearBullets();
    CallAt(Stage3BossAttack4, t);
    const std::vector<const Bullet*> bullets = BulletsOf(5);
    ASSERT_EQ(125u, bullets.size());
    for (int s = 0; s < 5; ++s) {
      Vector3 centre{0, 0, 0};
      // Bullets are stored in spawn order, so each run of 25 records is one sphere; their mean
      // less the home point gives that sphere's offset.
      for (int i = 0; i < 25; ++i) centre = centre + bullets[static_cast<std::size_t>(25 * s + i)]->position;
      centre = centre * (1.0f / 25.0f) - kBossHome;
      // Around the forward (z) axis: the distance in x, y is the radius within
      // the sphere's own radius 10.
      EXPECT_NEAR(t == 15 ? 70.0f : 40.0f, std::sqrt(centre.x * centre.x + centre.y * centre.y), 10.0f);
    }
  }
}

// Attack 5 repeats every 150 frames. The far fan fills group 6 at c = 0, the near fan fills group
// 10 at c = 30, a burst fills group 8 at c = 60, and the move comes at c = 90. On Easy n = 10, so
// a fan is 4 * 5 * 7 = 140 and the burst is RingSphereCount(20, 8, 6) = 49.
TEST_F(Stage3Boss, Attack5FansBurstAndMoveWithoutTheFlag) {
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    const int n = 2 * d + 10;
    const int fan = 4 * (n / 2) * (n - 3);
    const int burst = RingSphereCount(4 * d + 20, 2 * d + 8, 2 * d + 6);
    for (int t = 150; t < 300; ++t) {
      ClearBullets();
      // The flag is set to 0.5, a value neither a move nor a mark writes, to show this attack
      // never touches it. Moves are detected instead through a change of moveTarget.
      work.records[0].x = 0.5f;
      const Vector3 target = boss().moveTarget;
      const std::uint64_t draws = CallAt(Stage3BossAttack5, t);
      const int c = t % 150;
      ASSERT_EQ(c == 0 ? fan : 0, LiveBullets(6)) << "d " << d << " c " << c;
      ASSERT_EQ(c == 30 ? fan : 0, LiveBullets(10)) << "d " << d << " c " << c;
      ASSERT_EQ(c == 60 ? burst : 0, LiveBullets(8)) << "d " << d << " c " << c;
      const int wantDraws = c == 60 ? SphereDraws(burst, 10.0f) : c == 90 ? 2 : 0;
      ASSERT_EQ(static_cast<std::uint64_t>(wantDraws), draws) << "d " << d << " c " << c;
      ASSERT_EQ(0.5f, work.records[0].x);
      ASSERT_EQ(c == 90, !(target == boss().moveTarget)) << c;
    }
  }
}

// Easy: four shells of 35 at speeds 2, 3.5, 5, 6.5 turning at ages 35, 33,
// 31, 29; the fan at c = 0 starts at the far pole, the one at c = 30 near.
TEST_F(Stage3Boss, Attack5ShellsOnEasy) {
  state->difficulty = 0;
  CallAt(Stage3BossAttack5, 0);
  std::vector<const Bullet*> far = BulletsOf(6);
  ASSERT_EQ(140u, far.size());
  for (int k = 0; k < 4; ++k) {
    const Bullet& b = *far[static_cast<std::size_t>(35 * k)];
    EXPECT_NEAR(2.0f + 1.5f * k, Speed(b), 1e-4f);
    // params[0] is the age at which a shell turns, two frames earlier for each faster shell: 35,
    // 33, 31, 29.
    EXPECT_EQ(static_cast<float>(35 - 2 * k), b.params[0]);
    EXPECT_EQ(&MotionTurn150AtAge, b.motion);
  }
  // First bullet: latitude pi - pi/10 about the forward axis from the side axis.
  EXPECT_NEAR(20.0f * std::cos(kPiF - kPiF / 10.0f), far[0]->position.x - kBossHome.x, 1e-3f);
  ClearBullets();
  CallAt(Stage3BossAttack5, 30);
  std::vector<const Bullet*> near = BulletsOf(10);
  ASSERT_EQ(140u, near.size());
  EXPECT_NEAR(20.0f * std::cos(kPiF / 10.0f), near[0]->position.x - kBossHome.x, 1e-3f);
}

// One row per difficulty of an attack that mixes straight volleys with swirl volleys, along with
// the card it must declare.
struct SwirlCase {
  StageRoutine routine;
  int card;
  int d;
  int swirl;   // bullets of a swirl volley, 0 none
  int stream;  // bullets of a stream or ray volley, 0 none
};

TEST_F(Stage3Boss, Attack6StreamsAndSwirlsOnHardAndLunatic) {
  const SwirlCase cases[] = {{Stage3BossAttack6, 12, 0, 0, 0},
                             {Stage3BossAttack6, 12, 1, 0, 0},
                             {Stage3BossAttack6, 12, 2, 96, 72},
                             {Stage3BossAttack6, 12, 3, 192, 128}};
  for (const SwirlCase& s : cases) {
    state->difficulty = s.d;
    // Streams fire at c = 5, 10, ..., 45, nine volleys per 100 frames. A swirl fires at c = 0 only
    // from t = 100 on, so the first cycle has none. Each swirl bullet costs 5 draws; streams cost
    // none.
    EachFrame(*this, s.routine, 0, 199, [&](int t, std::uint64_t draws) {
      const int c = t % 100;
      const int stream = (t % 5 == 0 && c >= 1 && c <= 45) ? s.stream : 0;
      const int swirl = (c == 0 && t >= 100) ? s.swirl : 0;
      ASSERT_EQ(stream + swirl, AllLiveBullets()) << "d " << s.d << " t " << t;
      const int wantDraws = 5 * swirl + (c == 90 ? 2 : 0);
      ASSERT_EQ(static_cast<std::uint64_t>(wantDraws), draws) << "d " << s.d << " t " << t;
      if (stream > 0) {
        const int n = s.d == 3 ? 8 : 6;
        // The stream is split evenly over groups 9, 1, 2 and 4. On Hard n = 6, giving 18 each and
        // 72 in all; on Lunatic n = 8, giving 32 each and 128.
        const int quarter = 2 * n * n / 4;
        EXPECT_EQ(quarter, LiveBullets(9));
        EXPECT_EQ(quarter, LiveBullets(1));
        EXPECT_EQ(quarter, LiveBullets(2));
        EXPECT_EQ(quarter, LiveBullets(4));
      }
      if (swirl > 0) {
        EXPECT_EQ(swirl, LiveBullets(0) + LiveBullets(1));
      }
    });
    EXPECT_EQ(s.card, state->currentSpellCard);
  }
}

TEST_F(Stage3Boss, Attack7SwirlsEvery15FramesAndMovesBetween) {
  const int swirl[4] = {0, 72, 112, 160};
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    EachFrame(*this, Stage3BossAttack7, 0, 600, [&](int t, std::uint64_t draws) {
      const bool volley = t % 15 == 0;
      // A move needs t mod 100 = 90, but it is skipped when that frame is also a volley frame. 90
      // and 390 are multiples of 15, so they have no move.
      const bool move = !volley && t % 100 == 90;
      ASSERT_EQ(volley ? swirl[d] : 0, AllLiveBullets()) << "d " << d << " t " << t;
      ASSERT_EQ(static_cast<std::uint64_t>((volley ? 5 * swirl[d] : 0) + (move ? 2 : 0)), draws) << t;
      ASSERT_EQ(move ? 0.0f : 1.0f, work.records[0].x) << t;
    });
    EXPECT_EQ(13, state->currentSpellCard);
  }
  // The moves fall at 190, 290, 490, 590 and not at 90 or 390.
  state->difficulty = 1;
  for (int t : {90, 190, 290, 390, 490, 590}) {
    work.records[0].x = 1.0f;
    CallAt(Stage3BossAttack7, t);
    EXPECT_EQ(t == 90 || t == 390 ? 1.0f : 0.0f, work.records[0].x) << t;
  }
}

TEST_F(Stage3Boss, Attack8RaysAndSwirlsOnEasyAndNormal) {
  const SwirlCase cases[] = {{Stage3BossAttack8, 11, 0, 96, 27},
                             {Stage3BossAttack8, 11, 1, 192, 52},
                             {Stage3BossAttack8, 11, 2, 0, 0},
                             {Stage3BossAttack8, 11, 3, 0, 0}};
  for (const SwirlCase& s : cases) {
    state->difficulty = s.d;
    EachFrame(*this, s.routine, 0, 199, [&](int t, std::uint64_t draws) {
      const int c = t % 100;
      const int rays = (t % 5 == 0 && c >= 1 && c <= 45) ? s.stream : 0;
      const int swirl = (c == 0 && t >= 100) ? s.swirl : 0;
      ASSERT_EQ(rays + swirl, AllLiveBullets()) << "d " << s.d << " t " << t;
      // Each ray bullet costs 3 draws, against 5 for each swirl bullet.
      ASSERT_EQ(static_cast<std::uint64_t>(3 * rays + 5 * swirl + (c == 90 ? 2 : 0)), draws)
          << "d " << s.d << " t " << t;
    });
    EXPECT_EQ(s.card, state->currentSpellCard);
  }
}

// A swirl bullet carries its ages a in 10..30 and a + b in a + 10 .. a + 50,
// the turn pi/60 and a unit swirl axis; it sits 20 units out and flies at V.
TEST_F(Stage3Boss, SwirlBulletsCarryTheirTurn) {
  state->difficulty = 1;
  // At t = 100, c = 0 and t >= 100, so on Normal this one call fires a full swirl of 192 and no
  // rays.
  CallAt(Stage3BossAttack8, 100);
  int seen = 0;
  for (int g = 0; g < kGroupCount; ++g) {
    for (const Bullet* b : BulletsOf(g)) {
      ++seen;
      EXPECT_TRUE(g == 0 || g == 3 || g == 4) << g;
      EXPECT_GE(b->params[0], 10.0f);
      EXPECT_LE(b->params[0], 30.0f);
      EXPECT_GE(b->params[1] - b->params[0], 10.0f);
      EXPECT_LE(b->params[1] - b->params[0], 50.0f);
      EXPECT_NEAR(kPiF / 60.0f, b->params[2], 1e-6f);
      EXPECT_NEAR(1.0f,
                  std::sqrt(b->params[3] * b->params[3] + b->params[4] * b->params[4] + b->params[5] * b->params[5]),
                  1e-4f);
      EXPECT_NEAR(20.0f, std::sqrt(LengthSquared3(b->position - kBossHome)), 1e-3f);
      EXPECT_NEAR(5.0f, Speed(*b), 1e-4f);
      EXPECT_EQ(&MotionSwirlEase, b->motion);
    }
  }
  EXPECT_EQ(192, seen);
}

// The arrival mark runs in every card's lead-in; attack 5 has none.
TEST_F(Stage3Boss, ArrivalMarkRunsInTheLeadInOfEveryAttackButTheFifth) {
  const StageRoutine marked[] = {Stage3BossAttack1, Stage3BossAttack2, Stage3BossAttack3, Stage3BossAttack4,
                                 Stage3BossAttack6, Stage3BossAttack7, Stage3BossAttack8};
  for (StageRoutine r : marked) {
    ClearBullets();
    // A flag of 0 with moveTarget equal to the position is the arrived state. At t = -10 the
    // routine then spends 2 draws and lights one spark in the player's group 10, and by t = -9 the
    // flag reads 1.
    work.records[0].x = 0.0f;
    boss().moveTarget = boss().position;
    EXPECT_EQ(2u, CallAt(r, -10));
    EXPECT_EQ(1, LiveSparks());
    EXPECT_EQ(0u, CallAt(r, -9));
    EXPECT_EQ(1.0f, work.records[0].x);
  }
  ClearBullets();
  work.records[0].x = 0.0f;
  EXPECT_EQ(0u, CallAt(Stage3BossAttack5, -10));
  EXPECT_EQ(0, LiveSparks());
  EXPECT_EQ(0.0f, work.records[0].x);
}

}  // namespace

// The grid's drift is the boss's forward axis divided by 11 - d, component
// by component, on an axis where every component counts.
TEST_F(Stage3Boss, DriftingGridDividesAnObliqueAxis) {
  FaceBossObliquely();
  const Vector3 f = boss().forward;
  for (int d = 0; d <= 3; ++d) {
    state->difficulty = d;
    ClearBullets();
    // t = 360 is c = 120 of the second cycle, a grid frame. Exact equality demands that each
    // component be divided by 11 - d.
    CallAt(Stage3BossAttack3, 240 + 120);
    const std::vector<const Bullet*> grid = BulletsOf(5);
    ASSERT_FALSE(grid.empty()) << d;
    const float divisor = static_cast<float>(11 - d);
    for (const Bullet* b : grid) {
      EXPECT_EQ(f.x / divisor, b->params[0]) << d;
      EXPECT_EQ(f.y / divisor, b->params[1]) << d;
      EXPECT_EQ(f.z / divisor, b->params[2]) << d;
    }
  }
}
