// The Extra boss's last two cards: the hidden boss with emitters flying at
// the player and curtains off all six walls (ending itself at clock 2518),
// and the great sphere, fired the more often the weaker the boss is.
#include <cmath>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_motions.h"
#include "objects/bullet_spawn.h"
#include "objects/lock_on.h"
#include "objects/model_visibility.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/extra/extra_common.h"
#include "scripts/script_helpers.h"
#include "scripts/spell_cards.h"
#include "scripts/stage_routines.h"

namespace {

// Wraps the three counts in a RingLayout with zero offsets, poles 1 and size 1.
RingLayout Shape(int a, int perRing, int rings) {
  return RingLayout{.latitudeSteps = a,
                    .perRing = perRing,
                    .rings = rings,
                    .latitudeOffset = 0.0f,
                    .longitudeOffset = 0.0f,
                    .poles = 1,
                    .additive = 0,
                    .size = 1.0f};
}

// Volley from 10 units out with no scatter; the caller picks the group, offset, axes, velocity
// mode and speed.
SphereVolley Volley(int group, Vector3 offset, AxisRows axes, int velocityMode, float speed) {
  return SphereVolley{.group = group,
                      .offset = offset,
                      .distance = 10.0f,
                      .axes = axes,
                      .vector = {0.0f, 0.0f, 0.0f},
                      .velocityMode = velocityMode,
                      .baseSpeed = speed,
                      .jitter = 0.0f,
                      .spread = 0.0f,
                      .lifetime = 1.0f,
                      .params = {},
                      .motion = &MotionConstant};
}

// --- Card 62: the hidden boss.

constexpr int kEmitterCount = 8;
// On this frame the boss's life is set to 0.
constexpr int kEndClock = 2518;

constexpr int kChaseClocks[] = {90, 180, 270, 450, 510, 570, 630, 690, 750, 780, 810, 840};

// w[1] points at the player, and w[3] is a fortieth of the way there, so 40 steps cover the gap.
// For example, a 200-unit gap gives a step of length 5.
void AimEmitter(Vector3* w, Vector3 player) {
  const Vector3 d = player - w[0];
  w[1] = Normalize3(d);
  w[2] = RandomDirectionOnCone(w[1], kPi / 2.0f);
  w[3] = d * 0.025f;
}

// Emitter e starts at 400 + 35e, which runs from 400 for e = 0 to 645 for e = 7, and is active for
// 91 frames.
void RunEmitter(Actor* actors, Vector3* w, int e, int t) {
  const int start = 400 + 35 * e;
  if (t < start || t > start + 90) return;
  if (t == start) {
    // Bits 0, 1 and 2 of e pick the signs, so the eight emitters start at the eight corners of the
    // 150 x 150 x 175 box. For example, e = 0 starts at (150, 150, 175) and e = 7 at (-150, -150,
    // -175).
    w[0] = Vector3{static_cast<float>(1 - 2 * (e % 2)) * 150.0f, static_cast<float>(1 - 2 * ((e / 2) % 2)) * 150.0f,
                   static_cast<float>(1 - 2 * ((e / 4) % 2)) * 175.0f};
    AimEmitter(w, actors[0].position);
  }
  w[0] = w[0] + w[3];
  // The emitter re-aims halfway through at the player's current position.
  if (t == start + 45) AimEmitter(w, actors[0].position);
  if (t % 2 == 0) {
    SpawnBossRingSphere(actors, Shape(4, 4, 2),
                        Volley(1, w[0] - actors[1].position, AxisRows{{w[1], w[2], w[1]}}, kVelocityViaPoint, 1.0f));
  }
}

// A bullet of a curtain from wall point q.
void CurtainBullet(Actor* actors, int group, Vector3 q, Vector3 vector, int velocityMode, float speed,
                   BulletMotion motion, float p0) {
  // Absolute spawn at the wall point; p0 and the fixed 40 and 5 go to the motion's parameters.
  SpawnBullet(actors, 1,
              {.group = group,
               .offset = q,
               .positionMode = kPositionAbsolute,
               .distance = 1.0f,
               .axes = {},
               .angles = {},
               .vector = vector,
               .velocityMode = velocityMode,
               .speed = speed,
               .jitter = 0.0f,
               .lifetime = 1.0f,
               .params = {p0, 40.0f, 5.0f, 0.0f, 0.0f, 0.0f},
               .motion = motion,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
}

// The wall grid: for each a, the face points then the side points. `visit`
// gets the point, its two grid coordinates and the wall's inward normal.
template <typename Visit>
void WallGrid(Visit visit) {
  // a and b take 8 values each and z takes 9, so one pass visits 8 * (8 * 2 + 9 * 4) = 416 points
  // on the box walls at x, y = ±150 and z = ±175.
  for (int a = -150; a <= 130; a += 40) {
    const float fa = static_cast<float>(a);
    for (int b = -150; b <= 130; b += 40) {
      const float fb = static_cast<float>(b);
      visit(Vector3{fa, fb, 175.0f}, fa, fb, Vector3{0.0f, 0.0f, -1.0f});
      visit(Vector3{fa, fb, -175.0f}, fa, fb, Vector3{0.0f, 0.0f, 1.0f});
    }
    for (int z = -175; z <= 145; z += 40) {
      const float fz = static_cast<float>(z);
      visit(Vector3{150.0f, fa, fz}, fa, fz, Vector3{-1.0f, 0.0f, 0.0f});
      visit(Vector3{-150.0f, fa, fz}, fa, fz, Vector3{1.0f, 0.0f, 0.0f});
      visit(Vector3{fa, 150.0f, fz}, fa, fz, Vector3{0.0f, -1.0f, 0.0f});
      visit(Vector3{fa, -150.0f, fz}, fa, fz, Vector3{0.0f, 1.0f, 0.0f});
    }
  }
}

constexpr Vector3 kOrigin{0.0f, 0.0f, 0.0f};

void CurtainA(Actor* actors) {
  WallGrid([&](Vector3 q, float u, float v, Vector3) {
    // The speed drops slightly with distance from the grid centre. At (-150, -150) the root is
    // about 212.1, giving a speed of about 3.993.
    const float speed = 4.0f - 2.0f * std::sqrt(u * u + v * v) / 61250.0f;
    CurtainBullet(actors, 0, q, kOrigin, kVelocityOffsetToVector, speed, &MotionConstant, 0.0f);
  });
}

void CurtainB(Actor* actors) {
  // The grid's steps in order; at each step the speed-2 bullets of its
  // points, then their speed-3.5 bullets.
  for (int a = -150; a <= 130; a += 40) {
    const float fa = static_cast<float>(a);
    struct Point {
      Vector3 q;
      Vector3 n;
    };
    auto pair = [&](const Point* points, int count) {
      for (float speed : {2.0f, 3.5f}) {
        for (int i = 0; i < count; ++i) {
          // The wall's inward normal is passed as the vector, so with this mode each point fires
          // twice along it, at 2 and 3.5, giving 832 bullets.
          CurtainBullet(actors, 1, points[i].q, points[i].n, kVelocityToOffsetPlusVector, speed, &MotionConstant, 0.0f);
        }
      }
    };
    for (int b = -150; b <= 130; b += 40) {
      const float fb = static_cast<float>(b);
      const Point face[2] = {{{fa, fb, 175.0f}, {0, 0, -1}}, {{fa, fb, -175.0f}, {0, 0, 1}}};
      pair(face, 2);
    }
    for (int z = -175; z <= 145; z += 40) {
      const float fz = static_cast<float>(z);
      const Point side[4] = {{{150.0f, fa, fz}, {-1, 0, 0}},
                             {{-150.0f, fa, fz}, {1, 0, 0}},
                             {{fa, 150.0f, fz}, {0, -1, 0}},
                             {{fa, -150.0f, fz}, {0, 1, 0}}};
      pair(side, 4);
    }
  }
}

// Four slanted directions for the z = 175 face, with kX and kY serving the x and y walls; the
// opposite wall uses each vector negated.
constexpr Vector3 kN[4] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}};
constexpr Vector3 kX[4] = {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1}};
constexpr Vector3 kY[4] = {{-1, -1, -1}, {1, -1, -1}, {-1, -1, 1}, {1, -1, 1}};

