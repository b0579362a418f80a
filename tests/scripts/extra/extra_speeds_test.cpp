// Speed and life limit of one bullet of each volley kind of the Extra
// midboss's and boss's cards (the Extra stage has one level), with the
// motion parameters where a card sets them. A bullet with lifetime 1 has no
// limit (10000); lifetime -n lives n ticks. Beams (groups 8 and 9) keep
// their speed, in radians per tick, in velocity.x.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/kit_math.h"
#include "scripts/extra/extra_fixture.h"
#include "scripts/stage_routines.h"

namespace {

class ExtraSpeeds : public ExtraField {};

// What a row needs before its call.
enum class Prep {
  None,
  Copies,    // card 56's copies appear (t = 30) and stand apart
  WeakBoss,  // card 63 with r below 20: the sphere at t = 60
  Aim,       // card 58's aim and turning axes as its clock 0 leaves them
};

struct Row {
  const char* what;
  StageRoutine routine;
  int t;
  Prep prep;
  int group;
  int index;  // record index (spawn order) in the group
  float low;  // the speed, or its range when drawn
  float high;
  float lifeLimit;
  std::vector<float> params;  // leading motion parameters, when set
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      // Midboss card 51: rings, the straight-ahead bullet, the rain 1 to 5.
      {"51 rings", ExtraMidbossAttack1, 15, Prep::None, 5, 0, 6.5f, 6.5f, 10000, {}},
      {"51 straight ahead", ExtraMidbossAttack1, 120, Prep::None, 5, 100, 6.5f, 6.5f, 10000, {}},
      {"51 rain", ExtraMidbossAttack1, 15, Prep::None, 11, 0, 1.0f, 5.0f, 10000, {}},
      // Card 54: every curtain bullet at 1.8, to the origin and at the player.
      {"54 volley 1", ExtraBossAttack9, 0, Prep::None, 4, 0, 1.8f, 1.8f, 10000, {}},
      {"54 volley 3", ExtraBossAttack9, 48, Prep::None, 1, 0, 1.8f, 1.8f, 10000, {}},
      {"54 volley 4", ExtraBossAttack9, 72, Prep::None, 1, 23, 1.8f, 1.8f, 10000, {}},
      // Card 55: the laser turns pi/27 a tick for 40 ticks; spheres at 4.
      {"55 laser", ExtraBossAttack10, 60, Prep::None, 9, 0, kPi / 27.0f, kPi / 27.0f, 40, {}},
      {"55 spheres", ExtraBossAttack10, 60, Prep::None, 10, 16, 4.0f, 4.0f, 10000, {}},
      // Card 56: the copies' spheres at 3.5; the heavy volleys 2.5 + 0.3 i,
      // 2.6 + 0.7 i and 2.5 + 1.7 i (first and last sphere).
      {"56 copy sphere", ExtraBossAttack11, 60, Prep::Copies, 10, 0, 3.5f, 3.5f, 10000, {}},
      {"56 heavy 2 first", ExtraBossAttack11, 270, Prep::Copies, 12, 0, 2.5f, 2.5f, 10000, {}},
      {"56 heavy 2 second", ExtraBossAttack11, 270, Prep::Copies, 12, 19, 2.8f, 2.8f, 10000, {}},
      {"56 heavy 2 last", ExtraBossAttack11, 270, Prep::Copies, 12, 9 * 19, 5.2f, 5.2f, 10000, {}},
      {"56 heavy 3 first", ExtraBossAttack11, 300, Prep::Copies, 13, 0, 2.6f, 2.6f, 10000, {}},
      {"56 heavy 3 last", ExtraBossAttack11, 300, Prep::Copies, 13, 4 * 33, 5.4f, 5.4f, 10000, {}},
      {"56 heavy 4 last", ExtraBossAttack11, 330, Prep::Copies, 14, 2 * 33, 5.9f, 5.9f, 10000, {}},
      {"56 boss triple second", ExtraBossAttack11, 390, Prep::Copies, 14, 33, 4.2f, 4.2f, 10000, {}},
      // Card 57: waiting bullets (speed 4, waiting, factor 0.0001), the
      // boss's shot and six-by-two sphere at 8.
      {"57 waiting", ExtraBossAttack12, 90, Prep::None, 2, 0, 4.0f, 4.0f, 10000, {-1.0f, 0.0001f}},
      {"57 shot", ExtraBossAttack12, 150, Prep::None, 7, 0, 8.0f, 8.0f, 10000, {}},
      {"57 sphere", ExtraBossAttack12, 270, Prep::None, 7, 13, 8.0f, 8.0f, 10000, {}},
      // Card 58: burst I and II, the ring, the three small spheres 3.6,
      // 5.1, 6.6.
      {"58 big I", ExtraBossAttack13, 81, Prep::Aim, 5, 0, 3.0f, 3.0f, 10000, {}},
      {"58 ring I", ExtraBossAttack13, 81, Prep::Aim, 18, 0, 3.0f, 3.0f, 10000, {}},
      {"58 small I first", ExtraBossAttack13, 81, Prep::Aim, 1, 0, 3.6f, 3.6f, 10000, {}},
      {"58 small I second", ExtraBossAttack13, 81, Prep::Aim, 1, 97, 5.1f, 5.1f, 10000, {}},
      {"58 small I third", ExtraBossAttack13, 81, Prep::Aim, 1, 194, 6.6f, 6.6f, 10000, {}},
      {"58 big II", ExtraBossAttack13, 405, Prep::Aim, 18, 0, 3.0f, 3.0f, 10000, {}},
      {"58 small II third", ExtraBossAttack13, 405, Prep::Aim, 0, 194, 6.6f, 6.6f, 10000, {}},
      // Card 59: speeds R(8) + 2, ramping from -1.
      {"59 rings", ExtraBossAttack14, 90, Prep::None, 4, 0, 2.0f, 10.0f, 10000, {0.0f, -1.0f}},
      {"59 wall", ExtraBossAttack14, 150, Prep::None, 4, 0, 2.0f, 10.0f, 10000, {0.0f, -1.0f}},
      {"59 large ring", ExtraBossAttack14, 330, Prep::None, 4, 0, 2.0f, 10.0f, 10000, {0.0f, -1.0f}},
      // Card 60: 6; 4.5 and 2 with a spread of 3.
      {"60 big 1", ExtraBossAttack15, 60, Prep::None, 6, 0, 6.0f, 6.0f, 10000, {}},
      {"60 big 2", ExtraBossAttack15, 60, Prep::None, 14, 0, 4.5f, 7.5f, 10000, {}},
      {"60 big 3", ExtraBossAttack15, 60, Prep::None, 1, 0, 2.0f, 5.0f, 10000, {}},
      {"60 cross 1", ExtraBossAttack15, 120, Prep::None, 6, 0, 6.0f, 6.0f, 10000, {}},
      {"60 small 1", ExtraBossAttack15, 200, Prep::None, 6, 0, 6.0f, 6.0f, 10000, {}},
      {"60 small 3", ExtraBossAttack15, 200, Prep::None, 1, 0, 2.0f, 5.0f, 10000, {}},
      // Card 61: markers stand still and live one tick; spheres at 4 and 8.
      {"61 marker", ExtraBossAttack16, 60, Prep::None, 8, 0, 0.0f, 0.0f, 1, {}},
      {"61 slow sphere", ExtraBossAttack16, 90, Prep::None, 0, 0, 4.0f, 4.0f, 10000, {}},
      {"61 fast sphere", ExtraBossAttack16, 290, Prep::None, 0, 0, 8.0f, 8.0f, 10000, {}},
      // Card 62: small spheres at 1; curtain A 4 - 2 sqrt(u^2 + v^2) / 61250
      // ((-150, -150): 3.993073; the first side point (-150, -175):
      // 3.992474); B at 2 then 3.5; C at 3; D at 4 orbiting for 40 ticks.
      {"62 boss sphere", ExtraBossAttack17, 60, Prep::None, 1, 0, 1.0f, 1.0f, 10000, {}},
      {"62 emitter sphere", ExtraBossAttack17, 400, Prep::None, 1, 9, 1.0f, 1.0f, 10000, {}},
      {"62 curtain A corner", ExtraBossAttack17, 960, Prep::None, 0, 0, 3.9930732f, 3.9930732f, 10000, {}},
      {"62 curtain A side", ExtraBossAttack17, 960, Prep::None, 0, 16, 3.9924738f, 3.9924738f, 10000, {}},
      {"62 curtain A next a", ExtraBossAttack17, 960, Prep::None, 0, 52, 3.9939262f, 3.9939262f, 10000, {}},
      {"62 curtain B slow", ExtraBossAttack17, 1110, Prep::None, 1, 0, 2.0f, 2.0f, 10000, {}},
      {"62 curtain B fast", ExtraBossAttack17, 1110, Prep::None, 1, 2, 3.5f, 3.5f, 10000, {}},
      {"62 curtain C", ExtraBossAttack17, 1260, Prep::None, 2, 0, 3.0f, 3.0f, 10000, {}},
      {"62 curtain D left", ExtraBossAttack17, 1410, Prep::None, 3, 0, 4.0f, 4.0f, 10000, {kPi / 4.0f, 40.0f, 5.0f}},
      {"62 curtain D right",
       ExtraBossAttack17,
       1560,
       Prep::None,
       3,
       415,
       4.0f,
       4.0f,
       10000,
       {-kPi / 4.0f, 40.0f, 5.0f}},
      // Card 63: the great sphere at 4.
      {"63 great sphere", ExtraBossAttack18, 60, Prep::WeakBoss, 11, 0, 4.0f, 4.0f, 10000, {}},
  };
  return rows;
}

