// The Phantasm midboss's first two spell cards: the two markers with a
// lattice of spheres and a ring stream that freeze and are carried to their
// mirror image, and the drizzle with slow rings, a homing snake and the
// spinning ball walls against a hugged side wall.
#include <algorithm>
#include <cmath>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_motions.h"
#include "objects/bullet_spawn.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "platform/kit_sound.h"
#include "scripts/phantasm/phantasm_midboss_common.h"
#include "scripts/script_helpers.h"
#include "scripts/spell_cards.h"
#include "scripts/stage_routines.h"

namespace {

using namespace phantasm_midboss;

// --- Card 64: markers, lattice, ring stream and the mirror shift.

constexpr int kMarkerGroup = 18;
constexpr int kStreamGroup = 13;
constexpr int kLatticeGroup = 15;
constexpr int kMirrorCycle = 105;
constexpr int kShiftFrames = 30;

// The lattice's thirteen centres in units of 25 along (R, U) about a marker.
struct LatticePoint {
  float a;
  float b;
};
constexpr LatticePoint kLattice[13] = {
    {0.0f, 0.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}, {-1.0f, -1.0f}, {-1.0f, 1.0f}, {-0.5f, -0.5f}, {-0.5f, 0.5f},
    {0.0f, 1.0f}, {1.0f, 0.0f},  {1.0f, 1.0f},  {1.0f, -1.0f},  {0.5f, 0.5f},  {0.5f, -0.5f},
};

// Where marker record `index` of group 18 stands (an expired record keeps
// its last position; a group too small for it counts as the origin).
Vector3 MarkerPosition(Actor* actors, int index) {
  const Bullet* marker = GroupRecord(actors, kMarkerGroup, index);
  return marker ? marker->position : Vector3{0.0f, 0.0f, 0.0f};
}

void Markers(Actor* actors) {
  SpawnRingSphere(actors, 1,
                  RingLayout{.latitudeSteps = 5,
                             .perRing = 2,
                             .rings = 1,
                             .latitudeOffset = 0.0f,
                             .longitudeOffset = kPi / 2.0f,
                             .poles = 0,
                             .additive = 0,
                             .size = 1.0f},
                  SphereVolley{.group = kMarkerGroup,
                               .offset = {0.0f, 0.0f, 0.0f},
                               .distance = 10.0f,
                               .axes = BossAxes(actors[1]),
                               .vector = {0.0f, 0.0f, 0.0f},
                               .velocityMode = kVelocityViaPoint,
                               .baseSpeed = 5.0f,
                               .jitter = 0.0f,
                               .spread = 0.0f,
                               .lifetime = -30.0f,
                               .params = {},
                               .motion = &MotionConstant});
}

void Lattice(Actor* actors, Vector3 marker) {
  const Actor& boss = actors[1];
  const Vector3 r = Cross3(boss.up, boss.forward);
  for (const LatticePoint& p : kLattice) {
    const Vector3 centre = marker + r * (25.0f * p.a) + boss.up * (25.0f * p.b);
    SpawnRingSphere(actors, 1,
                    RingLayout{.latitudeSteps = 8,
                               .perRing = 12,
                               .rings = 3,
                               .latitudeOffset = 0.0f,
                               .longitudeOffset = 0.0f,
                               .poles = 1,
                               .additive = 0,
                               .size = 1.0f},
                    SphereVolley{.group = kLatticeGroup,
                                 .offset = centre - boss.position,
                                 .distance = 10.0f,
                                 .axes = BossAxes(boss),
                                 .vector = {0.0f, 0.0f, 0.0f},
                                 .velocityMode = kVelocityViaPoint,
                                 .baseSpeed = 5.0f,
                                 .jitter = 0.0f,
                                 .spread = 0.0f,
                                 .lifetime = 1.0f,
                                 .params = {},
                                 .motion = &MotionConstant});
  }
}

void RingStream(Actor* actors, Vector3 marker, int c) {
  const Actor& boss = actors[1];
  SpawnRingSphere(actors, 1,
                  RingLayout{.latitudeSteps = 12,
                             .perRing = 4,
                             .rings = 2,
                             .latitudeOffset = 0.0f,
                             .longitudeOffset = static_cast<float>(c - 30) * kPi / 12.0f,
                             .poles = 0,
                             .additive = 0,
                             .size = 1.0f},
                  SphereVolley{.group = kStreamGroup,
                               .offset = marker - boss.position,
                               .distance = 10.0f,
                               .axes = BossAxes(boss),
                               .vector = {0.0f, 0.0f, 0.0f},
                               .velocityMode = kVelocityViaPoint,
                               .baseSpeed = 8.0f,
                               .jitter = 0.0f,
                               .spread = 0.0f,
                               .lifetime = 1.0f,
                               .params = {10.0f},
                               .motion = &MotionReaimAtAge});
}

// sigma x tau of a point p about the plane through `centre` across r: its
// distance along r, measured as the distance from p's foot on the 600-unit
// segment through the centre along r (so a point past the segment's end
// counts less), with the sign that carries it across the plane.
float SignedMirrorDistance(Vector3 centre, Vector3 r, Vector3 p) {
  const Vector3 v = p - centre;
  const float delta = SegmentPointDistance(centre - r * 300.0f, centre + r * 300.0f, p);
  const float tau = std::sqrt(std::max(0.0f, LengthSquared3(v) - delta * delta));
  const float sigma = Dot3(v, r) > 0.0f ? -1.0f : 1.0f;
  return sigma * tau;
}

bool LiveForMirror(const Bullet& b) { return b.age > 0.0f; }

void SetShift(Bullet& b, Vector3 shift) {
  b.params[3] = shift.x;
  b.params[4] = shift.y;
  b.params[5] = shift.z;
}

// Slows both groups almost to a stop and gives each bullet the shift that
// carries it across the plane in 30 steps; the lattice also keeps its
// velocity's mirror term.
void Freeze(Actor* actors) {
  const Actor& boss = actors[1];
  const Vector3 p1 = boss.position;
  const Vector3 r = Cross3(boss.up, boss.forward);
  auto shiftOf = [&](const Bullet& b) {
    return r * (2.0f * SignedMirrorDistance(p1, r, b.position) / static_cast<float>(kShiftFrames));
  };
  ForEachRecord(actors, kStreamGroup, [&](Bullet& b) {
    if (!LiveForMirror(b)) return;
    b.velocity = b.velocity * 0.01f;
    SetShift(b, shiftOf(b));
  });
  ForEachRecord(actors, kLatticeGroup, [&](Bullet& b) {
    if (!LiveForMirror(b)) return;
    SetShift(b, shiftOf(b));
    const Vector3 mirror = r * (2.0f * SignedMirrorDistance(Vector3{0.0f, 0.0f, 0.0f}, r, b.velocity));
    b.params[0] = mirror.x;
    b.params[1] = mirror.y;
    b.params[2] = mirror.z;
    b.velocity = b.velocity * 0.01f;
  });
}

void Shift(Actor* actors) {
  for (int group : {kStreamGroup, kLatticeGroup}) {
    ForEachRecord(actors, group, [](Bullet& b) {
      if (LiveForMirror(b)) b.position = b.position + Vector3{b.params[3], b.params[4], b.params[5]};
    });
  }
}

// The stream aims at the player; the lattice takes back its speed, mirrored.
void Release(Actor* actors) {
  const Vector3 player = actors[0].position;
  ForEachRecord(actors, kStreamGroup, [&](Bullet& b) {
    if (LiveForMirror(b)) b.velocity = Normalize3(player - b.position) * 8.0f;
  });
  ForEachRecord(actors, kLatticeGroup, [](Bullet& b) {
    if (LiveForMirror(b)) b.velocity = b.velocity * 100.0f + Vector3{b.params[0], b.params[1], b.params[2]};
  });
}

// --- Card 65: drizzle, slow rings, the snake and the side walls.

constexpr int kSnakeGroup = 4;
constexpr int kWallGroup = 12;
constexpr int kRingGroup = 19;
constexpr int kDrizzleGroup = 27;
constexpr int kSnakeFollowers = 12;
constexpr float kWallArmed = -1.0f;
constexpr float kWallPause = 20.0f;
constexpr float kHugLimit = 120.0f;

void Drizzle(Actor* actors) {
  const Vector3 t = BossMoveTarget(1);
  const Actor& boss = actors[1];
  SpawnRingSphere(actors, 1,
                  RingLayout{.latitudeSteps = 6,
                             .perRing = 3,
                             .rings = 2,
                             .latitudeOffset = 0.0f,
                             .longitudeOffset = 0.0f,
                             .poles = 1,
                             .additive = 0,
                             .size = 1.0f},
                  SphereVolley{.group = kDrizzleGroup,
                               .offset = Vector3{0.6f * t.x, t.y, t.z} - boss.position,
                               .distance = 10.0f,
                               .axes = BossAxes(boss),
                               .vector = {0.0f, 0.0f, -10.0f},
                               .velocityMode = kVelocityViaPoint,
                               .baseSpeed = 2.0f,
                               .jitter = 3.0f,
                               .spread = 2.0f,
                               .lifetime = 1.0f,
                               .params = {},
                               .motion = &MotionConstant});
}

void SlowRings(Actor* actors) {
  SpawnRingSphere(actors, 1,
                  RingLayout{.latitudeSteps = 4,
                             .perRing = 4,
                             .rings = 2,
                             .latitudeOffset = 0.0f,
                             .longitudeOffset = 0.0f,
                             .poles = 1,
                             .additive = 0,
                             .size = 1.0f},
                  SphereVolley{.group = kRingGroup,
                               .offset = {0.0f, 0.0f, 0.0f},
                               .distance = 10.0f,
                               .axes = BossAxes(actors[1]),
                               .vector = {0.0f, 0.0f, 0.0f},
                               .velocityMode = kVelocityRadial,
                               .baseSpeed = 1.5f,
                               .jitter = 4.0f,
                               .spread = 6.0f,
                               .lifetime = 1.0f,
                               .params = {},
                               .motion = &MotionConstant});
}

// A head that turns toward the player and twelve links that follow it, all
// spawned at one point beside the midboss.
void Snake(Actor* actors) {
  const Actor& boss = actors[1];
  const Vector3 d = RandomDirectionInCone(boss.forward, kPi / 6.0f, kPi / 2.0f);
  BulletSpawn s{.group = kSnakeGroup,
                .offset = boss.position + d,
                .positionMode = kPositionAbsolute,
                .distance = 0.0f,
                .axes = {},
                .angles = {},
                .vector = {0.0f, 0.0f, 0.0f},
                .velocityMode = kVelocityRadial,
                .speed = 3.0f,
                .jitter = 0.0f,
                .lifetime = 1.0f,
                .params = {kPi / 82.0f, 10000.0f},
                .motion = &MotionTurnTowardTag,
                .additive = 1,
                .subtractive = 0,
                .size = 1.0f};
  SpawnBullet(actors, 1, s);
  s.speed = 8.0f;
  s.motion = &MotionFollowPrevious;
  for (int i = 0; i < kSnakeFollowers; ++i) SpawnBullet(actors, 1, s);
}

void WallBall(Actor* actors, float x, Vector3 at) {
  Bullet* ball = SpawnAndFind(actors, {.group = kWallGroup,
                                       .offset = at - actors[1].position,
                                       .positionMode = kPositionOffset,
                                       .distance = 0.0f,
                                       .axes = {},
                                       .angles = {},
                                       .vector = {0.0f, 0.0f, 0.0f},
                                       .velocityMode = kVelocityViaPoint,
                                       .speed = kPi / 15.0f,
                                       .jitter = 0.0f,
                                       .lifetime = -20.0f,
                                       .params = {x, 0.0f, -150.0f, 1.0f, 0.0f, 0.0f},
                                       .motion = &MotionConstant,
                                       .additive = 0,
                                       .subtractive = 0,
                                       .size = 1.0f});
  // The zero spawn vector gives no direction; the ball faces +z until its
  // first turn sets its axes from the circle it rides on.
  if (ball != nullptr && LengthSquared3(ball->forward) == 0.0f) ball->forward = Vector3{0.0f, 0.0f, 1.0f};
}

// Nine balls of radius 30 on a circle of radius 5 about the x axis through
// (x, 0, -150), 1.5 degrees apart, spinning for 20 ticks.
void Wall(Actor* actors, float x) {
  const Vector3 centre{x, 0.0f, -150.0f};
  WallBall(actors, x, Vector3{x, 5.0f, -150.0f});
  const Matrix4 turn = RotationAboutAxis(Vector3{1.0f, 0.0f, 0.0f}, -kPi / 120.0f);
  Vector3 o{0.0f, 5.0f, 0.0f};
  for (int i = 0; i < 8; ++i) {
    o = TransformDirection(o, turn);
    WallBall(actors, x, centre + o);
  }
}

}  // namespace

void PhantasmMidbossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  if (t == 0) DeclareSpellCard(sounds, state, 64);
  const int c = t % kMirrorCycle;
  const int h = t % (2 * kMirrorCycle) >= kMirrorCycle ? 1 : 0;
  if (c == 0) {
    actors[1].moveTarget = BossMoveTarget(1);
    PlaySe(sounds, kSoundShot1);
    Markers(actors);
  }
  if (c == 30) {
    PlaySe(sounds, kSoundShot1);
    Lattice(actors, MarkerPosition(actors, h));
  }
  if (c >= 30 && c < 40) {
    PlaySe(sounds, kSoundShot1);
    RingStream(actors, MarkerPosition(actors, 1 - h), c);
  }
  if (c == 65) {
    PlaySe(sounds, kSoundKira);
    Freeze(actors);
  }
  if (c >= 65 && c < 65 + kShiftFrames) Shift(actors);
  if (c == 65 + kShiftFrames) Release(actors);
}

void PhantasmMidbossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  Vector3* timer = StageWorkRecord(work, 0);
  if (timer == nullptr) return;
  float& w = timer->x;
  if (t == 0) DeclareSpellCard(sounds, state, 65);
  if (t % 110 == 0) {
    Vector3 target = BossMoveTarget(1);
    target.x = target.x * 0.8f;
    actors[1].moveTarget = target;
    w = kWallArmed;
  } else if (w >= 0.0f) {
    w = w - 1.0f;
  }
  if (t % 3 == 0) Drizzle(actors);
  if (t % 20 == 0) {
    PlaySe(sounds, kSoundShot1);
    SlowRings(actors);
  }
  // Record 0 always exists (a group without records shares a free spare).
  if (t % 60 == 0 && actors[1].groupBullets[kSnakeGroup][0].age < 0.0f) {
    PlaySe(sounds, kSoundShot1);
    Snake(actors);
  }
  const float px = actors[0].position.x;
  if (w < 0.0f && (px > kHugLimit || px < -kHugLimit)) {
    const float side = px > kHugLimit ? 1.0f : -1.0f;
    w = kWallPause;
    PlaySe(sounds, kSoundLaser);
    Wall(actors, 160.0f * side);
    Wall(actors, 140.0f * side);
  }
}