// A coarser grid in steps of 50 with four bullets per point: 7 * (6 * 2 + 8 * 4) * 4 = 1232
// bullets.
void CurtainC(Actor* actors) {
  auto fire = [&](Vector3 q, Vector3 n) {
    CurtainBullet(actors, 2, q, n, kVelocityToOffsetPlusVector, 3.0f, &MotionConstant, 0.0f);
  };
  for (int a = -150; a <= 150; a += 50) {
    const float fa = static_cast<float>(a);
    for (int b = -150; b <= 100; b += 50) {
      const float fb = static_cast<float>(b);
      for (int i = 0; i < 4; ++i) {
        fire({fa, fb, 175.0f}, kN[i]);
        fire({fa, fb, -175.0f}, kN[i] * -1.0f);
      }
    }
    for (int z = -175; z <= 175; z += 50) {
      const float fz = static_cast<float>(z);
      for (int i = 0; i < 4; ++i) {
        fire({150.0f, fa, fz}, kX[i]);
        fire({-150.0f, fa, fz}, kX[i] * -1.0f);
        fire({fa, 150.0f, fz}, kY[i]);
        fire({fa, -150.0f, fz}, kY[i] * -1.0f);
      }
    }
  }
}

// Every grid point fires towards the origin at speed 4 under MotionOrbitOrigin, with turn as its
// first parameter.
void CurtainD(Actor* actors, float turn) {
  WallGrid([&](Vector3 q, float, float, Vector3) {
    CurtainBullet(actors, 3, q, kOrigin, kVelocityOffsetToVector, 4.0f, &MotionOrbitOrigin, turn);
  });
}