TEST_F(ExtraSpeeds, OneBulletOfEachVolleyKind) {
  for (const Row& row : Rows()) {
    ClearBullets();
    work.records.assign(250, Vector3{0.0f, 0.0f, 0.0f});
    boss().life = 100.0f;
    if (row.prep == Prep::Copies) {
      CallAt(row.routine, 30);
      actors[2].position = Vector3{60.0f, 0.0f, -100.0f};
      actors[3].position = Vector3{-60.0f, 0.0f, -100.0f};
      actors[4].position = Vector3{0.0f, 60.0f, -100.0f};
      ClearBullets();
    }
    if (row.prep == Prep::WeakBoss) {
      state->bossAttackLife[17] = 700;
      state->attackTimeLeft = 100;
      CallAt(row.routine, 0);
    }
    if (row.prep == Prep::Aim) {
      work.records[0] = Vector3{0.0f, 0.0f, -1.0f};
      work.records[1] = Vector3{1.0f, 0.0f, 0.0f};
    }
    CallAt(row.routine, row.t);
    const std::vector<const Bullet*> got = BulletsOf(row.group);
    ASSERT_LT(static_cast<std::size_t>(row.index), got.size()) << row.what;
    const Bullet& b = *got[static_cast<std::size_t>(row.index)];
    const float speed = row.group == 8 || row.group == 9 ? b.velocity.x : Length3(b.velocity);
    EXPECT_GE(speed, row.low - 1e-5f) << row.what;
    EXPECT_LE(speed, row.high + 1e-5f) << row.what;
    EXPECT_EQ(row.lifeLimit, b.lifeLimit) << row.what;
    for (std::size_t i = 0; i < row.params.size(); ++i) {
      EXPECT_NEAR(row.params[i], b.params[i], 1e-6f) << row.what << " p" << i;
    }
  }
}

}  // namespace
