// The Phantasm stage's two roads frame by frame: the first frames and counts
// of each wave, the draws of the rising familiars and fairy lines, the dusk's
// colours and dome fade, and the switches into both fights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/direction_helpers.h"
#include "objects/bullet_motions.h"
#include "objects/model_visibility.h"
#include "platform/kit_3d.h"
#include "platform/kit_call_log.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/phantasm/phantasm_fixture.h"
#include "scripts/stage_routines.h"

namespace {

class PhantasmRoads : public PhantasmField {
 public:
  void SetUp() override {
    PhantasmField::SetUp();
    for (int i = 0; i < kSoundSetSize; ++i) sounds.entries[i] = 100 + i;  // named in the call log
    const std::int16_t sky[3] = {254, 182, 123};
    for (int i = 0; i < 3; ++i) state->normalBackground[i] = sky[i];
  }
  // The sounds started by the calls since the log was cleared, by entry.
  static std::vector<int> SoundsPlayed() {
    std::vector<int> out;
    for (const std::string& line : KitCallLog()) {
      int handle = 0;
      if (std::sscanf(line.c_str(), "StartSound %d", &handle) == 1) out.push_back(handle - 100);
    }
    return out;
  }
};

struct Want {
  int kind;
  Vector3 position;
  std::array<float, 6> params;
  float life;
  int behaviour;
  int role;
  int variant;
  int drop;
};

void ExpectEnemy(const Want& w, const SpawnedEnemy& e, int t, std::size_t i) {
  EXPECT_EQ(w.kind, e.kind) << "t " << t << " #" << i;
  EXPECT_EQ(w.position, e.position) << "t " << t << " #" << i;
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(w.params[k], e.params[k]) << "t " << t << " #" << i << " p" << k;
  EXPECT_FLOAT_EQ(w.life, e.life) << "t " << t << " #" << i;
  EXPECT_EQ(w.behaviour, e.behaviour) << "t " << t << " #" << i;
  EXPECT_EQ(w.role, e.role) << "t " << t << " #" << i;
  EXPECT_EQ(w.variant, e.variant) << "t " << t << " #" << i;
  EXPECT_EQ(w.drop, e.drop) << "t " << t << " #" << i;
}

std::array<float, 6> Units(Vector3 a, Vector3 b) {
  const Vector3 ua = Normalize3(a);
  const Vector3 ub = Normalize3(b);
  return {ua.x, ua.y, ua.z, ub.x, ub.y, ub.z};
}

// Spawns that draw nothing: the streams, the side pairs, the crosses and the
// curtains, at their first and last frames and where two waves meet. Slots
// fill by kind (5 before 6 before 7), and in spawn order within a kind.
TEST_F(PhantasmRoads, FixedWavesSpawnAtTheirFramesWithTheirSettings) {
  const auto s1 = Units({-1, 0.2f, -0.1f}, {0.2f, -1, -1});
  const auto s2 = Units({1, 0.2f, -0.1f}, {0.2f, 1, 1});
  const auto s3 = Units({-1, -0.5f, -4}, {1, 4, -2});
  const auto s4 = Units({1, -0.5f, -4}, {1, -4, 2});
  const std::array<float, 6> rightIn{-1, -1, 0, 0, 0, 1};
  const std::array<float, 6> leftIn{1, -1, 0, 0, 0, 1};
  const std::array<float, 6> lateRight{-1, -1, 0, -0.5f, 0, 0.8f};
  const std::array<float, 6> lateLeft{1, -1, 0, 0.5f, 0, 0.8f};
  struct Case {
    int t;
    std::vector<Want> want;
  };
  const Case cases[] = {
      {149, {}},
      {150, {{5, {150, -40, -60}, s1, 2, 34, 0, 0, 1}}},
      {154, {{5, {150, -40, -60}, s1, 2, 34, 0, 0, 2}}},
      {202, {{5, {150, -40, -60}, s1, 2, 34, 0, 0, 3}}},  // last member of stream 1
      {206, {}},
      {210, {{5, {-150, -40, -60}, s2, 2, 34, 0, 1, 1}}},
      {262, {{5, {-150, -40, -60}, s2, 2, 34, 0, 1, 3}}},  // last member of stream 2
      {270, {{5, {150, -120, -20}, s3, 2, 34, 1, 2, 1}}},
      {278, {{5, {150, -120, -20}, s3, 2, 34, 1, 2, 1}}},
      {314, {{5, {150, -120, -20}, s3, 2, 34, 1, 2, 3}}},  // last member of stream 3
      {318, {}},
      {330, {{5, {-150, -120, -20}, s4, 2, 34, 1, 3, 1}}},
      {374, {{5, {-150, -120, -20}, s4, 2, 34, 1, 3, 3}}},  // last member of stream 4
      {540, {{6, {175, 40, -150}, rightIn, 50, 35, 0, 4, 3}, {6, {-175, 40, -150}, leftIn, 50, 35, 0, 4, 3}}},
      {550, {{6, {175, -110, -150}, rightIn, 50, 35, 0, 4, 3}, {6, {-175, -110, -150}, leftIn, 50, 35, 0, 4, 3}}},
      {541, {}},
      {800,
       {{5, {0, 50, -175}, {1, 0, 1, 0, 0, -1}, 20, 34, 2, 5, 1},
        {5, {0, -50, -175}, {-1, 0, 1, 0, 0, -1}, 20, 34, 2, 6, 1}}},
      // n = 4 of the middle cross: the lower familiar drops 3.
      {848,
       {{5, {0, 50, -175}, {1, 0, 1, 0, 0, -1}, 20, 34, 2, 5, 1},
        {5, {0, -50, -175}, {-1, 0, 1, 0, 0, -1}, 20, 34, 2, 6, 3}}},
      // Side cross n = 2 and late side pair n = 0 in one frame.
      {830,
       {{5, {50, 0, -175}, {0, 1, 1, 0, 0, 1}, 20, 34, 2, 7, 1},
        {5, {-50, 0, -175}, {0, -1, 1, 0, 0, 1}, 20, 34, 2, 8, 1},
        {6, {175, -80, -150}, lateRight, 100, 35, 0, 4, 4},
        {6, {-175, -80, -150}, lateLeft, 120, 35, 0, 4, 4}}},
      {854,
       {{5, {50, 0, -175}, {0, 1, 1, 0, 0, 1}, 20, 34, 2, 7, 1},
        {5, {-50, 0, -175}, {0, -1, 1, 0, 0, 1}, 20, 34, 2, 8, 3},
        {6, {175, 40, -150}, lateRight, 100, 35, 0, 4, 4},
        {6, {-175, 40, -150}, lateLeft, 120, 35, 0, 4, 4}}},
      {1034,
       {{5, {50, 0, -175}, {0, 1, 1, 0, 0, 1}, 20, 34, 2, 7, 2},  // side cross n = 19, the last
        {5, {-50, 0, -175}, {0, -1, 1, 0, 0, 1}, 20, 34, 2, 8, 3}}},
      {1046, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(0u, CallAt(PhantasmRoad1, c.t)) << "t " << c.t;
    const std::vector<SpawnedEnemy> got = TakeEnemies();
    ASSERT_EQ(c.want.size(), got.size()) << "t " << c.t;
    for (std::size_t i = 0; i < got.size(); ++i) ExpectEnemy(c.want[i], got[i], c.t, i);
  }
}

// Curtains: Actor 1's shared settings first, then the familiars from their
// wall, some of them outside the play box where the table puts them.
TEST_F(PhantasmRoads, CurtainsSetTheSharedSettingsAndSpawnFromTheirWalls) {
  struct Case {
    int t;
    int count;
    Vector3 first;
    Vector3 last;
    std::array<float, 6> params;
  };
  const Case cases[] = {
      {2280, 12, {175, 175, -175}, {175, -375, -175}, {-1.5f, 0, 0.01f, 0, 0, 1}},
      {1900, 12, {-175, 150, -175}, {-175, -400, -175}, {1.5f, 0, 0.01f, 0, 0, 1}},
      {2140, 14, {175, 150, -175}, {-475, 150, -175}, {0, -1.5f, 0.01f, 0, 0, 1}},
      {2210, 14, {200, -150, -175}, {-450, -150, -175}, {0, 1.5f, 0.01f, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    boss().params[3] = 0.0f;
    boss().params[5] = 0.0f;
    CallAt(PhantasmRoad1, c.t);
    EXPECT_FLOAT_EQ(0.001f, boss().params[3]) << "t " << c.t;
    EXPECT_FLOAT_EQ(260.0f, boss().params[5]) << "t " << c.t;
    EXPECT_FLOAT_EQ(0.0f, boss().params[4]) << "t " << c.t;
    std::vector<SpawnedEnemy> got = TakeEnemies();
    std::erase_if(got, [](const SpawnedEnemy& e) { return e.kind != 7; });
    ASSERT_EQ(static_cast<std::size_t>(c.count), got.size()) << "t " << c.t;
    for (std::size_t m = 0; m < got.size(); ++m) {
      EXPECT_EQ(34, got[m].behaviour);
      EXPECT_EQ(4, got[m].role);
      EXPECT_EQ(5, got[m].variant);
      EXPECT_EQ(m % 2 == 0 ? 2 : 1, got[m].drop) << "t " << c.t << " m " << m;
      EXPECT_FLOAT_EQ(150.0f, got[m].life);
      for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(c.params[k], got[m].params[k]);
    }
    EXPECT_EQ(c.first, got.front().position) << "t " << c.t;
    EXPECT_EQ(c.last, got.back().position) << "t " << c.t;
  }
  // t = 2800 raises all four (12 + 12 + 14 + 14), t = 2400 the left and the bottom.
  CallAt(PhantasmRoad1, 2800);
  EXPECT_EQ(52u, TakeEnemies().size());
  CallAt(PhantasmRoad1, 2400);
  std::vector<SpawnedEnemy> both = TakeEnemies();
  ASSERT_EQ(26u, both.size());
  EXPECT_EQ((Vector3{-175, 150, -175}), both[0].position);
  EXPECT_EQ((Vector3{200, -150, -175}), both[12].position);
}

// t = 1100: sound pw, the rising familiar n = 0 (two draws), then the fairy of
// line 1 with n = 6 (two draws), in this order.
TEST_F(PhantasmRoads, RisingFamiliarDrawsBeforeTheFairyOfTheSameFrame) {
  EnableKitCallLog(true);
  ClearKitCallLog();
  SeedRandom(77);
  EXPECT_EQ(4u, CallAt(PhantasmRoad1, 1100));
  EXPECT_EQ(std::vector<int>{13}, SoundsPlayed());
  EnableKitCallLog(false);
  const std::vector<SpawnedEnemy> got = TakeEnemies();
  ASSERT_EQ(2u, got.size());
  SeedRandom(77);
  const int x = RandomUpTo(300) - 150;
  const int h = RandomUpTo(250);
  const Vector3 p = RandomDirectionInCone(Vector3{0, 0, 1}, 0.0f, kPi / 4.0f);
  // The familiar (kind 7 from slot 6) sits below the fairy (kind 6 from 110).
  const SpawnedEnemy& riser = got[0];
  const SpawnedEnemy& fairy = got[1];
  EXPECT_EQ(6, fairy.kind);
  EXPECT_EQ((Vector3{30, -100, -175}), fairy.position);
  EXPECT_EQ(p, fairy.p012);
  EXPECT_EQ(0.0f, fairy.params[3]);
  EXPECT_FLOAT_EQ(64.0f, fairy.life);
  EXPECT_EQ(35, fairy.behaviour);
  EXPECT_EQ(3, fairy.role);
  EXPECT_EQ(1, fairy.drop);  // n = 6
  EXPECT_LT(std::acos(p.z), kPi / 4.0f + 1e-4f);
  EXPECT_EQ(7, riser.kind);
  EXPECT_EQ(34, riser.behaviour);
  EXPECT_EQ((Vector3{static_cast<float>(x), -150, -175}), riser.position);
  const std::array<float, 6> params{static_cast<float>(x), static_cast<float>(h), -175, 0, 0, 1};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(params[k], riser.params[k]) << k;
  EXPECT_FLOAT_EQ(40.0f, riser.life);
  EXPECT_EQ(8, riser.role);
  EXPECT_EQ(5, riser.variant);
  EXPECT_EQ(3, riser.drop);
  EXPECT_EQ((Vector3{0, 1, 0}), actors[static_cast<std::size_t>(6)].moveTarget);
}

// Each fairy line's first and last member, and the frames where two lines
// overlap: where each fairy stands, its drop, and its heading from its own
// two draws (tilt, then twist) within a quarter turn of +z, in the order of
// the lines. Where a rising familiar comes in the same frame, its two draws
// (x, then h) come first.
TEST_F(PhantasmRoads, FairyLinesSpawnWhereTheirTableSaysInLineOrder) {
  struct Fairy {
    Vector3 position;
    int drop;
  };
  struct Case {
    int t;
    bool riserFirst;  // t = 1100 + 6n, n <= 89
    std::vector<Fairy> fairies;
  };
  const Case cases[] = {
      {1040, false, {{{150, -100, -175}, 1}}},                           // line 1, n = 0
      {1160, true, {{{-90, -100, -175}, 1}, {{-150, 100, -175}, 1}}},    // line 1 n = 12, line 2 n = 0
      {1180, false, {{{-130, -100, -175}, 1}, {{-110, 100, -175}, 1}}},  // line 1 n = 14, line 2 n = 2
      {1280, true, {{{90, 100, -175}, 1}, {{-100, -150, -175}, 1}}},     // line 2 n = 12, line 3 n = 0
      {1300, false, {{{130, 100, -175}, 1}, {{-100, -110, -175}, 1}}},   // line 2 n = 14, line 3 n = 2
      {1400, true, {{{-100, 90, -175}, 1}, {{100, 150, -175}, 1}}},      // line 3 n = 12, line 4 n = 0
      {1420, false, {{{-100, 130, -175}, 1}, {{100, 110, -175}, 1}}},    // line 3 n = 14, line 4 n = 2
      {1540, false, {{{100, -130, -175}, 1}}},                           // line 4 n = 14
      {1650, false, {{{120, 120, -175}, 2}}},                            // line 5 n = 1
      {1730, false, {{{-120, -120, -175}, 2}}},                          // line 5 n = 9
      {1850, false, {{{-150, 150, -175}, 1}}},
      {1940, false, {{{120, -120, -175}, 2}}},  // line 6
      {2060, false, {{{-150, -150, -175}, 1}}},
      {2150, false, {{{120, 120, -175}, 2}}},  // line 7
      {2270, false, {{{150, -150, -175}, 1}}},
      {2360, false, {{{-120, 120, -175}, 2}}},  // line 8
  };
  for (const Case& c : cases) {
    SeedRandom(c.t);
    const std::uint64_t draws = CallAt(PhantasmRoad1, c.t);
    EXPECT_EQ((c.riserFirst ? 2u : 0u) + 2u * c.fairies.size(), draws) << "t " << c.t;
    std::vector<SpawnedEnemy> got = TakeEnemies();
    std::erase_if(got, [](const SpawnedEnemy& e) { return e.kind != 6; });
    ASSERT_EQ(c.fairies.size(), got.size()) << "t " << c.t;
    SeedRandom(c.t);
    if (c.riserFirst) {
      RandomUpTo(300);  // the familiar's x
      RandomUpTo(250);  // its height
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(c.fairies[i].position, got[i].position) << "t " << c.t << " #" << i;
      EXPECT_EQ(c.fairies[i].drop, got[i].drop) << "t " << c.t << " #" << i;
      EXPECT_EQ(3, got[i].role) << "t " << c.t;
      const Vector3 heading = RandomDirectionInCone(Vector3{0, 0, 1}, 0.0f, kPi / 4.0f);
      EXPECT_EQ(heading, got[i].p012) << "t " << c.t << " #" << i;
    }
  }
}

// The whole first road: how many of each wave, the first and last frame of
// each, and the draws of the rising familiars and fairies only.
TEST_F(PhantasmRoads, FirstRoadSpawnsEveryWaveInFull) {
  struct Count {
    int n = 0;
    int first = -1;
    int last = -1;
  };
  std::map<std::pair<int, int>, Count> byKindRole;  // (kind, role)
  std::map<int, Count> risers;                      // kind 7 role 8, by run
  std::uint64_t draws = 0;
  int sounds = 0;
  EnableKitCallLog(true);
  for (int t = 1; t < 3260; ++t) {
    ClearKitCallLog();
    draws += CallAt(PhantasmRoad1, t);
    sounds += static_cast<int>(SoundsPlayed().size());
    for (const SpawnedEnemy& e : TakeEnemies()) {
      Count& c = byKindRole[{e.kind, e.role}];
      ++c.n;
      if (c.first < 0) c.first = t;
      c.last = t;
      EXPECT_TRUE(IsFinite3(e.position)) << t;
      if (e.kind == 7 && e.role == 8) {
        Count& r = risers[t < 2700 ? 0 : 1];
        ++r.n;
        if (r.first < 0) r.first = t;
        r.last = t;
      }
    }
    ASSERT_EQ(kSectionFirstRoad, state->section) << t;
  }
  EnableKitCallLog(false);
  struct Wave {
    int kind;
    int role;
    int n;
    int first;
    int last;
  };
  const Wave waves[] = {
      {5, 0, 28, 150, 262},     // streams 1 and 2
      {5, 1, 24, 270, 374},     // streams 3 and 4
      {5, 2, 80, 800, 1034},    // the crosses
      {6, 0, 20, 540, 854},     // side pairs and late side pairs
      {6, 3, 100, 1040, 2360},  // fairy lines
      {7, 4, 208, 1700, 2800},  // curtains
      {7, 8, 130, 1100, 2934},  // rising familiars
  };
  EXPECT_EQ(std::size(waves), byKindRole.size());
  for (const Wave& w : waves) {
    const Count& c = byKindRole[{w.kind, w.role}];
    EXPECT_EQ(w.n, c.n) << "kind " << w.kind << " role " << w.role;
    EXPECT_EQ(w.first, c.first) << "kind " << w.kind << " role " << w.role;
    EXPECT_EQ(w.last, c.last) << "kind " << w.kind << " role " << w.role;
  }
  EXPECT_EQ(90, risers[0].n);
  EXPECT_EQ(1634, risers[0].last);
  EXPECT_EQ(40, risers[1].n);
  EXPECT_EQ(2700, risers[1].first);
  EXPECT_EQ(2u * (130 + 100), draws);
  EXPECT_EQ(2, sounds);
}

// The dusk: the night dome shown at 1700 and faded in over 400 frames, the
// sky and fog falling to black by 3199, the dome at full opacity from 3200.
TEST_F(PhantasmRoads, DuskFadesTheDomeInAndTheSkyToBlack) {
  LoadStandInScenery();
  ShowDecorModel(*state, kNightDomeDecor, 0);
  SetDecorOpacity(*state, kNightDomeDecor, 0.5f);
  CallAt(PhantasmRoad1, 1699);
  EXPECT_FALSE(DecorModelShown(*state, kNightDomeDecor));
  EXPECT_EQ(254, state->normalBackground[0]);
  struct Case {
    int t;
    float opacity;
    int rgb[3];
  };
  const Case cases[] = {
      {1700, 0.0f, {254, 182, 123}},   {1701, 0.0025f, {253, 181, 122}},  // a real fade, not a step; s = 1499
      {1850, 0.375f, {228, 163, 110}}, {2100, 1.0f, {186, 133, 90}},
      {3000, -1.0f, {33, 24, 16}},  // -1: past 1, not read back here
      {3199, -1.0f, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    CallAt(PhantasmRoad1, c.t);
    EXPECT_TRUE(DecorModelShown(*state, kNightDomeDecor)) << "t " << c.t;
    if (c.opacity >= 0.0f) {
      EXPECT_FLOAT_EQ(c.opacity, DecorOpacity(*state, kNightDomeDecor)) << "t " << c.t;
    }
    const ColorF fog = Current3DState().fogColour;
    const float channels[3] = {fog.r, fog.g, fog.b};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(c.rgb[i], state->normalBackground[i]) << "t " << c.t << " channel " << i;
      EXPECT_FLOAT_EQ(static_cast<float>(c.rgb[i]) / 255.0f, channels[i]) << "t " << c.t << " channel " << i;
    }
  }
  SetDecorOpacity(*state, kNightDomeDecor, 0.3f);
  ShowDecorModel(*state, kNightDomeDecor, 0);
  CallAt(PhantasmRoad1, 3200);
  EXPECT_TRUE(DecorModelShown(*state, kNightDomeDecor));
  EXPECT_FLOAT_EQ(1.0f, DecorOpacity(*state, kNightDomeDecor));
  CallAt(PhantasmRoad1, 3201);
  EXPECT_FLOAT_EQ(1.0f, DecorOpacity(*state, kNightDomeDecor));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0, state->normalBackground[i]);
  // Only the night dome is touched.
  EXPECT_TRUE(DecorModelShown(*state, kNightDomeDecor - 1));
  EXPECT_FLOAT_EQ(1.0f, DecorOpacity(*state, kNightDomeDecor + 1));
}

TEST_F(PhantasmRoads, FirstRoadHandsOverToTheMidbossAt3260) {
  state->midbossAttackLife[1] = 2345;
  boss().position = Vector3{40.0f, 50.0f, -60.0f};
  state->lifeBarsLeft = 0;
  CallAt(PhantasmRoad1, 3259);
  EXPECT_EQ(kSectionFirstRoad, state->section);
  EXPECT_EQ(0u, CallAt(PhantasmRoad1, 3260));
  EXPECT_EQ(kSectionMidboss, state->section);
  EXPECT_EQ(0, boss().role);
  EXPECT_EQ(kBossHome, boss().position);
  EXPECT_EQ(2345.0f, boss().life);
  EXPECT_EQ(3, state->lifeBarsLeft);
  EXPECT_EQ(1, state->attackCheckHold);
  EXPECT_EQ(0, state->midbossDialogue.timer);
  EXPECT_EQ(0, state->sectionFrame);
  EXPECT_TRUE(TakeEnemies().empty());
}

// The second road: one bouncing object tossed from the midboss at -49, the
// boss switch with the new portrait at 250, and nothing else.
TEST_F(PhantasmRoads, SecondRoadTossesOneObjectAndSwitchesToTheBoss) {
  state->section = kSectionSecondRoad;
  boss().position = Vector3{10.0f, 20.0f, -130.0f};
  EnableKitCallLog(true);
  ClearKitCallLog();
  std::uint64_t draws = 0;
  for (int t = -59; t < 250; ++t) {
    draws += CallAt(PhantasmRoad2, t);
    const int want = t == -49 ? 1 : 0;
    ASSERT_EQ(want, AllLiveBullets()) << t;
    if (t == -49) {
      const std::vector<const Bullet*> tossed = BulletsOf(36);
      ASSERT_EQ(1u, tossed.size());
      const Bullet& b = *tossed[0];
      EXPECT_EQ((Vector3{10.0f, 30.0f, -125.0f}), b.position);
      const Vector3 v = Normalize3(Vector3{0.0f, 10.0f, 5.0f}) * 5.0f;
      EXPECT_NEAR(v.x, b.velocity.x, 1e-4f);
      EXPECT_NEAR(v.y, b.velocity.y, 1e-4f);
      EXPECT_NEAR(v.z, b.velocity.z, 1e-4f);
      EXPECT_EQ(-0.5f, b.params[0]);
      EXPECT_EQ(&MotionFallAndBounce, b.motion);
      EXPECT_GT(b.lifeLimit, 9999.0f);  // unlimited
    }
    ClearBullets();
    ASSERT_EQ(kSectionSecondRoad, state->section) << t;
  }
  boss().portraitImage = 4321;  // a stale handle: releasing it does nothing
  draws += CallAt(PhantasmRoad2, 250);
  EXPECT_EQ(0u, draws);
  EXPECT_TRUE(TakeEnemies().empty());
  EXPECT_EQ(kSectionBoss, state->section);
  EXPECT_EQ(0, boss().role);
  EXPECT_EQ(-1, state->lifeBarsLeft);
  EXPECT_EQ(0, state->sectionFrame);
  EXPECT_EQ(1, state->attackCheckHold);
  EXPECT_EQ(0, state->bossDialogue.timer);
  EXPECT_EQ(-1, boss().portraitImage);  // no image file here: the failure handle
  const std::vector<std::string>& log = KitCallLog();
  EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "LoadImageFile image/exlurra.png"));
  EnableKitCallLog(false);
}

}  // namespace