// Linear search; true if t equals any of the first count values.
bool AnyOf(const int* values, int count, int t) {
  for (int i = 0; i < count; ++i) {
    if (values[i] == t) return true;
  }
  return false;
}

// --- Card 63: the great sphere.

constexpr int kReferenceSlot = 17;

}  // namespace

// Card 62. Frames 60 to 869 have the boss spraying, chasing and jumping. Emitters run from 400 to
// 735, then curtains come in three rounds.
void ExtraBossAttack17(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  Actor& boss = actors[1];
  if (t == 0) {
    DeclareSpellCard(sounds, state, 62);
    gTargetHiddenActors = 1;
  }
  if (t == kEndClock) {
    boss.life = 0.0f;
    ShowActorModel(boss, 1);
  }
  if (t == 60) {
    PlaySe(sounds, kSoundSpell);
    sprites[0].size = -1;
    ShowActorModel(boss, 0);
  }
  // Small spheres on even frames along the boss's forward axis.
  if (t >= 60 && t < 870 && t % 2 == 0) {
    SpawnRingSphere(actors, 1, Shape(4, 4, 2),
                    Volley(1, kOrigin, AxisRows{{boss.forward, Cross3(boss.up, boss.forward), boss.forward}},
                           kVelocityRadial, 1.0f));
  }
  if (AnyOf(kChaseClocks, static_cast<int>(std::size(kChaseClocks)), t)) {
    boss.moveTarget = actors[0].position;
    // Thrust is a quarter of the distance to the player; for example, 200 units away gives 50.
    boss.thrust = 0.25f * Length3(boss.position - actors[0].position);
  }
  if (t == 870) boss.moveTarget = kOrigin;
  if (t == 360 || t == 720) {
    const float length = static_cast<float>(RandomUpTo(100) + 20);
    // The boss jumps to a random point 20 to 120 units out, and its move target matches so it
    // stays there.
    boss.position = RandomDirection(length);
    boss.moveTarget = boss.position;
  }
  // The emitters live in work records 0 to 31.
  if (StageWorkRecord(work, 4 * kEmitterCount - 1) != nullptr) {
    Vector3* w = StageWorkRecord(work, 0);
    // Each emitter gets its own four records starting at w + 4e.
    for (int e = 0; e < kEmitterCount; ++e) RunEmitter(actors, w + 4 * e, e, t);
  }
  // Curtains run in the order A, B, C, then D with each turn sign. The gaps are 150 frames in the
  // first round, 120 in the second and about 90 in the third.
  if (t == 960 || t == 1680 || t == 2250) CurtainA(actors);
  if (t == 1110 || t == 1800 || t == 2340) CurtainB(actors);
  if (t == 1260 || t == 1920 || t == 2430) CurtainC(actors);
  if (t == 1410 || t == 2040 || t == 2520) CurtainD(actors, kPi / 4.0f);
  if (t == 1560 || t == 2160 || t == 2610) CurtainD(actors, -kPi / 4.0f);
}

// Card 63. From frame 60 it fires one great sphere each time a frame counter reaches an interval
// that tracks the boss's remaining life.
void ExtraBossAttack18(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const Actor& boss = actors[1];
  if (t == 0) {
    DeclareSpellCard(sounds, state, 63);
    for (int i = 2; i <= 19; ++i) {
      sprites[i].size = static_cast<int16_t>(RandomUpTo(20) + 20);
      sprites[i].position = boss.position + RandomDirection(300.0f);
    }
    PlaySe(sounds, kSoundPw);
  }
  // The counter is the x of work record 0.
  Vector3* counter = StageWorkRecord(work, 0);
  if (counter == nullptr) return;
  if (t == 60) {
    for (int i = 2; i <= 19; ++i) sprites[i].size = -1;
    // Starting at 100 makes the first shot come at frame 60 whenever the interval is at most 101.
    counter->x = 100.0f;
  }
  if (t < 60) return;
  counter->x += 1.0f;
  // A zero reference life counts as the weakest boss.
  const float reference = static_cast<float>(state.bossAttackLife[kReferenceSlot]);
  // Full life against the reference gives 110 frames between shots, and half life gives 55.
  const float r = reference > 0.0f ? 110.0f * boss.life / reference : 0.0f;
  // The interval never drops below 20, and it is held at 20 once fewer than 30 units of attack
  // time remain.
  const float interval = (state.attackTimeLeft < 30 || r < 20.0f) ? 20.0f : r;
  if (counter->x < interval) return;
  counter->x = 0.0f;
  PlaySe(sounds, kSoundShot1);
  const Vector3 u = RandomDirection(1.0f);
  const Vector3 v = RandomDirectionOnCone(u, kPi / 2.0f);
  const Vector3 centre = BossMoveTarget(1);
  // The sphere is centred on BossMoveTarget(1), made relative to the boss, with random axes u and
  // v for each shot.
  SpawnRingSphere(actors, 1, Shape(36, 20, 35),
                  Volley(11, centre - boss.position, AxisRows{{u, v, u}}, kVelocityViaPoint, 4.0f));
}
