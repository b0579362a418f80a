// The Extra boss's first two spell cards: the curtains of bullets launched
// from the side walls on a 200-frame cycle, and the laser strokes with
// bullet spheres strung along them.
#include <cmath>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_motions.h"
#include "objects/bullet_spawn.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/extra/extra_common.h"
#include "scripts/script_helpers.h"
#include "scripts/spell_cards.h"
#include "scripts/stage_routines.h"

namespace {

// --- Card 54: wall curtains.

constexpr int kCurtainCycle = 200;

// A bullet from wall point q toward the origin (group 4) or the player
// (group 1), where the player is now.
void WallBullet(Actor* actors, int group, Vector3 q) {
  const Vector3 aim = group == 1 ? actors[0].position : Vector3{0.0f, 0.0f, 0.0f};
  SpawnBullet(actors, 1,
              {.group = group,
               .offset = q,
               .positionMode = kPositionAbsolute,
               .distance = 1.0f,
               .axes = {},
               .angles = {},
               .vector = aim,
               .velocityMode = kVelocityOffsetToVector,
               .speed = 1.8f,
               .jitter = 0.0f,
               .lifetime = 1.0f,
               .params = {},
               .motion = &MotionConstant,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
}

// The swinging depth: 175 cos(pi (c - c0) / 30).
float Swing(int c, int c0) { return 175.0f * std::cos(kPi * static_cast<float>(c - c0) / 30.0f); }

// Volleys 2, 4 and 6: two lines crossing the far and near walls. `rows`
// gives the four points of step i by the signs of A and B in x and y.
struct CrossLine {
  int steps;    // i = 0 .. steps
  float aStep;  // A = 150 - aStep i
  int pBase;    // p = pBase - 15 c
  // x = sa[n] A + sb[n] B, y = ta[n] A + tb[n] B, z = z[n].
  float sa[4], sb[4], ta[4], tb[4], z[4];
};

const CrossLine kCross2 = {
    10, 15.0f, 600, {-1, 1, -1, 1}, {-1, -1, 1, 1}, {1, -1, 1, -1}, {-1, -1, 1, 1}, {-175, -175, 175, 175}};
const CrossLine kCross4 = {
    5, 30.0f, 1200, {-1, 1, -1, 1}, {1, 1, -1, -1}, {1, -1, 1, -1}, {1, 1, -1, -1}, {-175, -175, 175, 175}};
const CrossLine kCross6 = {
    10, 15.0f, 1800, {-1, 1, 1, -1}, {-1, -1, 1, 1}, {-1, 1, 1, -1}, {1, 1, -1, -1}, {-175, -175, 175, 175}};

void FireCross(Actor* actors, const SoundSet& sounds, const CrossLine& l, int c, int group) {
  PlaySe(sounds, kSoundShot1);
  const float p = static_cast<float>(l.pBase - 15 * c);
  for (int i = 0; i <= l.steps; ++i) {
    const float a = 150.0f - l.aStep * static_cast<float>(i);
    const float b = p * static_cast<float>(i) / static_cast<float>(l.steps);
    for (int n = 0; n < 4; ++n) {
      WallBullet(actors, group, {l.sa[n] * a + l.sb[n] * b, l.ta[n] * a + l.tb[n] * b, l.z[n]});
    }
  }
}

// Volleys 1, 3, 5, 7 and 8: points along the four edges of the side walls at
// depth +-w. Each point is (u or a wall, u or a wall, +-w) by a template.
struct EdgePoint {
  int8_t x;  // 0: u, otherwise the wall sign (x 150)
  int8_t y;
  int8_t z;  // the sign of w
};

void FireEdges(Actor* actors, int group, int uFirst, int uStep, int uLast, const EdgePoint* points, int count,
               float w) {
  for (int u = uFirst; u <= uLast; u += uStep) {
    for (int n = 0; n < count; ++n) {
      const EdgePoint& e = points[n];
      const float x = e.x == 0 ? static_cast<float>(u) : 150.0f * static_cast<float>(e.x);
      const float y = e.y == 0 ? static_cast<float>(u) : 150.0f * static_cast<float>(e.y);
      WallBullet(actors, group, {x, y, w * static_cast<float>(e.z)});
    }
  }
}

constexpr EdgePoint kVolley1[8] = {{0, 1, -1}, {1, 0, -1}, {0, -1, 1},  {-1, 0, 1},
                                   {0, 1, 1},  {1, 0, 1},  {0, -1, -1}, {-1, 0, -1}};
constexpr EdgePoint kVolley3[4] = {{0, 1, 1}, {1, 0, 1}, {0, -1, -1}, {-1, 0, -1}};
constexpr EdgePoint kVolley5[4] = {{0, 1, -1}, {-1, 0, -1}, {0, -1, 1}, {1, 0, 1}};
constexpr EdgePoint kVolley7[4] = {{0, 1, 1}, {-1, 0, 1}, {0, -1, -1}, {1, 0, -1}};
constexpr EdgePoint kVolley8[8] = {{0, 1, 1},   {0, 1, -1}, {1, 0, 1},   {1, 0, -1},
                                   {0, -1, -1}, {0, -1, 1}, {-1, 0, -1}, {-1, 0, 1}};

void Curtains(Actor* actors, const SoundSet& sounds, int t) {
  const int c = t % kCurtainCycle;
  if (c < 30 && (t % 6 == 0 || (t % 6 == 3 && t > 30))) {
    PlaySe(sounds, kSoundShot1);
    const int count = (t % 4 == 2 && t > 60) ? 8 : 4;
    FireEdges(actors, 4, -150, 30, 150, kVolley1, count, Swing(c, 0));
  }
  if (c >= 30 && c < 50 && t % 4 == 0) FireCross(actors, sounds, kCross2, c, 4);
  if (c >= 40 && c < 70 && t % 12 == 0) {
    PlaySe(sounds, kSoundShot1);
    FireEdges(actors, 1, -150, 75, 150, kVolley3, 4, Swing(c, 40));
  }
  if (c >= 70 && c < 90 && t % 8 == 0) FireCross(actors, sounds, kCross4, c, 1);
  if (c >= 80 && c < 110 && t % 6 == 0) {
    PlaySe(sounds, kSoundShot1);
    FireEdges(actors, 4, -150, 30, 150, kVolley5, 4, Swing(c, 80));
  }
  if (c >= 110 && c < 130 && t % 4 == 0) FireCross(actors, sounds, kCross6, c, 4);
  if (c >= 100 && c < 130 && t % 12 == 0) {
    PlaySe(sounds, kSoundShot1);
    FireEdges(actors, 4, -150, 60, 150, kVolley7, 4, Swing(c, 100));
  }
  if (c >= 160 && c < 190) {
    PlaySe(sounds, kSoundShot1);
    if (t % 12 == 0) FireEdges(actors, 1, -150, 75, 150, kVolley8, 8, Swing(c, 160));
  }
}

// --- Card 55: laser strokes.

constexpr int kLaserStart = 60;
constexpr int kLaserCycle = 45;
constexpr int kLaserGroup = 9;

void Laser(Actor* actors, const Vector3* w) {
  const Actor& boss = actors[1];
  SpawnBullet(actors, 1,
              {.group = kLaserGroup,
               .offset = {0.0f, 0.0f, 0.0f},
               .positionMode = kPositionRotated,
               .distance = 30.0f,
               .axes = AxisRows{{w[2], w[3], Vector3{0.0f, 0.0f, 0.0f}}},
               .angles = {-kPi / 4.0f, 0.0f, 0.0f},
               .vector = {0.0f, 0.0f, 0.0f},
               .velocityMode = kVelocityRadial,
               .speed = kPi / 27.0f,
               .jitter = 0.0f,
               .lifetime = -40.0f,
               .params = {boss.position.x, boss.position.y, boss.position.z, w[2].x, w[2].y, w[2].z},
               .motion = &MotionConstant,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
}

// Five spheres along the laser that fills group 9's first record.
void LaserSpheres(Actor* actors, const Vector3* w) {
  const Actor& boss = actors[1];
  const Bullet& first = boss.groupBullets[kLaserGroup][0];
  const Vector3 f9 = first.forward;
  const Vector3 q9{first.params[3], first.params[4], first.params[5]};
  const Vector3 side = Cross3(q9, f9);
  for (int j = 1; j <= 5; ++j) {
    SpawnRingSphere(actors, 1,
                    RingLayout{.latitudeSteps = 24,
                               .perRing = 1,
                               .rings = 3,
                               .latitudeOffset = 0.0f,
                               .longitudeOffset = 0.0f,
                               .poles = 1,
                               .additive = 0,
                               .size = 1.0f},
                    SphereVolley{.group = 10,
                                 .offset = w[0] + f9 * (60.0f * static_cast<float>(j)) - boss.position,
                                 .distance = 1.0f,
                                 .axes = AxisRows{{side, f9, side}},
                                 .vector = {0.0f, 0.0f, 0.0f},
                                 .velocityMode = kVelocityViaPoint,
                                 .baseSpeed = 4.0f,
                                 .jitter = 0.0f,
                                 .spread = 0.0f,
                                 .lifetime = 1.0f,
                                 .params = {},
                                 .motion = &MotionConstant});
  }
}

}  // namespace

void ExtraBossAttack9(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  if (t == 0) DeclareSpellCard(sounds, state, 54);
  if (t % 104 == 0) actors[1].moveTarget = BossMoveTarget(1);
  Curtains(actors, sounds, t);
}

void ExtraBossAttack10(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  Actor& boss = actors[1];
  if (t == 0) {
    DeclareSpellCard(sounds, state, 55);
    for (int i = 2; i <= 19; ++i) {
      sprites[i].size = static_cast<int16_t>(RandomUpTo(20) + 10);
      sprites[i].position = boss.position + RandomDirection(300.0f);
    }
    PlaySe(sounds, kSoundPw);
  }
  if (t == kLaserStart) {
    for (int i = 2; i <= 19; ++i) sprites[i].size = -1;
  }
  // The laser's start point and axes need work records 0 to 3.
  if (t < kLaserStart || StageWorkRecord(work, 3) == nullptr) return;
  Vector3* w = StageWorkRecord(work, 0);
  const int k = (t - kLaserStart) % kLaserCycle;
  if (k < 5) {
    if (k == 0) {
      PlaySe(sounds, kSoundLaser);
      boss.moveTarget = BossMoveTarget(1);
      w[0] = boss.position;
      w[3] = RandomDirectionOnCone(boss.forward, kPi / 2.0f);
      w[2] = Cross3(w[3], boss.forward);
    }
    Laser(actors, w);
  }
  if (k < 40 && t % 3 == 0) LaserSpheres(actors, w);
}
